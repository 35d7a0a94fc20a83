// The commitments a purchase cost row may use, case by case, on the demo
// database: what each statement lets through and what it keeps out.
#include "purchasing/ContaContabilSql.h"

#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

using namespace kolva;
using purchasing::sql::CasoEmpenho;

namespace {

class ContaContabilSqlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        session = kolva::test::createDemoDatabase(dir.path());
    }
    // A case's statement (search or check) run with the values by parameter name.
    std::unique_ptr<db::Query> abre(CasoEmpenho caso, bool pesquisa, const QVariantMap &valores)
    {
        auto q = std::make_unique<db::Query>();
        q->setSession(session);
        q->sql() << purchasing::sql::empenhosPermitidos(caso, pesquisa);
        for (db::Param &p : q->params())
            p.setValue(valores.value(p.name().toUpper()));
        q->open();
        return q;
    }
    // The codes a case's search lists (second column), sorted.
    QStringList lista(CasoEmpenho caso, const QVariantMap &valores)
    {
        auto q = abre(caso, true, valores);
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->field(1).asString();
        out.sort();
        return out;
    }
    // Whether a case's check accepts one commitment.
    bool aceita(CasoEmpenho caso, QVariantMap valores, int empenho)
    {
        valores[QStringLiteral("EMPENHO")] = empenho;
        return !abre(caso, false, valores)->isEmpty();
    }
    void executa(const QString &sql) { session->execute(sql); }

    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
};

} // namespace

TEST_F(ContaContabilSqlTest, AnItemOfDirectApplicationTakesItsGroupsAccounts)
{
    const QVariantMap caixa{{QStringLiteral("MATERIAL"), 1001}};   // group 10/1: its own account 3201
    const QVariantMap rolamento{{QStringLiteral("MATERIAL"), 3001}}; // group 30/1: the list (3105)
    const QVariantMap detergente{{QStringLiteral("MATERIAL"), 2001}}; // group 20/1: any commitment
    EXPECT_EQ(lista(CasoEmpenho::GrupoMaterial, caixa), QStringList{QStringLiteral("3201")});
    EXPECT_EQ(lista(CasoEmpenho::GrupoMaterial, rolamento), QStringList{QStringLiteral("3105")});
    EXPECT_EQ(lista(CasoEmpenho::GrupoMaterial, detergente), (QStringList{QStringLiteral("3105"), QStringLiteral("3201")}));
    EXPECT_TRUE(aceita(CasoEmpenho::GrupoMaterial, caixa, 3201));
    EXPECT_FALSE(aceita(CasoEmpenho::GrupoMaterial, caixa, 3105));
    EXPECT_TRUE(aceita(CasoEmpenho::GrupoMaterial, rolamento, 3105));
    // An inactive commitment is never taken; the search also wants a group of kind 'D' or 'I'.
    executa(QStringLiteral("UPDATE KOLVA_GER.EMPENHO SET ATIVO = 0 WHERE CODIGO_EMPENHO = 3105"));
    EXPECT_FALSE(aceita(CasoEmpenho::GrupoMaterial, rolamento, 3105));
    executa(QStringLiteral("UPDATE KOLVA_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 2 WHERE CODIGO_EMPENHO = 3201"));
    EXPECT_TRUE(lista(CasoEmpenho::GrupoMaterial, caixa).isEmpty());
    EXPECT_TRUE(aceita(CasoEmpenho::GrupoMaterial, caixa, 3201));
}

TEST_F(ContaContabilSqlTest, TheUnifiedChartTakesLeafAccountsOfTheCompanyOrItsHeadCompany)
{
    const QVariantMap empresa1{{QStringLiteral("EMPRESA"), 1}};
    EXPECT_TRUE(aceita(CasoEmpenho::PlanoUnificado, empresa1, 3105));
    EXPECT_TRUE(aceita(CasoEmpenho::PlanoUnificado, empresa1, 3201));
    // Company 2 is a branch of company 1 (demo): the head company's accounts serve it.
    EXPECT_TRUE(aceita(CasoEmpenho::PlanoUnificado, {{QStringLiteral("EMPRESA"), 2}}, 3105));
    EXPECT_FALSE(aceita(CasoEmpenho::PlanoUnificado, {{QStringLiteral("EMPRESA"), 3}}, 3105));
    // An account with children only sums them; a commitment that is not financial is refused.
    executa(QStringLiteral("INSERT INTO KOLVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, DESCRICAO, CODIGO_EMPRESA, "
                           "CODIGO_CONTA_PAI) VALUES (904, 3106, 'Peças', 1, 901)"));
    EXPECT_FALSE(aceita(CasoEmpenho::PlanoUnificado, empresa1, 3105));
    executa(QStringLiteral("UPDATE KOLVA_GER.EMPENHO SET TIPO_EMPENHO_FINANCEIRO = 0 WHERE CODIGO_EMPENHO = 3201"));
    EXPECT_FALSE(aceita(CasoEmpenho::PlanoUnificado, empresa1, 3201));
}

TEST_F(ContaContabilSqlTest, OtherwiseTheCommitmentMustReachTheUsersCostObjects)
{
    // KOLVA's employee answers for cost objects 110 and 120; GERENTE's for none.
    const QVariantMap kolva{{QStringLiteral("EMPRESA"), 1}, {QStringLiteral("USUARIO"), QStringLiteral("KOLVA")}};
    const QVariantMap gerente{{QStringLiteral("EMPRESA"), 1}, {QStringLiteral("USUARIO"), QStringLiteral("GERENTE")}};
    EXPECT_EQ(lista(CasoEmpenho::EmpenhoUsuario, kolva), (QStringList{QStringLiteral("3105"), QStringLiteral("3201")}));
    EXPECT_TRUE(lista(CasoEmpenho::EmpenhoUsuario, gerente).isEmpty());
    EXPECT_FALSE(aceita(CasoEmpenho::EmpenhoUsuario, {{QStringLiteral("EMPRESA"), 3}, {QStringLiteral("USUARIO"), QStringLiteral("KOLVA")}},
                        3105));
    executa(QStringLiteral("DELETE FROM KOLVA_GER.OBJETO_CUSTO_FUNCIONARIO WHERE CODIGO_OBJETO_CUSTO = 110"));
    EXPECT_FALSE(aceita(CasoEmpenho::EmpenhoUsuario, kolva, 3105)); // reached only through object 110
    EXPECT_TRUE(aceita(CasoEmpenho::EmpenhoUsuario, kolva, 3201));  // still through 120
}
