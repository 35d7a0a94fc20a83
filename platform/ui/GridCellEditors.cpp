/*
 * Creates, fills, reads back and paints the cells of a grid whose model is also a
 * GridColumnSource; with another model the editors are Qt's own. The view calls createEditor, then
 * setEditorData, and setModelData once the editor commits. When the model refuses a value,
 * setModelData keeps the cell and text in m_refused and m_refusedText and queues a new edit, whose
 * setEditorData uses them up. A cell's button drops the typed text, closes the editor and hands
 * over to runCellButton, which makes the record current before it calls the column's function.
 */
#include "platform/ui/GridCellEditors.h"

#include "platform/db/DataSet.h"
#include "platform/ui/CellText.h"
#include "platform/ui/CellPicture.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QToolButton>
#include <algorithm>

namespace kolva::ui {
namespace {

// The cast looks at index.model() itself, so a plain proxy over a GridColumnSource gives null, as
// does an invalid index. Callers must be ready for null.
const GridColumn *columnOf(const QModelIndex &index)
{
    auto *source = dynamic_cast<const GridColumnSource *>(index.model());
    return source ? source->columnAt(index) : nullptr;
}

// A line edit with a search button; F3 clicks the button.
class ButtonCellEditor : public QWidget {
public:
    explicit ButtonCellEditor(QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("CellEdit"));
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("CellButton"));
        button->setText(QStringLiteral("..."));
        // A click on the button leaves the focus in the edit, so no FocusOut commits the cell
        // before the search starts.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(edit);
        layout->addWidget(button);
        // The view focuses the editor widget as a whole; the proxy passes the focus on to the
        // edit, where the typing must land.
        setFocusProxy(edit);
        edit->installEventFilter(this);
    }
    QLineEdit *edit;
    QToolButton *button;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == edit && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
            button->click();
            return true;
        }
        // The grid takes the value when the editor loses the focus; the edit
        // has it, so its leaving for a control outside the cell (Enter
        // moving on, a click elsewhere) is the editor's own.
        if (watched == edit && event->type() == QEvent::FocusOut) {
            // No focus widget at all counts as leaving. Focus that stays on this widget or a child
            // of it does not, and the editor stays open.
            QWidget *now = QApplication::focusWidget();
            if (!now || (now != this && !isAncestorOf(now))) {
                // The view installs the delegate's filter on this widget, not on the inner edit,
                // so the event is sent again here, with its original reason, for that filter to
                // act on.
                QFocusEvent out(QEvent::FocusOut, static_cast<QFocusEvent *>(event)->reason());
                QApplication::sendEvent(this, &out);
            }
        }
        return QWidget::eventFilter(watched, event);
    }
};

// A fixed pickList wins over listSource, and a closed or absent source gives the (then empty)
// pickList. Otherwise the texts come from the rows, each once, in order of first appearance: rows
// A, B, A give A, B.
QStringList listTexts(const GridColumn &col)
{
    if (!col.pickList.isEmpty() || !col.listSource || !col.listSource->active())
        return col.pickList;
    QStringList texts;
    db::Field *f = col.listSource->findField(col.listField);
    if (!f)
        return texts;
    QSet<QString> seen;
    for (int r = 0; r < col.listSource->recordCount(); ++r) {
        // The field is read while this scope is held; it must live until the text has been taken.
        const auto scope = col.listSource->readRecord(r);
        const QString text = f->asString();
        if (!seen.contains(text)) {
            seen.insert(text);
            texts << text;
        }
    }
    return texts;
}

} // namespace

GridCellDelegate::GridCellDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const GridColumn *col = columnOf(index);
    if (!col)
        return QStyledItemDelegate::createEditor(parent, option, index);
    switch (col->editor) {
    case GridColumn::Editor::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        memo->setObjectName(QStringLiteral("CellMemo"));
        return memo;
    }
    case GridColumn::Editor::PickList:
    case GridColumn::Editor::Lookup: {
        // The callback may reopen listSource, so it has to run before the combo is filled. When
        // guard returns false there is no editor, and the cell stays closed.
        if (col->onPopup && !guard([&] { col->onPopup(); }))
            return nullptr;
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("CellCombo"));
        if (col->editor == GridColumn::Editor::PickList) {
            combo->setEditable(col->pickListEditable);
            combo->addItems(listTexts(*col));
        } else if (col->listSource && col->listSource->active()) {
            db::Field *key = col->listSource->findField(col->listKeyField);
            db::Field *text = col->listSource->findField(col->listField);
            // The label is the item's text and the key its user data, which setEditorData searches
            // and setModelData writes. If either field is missing the combo stays empty.
            for (int r = 0; key && text && r < col->listSource->recordCount(); ++r)
                combo->addItem(col->listSource->valueAt(r, text->index()).toString(),
                               col->listSource->valueAt(r, key->index()));
        }
        return combo;
    }
    case GridColumn::Editor::Button: {
        auto *editor = new ButtonCellEditor(parent);
        editor->edit->setReadOnly(col->buttonOnly);
        // Rows may move while the editor is open, so the click handler holds a persistent index.
        // If the row is gone its model is null, and runCellButton returns false.
        QPersistentModelIndex at(index);
        connect(editor->button, &QToolButton::clicked, this, [this, editor, at] {
            // The search writes the field itself; the typed text is dropped
            // (nor written when the editor loses the focus on closing).
            editor->removeEventFilter(const_cast<GridCellDelegate *>(this));
            emit const_cast<GridCellDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            runCellButton(const_cast<QAbstractItemModel *>(at.model()), at);
        });
        return editor;
    }
    // Text, Number and Date share a plain line edit and differ only in alignment and in the typing
    // help for dates.
    default: {
        auto *line = new QLineEdit(parent);
        line->setObjectName(QStringLiteral("CellEdit"));
        if (col->editor == GridColumn::Editor::Number)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (col->editor == GridColumn::Editor::Date)
            typeDateSlashes(line);
        return line;
    }
    }
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The refused text is used for one opening only: m_refused is cleared below, so a later
    // opening shows the model's value again.
    const bool refused = m_refused.isValid() && m_refused == index;
    const QString text = refused ? m_refusedText : index.data(Qt::EditRole).toString();
    if (refused)
        m_refused = QPersistentModelIndex();
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
        line->selectAll();
    } else if (auto *button = dynamic_cast<ButtonCellEditor *>(editor)) {
        // ButtonCellEditor declares no Q_OBJECT, so it is told apart with dynamic_cast rather than
        // qobject_cast.
        button->edit->setText(text);
        button->edit->selectAll();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const GridColumn *col = columnOf(index);
        // A lookup cell holds a key, not a label, so it is found by the item data. After a refusal
        // only the key's text is left, and the search for it among the keys comes below, if no
        // label matches.
        int at = col && col->editor == GridColumn::Editor::Lookup && !refused
                     ? combo->findData(index.data(Qt::EditRole), Qt::UserRole, Qt::MatchExactly)
                     : combo->findText(text);
        if (at < 0 && col && col->editor == GridColumn::Editor::Lookup)
            at = combo->findData(text, Qt::UserRole, Qt::MatchExactly);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(text);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

// Two forms of the input are kept: value is what the model receives, typed is its text, used to
// detect a change and to fill the editor again after a refusal.
void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    QString typed;
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        typed = line->text();
        value = typed;
    } else if (auto *button = dynamic_cast<ButtonCellEditor *>(editor)) {
        typed = button->edit->text();
        value = typed;
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        typed = memo->toPlainText();
        value = typed;
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const GridColumn *col = columnOf(index);
        typed = combo->currentText();
        if (col && col->editor == GridColumn::Editor::Lookup) {
            // The key is written, not the label. With key 7 labelled "North", value is 7 and typed
            // is "7", which is also what the comparison with the model's edit text needs.
            value = combo->currentData();
            typed = value.toString();
        } else {
            value = typed;
        }
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Skipping setData matters because writing puts a browsing record into edit. A null value,
    // such as that of a combo with no current item, is passed on even when both texts are empty.
    if (typed == index.data(Qt::EditRole).toString() && !value.isNull())
        return; // nothing changed: no edit starts
    if (model->setData(index, value, Qt::EditRole))
        return;
    // Refused: open the cell again with what was typed.
    m_refused = QPersistentModelIndex(index);
    m_refusedText = typed;
    // The call below runs later, when the view may be destroyed or the row removed; the guarded
    // pointer and the persistent index let it notice both.
    QPointer<QAbstractItemView> view(m_view);
    QPersistentModelIndex at(index);
    // The view is still busy committing and closing this editor, so the reopening waits for the
    // event loop. The cell is made current first, since the commit may have come from a move to
    // another cell.
    QMetaObject::invokeMethod(m_view, [view, at] {
        if (!view || !at.isValid())
            return;
        view->setCurrentIndex(at);
        view->edit(at);
    }, Qt::QueuedConnection);
}

void GridCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (qobject_cast<QPlainTextEdit *>(editor)) {
        QRect r = option.rect;
        // A memo covers four row heights but at least 80 pixels: rows of 24 give 96, rows of 18
        // give 80 instead of 72.
        r.setHeight(std::max(r.height() * 4, 80));
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant span = index.data(GridSpanTextRole);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    if (!span.isValid()) {
        // Most cells' texts are drawn from their characters' kept shapes;
        // check boxes and texts met again from their kept pictures.
        if (!drawKeptText(painter, cell, style) && !drawCellText(painter, cell, style)
            && !drawCheckCell(painter, cell, style))
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // With its text emptied, the style paints just the rest of the cell, such as background and
    // selection; the caption is drawn afterwards.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    // The caption starts in the row's first cell that carries it and runs
    // over the next ones. When the next cell carries it too, each cell draws
    // its own part, clipped to itself, so that the background (the
    // selection) a cell paints never covers the part drawn before it.
    int left = option.rect.left();
    // Walks left over the neighbours that carry the caption, to find where it begins. With three
    // such columns of 100 pixels, the third cell, at 200, gets left 0, so its slice lines up with
    // those of the first two.
    if (m_view)
        for (int c = index.column() - 1; c >= 0; --c) {
            const QModelIndex before = index.siblingAtColumn(c);
            if (!before.data(GridSpanTextRole).isValid())
                break;
            // A hidden column has an empty rectangle and must not move the start.
            if (const QRect r = m_view->visualRect(before); r.width() > 0)
                left = r.left();
        }
    const QModelIndex next = index.siblingAtColumn(index.column() + 1);
    const bool nextDraws = next.isValid() && next.data(GridSpanTextRole).isValid();
    const int right = m_view ? std::max(option.rect.right(), m_view->viewport()->width()) : option.rect.right();
    const QRect area(QPoint(left + 3, option.rect.top()), QPoint(right, option.rect.bottom()));
    // Text position and clip are separate: area is where the whole caption lies, clip the part
    // this cell may paint. The last carrying cell widens its clip to the viewport's edge, so the
    // caption can run over the cells after it.
    QRect clip = option.rect;
    if (!nextDraws)
        clip.setRight(right);
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The model's own text colour gives way to the highlight colour in a selected cell, which
    // keeps the text readable on the selection.
    if (const QVariant color = index.data(Qt::ForegroundRole); color.canConvert<QColor>() && !(cell.state & QStyle::State_Selected))
        painter->setPen(color.value<QColor>());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, span.toString());
    painter->restore();
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(GridSpanTextRole).isValid())
        size.setWidth(16); // a caption across the row asks no width of its column
    return size;
}

bool runCellButton(QAbstractItemModel *model, const QModelIndex &index)
{
    auto *source = dynamic_cast<GridColumnSource *>(model);
    const GridColumn *col = source ? source->columnAt(index) : nullptr;
    if (!col || col->editor != GridColumn::Editor::Button || !col->onButton || col->readOnly)
        return false;
    // makeCurrent comes last among the tests because it moves the current record; a cell that
    // cannot be edited must not cause that.
    if (!(model->flags(index) & Qt::ItemIsEditable) || !source->makeCurrent(index))
        return false;
    // A copy is called, because the search may change the grid's columns while it runs and so
    // destroy the function that col points to.
    const auto onButton = col->onButton;
    // The result of guard is not used: true means that the button was run, not that the search
    // chose a value.
    guard([&] { onButton(); });
    return true;
}

} // namespace kolva::ui
