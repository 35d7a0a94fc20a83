/*
 * Ties Qt input widgets to one field of the current record through a FieldLink. Signals of the
 * link run refresh, which shows the field and drops typing not yet written; a change by the user
 * first puts the record into edit through beginEdit. Typed text waits in the control until
 * updateRecord writes it, on leaving the control or when the link asks for it before a post, while
 * a click or a chosen list item is written at once. Flags such as m_writing and m_refreshing mark
 * the control's own changes, so that the notifications they cause do not overwrite what the user
 * typed. Event handlers wrap writes in guard, but updateRecord lets exceptions out so that a
 * refused text can stop the post.
 */
#include "platform/ui/DbControls.h"

#include "platform/rtl/EditMask.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/Parse.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QRegularExpression>
#include <QApplication>
#include <QTextCursor>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>
#include <stdexcept>

namespace kolva::ui {

namespace {

// Connects a control's refresh to a link and disconnects the previous one.
template <typename Control, typename Refresh>
void bind(Control *control, QPointer<FieldLink> &slot, FieldLink *link, Refresh refresh)
{
    // Drops every connection from the old link to this control, the updateRecord one of
    // handOverBeforePost included. Setting the same link twice therefore does not double the
    // refreshes.
    if (slot)
        QObject::disconnect(slot, nullptr, control, nullptr);
    slot = link;
    if (link) {
        QObject::connect(link, &FieldLink::dataChanged, control, refresh);
        QObject::connect(link, &FieldLink::stateChanged, control, refresh);
    }
}

// Before the dataset posts, an editor hands over the text it still holds; a
// text the field refuses stops the post.
template <typename Control>
void handOverBeforePost(Control *control, FieldLink *link)
{
    // No guard here: the exception has to travel back through the signal to reach the code that
    // posts.
    if (link)
        QObject::connect(link, &FieldLink::updateRecord, control, [control] { control->updateRecord(); });
}

// Whether a focus loss means the user left the control. Another window
// taking the activation (a message box, another program) or a drop-down
// list opening is no exit: the control gets the focus back afterwards.
// The focus going to a part of the control itself (the list of a combo box)
// is none either.
bool leavesTheControl(const QWidget *control, const QFocusEvent *event)
{
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return false;
    // The list of a combo box is a window of its own: walk past windows.
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == control)
            return false;
    // Also the answer when no widget has the focus any more.
    return true;
}

void runExit(const ExitHandler &handler, QWidget &sender)
{
    if (handler) {
        // The copy lets a handler replace or clear the control's onExit while it is running.
        ExitHandler copy = handler;
        guard([&] { copy(sender); });
    }
}

// Starts editing the record for a user change; false when it cannot.
bool beginEdit(FieldLink *link)
{
    if (!link || !link->isActive() || !link->canModify())
        return false;
    // Stays false when edit throws, so callers treat an error like a plain refusal.
    bool ok = false;
    guard([&] { ok = link->edit(); });
    return ok;
}

// Items are separated by semicolons and compared without regard to case, but not trimmed: "S;1"
// holds "s" and "1", while "S; 1" does not hold "1".
bool listContains(const QString &list, const QString &text)
{
    for (const QString &item : list.split(u';'))
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- Text limits ------------------------------------------------------------

int limitTextGrowth(QString &text, int &cursor, int previousLength, int limit)
{
    // Zero or a negative limit means no limit.
    if (limit <= 0)
        return 0;
    // A text that was already over the limit may be edited but not grow: with limit 10 and 12
    // characters shown, 12 stay allowed and a 13th is refused.
    const int allowed = std::max(limit, previousLength);
    const int excess = int(text.size()) - allowed;
    if (excess <= 0)
        return 0;
    // The new characters end at the cursor, so the excess is cut just before it. Limit 10, 8
    // characters, 5 pasted at position 4: size 13, cursor 9, excess 3, so positions 6 to 8 go and
    // the first two pasted characters stay.
    int from = cursor - excess;
    if (from < 0 || cursor > text.size()) {
        // No cursor after the change: the end goes.
        text.chop(excess);
        cursor = std::min(cursor, int(text.size()));
        return excess;
    }
    text.remove(from, excess);
    cursor = from;
    return excess;
}

// One refused character, as from a key press, only beeps; more than one, as from a paste, gets a
// message with the count. Zero does nothing.
void tellTextRefused(int limit, int refused)
{
    if (refused == 1)
        interaction().playSound(QString()); // the system beep
    else if (refused > 1)
        showWarning(QStringLiteral("Este campo aceita no máximo %1 caracteres: os %2 caracteres que passavam "
                                   "do limite não foram incluídos.")
                        .arg(limit)
                        .arg(refused));
}

// ---- DbLineEdit -------------------------------------------------------------

DbLineEdit::DbLineEdit(QWidget *parent) : QLineEdit(parent)
{
    // textEdited comes only from the user's changes, not from setText, so the correction below
    // does not call this handler again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        QString text = m_upperCase ? typed.toUpper() : typed;
        // Read before setText, which moves the cursor to the end.
        int cursor = cursorPosition();
        const int refused = limitTextGrowth(text, cursor, m_shownLength, m_textLimit);
        if (text != typed) {
            setText(text);
            setCursorPosition(cursor);
        }
        // Set before userEdited: if the record refuses the edit, refresh shows the field again and
        // has to have the last word on this length.
        m_shownLength = int(text.size());
        userEdited();
        if (m_modified) // not when the record refused the change
            tellTextRefused(m_textLimit, refused);
    });
}

void DbLineEdit::showText(const QString &text)
{
    // Texts shown by the program (the field's value, a display format) are
    // whole whatever their length; only the person's changes are limited.
    setText(text);
    m_shownLength = int(text.size());
}

void DbLineEdit::setFieldLink(FieldLink *link)
{
    bind(this, m_link, link, [this] {
        if (!m_writing)
            refresh();
    });
    // Must come after bind: when the same link is set again, bind would remove this connection
    // too.
    handOverBeforePost(this, link);
    refresh();
}

// While the control has the focus it shows the text for editing, otherwise the formatted one, and
// nothing without an active link. Any refused mark goes as well.
void DbLineEdit::refresh()
{
    m_modified = false;
    marcaRecusado(false);
    showText(m_link && m_link->isActive() ? (hasFocus() ? editText() : displayText()) : QString());
}

void DbLineEdit::reset()
{
    refresh();
}

QString DbLineEdit::displayText() const
{
    return m_link ? m_link->text() : QString();
}

// displayText is virtual, so a control that overrides only that one, like DbDateEdit, edits
// exactly the text it shows.
QString DbLineEdit::editText() const
{
    return displayText();
}

// Called from updateRecord, which has already checked the link; overrides rely on that and use it
// directly. They may throw to refuse the text.
void DbLineEdit::writeToField(const QString &typed)
{
    m_link->setText(typed);
}

// Only the first keystroke starts the edit. The later ones return at once, until updateRecord or
// refresh clears m_modified.
void DbLineEdit::userEdited()
{
    if (m_modified)
        return;
    // Starting the edit notifies the controls: keep what the user typed.
    m_writing = true;
    const bool editing = beginEdit(m_link);
    m_writing = false;
    if (!editing) {
        refresh(); // the record cannot change: the keystroke is undone
        return;
    }
    m_modified = true;
}

void DbLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Only this control goes back to the field's value; the record stays in edit. With nothing
    // typed, Esc takes its usual way.
    if (event->key() == Qt::Key_Escape && m_modified) {
        // Esc first abandons the typed text, as the classic edits do.
        refresh();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Writes only what the user changed, so leaving an untouched control does not touch the field.
void DbLineEdit::updateRecord()
{
    if (!m_modified || !m_link || !m_link->isActive())
        return;
    m_writing = true;
    try {
        writeToField(text());
    } catch (...) {
        // Left set, this flag would make the control ignore every later change of the field.
        m_writing = false;
        throw;
    }
    m_writing = false;
    // Reached only when the field took the text. After a refusal m_modified stays set, so the next
    // exit or post tries the same text again.
    m_modified = false;
    marcaRecusado(false);
}

// The dynamic property remembers the state, so the palette is rebuilt only when it changes.
// Unmarking takes the text colour from the application's palette for this widget.
void DbLineEdit::marcaRecusado(bool recusado)
{
    if (property("recusado").toBool() == recusado)
        return;
    setProperty("recusado", recusado);
    QPalette cores = palette();
    cores.setColor(QPalette::Text, recusado ? QColor(Qt::red) : QApplication::palette(this).color(QPalette::Text));
    setPalette(cores);
}

void DbLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Swaps the formatted text for the one to edit. A refused text is still marked as modified and
    // stays for the user to correct.
    if (!m_modified && m_link && m_link->isActive())
        showText(editText());
}

void DbLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!leavesTheControl(this, event))
        return;
    if (!guard([this] { updateRecord(); })) {
        // The text stays to be corrected (a save refuses it too), shown as
        // refused rather than as if it had been taken; the exit handler does
        // not run.
        marcaRecusado(true);
        return;
    }
    if (!m_modified && m_link && m_link->isActive())
        showText(displayText());
    // Runs last, so the handler finds the field written and the formatted text on screen.
    runExit(onExit, *this);
}

// ---- DbEdit -----------------------------------------------------------------

DbEdit::DbEdit(QWidget *parent) : DbLineEdit(parent) {}

// The reset shows the field through the new mask at once and drops typed text that was not written
// yet.
void DbEdit::setEditMaskText(const QString &mask)
{
    m_editMask = mask;
    reset();
}

void DbEdit::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    reset();
}

// A mask set on the control wins over the field's own; effectiveFormat follows the same rule.
QString DbEdit::effectiveMask() const
{
    if (!m_editMask.isEmpty() || !fieldLink())
        return m_editMask;
    return fieldLink()->editMask();
}

QString DbEdit::effectiveFormat() const
{
    if (!m_displayFormat.isEmpty() || !fieldLink())
        return m_displayFormat;
    return fieldLink()->displayFormat();
}

// A null shows as blank, not as a formatted zero. For a numeric field the format comes first, and
// the mask serves only when no format applies.
QString DbEdit::displayText() const
{
    FieldLink *link = fieldLink();
    if (!link || link->isNull())
        return QString();
    const QString format = effectiveFormat();
    if (!format.isEmpty() && link->isNumeric()) {
        const QVariant v = link->value();
        // A Currency is formatted as it is; a detour through double could change its last digits.
        if (v.canConvert<rtl::Currency>() && v.userType() == qMetaTypeId<rtl::Currency>())
            return rtl::FormatFloat(format, v.value<rtl::Currency>());
        return rtl::FormatFloat(format, v.toDouble());
    }
    const QString mask = effectiveMask();
    if (!mask.isEmpty())
        return rtl::EditMask(mask).displayText(link->text());
    return link->text();
}

// The mask stays while editing, but the number format does not, so the user edits the plain value.
QString DbEdit::editText() const
{
    FieldLink *link = fieldLink();
    if (!link || link->isNull())
        return QString();
    const QString mask = effectiveMask();
    if (!mask.isEmpty())
        return rtl::EditMask(mask).displayText(link->text());
    return link->text();
}

void DbEdit::writeToField(const QString &typed)
{
    const QString mask = effectiveMask();
    if (mask.isEmpty()) {
        DbLineEdit::writeToField(typed);
        return;
    }
    const rtl::EditMask editMask(mask);
    // Blanks alone skip the check, so a field can be emptied; an unfinished mask is checked like
    // any other text. The exception reaches guard on exit, or stops the post.
    if (!typed.trimmed().isEmpty() && !editMask.isValid(typed))
        throw std::runtime_error(
            "Valor de entrada inválido. Use a tecla Esc para abandonar as alterações.");
    DbLineEdit::writeToField(editMask.storedValue(typed));
}

// ---- DbNumericEdit ------------------------------------------------------------

DbNumericEdit::DbNumericEdit(QWidget *parent) : DbEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Leaves out the mask as well as the format; outside editing, the inherited displayText still
// applies both rules.
QString DbNumericEdit::editText() const
{
    FieldLink *link = fieldLink();
    return link && !link->isNull() ? link->text() : QString();
}

// Goes past the mask check and the stored-value step of DbEdit: the field itself judges the
// number.
void DbNumericEdit::writeToField(const QString &typed)
{
    // Read as every edit reads a number ("12.345,6"; "1.5" refused, never 15).
    fieldLink()->setText(typed.trimmed());
}

// ---- DbDateEdit ---------------------------------------------------------------

void typeDateSlashes(QLineEdit *edit)
{
    edit->setPlaceholderText(QStringLiteral("__/__/____"));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        static const QRegularExpression soData(QStringLiteral("^[0-9/]*$"));
        // A text with anything but digits and slashes is left as typed.
        if (!soData.match(texto).hasMatch())
            return;
        // Rebuilds the slashes from the digits alone: "150" becomes "15/0" and "15032024" becomes
        // "15/03/2024". Digits after the eighth are dropped.
        QString digitos = texto;
        digitos.remove(u'/');
        digitos.truncate(8);
        QString formatado = digitos.left(2);
        if (digitos.size() > 2)
            formatado += u'/' + digitos.mid(2, 2);
        if (digitos.size() > 4)
            formatado += u'/' + digitos.mid(4);
        // Only with the cursor at the end, so a correction in the middle is not reshaped under the
        // user's hands. Deleting back to "15/" gives "15", which takes the slash along.
        if (formatado != texto && edit->cursorPosition() == texto.size()) {
            edit->setText(formatado);
            edit->setCursorPosition(int(formatado.size()));
        }
    });
}

DbDateEdit::DbDateEdit(QWidget *parent) : DbLineEdit(parent)
{
    typeDateSlashes(this);
}

// A date with time shows only its date. A value that is no valid date falls back to the field's
// own text rather than showing blank.
QString DbDateEdit::displayText() const
{
    FieldLink *link = fieldLink();
    if (!link || link->isNull())
        return QString();
    const QVariant v = link->value();
    const QDate d = v.userType() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : link->text();
}

void DbDateEdit::writeToField(const QString &typed)
{
    const QString t = typed.trimmed();
    // An empty date, or one equal to the placeholder pattern, is stored as null.
    if (t.isEmpty() || t == QStringLiteral("__/__/____")) {
        fieldLink()->setValue(QVariant());
        return;
    }
    fieldLink()->setText(t); // an impossible date is refused naming the field
}

// ---- DbMemo -----------------------------------------------------------------

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // Unlike textEdited, textChanged also fires when the program sets the text; m_refreshing tells
    // the two apart.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_refreshing)
            return;
        const int refused = keepWithinLimit();
        if (!m_modified) {
            // Starting the edit notifies the controls: keep what the user typed.
            m_refreshing = true;
            const bool editing = beginEdit(m_link);
            m_refreshing = false;
            // The flag is already down here; with it still set, refresh would return without
            // restoring the text.
            if (!editing) {
                refresh();
                return;
            }
            m_modified = true;
        }
        tellTextRefused(m_textLimit, refused);
    });
}

void DbMemo::setFieldLink(FieldLink *link)
{
    bind(this, m_link, link, [this] { refresh(); });
    handOverBeforePost(this, link);
    refresh();
}

void DbMemo::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_modified = false;
    setPlainText(m_link && m_link->isActive() ? m_link->text() : QString());
    // Measured in the document, not in the field's text: a line break counts as one character
    // here, but as two in a text with CR LF.
    m_shownLength = int(toPlainText().size());
    m_refreshing = false;
}

int DbMemo::keepWithinLimit()
{
    QString text = toPlainText();
    int cursor = textCursor().position();
    const int refused = limitTextGrowth(text, cursor, m_shownLength, m_textLimit);
    if (refused > 0) {
        // Takes the refused characters out of the document where they went in,
        // so the undo history and the rest of the text stay as they were.
        m_refreshing = true;
        QTextCursor c = textCursor();
        // True when the excess was cut just before the cursor. With the cursor at 9 and 3 refused,
        // limitTextGrowth gives 6, so positions 6 to 8 are selected and removed. Otherwise the end
        // was cut and the whole text is set again, which clears the undo history.
        if (c.position() - cursor == refused) {
            c.setPosition(cursor, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        } else {
            setPlainText(text);
            c = textCursor();
            c.setPosition(cursor);
        }
        setTextCursor(c);
        m_refreshing = false;
    }
    m_shownLength = int(toPlainText().size());
    return refused;
}

void DbMemo::updateRecord()
{
    if (!m_modified || !m_link || !m_link->isActive())
        return;
    m_refreshing = true; // the write notifies: keep the text as it is
    try {
        m_link->setText(toPlainText());
    } catch (...) {
        m_refreshing = false;
        throw;
    }
    m_refreshing = false;
    m_modified = false;
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!leavesTheControl(this, event))
        return;
    // A refused text stays in the memo as modified, and the exit handler does not run.
    if (guard([this] { updateRecord(); }))
        runExit(onExit, *this);
}

// ---- DbCheckBox -------------------------------------------------------------

DbCheckBox::DbCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    // The third state stands for a null field, or a value found in neither list.
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
}

// No hand-over before a post is needed, since a click writes the field at once.
void DbCheckBox::setFieldLink(FieldLink *link)
{
    bind(this, m_link, link, [this] { refresh(); });
    refresh();
}

void DbCheckBox::refresh()
{
    Qt::CheckState state = Qt::PartiallyChecked;
    if (m_link && m_link->isActive() && !m_link->isNull()) {
        const QString text = m_link->text();
        // The checked list is asked first, so a value in both lists shows as checked.
        if (listContains(m_valueChecked, text))
            state = Qt::Checked;
        else if (listContains(m_valueUnchecked, text))
            state = Qt::Unchecked;
    }
    setCheckState(state);
}

// Replaces Qt's own cycling, which would let the user click into the third state. From there, as
// from unchecked, a click checks the box; a read-only box or a refused edit leaves the state
// alone.
void DbCheckBox::nextCheckState()
{
    if (m_readOnly || !beginEdit(m_link))
        return;
    const bool toChecked = checkState() != Qt::Checked;
    // The first item of a list is the one written: with "S;1", both values show as checked but a
    // click stores "S".
    const QString value = (toChecked ? m_valueChecked : m_valueUnchecked).section(u';', 0, 0);
    if (!guard([&] { m_link->setText(value); }))
        refresh();
    else
        setCheckState(toChecked ? Qt::Checked : Qt::Unchecked);
}

void DbCheckBox::focusOutEvent(QFocusEvent *event)
{
    QCheckBox::focusOutEvent(event);
    if (!leavesTheControl(this, event))
        return;
    runExit(onExit, *this);
}

// ---- DbRadioGroup -----------------------------------------------------------

namespace {

// A button of a data-aware radio group. The group's choice is made where Qt
// changes a button's check state on a click (mouse, space bar, arrow keys),
// which comes before the button and the group emit `clicked`: the field is
// written and exactly one button checked before any handler of the click runs.
class RadioGroupItem : public QRadioButton {
public:
    RadioGroupItem(const QString &caption, QWidget *parent, std::function<void()> choose)
        : QRadioButton(caption, parent), m_choose(std::move(choose))
    {
    }

protected:
    // The base class is not called, so the button does not check itself; the group's check method
    // sets all buttons, and a refused click leaves the old choice.
    void nextCheckState() override { m_choose(); }

private:
    std::function<void()> m_choose;
};

} // namespace

DbRadioGroup::DbRadioGroup(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this))
{
    // Exclusive: one button checked, and the arrow keys choose as they move.
    m_group->setExclusive(true);
}

void DbRadioGroup::setFieldLink(FieldLink *link)
{
    bind(this, m_link, link, [this] { refresh(); });
    refresh();
}

void DbRadioGroup::setItems(const QStringList &captions)
{
    // A deleted button leaves the button group and the layout by itself. New ones are needed
    // because each carries its index in its callback.
    for (QRadioButton *b : m_buttons)
        delete b;
    m_buttons.clear();
    m_items = captions;
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new RadioGroupItem(captions[i], this, [this, i] { choose(i); });
        m_group->addButton(b, i);
        m_buttons.push_back(b);
    }
    placeButtons();
    refresh();
}

void DbRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    placeButtons();
}

void DbRadioGroup::placeButtons()
{
    for (QRadioButton *b : m_buttons)
        m_grid->removeWidget(b);
    const int n = int(m_buttons.size());
    // Rounds up and fills down each column first: 5 items in 2 columns give 3 rows, with items 0
    // to 2 in the first column and 3 and 4 in the second.
    const int rows = std::max(1, (n + m_columns - 1) / m_columns);
    for (int i = 0; i < n; ++i)
        m_grid->addWidget(m_buttons[size_t(i)], i % rows, i / rows);
}

QRadioButton *DbRadioGroup::button(int index) const
{
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

// Items beyond the end of the value list are stored by their caption. The index must not be
// negative.
QString DbRadioGroup::valueOf(int index) const
{
    if (index < m_values.size())
        return m_values[index];
    return index < m_items.size() ? m_items[index] : QString();
}

int DbRadioGroup::itemIndex() const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return int(i);
    return -1;
}

void DbRadioGroup::check(int index)
{
    // An exclusive group keeps its checked button checked: let go of it for
    // a moment so that a null value shows no button checked.
    m_group->setExclusive(false);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(int(i) == index);
    m_group->setExclusive(true);
}

void DbRadioGroup::refresh()
{
    if (!m_link)
        return; // unbound: the buttons keep what was clicked
    const QString text = m_link->isActive() && !m_link->isNull() ? m_link->text() : QString();
    int chosen = -1;
    // A null field skips the search, so it matches no item, not even one whose value is empty. The
    // comparison is exact, unlike the check box's, and the first of equal values wins.
    for (size_t i = 0; i < m_buttons.size() && chosen < 0 && !text.isNull(); ++i)
        if (valueOf(int(i)) == text)
            chosen = int(i);
    check(chosen);
}

void DbRadioGroup::choose(int index)
{
    if (!m_link) {
        check(index);
        return;
    }
    // When the group is read-only or the edit is refused, control falls through to refresh, which
    // puts the field's choice back.
    if (!m_readOnly && beginEdit(m_link)) {
        const QString value = valueOf(index);
        guard([&] { m_link->setText(value); });
    }
    // What the field holds now, written or refused.
    refresh();
}

// ---- DbComboBox ---------------------------------------------------------------

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent)
{
    // activated comes only from a choice by the user, not from setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_refreshing)
            write(itemText(index));
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString &) {
        if (m_refreshing)
            return;
        int refused = 0;
        if (QLineEdit *line = lineEdit()) {
            QString text = line->text();
            int cursor = line->cursorPosition();
            refused = limitTextGrowth(text, cursor, m_shownLength, m_textLimit);
            if (refused > 0) {
                m_refreshing = true;
                line->setText(text);
                line->setCursorPosition(cursor);
                m_refreshing = false;
            }
            m_shownLength = int(text.size());
        }
        if (!m_modified) {
            // Starting the edit may run refresh, which is not held back here and would replace the
            // typed text, so it is kept aside and put back below.
            const QString typed = currentText();
            if (!beginEdit(m_link)) {
                refresh();
                return;
            }
            m_refreshing = true;
            setEditText(typed);
            m_refreshing = false;
            // Set after beginEdit, because a refresh during it clears this flag.
            m_modified = true;
        }
        tellTextRefused(m_textLimit, refused);
    });
}

void DbComboBox::setFieldLink(FieldLink *link)
{
    bind(this, m_link, link, [this] { refresh(); });
    handOverBeforePost(this, link);
    refresh();
}

void DbComboBox::setItems(const QStringList &items)
{
    // Clearing and filling the list changes the edit text; without the flag that would count as
    // typing and start an edit.
    m_refreshing = true;
    clear();
    addItems(items);
    m_refreshing = false;
    refresh();
}

void DbComboBox::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_modified = false;
    const QString text = m_link && m_link->isActive() ? m_link->text() : QString();
    // A text that is not in the list gives -1, so no item is selected; an editable box still shows
    // the text.
    const int index = findText(text);
    setCurrentIndex(index);
    if (isEditable())
        setEditText(text);
    m_shownLength = int(text.size());
    m_refreshing = false;
}

void DbComboBox::write(const QString &text)
{
    if (!beginEdit(m_link)) {
        refresh();
        return;
    }
    m_refreshing = true;
    const bool ok = guard([&] { m_link->setText(text); });
    m_refreshing = false;
    // The chosen item replaces any typed text, so a later updateRecord has nothing left to write.
    m_modified = false;
    if (!ok)
        refresh();
}

void DbComboBox::updateRecord()
{
    if (!m_modified || !m_link || !m_link->isActive())
        return;
    m_refreshing = true;
    try {
        m_link->setText(currentText());
    } catch (...) {
        m_refreshing = false;
        throw;
    }
    m_refreshing = false;
    m_modified = false;
}

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (!leavesTheControl(this, event))
        return;
    if (guard([this] { updateRecord(); }))
        runExit(onExit, *this);
}

// ---- DbLookupComboBox -------------------------------------------------------

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Item i of the list must belong to m_rows[i]; setRows keeps the two in step.
        if (m_refreshing || index < 0 || index >= int(m_rows.size()))
            return;
        if (!beginEdit(m_link)) {
            refresh();
            return;
        }
        // The field receives the row's key, not the text shown.
        const QVariant key = m_rows[size_t(index)].key;
        m_refreshing = true;
        const bool ok = guard([&] { m_link->setValue(key); });
        m_refreshing = false;
        if (!ok)
            refresh();
    });
}

void DbLookupComboBox::setFieldLink(FieldLink *link)
{
    bind(this, m_link, link, [this] { refresh(); });
    refresh();
}

void DbLookupComboBox::setRows(const std::vector<Row> &rows)
{
    m_refreshing = true;
    m_rows = rows;
    clear();
    for (const Row &r : rows)
        addItem(r.text);
    m_refreshing = false;
    // Finds the field's key among the new rows, since clearing the list lost the selection.
    refresh();
}

// The key of the row shown, or a null value when no row is selected.
QVariant DbLookupComboBox::keyValue() const
{
    const int i = currentIndex();
    return i >= 0 && i < int(m_rows.size()) ? m_rows[size_t(i)].key : QVariant();
}

void DbLookupComboBox::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    int index = -1;
    if (m_link && m_link->isActive() && !m_link->isNull()) {
        // Keys are compared as text, so a number 5 finds a row whose key is "5". The first match
        // wins; a key without a row shows no selection and leaves the field as it is.
        const QString key = m_link->value().toString();
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].key.toString() == key) {
                index = int(i);
                break;
            }
    }
    setCurrentIndex(index);
    m_refreshing = false;
}

void DbLookupComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (!leavesTheControl(this, event))
        return;
    runExit(onExit, *this);
}

} // namespace kolva::ui
