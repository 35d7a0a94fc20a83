/*
 * Checks the form helpers that set the provider flags of a query's fields, and the title click
 * that sorts a list. The fixture opens a connection of its own on the test database, with a query
 * that joins companies to their branches but updates only the company table. The flag tests change
 * that query's fields, then look at the flags or read the row back through the host session. The
 * title-click test uses another query, which finds the attached database by its name.
 */
#include "FrameworkFixture.h"

#include "framework/BaseForms.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

using namespace kolva;
using namespace kolva::framework;

namespace {

class SetFlagTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        // On SQLite, this fixture's engine, the database's files lie in dir, so the folder is
        // enough to reach the same data as the host session.
        conexao.setParams({QStringLiteral("Database=") + dir.path(), QStringLiteral("User_Name=KOLVA")});
        conexao.open();
        q = std::make_unique<db::Query>(conexao);
        // A joined column beside the table's own.
        q->sql() << QStringLiteral("SELECT E.CODIGO_EMPRESA, E.NOME_FANTASIA, E.UF, F.CODIGO_EMPRESA_FILIAL AS FILIAL")
                 << QStringLiteral("FROM KOLVA_FIS.EMPRESA E")
                 << QStringLiteral("LEFT JOIN KOLVA_FIS.FILIAL F ON F.CODIGO_EMPRESA = E.CODIGO_EMPRESA")
                 << QStringLiteral("WHERE E.CODIGO_EMPRESA = 1");
        q->setUpdateTableName(QStringLiteral("KOLVA_FIS.EMPRESA"));
        q->open();
    }
    void TearDown() override
    {
        // The query works on conexao, so it is destroyed before the connection closes.
        q.reset();
        conexao.close();
        FrameworkDbTest::TearDown();
    }
    db::Connection conexao;
    std::unique_ptr<db::Query> q;
};

} // namespace

TEST_F(SetFlagTest, SetFlagKeyWithTwoKeys)
{
    db::Field &uf = q->fieldByName(QStringLiteral("UF"));
    // UF starts with inWhere alone, so the test can tell that SetFlagKey clears that flag and does
    // not switch inUpdate on.
    uf.providerFlags() = {false, true, false};
    // The second name is in lower case on purpose: fields are found whatever their case.
    TCF_Global_FormXE::SetFlagKey(*q, {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("filial")});
    for (const char *nome : {"CODIGO_EMPRESA", "FILIAL"}) {
        const db::ProviderFlags &f = q->fieldByName(QString::fromLatin1(nome)).providerFlags();
        EXPECT_TRUE(f.inUpdate && f.inWhere && f.inKey) << nome;
    }
    // The others leave the WHERE clause and keep the rest.
    EXPECT_FALSE(uf.providerFlags().inWhere);
    EXPECT_FALSE(uf.providerFlags().inUpdate);
    EXPECT_FALSE(uf.providerFlags().inKey);
    const db::ProviderFlags &nome = q->fieldByName(QStringLiteral("NOME_FANTASIA")).providerFlags();
    EXPECT_TRUE(nome.inUpdate);
    EXPECT_FALSE(nome.inWhere);
}

TEST_F(SetFlagTest, EmptyFlagsKeepAJoinedColumnOutOfUpdates)
{
    // Without the flags the joined column is still left out: it is no
    // column of the update table.
    q->edit();
    q->fieldByName(QStringLiteral("NOME_FANTASIA")).setAsString(QStringLiteral("Campo Grande"));
    // The joined column is changed as well; the post must succeed and write only the company's own
    // column.
    q->fieldByName(QStringLiteral("FILIAL")).setAsInteger(9);
    q->post();
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT NOME_FANTASIA FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"))
                  .toString(),
              QStringLiteral("Campo Grande"));

    db::Field &filial = q->fieldByName(QStringLiteral("FILIAL"));
    // Set beforehand so that the check below proves SetFlagField took it away: empty flags clear
    // required too.
    filial.setRequired(true);
    TCF_Global_FormXE::SetFlagField(*q, {QStringLiteral("FILIAL")}, TCF_Global_FormXE::SemFlags);
    TCF_Global_FormXE::SetFlagKey(*q, {QStringLiteral("CODIGO_EMPRESA")});
    EXPECT_FALSE(filial.required());
    EXPECT_FALSE(filial.providerFlags().inUpdate || filial.providerFlags().inWhere || filial.providerFlags().inKey);
    q->edit();
    q->fieldByName(QStringLiteral("NOME_FANTASIA")).setAsString(QStringLiteral("Boa Vista MS"));
    filial.setAsInteger(9);
    q->post();
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT NOME_FANTASIA FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"))
                  .toString(),
              QStringLiteral("Boa Vista MS"));
    // A name the query does not have is an error and is not skipped, even when there is no flag to
    // set.
    EXPECT_ANY_THROW(TCF_Global_FormXE::SetFlagField(*q, {QStringLiteral("NAO_EXISTE")}, {}));
}

TEST_F(SetFlagTest, ConsultFormTitleClickAddsTheMarkersToAStatementWithout)
{
    db::Query lista;
    lista.setDatabaseName(QStringLiteral("Data_Base"));
    lista.sql() << QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KOLVA_FIS.EMPRESA");
    lista.open();
    db::DataSource fonte(&lista);
    TF_Consult_Form5 consulta;
    auto *grade = new ui::DbGrid(consulta.clientArea());
    grade->setDataSource(&fonte, {{QStringLiteral("CODIGO_EMPRESA")}, {QStringLiteral("RAZAO_SOCIAL")}});
    consulta.CliqueTitulo(grade, 1);
    // The second click finds the markers already there: the statement must still hold one of each
    // and a single ORDER BY line.
    consulta.CliqueTitulo(grade, 1);
    EXPECT_EQ(lista.sql().lines(),
              (QStringList{QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KOLVA_FIS.EMPRESA"),
                           QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                           QStringLiteral("ORDER BY \"RAZAO_SOCIAL\"")}));
    lista.first();
    EXPECT_EQ(lista.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 3); // "Comercial ..." first
    // Deleting a Qt child takes it off its parent, so the form does not delete the grid again.
    delete grade;
}
