// Double-quoted names are identifiers: a quoted column that does not exist is
// an error, never a text literal that silently matches or mismatches rows.
#include "platform/db/DbError.h"
#include "DbTestSupport.h"

using namespace kolva::db;
using namespace kolva::db::test;

TEST_F(OrdersFixture, AQuotedNameThatIsNoColumnIsAnError)
{
    EXPECT_EQ(count(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM WHERE \"NOME\" = 'santos'")), 1);
    EXPECT_THROW(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM WHERE \"NOME_X\" = 'NOME_X'")),
                 DbError);
}
