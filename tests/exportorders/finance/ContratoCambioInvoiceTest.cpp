// The exchange-contract advances and applications of an invoice: rows typed
// in the grids (contract within the company group, the application's value
// in reais), the buttons' refusals, and the movement editor opened for one
// action: the default value, the save's refusals and a settlement.
#include "InvoiceFinancasFixture.h"

#include "tests/support/GridDriver.h"
#include "exportorders/finance/AbaContratoCambioInvoice.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/TF_MovimentoContratoCambioDetalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include "platform/rtl/SilentAbort.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace kolva;
using namespace kolva::exportorders;
using kolva::test::GridDriver;

namespace {

// Invoice 108 (order 108, company 1, US$, 1.5 % commission): its value is
// 10,450.00 (its container's lines); advance 1 of 5,000 on contract 1, application 2 of 3,000
// on contract 1 (settled, note 16108) and application 3 of 2,000 on
// contract 4 (euros). Contract 1 (company 1, bank 1, US$) binds 50,000.
class ContratoCambioTest : public InvoiceFinancasTest {
protected:
    // Can be called again within a test to read changed data. The old tab goes first because it
    // was built on the widget in `tela`, which the next line deletes and replaces. `tela` is also
    // a Qt child of `pagina`; deleting it through the pointer takes it off the parent's list, so
    // it is not deleted twice.
    void abreAba(int idInvoice)
    {
        abreInvoice(idInvoice);
        aba.reset();
        tela = std::make_unique<QWidget>(&pagina);
        aba = std::make_unique<AbaContratoCambioInvoice>(tela.get(), contexto);
        aba->prepara();
    }
    // The tab and its widget go before the base fixture tears down, since both were built on
    // things the base provides: `contexto` and `pagina`. The tab goes before the widget it was
    // built on.
    void TearDown() override
    {
        aba.reset();
        tela.reset();
        InvoiceFinancasTest::TearDown();
    }
    // Runs `passos` in the movement editor that the action opens; leaves it
    // without saving when the steps left it open.
    void noEditor(const std::function<void()> &acao, const std::function<void(TF_MovimentoContratoCambioDetalhe &)> &passos)
    {
        // Without this flag a test would pass when `acao` opens no dialog, since the expectations
        // inside `passos` would not run at all.
        bool abriu = false;
        // The handler must be registered before `acao` runs, because the dialog opens inside that
        // call and the steps run while it is open.
        script.onModal([&](QDialog &d) {
            abriu = true;
            showActive(d);
            // The cast is unchecked, so `acao` has to open the movement editor and no other
            // dialog.
            auto &e = static_cast<TF_MovimentoContratoCambioDetalhe &>(d);
            passos(e);
            // A successful save closes the editor, and then there is nothing to leave. Otherwise
            // the answer No is queued before the click, because a question raised by the click is
            // answered from the script.
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                e.B_Sair->click();
            }
        });
        acao();
        EXPECT_TRUE(abriu);
    }
    // `onde` is joined to the statement as plain SQL text, so it must be a complete condition. The
    // default counts the whole table.
    int movimentos(const QString &onde = QStringLiteral("1 = 1"))
    {
        return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ") + onde).toInt();
    }
    // Amounts are compared as whole cents, which keeps binary fractions out of the expectations.
    qint64 centavosDe(const QString &sql) { return centavos(banco(sql)); }
    // Opens a new movement, fills it with `preenche`, tries to save and returns the text of the
    // last message, or an empty string when there was none. The script is cleared first so that a
    // message of an earlier case cannot be taken for this one.
    QString mensagemDaGravacao(const std::function<void(TF_MovimentoContratoCambioDetalhe &)> &preenche)
    {
        script.clear();
        QString texto;
        noEditor([&] { aba->incluiClick(1); }, [&](TF_MovimentoContratoCambioDetalhe &e) {
            preenche(e);
            e.B_Grava->click();
            // The save is expected to be refused. An editor that has closed means that the row was
            // written, and the failure text says so.
            EXPECT_TRUE(e.isVisible()) << "gravou";
            // Read while the editor is still open: `noEditor` leaves it afterwards, and a question
            // asked on leaving would otherwise become the last message.
            const auto msgs = script.messages();
            texto = msgs.empty() ? QString() : msgs.back().text;
        });
        return texto;
    }

    // Declared before `aba` so that, where members are destroyed without `TearDown`, the tab still
    // goes before its widget.
    std::unique_ptr<QWidget> tela;
    std::unique_ptr<AbaContratoCambioInvoice> aba;
};

} // namespace

TEST_F(ContratoCambioTest, TheTabListsBothKindsWithTheApplicationsInReais)
{
    abreAba(108);
    EXPECT_EQ(aba->Q_Adiantamento->recordCount(), 1);
    EXPECT_EQ(aba->Q_Aplicacao->recordCount(), 2);
    GridDriver aplicacoes(*aba->grdAplicacao);
    // The footer adds the plain amounts, 3,000 in US$ and 2,000 in euros, without converting them.
    // The column in reais is the one that converts each row at its own rate.
    EXPECT_EQ(aplicacoes.footerText(QStringLiteral("VALOR")), QStringLiteral("5.000,00"));
    // 3,000 x 4.9712 + 2,000 x 5.3801
    EXPECT_EQ(centavos(aplicacoes.footer(QStringLiteral("VALOR_REAIS"))), 1491360 + 1076020);
    // `pagina` is not shown in this test, so `isVisible` would be false whatever the tab did.
    // `isVisibleTo` asks whether the panel would appear if the page were shown.
    EXPECT_TRUE(aba->pnlAdiantamento->isVisibleTo(&pagina));
    // Row 0 is a record and not the entry row. The tests rely on this when they turn a record
    // number into a grid row with `recNo() - 1`.
    EXPECT_FALSE(aba->grdAplicacao->dataModel()->isNewItemRow(0));
}

TEST_F(ContratoCambioTest, AnApplicationTypedInTheGridIsWrittenWithItsValueInReais)
{
    // Invoice 112 (company 3); contract 5 "PR-2026-005" of bank 237 at 5.1234.
    abreAba(112);
    // A hidden widget takes no keyboard focus in Qt, so the page is shown before anything is typed
    // in the grid.
    pagina.show();
    GridDriver g(*aba->grdAplicacao);
    // Typing in the entry row starts the new record. The bank comes before the contract number
    // because a number is matched together with its bank.
    ASSERT_TRUE(g.type(g.newItemCell(QStringLiteral("CODIGO_BANCO")), QStringLiteral("237")));
    EXPECT_EQ(aba->Q_Aplicacao->fieldByName(QStringLiteral("NOME_BANCO")).asString(), QStringLiteral("Banco Bradesco S.A."));
    // The record now exists, so its cell is found by position: `recNo` counts from 1 and grid rows
    // from 0.
    ASSERT_TRUE(g.type(g.cell(aba->Q_Aplicacao->recNo() - 1, QStringLiteral("NUMERO_CONTRATO")), QStringLiteral("PR-2026-005")));
    ASSERT_TRUE(g.type(g.cell(aba->Q_Aplicacao->recNo() - 1, QStringLiteral("VALOR")), QStringLiteral("1000")));
    // 1,000 x 5.1234 = 5,123.40, that is 512340 cents. It is checked before the post, so the value
    // must follow the typing and not wait for the row to be written.
    EXPECT_EQ(centavos(aba->Q_Aplicacao->fieldByName(QStringLiteral("VALOR_REAIS")).value()), 512340);
    aba->Q_Aplicacao->post();
    EXPECT_GT(totais, 0);
    EXPECT_EQ(movimentos(QStringLiteral("ID_INVOICE = 112 AND ID_CONTRATO_CAMBIO = 5 AND VALOR = 1000 AND ADIANTAMENTO = 0")), 1);
    // The rows are read again to show that the value in reais also comes back for a stored
    // movement, not just for the one being typed.
    aba->prepara();
    // The position after a new read is not taken for granted, so the row is found by its amount.
    ASSERT_TRUE(aba->Q_Aplicacao->locate(QStringLiteral("VALOR"), 1000));
    EXPECT_EQ(centavos(aba->Q_Aplicacao->fieldByName(QStringLiteral("VALOR_REAIS")).value()), 512340);
    EXPECT_EQ(g.text(g.cell(aba->Q_Aplicacao->recNo() - 1, QStringLiteral("VALOR_REAIS"))), QStringLiteral("5.123,40"));
}

// Runs the same append twice: first with no preferred contract on the order, then with contract 4.
// The company and the advance flag are filled in even when there is no contract to propose.
TEST_F(ContratoCambioTest, ANewAdvanceStartsWithTheOrdersPreferredContract)
{
    abreAba(108);
    aba->Q_Adiantamento->append();
    EXPECT_TRUE(aba->Q_Adiantamento->fieldByName(QStringLiteral("NUMERO_CONTRATO")).isNull());
    EXPECT_EQ(aba->Q_Adiantamento->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(), 1);
    EXPECT_EQ(aba->Q_Adiantamento->fieldByName(QStringLiteral("ADIANTAMENTO")).asInteger(), 1);
    // The unposted row is dropped before the tab is rebuilt, so it plays no part in the second
    // half.
    aba->Q_Adiantamento->cancel();

    // Changed before the tab is opened again, because the preference has to be in the order when
    // the invoice is read.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_CONTRATO_CAMBIO_PREFERENCIA = 4 WHERE ID_ORDEM_VENDA = 108"));
    abreAba(108);
    aba->Q_Adiantamento->append();
    auto f = [&](const char *c) { return aba->Q_Adiantamento->fieldByName(QLatin1String(c)).value(); };
    // A single contract id on the order fills the bank code, the bank's name and the contract
    // number of the new row.
    EXPECT_EQ(f("CODIGO_BANCO").toInt(), 237);
    EXPECT_EQ(f("NOME_BANCO").toString(), QStringLiteral("Banco Bradesco S.A."));
    EXPECT_EQ(f("NUMERO_CONTRATO").toString(), QStringLiteral("ACE-2026-004"));
    aba->Q_Aplicacao->append(); // applications take no preferred contract
    EXPECT_TRUE(aba->Q_Aplicacao->fieldByName(QStringLiteral("NUMERO_CONTRATO")).isNull());
    aba->Q_Aplicacao->cancel();
    aba->Q_Adiantamento->cancel();
}

// Posts three advances straight through the dataset. One is accepted; the other two have a
// contract of a company outside the group, and a right number given with the wrong bank.
TEST_F(ContratoCambioTest, TheContractIsLookedUpWithinTheCompanyGroup)
{
    // Order 108 moved to the branch (company 2): the head office's contract
    // counts, company 3's does not.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_EMPRESA = 2 WHERE ID_ORDEM_VENDA = 108"));
    // The link parameter is kept per company, and without it the tab takes no rows. The order now
    // belongs to company 2, so that company needs its own row before the tab is opened.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PARAMETRO_EXPORTACAO (CODIGO_EMPRESA, PERMITE_VINC_CONTRATO_INVOICE) VALUES (2, 1)"));
    abreAba(108);
    struct Caso { int banco; const char *contrato; bool aceito; };
    for (const Caso &c : {Caso{1, "ACC-2026-001", true}, Caso{1, "ACC-2026-003", false}, Caso{237, "ACC-2026-001", false}}) {
        script.clear();
        aba->Q_Adiantamento->append();
        aba->Q_Adiantamento->fieldByName(QStringLiteral("CODIGO_BANCO")).setAsInteger(c.banco);
        aba->Q_Adiantamento->fieldByName(QStringLiteral("NUMERO_CONTRATO")).setAsString(QLatin1String(c.contrato));
        aba->Q_Adiantamento->fieldByName(QStringLiteral("VALOR")).setAsFloat(100);
        // A refused post shows its message and then throws `SilentAbort`. It is caught here so
        // that the message and the row's state can be checked below.
        try {
            aba->Q_Adiantamento->post();
        } catch (const rtl::SilentAbort &) {
        }
        if (c.aceito) {
            EXPECT_TRUE(script.messages().empty()) << c.contrato;
            // The movement carries company 2, the order's, although contract 1 belongs to company
            // 1.
            EXPECT_EQ(movimentos(QStringLiteral("ID_INVOICE = 108 AND ID_CONTRATO_CAMBIO = 1 AND VALOR = 100 AND CODIGO_EMPRESA = 2")), 1);
        } else {
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Contrato Câmbio inexistente !")}) << c.contrato;
            EXPECT_EQ(aba->Q_Adiantamento->state(), db::DataSetState::Insert); // the row stays with its values
            // The refused row is still in insert state and must be dropped before the next case
            // appends its own.
            aba->Q_Adiantamento->cancel();
        }
    }
    // The three movements the invoice started with plus the accepted one; neither refusal left a
    // row.
    EXPECT_EQ(movimentos(QStringLiteral("ID_INVOICE = 108")), 4);
}

TEST_F(ContratoCambioTest, TheButtonsRefuseAnInvoiceWithoutBalanceAndASettledMovement)
{
    abreAba(108);
    // Stays at 0 for the rest of the test, so the deletions below also show that removing a
    // movement does not need a balance.
    saldo = 0;
    aba->btnIncluirAdiantamentoContrato->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Operação não permitida! A Invoice não possui Saldo.")});
    // The refusal comes before the editor is opened, not from inside it.
    EXPECT_TRUE(script.callsOf(ui::ScriptedInteraction::CallType::Modal).empty());

    script.clear();
    ASSERT_TRUE(aba->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 2));
    aba->btnExcluirAplicacoesContrato->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Operação não permitida! O Movimento de Contratos de Câmbio já foi liquidado.")});
    EXPECT_EQ(movimentos(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO = 2")), 1);

    // An unsettled one: the list deletes that movement only, after the question.
    script.clear();
    ASSERT_TRUE(aba->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
    // Queued before the click, since the question is asked while the click is being handled.
    script.answer(ui::Result::Yes);
    aba->btnExcluirAplicacoesContrato->click();
    // Three movements less the deleted one: advance 1 and application 2 remain.
    EXPECT_EQ(movimentos(QStringLiteral("ID_INVOICE = 108")), 2);
    EXPECT_EQ(movimentos(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO = 3")), 0);
    EXPECT_EQ(aba->Q_Aplicacao->recordCount(), 1);
}

TEST_F(ContratoCambioTest, WithoutTheLinkParameterTheTabIsReadOnly)
{
    // Has no condition, so it switches the parameter off for every company. It comes before the
    // tab is opened, because the tab is set up from it in `prepara`.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET PERMITE_VINC_CONTRATO_INVOICE = 0"));
    abreAba(108);
    pagina.show();
    // The two panels react differently: this one is hidden, the applications' panel is merely
    // disabled. The page was shown above, so `isVisible` is a real answer here.
    EXPECT_FALSE(aba->pnlAdiantamento->isVisible());
    EXPECT_FALSE(aba->pnlAplicacao->isEnabled());
    GridDriver g(*aba->grdAdiantamento);
    // `type` returns false when the cell does not take the text, so an existing row cannot be
    // changed either.
    EXPECT_FALSE(g.type(g.cell(0, QStringLiteral("VALOR")), QStringLiteral("1")));
    EXPECT_EQ(aba->grdAdiantamento->dataModel()->rowCount(), 1); // no new-item row
}

TEST_F(ContratoCambioTest, ANewMovementTakesTheSmallerBalanceAndIsSaved)
{
    abreAba(108);
    noEditor([&] { aba->btnIncluirAdiantamentoContrato->click(); }, [&](TF_MovimentoContratoCambioDetalhe &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Detalhes Movimento de Contratos de Câmbio"));
        EXPECT_TRUE(script.messages().empty()) << textos().join(u'|').toStdString();
        EXPECT_TRUE(e.DBEdit2->isReadOnly());
        EXPECT_FALSE(e.SpeedButton2->isEnabled());
        EXPECT_EQ(e.edtNumeroInvoice->text(), QStringLiteral("INV-108"));
        // The editor was opened from the advances' button, so the movement is already marked as an
        // advance.
        EXPECT_EQ(e.DBCheckBox1->checkState(), Qt::Checked);
        // Contract 1: 42,000 left; the invoice (10,450 - 5,000) less 1.5 %
        // (81.75) less the applications 5,000 = 368.25, the smaller.
        digitaESai(e.DBEdit1, QStringLiteral("1"), e.cxDBDateEdit1);
        EXPECT_EQ(e.edtNumeroContrato->text(), QStringLiteral("ACC - ACC-2026-001"));
        // 50,000 less the 5,000 of advance 1 and the 3,000 of application 2. Application 3 is on
        // contract 4 and does not reduce this balance.
        EXPECT_EQ(e.lblSaldoContrato->text(), QStringLiteral("42.000,00"));
        EXPECT_EQ(e.lblMoedaSaldoContrato->text(), QStringLiteral("(US$)"));
        EXPECT_EQ(e.lblSaldoFinanceiro->text(), QStringLiteral("368,25"));
        // Leaving the contract field also proposes the amount: min(42,000.00, 368.25) = 368.25,
        // written to the field and shown in the control.
        EXPECT_EQ(centavos(e.movimento().fieldByName(QStringLiteral("VALOR")).value()), 36825);
        EXPECT_EQ(e.DBEdit3->text(), QStringLiteral("368,25"));
        EXPECT_FALSE(e.linhaCotacaoSaldo->isVisible()); // same currency
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(script.messages().empty()) << textos().join(u'|').toStdString();
    // The movements the invoice started with have ids 1 to 3, so the condition from 100 up picks
    // the row just saved.
    EXPECT_EQ(centavosDe(QStringLiteral("SELECT VALOR FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_INVOICE = 108 "
                                        "AND ADIANTAMENTO = 1 AND ID_MOVIMENTO_CONTRATO_CAMBIO >= 100")),
              36825);
    // Invoice and contract are both in US$, so the conversion rate is stored as 1 even though its
    // row was not shown.
    EXPECT_EQ(banco(QStringLiteral("SELECT TAXA_CONVERSAO_INVOICE FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                   "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO >= 100")).toDouble(), 1.0);
    EXPECT_EQ(aba->Q_Adiantamento->recordCount(), 2); // the grid was read again
}

TEST_F(ContratoCambioTest, TheMovementEditorShowsAllItsRowsWithoutScrolling)
{
    // Application 3 is in euros: the balance quotation row is shown too.
    abreAba(108);
    ASSERT_TRUE(aba->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
    noEditor([&] { aba->btnAlterarAplicacoesContrato->click(); }, [&](TF_MovimentoContratoCambioDetalhe &e) {
        EXPECT_TRUE(e.linhaCotacaoSaldo->isVisible());
        // Found by object name. If it is missing, the assertion below leaves just this lambda, and
        // `noEditor` still closes the editor.
        auto *rolagem = e.findChild<QScrollArea *>(QStringLiteral("ClientScroll"));
        ASSERT_NE(rolagem, nullptr);
        // Lets pending layout events run first; scroll ranges read before that could belong to the
        // old size.
        QCoreApplication::processEvents();
        // A scroll bar whose maximum is 0 has nothing to scroll. The size is printed to help when
        // a new row makes the form too tall.
        EXPECT_EQ(rolagem->verticalScrollBar()->maximum(), 0) << e.width() << "x" << e.height();
        EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0) << e.width() << "x" << e.height();
        // Every row at its full height, none squeezed.
        EXPECT_GE(rolagem->viewport()->height(), rolagem->widget()->sizeHint().height());
        // It fits a 1366 x 768 screen with room for a title bar.
        EXPECT_LE(e.width(), 1366);
        EXPECT_LE(e.height(), 768 - 32);
    });
}

TEST_F(ContratoCambioTest, TheSaveRefusesWithItsMessagesAndStoresNothing)
{
    abreAba(108);
    // Counted over the whole table, so a row written for another invoice by mistake would show as
    // well.
    const int antes = movimentos();
    // Moving the focus to the date makes the editor handle the contract as if the user had left
    // the field, including the proposed amount.
    auto contrato = [](TF_MovimentoContratoCambioDetalhe &e, const char *id) {
        digitaESai(e.DBEdit1, QLatin1String(id), e.cxDBDateEdit1);
    };
    // Sets fields in the dataset directly, without the controls, so a case can hold values that
    // typing might not let through.
    auto campo = [](TF_MovimentoContratoCambioDetalhe &e, const char *c) -> db::Field & {
        return e.movimento().fieldByName(QLatin1String(c));
    };
    struct Caso {
        const char *nome;
        std::function<void(TF_MovimentoContratoCambioDetalhe &)> preenche;
        QString mensagem;
    };
    // Taken from the server, so that "yesterday" in the settlement case is before the movement's
    // date even if the local clock differs.
    const QDate hoje = session->serverNow().date();
    const Caso casos[] = {
        {"contrato de outra empresa",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             // Contract 3 belongs to company 3 and the order to company 1. The amount is valid, so
             // the company is the one thing to refuse.
             digitaESai(e.DBEdit1, QStringLiteral("3"), e.cxDBDateEdit1);
             campo(e, "VALOR").setAsFloat(10);
         },
         QStringLiteral("Este Contrato de Câmbio não pertence à empresa selecionada! ")},
        {"sem contrato", [&](TF_MovimentoContratoCambioDetalhe &e) { campo(e, "VALOR").setAsFloat(10); },
         QStringLiteral("Não Informado um Contrato de Câmbio, por favor verifique!")},
        {"acima do saldo do contrato",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             // The contract goes first: leaving its field proposes 368.25, which would replace an
             // amount set earlier. Then 50,000 exceeds the 42,000 left.
             contrato(e, "1");
             campo(e, "VALOR").setAsFloat(50000);
         },
         QStringLiteral("O  valor vinculado (50000)ultrapassa o Saldo disponível do Contrato (42000).")},
        {"valor zero",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             contrato(e, "1");
             campo(e, "VALOR").setAsFloat(0);
         },
         QStringLiteral("Informe o Valor Maior que 0.")},
        {"liquidação antes do movimento",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             // The amount stays at the proposed 368.25 and the note is one the invoice has, so the
             // date alone is wrong.
             contrato(e, "1");
             campo(e, "DATA_LIQUIDACAO").setAsDate(hoje.addDays(-1));
             campo(e, "NOTA_SAIDA").setAsInteger(16108);
         },
         QStringLiteral("Operação não permitida!  A Data Liquidação deverá ser maior ou igual a Data de Movimento. Por favor verifique!")},
        {"liquidação sem nota",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             contrato(e, "1");
             campo(e, "DATA_LIQUIDACAO").setAsDate(hoje);
         },
         QStringLiteral("Operação não permitida!  Para a Liquidação precisa ser Informado o Número da Nota Fiscal. Por favor verifique!")},
        {"liquidação com nota que a invoice não tem",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             contrato(e, "1");
             campo(e, "DATA_LIQUIDACAO").setAsDate(hoje);
             campo(e, "NOTA_SAIDA").setAsInteger(15300); // a note of another shipment
         },
         QStringLiteral("Nota Fiscal não localizada. Por favor verifique.\n"
                        "A Liquidação precisa de uma Nota Fiscal da Invoice; o movimento não foi gravado.")},
        {"moedas diferentes sem cotação",
         [&](TF_MovimentoContratoCambioDetalhe &e) {
             // Contract 4 is in euros and the invoice in US$, so a rate is required. A rate of 0
             // counts as not informed.
             contrato(e, "4");
             EXPECT_TRUE(e.linhaCotacaoSaldo->isVisible());
             campo(e, "VALOR").setAsFloat(100);
             campo(e, "TAXA_CONVERSAO_INVOICE").setAsFloat(0);
         },
         QStringLiteral("A invoice escolhida está em US$ e o Contrato de Cambio em € . Por favor, informe a Cotação para o "
                        "Saldo Financeiro da Invoice!")},
    };
    // Each case opens a fresh editor. The whole text is compared, double and trailing spaces
    // included, and the row count must not move.
    for (const Caso &c : casos) {
        EXPECT_EQ(mensagemDaGravacao(c.preenche), c.mensagem) << c.nome;
        EXPECT_EQ(movimentos(), antes) << c.nome;
    }
}

TEST_F(ContratoCambioTest, ASettlementStoresTheNoteAndTheQuotationAndCanBeUndone)
{
    abreAba(108);
    const QDate hoje = session->serverNow().date();
    // The grid has a single advance, movement 1, so the button edits that one without a `locate`.
    noEditor([&] { aba->btnAlteraAdiantamentoContrato->click(); }, [&](TF_MovimentoContratoCambioDetalhe &e) {
        EXPECT_TRUE(e.DBEdit1->isReadOnly());
        EXPECT_FALSE(e.B_DesfazLiquidacao->isEnabled());
        EXPECT_FALSE(e.cxDBDateEdit2->isReadOnly()); // settlement allowed from the invoice
        digitaESai(e.cxDBDateEdit2, hoje.toString(QStringLiteral("dd/MM/yyyy")), e.DBEdit3);
        EXPECT_EQ(e.edtCotacao->text(), QStringLiteral("4,9551")); // US$ on the latest quotation
        digitaESai(e.edtNotaFiscal, QStringLiteral("16108"), e.DBEdit3);
        // The total in the mask fm9G999G999G999D99 (no trailing zeros).
        EXPECT_TRUE(e.edtDescNotaSaida->text() == QStringLiteral("NF: 16108 Serie: 1 Valor: US$ 20.900,"))
            << e.edtDescNotaSaida->text().toStdString() << "|" << textos().join(u'|').toStdString();
        e.B_Grava->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(script.messages().empty()) << textos().join(u'|').toStdString();
    // The user types the note's number, 16108, but the movement stores the note's sequential key,
    // 1108.
    EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIAL_NOTA_SAIDA FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                   "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 1")).toInt(), 1108);
    EXPECT_EQ(banco(QStringLiteral("SELECT DATA_LIQUIDACAO FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                   "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 1")).toString(), hoje.toString(Qt::ISODate));
    // Multiplied by 10,000 before it is taken in cents, so the four decimals count: 4.9551 becomes
    // 49,551.00, that is 4955100. In plain cents a rate of 4.96 would look the same.
    EXPECT_EQ(centavos(produtoDecimal(banco(QStringLiteral("SELECT TAXA_CONVERSAO FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                                           "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 1")), 10000)),
              4955100);

    // Undone: written at once, before the editor is left.
    script.clear();
    // Opened again on the movement now settled: its amount is locked and the undo button is on.
    noEditor([&] { aba->btnAlteraAdiantamentoContrato->click(); }, [&](TF_MovimentoContratoCambioDetalhe &e) {
        EXPECT_TRUE(e.B_DesfazLiquidacao->isEnabled());
        EXPECT_TRUE(e.DBEdit3->isReadOnly());
        script.answer(ui::Result::Yes);
        e.B_DesfazLiquidacao->click();
        // Read from the database while the editor is open. `noEditor` leaves it with No
        // afterwards, so a change that waited for the save would not be there.
        EXPECT_TRUE(banco(QStringLiteral("SELECT DATA_LIQUIDACAO FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                         "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 1")).isNull());
        EXPECT_FALSE(e.B_DesfazLiquidacao->isEnabled());
        EXPECT_FALSE(e.cxDBDateEdit2->isReadOnly());
    });
    // `value(0)` gives an empty string when there was no message, so the comparison fails instead
    // of reading past the list. Later messages are not compared.
    EXPECT_EQ(textos().value(0), QStringLiteral("Deseja Desfazer a Liquidação do Movimento de Contrato de Câmbio?"));
}
