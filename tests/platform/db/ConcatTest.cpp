/*
 * Checks that chains of || become one KOLVA_CONCAT call and that such statements give the wanted
 * answers on a session. The first part only compares rewritten texts and needs no database. The
 * second runs || over filled and null columns of the three orders, where a null operand counts as
 * empty text.
 */
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlConcat.h"

using namespace kolva::db;
using namespace kolva::db::test;

// A chain gives a single call with all its operands, so T.A || ' - ' || T.B takes three arguments.
// A chain nested in a call, a CASE or parentheses gets a call of its own, and a text without the
// operator comes back unchanged.
TEST(ConcatRewriteTest, ChainsBecomeOneCallAndEverythingElseStays)
{
    struct Case { const char *sql, *expected; };
    const Case cases[] = {
        {"SELECT A || B FROM T", "SELECT KOLVA_CONCAT(A, B) FROM T"},
        {"SELECT T.A || ' - ' || T.B AS D FROM T", "SELECT KOLVA_CONCAT(T.A, ' - ', T.B) AS D FROM T"},
        {"SELECT '(' || TRIM(X) || ') ' || COALESCE(Y, '-') FROM T",
         "SELECT KOLVA_CONCAT('(', TRIM(X), ') ', COALESCE(Y, '-')) FROM T"},
        // Inside a call, inside a CASE and around a CASE.
        {"SELECT UPPER(A || B), CASE WHEN X = 1 THEN A || 'x' ELSE B END || C FROM T",
         "SELECT UPPER(KOLVA_CONCAT(A, B)), KOLVA_CONCAT(CASE WHEN X = 1 THEN KOLVA_CONCAT(A, 'x') ELSE B END, C) FROM T"},
        {"WHERE D = :ano || '/' || :numero", "WHERE D = KOLVA_CONCAT(:ano, '/', :numero)"},
        {"SELECT (A || B) || C", "SELECT KOLVA_CONCAT((KOLVA_CONCAT(A, B)), C)"},
        // Strings, quoted names and comments are not touched.
        {"SELECT 'a || b', \"X||Y\" FROM T -- a || b", "SELECT 'a || b', \"X||Y\" FROM T -- a || b"},
        {"SELECT \"x\".\"Nome\" || 'it''s' FROM T x", "SELECT KOLVA_CONCAT(\"x\".\"Nome\", 'it''s') FROM T x"},
        {"SELECT 1.5 || X FROM T", "SELECT KOLVA_CONCAT(1.5, X) FROM T"},
        {"SELECT A FROM T WHERE B IN (1, 2)", "SELECT A FROM T WHERE B IN (1, 2)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rewriteConcatenation(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

class ConcatSqlTest : public OrdersFixture {};

TEST_F(ConcatSqlTest, NullOperandsCountAsEmptyAndAnEmptyResultIsNull)
{
    // ORDEM 3 has no VALOR and no EMISSAO; ORDEM 1 has both.
    auto text = [&](const QString &sql) { return session->scalar(sql); };
    EXPECT_EQ(text("SELECT NOME || ' ' || VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 3").toString(), "Campinas ");
    EXPECT_EQ(text("SELECT 'R$ ' || VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 2").toString(), "R$ 20");
    EXPECT_EQ(text("SELECT ID || ':' || VALOR FROM KOLVA_VEN.ORDEM WHERE ID = 1").toString(), "1:10.5");
    EXPECT_TRUE(text("SELECT VALOR || EMISSAO FROM KOLVA_VEN.ORDEM WHERE ID = 3").isNull());
    // A condition built by concatenation finds the rows it should.
    EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM WHERE NOME || OBS IS NOT NULL"), 3);
}
