/*
 * Builds small widget trees by hand and checks how two helpers treat them.
 * Ativa_Desativa_Controles gets a root widget and a flag, walks down through group boxes and tab
 * pages, and switches what it finds according to its kind. FocaControle goes the other way: from a
 * target field it brings the enclosing tab pages to the front, then gives the field the focus. The
 * switching tests turn the controls off and then on again over the same tree, so the second call
 * starts from the state the first one left.
 */
#include "framework/Controles.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::framework;

namespace {

// Three outcomes are told apart: edits become read-only but stay enabled, so their text can still
// be selected; most other kinds are disabled; a DbComboBox and a default DbGrid are not touched.
TEST(Controles, AtivaDesativaByControlKindInNestedContainers)
{
    QWidget form;
    auto *outer = new QVBoxLayout(&form);
    auto *edit = new QLineEdit(&form);
    auto *panel = new QGroupBox(&form); // nested container
    auto *inner = new QVBoxLayout(panel);
    auto *dbEdit = new ui::DbEdit(panel);
    auto *dateEdit = new ui::DbDateEdit(panel);
    auto *memo = new ui::DbMemo(panel);
    auto *check = new ui::DbCheckBox(QStringLiteral("x"), panel);
    auto *button = new QPushButton(panel);
    auto *radio = new ui::DbRadioGroup(QStringLiteral("r"), panel);
    radio->setItems({QStringLiteral("a"), QStringLiteral("b")});
    auto *lookup = new ui::DbLookupComboBox(panel);
    auto *combo = new ui::DbComboBox(panel);
    // The two grids differ only in their Kind, yet the library one is disabled and the default one
    // is left alone.
    auto *libGrid = new ui::DbGrid(panel, ui::DbGrid::Kind::Library);
    auto *dataGrid = new ui::DbGrid(panel);
    auto *spin = new QDateEdit(panel);
    for (QWidget *w : std::initializer_list<QWidget *>{dbEdit, dateEdit, memo, check, button, radio,
                                                       lookup, combo, libGrid, dataGrid, spin})
        inner->addWidget(w);
    outer->addWidget(edit);
    outer->addWidget(panel);

    Ativa_Desativa_Controles(&form, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(dbEdit->isReadOnly());
    EXPECT_TRUE(dbEdit->isEnabled());
    // The class name is printed on failure, since the loop alone would not tell which control was
    // wrong.
    for (QWidget *w : std::initializer_list<QWidget *>{dateEdit, memo, check, button, radio, lookup, libGrid, spin})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();
    EXPECT_FALSE(dateEdit->isReadOnly()); // disabled, not read-only
    EXPECT_TRUE(combo->isEnabled());      // left alone
    EXPECT_TRUE(dataGrid->isEnabled());   // left alone
    EXPECT_TRUE(panel->isEnabled());      // containers are only walked

    Ativa_Desativa_Controles(&form, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(dbEdit->isReadOnly());
    for (QWidget *w : std::initializer_list<QWidget *>{dateEdit, memo, check, button, radio, lookup, libGrid, spin})
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
}

// A page control is walked page by page; the tab strip itself (with its
// scroll arrows) is not one of the form's controls and stays usable.
TEST(Controles, AtivaDesativaWalksTabPagesAndLeavesTheTabStripAlone)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *tabs = new QTabWidget(&form);
    tabs->setUsesScrollButtons(true);
    layout->addWidget(tabs);
    // Twelve long titles cannot fit into 120 pixels, which forces the tab strip to show its scroll
    // arrows.
    form.resize(120, 200);
    QLineEdit *first = nullptr;
    QPushButton *button = nullptr;
    for (int i = 0; i < 12; ++i) {
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        // The two controls sit on the first and the last page. Only the first page is current, so
        // the button is reached only if hidden pages are walked too.
        if (i == 0)
            pageLayout->addWidget(first = new QLineEdit(page));
        if (i == 11)
            pageLayout->addWidget(button = new QPushButton(page));
        tabs->addTab(page, QStringLiteral("Página número %1").arg(i));
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTabBar *bar = tabs->tabBar();
    // The arrows are button children of the tab bar, so a walk over every descendant would disable
    // them like any QPushButton.
    const QList<QAbstractButton *> arrows = bar->findChildren<QAbstractButton *>();
    ASSERT_FALSE(arrows.isEmpty());
    // With the first tab current, an arrow may already be disabled for want of anything to scroll
    // to. The states are therefore compared with those before the call, not with true.
    QList<bool> before;
    for (QAbstractButton *arrow : arrows)
        before << arrow->isEnabled();
    ASSERT_TRUE(before.contains(true)); // the tabs overflow: one arrow scrolls

    Ativa_Desativa_Controles(&form, false);
    EXPECT_TRUE(first->isReadOnly());
    EXPECT_FALSE(button->isEnabled());
    for (int i = 0; i < arrows.size(); ++i)
        EXPECT_EQ(arrows[i]->isEnabled(), before[i]) << arrows[i]->objectName().toStdString();
    EXPECT_TRUE(bar->isEnabled());
    Ativa_Desativa_Controles(&form, true);
    EXPECT_TRUE(button->isEnabled());
}

TEST(Controles, FocaControleShowsTheTabPagesOnTheWay)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *tabs = new QTabWidget(&form);
    layout->addWidget(tabs);
    // Created without a parent; addTab moves the pages into the tab widget, which then owns them.
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    tabs->addTab(page1, QStringLiteral("Geral"));
    tabs->addTab(page2, QStringLiteral("Produtos"));
    // A second tab widget inside the second page: the target is two levels deep, and neither level
    // shows its page at the start.
    auto *innerTabs = new QTabWidget(page2);
    (new QVBoxLayout(page2))->addWidget(innerTabs);
    auto *innerA = new QWidget;
    auto *innerB = new QWidget;
    innerTabs->addTab(innerA, QStringLiteral("A"));
    innerTabs->addTab(innerB, QStringLiteral("B"));
    auto *target = new QLineEdit(innerB);
    (new QVBoxLayout(innerB))->addWidget(target);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Confirms that the target starts on a page that is not shown, so the switch below is the
    // helper's work.
    ASSERT_EQ(tabs->currentIndex(), 0);

    // A field on a hidden page cannot hold the focus, so both pages must be in front for the last
    // check to pass.
    FocaControle(target);
    EXPECT_EQ(tabs->currentWidget(), page2);
    EXPECT_EQ(innerTabs->currentWidget(), innerB);
    EXPECT_TRUE(target->hasFocus());
}

} // namespace
