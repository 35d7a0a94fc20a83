/*
 * Turns filter criteria into SQL lines and the parameters they name. buildFilterBlock takes each
 * row, looks up its column's type, picks the SQL operator and binds the typed text through
 * typedParam, or as plain text for patterns. Values reach the statement only as parameters, while
 * column names are quoted into it. Bad dates, bad numbers and unknown operators are reported by
 * exceptions, so a caller gets a whole block or none.
 */
#include "framework/filter/FiltroSql.h"

#include "framework/search/SearchSql.h"
#include "platform/rtl/Parse.h"

namespace kolva::framework {

namespace {

// Tries the exact name first, then any key differing only in case. An unknown column is treated as
// text, so its value is bound as typed.
db::FieldType typeOf(const QHash<QString, db::FieldType> &types, const QString &column)
{
    const auto exact = types.constFind(column);
    if (exact != types.constEnd())
        return exact.value();
    for (auto it = types.constBegin(); it != types.constEnd(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return db::FieldType::String;
}

// A typed value as the column's type wants it bound.
db::Param typedParam(const QString &name, const QString &text, db::FieldType type, const QString &column)
{
    db::Param p(name);
    switch (searchKind(type)) {
    case SearchKind::Text:
        p.setAsString(text);
        break;
    case SearchKind::Date: {
        QDate date;
        if (!rtl::TryStrToDate(text, date))
            throw InvalidFilterDate(text);
        // A column that also holds a time gets the first moment of the day: 15/03/2024 is bound as
        // 15/03/2024 00:00.
        if (type == db::FieldType::Date)
            p.setAsDate(date);
        else
            p.setAsDateTime(date.startOfDay());
        break;
    }
    case SearchKind::Number: {
        // As a person types a number here: "5.000" is five thousand; "5.5"
        // is refused naming the column and telling to use the comma.
        const double value = rtl::StrToFloatDigitado(text, column);
        // Only whole values are bound as integers. On an integer column 5000 goes as an integer,
        // but 5,5 goes as a float, so the fraction is not silently cut.
        if (db::isIntegerType(type) && value == double(qint64(value)))
            p.setAsInteger(qint64(value));
        else
            p.setAsFloat(value);
        break;
    }
    }
    return p;
}

} // namespace

// The exception text is the fixed message for the user; the rejected input is kept apart in
// m_text.
InvalidFilterDate::InvalidFilterDate(const QString &text)
    : std::runtime_error(invalidDateMessage().toStdString()), m_text(text)
{
}

QString invalidDateMessage()
{
    return QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA");
}

QStringList filterOperators()
{
    // These words fill the operator combo and are stored in the rows, so each one needs a branch
    // in buildFilterBlock, which throws on a word it does not know.
    return {QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"),      QStringLiteral("DIFERENTE"),
            QStringLiteral("ENTRE"),    QStringLiteral("FINALIZADO"),  QStringLiteral("IGUAL"),
            QStringLiteral("INICIADO"), QStringLiteral("MAIOR"),       QStringLiteral("MAIOR IGUAL"),
            QStringLiteral("MENOR"),    QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
}

// Splits on commas outside quotes. The text SP, 'Rio, RJ', 'D''Oeste' gives the three items SP,
// then Rio, RJ, then D'Oeste. Unquoted items are trimmed, quoted ones keep their inner spaces.
QStringList splitInList(const QString &text)
{
    QStringList items;
    QString current;
    bool quoted = false;   // inside a quoted item
    bool wasQuoted = false; // the current item was quoted
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'\'') {
                if (i + 1 < text.size() && text[i + 1] == u'\'') {
                    current += u'\'';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'\'' && current.trimmed().isEmpty() && !wasQuoted) {
            current.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            items << (wasQuoted ? current : current.trimmed());
            current.clear();
            wasQuoted = false;
        } else if (!(wasQuoted && c.isSpace())) {
            current += c;
        }
    }
    // Empty text gives no item, but '' gives one empty item and a trailing comma adds one: A,
    // yields A and an empty string.
    if (!current.isEmpty() || wasQuoted || !items.isEmpty())
        items << (wasQuoted ? current : current.trimmed());
    return items;
}

FilterBlock buildFilterBlock(const std::vector<FilterCriterion> &criteria,
                             const QHash<QString, db::FieldType> &columnTypes)
{
    FilterBlock block;
    if (criteria.empty())
        return block;
    block.lines << kWhereMarker << QStringLiteral("WHERE ");
    int row = 0;
    for (const FilterCriterion &c : criteria) {
        ++row;
        const QString column = c.campo.trimmed();
        const db::FieldType type = typeOf(columnTypes, column);
        const QString op = c.operador.trimmed();
        const QString v1 = c.valor1.trimmed();
        const QString v2 = c.valor2.trimmed();
        // Row and position make each name unique: ENTRE on the second row uses the prefix followed
        // by 2_1 and 2_2.
        auto param = [&](int k) { return kFilterParamPrefix + QString::number(row) + u'_' + QString::number(k); };
        auto bind = [&](int k, const QString &text) {
            block.params.push_back(typedParam(param(k), text, type, column));
            return u':' + param(k);
        };
        // Patterns are bound as text whatever the column's type, because 15/0% is neither a date
        // nor a number.
        auto bindText = [&](int k, const QString &text) {
            db::Param p(param(k));
            p.setAsString(text);
            block.params.push_back(p);
            return u':' + param(k);
        };

        QString columnSql = quoteIdentifier(column);
        QString sqlOp, valuePart;
        static const QHash<QString, QString> comparisons{
            {QStringLiteral("IGUAL"), QStringLiteral("=")},
            {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
            {QStringLiteral("MAIOR"), QStringLiteral(">")},
            {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")},
            {QStringLiteral("MENOR"), QStringLiteral("<")},
            {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")}};
        if (comparisons.contains(op)) {
            sqlOp = comparisons.value(op);
            valuePart = bind(1, v1);
        } else if (op == QStringLiteral("INICIADO") || op == QStringLiteral("FINALIZADO")
                   || op == QStringLiteral("CONTENDO")) {
            // A pattern is matched against the text the user sees in the grid:
            // dates as dd/mm/yyyy, numbers with a decimal comma.
            QString typed = v1;
            if (searchKind(type) == SearchKind::Date) {
                columnSql = dateDisplaySql(columnSql, type);
            } else if (searchKind(type) == SearchKind::Number) {
                columnSql = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(columnSql);
                typed.replace(u',', u'.'); // stored numbers carry a decimal point
            }
            sqlOp = QStringLiteral("LIKE");
            const QString pattern = op == QStringLiteral("INICIADO")     ? typed + u'%'
                                    : op == QStringLiteral("FINALIZADO") ? u'%' + typed
                                                                         : u'%' + typed + u'%';
            valuePart = bindText(1, pattern);
        } else if (op == QStringLiteral("ENTRE")) {
            sqlOp = QStringLiteral("BETWEEN");
            // C++ does not fix which bind runs first, so the two parameters may be stored in
            // either order. That does no harm, as assignParams matches them by name.
            valuePart = bind(1, v1) + QStringLiteral(" AND ") + bind(2, v2);
        } else if (op == QStringLiteral("DENTRO")) {
            sqlOp = QStringLiteral("IN");
            QStringList names;
            int k = 0;
            // Each item becomes its own parameter of the column's type, so on row 3 the list 1, 2
            // gives two names ending in 3_1 and 3_2.
            for (const QString &item : splitInList(v1))
                names << bind(++k, item);
            valuePart = u'(' + names.join(QStringLiteral(", ")) + u')';
        } else if (op == QStringLiteral("NULO")) {
            // valuePart stays empty and no parameter is added, so leftover values in the row are
            // ignored.
            sqlOp = QStringLiteral("IS NULL");
        } else {
            throw std::invalid_argument("Operador de filtro desconhecido: " + op.toStdString());
        }

        QString connector;
        // The first row's connector is ignored, and anything but OU counts as AND. Rows are not
        // bracketed, so A OU B E C means A OR (B AND C).
        if (row > 1)
            connector = c.conector.trimmed() == QStringLiteral("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
        block.lines << connector + QStringLiteral("  ") + columnSql + u' ' + sqlOp + u' ' + valuePart;
    }
    return block;
}

} // namespace kolva::framework
