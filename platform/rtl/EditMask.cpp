/*
 * Compiles an input mask into a list of items, one per display position, and uses it to show,
 * store and check text. lineUp pairs typed text with the items and leaves a null character where
 * nothing was entered; storedValue, firstInvalidPosition and, when literals are saved, displayText
 * work on its result. storedValue does not check the characters, so a caller that needs valid
 * input must also call validate.
 */
#include "platform/rtl/EditMask.h"

namespace kolva::rtl {

EditMaskError::EditMaskError(int position)
    : std::invalid_argument("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações")
    , m_position(position)
{
}

// The mask "!99/99/0000;1;_" gives ten items, eight digits of which the last four are required and
// two date separators, with literals saved and '_' as the blank.
EditMask::EditMask(const QString &mask, const FormatSettings &settings)
{
    // Fields are split at ';' not escaped by '\'.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // The backslash is kept with its character because the pattern loop below still has to see
        // the escape. After the first ';' it is an ordinary character.
        if (c == u'\\' && i + 1 < mask.size() && fields.size() == 1) {
            fields.last() += c;
            fields.last() += mask.at(++i);
        } else if (c == u';' && fields.size() < 3) {
            fields << QString();
        } else {
            fields.last() += c;
        }
    }
    const QString pattern = fields.at(0);
    // Any second field but "0" saves the literals, an empty one included.
    if (fields.size() > 1) m_saveLiterals = fields.at(1).trimmed() != QStringLiteral("0");
    if (fields.size() > 2 && !fields.at(2).isEmpty()) m_blank = fields.at(2).at(0);

    Case caseMode = Case::Keep;
    // caseMode is captured by reference, so each item takes the case in force at its place in the
    // pattern.
    auto add = [&](Kind kind, bool required, QChar literal = QChar()) {
        m_items.append(Item{kind, required, caseMode, literal});
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        switch (c.unicode()) {
        case u'!': m_fromRight = true; break;
        case u'>': caseMode = Case::Upper; break;
        case u'<':
            // "<>" is read as one mark; taken apart, its '>' would switch to upper case instead of
            // ending the conversion.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'>') { caseMode = Case::Keep; ++i; }
            else caseMode = Case::Lower;
            break;
        case u'\\': if (i + 1 < pattern.size()) add(Kind::Literal, false, pattern.at(++i)); break;
        case u'0': add(Kind::Digit, true); break;
        case u'9': add(Kind::Digit, false); break;
        case u'#': add(Kind::DigitOrSign, false); break;
        case u'L': add(Kind::Letter, true); break;
        case u'l': add(Kind::Letter, false); break;
        case u'A': add(Kind::Alnum, true); break;
        case u'a': add(Kind::Alnum, false); break;
        case u'C': add(Kind::Any, true); break;
        case u'c': add(Kind::Any, false); break;
        case u'_': add(Kind::Literal, false, u' '); break;
        case u'/': add(Kind::Literal, false, settings.dateSeparator); break;
        case u':': add(Kind::Literal, false, settings.timeSeparator); break;
        default: add(Kind::Literal, false, c); break;
        }
    }
}

// Digits are ASCII only, while letters are those of any alphabet, so accented ones pass.
bool EditMask::accepts(const Item &item, QChar c)
{
    const bool digit = c >= u'0' && c <= u'9';
    switch (item.kind) {
    case Kind::Digit: return digit;
    case Kind::DigitOrSign: return digit || c == u'+' || c == u'-';
    case Kind::Letter: return c.isLetter();
    case Kind::Alnum: return digit || c.isLetter();
    case Kind::Any: return true;
    case Kind::Literal: return c == item.literal;
    }
    return false;
}

QChar EditMask::applyCase(const Item &item, QChar c)
{
    switch (item.caseMode) {
    case Case::Upper: return c.toUpper();
    case Case::Lower: return c.toLower();
    case Case::Keep: break;
    }
    return c;
}

// A literal in the typed text is skipped only if it is there, so under "99/99" both "12/05" and
// "1205" give 1, 2, /, 0, 5. Blanks and spaces become null, and text beyond the last item is
// ignored.
QVector<QChar> EditMask::lineUp(const QString &typed) const
{
    QVector<QChar> out;
    out.reserve(m_items.size());
    qsizetype t = 0;
    for (const Item &item : m_items) {
        if (item.kind == Kind::Literal) {
            if (t < typed.size() && typed.at(t) == item.literal) ++t;
            out.append(item.literal);
            continue;
        }
        QChar c;
        if (t < typed.size()) {
            c = typed.at(t++);
            if (c == m_blank || c == u' ') c = QChar();
        }
        out.append(c);
    }
    return out;
}

QString EditMask::displayText(const QString &stored) const
{
    if (isEmpty()) return stored;
    QString out;
    out.reserve(m_items.size());
    if (m_saveLiterals) {
        const QVector<QChar> chars = lineUp(stored);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const Item &item = m_items.at(i);
            if (item.kind == Kind::Literal) out += item.literal;
            else out += chars.at(i).isNull() ? m_blank : applyCase(item, chars.at(i));
        }
        return out;
    }
    // Only the typed characters were stored: they fill the positions in order.
    qsizetype positions = 0;
    for (const Item &item : m_items)
        if (item.kind != Kind::Literal) ++positions;
    // Text longer than the mask is cut. Under "!9999;0;_" a stored "12" is padded on the left and
    // shows as "__12"; without the '!' it shows as "12__".
    QString chars = stored.left(positions);
    if (m_fromRight && chars.size() < positions)
        chars.prepend(QString(positions - chars.size(), u' '));
    qsizetype next = 0;
    for (const Item &item : m_items) {
        if (item.kind == Kind::Literal) { out += item.literal; continue; }
        const QChar c = next < chars.size() ? chars.at(next) : QChar(u' ');
        ++next;
        out += c == u' ' ? m_blank : applyCase(item, c);
    }
    return out;
}

QString EditMask::storedValue(const QString &typed) const
{
    if (isEmpty()) return typed;
    const QVector<QChar> chars = lineUp(typed);
    // Literals do not count as input, so a mask left unfilled is stored as an empty string.
    bool any = false;
    QString out;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        if (item.kind == Kind::Literal) {
            if (m_saveLiterals) out += item.literal;
            continue;
        }
        const QChar c = chars.at(i);
        if (!c.isNull()) any = true;
        // A gap is kept as a space so that the characters after it return to their own positions
        // when shown.
        out += c.isNull() ? QChar(u' ') : applyCase(item, c);
    }
    if (!any) return QString();
    if (!m_saveLiterals) {
        // Only the side that displayText fills up again is trimmed: under "99/99;0" a typed "12/"
        // becomes "12" and two spaces, stored as "12". With literals saved nothing is trimmed.
        if (m_fromRight) {
            qsizetype k = 0;
            while (k < out.size() && out.at(k) == u' ') ++k;
            out.remove(0, k);
        } else {
            while (out.endsWith(u' ')) out.chop(1);
        }
    }
    return out;
}

int EditMask::firstInvalidPosition(const QString &typed) const
{
    if (isEmpty()) return -1;
    const QVector<QChar> chars = lineUp(typed);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item &item = m_items.at(i);
        if (item.kind == Kind::Literal) continue;
        const QChar c = chars.at(i);
        // The result is an item index, so literals count: under "00/00" a typed "12/3" gives 4,
        // the missing last digit. An empty optional position passes.
        if (c.isNull() ? item.required : !accepts(item, c)) return int(i);
    }
    return -1;
}

void EditMask::validate(const QString &typed) const
{
    const int position = firstInvalidPosition(typed);
    if (position >= 0) throw EditMaskError(position);
}

} // namespace kolva::rtl
