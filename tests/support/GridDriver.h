#pragma once
// Drives a data grid (DbGrid) or a level grid (LevelGrid) in offscreen tests
// as a person does: finds rows, clicks cells, opens and closes rows with the
// arrow keys, types into a cell's editor, picks from a cell's list, presses
// F3 for a cell's search, reads cells and footers. Message boxes the grid
// raises go through the scripted interaction service as usual.
//
//   GridDriver g(*tela.grdItens);
//   g.type(g.cell(g.findRow("CODIGO", 7), "QUANTIDADE"), "12,5");   // F2, text, Enter
//   EXPECT_EQ(g.footer("QUANTIDADE"), 30.0);
//
//   GridDriver t(*tela.grade);                 // a LevelGrid
//   t.expand(t.row(0, idInvoice));              // Right on the invoice
//   t.click(t.row(1, idContainer, "NUMERO_CONTAINER"));   // focus the container level
#include "platform/ui/DbGrid.h"
#include "tests/support/Keyboard.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/LevelGridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kolva::test {

class GridDriver {
public:
    explicit GridDriver(ui::DbGrid &grid) : m_view(grid), m_flat(&grid) {}
    explicit GridDriver(ui::LevelGrid &grid) : m_view(*grid.view()), m_levels(&grid) {}

    QAbstractItemView &view() const { return m_view; }

    // ---- finding cells
    // Flat grid: the first row whose field holds the value (-1 when none).
    int findRow(const QString &fieldName, const QVariant &value) const
    {
        ui::DataSetModel *m = m_flat->dataModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (!m->isNewItemRow(r) && m->displayValue(r, fieldName).toString() == value.toString())
                return r;
        return -1;
    }
    // Flat grid: the cell of a row and field (the new-item row is the last).
    QModelIndex cell(int row, const QString &fieldName) const
    {
        ui::DataSetModel *m = m_flat->dataModel();
        return m->index(row, std::max(0, m->columnOf(fieldName)));
    }
    QModelIndex newItemCell(const QString &fieldName) const { return cell(m_flat->dataModel()->rowCount() - 1, fieldName); }
    // Level grid: the cell of the record of a level with that key; its
    // masters are expanded so that it can be seen.
    QModelIndex row(int level, const QVariant &key, const QString &fieldName = QString()) const
    {
        ui::LevelGridModel &m = *m_levels->model();
        const QModelIndex at = m.indexOfRecord(level, m.recordOfKey(level, key),
                                               fieldName.isEmpty() ? 0 : std::max(0, m.viewColumnOf(level, fieldName)));
        for (QModelIndex p = at.parent(); p.isValid(); p = p.parent())
            m_levels->view()->expand(p);
        return at;
    }
    // Level grid: the new-item row of the detail list under a master record.
    QModelIndex newItemRow(int level, const QVariant &masterKey, const QString &fieldName) const
    {
        ui::LevelGridModel &m = *m_levels->model();
        const QModelIndex master = row(level - 1, masterKey);
        m_levels->view()->expand(master);
        return m.newItemIndex(master, std::max(0, m.viewColumnOf(level, fieldName)));
    }

    // ---- what a person does
    void click(const QModelIndex &at)
    {
        ASSERT_TRUE(at.isValid()) << "no such cell";
        QApplication::processEvents(); // the grid is laid out as a person sees it
        m_view.scrollTo(at);
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, m_view.visualRect(at).center());
    }
    void doubleClick(const QModelIndex &at)
    {
        click(at);
        QTest::mouseDClick(m_view.viewport(), Qt::LeftButton, {}, m_view.visualRect(at).center());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&m_view, key, modifiers); }
    void expand(const QModelIndex &at) { click(at); press(Qt::Key_Right); }
    void collapse(const QModelIndex &at) { click(at); press(Qt::Key_Left); }
    bool isExpanded(const QModelIndex &at) const
    {
        auto *tree = qobject_cast<QTreeView *>(&m_view);
        return tree && tree->isExpanded(at.siblingAtColumn(0));
    }

    // Clicks the cell, opens its editor (F2), types the text over what it
    // holds and presses Enter. True when the value was taken (the editor
    // closed and did not open again); false when the cell stayed in edit.
    bool type(const QModelIndex &at, const QString &text)
    {
        QWidget *w = openEditor(at);
        return w && typeInEditor(text);
    }
    // Types over the text of the open cell editor and presses Enter (a memo
    // is left instead). True when the value was taken.
    bool typeInEditor(const QString &text)
    {
        QWidget *w = editor();
        if (!w)
            return false;
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->selectAll();
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            memo->selectAll();
            typeText(memo, text);
            // Enter is a new line in a memo: the cell is left by going back to the grid.
            m_view.setFocus();
        } else {
            typeText(w, text);
            QTest::keyClick(w, Qt::Key_Return);
        }
        settle();
        return editor() == nullptr;
    }
    // Opens the cell's list and picks the item with that text.
    bool choose(const QModelIndex &at, const QString &itemText)
    {
        auto *combo = qobject_cast<QComboBox *>(openEditor(at));
        if (!combo)
            return false;
        const int i = combo->findText(itemText);
        if (i < 0)
            return false;
        combo->setCurrentIndex(i);
        QTest::keyClick(combo, Qt::Key_Return);
        settle();
        return editor() == nullptr;
    }
    // The texts a cell's list offers.
    QStringList listOf(const QModelIndex &at)
    {
        QStringList texts;
        if (auto *combo = qobject_cast<QComboBox *>(openEditor(at))) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            QTest::keyClick(combo, Qt::Key_Escape);
        }
        return texts;
    }
    // Ticks or unticks a check-box cell: in a level grid with a click on its
    // box (the row becomes current); in a flat grid by clicking the cell and
    // pressing Space.
    void tick(const QModelIndex &at)
    {
        if (m_levels)
            return clickBox(at);
        click(at);
        press(Qt::Key_Space);
    }
    // Clicks on a check-box cell's box itself (as a person ticks it with the
    // mouse, without a first click on the row).
    void clickBox(const QModelIndex &at)
    {
        ASSERT_TRUE(at.isValid()) << "no such cell";
        QApplication::processEvents();
        m_view.scrollTo(at);
        QStyleOptionViewItem option;
        option.initFrom(m_view.viewport());
        option.widget = &m_view;
        option.rect = m_view.visualRect(at);
        option.index = at;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = Qt::CheckState(at.data(Qt::CheckStateRole).toInt());
        option.displayAlignment = Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt());
        if (!at.data(Qt::DisplayRole).toString().isEmpty()) {
            option.features |= QStyleOptionViewItem::HasDisplay;
            option.text = at.data(Qt::DisplayRole).toString();
        }
        const QRect box = m_view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &m_view);
        ASSERT_TRUE(option.rect.contains(box.center()));
        QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, box.center());
    }
    // F3 on the cell: runs its search.
    void search(const QModelIndex &at)
    {
        click(at);
        press(Qt::Key_F3);
    }

    // ---- what a person reads
    QString text(const QModelIndex &at) const { return at.data(Qt::DisplayRole).toString(); }
    bool isChecked(const QModelIndex &at) const { return at.data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    double footer(const QString &fieldName) const
    {
        if (m_flat)
            return m_flat->footerValue(m_flat->dataModel()->columnOf(fieldName)).toDouble();
        return m_levels->footerValue(fieldName).toDouble();
    }
    QString footerText(const QString &fieldName) const
    {
        if (m_flat)
            return m_flat->footerText(m_flat->dataModel()->columnOf(fieldName));
        return m_levels->footerText(fieldName);
    }
    // The open cell editor (its line edit, for a cell with a button); null
    // when no cell is in edit.
    QWidget *editor() const
    {
        for (QObject *child : m_view.viewport()->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (w && w->isVisible())
                return w->focusProxy() ? w->focusProxy() : w;
        }
        return nullptr;
    }

private:
    // Enter commits in a queued call, and a refused value opens the cell
    // again in another: let both run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    QWidget *openEditor(const QModelIndex &at)
    {
        click(at);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        press(Qt::Key_F2);
        return editor();
    }

    QAbstractItemView &m_view;
    ui::DbGrid *m_flat = nullptr;
    ui::LevelGrid *m_levels = nullptr;
};

} // namespace kolva::test
