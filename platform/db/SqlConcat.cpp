/*
 * Rewrites chains of || into calls of a concatenation function, and computes the value of such a
 * call. Rewriter walks the statement once, recursing into parentheses and CASE expressions. Each
 * level collects atoms, and join then writes every run of operands linked by || as one call. An
 * inner level is already finished text when the outer one joins, so nested chains are rewritten
 * from the inside out. Blanks and comments travel with the atom that follows them.
 */
#include "platform/db/SqlConcat.h"

#include <QSet>
#include <cmath>
#include <vector>

namespace kolva::db {
namespace {

// One piece of a statement at one nesting level: a token, or a group
// already rewritten ("( ... )", "name( ... )", "CASE ... END").
struct Atom {
    // Word also covers string literals, numbers and named parameters, since they can be operands.
    // Other takes the remaining single characters, which break a chain, and the empty atom that
    // closes a level.
    enum Kind { Word, Group, Concat, Other } kind = Other;
    QString lead; // blanks and comments before it
    QString text;
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

// Words that never name a function, so "IN (...)" stays two pieces.
bool isKeyword(const QString &word)
{
    // Consulted when a parenthesis follows a word with no blank between: IN(1) stays a word and a
    // group, while UPPER(x) becomes a single operand.
    static const QSet<QString> keywords = {
        QStringLiteral("IN"),     QStringLiteral("AND"),    QStringLiteral("OR"),    QStringLiteral("NOT"),
        QStringLiteral("EXISTS"), QStringLiteral("VALUES"), QStringLiteral("AS"),    QStringLiteral("ON"),
        QStringLiteral("WHERE"),  QStringLiteral("SELECT"), QStringLiteral("FROM"),  QStringLiteral("THEN"),
        QStringLiteral("ELSE"),   QStringLiteral("WHEN"),   QStringLiteral("JOIN"),  QStringLiteral("USING"),
        QStringLiteral("OVER"),   QStringLiteral("ALL"),    QStringLiteral("ANY"),   QStringLiteral("SOME"),
        QStringLiteral("INTO"),   QStringLiteral("TABLE"),  QStringLiteral("UNION"), QStringLiteral("IS"),
        QStringLiteral("LIKE"),   QStringLiteral("BETWEEN"), QStringLiteral("WITH"), QStringLiteral("SET"),
        QStringLiteral("BY"),     QStringLiteral("HAVING"), QStringLiteral("RETURNING"),
    };
    return keywords.contains(word.toUpper());
}

// Holds a reference to the statement and views of the opening and closing texts, so all three must
// outlive it.
class Rewriter {
public:
    Rewriter(const QString &sql, QStringView open, QStringView close) : m_sql(sql), m_open(open), m_close(close) {}

    QString run()
    {
        qsizetype pos = 0;
        QString out = level(pos, Stop::End);
        return out + m_sql.mid(pos);
    }

private:
    enum class Stop { End, Paren, CaseEnd };

    // Reads atoms from pos up to the stop, rewrites the chains at this level
    // and returns the text; pos ends on the stop token (not consumed).
    QString level(qsizetype &pos, Stop stop)
    {
        std::vector<Atom> atoms;
        for (;;) {
            QString lead = skipBlank(pos);
            if (pos >= m_sql.size()) {
                // Blanks at the end of a level have no token after them; this atom without text
                // carries them so that join writes them out.
                atoms.push_back({Atom::Other, lead, QString()});
                break;
            }
            const QChar c = m_sql[pos];
            if (stop == Stop::Paren && c == u')') {
                atoms.push_back({Atom::Other, lead, QString()});
                break;
            }
            if (c == u'(') {
                ++pos;
                QString inner = level(pos, Stop::Paren);
                if (pos < m_sql.size())
                    ++pos; // ')'
                QString group = u'(' + inner + u')';
                // A function call: the name and its arguments are one operand.
                if (!atoms.empty() && lead.isEmpty() && atoms.back().kind == Atom::Word
                    && !isKeyword(atoms.back().text)) {
                    atoms.back().text += group;
                    // As a Group, the call is an operand but can take no further parenthesis.
                    atoms.back().kind = Atom::Group;
                } else {
                    atoms.push_back({Atom::Group, lead, group});
                }
                continue;
            }
            if (c == u'|' && pos + 1 < m_sql.size() && m_sql[pos + 1] == u'|') {
                // Both bars are taken together; a single | falls through to Other and links
                // nothing.
                pos += 2;
                atoms.push_back({Atom::Concat, lead, QStringLiteral("||")});
                continue;
            }
            if (isWordChar(c) || c == u'"') {
                const qsizetype start = pos;
                readName(pos);
                const QString word = m_sql.mid(start, pos - start);
                // END stops only a level that CASE opened. A quoted "END" still has its quotes
                // here and does not match.
                if (stop == Stop::CaseEnd && word.compare(QStringLiteral("END"), Qt::CaseInsensitive) == 0) {
                    atoms.push_back({Atom::Other, lead, QString()});
                    // Put back to the start of END, so that the CASE branch below reads it and
                    // closes its group with it.
                    pos = start;
                    break;
                }
                if (word.compare(QStringLiteral("CASE"), Qt::CaseInsensitive) == 0) {
                    // In CASE WHEN a THEN b||c END || d, the inner level turns b||c into a call,
                    // and the whole CASE becomes the first operand of the outer chain.
                    QString inner = level(pos, Stop::CaseEnd);
                    QString end;
                    if (pos < m_sql.size()) {
                        const qsizetype s = pos;
                        readName(pos);
                        end = m_sql.mid(s, pos - s);
                    }
                    atoms.push_back({Atom::Group, lead, word + inner + end});
                    continue;
                }
                atoms.push_back({Atom::Word, lead, word});
                continue;
            }
            if (c == u'\'') {
                const qsizetype start = pos;
                for (++pos; pos < m_sql.size(); ++pos) {
                    if (m_sql[pos] == u'\'') {
                        // A doubled quote belongs to the literal: 'it''s' is one atom, and so is
                        // 'a||b', whose bars are never seen as an operator.
                        if (pos + 1 < m_sql.size() && m_sql[pos + 1] == u'\'') { ++pos; continue; }
                        break;
                    }
                }
                // Steps past the closing quote; the minimum keeps pos within the text when the
                // literal is not closed.
                pos = std::min(pos + 1, m_sql.size());
                atoms.push_back({Atom::Word, lead, m_sql.mid(start, pos - start)});
                continue;
            }
            if ((c == u':' || c == u'?') && pos + 1 < m_sql.size() && isWordChar(m_sql[pos + 1])) {
                // The mark and its name form one atom, so :id can stand as an operand.
                const qsizetype start = pos++;
                while (pos < m_sql.size() && isWordChar(m_sql[pos])) ++pos;
                atoms.push_back({Atom::Word, lead, m_sql.mid(start, pos - start)});
                continue;
            }
            atoms.push_back({Atom::Other, lead, QString(c)});
            ++pos;
        }
        return join(atoms);
    }

    // A name with its dotted parts ("A.B", "\"x\".y") or a number.
    void readName(qsizetype &pos)
    {
        // Each turn reads one part, quoted or plain, and goes on only when a dot has a name
        // character, a quote or * after it. So A.B and 1.5 are each read whole, and T.* ends at
        // the star.
        for (;;) {
            if (pos < m_sql.size() && m_sql[pos] == u'"') {
                const qsizetype end = m_sql.indexOf(u'"', pos + 1);
                pos = end < 0 ? m_sql.size() : end + 1;
            } else {
                while (pos < m_sql.size() && isWordChar(m_sql[pos])) ++pos;
            }
            if (pos + 1 < m_sql.size() && m_sql[pos] == u'.'
                && (isWordChar(m_sql[pos + 1]) || m_sql[pos + 1] == u'"' || m_sql[pos + 1] == u'*'))
                ++pos;
            else
                return;
            if (m_sql[pos] == u'*') { ++pos; return; }
        }
    }

    QString skipBlank(qsizetype &pos)
    {
        const qsizetype start = pos;
        while (pos < m_sql.size()) {
            if (m_sql[pos].isSpace()) {
                ++pos;
            } else if (m_sql[pos] == u'-' && pos + 1 < m_sql.size() && m_sql[pos + 1] == u'-') {
                while (pos < m_sql.size() && m_sql[pos] != u'\n') ++pos;
            } else if (m_sql[pos] == u'/' && pos + 1 < m_sql.size() && m_sql[pos + 1] == u'*') {
                const qsizetype end = m_sql.indexOf(QStringLiteral("*/"), pos + 2);
                pos = end < 0 ? m_sql.size() : end + 2;
            } else {
                break;
            }
        }
        return m_sql.mid(start, pos - start);
    }

    static bool isOperand(const Atom &a) { return a.kind == Atom::Word || a.kind == Atom::Group; }

    QString join(const std::vector<Atom> &atoms) const
    {
        QString out;
        for (size_t i = 0; i < atoms.size(); ++i) {
            // A chain needs an operand, || and another operand in a row; an atom that does not
            // start one is written out as it was read.
            const bool chain = i + 2 < atoms.size() && isOperand(atoms[i]) && atoms[i + 1].kind == Atom::Concat
                               && isOperand(atoms[i + 2]);
            if (!chain) {
                out += atoms[i].lead + atoms[i].text;
                continue;
            }
            // The blanks before the first operand stay outside the call, keeping SELECT a || b
            // from running its words together.
            out += atoms[i].lead;
            out += m_open;
            out += atoms[i].text;
            size_t j = i;
            // For a || b || c the atoms are 0 to 4: j goes from 0 to 2 to 4 and the call holds a,
            // b, c. Setting i to 4 lets the outer loop go on after c.
            while (j + 2 < atoms.size() && atoms[j + 1].kind == Atom::Concat && isOperand(atoms[j + 2])) {
                out += u',' + atoms[j + 2].lead + atoms[j + 2].text;
                j += 2;
            }
            out += m_close;
            i = j;
        }
        return out;
    }

    const QString &m_sql;
    QStringView m_open;
    QStringView m_close;
};

QString operandText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // A whole double is written as an integer: 5.0 gives 5, while 2.5 gives 2.5 below. The
        // bound keeps the cast within the range of qlonglong; 1e20 is written as 1e+20. Infinity
        // and NaN fail the first test and never reach the cast.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

} // namespace

QString rewriteConcatenation(const QString &sql)
{
    static const QString open = QLatin1String(ConcatFunctionName) + u'(';
    return rewriteConcatenation(sql, open, u")");
}

QString rewriteConcatenation(const QString &sql, QStringView open, QStringView close)
{
    // A statement without bars skips the walk and is returned unchanged.
    if (!sql.contains(QStringLiteral("||")))
        return sql;
    return Rewriter(sql, open, close).run();
}

QVariant concatenate(const QVariantList &operands)
{
    QString out;
    // The operands a, null and 5.0 give a5; a null and an empty text leave nothing, so the result
    // is null.
    for (const QVariant &v : operands)
        if (v.isValid() && !v.isNull())
            out += operandText(v);
    return out.isEmpty() ? QVariant() : QVariant(out);
}

} // namespace kolva::db
