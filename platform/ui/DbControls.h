#pragma once
#include "platform/ui/FieldLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace kolva::ui {

// Exit handler of a data-aware control (the classic OnExit): runs after the
// control wrote its text into the field on losing the focus.
using ExitHandler = std::function<void(QWidget &sender)>;

// A text limit on what a person adds to a control: characters that would
// take the text past `limit` are taken back from the change that brought
// them (they end at `cursor`). A text already longer (stored before the
// limit, or set by the program) is kept whole: it may shrink, never grow.
// Returns how many characters were taken back; `text` and `cursor` are
// updated. One character refused sounds a beep; more (a paste) tell the
// person what was left out.
int limitTextGrowth(QString &text, int &cursor, int previousLength, int limit);
void tellTextRefused(int limit, int refused);

// Common part of the single-line data-aware edits: shows the field, starts
// editing the record on the first keystroke, and writes the typed text into
// the field when the focus leaves (or when the record is about to post).
class DbLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget *parent = nullptr);

    void setFieldLink(FieldLink *link);
    FieldLink *fieldLink() const { return m_link; }

    ExitHandler onExit;

    // Typed text turns into upper case as it is typed (the classic CharCase).
    void setUpperCase(bool upper) { m_upperCase = upper; }
    bool upperCase() const { return m_upperCase; }
    // The most characters a person may bring the text to (the column's
    // width; 0: no limit). See limitTextGrowth.
    void setTextLimit(int characters) { m_textLimit = characters; }
    int textLimit() const { return m_textLimit; }

    // Typed text not yet written into the field.
    bool isModified() const { return m_modified; }
    // Writes a pending text now; throws when the field refuses it (the text
    // stays pending).
    void updateRecord();
    // Shows the field's current value again, dropping a pending text.
    void reset();
    // A typed text the field refused stays to be corrected, in red (property
    // "recusado" true) until it is taken or dropped.
    bool isRefused() const { return property("recusado").toBool(); }

protected:
    virtual QString displayText() const; // without the focus
    virtual QString editText() const;    // with the focus
    // Writes a typed text into the field; throws when it does not fit.
    virtual void writeToField(const QString &typed);

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Shows a text of the program's (not limited by textLimit).
    void showText(const QString &text);

private:
    void refresh();
    void userEdited();
    void marcaRecusado(bool recusado);

    QPointer<FieldLink> m_link;
    bool m_modified = false;
    bool m_writing = false;
    bool m_upperCase = false;
    int m_textLimit = 0;
    int m_shownLength = 0; // the text's length before the person's last change
};

// The data-aware edit, with an edit mask and a display format. Both fall back
// to the field's own settings when not set on the control.
class DbEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);

    QString editMaskText() const { return m_editMask; }
    void setEditMaskText(const QString &mask);
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

protected:
    QString displayText() const override;
    QString editText() const override;
    void writeToField(const QString &typed) override;
    QString effectiveMask() const;
    QString effectiveFormat() const;

private:
    QString m_editMask;
    QString m_displayFormat;
};

// A numeric edit: right-aligned, pt-BR number text ("1.234,56"), formatted
// with the display format when it does not have the focus.
class DbNumericEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbNumericEdit(QWidget *parent = nullptr);

protected:
    QString editText() const override;
    void writeToField(const QString &typed) override;
};

// Makes a line edit take a date as "dd/mm/yyyy" with the slashes coming by
// themselves as the digits are typed ("15032026" reads "15/03/2026"; slashes
// typed by the person land in the same places).
void typeDateSlashes(QLineEdit *edit);

// A date edit: "dd/mm/yyyy"; an empty text clears the date.
class DbDateEdit : public DbLineEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget *parent = nullptr);

protected:
    QString displayText() const override;
    QString editText() const override { return displayText(); }
    void writeToField(const QString &typed) override;
};

// The data-aware memo.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);

    void setFieldLink(FieldLink *link);
    FieldLink *fieldLink() const { return m_link; }
    ExitHandler onExit;
    bool isModified() const { return m_modified; }
    void updateRecord();
    // The most characters a person may bring the text to (the classic
    // MaxLength; 0: no limit). See limitTextGrowth.
    void setTextLimit(int characters) { m_textLimit = characters; }
    int textLimit() const { return m_textLimit; }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    int keepWithinLimit(); // the characters taken back
    QPointer<FieldLink> m_link;
    bool m_modified = false;
    bool m_refreshing = false;
    int m_textLimit = 0;
    int m_shownLength = 0;
};

// A check box that stores chosen values: checked when the field's text is
// one of valueChecked (';'-separated, any letter case), unchecked when it is
// one of valueUnchecked, greyed otherwise (null included). A click writes the
// first value of the list at once.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString &caption = QString(), QWidget *parent = nullptr);

    void setFieldLink(FieldLink *link);
    FieldLink *fieldLink() const { return m_link; }
    QString valueChecked() const { return m_valueChecked; }
    QString valueUnchecked() const { return m_valueUnchecked; }
    void setValueChecked(const QString &values) { m_valueChecked = values; refresh(); }
    void setValueUnchecked(const QString &values) { m_valueUnchecked = values; refresh(); }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    ExitHandler onExit;

protected:
    void nextCheckState() override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    QPointer<FieldLink> m_link;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
    bool m_readOnly = false;
};

// A radio group whose items store values: the item whose value equals the
// field's text is selected (the captions serve as values when none are given).
// A click (mouse or keys) writes the field and leaves exactly that one button
// checked before the button's `clicked` is emitted: a screen's click handler
// reads the new value. Read-only, or refused by the record, nothing changes.
class DbRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DbRadioGroup(const QString &caption = QString(), QWidget *parent = nullptr);

    void setFieldLink(FieldLink *link);
    FieldLink *fieldLink() const { return m_link; }
    void setItems(const QStringList &captions);
    QStringList items() const { return m_items; }
    void setValues(const QStringList &values) { m_values = values; refresh(); }
    QStringList values() const { return m_values; }
    int itemIndex() const;
    QRadioButton *button(int index) const;
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The items in this many columns, filled top to bottom and then left to
    // right (the classic Columns); 1 by default.
    void setColumns(int columns);
    int columns() const { return m_columns; }
    ExitHandler onExit;

private:
    void refresh();
    void placeButtons();
    void choose(int index);
    void check(int index);
    QString valueOf(int index) const;
    QPointer<FieldLink> m_link;
    QStringList m_items, m_values;
    std::vector<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
    QGridLayout *m_grid;
    int m_columns = 1;
    bool m_readOnly = false;
};

// A combo box over the field's text: a pick list (the chosen item's text is
// written at once) or, when editable, a typed text written on leaving.
class DbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget *parent = nullptr);

    void setFieldLink(FieldLink *link);
    FieldLink *fieldLink() const { return m_link; }
    // Replaces the list; the text shown stays the field's and nothing is written.
    void setItems(const QStringList &items);
    ExitHandler onExit;
    void updateRecord();
    // The most characters a person may type into the editable text (0: no
    // limit). See limitTextGrowth.
    void setTextLimit(int characters) { m_textLimit = characters; }
    int textLimit() const { return m_textLimit; }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    void write(const QString &text);
    QPointer<FieldLink> m_link;
    bool m_refreshing = false;
    bool m_modified = false;
    int m_textLimit = 0;
    int m_shownLength = 0;
};

// A lookup combo: shows the list text of the row whose key equals the
// field's value and writes the chosen row's key.
class DbLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    struct Row {
        QVariant key;
        QString text;
    };
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    void setFieldLink(FieldLink *link);
    FieldLink *fieldLink() const { return m_link; }
    void setRows(const std::vector<Row> &rows);
    const std::vector<Row> &rows() const { return m_rows; }
    QVariant keyValue() const;
    ExitHandler onExit;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refresh();
    QPointer<FieldLink> m_link;
    std::vector<Row> m_rows;
    bool m_refreshing = false;
};

} // namespace kolva::ui
