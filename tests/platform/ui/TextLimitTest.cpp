// Text limits of the data-aware controls: a person cannot bring a text past
// its limit by typing or pasting (the characters that do not fit are taken
// back where they went in), and a text already longer is shown and kept
// whole until the person shortens it.
#include "DataFixture.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace kolva;
using namespace kolva::ui;
using namespace kolva::ui::datatest;

namespace {

// Calls limitTextGrowth directly, without a control. It changes text and cursor in place and
// returns how many characters it took out.
TEST(TextLimit, GrowthPastTheLimitIsTakenBackWhereItWentIn)
{
    // previous is the length before the change. The text may grow up to the larger of limit and
    // previous, and the excess is taken from just before the cursor.
    struct Case {
        const char *text;
        int cursor, previous, limit;
        const char *kept;
        int keptCursor, refused;
    };
    // In the second case 7 characters against a limit of 5 leave 2 too many: "YZ", just before
    // cursor 5, goes and the cursor moves back to 3. In the fifth the text was already 7 long, so
    // 7 is the bound and only 1 of the 8 goes. In the last, cursor 0 has nothing before it, so 3
    // go from the end.
    const Case cases[] = {
        {"abcdef", 6, 5, 5, "abcde", 5, 1},      // a key typed at the end
        {"abXYZcd", 5, 4, 5, "abXcd", 3, 2},     // a paste in the middle keeps its start
        {"abcdef", 6, 5, 0, "abcdef", 6, 0},     // no limit
        {"abcde", 5, 4, 5, "abcde", 5, 0},       // exactly the limit
        {"abcdefgh", 8, 7, 5, "abcdefg", 7, 1},  // longer than the limit already: no growth
        {"abcdef", 6, 7, 5, "abcdef", 6, 0},     // longer already, shrinking
        {"XYabcdef", 0, 5, 5, "XYabc", 0, 3},    // no sensible cursor: the end goes
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        int cursor = c.cursor;
        EXPECT_EQ(limitTextGrowth(text, cursor, c.previous, c.limit), c.refused) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.kept)) << c.text;
        EXPECT_EQ(cursor, c.keptCursor) << c.text;
    }
}

// Puts the limited controls on one form, all bound to the same field, whose value starts as
// "Alcatra" (7 characters).
struct LimitFixture : DataFixture {
    QLineEdit *other = nullptr;
    // The three kinds of text controls, limited to `limit` characters on NOME.
    struct Control {
        QWidget *widget;
        // Each class reads its text by a different method, so the tests go through this function.
        std::function<QString()> text;
    };
    // Call it once in a test: it adds new widgets to the form each time. It also creates `other`,
    // which the tests focus to make a control write its text to the field.
    std::vector<Control> controls(int limit)
    {
        auto *edt = add(new DbEdit(&form), "edtNome");
        bindField(edt, &source, QStringLiteral("NOME"));
        edt->setTextLimit(limit);
        auto *memo = add(new DbMemo(&form), "memNome");
        bindField(memo, &source, QStringLiteral("NOME"));
        memo->setTextLimit(limit);
        auto *combo = add(new DbComboBox(&form), "cbxNome");
        // A combo box has a line to type in only when it is editable.
        combo->setEditable(true);
        bindField(combo, &source, QStringLiteral("NOME"));
        combo->setTextLimit(limit);
        other = add(new QLineEdit(&form), "edtOutro");
        showActive(form);
        return {{edt, [edt] { return edt->text(); }},
                {memo, [memo] { return memo->toPlainText(); }},
                {combo, [combo] { return combo->currentText(); }}};
    }
    // Counts the sounds recorded since the last script.clear(), so the tests clear the script for
    // each control.
    int beeps() const
    {
        int n = 0;
        for (const auto &c : script.calls())
            n += c.type == ScriptedInteraction::CallType::Sound ? 1 : 0;
        return n;
    }
    QStringList messageTexts() const
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }
    void leaveAndPutBack(QWidget *w)
    {
        other->setFocus();
        ds.cancel();
        ASSERT_EQ(fieldText("NOME"), QStringLiteral("Alcatra")) << w->objectName().toStdString();
    }
};

TEST_F(LimitFixture, TypingStopsAtTheLimitWithABeepPerRefusedKey)
{
    for (const Control &c : controls(10)) {
        script.clear();
        c.widget->setFocus();
        // Puts the cursor at the end and drops any selection, so the typing adds to the text
        // instead of replacing it.
        QTest::keyClick(c.widget, Qt::Key_End);
        QTest::keyClicks(c.widget, QStringLiteral(" resfriada"));
        EXPECT_EQ(c.text(), QStringLiteral("Alcatra re")) << c.widget->objectName().toStdString();
        // "Alcatra" leaves room for 3 of the 10 keys typed, the space, "r" and "e"; the other 7
        // beep once each.
        EXPECT_EQ(beeps(), 7) << c.widget->objectName().toStdString();
        // Refused keys only beep; the message is kept for a paste.
        EXPECT_TRUE(messageTexts().isEmpty());
        other->setFocus();
        EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatra re")) << c.widget->objectName().toStdString();
        // Brings "Alcatra" back into the field, from which the next control starts.
        ds.cancel();
    }
}

TEST_F(LimitFixture, APasteThatDoesNotFitKeepsWhatFitsAndSaysHowMuchWasLeftOut)
{
    for (const Control &c : controls(12)) {
        script.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("0123456789ABCDEF"));
        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_End);
        QTest::keyClick(c.widget, Qt::Key_V, Qt::ControlModifier);
        // 12 less the 7 already there leaves room for 5 of the 16 pasted characters, so 11 are
        // left out, the number the message gives.
        EXPECT_EQ(c.text(), QStringLiteral("Alcatra01234")) << c.widget->objectName().toStdString();
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Este campo aceita no máximo 12 caracteres: os 11 "
                                                             "caracteres que passavam do limite não foram incluídos.")})
            << c.widget->objectName().toStdString();
        other->setFocus();
        EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatra01234"));
        ds.cancel();
    }
}

TEST_F(LimitFixture, ATextAlreadyLongerIsShownWholeAndCanOnlyShrink)
{
    // The limit of 4 is below the 7 characters of the stored text, so every control starts over
    // its limit.
    for (const Control &c : controls(4)) {
        EXPECT_EQ(c.text(), QStringLiteral("Alcatra")) << c.widget->objectName().toStdString();
        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_End);
        QTest::keyClicks(c.widget, QStringLiteral("x"));
        EXPECT_EQ(c.text(), QStringLiteral("Alcatra")) << c.widget->objectName().toStdString();
        QTest::keyClick(c.widget, Qt::Key_Backspace);
        // Still 6 characters, over the limit: a shorter text is accepted without having to come
        // down to 4 at once.
        EXPECT_EQ(c.text(), QStringLiteral("Alcatr")) << c.widget->objectName().toStdString();
        other->setFocus();
        EXPECT_EQ(fieldText("NOME"), QStringLiteral("Alcatr")) << c.widget->objectName().toStdString();
        ds.cancel();
        // The cancel restores the longer text in the field, and the control must show it without
        // cutting it to the limit.
        EXPECT_EQ(c.text(), QStringLiteral("Alcatra")) << "shown whole again";
    }
}

} // namespace
