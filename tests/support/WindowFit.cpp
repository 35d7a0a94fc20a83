/*
 * Measures a laid-out window and its child widgets and lists in words whatever does not fit. Four
 * checks run one after the other, on the window's place, its scroll bars, the texts of its
 * controls and the cells of its item views, and each appends to the one list of faults that is
 * returned. Widths come from the widget's own style, font or delegate, so the results follow the
 * theme in use. The scroll bar and cell checks also weigh how far the window could still grow on
 * the screen, and let pass what no larger window would cure.
 */
#include "WindowFit.h"

#include "platform/ui/GridColumn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>
#include <functional>

namespace kolva::test {

namespace {

// Names a control for a fault message by its nearest named ancestor, itself included, with its own
// class beside it: an unnamed QLineEdit inside "edNome" reads "edNome (QLineEdit)". The search
// stops before the window, and "?" stands for no name found.
QString nameOf(const QWidget *w)
{
    QString path;
    // Names starting with "qt_" are those Qt gives its internal widgets, such as a scroll area's
    // viewport; they would not help to find the control.
    for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
            path = p->objectName();
            break;
        }
    return QStringLiteral("%1 (%2)").arg(path.isEmpty() ? QStringLiteral("?") : path,
                                        QString::fromLatin1(w->metaObject()->className()));
}

// The text without its mnemonic marks ("&Sair" -> "Sair", "&&" -> "&").
QString plain(QString text)
{
    // A doubled mark is parked as a control character first, or the removal of single marks would
    // take both of its halves.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The window with its frame: the platform's, with a title bar's room on top
// where the platform draws none (offscreen, or before the window is mapped).
QRect framed(const QWidget &window)
{
    const QRect g = window.geometry();
    QRect f = window.frameGeometry();
    // Only the top edge moves, so the frame grows in height: a client area 600 px high at y=10
    // with no frame counts as 630 px from y=-20.
    if (g.top() - f.top() < kTitleBarHeight)
        f.setTop(g.top() - kTitleBarHeight);
    return f;
}

// Visibility is asked relative to the window, so a control on a tab page that is not current is
// left out, while one scrolled out of sight still counts.
bool shown(const QWidget *w, const QWidget &window)
{
    return w->isVisibleTo(&window) && w->width() > 0 && w->height() > 0;
}

void windowOnScreen(const QWidget &window, const QRect &screen, QStringList &faults)
{
    const QRect g = window.geometry();
    const QRect frame = framed(window);
    // A maximised window's title bar is the window manager's.
    if (!window.isMaximized() && frame.top() < screen.top())
        faults << QStringLiteral("window: title bar above the screen (client at y=%1)").arg(g.top());
    // At the bottom the client area is compared, not the frame, so a lower border may pass the
    // screen's edge. QRect's right and bottom are the last pixel inside, hence the strict
    // comparisons.
    if (frame.left() < screen.left() || frame.right() > screen.right() || g.bottom() > screen.bottom())
        faults << QStringLiteral("window: %1x%2 at %3,%4 leaves the %5x%6 screen")
                      .arg(g.width())
                      .arg(g.height())
                      .arg(g.x())
                      .arg(g.y())
                      .arg(screen.width())
                      .arg(screen.height());
}

// The pixels a scroll bar hides: what the view holds beyond what it shows.
int hiddenPixels(const QAbstractScrollArea &area, Qt::Orientation o)
{
    const QScrollBar *bar = o == Qt::Horizontal ? area.horizontalScrollBar() : area.verticalScrollBar();
    // A table's bar may count columns or rows instead of pixels, so the header's total length is
    // used: sections adding up to 900 px in a viewport of 700 hide 200.
    if (const auto *table = qobject_cast<const QTableView *>(&area)) {
        const QHeaderView *h = o == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
        const int shown = o == Qt::Horizontal ? area.viewport()->width() : area.viewport()->height();
        return std::max(0, h->length() - shown);
    }
    if (const auto *view = qobject_cast<const QAbstractItemView *>(&area)) {
        const bool perItem = (o == Qt::Horizontal ? view->horizontalScrollMode() : view->verticalScrollMode())
                             == QAbstractItemView::ScrollPerItem;
        if (perItem) {
            // Here the bar counts items, so its maximum is turned into pixels with the first row's
            // height: 5 rows of 18 px hide about 90. Sideways, or with no rows to measure, an item
            // is taken as 20 px, and the lower bound of 1 covers a size hint that is not positive.
            const int row = o == Qt::Vertical && view->model() && view->model()->rowCount() > 0
                                ? view->sizeHintForRow(0)
                                : 20;
            return bar->maximum() * std::max(row, 1);
        }
    }
    return bar->maximum();
}

void scrollBars(const QWidget &window, const QRect &screen, QStringList &faults)
{
    const QRect frame = framed(window);
    // The room left for growth, title bar included in the height. It is negative when the window
    // is already larger than the screen, and then only a form's client area can still be reported.
    const int roomWide = screen.width() - frame.width();
    const int roomHigh = screen.height() - frame.height();
    for (const QAbstractScrollArea *area : window.findChildren<QAbstractScrollArea *>()) {
        if (!shown(area, window))
            continue;
        for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            const QScrollBar *bar = o == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
            // A bar that is kept visible by policy but has nothing to scroll is no fault.
            if (!bar || !bar->isVisibleTo(&window) || bar->maximum() <= 0)
                continue;
            const int hidden = hiddenPixels(*area, o);
            const int room = o == Qt::Horizontal ? roomWide : roomHigh;
            // A form's whole client area scrolls only when the form does not
            // fit the screen. Any other view needs its scroll bar only when
            // even a window as large as the screen allows could not show
            // what it hides.
            const bool formClient = area->objectName() == QLatin1String("ClientScroll");
            // With 466 px of room, a grid hiding 40 px is a fault, since a wider window would show
            // them; one hiding 600 px is not.
            if (formClient || hidden <= room)
                faults << QStringLiteral("%1: %2 scroll bar hides %3 px, the window could grow %4 px")
                              .arg(nameOf(area), o == Qt::Horizontal ? QStringLiteral("horizontal")
                                                                     : QStringLiteral("vertical"))
                              .arg(hidden)
                              .arg(room);
        }
    }
}

void cutTexts(const QWidget &window, QStringList &faults)
{
    // A text that needs exactly the width it has still fits.
    auto cut = [&](const QWidget *w, const QString &text, int need, int have) {
        if (need > have)
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(nameOf(w), text).arg(need).arg(have);
    };
    for (const QLineEdit *e : window.findChildren<QLineEdit *>()) {
        // Other echo modes do not show the text itself, so its width would say nothing.
        if (!shown(e, window) || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
            continue;
        // The option is filled by hand because the widget's own initStyleOption is protected. The
        // frame width must be set here: the style takes it off the rectangle to find where the
        // text goes.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                            .marginsRemoved(e->textMargins());
        // QLineEdit keeps a two-pixel margin at either side of its text.
        cut(e, e->text(), e->fontMetrics().horizontalAdvance(e->text()), r.width() - 4);
    }
    for (const QComboBox *c : window.findChildren<QComboBox *>()) {
        // An editable combo shows its text in a child QLineEdit, which the loop above has already
        // measured.
        if (!shown(c, window) || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        cut(c, c->currentText(), c->fontMetrics().horizontalAdvance(c->currentText()), r.width());
    }
    for (const QLabel *l : window.findChildren<QLabel *>()) {
        // A label that wraps can break its text over more lines, and one with a pixmap shows no
        // text, so a single-line width applies to neither.
        if (!shown(l, window) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        QString text = l->text();
        // The tags must go before measuring, or their characters would count as width. A line
        // break in the markup becomes a newline and the label is then passed over by the test
        // below.
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        if (text.contains(u'\n'))
            continue;
        cut(l, text, l->fontMetrics().horizontalAdvance(plain(text)), l->contentsRect().width());
    }
    for (const QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
        if (!shown(b, window) || b->text().isEmpty() || qobject_cast<const QWidget *>(b->parent()) == nullptr)
            continue;
        // The cast above has made sure that there is a parent widget to ask.
        if (b->parentWidget()->inherits("QTabBar") || b->inherits("QCalendarWidget"))
            continue;
        // The size hint also covers the icon and the style's padding, so a button squeezed below
        // it is reported even if the bare text would fit.
        cut(b, plain(b->text()), b->sizeHint().width(), b->width());
    }
    for (const QGroupBox *g : window.findChildren<QGroupBox *>()) {
        if (!shown(g, window) || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // Without this flag the style would place the title as if no check box stood before it,
        // too far to the left.
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title's right edge is compared, not its width, because the title starts some way in
        // from the box's left side.
        cut(g, plain(g->title()), label.right(), g->width());
    }
    for (const QHeaderView *h : window.findChildren<QHeaderView *>()) {
        if (!shown(h, window) || !h->model())
            continue;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int logical = 0; logical < h->count(); ++logical) {
            if (h->isSectionHidden(logical) || h->sectionSize(logical) <= 0)
                continue;
            const QString text = h->model()->headerData(logical, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty() || h->orientation() != Qt::Horizontal)
                continue;
            // The model may give a column its own font, such as bold, which takes more width than
            // the header's.
            QFont font = h->font();
            const QVariant f = h->model()->headerData(logical, h->orientation(), Qt::FontRole);
            if (f.canConvert<QFont>())
                font = f.value<QFont>();
            // The widest line decides: lines of 30 and 34 px with a margin of 4 need 42.
            int need = 0;
            for (const QString &line : text.split(u'\n'))
                need = std::max(need, QFontMetrics(font).horizontalAdvance(line) + 2 * margin);
            // The last section stretched to the view's edge holds what shows.
            cut(h, text, need, h->sectionSize(logical));
        }
    }
}

// The cells of the rows a grid shows, against the width each has. A cell
// whose text is cut counts when the window could grow wide enough to show
// it, or when the grid scrolls sideways anyway (its column could widen at
// no cost); a grid squeezed into a window already as wide as the screen
// allows narrows some columns, and that is not counted.
void cutCells(const QWidget &window, const QRect &screen, QStringList &faults)
{
    const int roomWide = screen.width() - framed(window).width();
    for (const QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        // A header is an item view too, but its sections are measured with the other texts.
        if (!shown(view, window) || !view->model() || qobject_cast<const QHeaderView *>(view))
            continue;
        const QAbstractItemModel &model = *view->model();
        const auto *tree = qobject_cast<const QTreeView *>(view);
        const QScrollBar *sideways = view->horizontalScrollBar();
        const bool scrolls = sideways && sideways->isVisibleTo(&window) && sideways->maximum() > 0;
        const QRect shownArea = view->viewport()->rect();
        auto checkRow = [&](const QModelIndex &parent, int row, const QString &label) {
            for (int column = 0; column < model.columnCount(parent); ++column) {
                const QModelIndex index = model.index(row, column, parent);
                const QString text = index.data(Qt::DisplayRole).toString();
                // A caption drawn across the whole row asks no width of its cell.
                if (text.isEmpty() || index.data(ui::GridSpanTextRole).isValid())
                    continue;
                const QRect cell = view->visualRect(index);
                if (cell.width() <= 0)
                    continue; // a hidden column
                QStyleOptionViewItem opt;
                opt.initFrom(view);
                opt.font = view->font();
                opt.rect = cell;
                opt.features = QStyleOptionViewItem::HasDisplay;
                // The delegate that draws the cell is asked, so its padding and any decoration
                // count along with the text.
                const int need = view->itemDelegateForIndex(index)->sizeHint(opt, index).width();
                // A cell of 90 px that needs 120 lacks 30: it is reported with 30 px or more of
                // room, or when the grid scrolls sideways. Each cell is weighed alone, without
                // adding up what other columns lack.
                if (need > cell.width() && (scrolls || need - cell.width() <= roomWide))
                    faults << QStringLiteral("%1: cell \"%2\" (row %3) needs %4 px, has %5")
                                  .arg(nameOf(view), text.section(u'\n', 0, 0), label)
                                  .arg(need)
                                  .arg(cell.width());
            }
        };
        // The rows shown, an expanded row's own rows under it; true once
        // a row lies below the view (those after it are further down).
        std::function<bool(const QModelIndex &, const QString &)> rows = [&](const QModelIndex &parent,
                                                                            const QString &prefix) {
            // Labels count from 1 and join the levels with dots: the first child of the second row
            // is "2.1".
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex first = model.index(row, 0, parent);
                const QRect rowRect = view->visualRect(first);
                if (rowRect.top() > shownArea.bottom())
                    return true;
                const QString label = prefix + QString::number(row + 1);
                // Rows scrolled off above the view are not measured, but the walk goes on through
                // them, since their children may be in sight.
                if (rowRect.bottom() >= shownArea.top() && rowRect.height() > 0)
                    checkRow(parent, row, label);
                // A true result from the children is passed up, which ends the walk at every level
                // and spares a large model from being read to its end.
                if (tree && tree->isExpanded(first) && rows(first, label + u'.'))
                    return true;
            }
            return false;
        };
        // Starts at the view's root index, as a view may show only a branch of its model.
        rows(view->rootIndex(), QString());
    }
}

} // namespace

// The checks do not depend on each other; their order only sets the order of the messages. Sizes
// are read as they stand, so the window must have its final layout before the call.
QStringList windowFitFaults(const QWidget &window, const QRect &screen)
{
    QStringList faults;
    windowOnScreen(window, screen, faults);
    scrollBars(window, screen, faults);
    cutTexts(window, faults);
    cutCells(window, screen, faults);
    return faults;
}

} // namespace kolva::test
