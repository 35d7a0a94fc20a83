// The order editor's tabs "Financeiro" (contracts bound to the invoices,
// the summary, the interest titles, the discounts) and "Ordens Pagamento",
// and the summary's worked numbers.
#include "EditorFixture.h"

#include "exportorders/finance/AbaFinanceiro.h"
#include "exportorders/finance/AbaOrdensPagamento.h"
#include "exportorders/finance/DescontosOrdem.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/ResumoFinanceiro.h"
#include "exportorders/finance/TF_OrdemVendaExportacaoDetalheDesconto.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QDialog>
#include <QLabel>
#include <QTabWidget>

using namespace kolva;
using namespace kolva::exportorders;
using kolva::test::GridDriver;

namespace {

// Order 112 (company 3, US$, 30 % in advance; items worth 46,850.00): its
// invoice 112 has an advance of 4,000.00 on contract 3 (settled, received
// at 5.1) and an application of 800.00 on contract 5; payment orders of
// 4,000.00 (advance) and 800.00 (balance) with a fee of 45.50 and interest
// of 12.30; an interest title of 820.40 with 300.00 paid; a discount of
// 250.00 on title TR-112 at 4.9551.
class FinanceiroOrdemTest : public OnEngines<EditorOrdemTest> {
protected:
    // Order 112 belongs to company 3, so the list is set to that company before the order is
    // opened. `passos` runs with the editor on the tab `aba`, and the tests reach the tabs'
    // objects from inside it.
    void naOrdem112(QWidget *aba, const std::function<void()> &passos)
    {
        lista->escolheEmpresa(3);
        lista->RdBtnAmbas->click();
        naOrdem(112, aba, passos);
    }
    qint64 c(const QVariant &v) { return centavos(v); }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    // Selecting the old text makes the typing replace it, as with a proposed rate. Moving the
    // focus to `proximo` then triggers what the dialog does when a field is left.
    static void digitaESai(QWidget *edit, const QString &texto, QWidget *proximo)
    {
        edit->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(edit))
            e->selectAll();
        QTest::keyClicks(edit, texto);
        proximo->setFocus();
    }
    // The discount dialog of a new discount, with the steps.
    void noDialogo(const std::function<void(TF_OrdemVendaExportacaoDetalheDesconto &)> &passos)
    {
        // Registered before the button is clicked, because the dialog opens and closes within that
        // click.
        script.onModal([&](QDialog &d) {
            showActive(d);
            auto &dlg = static_cast<TF_OrdemVendaExportacaoDetalheDesconto &>(d);
            passos(dlg);
            // Steps that saved have closed the dialog. Otherwise it is left with the answer No, so
            // a refused or unfinished discount is not stored.
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                dlg.B_Sair->click();
            }
        });
        // Reaches the button through the open editor, so this can be called just inside the steps
        // of `naOrdem112`.
        editor->abaFinanceiro->descontos->b_AdicionaDesconto->click();
    }
};

} // namespace

// Calls the calculation without a screen and compares whole cents. The items are replaced by one
// round amount, while the payment orders of order 112 stay as they were.
TEST_P(FinanceiroOrdemTest, TheSummaryWorksOnDecimalValues)
{
    // One item of 1,000 x 10.00 and 30 % in advance: 3,000.00 and 7,000.00.
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 112"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, "
                                    "QUANTIDADE, VALOR_UNITARIO) VALUES (9001, 112, 1, 1000, 10)"));
    const ResumoFinanceiro r = calculaResumoFinanceiro(*session, 112);
    EXPECT_EQ(r.estimadoPrevisto.cents(), 1000000);
    EXPECT_EQ(r.adtoPrevisto.cents(), 300000);
    EXPECT_EQ(r.saldoPrevisto().cents(), 700000);
    // Comes from the payment orders, so it stays at 4,000.00 although the planned advance is now
    // 3,000.00. Planned and received amounts are worked out apart.
    EXPECT_EQ(r.adtoRecebido.cents(), 400000);
    EXPECT_EQ(r.saldoRecebidoOp.cents(), 80000);
    // What is still to come: 10,000.00 - 4,000.00 - 800.00 = 5,200.00.
    EXPECT_EQ(r.saldoRecebido().cents(), 1000000 - 400000 - 80000);
    EXPECT_EQ(r.movDebito.cents(), 4550);
    EXPECT_EQ(r.movCredito.cents(), 1230);
    // Net of the payment orders: 4,800.00 less the fee of 45.50 plus the interest of 12.30 =
    // 4,766.80.
    EXPECT_EQ(r.totalLiquidoOp().cents(), 400000 + 80000 - 4550 + 1230);
    // The same fee and interest applied to the order's whole value: 10,000.00 - 45.50 + 12.30 =
    // 9,966.80.
    EXPECT_EQ(r.totalLiquido().cents(), 1000000 - 4550 + 1230);
    // An order with neither items, payment form nor payment orders shows zeros.
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 101"));
    // The advance percentage comes with the payment form. With it null and no items left, the sums
    // have no rows to work on and must still give 0.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_FORMA_PAGAMENTO_EXPORTACAO = NULL WHERE ID_ORDEM_VENDA = 101"));
    const ResumoFinanceiro vazio = calculaResumoFinanceiro(*session, 101);
    for (rtl::Currency v : {vazio.estimadoPrevisto, vazio.adtoPrevisto, vazio.saldoPrevisto(), vazio.adtoRecebido,
                            vazio.saldoRecebido(), vazio.totalLiquidoOp()})
        EXPECT_EQ(v.cents(), 0);
}

TEST_P(FinanceiroOrdemTest, TheFinanceTabShowsContractsSummaryTitlesAndDiscounts)
{
    naOrdem112(editor->TabFinanceiro, [&] {
        AbaFinanceiro &f = *editor->abaFinanceiro;
        ASSERT_EQ(f.Q_ContratoCambio->recordCount(), 2);
        // The two rows are told apart by amount, so the test does not depend on their order.
        ASSERT_TRUE(f.Q_ContratoCambio->locate(QStringLiteral("VALOR"), 4000));
        auto v = [&](const char *campo) { return c(f.Q_ContratoCambio->fieldByName(QLatin1String(campo)).value()); };
        EXPECT_EQ(v("VALOR_ORIGINAL"), 1982040);          // 4,000 x 4.9551
        EXPECT_EQ(v("VALOR_LIQUIDACAO_MOEDA"), 2040000);  // received 4,000 x 5.1
        // Exchange gain in reais: 20,400.00 received less 19,820.40 at the original rate = 579.60.
        EXPECT_EQ(v("VARIACAO_CAMBIO"), 57960);
        // In the row this column is in the contract's currency, 4,000.00, while its footer below
        // holds reais. The footer is therefore not the sum of the cells above it.
        EXPECT_EQ(v("VALOR_LIQUIDACAO_MOV"), 400000);
        // Under "Valor Liquidação" the total in reais of the two bound values:
        // 4,000 x 4.9551 = 19,820.40 and 800 x 5.1234 = 4,098.72.
        EXPECT_EQ(GridDriver(*f.grdContratoCambio).footerText(QStringLiteral("VALOR_LIQUIDACAO_MOV")),
                  QStringLiteral("23.919,12"));
        // The advance of 4,000.00 and the application of 800.00, both in US$.
        EXPECT_EQ(f.lblTotalVinculado->text(), QStringLiteral("4.800,00"));
        // The invoices' value less what is bound, right before the tab
        // "Invoices" was ever shown: INV-112's lines 650 x 5.5 + 1,150 x 6.5
        // + 1,650 x 7.5 = 23,425.00, less 4,800.00.
        EXPECT_EQ(f.lblSaldo->text(), QStringLiteral("18.625,00"));
        // The summary labels end with a space, which is part of the compared text.
        EXPECT_EQ(f.lblEstimadoPrevisto->text(), QStringLiteral("46.850,00 "));
        // 30 % of 46,850.00 is 14,055.00, which leaves 32,795.00 as the planned balance.
        EXPECT_EQ(f.lblAdtoPrevisto->text(), QStringLiteral("14.055,00 "));
        EXPECT_EQ(f.lblSaldoPrevisto->text(), QStringLiteral("32.795,00 "));
        EXPECT_EQ(f.lblAdtoRecebido->text(), QStringLiteral("4.000,00 "));
        // 46,850.00 less the 4,000.00 and 800.00 already received. It starts from the order's
        // items, whereas `lblSaldo` above starts from the invoices' lines.
        EXPECT_EQ(f.lblSaldoRecebido->text(), QStringLiteral("42.050,00 "));
        ASSERT_EQ(f.Q_TitulosPagarJurosContrato->recordCount(), 1);
        // The title's 820.40 less the 300.00 paid = 520.40 open.
        EXPECT_EQ(c(f.Q_TitulosPagarJurosContrato->fieldByName(QStringLiteral("VALOR_ABERTO")).value()), 52040);
        EXPECT_EQ(c(f.Q_TitulosPagarJurosContrato->fieldByName(QStringLiteral("VALOR_LIQUIDADO")).value()), 30000);
        EXPECT_EQ(f.Q_TitulosPagarJurosContrato->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString(),
                  QStringLiteral("Despachos Aduaneiros Santos Ltda"));
        db::Query &d = *f.descontos->Q_Desconto;
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_EQ(d.fieldByName(QStringLiteral("NUMERO_TITULO")).asString(), QStringLiteral("TR-112"));
        // The half cent is rounded up, from 1,238.775 to 1,238.78.
        EXPECT_EQ(c(d.fieldByName(QStringLiteral("VALOR_MOEDA_NACIONAL")).value()), 123878); // 250 x 4.9551 = 1,238.775
        // The value the balance took is the one the invoice grid sums.
        editor->PageControl1->setCurrentWidget(editor->TabInvoices);
        EXPECT_EQ(editor->abaInvoices->cxGrid1->footerText(QStringLiteral("VALOR_MOEDA_VENDA")), QStringLiteral("23.425,00"));
    });
    // The finance tab was loaded once for the whole visit.
    EXPECT_EQ(editor->carregamentos(editor->TabFinanceiro), 1);
}

TEST_P(FinanceiroOrdemTest, ThePaymentOrdersTabShowsTheCurrentOrdersDetails)
{
    naOrdem112(editor->tabOrdensPagamento, [&] {
        AbaOrdensPagamento &p = *editor->abaOrdensPagamento;
        EXPECT_TRUE(p.pnlResumoFinanceiroOP->isVisible());
        ASSERT_EQ(p.Q_OrdensPagamento->recordCount(), 2);
        EXPECT_EQ(p.lblAdiantamentos->text(), QStringLiteral("Adiantamentos (US$)"));
        EXPECT_EQ(p.lblValorAdiantamentos->text(), QStringLiteral("4.000,00 "));
        EXPECT_EQ(p.lblValorSaldoBalance->text(), QStringLiteral("800,00 "));
        EXPECT_EQ(p.lblValorMovDebito->text(), QStringLiteral("45,50 "));
        EXPECT_EQ(p.lblValorMovCredito->text(), QStringLiteral("12,30 "));
        // 4,000.00 + 800.00 - 45.50 + 12.30 = 4,766.80, the same net value that the summary gives
        // for the payment orders.
        EXPECT_EQ(p.lblValorTotalLiquido->text(), QStringLiteral("4.766,80 "));
        EXPECT_EQ(p.qryResumoFinanceiroHistorico->recordCount(), 2);
        // The first payment order: the advance with its contract and the fee.
        p.Q_OrdensPagamento->first();
        ASSERT_EQ(p.qryOPInvoice->recordCount(), 1);
        EXPECT_EQ(p.qryOPInvoice->fieldByName(QStringLiteral("DESCRICAO_CLASSE")).asString(), QStringLiteral("Adiantamento"));
        EXPECT_EQ(p.qryInvoiceContrato->fieldByName(QStringLiteral("NUMERO_CONTRATO")).asString(), QStringLiteral("ACC-2026-003"));
        ASSERT_EQ(p.qryMovimentacaoFinanceira->recordCount(), 1);
        EXPECT_EQ(p.qryMovimentacaoFinanceira->fieldByName(QStringLiteral("DESC_TIPO_ESPECIE")).asString(), QStringLiteral("DEB"));
        EXPECT_EQ(p.qryMovimentacaoFinanceira->fieldByName(QStringLiteral("NUMERO_CONTA")).asString(), QStringLiteral("45012-7"));
        // Clicking the second shows its balance item and the interest received.
        GridDriver g(*p.grdOrdensPagamento);
        // Row 1 is the second order, since grid rows count from 0. The click alone must move the
        // record and read the details again.
        g.click(g.cell(1, QStringLiteral("NUMERO_ORDEM_PAGAMENTO")));
        EXPECT_EQ(p.qryOPInvoice->fieldByName(QStringLiteral("DESCRICAO_CLASSE")).asString(), QStringLiteral("Saldo"));
        EXPECT_EQ(p.qryMovimentacaoFinanceira->fieldByName(QStringLiteral("DESC_TIPO_ESPECIE")).asString(), QStringLiteral("CRE"));
        EXPECT_EQ(p.qryMovimentacaoFinanceira->fieldByName(QStringLiteral("NUMERO_CONTA")).asString(), QStringLiteral("88103-0"));
    });
}

TEST_P(FinanceiroOrdemTest, ADiscountFindsItsInvoiceAndTitleAndIsWrittenAtOnce)
{
    naOrdem112(editor->TabFinanceiro, [&] {
        DescontosOrdem &d = *editor->abaFinanceiro->descontos;
        struct Caso { const char *invoice, *titulo; QString mensagem; };
        // The first invoice belongs to another order. The second is right, but the title belongs
        // to invoice 108, so the title is checked against the invoice and not just for existence.
        const Caso recusas[] = {
            {"INV-108", "TR-108", QStringLiteral("Invoice inexistente ou não pertence a esta ordem de venda !")},
            {"INV-112", "TR-108", QStringLiteral("Título inexistente ou não pertence a invoice informada !")},
        };
        for (const Caso &r : recusas) {
            script.clear();
            noDialogo([&](TF_OrdemVendaExportacaoDetalheDesconto &dlg) {
                // Filled in the order a user would: the title is looked up within the invoice, so
                // the invoice has to be entered before it.
                digitaESai(dlg.edtInvoice, QLatin1String(r.invoice), dlg.edtTitulo);
                digitaESai(dlg.edtTitulo, QLatin1String(r.titulo), dlg.edtValor);
                digitaESai(dlg.edtValor, QStringLiteral("100"), dlg.edtTaxa);
                dlg.B_Grava->click();
                EXPECT_TRUE(dlg.isVisible());
                EXPECT_EQ(script.messages().empty() ? QString() : script.messages().back().text, r.mensagem);
            });
        }
        // Just the discount that was there before; neither refusal stored a row.
        EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO")).toInt(), 1);
        script.clear();
        noDialogo([&](TF_OrdemVendaExportacaoDetalheDesconto &dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Detalhes Desconto"));
            EXPECT_EQ(dlg.lblMoeda->text(), QStringLiteral("US$"));
            EXPECT_EQ(dlg.edtTaxa->text(), QStringLiteral("4,95510")); // the currency's latest quotation
            digitaESai(dlg.edtInvoice, QStringLiteral("INV-112"), dlg.edtTitulo);
            digitaESai(dlg.edtTitulo, QStringLiteral("TR-112"), dlg.edtValor);
            digitaESai(dlg.edtValor, QStringLiteral("100"), dlg.edtTaxa);
            // 100 x 4.9551 = 495.51, worked out when the amount was left and before anything is
            // saved.
            EXPECT_EQ(c(d.Q_Desconto->fieldByName(QStringLiteral("VALOR_MOEDA_NACIONAL")).value()), 49551);
            // Given a time of day on purpose, so that the check further down can show that the
            // stored date is cut to midnight.
            d.Q_Desconto->fieldByName(QStringLiteral("DATA_TAXA_CAMBIO")).setAsDateTime(QDateTime(QDate(2026, 5, 4), QTime(15, 30)));
            dlg.B_Grava->click();
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_TRUE(script.messages().empty());
        // Reads one column of the discount just written. New rows have ids from 100 up, which
        // leaves out the one that was there before.
        auto novo = [&](const char *coluna) {
            return banco(QStringLiteral("SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO WHERE ID_ORDEM_VENDA_DESCONTO >= 100")
                             .arg(QLatin1String(coluna)));
        };
        EXPECT_EQ(novo("ID_INVOICE").toInt(), 112);
        EXPECT_EQ(novo("SEQUENCIAL_TITULO_RECEBER").toInt(), 112);
        EXPECT_EQ(novo("VALOR").toDouble(), 100.0);
        EXPECT_EQ(novo("DATA_TAXA_CAMBIO").toDateTime(), QDateTime(QDate(2026, 5, 4), QTime(0, 0))); // the day only
        // The rate changed in the grid: the national value and its footer follow.
        GridDriver g(*d.DTV_Desconto);
        ASSERT_TRUE(d.Q_Desconto->locate(QStringLiteral("VALOR"), 100));
        // Taken before the typing and turned from a record number, counted from 1, into a grid
        // row, counted from 0.
        const int linha = d.Q_Desconto->recNo() - 1;
        ASSERT_TRUE(g.type(g.cell(linha, QStringLiteral("VALOR_TAXA_CAMBIO")), QStringLiteral("5")));
        // 1,238.78 of the first discount plus 100 x 5 = 500.00 of the new one, so the footer shows
        // 1,738.78.
        EXPECT_EQ(c(g.footer(QStringLiteral("VALOR_MOEDA_NACIONAL"))), 123878 + 50000);
    });
}

TEST_P(FinanceiroOrdemTest, WithoutAQuotationForTodayANewDiscountHasRateZero)
{
    // A currency added without any quotation, so the search for a rate finds no row. The order is
    // switched to it before the editor opens and reads the order.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.INDICE (CODIGO_INDICE, DESCRICAO_MOEDA, CIFRA) VALUES (9, 'IENE', '¥')"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_MOEDA = 9 WHERE ID_ORDEM_VENDA = 112"));
    naOrdem112(editor->TabFinanceiro, [&] {
        noDialogo([&](TF_OrdemVendaExportacaoDetalheDesconto &dlg) {
            db::Query &q = *editor->abaFinanceiro->descontos->Q_Desconto;
            // The missing quotation gives 0 and the dialog still opens. 100 x 0 then gives a
            // national value of 0, while the rate's date is today's all the same.
            EXPECT_EQ(c(q.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).value()), 0);
            digitaESai(dlg.edtValor, QStringLiteral("100"), dlg.edtTaxa);
            EXPECT_EQ(c(q.fieldByName(QStringLiteral("VALOR_MOEDA_NACIONAL")).value()), 0);
            EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_TAXA_CAMBIO")).asDate(), session->serverNow().date());
        });
    });
}

// In GoogleTest a `TEST_P` body runs only through an instantiation of its fixture, which this line
// supplies. A new `TEST_P` on this fixture is picked up without another line here.
KOLVA_SCREENS_ON_BOTH_ENGINES(FinanceiroOrdemTest);
