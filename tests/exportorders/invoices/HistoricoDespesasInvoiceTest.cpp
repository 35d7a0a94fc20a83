// The invoice's history (status required, the invoice's status read back
// after each action, read-only under OSGT) and its expenses (forecast
// through the dialog with the eligible accounts, actual from the notes,
// the summary with a negative difference in red).
#include "InvoiceFinancasFixture.h"

#include "exportorders/invoices/AbaDespesasInvoice.h"
#include "exportorders/invoices/AbaHistoricoInvoice.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceHistorico.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/LevelGridModel.h"
#include "tests/support/GridDriver.h"
#include "tests/support/LinhaBanco.h"

#include <QDialog>
#include <QTreeView>
#include <QHeaderView>
#include <QApplication>

using namespace kolva;
using namespace kolva::exportorders;
using kolva::test::GridDriver;

namespace {

// Invoice 108: entries "Invoice emitida" (status 1) and, five days later,
// "Documentos originais..." (status 2, the invoice's status); forecast
// 1,500.00 on account 3101 and 800.00 on 3102; notes apportion 900.00 on
// 3101, 150.00 on 3103 and 650.00 on 3102.
class HistoricoDespesasTest : public OnEngines<InvoiceFinancasTest> {
protected:
    // The invoice is opened first, then the tabs are built on the shared context, and only then is
    // each tab opened to load its lists. A test that opens the invoice again afterwards keeps
    // using these same tab objects.
    void SetUp() override
    {
        InvoiceFinancasTest::SetUp();
        abreInvoice(108);
        historico = std::make_unique<AbaHistoricoInvoice>(&paginaHistorico, contexto);
        despesas = std::make_unique<AbaDespesasInvoice>(&paginaDespesas, contexto);
        historico->abre();
        despesas->abre();
    }
    // The tabs were built on the base fixture's context, so they are released before the base
    // takes its own state down.
    void TearDown() override
    {
        historico.reset();
        despesas.reset();
        InvoiceFinancasTest::TearDown();
    }
    // Presses the button and runs the steps inside the modal dialog it opens. The handler is
    // registered before the click because click() returns only after the dialog has closed. The
    // cast is not checked, so Dialogo must be the class that this button really opens. An ASSERT
    // that fails in the steps leaves just the lambda, and the closing code below still runs.
    template <typename Dialogo>
    void noDialogo(QToolButton *botao, const std::function<void(Dialogo &)> &passos)
    {
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            abriu = true;
            showActive(d);
            passos(static_cast<Dialogo &>(d));
            // Steps that saved have already closed the dialog. Otherwise it is left through
            // "Sair", with "No" queued beforehand for the question about saving, so that the modal
            // loop ends and the test can go on.
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                static_cast<Dialogo &>(d).B_Sair->click();
            }
        });
        botao->click();
        // Without this check a button that opened nothing would pass, since none of the steps
        // would have run.
        EXPECT_TRUE(abriu);
    }
    // Both switches count: the integration is on and editing of invoices is off. The change goes
    // straight to the database after the tabs are open, and the dialogs opened later must still
    // follow it.
    void osgtSemEdicao()
    {
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_INTEGRACAO_OSGT = 1, "
                                        "OSGT_PERMITE_EDITAR_INVOICE = 0 WHERE CODIGO_EMPRESA = 1"));
    }
    // Reads the invoice row held in memory, unlike banco, which asks the database. Comparing the
    // two shows whether a change made by the database has reached the screen.
    QVariant situacao(const char *campo) { return invoice.fieldByName(QLatin1String(campo)).value(); }

    // The pages are declared before the tabs built on them, so they are also destroyed after them.
    QWidget paginaHistorico, paginaDespesas;
    std::unique_ptr<AbaHistoricoInvoice> historico;
    std::unique_ptr<AbaDespesasInvoice> despesas;
};

} // namespace

TEST_P(HistoricoDespesasTest, AnEntryNeedsAStatusAndTheInvoiceReadsItsStatusBack)
{
    EXPECT_EQ(historico->Q_OrdemVendaHistorico->recordCount(), 2);
    EXPECT_EQ(situacao("ID_SITUACAO_INVOICE").toInt(), 2);
    // The invoice follows its latest entry, so the new one is dated thirty days after the server's
    // date in order to come after the two already there.
    const QDate dia = session->serverNow().date().addDays(30);
    using D = TF_OrdemVendaExportacaoDetalheInvoiceHistorico;
    noDialogo<D>(historico->b_Add_Documento, [&](D &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Histórico"));
        digitaESai(d.edtData, dia.toString(QStringLiteral("dd/MM/yyyy")), d.mmDescricao);
        d.mmDescricao->setFocus();
        QTest::keyClicks(d.mmDescricao, QStringLiteral("Cliente aprovou os documentos"));
        d.B_Grava->click();
        // The first save has no status. It must be refused with a single warning, and the dialog
        // stays open with the focus on the field to fill in.
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text, QStringLiteral("É obrigatório informar a situação da Invoice!"));
        EXPECT_EQ(script.messages()[0].caption, QString());
        EXPECT_EQ(script.messages()[0].kind, ui::MessageKind::Warning);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.dbSituacao->hasFocus());
        // The same dialog is completed and saved again. The description typed before the refusal
        // is looked for in the database further down, so the refusal must not have lost it.
        digitaESai(d.dbSituacao, QStringLiteral("3"), d.mmDescricao);
        EXPECT_EQ(d.edtDescricaoSituacao->text(), QStringLiteral("Documentos aprovados"));
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The user and the creation date were not typed in the dialog: saving has to stamp them.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_INVOICE = 108 "
                                   "AND ID_SITUACAO_INVOICE = 3 AND DESCRICAO = 'Cliente aprovou os documentos' "
                                   "AND USUARIO_CRIACAO = 'KOLVA' AND DATA_CRIACAO IS NOT NULL")).toInt(),
              1);
    // The database's status, read back into the invoice row.
    EXPECT_EQ(banco(QStringLiteral("SELECT ID_SITUACAO_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 108")).toInt(), 3)
        << banco(QStringLiteral("SELECT GROUP_CONCAT(DATA || '=' || ID_SITUACAO_INVOICE) FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO")).toString().toStdString();
    // Both the code and its description must be refreshed; updating one alone would show a status
    // under the wrong name.
    EXPECT_EQ(situacao("ID_SITUACAO_INVOICE").toInt(), 3);
    EXPECT_EQ(situacao("DESCRICAO_SITUACAO").toString(), QStringLiteral("Documentos aprovados"));
    // After the read-back the invoice is in edit state, so its own changes still have to be
    // posted.
    EXPECT_EQ(invoice.state(), db::DataSetState::Edit);

    // Deleting the latest entry gives the invoice its former status.
    historico->abre();
    // The delete button works on the current entry, so the new one is located first. The "Yes" is
    // queued before the click because the question comes up while the click is running.
    ASSERT_TRUE(historico->Q_OrdemVendaHistorico->locate(QStringLiteral("ID_SITUACAO_INVOICE"), 3));
    script.answer(ui::Result::Yes);
    historico->b_exl_Documento->click();
    // The two first entries remain, and the invoice in memory goes back from status 3 to status 2
    // without being opened again.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_INVOICE = 108")).toInt(), 2);
    EXPECT_EQ(situacao("ID_SITUACAO_INVOICE").toInt(), 2);
}

TEST_P(HistoricoDespesasTest, ChangingAnEntryStampsTheChangeAndUnderOsgtOnlyShowsIt)
{
    using D = TF_OrdemVendaExportacaoDetalheInvoiceHistorico;
    // Entry 11 is not the latest one. Its status can change to 4 while the invoice stays at 2.
    ASSERT_TRUE(historico->Q_OrdemVendaHistorico->locate(QStringLiteral("ID_ORDEM_VENDA_HISTORICO"), 11));
    noDialogo<D>(historico->b_mod_Documento, [&](D &d) {
        EXPECT_TRUE(d.B_Grava->isEnabled());
        digitaESai(d.dbSituacao, QStringLiteral("99"), d.mmDescricao); // unknown: no description
        EXPECT_EQ(d.edtDescricaoSituacao->text(), QString());
        // The unknown code 99 is replaced before the save, so what gets stored is a status that
        // exists.
        digitaESai(d.dbSituacao, QStringLiteral("4"), d.mmDescricao);
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Joining the two columns checks both at once. In SQL a null on either side makes the whole
    // result null, so an entry without its changing user would not match.
    EXPECT_EQ(banco(QStringLiteral("SELECT ID_SITUACAO_INVOICE || USUARIO_ALTERACAO FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO "
                                   "WHERE ID_ORDEM_VENDA_HISTORICO = 11 AND DATA_ALTERACAO IS NOT NULL")).toString(),
              QStringLiteral("4KOLVA"));
    EXPECT_EQ(situacao("ID_SITUACAO_INVOICE").toInt(), 2); // the later entry still holds

    // The same entry is opened with the same button, now under the integration: the dialog must
    // still open and show the entry, with its fields and its save controls disabled.
    osgtSemEdicao();
    noDialogo<D>(historico->b_mod_Documento, [&](D &d) {
        // The controls belong to different classes, so the list has to name QWidget * as their
        // common type.
        for (QWidget *w : std::initializer_list<QWidget *>{d.edtData, d.dbSituacao, d.btnSituacao, d.mmDescricao, d.B_Novo, d.B_Grava})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(d.Grava1->isEnabled());
    });
}

TEST_P(HistoricoDespesasTest, TheExpenseListsAndTheSummaryWithANegativeDifferenceInRed)
{
    EXPECT_EQ(despesas->pgDespesas->currentWidget(), despesas->tsDespesasPrevistas);
    GridDriver previstas(*despesas->grdDespesasPrevistas), realizadas(*despesas->grdDespesasRealizadas),
        resumo(*despesas->grdResumoDespesas);
    // The two forecasts, 1,500.00 + 800.00. The notes below add up to 900.00 + 150.00 + 650.00 =
    // 1,700.00, compared as 170000 cents.
    EXPECT_EQ(previstas.footerText(QStringLiteral("VALOR")), QStringLiteral("2.300,00"));
    EXPECT_EQ(centavos(realizadas.footer(QStringLiteral("VALOR"))), 170000);
    // The amounts are whole cents, so they can be compared exactly, without a tolerance.
    struct Linha { int conta; qint64 previsto, realizado, diferenca; };
    // Account 3101 has 1,500.00 - 900.00 = 600.00 left and 3102 has 800.00 - 650.00 = 150.00.
    // Account 3103 has notes but no forecast: it must be in the summary all the same, with 0 -
    // 150.00 = -150.00.
    for (const Linha &l : {Linha{3101, 150000, 90000, 60000}, Linha{3102, 80000, 65000, 15000}, Linha{3103, 0, 15000, -15000}}) {
        SCOPED_TRACE(l.conta);
        ASSERT_TRUE(despesas->Q_Despesas->locate(QStringLiteral("CODIGO_CONTA_CONTABIL"), l.conta));
        auto v = [&](const char *c) { return centavos(despesas->Q_Despesas->fieldByName(QLatin1String(c)).value()); };
        EXPECT_EQ(v("PREVISTO"), l.previsto);
        EXPECT_EQ(v("REALIZADO"), l.realizado);
        EXPECT_EQ(v("DIFERENCA"), l.diferenca);
        const QModelIndex celula = resumo.row(0, l.conta, QStringLiteral("DIFERENCA"));
        const QVariant cor = celula.data(Qt::ForegroundRole);
        // The comparison works both ways: a negative difference must be red, and a positive one
        // must not be. A cell without a colour of its own gives an invalid value and counts as not
        // red.
        EXPECT_EQ(cor.isValid() && cor.value<QColor>() == QColor(Qt::red), l.diferenca < 0);
    }
    // The footer adds the signed differences: 600.00 + 150.00 - 150.00.
    EXPECT_EQ(resumo.footerText(QStringLiteral("DIFERENCA")), QStringLiteral("600,00"));
    EXPECT_EQ(resumo.text(resumo.row(0, 3103, QStringLiteral("DIFERENCA"))), QStringLiteral("-150,00"));
}

TEST_P(HistoricoDespesasTest, TheExpenseColumnsFitTheirValuesAndTheLastDoesNotRunToTheEdge)
{
    // On a wide tab every value is read in full and the last column keeps to
    // its own width, so "Valor" and "Diferença" stand beside their neighbours.
    paginaDespesas.resize(1500, 600);
    paginaDespesas.show();
    // Each page is made current before it is measured, because a page that is not shown has not
    // been laid out at its real size.
    for (QWidget *aba : {despesas->tsDespesasPrevistas, despesas->tsDespesasRealizadas, despesas->tsResumoDespesas}) {
        despesas->pgDespesas->setCurrentWidget(aba);
        ui::LevelGrid *grade = aba->findChild<ui::LevelGrid *>();
        ASSERT_NE(grade, nullptr);
        SCOPED_TRACE(grade->objectName().toStdString());
        // Pending layout events are processed before the widths are read; otherwise the old widths
        // could be measured.
        grade->expandAll();
        QApplication::processEvents();
        QTreeView &vista = *grade->view();
        ui::LevelGridModel &modelo = *grade->model();
        const QFontMetrics fm(vista.font());
        const int colunas = modelo.columnCount();
        ASSERT_GT(colunas, 1);
        db::DataSet &ds = *modelo.dataSetOf(0);
        // With no records the loops below would check nothing and the test would pass.
        ASSERT_GT(ds.recordCount(), 0);
        for (int r = 0; r < ds.recordCount(); ++r)
            for (int c = 0; c < colunas; ++c) {
                const QString texto = modelo.indexOfRecord(0, r, c).data().toString();
                // The text is measured in the view's own font, and 8 pixels are added for the
                // space around it in the cell.
                EXPECT_LE(fm.horizontalAdvance(texto) + 8, vista.columnWidth(c)) << texto.toStdString();
            }
        const int ultima = colunas - 1;
        // A last column stretched to the edge would end at the viewport's width. It has to end
        // more than 200 pixels before it.
        EXPECT_LT(vista.header()->sectionViewportPosition(ultima) + vista.columnWidth(ultima), vista.viewport()->width() - 200);
    }
}

TEST_P(HistoricoDespesasTest, AForecastTakesOnlyEligibleAccountsAndIsWrittenAtOnce)
{
    // The order moved to the branch: the head office's accounts serve it.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_EMPRESA = 2 WHERE ID_ORDEM_VENDA = 108"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PARAMETRO_EXPORTACAO (CODIGO_EMPRESA) VALUES (2)"));
    // The invoice is opened again so that the order's new company is read; the tabs keep the
    // context they were built on.
    abreInvoice(108);
    using D = TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao;
    noDialogo<D>(despesas->btnInserirDespesasPrevisao, [&](D &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Detalhe Invoice Despesas Previsão"));
        EXPECT_EQ(d.edtEmpresa->text(), QStringLiteral("Frigorífico Boa Vista Ltda - Filial São Paulo"));
        // The eligible account comes last on purpose of the sequence: it is the one still in the
        // field when the forecast is saved.
        struct Caso { const char *conta; const char *descricao; };
        // A group account, an inactive one, another company's: cleared.
        for (const Caso &c : {Caso{"3100", ""}, Caso{"3104", ""}, Caso{"3301", ""}, Caso{"3103", "ARMAZENAGEM PORTUÁRIA"}}) {
            digitaESai(d.edtContaContabil, QLatin1String(c.conta), d.edtValor);
            EXPECT_EQ(d.edtDescricaoConta->text(), QString::fromUtf8(c.descricao)) << c.conta;
        }
        digitaESai(d.edtValor, QStringLiteral("500"), d.edtDataPrevisao);
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    // Clearing an account that is not eligible is silent, so after three of them there is still no
    // message.
    EXPECT_TRUE(script.messages().empty());
    // The key filter leaves out the forecasts that were there before. The new row carries the
    // branch's company, 2, although its account belongs to the head office.
    EXPECT_EQ(test::linhaDoBanco(*session, QStringLiteral("SELECT CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL, VALOR "
                                                          "FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO WHERE ID_INVOICE = 108 "
                                                          "AND ID_INVOICE_DESPESA_PREVISAO >= 100")),
              QStringLiteral("2/3103/500"));
    // The summary is already up to date: account 3103 goes from -150.00 to 500.00 - 150.00 =
    // 350.00.
    ASSERT_TRUE(despesas->Q_Despesas->locate(QStringLiteral("CODIGO_CONTA_CONTABIL"), 3103));
    EXPECT_EQ(centavos(despesas->Q_Despesas->fieldByName(QStringLiteral("DIFERENCA")).value()), 35000);
}

// An account number no eligible account has is cleared and the expense may be
// saved without one: it must still be listed, to be seen, corrected or
// deleted (it was written, then missing from the list and the summary).
TEST_P(HistoricoDespesasTest, AForecastSavedWithoutAnAccountIsStillListed)
{
    abreInvoice(108);
    const int antes = despesas->Q_DespesasPrevisao->recordCount();
    using D = TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao;
    noDialogo<D>(despesas->btnInserirDespesasPrevisao, [&](D &d) {
        digitaESai(d.edtContaContabil, QStringLiteral("9999"), d.edtValor);
        EXPECT_EQ(d.edtDescricaoConta->text(), QString());
        digitaESai(d.edtValor, QStringLiteral("700"), d.edtDataPrevisao);
        d.B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    // The empty account is stored as null, not as the 9999 that was typed.
    EXPECT_EQ(test::linhaDoBanco(*session, QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO "
                                                          "WHERE ID_INVOICE = 108 AND CODIGO_CONTA_CONTABIL IS NULL")),
              QStringLiteral("1"));
    ASSERT_EQ(despesas->Q_DespesasPrevisao->recordCount(), antes + 1);
    // The row has no account to search by, so it is found by its value. A list that joined the
    // accounts strictly would drop it.
    ASSERT_TRUE(despesas->Q_DespesasPrevisao->locate(QStringLiteral("VALOR"), 700));
    EXPECT_TRUE(despesas->Q_DespesasPrevisao->fieldByName(QStringLiteral("CONTA_CONTABIL")).isNull());
}

// A new forecast left empty and saved on the way out ("Sair", "Sim") is not
// written: the person is told to give its account and value.
TEST_P(HistoricoDespesasTest, AnEmptyForecastIsNotWritten)
{
    // The whole table is counted, so a row written under another invoice would show up too.
    const int antes = banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO")).toInt();
    using D = TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao;
    noDialogo<D>(despesas->btnInserirDespesasPrevisao, [&](D &d) {
        script.answer(ui::Result::Yes); // "Dados alterados": save
        d.B_Sair->click();
        EXPECT_TRUE(d.isVisible());
        // The first message is the question about the changed data, answered "Yes", and the second
        // is the refusal. The previous test saves a value without an account; here neither was
        // given.
        const auto mensagens = script.messages();
        ASSERT_EQ(mensagens.size(), 2u);
        EXPECT_EQ(mensagens[1].kind, ui::MessageKind::Warning);
        EXPECT_EQ(mensagens[1].text, QStringLiteral("ATENÇÃO: É necessário informar a Conta Contabil e o Valor da Despesa."));
        // The focus goes to the account. The dialog is still open at this point, so noDialogo
        // leaves it with "No", and the count below proves that this way out writes nothing either.
        EXPECT_EQ(QApplication::focusWidget(), d.edtContaContabil);
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO")).toInt(), antes);
}

TEST_P(HistoricoDespesasTest, UnderOsgtTheForecastIsOnlyShown)
{
    // The tabs were opened before the switch, so the dialog has to work out its state when it
    // opens.
    osgtSemEdicao();
    using D = TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao;
    noDialogo<D>(despesas->btnAlteraDespesasPrevisao, [&](D &d) {
        for (QWidget *w : std::initializer_list<QWidget *>{d.edtDataPrevisao, d.edtContaContabil, d.btnContaContabil, d.edtValor,
                                                            d.B_Grava, d.B_Novo})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Locked does not mean empty: the current forecast's account is still displayed.
        EXPECT_EQ(d.edtContaContabil->text(), QStringLiteral("3101"));
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO")).toInt(), 2);
}

// Parameterised tests run only once they are instantiated, which this line does for the engines.
KOLVA_SCREENS_ON_BOTH_ENGINES(HistoricoDespesasTest);
