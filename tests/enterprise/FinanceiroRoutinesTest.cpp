// The finance functions of the stand-in against the demo's fixture rows,
// called and used inside SQL. Invoice 108 (1.5 % commission) has one
// container with two lines, 600 x 5.50 = 3,300.00 and 1,100 x 6.50 =
// 7,150.00, so it is worth 10,450.00; its movements: advance 1 of 5,000 (ten
// days before the invoice), applications 2 of 3,000 (on the invoice's date)
// and 3 of 2,000 (the day after). Contract 1 binds 50,000.
#include "EnterpriseFixture.h"

#include <QDate>
#include <cmath>

namespace {

// Compares money as whole cents, so tiny errors in the double do not matter: 368.2500001 still
// gives 36825. Null also gives 0, so where null and zero mean different things the caller must
// test isNull() itself.
qint64 cents(const QVariant &v)
{
    return std::llround(v.toDouble() * 100);
}

} // namespace

TEST_P(EnterpriseTest, FinanceFunctionsGiveTheFixtureBalances)
{
    const QString mov = QStringLiteral("KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.");
    // Today comes from the server's clock, the one the database itself goes by, not from the
    // machine running the test.
    const QDate hoje = session->serverNow().date();
    // Read from the row so that the case for the day before follows the demo data, whatever date
    // it holds.
    const QDate invoice = QDate::fromString(
        session->scalar(QStringLiteral("SELECT DATA_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 108")).toString(), Qt::ISODate);
    // Expected results are in cents. -1 can stand for null because no case here expects a negative
    // amount.
    struct Caso {
        const char *nome;
        QString funcao;
        QVariantList args;
        qint64 centavos; // -1: null
    };
    // The contract cases differ by 3,000.00, the amount of movement 2: the movement given is left
    // out of the sum, and 0 leaves out none. Mind the argument order: RETORNA_SALDO_CONTRATO takes
    // that movement first, RETORNA_SALDO_APLICACAO takes it second. A null date gives the same
    // balance as today. POSSUI_FILHOS returns a flag, so its 1 appears here as 100 once cents()
    // has scaled it.
    const Caso casos[] = {
        {"valor da invoice", QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), {108}, 1045000},
        {"saldo do contrato", mov + QStringLiteral("RETORNA_SALDO_CONTRATO"), {0, 1}, 4200000},
        {"saldo do contrato sem o proprio movimento", mov + QStringLiteral("RETORNA_SALDO_CONTRATO"), {2, 1}, 4500000},
        {"contrato inexistente", mov + QStringLiteral("RETORNA_SALDO_CONTRATO"), {0, 99}, -1},
        // (10,450 - 5,000) less 1.5 % = 5,450.00 - 81.75 = 5,368.25; less the
        // applications 3,000 + 2,000: 368.25.
        {"saldo financeiro hoje", mov + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC"), {0, 108, hoje}, 36825},
        {"saldo financeiro sem data", mov + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC"), {0, 108, QVariant()}, 36825},
        // Before the invoice's date only the advance counts.
        {"saldo financeiro na vespera", mov + QStringLiteral("RETORNA_SALDO_INVOICE_FINANC"), {0, 108, invoice.addDays(-1)}, 536825},
        {"saldo de aplicacao", mov + QStringLiteral("RETORNA_SALDO_APLICACAO"), {108, 0}, 36825},
        // Without application 3: 5,368.25 - 3,000 = 2,368.25.
        {"saldo de aplicacao sem a propria", mov + QStringLiteral("RETORNA_SALDO_APLICACAO"), {108, 3}, 236825},
        // Without the advance the commission is on the whole 10,450.00:
        // 10,450.00 - 156.75 - 5,000.00 = 5,293.25.
        {"saldo de aplicacao sem o adiantamento", mov + QStringLiteral("RETORNA_SALDO_APLICACAO"), {108, 1}, 529325},
        // Invoice 112: 650 x 5.50 + 1,150 x 6.50 + 1,650 x 7.50 = 23,425.00;
        // less the advance 4,000 = 19,425.00, less 1.5 % (291.375) and the
        // application 800: 18,333.625, rounded once to 18,333.63.
        {"saldo com meio centavo", mov + QStringLiteral("RETORNA_SALDO_APLICACAO"), {112, 0}, 1833363},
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
        // Must come before cents(), which would turn the null into 0. These cases stop here and
        // are not repeated inside a statement.
        if (c.centavos < 0) {
            EXPECT_TRUE(chamada.isNull());
            continue;
        }
        EXPECT_EQ(cents(chamada), c.centavos);
        // The same inside a statement.
        QStringList marcas;
        // Builds :P0, :P1 and so on, one marker for each argument, in the order in which the
        // fixture's scalar() fills them.
        for (int i = 0; i < c.args.size(); ++i)
            marcas << QStringLiteral(":P%1").arg(i);
        // A copy, because replace() changes the string in place and the case is const. Inside SQL
        // the dots become underscores: KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE is called as
        // KOLVA_VEN_PKG_INVOICE_VALOR_INVOICE.
        QString nome = c.funcao;
        EXPECT_EQ(cents(scalar(*session, QStringLiteral("SELECT %1(%2)").arg(nome.replace(u'.', u'_'), marcas.join(u',')), c.args)),
                  c.centavos);
    }
}

TEST_P(EnterpriseTest, TheInvoiceValueTakesWhatEachLineShipped)
{
    // Invoice 108's line of 600 at 5.50 changed, the other (1,100 x 6.50 =
    // 7,150.00) kept.
    struct Caso {
        const char *nome;
        const char *tipo;
        // A null QVariant is stored as SQL null and stands for a line that has not shipped in that
        // measure.
        QVariant pesoExpedido, quantidadeExpedida;
        qint64 centavos;
    };
    // Type P goes by shipped weight and type C by shipped units, and each falls back to the
    // ordered 600, not to the other measure. So with 590 units shipped, P without a weight still
    // gives 600 x 5.50 = 3,300.00, while C gives 590 x 5.50 = 3,245.00 and ignores the weight of
    // 1000.
    const Caso casos[] = {
        // 598.456 kg cut to 598.45; x 5.50 = 3,291.475, rounded 3,291.48.
        {"peso expedido", "P", 598.456, QVariant(), 329148 + 715000},
        {"peso sem expedicao usa a quantidade", "P", QVariant(), 590, 330000 + 715000},
        {"unidades expedidas", "C", 1000, 590, 324500 + 715000},
        {"unidades sem expedicao usam a quantidade", "C", 1000, QVariant(), 330000 + 715000},
    };
    // The line is found by its price, which the update leaves alone, so each case hits the same
    // row. All three columns are set each time, so nothing carries over from the case before.
    const QString linha = QStringLiteral(
        "UPDATE KOLVA_VEN.CONTAINER_PRODUTO SET TIPO_UNIDADE = :T, PESO_EXPEDIDO = :P, QUANTIDADE_EXPEDIDO = :Q "
        "WHERE ID_CONTAINER = 108 AND VALOR = 5.5");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        kolva::db::Params p;
        p.add(QStringLiteral("T")).setValue(QString::fromLatin1(c.tipo));
        p.add(QStringLiteral("P")).setValue(c.pesoExpedido);
        p.add(QStringLiteral("Q")).setValue(c.quantidadeExpedida);
        session->execute(linha, p);
        EXPECT_EQ(cents(session->call(QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), {108})), c.centavos);
    }
    // Without lines the invoice is worth 0; an unknown one has no value.
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 108"));
    EXPECT_EQ(cents(session->call(QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), {108})), 0);
    // Needed beside the check above, since cents() gives 0 for null too: an invoice without lines
    // must return a real zero.
    EXPECT_FALSE(session->call(QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), {108}).isNull());
    EXPECT_TRUE(session->call(QStringLiteral("KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE"), {999}).isNull());
}

TEST_P(EnterpriseTest, AnInvoiceWithoutCommissionKeepsItsWholeBalance)
{
    // "Sem Comissão": 10,450.00 - 5,000.00 - 5,000.00 = 450.00 whatever the
    // percentage; another percentage: 5,450.00 - 3 % (163.50) - 5,000.00.
    const QString saldo = QStringLiteral("KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO");
    // The row's percentage stays as it was, so the balance can only come out whole if the type 'S'
    // switches the commission off.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET TIPO_COMISSAO = 'S' WHERE ID_INVOICE = 108"));
    EXPECT_EQ(cents(session->call(saldo, {108, 0})), 45000);
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET TIPO_COMISSAO = 'G', PERCENTUAL_COMISSAO = 3 WHERE ID_INVOICE = 108"));
    // The commission is taken after the advance but before the applications: 3 % of 5,450.00 is
    // 163.50, which leaves 286.50. Taken on the full 10,450.00 it would be 313.50 and leave
    // 136.50.
    EXPECT_EQ(cents(session->call(saldo, {108, 0})), 28650);
}

TEST_P(EnterpriseTest, TheInvoiceStatusFollowsItsLatestHistoryEntry)
{
    // Reads the column again at each call. The test writes only to the history table, never to
    // INVOICE, so the database itself has to keep the status in step.
    auto situacao = [&] {
        return session->scalar(QStringLiteral("SELECT ID_SITUACAO_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 108"));
    };
    EXPECT_EQ(situacao().toInt(), 2);
    // Dated far ahead so that it is later than the demo's own entries.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_HISTORICO (ID_ORDEM_VENDA_HISTORICO, ID_INVOICE, DATA, "
                                    "ID_SITUACAO_INVOICE) VALUES (50, 108, '2099-01-01', 4)"));
    EXPECT_EQ(situacao().toInt(), 4);
    // The same entry, now dated behind the others, loses its hold on the status: the latest is
    // decided by DATA, not by key or by order of insertion.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_HISTORICO SET DATA = '1999-01-01' WHERE ID_ORDEM_VENDA_HISTORICO = 50"));
    EXPECT_EQ(situacao().toInt(), 2);
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_INVOICE = 108"));
    // With no history left the status goes back to null instead of keeping its last value.
    EXPECT_TRUE(situacao().isNull());
}
