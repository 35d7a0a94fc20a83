/*
 * Cuts an SQL script into single statements in one pass over its characters, and recognises the
 * two sequence statements among them. The splitter gathers text in one buffer and hands it over at
 * a ';' that really ends a statement; comments, quoted text and trigger bodies are dealt with
 * before that decision. The parser expects a statement already split off, since its patterns leave
 * no room for a closing ';'.
 */
#include "enterprise/SqlScript.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kolva::enterprise {

QStringList splitSqlScript(const QString &script)
{
    QStringList out;
    QString cur;
    bool hasCode = false; // the current statement holds more than blanks
    const qsizetype n = script.size();
    auto flush = [&] {
        const QString s = cur.trimmed();
        if (hasCode && !s.isEmpty())
            out << s;
        cur.clear();
        hasCode = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        if (c == u'-' && next == u'-') {
            // Stops on the line break, which the loop's own ++i then passes; the break added below
            // keeps the words of both lines apart.
            while (i < n && script[i] != u'\n')
                ++i;
            cur += u'\n';
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            cur += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Quoted text or name; a doubled quote stands for itself.
            cur += c;
            ++i;
            while (i < n) {
                cur += script[i];
                if (script[i] == c) {
                    if (i + 1 < n && script[i + 1] == c) {
                        cur += script[++i];
                    } else {
                        break;
                    }
                }
                ++i;
            }
            // A closing quote leaves the loop by break with i still on it, so reaching n means
            // that none was found.
            if (i >= n)
                throw std::runtime_error("Texto entre aspas sem fechamento no script SQL");
            hasCode = true;
            continue;
        }
        if (c == u';') {
            // A trigger's body holds statements of its own: its ';'s belong
            // to it until the closing END.
            static const QRegularExpression trigger(QStringLiteral(R"(^\s*CREATE\s+TRIGGER\b)"),
                                                    QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression end(QStringLiteral(R"(\bEND\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
            // In "CREATE TRIGGER T ... BEGIN DELETE FROM X; END;" the text before the first ';'
            // ends in X, so the ';' is kept; before the second it ends in END, so the trigger is
            // flushed.
            if (trigger.match(cur).hasMatch() && !end.match(cur).hasMatch()) {
                cur += c;
                continue;
            }
            flush();
            continue;
        }
        cur += c;
        if (!c.isSpace())
            hasCode = true;
    }
    // The last statement may come without a ';'.
    flush();
    return out;
}

std::optional<SequenceStatement> parseSequenceStatement(const QString &statement)
{
    static const QRegularExpression create(
        QStringLiteral(R"(^CREATE\s+SEQUENCE\s+([A-Za-z][\w$#]*\.[A-Za-z][\w$#]*)(?:\s+START\s+WITH\s+(\d+))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression restart(
        QStringLiteral(R"(^ALTER\s+SEQUENCE\s+([A-Za-z][\w$#]*\.[A-Za-z][\w$#]*)\s+RESTART\s+WITH\s+(\d+)$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Line breaks and runs of blanks become single blanks: "create sequence s.n start with 50"
    // gives Create, "S.N" and 50.
    const QString s = statement.simplified();
    if (auto m = create.match(s); m.hasMatch()) {
        SequenceStatement st;
        st.kind = SequenceStatement::Create;
        st.name = m.captured(1).toUpper();
        if (m.hasCaptured(2) && !m.captured(2).isEmpty())
            st.start = m.captured(2).toLongLong();
        return st;
    }
    if (auto m = restart.match(s); m.hasMatch()) {
        SequenceStatement st;
        st.kind = SequenceStatement::Restart;
        st.name = m.captured(1).toUpper();
        st.start = m.captured(2).toLongLong();
        return st;
    }
    return std::nullopt;
}

} // namespace kolva::enterprise
