/*
 * Checks how SQL script text is cut into single statements and how sequence statements are
 * recognised. Both functions take text and return values, so no database is needed. The splitting
 * tests pin down which semicolons end a statement and what is left out of the result; the sequence
 * test runs a table of accepted and rejected texts.
 */
#include "enterprise/SqlScript.h"

#include <gtest/gtest.h>

using namespace kolva::enterprise;

TEST(SqlScript, SplitsOnSemicolonsOutsideQuotesAndComments)
{
    // Eight lines give four statements: the heading is dropped, the lone ";" ends the quoted-name
    // INSERT above it, and the piece holding only a comment yields nothing, not an empty string.
    const QString script = QStringLiteral(
        "-- heading; with a semicolon\n"
        "CREATE TABLE A (X VARCHAR2(10)); /* block; comment */\n"
        "INSERT INTO A VALUES ('a;b'), ('it''s; ok');\n"
        "INSERT INTO \"B;C\" VALUES (1)\n"
        ";\n"
        "-- only a comment here\n"
        ";\n"
        "SELECT 1 -- trailing comment without semicolon");
    const QStringList s = splitSqlScript(script);
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0], QStringLiteral("CREATE TABLE A (X VARCHAR2(10))"));
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES ('a;b'), ('it''s; ok')"));
    EXPECT_EQ(s[2], QStringLiteral("INSERT INTO \"B;C\" VALUES (1)"));
    // The last statement counts even without a closing semicolon, and its trailing comment and the
    // space before it are gone.
    EXPECT_EQ(s[3], QStringLiteral("SELECT 1"));
}

TEST(SqlScript, KeepsAccentsAndRejectsOpenQuote)
{
    const QStringList s = splitSqlScript(QStringLiteral("INSERT INTO T VALUES ('São Paulo');"));
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].contains(QStringLiteral("'São Paulo'")));
    // The open quote takes in the semicolon, so the text ends inside a string; this must throw
    // rather than return a cut statement.
    EXPECT_THROW(splitSqlScript(QStringLiteral("INSERT INTO T VALUES ('open;")), std::runtime_error);
}

TEST(SqlScript, KeepsATriggerBodyInOneStatement)
{
    // Semicolons between BEGIN and END stay in the body, and the 'end;' inside quotes must not
    // close it. Only the semicolon after the real END splits, and it is dropped like any other
    // terminator.
    const QStringList s = splitSqlScript(QStringLiteral(
        "CREATE TRIGGER S.T AFTER INSERT ON A BEGIN\n"
        "  UPDATE B SET X = 1; -- first; of two\n"
        "  UPDATE B SET Y = 'end;';\n"
        "END;\n"
        "INSERT INTO A VALUES (1);"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].startsWith(QStringLiteral("CREATE TRIGGER")));
    EXPECT_TRUE(s[0].contains(QStringLiteral("UPDATE B SET X = 1;")));
    EXPECT_TRUE(s[0].endsWith(QStringLiteral("END")));
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES (1)"));
}

TEST(SqlScript, SequenceStatements)
{
    // When `ok` is false the result must be empty, and kind, name and start are mere fillers that
    // are not compared.
    struct Case { const char *sql; bool ok; SequenceStatement::Kind kind; const char *name; qint64 start; };
    // Accepted rows show that case and runs of whitespace, line breaks included, do not matter,
    // that the name comes back in upper case and that start defaults to 1. Rejected are a name
    // without schema, another kind of statement and a RESTART without a number.
    const Case cases[] = {
        {"CREATE SEQUENCE KOLVA_VEN.SQ_ORDEM_VENDA", true, SequenceStatement::Create, "KOLVA_VEN.SQ_ORDEM_VENDA", 1},
        {"create  sequence kolva.sq_x\n start with 50", true, SequenceStatement::Create, "KOLVA.SQ_X", 50},
        {"ALTER SEQUENCE KOLVA_MAT.SQ_NOTA_SAIDA RESTART WITH 100", true, SequenceStatement::Restart, "KOLVA_MAT.SQ_NOTA_SAIDA", 100},
        {"CREATE SEQUENCE SQ_SEM_ESQUEMA", false, SequenceStatement::Create, "", 0},
        {"CREATE TABLE KOLVA.SQ_X (A NUMBER)", false, SequenceStatement::Create, "", 0},
        {"ALTER SEQUENCE KOLVA.SQ_X RESTART", false, SequenceStatement::Create, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const auto st = parseSequenceStatement(QString::fromUtf8(c.sql));
        ASSERT_EQ(st.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(st->kind, c.kind);
        EXPECT_EQ(st->name, QString::fromUtf8(c.name));
        EXPECT_EQ(st->start, c.start);
    }
}
