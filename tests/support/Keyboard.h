#pragma once
// Types any text into a widget as a keyboard delivers it, one key press and
// release per character, each carrying its character as the event's text.
// QTest::keyClicks knows ASCII only (an accented letter stops it); here a
// letter with an accent comes the way a Brazilian keyboard's dead key gives
// it: the dead key (no text), then the composed letter ("á" after the acute
// key, "ã" after the tilde key); "ç" has a key of its own.
//
//   kolva::test::typeText(edit, QStringLiteral("São Paulo"));
#include <QString>
#include <QTest>
#include <QWidget>

namespace kolva::test {

// The dead key that, followed by the plain letter, composes `c` (0 when
// `c` is typed by a key of its own).
inline Qt::Key deadKeyOf(char32_t c)
{
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    if (decomposed.size() != 2 || decomposed.at(0).unicode() >= 0x80)
        return Qt::Key(0);
    switch (decomposed.at(1).unicode()) {
    case 0x0300: return Qt::Key_Dead_Grave;
    case 0x0301: return Qt::Key_Dead_Acute;
    case 0x0302: return Qt::Key_Dead_Circumflex;
    case 0x0303: return Qt::Key_Dead_Tilde;
    case 0x0308: return Qt::Key_Dead_Diaeresis;
    default: return Qt::Key(0);
    }
}

inline void typeText(QWidget *widget, const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            QTest::keyClick(widget, char(c));
            continue;
        }
        if (const Qt::Key dead = deadKeyOf(c))
            QTest::sendKeyEvent(QTest::Click, widget, dead, QString(), Qt::NoModifier);
        // A letter's key code is its capital's code point, as Qt names them (Key_Ccedilla).
        const char32_t capital = QChar::toUpper(c);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(capital), QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

} // namespace kolva::test
