/*
 * A recursive walk over the pattern turns a date and a time into text, appending each piece to one
 * output string. The public functions first put day zero or midnight in place of invalid values,
 * then start the walk at depth 0. Tokens that stand for a whole format (ddddd, dddddd, t, tt, c)
 * run the same walk on a pattern held in the settings, so those patterns obey the same token
 * rules. No state is kept between calls.
 */
#include "platform/rtl/FormatDateTime.h"

namespace kolva::rtl {
namespace {

const QDate kDayZero(1899, 12, 30);

// The width is a minimum: 7 at width 2 gives "07", while 123 at width 1 stays "123", so a single z
// does not cut milliseconds.
QString pad(int value, int width)
{
    QString s = QString::number(value);
    if (s.size() < width) s.prepend(QString(width - s.size(), u'0'));
    return s;
}

// An index outside the list gives an empty text, so settings with unfilled name lists print
// nothing there instead of failing.
QString nameAt(const QStringList &names, int index)
{
    return (index >= 0 && index < names.size()) ? names.at(index) : QString();
}

void render(QString &out, const QString &pattern, const QDate &date, const QTime &time,
            const FormatSettings &s, int depth)
{
    // Guards against a settings format that names itself ("ddddd" inside the short date).
    if (depth > 3) return;
    const qsizetype len = pattern.size();
    // The letter of the previous letter token: "m" right after "h" is minutes.
    QChar lastLetter;
    qsizetype i = 0;
    while (i < len) {
        const QChar c = pattern.at(i);
        QChar lc = c.toLower();
        // A letter token takes the whole run of its letter; the count picks the form.
        qsizetype run = 1;
        while (i + run < len && pattern.at(i + run).toLower() == lc) ++run;
        const bool letter = lc >= u'a' && lc <= u'z';
        if (letter) {
            // In "hh:mm" the colon leaves lastLetter alone, so mm turns into minutes. lastLetter
            // then holds n, which makes the second mm of "hh:mm mm" a month again.
            if (lc == u'm' && lastLetter == u'h') lc = u'n';
            lastLetter = lc;
        }

        switch (lc.unicode()) {
        case u'"': case u'\'': {
            // A quote that is not closed takes the rest of the pattern as literal text.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? len : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = end < 0 ? len : end + 1;
            continue;
        }
        // Separators advance by one character, not by the run, so "//" gives two of them.
        case u'/': out += s.dateSeparator; i += 1; continue;
        case u':': out += s.timeSeparator; i += 1; continue;
        case u'd':
            switch (run) {
            case 1: out += QString::number(date.day()); break;
            case 2: out += pad(date.day(), 2); break;
            // Qt counts Monday as 1 and Sunday as 7; the remainder moves Sunday to 0, where the
            // name lists start.
            case 3: out += nameAt(s.shortDayNames, date.dayOfWeek() % 7); break;
            case 4: out += nameAt(s.longDayNames, date.dayOfWeek() % 7); break;
            case 5: render(out, s.shortDateFormat, date, time, s, depth + 1); break;
            default: render(out, s.longDateFormat, date, time, s, depth + 1); break;
            }
            break;
        case u'm':
            switch (run) {
            case 1: out += QString::number(date.month()); break;
            case 2: out += pad(date.month(), 2); break;
            case 3: out += nameAt(s.shortMonthNames, date.month() - 1); break;
            default: out += nameAt(s.longMonthNames, date.month() - 1); break;
            }
            break;
        case u'y':
            // The remainder keeps the last two digits and the padding restores a lost zero: 2005
            // gives "05".
            out += run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            break;
        case u'h':
            out += pad(time.hour(), int(std::min<qsizetype>(run, 2)));
            break;
        case u'n':
            out += pad(time.minute(), int(std::min<qsizetype>(run, 2)));
            break;
        case u's':
            out += pad(time.second(), int(std::min<qsizetype>(run, 2)));
            break;
        case u'z':
            out += pad(time.msec(), int(std::min<qsizetype>(run, 3)));
            break;
        case u't':
            render(out, run == 1 ? s.shortTimeFormat : s.longTimeFormat, date, time, s, depth + 1);
            break;
        case u'c':
            render(out, s.shortDateFormat, date, time, s, depth + 1);
            // Milliseconds alone do not count as a time of day here.
            if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
                out += u' ';
                render(out, s.longTimeFormat, date, time, s, depth + 1);
            }
            break;
        default:
            out += c;
            i += 1;
            continue;
        }
        i += run;
    }
}

} // namespace

QString FormatDateTime(const QString &pattern, const QDateTime &value, const FormatSettings &settings)
{
    const QDate date = value.isValid() ? value.date() : kDayZero;
    const QTime time = value.isValid() ? value.time() : QTime(0, 0);
    QString out;
    render(out, pattern, date, time, settings, 0);
    return out;
}

QString FormatDateTime(const QString &pattern, const QDate &value, const FormatSettings &settings)
{
    QString out;
    // With the time fixed at midnight, a "c" pattern shows the date alone.
    render(out, pattern, value.isValid() ? value : kDayZero, QTime(0, 0), settings, 0);
    return out;
}

QString DateToStr(const QDate &value, const FormatSettings &settings)
{
    return FormatDateTime(settings.shortDateFormat, value, settings);
}

QString TimeToStr(const QTime &value, const FormatSettings &settings)
{
    QString out;
    // The walk needs a date even for a time; day zero fills in should the time format hold date
    // letters.
    render(out, settings.longTimeFormat, kDayZero, value.isValid() ? value : QTime(0, 0), settings, 0);
    return out;
}

QString DateTimeToStr(const QDateTime &value, const FormatSettings &settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

} // namespace kolva::rtl
