#include "framework/search/SearchSql.h"

#include <stdexcept>

namespace kolva::framework {

QString quoteIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QStringList wrapSearchSql(const QString &sql, const QString &orderField)
{
    // The derived table carries an alias: some engines refuse one without.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") PESQUISA"), kWhereMarker,
                      kOrderByMarker};
    const QString order = orderField.trimmed();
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

Predicate searchPredicate(const QString &op, const QString &value)
{
    const QString param = u':' + kSearchParam;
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

QString searchColumnExpression(const QString &column, db::FieldType type, CaseMode mode)
{
    QString expr = quoteIdentifier(column);
    // Number columns compare their text form, whatever the case mode.
    if (db::isIntegerType(type) || type == db::FieldType::Float || type == db::FieldType::Currency)
        expr = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(expr);
    switch (mode) {
    case CaseMode::Upper: return QStringLiteral("UPPER(%1)").arg(expr);
    case CaseMode::Lower: return QStringLiteral("LOWER(%1)").arg(expr);
    case CaseMode::Exact: break;
    }
    return expr;
}

QString searchValue(const QString &typed, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Upper: return typed.toUpper().trimmed();
    case CaseMode::Lower: return typed.toLower().trimmed();
    case CaseMode::Exact: break;
    }
    return typed.trimmed();
}

void placeSearchCondition(db::SqlLines &sql, const QString &conditionLine)
{
    QStringList lines = sql.lines();
    int where = -1, order = -1;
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
    const int order = sql.lastIndexContaining(kOrderByMarker);
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    lines << kOrderByMarker << QStringLiteral("ORDER BY ") + quoteIdentifier(column);
    sql.setLines(lines);
}

} // namespace kolva::framework
