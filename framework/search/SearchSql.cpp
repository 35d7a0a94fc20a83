/*
 * Builds the SQL text of the search dialogs and the values to bind to it. wrapSearchSql wraps a
 * statement once, and its marker lines then let placeSearchCondition and placeOrderBy replace the
 * condition or the ordering repeatedly. searchCondition picks its path by the column's SearchKind
 * and the operator: patterns and text go through searchPredicate, while compared numbers and dates
 * become typed parameters. toggleOrderBy works without the markers, on the statement's own ORDER
 * BY.
 */
#include "framework/search/SearchSql.h"

#include "platform/rtl/Parse.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace kolva::framework {

QString quoteIdentifier(const QString &name)
{
    QString inner = name;
    // The name A"B becomes "A""B", so a quote inside it cannot end the identifier early.
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QStringList wrapSearchSql(const QString &sql, const QString &orderField)
{
    // The derived table carries an alias: some engines refuse one without.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") PESQUISA"), kWhereMarker,
                      kOrderByMarker};
    const QString order = orderField.trimmed();
    // A blank field adds no ORDER BY line; the ordering marker then ends the statement, where
    // placeOrderBy can still find it.
    if (!order.isEmpty())
        lines << QStringLiteral("ORDER BY ") + quoteIdentifier(order);
    return lines;
}

QStringList searchOperators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QStringList searchOperatorsContendoFirst()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

Predicate searchPredicate(const QString &op, const QString &value)
{
    const QString param = u':' + kSearchParam;
    // The wildcards go into the bound value, not the SQL: for ABC, "Contendo" binds %ABC%,
    // "Iniciado" ABC% and "Finalizado" %ABC.
    if (op == QStringLiteral("Contendo"))
        return {QStringLiteral("LIKE ") + param, u'%' + value + u'%'};
    if (op == QStringLiteral("Iniciado"))
        return {QStringLiteral("LIKE ") + param, value + u'%'};
    if (op == QStringLiteral("Finalizado"))
        return {QStringLiteral("LIKE ") + param, u'%' + value};
    static const QStringList comparisons{QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral("<="),
                                         QStringLiteral(">"),  QStringLiteral(">="), QStringLiteral("<>")};
    if (comparisons.contains(op))
        return {op + u' ' + param, value};
    throw std::invalid_argument("Operador de pesquisa desconhecido: " + op.toStdString());
}

SearchKind searchKind(db::FieldType type)
{
    if (db::isDateType(type))
        return SearchKind::Date;
    if (db::isIntegerType(type) || type == db::FieldType::Float || type == db::FieldType::Currency
        || type == db::FieldType::Boolean)
        return SearchKind::Number;
    return SearchKind::Text;
}

QString dateDisplaySql(const QString &columnSql, db::FieldType type)
{
    // Both engines give a date's text as ISO "yyyy-mm-dd[ hh:mm:ss]" (the
    // embedded one stores it so, the server's sessions use the ISO date
    // style): day, month and year are cut from it and put together by
    // format(), which both engines have built in (cheaper per row than a
    // chain of "||").
    const QString iso = QStringLiteral("CAST(%1 AS VARCHAR(30))").arg(columnSql);
    // From 2026-12-15 this takes 15 at position 9, 12 at 6 and 2026 at 1, which format() joins as
    // 15/12/2026.
    const QString parts = QStringLiteral("SUBSTR(%1, 9, 2), SUBSTR(%1, 6, 2), SUBSTR(%1, 1, 4)").arg(iso);
    if (type == db::FieldType::Date)
        return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE format('%s/%s/%s', %2) END").arg(columnSql, parts);
    // Null is tested first because format() writes a null as empty text and would give "//".
    // Characters 12 to 19 hold the time: empty or midnight shows the day alone, 08:30:00 is added
    // after it.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL "
                          "WHEN SUBSTR(%2, 12, 8) IN ('', '00:00:00') THEN format('%s/%s/%s', %3) "
                          "ELSE format('%s/%s/%s %s', %3, SUBSTR(%2, 12, 8)) END")
        .arg(columnSql, iso, parts);
}

QString searchColumnExpression(const QString &column, db::FieldType type, CaseMode mode)
{
    const QString quoted = quoteIdentifier(column);
    switch (searchKind(type)) {
    case SearchKind::Number: return QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(quoted);
    case SearchKind::Date: return dateDisplaySql(quoted, type);
    case SearchKind::Text: break;
    }
    switch (mode) {
    case CaseMode::Upper: return QStringLiteral("UPPER(%1)").arg(quoted);
    case CaseMode::Lower: return QStringLiteral("LOWER(%1)").arg(quoted);
    case CaseMode::Exact: break;
    }
    return quoted;
}

QString searchValue(const QString &typed, CaseMode mode)
{
    // Must mirror the UPPER or LOWER that searchColumnExpression puts round a text column, or the
    // two sides would not match.
    switch (mode) {
    case CaseMode::Upper: return typed.toUpper().trimmed();
    case CaseMode::Lower: return typed.toLower().trimmed();
    case CaseMode::Exact: break;
    }
    return typed.trimmed();
}

SearchCondition searchCondition(const QString &column, db::FieldType type, CaseMode mode, const QString &op,
                                const QString &typed)
{
    const SearchKind kind = searchKind(type);
    const bool pattern = op == QStringLiteral("Contendo") || op == QStringLiteral("Iniciado")
                         || op == QStringLiteral("Finalizado");
    SearchCondition c;
    // A pattern on a number or date column keeps the typed text as text, so a fragment is
    // accepted: "1,5" with "Contendo" on a number binds %1.5%.
    if (pattern || kind == SearchKind::Text) {
        QString value = kind == SearchKind::Text ? searchValue(typed, mode) : typed.trimmed();
        // Stored numbers carry a decimal point where the grid shows a comma.
        if (kind == SearchKind::Number)
            value.replace(u',', u'.');
        const Predicate p = searchPredicate(op, value);
        c.sql = searchColumnExpression(column, type, mode) + u' ' + p.sql;
        c.params.emplace_back(kSearchParam, p.value);
        return c;
    }
    const QString quoted = quoteIdentifier(column);
    const QString param = u':' + kSearchParam;
    if (kind == SearchKind::Number) {
        const Predicate p = searchPredicate(op, QString()); // the operator checked
        const double value = rtl::StrToFloatDigitado(typed, column);
        c.sql = quoted + u' ' + p.sql;
        // A whole number is bound as an integer and a fraction as a double: 5000 against 5000.5.
        // The size test comes first, so the cast stays within the range of qlonglong.
        if (std::fabs(value) < 1e15 && value == std::trunc(value))
            c.params.emplace_back(kSearchParam, QVariant(qlonglong(value)));
        else
            c.params.emplace_back(kSearchParam, QVariant(value));
        return c;
    }
    // A date: the day typed, from its first instant up to the next day's,
    // so that a date-time of that day is on it; the column itself is
    // compared, as its index can serve.
    const QDate day = rtl::StrToDateDigitada(typed, column);
    const QString end = u':' + kSearchParamEnd;
    // With 15/12/2026 typed, param is that day and end is 16/12/2026. "<=" becomes column < end
    // and ">" becomes column >= end, so 18:00 on the 15th falls within "<=" and outside ">".
    bool first = true, next = false; // which of the two days the condition names
    if (op == QStringLiteral("=")) {
        c.sql = QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(quoted, param, end);
        next = true;
    } else if (op == QStringLiteral("<>")) {
        c.sql = QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(quoted, param, end);
        next = true;
    } else if (op == QStringLiteral("<")) {
        c.sql = quoted + QStringLiteral(" < ") + param;
    } else if (op == QStringLiteral("<=")) {
        c.sql = quoted + QStringLiteral(" < ") + end;
        first = false;
        next = true;
    } else if (op == QStringLiteral(">")) {
        c.sql = quoted + QStringLiteral(" >= ") + end;
        first = false;
        next = true;
    } else if (op == QStringLiteral(">=")) {
        c.sql = quoted + QStringLiteral(" >= ") + param;
    } else {
        throw std::invalid_argument("Operador de pesquisa desconhecido: " + op.toStdString());
    }
    // Only the parameters the SQL names are bound: both for "=" and "<>", the typed day for "<"
    // and ">=", the next day for "<=" and ">".
    if (first)
        c.params.emplace_back(kSearchParam, QVariant(day));
    if (next)
        c.params.emplace_back(kSearchParamEnd, QVariant(day.addDays(1)));
    return c;
}

void placeSearchCondition(db::SqlLines &sql, const QString &conditionLine)
{
    QStringList lines = sql.lines();
    int where = -1, order = -1;
    // Scanning from the end finds the last marker of each sort, so one further up, inside the
    // wrapped SQL, is passed over.
    for (int i = int(lines.size()) - 1; i >= 0; --i) {
        if (where < 0 && lines[i].contains(kWhereMarker, Qt::CaseInsensitive))
            where = i;
        if (order < 0 && lines[i].contains(kOrderByMarker, Qt::CaseInsensitive))
            order = i;
    }
    if (where >= 0) {
        // Drops the marker and the previous condition (up to the ordering).
        lines.erase(lines.begin() + where, order > where ? lines.begin() + order : lines.end());
    } else {
        where = order >= 0 ? order : int(lines.size());
    }
    lines.insert(where, conditionLine);
    lines.insert(where, kWhereMarker);
    sql.setLines(lines);
}

void placeOrderBy(db::SqlLines &sql, const QString &column)
{
    QStringList lines = sql.lines();
    // In the order wrapSearchSql lays down, the condition stands above this marker, so sorting
    // again keeps it. Without the marker, both lines go at the end.
    const int order = sql.lastIndexContaining(kOrderByMarker);
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(column);
    sql.setLines(lines);
}

QString toggleOrderBy(const QString &sql, const QString &column)
{
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString quoted = quoteIdentifier(column);
    const QString ascending = QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */");
    // Repeated calls for one column alternate: the first gives ASC, the next finds that exact
    // clause and gives DESC, the third no longer finds it and gives ASC again.
    const bool wasAscending = sql.contains(ascending, Qt::CaseInsensitive);
    qsizetype cut = sql.size();
    // The last match wins, so an ORDER BY in an earlier subquery stays; with no match the clause
    // is appended to the whole text.
    QRegularExpressionMatchIterator it = orderBy.globalMatch(sql);
    while (it.hasNext())
        cut = it.next().capturedStart();
    QString text = sql.left(cut);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text + (wasAscending ? QStringLiteral(" order by ") + quoted + QStringLiteral(" DESC /* ORDER DESC */")
                                : ascending);
}

} // namespace kolva::framework
