/*
 * Sends real key presses to a form with edits, a memo and two kinds of grid, and checks where the
 * focus, the grid column or the exit action ends up. NavForm builds the controls and attaches a
 * KeyNavigator with the rules each test picks; showActive() must come before any key, since focus
 * needs an active window. A table covers Enter per control and rule set, while the single tests
 * cover column movement, shortcuts and controls that cannot take the focus.
 */
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kolva::ui;

namespace {

// edt1, memo, edt2, grid (data, 3 columns), edt3, cxGrid (library), edt4
class NavForm : public Form {
public:
    // Qt's default tab order is the order in which the controls are created, so moving a line here
    // changes the expected focus in the tests. B_Sair comes after edt4, yet Enter in edt4 is
    // expected to wrap to edt1, past the button.
    explicit NavForm(NavigationRules rules)
    {
        setObjectName(QStringLiteral("F_Nav"));
        auto *layout = new QVBoxLayout(this);
        // The object name set here is what EnterCase refers to. The pointer comes back as a plain
        // QWidget, so each caller casts it to the type it has just created.
        auto add = [&](QWidget *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        edt1 = static_cast<QLineEdit *>(add(new QLineEdit(this), "edt1"));
        memo = static_cast<QPlainTextEdit *>(add(new QPlainTextEdit(this), "memo"));
        edt2 = static_cast<QLineEdit *>(add(new QLineEdit(this), "edt2"));
        grid = static_cast<DbGrid *>(add(new DbGrid(this), "grid"));
        edt3 = static_cast<QLineEdit *>(add(new QLineEdit(this), "edt3"));
        libGrid = static_cast<DbGrid *>(add(new DbGrid(this, DbGrid::Kind::Library), "cxGrid1"));
        edt4 = static_cast<QLineEdit *>(add(new QLineEdit(this), "edt4"));
        model.setRowCount(2);
        model.setColumnCount(3);
        // Both grids show the same 2 x 3 model, which stays a member of the form because
        // setModel() does not take ownership.
        grid->setModel(&model);
        libGrid->setModel(&model);
        B_Sair = makeSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a tela"));
        layout->addWidget(B_Sair);
        connect(B_Sair, &QToolButton::clicked, this, [this] { ++sairClicks; close(); });
        popup = new QMenu(this);
        popup->setObjectName(QStringLiteral("PopupMenu3"));
        sair1 = makeMenuItem(popup, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                             QKeySequence(Qt::Key_Escape));
        // The menu item clicks the button instead of closing the form itself, so both ways out
        // pass through one slot and are counted in sairClicks.
        connect(sair1, &QAction::triggered, B_Sair, &QToolButton::click);
        navigator = new KeyNavigator(this, rules);
        // Bound without a scope widget, so the shortcut works from every control of the form.
        navigator->bindShortcut(sair1);
    }
    QLineEdit *edt1, *edt2, *edt3, *edt4;
    QPlainTextEdit *memo;
    DbGrid *grid, *libGrid;
    QToolButton *B_Sair;
    QMenu *popup;
    QAction *sair1;
    KeyNavigator *navigator;
    QStandardItemModel model;
    int sairClicks = 0;
};

// A failed ASSERT leaves only this function, not the test that called it, so the test goes on with
// an inactive window and its focus checks fail too.
void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

void pressEnterIn(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // The key goes to whichever widget really holds the focus once events have run, as a typed key
    // would; w is used only when no widget has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
}

// Both from and expectedFocus are object names given in NavForm; an unknown from stops the test at
// its ASSERT_NE.
struct EnterCase {
    const char *name;
    NavigationRules rules;
    const char *from;
    const char *expectedFocus; // control focused after Enter
};

class EnterTable : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterTable, EnterMovesOrStays)
{
    const EnterCase &c = GetParam();
    NavForm form(c.rules);
    showActive(form);
    auto *from = form.findChild<QWidget *>(QString::fromLatin1(c.from));
    ASSERT_NE(from, nullptr);
    pressEnterIn(from);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The grid's cell editor is not opened by Enter; the focus is on the grid itself.
    EXPECT_EQ(focus->objectName(), QString::fromLatin1(c.expectedFocus)) << c.name;
}

// The rule sets differ in who keeps Enter: the memo keeps it under singleForm but passes it on
// under secondLine and filterDialog, and the library grid gives it up under secondLine. The data
// grid keeps it in both sets tried. Tests are named by index because GoogleTest names cannot hold
// the spaces and colons of the case names.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnterTable,
    ::testing::Values(
        EnterCase{"single: edit moves", NavigationRules::singleForm(), "edt1", "memo"},
        EnterCase{"single: memo keeps", NavigationRules::singleForm(), "memo", "memo"},
        EnterCase{"single: data grid keeps", NavigationRules::singleForm(), "grid", "grid"},
        EnterCase{"single: library grid keeps", NavigationRules::singleForm(), "cxGrid1", "cxGrid1"},
        EnterCase{"single: last edit wraps to first", NavigationRules::singleForm(), "edt4", "edt1"},
        EnterCase{"second line: memo moves", NavigationRules::secondLine(), "memo", "edt2"},
        EnterCase{"second line: library grid moves", NavigationRules::secondLine(), "cxGrid1", "edt4"},
        EnterCase{"second line: data grid keeps", NavigationRules::secondLine(), "grid", "grid"},
        EnterCase{"filter: memo moves", NavigationRules::filterDialog(), "memo", "edt2"},
        EnterCase{"filter: edit moves", NavigationRules::filterDialog(), "edt2", "grid"}),
    [](const ::testing::TestParamInfo<EnterCase> &info) { return std::to_string(info.index); });

TEST(KeyNavigator, EnterInAMemoOfTheSingleLineAddsALine)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    form.memo->setFocus();
    QTest::keyClicks(form.memo, "a");
    QTest::keyClick(form.memo, Qt::Key_Return);
    QTest::keyClicks(form.memo, "b");
    // The line break between the letters proves that Enter reached the memo as text, which a mere
    // check of the focus would not show.
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("a\nb"));
}

TEST(KeyNavigator, EnterInAnEditIsSwallowed)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    int returnPressed = 0;
    // QLineEdit emits returnPressed when it receives Enter, so a count of 0 means the key was
    // consumed before the edit saw it.
    QObject::connect(form.edt1, &QLineEdit::returnPressed, [&] { ++returnPressed; });
    pressEnterIn(form.edt1);
    EXPECT_EQ(returnPressed, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.memo);
}

TEST(KeyNavigator, EnterInADataGridMovesTheSelectedColumnAndWraps)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    form.grid->setFocus();
    // Starting at column 0 of three, four Enters give 1, 2, 0, 1: the third wraps from the last
    // column to the first. Row 1 is used so that a jump back to the first row would be noticed.
    form.grid->setCurrentIndex(form.model.index(1, 0));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form.grid, Qt::Key_Return);
        seen.push_back(form.grid->selectedIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(form.grid->currentIndex().row(), 1); // the row stays
}

TEST(KeyNavigator, SelectedColumnCountsOnlyVisibleColumns)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    // With column 1 hidden, Enter goes from 0 to 2 and then wraps to 0. The checks read the
    // model's column number, hence 2 and not 1.
    form.grid->setColumnHidden(1, true);
    form.grid->setFocus();
    form.grid->setCurrentIndex(form.model.index(0, 0));
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_EQ(form.grid->currentIndex().column(), 2);
    QTest::keyClick(form.grid, Qt::Key_Return);
    EXPECT_EQ(form.grid->currentIndex().column(), 0);
}

TEST(KeyNavigator, LibraryGridColumnDoesNotMove)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    form.libGrid->setFocus();
    // Same rules and same key as for the data grid, but here Enter must neither step the column
    // nor, by the table above, move the focus.
    form.libGrid->setCurrentIndex(form.model.index(0, 0));
    QTest::keyClick(form.libGrid, Qt::Key_Return);
    EXPECT_EQ(form.libGrid->currentIndex().column(), 0);
}

TEST(KeyNavigator, EscTriggersSairFromAnyControl)
{
    ScriptedInteraction script;
    ScopedInteraction scope(script);
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    form.edt2->setFocus();
    QTest::keyClick(form.edt2, Qt::Key_Escape);
    // Esc runs through sair1 to the click of B_Sair, which counts and closes. Exactly 1 also rules
    // out the shortcut firing twice for one key.
    EXPECT_EQ(form.sairClicks, 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(KeyNavigator, DisabledExitItemDoesNothingAndOtherKeysPass)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    // The item stays bound but disabled, so Esc must not reach B_Sair, while ordinary letters
    // still arrive in the edit.
    form.sair1->setEnabled(false);
    form.edt1->setFocus();
    QTest::keyClick(form.edt1, Qt::Key_Escape);
    QTest::keyClicks(form.edt1, "ok");
    EXPECT_EQ(form.sairClicks, 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.edt1->text(), QStringLiteral("ok"));
}

TEST(KeyNavigator, CtrlF4ItemOfTheSecondLineAndScopedShortcuts)
{
    NavForm form(NavigationRules::secondLine());
    // The item was already bound in the constructor with Esc, so the binding has to follow the
    // action's current shortcut: Esc then does nothing and Ctrl+F4 exits.
    form.sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    int gridItem = 0;
    // Declared after form, so it is destroyed first and leaves its parent's child list; in the
    // other order the form would try to delete a local variable.
    QAction modifica(QStringLiteral("&Modifica"), &form);
    modifica.setShortcut(QKeySequence(Qt::Key_Return));
    QObject::connect(&modifica, &QAction::triggered, [&] { ++gridItem; });
    form.navigator->bindShortcut(&modifica, form.libGrid);
    showActive(form);

    form.edt1->setFocus();
    QTest::keyClick(form.edt1, Qt::Key_Escape);
    EXPECT_EQ(form.sairClicks, 0);
    QTest::keyClick(form.edt1, Qt::Key_Return); // outside the scope: plain Enter
    EXPECT_EQ(gridItem, 0);
    form.libGrid->setFocus();
    // Under these rules Enter would move on from the library grid, but the shortcut scoped to that
    // grid is expected to fire.
    QTest::keyClick(form.libGrid, Qt::Key_Return);
    EXPECT_EQ(gridItem, 1);
    QTest::keyClick(form.libGrid, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(form.sairClicks, 1);
}

TEST(KeyNavigator, FilterRuleKeepsEnterWithoutAFocusedControl)
{
    NavForm form(NavigationRules::filterDialog());
    showActive(form);
    form.setFocus(); // nothing but the form itself
    QTest::keyClick(&form, Qt::Key_Return);
    // No focus at all and focus on the form both count as staying put; what must not happen is
    // Enter landing in one of the controls.
    EXPECT_TRUE(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == &form);
}

TEST(KeyNavigator, SkipsDisabledAndHiddenControls)
{
    NavForm form(NavigationRules::singleForm());
    showActive(form);
    form.edt3->setEnabled(false);
    form.libGrid->hide();
    pressEnterIn(form.grid->isVisible() ? form.edt2 : form.edt2);
    EXPECT_EQ(QApplication::focusWidget(), form.grid);
    form.grid->setFocus();
    // Called directly because Enter in the data grid would step its column instead of leaving it.
    // From grid, the disabled edt3 and the hidden library grid are passed over, which leaves edt4.
    EXPECT_TRUE(KeyNavigator::focusNext(&form, form.grid));
    EXPECT_EQ(QApplication::focusWidget(), form.edt4);
}

} // namespace
