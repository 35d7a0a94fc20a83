// The year edit: four digits typed or stepped with the arrows; a text that is
// no year in the range is refused with a message and stays to be corrected.
#include "DataFixture.h"

#include "platform/ui/DbYearEdit.h"

#include <QAction>
#include <QDate>

using namespace kolva;
using namespace kolva::ui;
using namespace kolva::ui::datatest;

namespace {

// A form with one year edit bound to VALOR, and a second edit that takes the focus away so that
// the year is written.
struct YearFixture : DataFixture {
    DbYearEdit *edt = nullptr;
    QLineEdit *other = nullptr;
    void SetUp() override
    {
        DataFixture::SetUp();
        // Changed in the stored records, so the dataset must be closed and opened again to read
        // it.
        ds.recs[0].valor = 2024;
        ds.close();
        ds.open();
        edt = add(new DbYearEdit(&form), "edtAno");
        other = add(new QLineEdit(&form), "edtOutro");
        bindField(edt, &source, QStringLiteral("VALOR"));
        showActive(form);
    }
    // Replaces the whole text as a person would, then leaves the edit so that it is stored or
    // refused.
    void type(const QString &text)
    {
        edt->setFocus();
        edt->selectAll();
        // keyClicks sends nothing for an empty text, so without this key the old year would stay
        // and the empty case would test nothing.
        QTest::keyClick(edt, Qt::Key_Delete);
        QTest::keyClicks(edt, text);
        other->setFocus();
    }
};

TEST_F(YearFixture, TypedTextsAreYearsOrRefusedWithAMessage)
{
    EXPECT_EQ(edt->text(), QStringLiteral("2024"));
    // An invalid stored value means refused, except for the empty text, which is accepted and
    // makes the field null.
    struct Case {
        const char *typed;
        QVariant stored; // invalid: refused
    };
    // 1900 and 2100 are the ends of the range and are accepted; 1899 and 2101 lie just outside.
    // "-202" has four characters but only three digits.
    const Case cases[] = {
        {"2031", 2031}, {"1900", 1900}, {"2100", 2100}, {"", QVariant()},
        {"abcd", QVariant()}, {"20a6", QVariant()}, {"203", QVariant()}, {"1899", QVariant()}, {"2101", QVariant()},
        {"-202", QVariant()},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        const bool accepted = c.stored.isValid() || typed.isEmpty();
        // Read anew for each case, because the accepted ones change the field: after the empty
        // text it is null, and the refusals that follow must leave it null.
        const QVariant before = ds.fieldByName("VALOR").value();
        handled.clear();
        type(typed);
        if (accepted) {
            EXPECT_TRUE(handled.isEmpty()) << c.typed << handled.toStdString();
            if (typed.isEmpty())
                EXPECT_TRUE(ds.fieldByName("VALOR").isNull());
            else
                EXPECT_EQ(ds.fieldByName("VALOR").asInteger(), c.stored.toInt()) << c.typed;
            continue;
        }
        EXPECT_EQ(handled, QStringLiteral("'%1' não é um ano válido: informe o ano com quatro dígitos, entre 1900 e 2100.")
                               .arg(typed))
            << c.typed;
        EXPECT_EQ(ds.fieldByName("VALOR").value(), before) << c.typed;
        EXPECT_EQ(edt->text(), typed) << "the text stays to be corrected";
        // The post stops on it too.
        handled.clear();
        EXPECT_ANY_THROW(ds.post()) << c.typed;
        EXPECT_EQ(ds.fieldByName("VALOR").value(), before) << c.typed;
        // Takes the refused text away, so the next case does not start from an edit still in
        // error.
        edt->reset();
    }
}

TEST_F(YearFixture, ArrowsKeysWheelAndButtonsStepTheYear)
{
    edt->setFocus();
    QTest::keyClick(edt, Qt::Key_Up);
    EXPECT_EQ(edt->text(), QStringLiteral("2025"));
    // The step alone puts the dataset in edit, before the focus leaves.
    EXPECT_EQ(ds.state(), db::DataSetState::Edit) << "a step is a change of the person's";
    QTest::keyClick(edt, Qt::Key_Down);
    QTest::keyClick(edt, Qt::Key_Down);
    EXPECT_EQ(edt->text(), QStringLiteral("2023"));
    const QList<QAction *> arrows = edt->actions();
    ASSERT_EQ(arrows.size(), 2);
    // Finds the button by its tooltip, so the test does not depend on the order of the two
    // actions.
    for (QAction *a : arrows)
        if (a->toolTip() == QStringLiteral("Próximo ano"))
            a->trigger();
    EXPECT_EQ(edt->text(), QStringLiteral("2024"));
    other->setFocus();
    EXPECT_EQ(ds.fieldByName("VALOR").asInteger(), 2024);
    // An empty year starts from this one; the range holds.
    type(QString());
    edt->setFocus();
    QTest::keyClick(edt, Qt::Key_Up);
    EXPECT_EQ(edt->text(), QString::number(QDate::currentDate().year()));
    // The upper end is now the year shown, so one more step up must leave the text as it is.
    edt->setRange(1900, QDate::currentDate().year());
    QTest::keyClick(edt, Qt::Key_Up);
    EXPECT_EQ(edt->text(), QString::number(QDate::currentDate().year()));
}

// Up on a read-only field must neither change the text nor put the dataset in edit, so the state
// stays Browse.
TEST_F(YearFixture, AReadOnlyRecordIsNotStepped)
{
    ds.fieldByName("VALOR").setReadOnly(true);
    edt->setFocus();
    QTest::keyClick(edt, Qt::Key_Up);
    EXPECT_EQ(edt->text(), QStringLiteral("2024"));
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
}

} // namespace
