/*
 * Pins the exact SQL text and bound values that the search builders return, comparing strings and
 * parameters without opening a database. The caller's SELECT is first wrapped as a subquery with
 * marker comments, and conditions and orderings are then placed under those markers. A condition
 * is built from a column expression, an operator and the typed text, which travels as a parameter
 * and not inside the SQL. The closing test covers a separate route, where ordering is toggled
 * directly on a plain statement. Because whole strings are compared, a change in spacing or
 * quoting in a builder fails here.
 */
#include "framework/search/SearchSql.h"

#include <gtest/gtest.h>

using namespace kolva;
using namespace kolva::framework;

TEST(SearchSql, QuotesColumnNamesAndDoublesEmbeddedQuotes)
{
    EXPECT_EQ(quoteIdentifier(QStringLiteral("Razão Social")), QStringLiteral("\"Razão Social\""));
    // The run of three quotes at the end is the doubled embedded quote followed by the closing
    // one.
    EXPECT_EQ(quoteIdentifier(QStringLiteral("Nome \"X\"")), QStringLiteral("\"Nome \"\"X\"\"\""));
}

TEST(SearchSql, WrapsTheCallersSelectWithAnAliasAndTheMarkers)
{
    // With no order column the ordering marker is still emitted and stays last, so an ordering can
    // be placed later.
    EXPECT_EQ(wrapSearchSql(QStringLiteral("SELECT 1 \"Um\""), QString()),
              (QStringList{"SELECT * FROM (", "SELECT 1 \"Um\"", ") PESQUISA", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
    // The blanks around the column name are trimmed before quoting; otherwise the identifier would
    // be "  Um " and match no column.
    EXPECT_EQ(wrapSearchSql(QStringLiteral("SELECT 1 \"Um\""), QStringLiteral("  Um ")).last(),
              QStringLiteral("ORDER BY \"Um\""));
}

TEST(SearchSql, PredicatesBindTheTypedTextWithTheOperatorsPattern)
{
    struct Case {
        const char *op;
        const char *sql;
        const char *value;
    };
    const Case cases[] = {
        {"Contendo", "LIKE :PESQUISA_VALOR", "%ab'c%"}, {"Iniciado", "LIKE :PESQUISA_VALOR", "ab'c%"},
        {"Finalizado", "LIKE :PESQUISA_VALOR", "%ab'c"}, {"=", "= :PESQUISA_VALOR", "ab'c"},
        {"<", "< :PESQUISA_VALOR", "ab'c"},               {"<=", "<= :PESQUISA_VALOR", "ab'c"},
        {">", "> :PESQUISA_VALOR", "ab'c"},               {">=", ">= :PESQUISA_VALOR", "ab'c"},
        {"<>", "<> :PESQUISA_VALOR", "ab'c"},
    };
    // The apostrophe in ab'c comes back single in each row: the text is bound, so SQL escaping
    // would alter what is searched for. Only the three LIKE operators add % signs.
    for (const Case &c : cases) {
        const Predicate p = searchPredicate(QString::fromUtf8(c.op), QStringLiteral("ab'c"));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.sql)) << c.op;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.op;
    }
    // An operator outside the known set is refused with an exception instead of falling back to a
    // default comparison.
    EXPECT_THROW(searchPredicate(QStringLiteral("Parecido"), QStringLiteral("x")), std::invalid_argument);
}

TEST(SearchSql, ColumnExpressionFollowsTheCaseModeAndUsesTheTextFormOfNumbers)
{
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Nome"), db::FieldType::String, CaseMode::Upper),
              QStringLiteral("UPPER(\"Nome\")"));
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Nome"), db::FieldType::String, CaseMode::Lower),
              QStringLiteral("LOWER(\"Nome\")"));
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Nome"), db::FieldType::String, CaseMode::Exact),
              QStringLiteral("\"Nome\""));
    // Digits have no case.
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Código"), db::FieldType::Int64, CaseMode::Exact),
              QStringLiteral("CAST(\"Código\" AS VARCHAR(4000))"));
    // Upper mode adds no UPPER around a number, only the cast to text.
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Valor"), db::FieldType::Float, CaseMode::Upper),
              QStringLiteral("CAST(\"Valor\" AS VARCHAR(4000))"));
    // The expected text comes from dateDisplaySql itself, so this checks that dates are delegated
    // to it whatever the case mode, not what it produces.
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Emissão"), db::FieldType::Date, CaseMode::Upper),
              dateDisplaySql(QStringLiteral("\"Emissão\""), db::FieldType::Date));
    // The typed text is trimmed and folded to the same case as the column expression, accented
    // letters included; if the two sides differed in case, equal names would not match.
    EXPECT_EQ(searchValue(QStringLiteral("  são "), CaseMode::Upper), QStringLiteral("SÃO"));
    EXPECT_EQ(searchValue(QStringLiteral(" SÃO "), CaseMode::Lower), QStringLiteral("são"));
    EXPECT_EQ(searchValue(QStringLiteral(" São "), CaseMode::Exact), QStringLiteral("São"));
}

// Comparisons on numbers bind the number typed; on dates the day typed and
// the next, the column itself compared (an index on it can serve).
TEST(SearchSql, ComparisonsBindNumbersAndDaysAndLeaveTheColumnBare)
{
    // The text is read in Brazilian notation: blanks go, the point groups thousands and the comma
    // marks decimals, so " 1.000,5 " becomes 1000.5.
    const SearchCondition n =
        searchCondition(QStringLiteral("Valor"), db::FieldType::Float, CaseMode::Upper, QStringLiteral(">="),
                        QStringLiteral(" 1.000,5 "));
    EXPECT_EQ(n.sql, QStringLiteral("\"Valor\" >= :PESQUISA_VALOR"));
    ASSERT_EQ(n.params.size(), 1u);
    EXPECT_EQ(n.params[0].value(), QVariant(1000.5));
    const SearchCondition i =
        searchCondition(QStringLiteral("Código"), db::FieldType::Float, CaseMode::Exact, QStringLiteral("="),
                        QStringLiteral("10"));
    EXPECT_EQ(i.params.at(0).value(), QVariant(qlonglong(10)));

    // Equality on a day becomes a half-open range, so a row stamped 15/12/2026 at 14:30 is found
    // while midnight of the 16th is not.
    const SearchCondition d =
        searchCondition(QStringLiteral("Data"), db::FieldType::DateTime, CaseMode::Upper, QStringLiteral("="),
                        QStringLiteral("15/12/2026"));
    EXPECT_EQ(d.sql, QStringLiteral("(\"Data\" >= :PESQUISA_VALOR AND \"Data\" < :PESQUISA_VALOR_FIM)"));
    ASSERT_EQ(d.params.size(), 2u);
    EXPECT_EQ(d.params[0].value(), QVariant(QDate(2026, 12, 15)));
    EXPECT_EQ(d.params[1].value(), QVariant(QDate(2026, 12, 16)));
    // "After the 15th" starts at the next day, so times later on the 15th stay out; only the end
    // parameter is used, and the start one must not be bound.
    const SearchCondition depois =
        searchCondition(QStringLiteral("Data"), db::FieldType::Date, CaseMode::Upper, QStringLiteral(">"),
                        QStringLiteral("15/12/2026"));
    EXPECT_EQ(depois.sql, QStringLiteral("\"Data\" >= :PESQUISA_VALOR_FIM"));
    ASSERT_EQ(depois.params.size(), 1u);
    EXPECT_EQ(depois.params[0].name(), kSearchParamEnd);

    // Patterns on numbers take the comma the grid shows as the stored point.
    const SearchCondition p =
        searchCondition(QStringLiteral("Valor"), db::FieldType::Float, CaseMode::Upper, QStringLiteral("Contendo"),
                        QStringLiteral("0,5"));
    EXPECT_EQ(p.sql, QStringLiteral("CAST(\"Valor\" AS VARCHAR(4000)) LIKE :PESQUISA_VALOR"));
    // LIKE compares text, hence the cast; a stored 10.5 contains "0.5" and is found, which "0,5"
    // would miss.
    EXPECT_EQ(p.params.at(0).value(), QVariant(QStringLiteral("%0.5%")));

    EXPECT_THROW(searchCondition(QStringLiteral("Valor"), db::FieldType::Float, CaseMode::Upper, QStringLiteral("="),
                                 QStringLiteral("dez")),
                 std::exception);
    // 31 February has the right shape but is no calendar day, so it throws instead of rolling over
    // into March.
    EXPECT_THROW(searchCondition(QStringLiteral("Data"), db::FieldType::Date, CaseMode::Upper, QStringLiteral("="),
                                 QStringLiteral("31/02/2026")),
                 std::exception);
}

TEST(SearchSql, ASecondConditionReplacesTheFirstAndKeepsTheOrdering)
{
    db::SqlLines sql;
    sql.setLines(wrapSearchSql(QStringLiteral("SELECT 1"), QStringLiteral("Um")));
    placeSearchCondition(sql, QStringLiteral("WHERE A"));
    // Only the lines between the two markers are replaced; keeping WHERE A as well would leave two
    // WHERE clauses in one statement.
    placeSearchCondition(sql, QStringLiteral("WHERE B"));
    EXPECT_EQ(sql.lines(), (QStringList{"SELECT * FROM (", "SELECT 1", ") PESQUISA", "/* Clausula WHERE */",
                                        "WHERE B", "/* Clausula ORDER BY */", "ORDER BY \"Um\""}));
}

TEST(SearchSql, OrderingReplacesThePreviousOneAndKeepsTheCondition)
{
    db::SqlLines sql;
    sql.setLines(wrapSearchSql(QStringLiteral("SELECT 1"), QStringLiteral("Um")));
    placeSearchCondition(sql, QStringLiteral("WHERE A"));
    placeOrderBy(sql, QStringLiteral("Dois"));
    // Neither the initial "Um" nor "Dois" survives, since each placement replaces what follows the
    // ordering marker.
    placeOrderBy(sql, QStringLiteral("Três"));
    EXPECT_EQ(sql.lines(), (QStringList{"SELECT * FROM (", "SELECT 1", ") PESQUISA", "/* Clausula WHERE */",
                                        "WHERE A", "/* Clausula ORDER BY */", "ORDER BY \"Três\""}));
}

TEST(SearchSql, TheFirstGenerationsTitleClickTogglesTheOrderOfTheStatement)
{
    const QString base = QStringLiteral("SELECT A, B FROM T\nWHERE B LIKE :WordSearch");
    const QString asc = toggleOrderBy(base, QStringLiteral("B"));
    EXPECT_EQ(asc, base + QStringLiteral(" order by \"B\" ASC /* ORDER ASC */"));
    // The function receives only the statement and the column, so the present direction has to be
    // read from the text the previous call returned.
    const QString desc = toggleOrderBy(asc, QStringLiteral("B"));
    EXPECT_EQ(desc, base + QStringLiteral(" order by \"B\" DESC /* ORDER DESC */"));
    // A third click gives back exactly the first result, so clauses and trailing comments do not
    // pile up.
    EXPECT_EQ(toggleOrderBy(desc, QStringLiteral("B")), asc);
    // Another column starts ascending; the statement's own ORDER BY (any
    // case, any blanks) is replaced.
    EXPECT_EQ(toggleOrderBy(asc, QStringLiteral("A")), base + QStringLiteral(" order by \"A\" ASC /* ORDER ASC */"));
    // The line break before the old clause goes with it, leaving a single space before the new
    // one.
    EXPECT_EQ(toggleOrderBy(base + QStringLiteral("\nOrder\n  By A DESC"), QStringLiteral("A")),
              base + QStringLiteral(" order by \"A\" ASC /* ORDER ASC */"));
}
