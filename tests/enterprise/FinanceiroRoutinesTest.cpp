// The finance functions of the stand-in against the demo's fixture rows
// (invoice 108 worth 20,900.00 with movements of 5,000, 3,000 and 2,000;
// contract 1 binding 50,000), called and used inside SQL.
#include "EnterpriseFixture.h"

#include <QDate>
#include <cmath>

namespace {

qint64 cents(const QVariant &v)
{
    return std::llround(v.toDouble() * 100);
}

} // namespace

TEST_F(EnterpriseTest, FinanceFunctionsGiveTheFixtureBalances)
{
    const QString mov = QStringLiteral("KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.");
    const QDate hoje = session->serverNow().date();
    const QDate invoice = QDate::fromString(
        session->scalar(QStringLiteral("SELECT DATA_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 108")).toString(), Qt::ISODate);
    struct Caso {
        const char *nome;
        QString funcao;
        QVariantList args;
        qint64 centavos; // -1: null
    };
    const Caso casos[] = {
        {"valor da invoice", QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), {108}, 2090000},
        {"saldo do contrato", mov + QStringLiteral("RETORNA_SALDO_CONTRATO"), {0, 1}, 4200000},
        {"saldo do contrato sem o proprio movimento", mov + QStringLiteral("RETORNA_SALDO_CONTRATO"), {2, 1}, 4500000},
        {"contrato inexistente", mov + QStringLiteral("RETORNA_SALDO_CONTRATO"), {0, 99}, -1},
        {"saldo financeiro hoje", mov + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC"), {0, 108, hoje}, 1090000},
        // Before the invoice's date only the advance (ten days before) counts.
        {"saldo financeiro na vespera", mov + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC"), {0, 108, invoice.addDays(-1)}, 1590000},
        {"saldo de aplicacao", mov + QStringLiteral("RETORNA_SALDO_APLICACAO"), {108, 3}, 1290000},
        {"invoice inexistente", mov + QStringLiteral("RETORNA_SALDO_APLICACAO"), {999, 0}, -1},
        {"recebimento em reais", QStringLiteral("KOLVA_FIN.PKG_RECEBIMENTO_FATURA.VALOR_RECEBIMENTO_MOEDA"), {1}, 1503600},
        {"titulo pago", QStringLiteral("KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO"), {1}, 30000},
        {"titulo em aberto", QStringLiteral("KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO"), {1}, 52040},
        {"conta com filhas", QStringLiteral("KOLVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), {3100}, 100},
        {"conta sem filhas", QStringLiteral("KOLVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"), {3101}, 0},
        // Note 4501 serves two invoices: half of its 1,800.00 on account 3101.
        {"rateio de nota dividida", QStringLiteral("KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE"), {108, 3101, 900}, 90000},
        {"rateio de nota de uma invoice", QStringLiteral("KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE"), {108, 3102, 901}, 65000},
        {"nota de outra invoice", QStringLiteral("KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE"), {112, 3102, 901}, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QVariant chamada = session->call(c.funcao, c.args);
        if (c.centavos < 0) {
            EXPECT_TRUE(chamada.isNull());
            continue;
        }
        EXPECT_EQ(cents(chamada), c.centavos);
        // The same inside a statement.
        QStringList marcas;
        for (int i = 0; i < c.args.size(); ++i)
            marcas << QStringLiteral(":P%1").arg(i);
        QString nome = c.funcao;
        EXPECT_EQ(cents(scalar(*session, QStringLiteral("SELECT %1(%2)").arg(nome.replace(u'.', u'_'), marcas.join(u',')), c.args)),
                  c.centavos);
    }
}

TEST_F(EnterpriseTest, TheInvoiceStatusFollowsItsLatestHistoryEntry)
{
    auto situacao = [&] {
        return session->scalar(QStringLiteral("SELECT ID_SITUACAO_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 108"));
    };
    EXPECT_EQ(situacao().toInt(), 2);
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_HISTORICO (ID_ORDEM_VENDA_HISTORICO, ID_INVOICE, DATA, "
                                    "ID_SITUACAO_INVOICE) VALUES (50, 108, '2099-01-01', 4)"));
    EXPECT_EQ(situacao().toInt(), 4);
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_HISTORICO SET DATA = '1999-01-01' WHERE ID_ORDEM_VENDA_HISTORICO = 50"));
    EXPECT_EQ(situacao().toInt(), 2);
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_INVOICE = 108"));
    EXPECT_TRUE(situacao().isNull());
}
