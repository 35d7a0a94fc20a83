#include "framework/search/SearchSql.h"

#include <gtest/gtest.h>

using namespace kolva;
using namespace kolva::framework;

TEST(SearchSql, QuotesColumnNamesAndDoublesEmbeddedQuotes)
{
    EXPECT_EQ(quoteIdentifier(QStringLiteral("Razão Social")), QStringLiteral("\"Razão Social\""));
    EXPECT_EQ(quoteIdentifier(QStringLiteral("Nome \"X\"")), QStringLiteral("\"Nome \"\"X\"\"\""));
}

TEST(SearchSql, WrapsTheCallersSelectWithAnAliasAndTheMarkers)
{
    EXPECT_EQ(wrapSearchSql(QStringLiteral("SELECT 1 \"Um\""), QString()),
              (QStringList{"SELECT * FROM (", "SELECT 1 \"Um\"", ") PESQUISA", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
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
    for (const Case &c : cases) {
        const Predicate p = searchPredicate(QString::fromUtf8(c.op), QStringLiteral("ab'c"));
        EXPECT_EQ(p.sql, QString::fromUtf8(c.sql)) << c.op;
        EXPECT_EQ(p.value, QString::fromUtf8(c.value)) << c.op;
    }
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
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Código"), db::FieldType::Int64, CaseMode::Exact),
              QStringLiteral("CAST(\"Código\" AS VARCHAR(4000))"));
    EXPECT_EQ(searchColumnExpression(QStringLiteral("Valor"), db::FieldType::Float, CaseMode::Upper),
              QStringLiteral("UPPER(CAST(\"Valor\" AS VARCHAR(4000)))"));
    EXPECT_EQ(searchValue(QStringLiteral("  são "), CaseMode::Upper), QStringLiteral("SÃO"));
    EXPECT_EQ(searchValue(QStringLiteral(" SÃO "), CaseMode::Lower), QStringLiteral("são"));
    EXPECT_EQ(searchValue(QStringLiteral(" São "), CaseMode::Exact), QStringLiteral("São"));
}

TEST(SearchSql, ASecondConditionReplacesTheFirstAndKeepsTheOrdering)
{
    db::SqlLines sql;
    sql.setLines(wrapSearchSql(QStringLiteral("SELECT 1"), QStringLiteral("Um")));
    placeSearchCondition(sql, QStringLiteral("WHERE A"));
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
    placeOrderBy(sql, QStringLiteral("Três"));
    EXPECT_EQ(sql.lines(), (QStringList{"SELECT * FROM (", "SELECT 1", ") PESQUISA", "/* Clausula WHERE */",
                                        "WHERE A", "/* Clausula ORDER BY */", "ORDER BY \"Três\""}));
}
