#pragma once
#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <QVector>
#include <stdexcept>

namespace kolva::rtl {

// Raised by EditMask::validate for a text that breaks its mask.
class EditMaskError : public std::invalid_argument {
public:
    explicit EditMaskError(int position);
    int position() const { return m_position; }
private:
    int m_position;
};

// An edit mask in the classic syntax: "pattern;save;blank".
//   0 digit, required     9 digit, optional     # digit or sign, optional
//   L letter, required    l letter, optional
//   A letter or digit, required                  a letter or digit, optional
//   C any character, required                    c any character, optional
//   \x  x as a literal    _ a literal blank      / : the date and time separators
//   >   upper case from here    <  lower case from here    <> no case change
//   !   a stored value shorter than the mask is laid in from the right
// Every other character is a literal. The second field "0" stores only the
// typed characters; anything else (or no field) stores the literals as well.
// The third field is the character shown on empty positions (default '_').
// An empty mask leaves every text as it is.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString &mask, const FormatSettings &settings = FormatSettings::ptBR());

    bool isEmpty() const { return m_items.isEmpty(); }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blankChar() const { return m_blank; }
    // Characters of the text the user sees.
    int length() const { return int(m_items.size()); }

    // The text the user sees for a stored value: literals in place, empty
    // positions shown with the blank character.
    QString displayText(const QString &stored) const;
    // The value to store for a typed text. The typed text may carry the
    // literals (the text as shown) or leave them out; blank characters and
    // blanks are empty positions. Without saved literals, blanks at the open
    // end (the right, or the left with '!') are dropped; when every position
    // is empty the result is the empty text.
    QString storedValue(const QString &typed) const;

    // Position in the text shown of the first required position left empty
    // or the first character that the mask does not take there; -1 when the
    // typed text fits.
    int firstInvalidPosition(const QString &typed) const;
    bool isValid(const QString &typed) const { return firstInvalidPosition(typed) < 0; }
    // Throws EditMaskError when the typed text does not fit.
    void validate(const QString &typed) const;

private:
    enum class Kind : char { Literal, Digit, DigitOrSign, Letter, Alnum, Any };
    enum class Case : char { Keep, Upper, Lower };
    struct Item {
        Kind kind = Kind::Literal;
        bool required = false;
        Case caseMode = Case::Keep;
        QChar literal;
    };
    // Lines the typed text up with the items: one character per position,
    // a null QChar for an empty one; literals of the typed text are skipped.
    QVector<QChar> lineUp(const QString &typed) const;
    static bool accepts(const Item &item, QChar c);
    static QChar applyCase(const Item &item, QChar c);

    QVector<Item> m_items;
    bool m_saveLiterals = true;
    bool m_fromRight = false;
    QChar m_blank = u'_';
};

} // namespace kolva::rtl
