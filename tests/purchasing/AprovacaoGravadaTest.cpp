// The approval of a purchase order decides on the order as stored: another
// workstation may have changed its items after the approver's screen read
// them, and the approval limit is checked again against the stored total
// within the approval itself.
#include "purchasing/AprovacaoCompra.h"

#include "platform/db/DbError.h"
#include "tests/enterprise/EnterpriseFixture.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>

#include <thread>

using namespace kolva;

namespace {

class AprovacaoGravadaTest : public EnterpriseTest {
protected:
    // Order 1 as the approver's screen shows it: 3,480.00 of packaging
    // (family 10, group 1), within KOLVA's company limit of 5,000.00.
    purchasing::PedidoAprovacao naTela()
    {
        purchasing::PedidoAprovacao p;
        p.empresa = 1;
        p.familia = 10;
        p.grupo = 1;
        p.valorTotal = 3480;
        p.usuario = QStringLiteral("KOLVA");
        return p;
    }
    QString aprovado()
    {
        return scalar(*session, QStringLiteral("SELECT COALESCE(APROVADO, '-') FROM KOLVA_MAT.ORDEM_COMPRA "
                                               "WHERE SEQUENCIAL_ORDEM_COMPRA = 1"))
            .toString();
    }
    static QString ano() { return QString::number(QDate::currentDate().year()); }
};

const char *const kRecusa = "OPERAÇÃO NÃO PERMITIDA! O valor gravado da Ordem de Compra ultrapassa a alçada de aprovação";

} // namespace

TEST_P(AprovacaoGravadaTest, TheLimitIsCheckedAgainstTheStoredTotal)
{
    struct Caso {
        const char *nome;
        const char *outraEstacao; // %1: the year of the orders
        bool aprova;
    } casos[] = {
        {"nothing changed", "", true},
        {"an item raised past the limit",
         "UPDATE KOLVA_MAT.ITEM_COMPRA SET QUANTIDADE = 1000, VALOR_TOTAL = 4500 WHERE ID_ITEM_COMPRA = 1", false},
        {"an item added past the limit, the order's total not saved yet",
         "INSERT INTO KOLVA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, "
         "QUANTIDADE, VALOR_UNITARIO, TIPO_IPI, VALOR_TOTAL) VALUES (90, %1, 1, 2001, 10, 200, 'P', 2000)",
         false},
        {"the IPI of an item counts",
         "UPDATE KOLVA_MAT.ITEM_COMPRA SET VALOR_IPI = 1520.01 WHERE ID_ITEM_COMPRA = 1", false},
        {"freight counts, up to the limit",
         "UPDATE KOLVA_MAT.ORDEM_COMPRA SET FRETE = 1520 WHERE SEQUENCIAL_ORDEM_COMPRA = 1", true},
        {"an item raised, with the order's discount keeping it within the limit",
         "UPDATE KOLVA_MAT.ITEM_COMPRA SET QUANTIDADE = 1000, VALOR_TOTAL = 4500 WHERE ID_ITEM_COMPRA = 1; "
         "UPDATE KOLVA_MAT.ORDEM_COMPRA SET DESCONTO = 20, TIPO_DESCONTO = 'P' WHERE SEQUENCIAL_ORDEM_COMPRA = 1",
         true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        ASSERT_TRUE(purchasing::VerificaAlcadaAprovacao(*session, naTela())) << "the screen's check passes";
        if (*c.outraEstacao) {
            auto outra = open();
            outra->executeScript(QString::fromUtf8(c.outraEstacao).arg(ano()));
        }
        if (c.aprova) {
            EXPECT_NO_THROW(purchasing::aprovaOrdemCompra(*session, 1, QStringLiteral("KOLVA")));
            EXPECT_EQ(aprovado(), QStringLiteral("S"));
        } else {
            try {
                purchasing::aprovaOrdemCompra(*session, 1, QStringLiteral("KOLVA"));
                ADD_FAILURE() << "approved past the limit";
            } catch (const db::DbError &e) {
                EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(kRecusa))) << e.message().toStdString();
            }
            EXPECT_EQ(aprovado(), QStringLiteral("-"));
            EXPECT_EQ(scalar(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA WHERE APROVADO IS NOT NULL "
                                                      "AND NUMERO_ORDEM_COMPRA = 1 AND ANO_ORDEM_COMPRA = %1")
                                           .arg(ano()))
                          .toInt(),
                      0);
        }
    }
}

// The other workstation's change is still open when the approval starts: the
// approval waits for it and decides on what it wrote.
// On the server: the embedded engine lets one workstation write at a time.
class AprovacaoGravadaServidorTest : public AprovacaoGravadaTest {};

TEST_P(AprovacaoGravadaServidorTest, AnApprovalWaitsForAnItemChangeUnderWay)
{
    auto outra = open();
    outra->startTransaction();
    outra->execute(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET QUANTIDADE = 1000, VALOR_TOTAL = 4500 "
                                  "WHERE ID_ITEM_COMPRA = 1"));
    ASSERT_TRUE(purchasing::VerificaAlcadaAprovacao(*session, naTela()));
    QString erro;
    std::thread aprovacao([&] {
        try {
            purchasing::aprovaOrdemCompra(*session, 1, QStringLiteral("KOLVA"));
        } catch (const std::exception &e) {
            erro = QString::fromUtf8(e.what());
        }
    });
    // Once the approval waits for the item, the other commits.
    auto observador = open();
    QElapsedTimer espera;
    espera.start();
    while (observador->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND wait_event_type = 'Lock'"))
               .toInt()
               == 0
           && espera.elapsed() < 20000)
        QThread::msleep(20);
    outra->commit();
    aprovacao.join();
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8(kRecusa))) << erro.toStdString();
    EXPECT_EQ(aprovado(), QStringLiteral("-"));
}

KOLVA_ON_BOTH_ENGINES(AprovacaoGravadaTest);
INSTANTIATE_TEST_SUITE_P(Server, AprovacaoGravadaServidorTest, ::testing::Values(kolva::test::Engine::PostgreSQL),
                         kolva::test::engineName);
