// Qt's own dialogs, menus and calendars speak Portuguese under any machine
// locale once the translations are installed (the host and the module do it
// at start).
#include "platform/ui/Form.h"
#include "platform/ui/QtTranslations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace kolva;

namespace {

QStringList texts(const QWidget &root)
{
    QStringList t;
    for (const QLabel *l : root.findChildren<QLabel *>())
        t << l->text();
    for (const QGroupBox *g : root.findChildren<QGroupBox *>())
        t << g->title();
    return t;
}

} // namespace

TEST(QtTranslations, FileAndPrintDialogsAndTheEditMenuArePortuguese)
{
    // Whatever the machine says, as on a workstation left in English.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(ui::installPortugueseQtTranslations());
    EXPECT_TRUE(ui::installPortugueseQtTranslations()) << "a second call keeps the one installed";

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList menuTexts;
    for (const QAction *a : menu->actions())
        menuTexts << a->text().section(u'\t', 0, 0); // without the shortcut
    EXPECT_TRUE(menuTexts.contains(QStringLiteral("&Desfazer"))) << menuTexts.join(u'|').toStdString();
    EXPECT_FALSE(menuTexts.contains(QStringLiteral("&Undo")));

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileTexts = texts(files);
    EXPECT_TRUE(fileTexts.contains(QStringLiteral("&Nome do arquivo:"))) << fileTexts.join(u'|').toStdString();
    EXPECT_FALSE(fileTexts.contains(QStringLiteral("File &name:")));

    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printTexts = texts(print);
    EXPECT_TRUE(printTexts.contains(QStringLiteral("Impressora"))) << printTexts.join(u'|').toStdString();
    EXPECT_FALSE(printTexts.contains(QStringLiteral("Printer")));
    QLocale::setDefault(QLocale::system());
}

TEST(QtTranslations, TheCalendarOfAFormsDateIsBrazilianUnderACLocale)
{
    QLocale::setDefault(QLocale::c());
    ui::Form form;
    auto *date = new QDateEdit(QDate(2026, 3, 2), &form);
    date->setCalendarPopup(true);
    (new QVBoxLayout(&form))->addWidget(date);
    QCalendarWidget *calendar = date->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->locale().name(), QStringLiteral("pt_BR"));
    // The month button of the navigation bar names the month in Portuguese.
    QStringList buttons;
    for (const QToolButton *b : calendar->findChildren<QToolButton *>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("março"))) << buttons.join(u'|').toStdString();
    QLocale::setDefault(QLocale::system());
}

namespace {

// The day names in the title row of a calendar, left to right, as shown.
QStringList dayTitles(const QCalendarWidget &calendar)
{
    QStringList titles;
    const auto *view = calendar.findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view || !view->model())
        return titles;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (const QString t = view->model()->index(0, c).data().toString(); !t.isEmpty())
            titles << t;
    return titles;
}

struct CalendarCase {
    const char *name;
    const char *formLocale; // null: the form's own

    Qt::DayOfWeek firstDay;
    const char *firstTitle;
    const char *lastTitle;
};

void PrintTo(const CalendarCase &c, std::ostream *os) { *os << c.name; }

class CalendarFirstDay : public ::testing::TestWithParam<CalendarCase> {};

} // namespace

// The popup of a form's date edit, opened with a click as a person would, starts
// its weeks on the form locale's first day, whatever the machine's locale.
TEST_P(CalendarFirstDay, ThePopupOfAFormsDateStartsOnTheFormLocalesFirstDay)
{
    QLocale::setDefault(QLocale::c());
    ui::Form form;
    if (GetParam().formLocale)
        form.setLocale(QLocale(QString::fromLatin1(GetParam().formLocale)));
    auto *date = new QDateEdit(QDate(2026, 3, 2), &form);
    date->setCalendarPopup(true);
    (new QVBoxLayout(&form))->addWidget(date);
    form.show();
    // A click on the arrow at the edit's right end.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    QCalendarWidget *calendar = date->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible()) << "the arrow opens the calendar";
    EXPECT_EQ(calendar->firstDayOfWeek(), GetParam().firstDay);
    const QStringList titles = dayTitles(*calendar);
    ASSERT_EQ(titles.size(), 7) << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.first(), QString::fromUtf8(GetParam().firstTitle)) << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.last(), QString::fromUtf8(GetParam().lastTitle)) << titles.join(u'|').toStdString();
    calendar->window()->close();
    QLocale::setDefault(QLocale::system());
}

INSTANTIATE_TEST_SUITE_P(Locales, CalendarFirstDay,
                         ::testing::Values(CalendarCase{"Brazilian", nullptr, Qt::Sunday, "dom.", "sáb."},
                                           CalendarCase{"American", "en_US", Qt::Sunday, "Sun", "Sat"},
                                           CalendarCase{"German", "de_DE", Qt::Monday, "Mo.", "So."}),
                         [](const ::testing::TestParamInfo<CalendarCase> &info) { return info.param.name; });
