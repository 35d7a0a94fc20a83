#pragma once
// The condition block of the global filter: one line per criterion, written
// after the "/* Clausula WHERE */" marker of a list's statement, with every
// typed value bound as a parameter typed like its column.
#include "platform/db/Param.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace kolva::framework {

// One row of criteria, as the dialog holds it.
struct FilterCriterion {
    QString conector; // "E" or "OU"
    QString campo;    // the column name
    QString operador; // "IGUAL", "CONTENDO", "ENTRE", ...
    QString valor1;
    QString valor2;
};

// The operators of the filter, as its list shows them (sorted).
QStringList filterOperators();

// A value typed for a date column that is no valid "dd/mm/yyyy" date.
class InvalidFilterDate : public std::runtime_error {
public:
    explicit InvalidFilterDate(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The message an invalid date shows (two lines).
QString invalidDateMessage();

// The items of a "DENTRO" list: separated by commas, each trimmed and taken
// out of its surrounding single quotes; inside quotes a comma belongs to the
// item and a doubled quote stands for one quote.
QStringList splitInList(const QString &text);

struct FilterBlock {
    // "/* Clausula WHERE */", "WHERE " and one line per criterion; empty
    // without criteria.
    QStringList lines;
    // The values of the block's parameters.
    std::vector<db::Param> params;
};

// Builds the block. columnTypes gives the type of each column of the list
// by name (a column not found is taken as text). Throws InvalidFilterDate for
// a bad date and rtl::ConvertError for a bad number; throws
// std::invalid_argument for an unknown operator.
FilterBlock buildFilterBlock(const std::vector<FilterCriterion> &criteria,
                             const QHash<QString, db::FieldType> &columnTypes);

// The prefix of the block's parameter names.
inline const QString kFilterParamPrefix = QStringLiteral("FILTRO_");

} // namespace kolva::framework
