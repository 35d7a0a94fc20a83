/*
 * Converts dates between Qt values and the ISO text kept in the database, and scans SQL text by
 * hand without parsing its grammar. A script passes through splitScript, then onlyComments and
 * withoutLeadingComments, so that the caller can match a statement's first words.
 * replaceQualifiedNames works on one statement, taking its tokens from scanIdentifiers and asking
 * a callback for each new name. The functions share no mutable state; each scanner moves an index
 * forward and takes an unclosed string or comment as running to the end.
 */
#include "platform/db/SqlText.h"

#include <QRegularExpression>
#include <vector>

namespace kolva::db::backend {

namespace {

// Returns -1 at the first character that is not a digit, which parseDateTime tells apart from a
// real zero. The caller must have checked that n characters are there.
inline int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

QDate parseDate(const char *p, int len)
{
    // The length is tested first, so the fixed positions below can be read. Text after the tenth
    // character is ignored, which lets parseDateTime pass its whole input here.
    if (len < 10 || p[4] != '-' || p[7] != '-')
        return QDate();
    // Each digit's value; anything else than a digit comes out above 9.
    auto digit = [p](int i) { return unsigned(static_cast<unsigned char>(p[i])) - unsigned('0'); };
    const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3), m0 = digit(5), m1 = digit(6),
                   d0 = digit(8), d1 = digit(9);
    if ((y0 > 9) | (y1 > 9) | (y2 > 9) | (y3 > 9) | (m0 > 9) | (m1 > 9) | (d0 > 9) | (d1 > 9))
        return QDate();
    const int y = int(y0 * 1000 + y1 * 100 + y2 * 10 + y3), m = int(m0 * 10 + m1), d = int(d0 * 10 + d1);
    // Past this point m is 1 to 12, so the index into monthDays stays in range.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return QDate(y, m, d); // QDate's own answer for the odd cases
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return QDate();
    // Julian day of a Gregorian date (Fliegel and Van Flandern), without
    // QDate's general calendar code: dates are read by the hundred thousand.
    const qint64 a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    // The year is counted from March, which puts the leap day last. For 2000-01-01, a = 1, yy =
    // 6799 and mm = 10, giving 1 + 306 + 2481635 + 1699 - 67 + 16 - 32045 = 2451545.
    return QDate::fromJulianDay(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045);
}

QDateTime parseDateTime(const char *p, int len)
{
    const QDate date = parseDate(p, len);
    if (!date.isValid())
        return QDateTime();
    int h = 0, mi = 0, s = 0, ms = 0;
    // A plain date skips this block and keeps the zeros, so the midnight that dateTimeText
    // shortened to a date is read back as midnight.
    if (len >= 16 && (p[10] == ' ' || p[10] == 'T') && p[13] == ':') {
        h = digits(p + 11, 2);
        mi = digits(p + 14, 2);
        if (len >= 19 && p[16] == ':')
            s = digits(p + 17, 2);
        if (len >= 23 && p[19] == '.')
            ms = digits(p + 20, 3);
        if (h < 0 || mi < 0 || s < 0 || ms < 0)
            return QDateTime();
    }
    return QDateTime(date, QTime(h, mi, s, ms));
}

QByteArray dateText(const QDate &d) { return d.toString(Qt::ISODate).toUtf8(); }

QByteArray dateTimeText(const QDateTime &dt)
{
    if (dt.time() == QTime(0, 0))
        return dateText(dt.date());
    // Milliseconds are written only when not zero. The shorter form is a prefix of the longer, so
    // text order still follows time order within a second.
    return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                        : QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
}

namespace {

bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Calls visit(pos, len) for each identifier token of the text outside strings
// and comments; quoted identifiers are reported with their quotes.
template <typename Visit>
void scanIdentifiers(const QString &sql, Visit visit)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        // Each branch moves i past the whole of what it recognises. A number takes its letters and
        // dots along, so 1.5e3 reports no identifier e3.
        const QChar c = sql[i];
        if (c == u'\'') {
            for (++i; i < n; ++i) {
                if (sql[i] == u'\'') {
                    // A doubled quote is an escaped one and the literal goes on: 'it''s' is a
                    // single string.
                    if (i + 1 < n && sql[i + 1] == u'\'') { ++i; continue; }
                    break;
                }
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'"') {
            const qsizetype end = sql.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            visit(i, stop - i);
            i = stop;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j])) ++j;
            visit(i, j - i);
            i = j;
        } else if (c.isDigit()) {
            while (i < n && (isIdentChar(sql[i]) || sql[i] == u'.')) ++i;
        } else {
            ++i;
        }
    }
}

} // namespace

QString unquote(QStringView token)
{
    // The size test keeps a lone quote character from being taken as both the opening and the
    // closing one.
    if (token.size() >= 2 && token.front() == u'"' && token.back() == u'"')
        return token.mid(1, token.size() - 2).toString().replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return token.toString();
}

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        if (!current.trimmed().isEmpty())
            out << current.trimmed();
        current.clear();
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote needs no case here: 'it''s' is copied as two adjacent runs, 'it' and
            // 's', with the same text as a result.
            qsizetype j = i + 1;
            while (j < n && script[j] != c) ++j;
            current += script.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            if (j < 0) j = n;
            current += script.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current += script.mid(i, j - i);
            i = j;
        } else if (c == u';') {
            qsizetype j = i + 1;
            while (j < n && (script[j] == u' ' || script[j] == u'\t' || script[j] == u'\r')) ++j;
            // Only the end of the text, a line end or a "--" comment may follow the blanks. In "A;
            // -- note" the comment therefore opens the next statement, while "x; y" on one line
            // stays together.
            if (j >= n || script[j] == u'\n' || (j + 1 < n && script[j] == u'-' && script[j + 1] == u'-')) {
                flush();
            } else {
                current += c;
            }
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack its semicolon.
    flush();
    return out;
}

bool onlyComments(const QString &statement)
{
    QString s = statement;
    s.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    s.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    return s.trimmed().isEmpty();
}

QString withoutLeadingComments(const QString &statement)
{
    // Anchored at the start, so comments further inside the statement stay.
    static const QRegularExpression lead(QStringLiteral("^(\\s*(--[^\n]*|/\\*.*?\\*/))*\\s*"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QString bare = statement;
    bare.remove(lead);
    return bare;
}

QString replaceQualifiedNames(const QString &sql, const std::function<QString(const QString &)> &replacement)
{
    struct Token { qsizetype pos, len; };
    std::vector<Token> tokens;
    scanIdentifiers(sql, [&](qsizetype pos, qsizetype len) { tokens.push_back({pos, len}); });
    QString out;
    qsizetype copied = 0;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token &a = tokens[i], &b = tokens[i + 1];
        qsizetype dot = a.pos + a.len;
        while (dot < b.pos && sql[dot].isSpace()) ++dot;
        if (dot >= b.pos || sql[dot] != u'.')
            continue;
        // Only blanks may stand between the dot and the second name; -1 marks a pair that fails
        // this.
        for (qsizetype k = dot + 1; k < b.pos; ++k)
            if (!sql[k].isSpace()) { dot = -1; break; }
        if (dot < 0)
            continue;
        // Both KOLVA.Clausula_In and "KOLVA" . "CLAUSULA_IN" give the key KOLVA.CLAUSULA_IN.
        const QString key = unquote(QStringView(sql).mid(a.pos, a.len)).toUpper() + u'.'
                            + unquote(QStringView(sql).mid(b.pos, b.len)).toUpper();
        const QString with = replacement(key);
        if (with.isEmpty())
            continue;
        // Text between replacements is copied unchanged from the source, with copied marking where
        // the next stretch starts.
        out += QStringView(sql).mid(copied, a.pos - copied);
        out += with;
        copied = b.pos + b.len;
        // The second name is used up and must not start another pair: in KOLVA.CLAUSULA_IN.COL the
        // column stays after the new name.
        ++i;
    }
    out += QStringView(sql).mid(copied);
    return out;
}

} // namespace kolva::db::backend
