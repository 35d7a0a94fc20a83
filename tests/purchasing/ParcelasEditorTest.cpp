// The instalments of the purchase order editor as a person uses them: the
// payment condition chosen in its box, "Regerar Parcelas", a missing delivery
// forecast and an instalment's amount changed by hand.
#include "CompraFixture.h"

#include "framework/search/SearchGlobals.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/GridDriver.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;
using purchasing::TF_OrdemCompraDiretaDetalhe;

namespace {

// Compared letter for letter with the recorded dialog texts, so a change of wording or accent in
// the editor must be made here too.
const QString kPergunta = QStringLiteral("Esta mudança irá regerar as parcelas! Deseja prosseguir?");

// The next working day (the demo company has no holidays).
QDate diaUtil(QDate d)
{
    // Qt numbers Monday as 1, so 6 and 7 are the weekend: a Saturday moves on two days, a Sunday
    // one. An invalid date has day 0 and comes back unchanged.
    while (d.dayOfWeek() >= 6)
        d = d.addDays(1);
    return d;
}

// A stored instalment: due date, amount in cents, advance flag.
struct Parcela {
    QDate vencimento;
    // Whole cents keep the comparison exact, which floating-point amounts would not.
    qint64 centavos;
    qint64 adiantamento;
    bool operator==(const Parcela &) const = default;
};

// GoogleTest finds this through the argument's namespace and prints readable rows when a
// comparison fails. It has to stay in the same namespace as Parcela.
void PrintTo(const Parcela &p, std::ostream *os)
{
    *os << p.vencimento.toString(Qt::ISODate).toStdString() << " " << p.centavos << " " << p.adiantamento;
}

// Drives order 1 through the list and its editor, then checks what reached the database. SetUp
// leaves the list searched. A test hands its steps to abre(), which runs them while the editor is
// open as a modal dialog; parcelas() and the recorded dialog texts then show the outcome, inside
// the steps or after them.
class ParcelasEditorTest : public OnEngines<CompraTest> {
protected:
    void SetUp() override
    {
        CompraTest::SetUp();
        ordemUmDeMil();
        // Brings the stored instalment level with the order's total of 1.000,00. Saving is refused
        // when the two differ, so a test that saves would otherwise fail for the wrong reason.
        executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 1000 WHERE NUMERO_ORDEM_COMPRA = 1"));
        lista = &novaLista();
        lista->escolheEmpresa(1);
        lista->btnLocaliza->click();
        // The editor exists before it is first opened, so a test can set its members ahead of
        // abre().
        editor = lista->F_OrdemCompraDiretaDetalhe;
    }
    // The handler is registered first because the click on btnAltera opens the modal editor and
    // returns only once it is closed. The steps passed in must therefore close the editor
    // themselves, normally with B_Sair as the last step.
    void abre(const std::function<void()> &acao)
    {
        script.onModal([&](QDialog &f) {
            ativa(f);
            // Qt gives keyboard focus only to visible widgets, so the tab with the box and the
            // grid must be in front before the steps send keys.
            editor->PageControl1->setCurrentWidget(editor->tabCondicoesComerciais);
            acao();
        });
        lista->btnLocaliza->click(); // what the database holds now
        vaiPara(*lista, 1);
        lista->btnAltera->click();
    }
    // Picks the next condition of the box with the keyboard, answering the question.
    void proximaCondicao(ui::Result resposta)
    {
        editor->cmbPrazoPagamento->setFocus();
        // Queued before the key is sent, because the question opens and is answered inside
        // keyClick.
        script.answer(resposta);
        QTest::keyClick(editor->cmbPrazoPagamento, Qt::Key_Down);
    }
    // Reads the table with a query of its own, so it shows what is stored and not what the
    // editor's datasets hold, even while the editor is open. Rows come by due date, and expected
    // lists must follow that order.
    std::vector<Parcela> parcelas()
    {
        std::vector<Parcela> out;
        auto q = std::make_unique<db::Query>();
        q->setSession(session);
        q->sql().setLines({QStringLiteral("SELECT DATA_VENCIMENTO, VALOR_PARCELA, GERAR_ADIANTAMENTO FROM KOLVA_MAT.PAGAMENTO_ORDEM "
                                          "WHERE NUMERO_ORDEM_COMPRA = 1 ORDER BY DATA_VENCIMENTO")});
        q->open();
        // Amounts are rounded, not cut, when turned into cents: a product that lands just below a
        // whole number would otherwise lose a cent.
        for (q->first(); !q->eof(); q->next())
            out.push_back({q->fieldByName(QStringLiteral("DATA_VENCIMENTO")).value().toDate(),
                           qRound64(q->fieldByName(QStringLiteral("VALOR_PARCELA")).asFloat() * 100),
                           q->fieldByName(QStringLiteral("GERAR_ADIANTAMENTO")).asInteger()});
        return out;
    }
    QDate hoje() const { return QDate::currentDate(); }

    TF_OrdemCompraDireta *lista = nullptr;
    // Taken from the list once in SetUp and used for each opening, so it must stay valid when the
    // editor closes.
    TF_OrdemCompraDiretaDetalhe *editor = nullptr;
};

} // namespace

TEST_P(ParcelasEditorTest, ChoosingAConditionRegeneratesTheInstalments)
{
    abre([&] {
        // The starting condition matters: the Down key moves to the neighbouring entry, so the
        // names and ids expected below depend on it.
        ASSERT_EQ(editor->cmbPrazoPagamento->currentText(), QStringLiteral("30 dias"));
        // "30/60/90 dias": three times 33.33 % from the delivery forecast (today + 10).
        proximaCondicao(ui::Result::Yes);
        EXPECT_EQ(editor->cmbPrazoPagamento->currentText(), QStringLiteral("30/60/90 dias"));
        // The footer adds up the regenerated rows, 333,30 + 333,30 + 333,40, so a lost remainder
        // would show here as 999,90.
        EXPECT_EQ(test::GridDriver(*editor->cxGridParcelas).footerText(QStringLiteral("VALOR_PARCELA")), QStringLiteral("1.000,00"));
        // The remembered condition moves on once the instalments have been regenerated. After a
        // refused regeneration it keeps its former value, as the test of the missing forecast
        // checks.
        EXPECT_EQ(editor->condicaoPagamentoCompraOld, 2);

        // Answering No puts the condition back and leaves the instalments.
        proximaCondicao(ui::Result::No);
        // Field and box are checked separately, since the box could show the old text while the
        // record already held the new condition.
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).asInteger(), 2);
        EXPECT_EQ(editor->cmbPrazoPagamento->currentText(), QStringLiteral("30/60/90 dias"));
        editor->B_Grava->click();
        editor->B_Sair->click();
    });
    const QDate previsao = hoje().addDays(10);
    // 33.33 % of 1000 is 333.30, or 33330 cents, for the first two; the last takes 1000 - 666.60 =
    // 333.40. Each due date is counted from the forecast and then moved to a working day, so one
    // shift does not carry over to the next date.
    const std::vector<Parcela> esperado = {{diaUtil(previsao.addDays(30)), 33330, 0},
                                           {diaUtil(previsao.addDays(60)), 33330, 0},
                                           {diaUtil(previsao.addDays(90)), 33340, 0}};
    EXPECT_EQ(parcelas(), esperado);
    EXPECT_EQ(ordem(1, "ID_CONDICAO_PAGAMENTO_COMPRA").toInt(), 2);
    // One question for the Yes and one for the No. Saving and leaving must add no text of their
    // own.
    EXPECT_EQ(textos(), (QStringList{kPergunta, kPergunta})) << textos().join(u'\n').toStdString();
}

// The condition itself changes the order's total. The first regeneration still uses the old total,
// saving is refused, and a second regeneration by the button brings both sides together.
TEST_P(ParcelasEditorTest, AnAdvanceIsDueFromTheIssueDateAndFollowsTheTotalWhenRegenerated)
{
    abre([&] {
        // "À vista com 5% de desconto": one advance of 0 days, 5 % payment-term discount.
        editor->cmbPrazoPagamento->setFocus();
        script.answer(ui::Result::Yes);
        // End jumps to the last entry of the box, so this relies on the discount condition being
        // the last one.
        QTest::keyClick(editor->cmbPrazoPagamento, Qt::Key_End);
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("DESCONTO2")).asFloat(), 5.0);
        // Generated over the total as it stood before the discount.
        EXPECT_EQ(parcelas(), (std::vector<Parcela>{{diaUtil(hoje().addDays(-3)), 100000, 1}}));

        // Saving now is refused: the instalments differ from the discounted total.
        editor->B_Grava->click();
        // Text 0 is the regeneration question, so the refusal is text 1. value() gives an empty
        // string past the end, so a message that did not appear fails the comparison instead of
        // stopping the program. The total is 1000 less 5 %, or 950.
        EXPECT_EQ(textos().value(1), QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 1.000,00) "
                                                    "está divergente do Valor Total da Compra(R$ 950,00). Por favor verifique."));
        // "Regerar Parcelas" asks first, as there are instalments.
        script.answer(ui::Result::Yes);
        editor->btnGeraParcelas->click();
        EXPECT_EQ(textos().value(2), QStringLiteral("Deseja regerar as Parcelas?"));
        // The regenerated advance follows the discounted total, 95000 cents. Its date is
        // unchanged: zero days from the issue date three days ago, moved to a working day.
        EXPECT_EQ(parcelas(), (std::vector<Parcela>{{diaUtil(hoje().addDays(-3)), 95000, 1}}));
        editor->B_Grava->click();
        editor->B_Sair->click();
    });
    // The three texts are the question of the box, the refused save and the question of the
    // button. The second save must go through without a message.
    EXPECT_EQ(textos().size(), 3) << textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(ordem(1, "VALOR_TOTAL").toDouble(), 950.0);
}

TEST_P(ParcelasEditorTest, AMissingDeliveryForecastDeletesNothing)
{
    // Done before abre(), which searches again, so the editor opens with the empty forecast.
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = NULL WHERE NUMERO_ORDEM_COMPRA = 1"));
    const std::vector<Parcela> antes = parcelas();
    // With no stored row, the later comparisons with this list would pass without proving
    // anything.
    ASSERT_EQ(antes.size(), 1u);
    abre([&] {
        script.answer(ui::Result::Yes);
        editor->btnGeraParcelas->click();
        EXPECT_EQ(textos().value(1), QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de "
                                                    "Gerar as Parcelas Pagamento. Por favor verifique."));
        // Checked with the editor still open, because regenerated instalments are written before
        // the order is saved; a deletion would already show here.
        EXPECT_EQ(parcelas(), antes);
        // Through the condition box the refusal ends the step quietly.
        proximaCondicao(ui::Result::Yes);
        EXPECT_EQ(parcelas(), antes);
        // Nothing was regenerated, so the remembered condition is still the first one.
        EXPECT_EQ(editor->condicaoPagamentoCompraOld, 1);
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    // The button and then the box each add a question and a refusal, which makes the second
    // refusal text 3.
    EXPECT_EQ(textos().value(3), QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de "
                                                "Gerar as Parcelas Pagamento. Por favor verifique."));
    EXPECT_EQ(parcelas(), antes);
}

TEST_P(ParcelasEditorTest, AnAmountChangedByHandIsWrittenAtOnce)
{
    abre([&] {
        test::GridDriver grade(*editor->cxGridParcelas);
        // A lambda, because the flags must be read afresh: the same cell is locked, unlocked by
        // the button and locked again after the post.
        auto editavel = [&] { return bool(grade.cell(0, QStringLiteral("VALOR_PARCELA")).flags() & Qt::ItemIsEditable); };
        EXPECT_FALSE(editavel());
        EXPECT_FALSE(grade.type(grade.cell(0, QStringLiteral("VALOR_PARCELA")), QStringLiteral("700,00")));
        editor->btnAlteraParcela->click();
        EXPECT_TRUE(editavel());
        EXPECT_TRUE(grade.type(grade.cell(0, QStringLiteral("VALOR_PARCELA")), QStringLiteral("600,00")));
        // Posting the row writes the amount and ends the permission to edit. The check of the
        // stored 60000 cents comes before any click on B_Grava.
        editor->Q_CondicaoPagamento->post(); // leaving the row
        EXPECT_FALSE(editavel());
        EXPECT_EQ(parcelas().at(0).centavos, 60000);
        // The order cannot be saved while the instalments differ from its total.
        editor->B_Grava->click();
        EXPECT_EQ(textos().value(0), QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 600,00) "
                                                    "está divergente do Valor Total da Compra(R$ 1.000,00). Por favor verifique."));
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
}

TEST_P(ParcelasEditorTest, AnAmountTypedInTheOnlyInstalmentIsKeptWhenTheEditorIsLeftWithoutLeavingTheRow)
{
    // The stored instalment differs from the order's 1,000.00; the person
    // types the right amount and saves at once, the row never left.
    struct Caso { bool pelaPergunta; const char *digitado; };
    // The typed amount must survive both ways out: saving directly, and leaving with Yes to the
    // save question.
    for (const Caso c : {Caso{false, "1000,00"}, Caso{true, "1000,00"}}) {
        // At 900 against a total of 1000, a typed amount that got lost would show as a refused
        // save or as 90000 cents at the end.
        executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 900 WHERE NUMERO_ORDEM_COMPRA = 1"));
        // Drops the texts of the previous round, which would otherwise count in this one.
        script.clear();
        bool fechou = false;
        abre([&] {
            test::GridDriver grade(*editor->cxGridParcelas);
            editor->btnAlteraParcela->click();
            ASSERT_TRUE(grade.type(grade.cell(0, QStringLiteral("VALOR_PARCELA")), QLatin1String(c.digitado)));
            if (c.pelaPergunta) {
                script.answer(ui::Result::Yes);
                editor->B_Sair->click();
            } else {
                editor->B_Grava->click();
            }
            fechou = !editor->isVisible();
            // If the editor stayed open, it is closed here without saving so that abre() can
            // return; the check on fechou then reports the failure with the texts shown.
            if (!fechou) {
                lista->MainTable->cancel();
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        EXPECT_TRUE(fechou) << textos().join(u'|').toStdString();
        EXPECT_EQ(textos(), c.pelaPergunta ? QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")}
                                           : QStringList());
        EXPECT_EQ(parcelas().at(0).centavos, 100000);
    }
}

TEST_P(ParcelasEditorTest, AnOrderThatMayNotChangeLocksItsInstalments)
{
    // Demo order 3 is approved: its instalment stays as stored.
    const QString parcela = QStringLiteral("SELECT ID_PAGAMENTO_ORDEM || '/' || VALOR_PARCELA FROM KOLVA_MAT.PAGAMENTO_ORDEM "
                                           "WHERE NUMERO_ORDEM_COMPRA = 3");
    // Joins id and amount, so a row recreated under another id is noticed even when the amount is
    // the same.
    const QString antes = valor(parcela).toString();
    ASSERT_FALSE(antes.isEmpty());
    // Registers its own handler because abre() goes to order 1.
    script.onModal([&](QDialog &f) {
        ativa(f);
        editor->PageControl1->setCurrentWidget(editor->tabCondicoesComerciais);
        EXPECT_FALSE(editor->permiteAlteracao);
        EXPECT_FALSE(editor->btnGeraParcelas->isEnabled());
        EXPECT_FALSE(editor->btnAlteraParcela->isEnabled());
        EXPECT_TRUE(editor->cxGridParcelas->isReadOnly());
        // A Yes stands ready, so if a click did get through, the regeneration would run to its end
        // and show in the texts and the stored row.
        script.answer(ui::Result::Yes);
        editor->btnGeraParcelas->click();
        editor->btnAlteraParcela->click();
        test::GridDriver grade(*editor->cxGridParcelas);
        grade.click(grade.cell(0, QStringLiteral("VALOR_PARCELA")));
        grade.press(Qt::Key_Insert); // the grid's "Adiciona" regenerates
        EXPECT_FALSE(grade.type(grade.cell(0, QStringLiteral("VALOR_PARCELA")), QStringLiteral("5,00")));
        grade.search(grade.cell(0, QStringLiteral("FORMA_PAGAMENTO")));
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
        // Removes the unused Yes, so that it cannot answer a question asked on leaving.
        script.clear();
        script.answer(ui::Result::No);
        editor->B_Sair->click();
    });
    lista->btnLocaliza->click();
    vaiPara(*lista, 3);
    lista->btnAltera->click();
    EXPECT_EQ(valor(parcela).toString(), antes);
}

TEST_P(ParcelasEditorTest, ThePaymentDataOfAnInstalmentIsChosenFromTheSuppliers)
{
    auto &pesquisa = *framework::F_PesquisaGlobalXE;
    // Picks the supplier's payment data with that sequence in the search (0: cancels).
    auto escolhe = [&](int sequencial) {
        // The handler is set before the search opens, and takes the sequence by value. The lista
        // inside it is a driver for the search grid and hides the fixture's member.
        script.onModal([&, sequencial](QDialog &) {
            test::GridDriver lista(*pesquisa.DBGrid1);
            EXPECT_EQ(pesquisa.DBGrid1->model()->rowCount(), 4); // supplier 501's rows only
            if (sequencial == 0) {
                pesquisa.B_Cancela->click();
                return;
            }
            // The row is found by its sequence, not its position, so the order of the search
            // result does not matter.
            lista.click(lista.cell(lista.findRow(QStringLiteral("Seq."), sequencial), QStringLiteral("Seq.")));
            pesquisa.B_OK->click();
        });
        test::GridDriver grade(*editor->cxGridParcelas);
        grade.search(grade.cell(0, QStringLiteral("FORMA_PAGAMENTO")));
    };
    // Reads one column straight from the table. A single value is enough because order 1 has one
    // instalment here.
    auto armazenado = [&](const char *coluna) {
        return valor(QStringLiteral("SELECT %1 FROM KOLVA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = 1").arg(QLatin1String(coluna)));
    };
    abre([&] {
        ui::DataSetModel &m = *editor->cxGridParcelas->dataModel();
        EXPECT_FALSE(editor->cxGridParcelas->isColumnHidden(m.columnOf(QStringLiteral("FORMA_PAGAMENTO"))));
        EXPECT_FALSE(editor->cxGridParcelas->isColumnHidden(m.columnOf(QStringLiteral("DADOS_PAGAMENTO"))));
        // Without its account digit the bank account is refused; nothing changes.
        escolhe(4);
        EXPECT_TRUE(armazenado("FORMA_PAGAMENTO").isNull());
        // A PIX key needs no bank data.
        escolhe(2);
        EXPECT_EQ(armazenado("FORMA_PAGAMENTO").toString(), QStringLiteral("PIX"));
        EXPECT_EQ(armazenado("DADOS_PAGAMENTO").toString(), QStringLiteral("PIX 07654321000198"));
        // Cancelling the search leaves the instalment as it is.
        escolhe(0);
        EXPECT_EQ(armazenado("FORMA_PAGAMENTO").toString(), QStringLiteral("PIX"));
        // A full bank account.
        escolhe(3);
        EXPECT_EQ(armazenado("DADOS_PAGAMENTO").toString(), QStringLiteral("Banco 341 Ag. 1234 Conta 56789-0"));
        test::GridDriver grade(*editor->cxGridParcelas);
        EXPECT_EQ(grade.text(grade.cell(0, QStringLiteral("FORMA_PAGAMENTO"))), QStringLiteral("Crédito em conta"));
        // The text cannot be typed over.
        grade.type(grade.cell(0, QStringLiteral("FORMA_PAGAMENTO")), QStringLiteral("Dinheiro"));
        // The result of typing is ignored; what counts is that the stored text is still the one
        // set by the search.
        EXPECT_EQ(armazenado("FORMA_PAGAMENTO").toString(), QStringLiteral("Crédito em conta"));
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    // One text in all: the refusal of sequence 4. The other choices, the cancelled search and
    // leaving after the cancel must show none.
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "Não é possível utilizar essa Forma de Pagamento porque o Fornecedor 501-Embalagens Sul Ltda está "
                            "com a Preferência de Pagamento e Dados Bancários incompletos! Por favor, preencha essas "
                            "informações no Cadastro da Entidade / Fornecedor para prosseguir!")});
    ASSERT_FALSE(script.messages().empty());
    EXPECT_EQ(script.messages().front().caption, QStringLiteral("Atenção"));

    // A company that does not choose them sees no payment columns.
    executa(QStringLiteral("UPDATE KOLVA_MAT.NOTA_ENTRADA_PARAMETROS SET ATIVA_VALIDACAO_PAGAMENTO_OC = 0"));
    abre([&] {
        ui::DataSetModel &m = *editor->cxGridParcelas->dataModel();
        EXPECT_TRUE(editor->cxGridParcelas->isColumnHidden(m.columnOf(QStringLiteral("FORMA_PAGAMENTO"))));
        EXPECT_TRUE(editor->cxGridParcelas->isColumnHidden(m.columnOf(QStringLiteral("DADOS_PAGAMENTO"))));
        // The amount column stays visible, which shows that the setting hides the two payment
        // columns and not the whole grid.
        EXPECT_FALSE(editor->cxGridParcelas->isColumnHidden(m.columnOf(QStringLiteral("VALOR_PARCELA"))));
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
}

TEST_P(ParcelasEditorTest, TheInstalmentMenusModifyAndDeleteActOnTheItems)
{
    QString acoes;
    // Replaces the opening of an item with a recorder of the action letter, so the keys can be
    // tested without another dialog.
    editor->abreItem = [&](TF_OrdemCompraDiretaDetalhe &, char acao) { acoes += QLatin1Char(acao); };
    abre([&] {
        editor->cxGridParcelas->setFocus();
        QTest::keyClick(editor->cxGridParcelas, Qt::Key_Return);
        QTest::keyClick(editor->cxGridParcelas, Qt::Key_Delete, Qt::ControlModifier);
        QStringList menu;
        for (QAction *a : editor->cxGridParcelas->actions())
            menu << a->text();
        EXPECT_EQ(menu, (QStringList{QStringLiteral("&Adiciona"), QStringLiteral("&Modifica"), QStringLiteral("&Exclui")}));
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    // Return gives A and Ctrl+Delete gives E, in that order; a key that did nothing or acted twice
    // would change the string.
    EXPECT_EQ(acoes, QStringLiteral("AE"));
}

// TEST_P cases run only once their suite is instantiated with parameters, so without this line
// none of the tests above would run.
KOLVA_SCREENS_ON_BOTH_ENGINES(ParcelasEditorTest);
