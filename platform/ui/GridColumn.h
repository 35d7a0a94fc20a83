#pragma once
// One grid column over a field: caption, format, footer summary and the
// cell editor a person types in. Shared by the flat grid (DbGrid) and the
// level grid (LevelGrid).
//
//   GridColumn valor{.fieldName = "VALOR", .caption = "Valor", .displayFormat = ",0.00",
//                    .footer = GridColumn::Footer::Sum, .editor = GridColumn::Editor::Number};
//   valor.validate = [](const QVariant &v) { if (v.toDouble() < 0) refuse("Valor negativo!"); };
#include <QColor>
#include <QHash>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace kolva::db {
class DataSet;
class Field;
}

namespace kolva::ui {

struct GridColumn {
    enum class Footer { None, Sum, Count, Min, Max };
    // The editor of a cell:
    //   Text     a line edit (editMask and upperCase apply);
    //   Number   a right-aligned line edit, pt-BR number text;
    //   Date     a line edit, dd/mm/yyyy (empty clears);
    //   Memo     a multi-line text;
    //   PickList a combo of texts (pickList, or listField of listSource's rows);
    //            editable when pickListEditable; the chosen text is written;
    //   Lookup   a combo of listSource's rows showing listField, writing listKeyField;
    //   Button   a line edit with a button (and F3) that runs onButton.
    // A check box is checkBox = true (stored as valueChecked/valueUnchecked).
    enum class Editor { Text, Number, Date, Memo, PickList, Lookup, Button };

    QString fieldName;
    QString caption;       // empty: the field's display label
    QString displayFormat; // FormatFloat pattern for numbers; empty: the field's own
    bool readOnly = false;
    // A check-box cell: checked when the value is valueChecked.
    bool checkBox = false;
    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");
    // A lookup cell: shows the text of the key held by the field.
    QHash<QString, QString> lookup;
    Footer footer = Footer::None;
    QString footerFormat;  // FormatFloat pattern; for Count the classic "Total:,0" style
    // Sum, Min and Max over this field of the rows instead of the column's
    // own (a total shown under another column); empty: the column's field.
    // The flat grid (DbGrid) honours it.
    QString footerFieldName;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool visible = true;
    int width = 0;         // pixels; 0: the view's default
    QColor color;          // the cells' background (a read-only colour); invalid: the grid's
    // The text colour of a cell from its value (e.g. negatives in red); none: the grid's.
    std::function<QColor(const QVariant &value)> textColor;
    // The record is posted as soon as a value is chosen, ticked or typed in
    // this column (a pick list or check box "posted at once").
    bool postAtOnce = false;

    Editor editor = Editor::Text;
    QString editMask;      // Text: the classic edit mask; empty: the field's own
    bool upperCase = false;
    QStringList pickList;
    bool pickListEditable = false;
    db::DataSet *listSource = nullptr;
    QString listKeyField;  // Lookup: the value written
    QString listField;     // PickList/Lookup: the text shown
    // PickList/Lookup: runs before the list is read (to reopen listSource for the row).
    std::function<void()> onPopup;
    // Button: the screen's search for the cell; the row is the current record
    // of its dataset. It writes the chosen value itself (putting the record
    // into edit) and may SilentAbort.
    std::function<void()> onButton;
    // Button: the cell's text cannot be typed; only the button (or F3) fills it.
    bool buttonOnly = false;
    // Checks a typed value before it is written. To refuse it, show the
    // message and throw SilentAbort (or throw an error with the message): the
    // value is not written and the cell stays in edit with the typed text.
    std::function<void(const QVariant &value)> validate;
};

// The columns of a result set, one per field in order, captions from the
// fields' display labels (for grids set up at run time).
std::vector<GridColumn> columnsOf(const db::DataSet &dataSet);

// The text a cell shows for a value: lookups, the column's display format
// or the field's, dates as dd/mm/yyyy. `fieldText` gives the field's own text
// of the stored value (used when nothing above applies).
QString cellDisplayText(const GridColumn &column, const QVariant &value, const db::Field *field,
                        const std::function<QString()> &fieldText);

// Writes what a person typed (EditRole) or ticked (CheckStateRole) into the
// current record's field: validation, edit mask and upper case, then the
// field (the record is put into edit first when it is browsing). Throws what
// the validation or the field raise.
void writeCell(db::DataSet &dataSet, const GridColumn &column, const QVariant &value, int role);

// The models of both grids tell their cell editors which column a cell is.
class GridColumnSource {
public:
    virtual ~GridColumnSource() = default;
    virtual const GridColumn *columnAt(const QModelIndex &index) const = 0;
    // Makes the cell's record (and its masters) current; false when refused.
    virtual bool makeCurrent(const QModelIndex &index) = 0;
};

bool isNumberValue(const QVariant &value);

// A text drawn from its cell across the row (the caption of a group row or
// of a new-item row), not cut at the cell's edge.
constexpr int GridSpanTextRole = Qt::UserRole + 40;

} // namespace kolva::ui
