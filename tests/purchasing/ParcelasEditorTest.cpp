// The instalments of the purchase order editor as a person uses them: the
// payment condition chosen in its box, "Regerar Parcelas", a missing delivery
// forecast and an instalment's amount changed by hand.
#include "CompraFixture.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/GridDriver.h"

#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;
using purchasing::TF_OrdemCompraDiretaDetalhe;

namespace {

const QString kPergunta = QStringLiteral("Esta mudança irá regerar as parcelas! Deseja prosseguir?");

// The next working day (the demo company has no holidays).
QDate diaUtil(QDate d)
{
    while (d.dayOfWeek() >= 6)
        d = d.addDays(1);
    return d;
}

// A stored instalment: due date, amount in cents, advance flag.
struct Parcela {
    QDate vencimento;
    qint64 centavos;
    qint64 adiantamento;
    bool operator==(const Parcela &) const = default;
};

void PrintTo(const Parcela &p, std::ostream *os)
{
    *os << p.vencimento.toString(Qt::ISODate).toStdString() << " " << p.centavos << " " << p.adiantamento;
}

class ParcelasEditorTest : public CompraTest {
protected:
    void SetUp() override
    {
        CompraTest::SetUp();
        ordemUmDeMil();
        executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 1000 WHERE NUMERO_ORDEM_COMPRA = 1"));
        lista = &novaLista();
        lista->escolheEmpresa(1);
        lista->btnLocaliza->click();
        editor = lista->F_OrdemCompraDiretaDetalhe;
    }
    void abre(const std::function<void()> &acao)
    {
        script.onModal([&](QDialog &f) {
            ativa(f);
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
        script.answer(resposta);
        QTest::keyClick(editor->cmbPrazoPagamento, Qt::Key_Down);
    }
    std::vector<Parcela> parcelas()
    {
        std::vector<Parcela> out;
        auto q = std::make_unique<db::Query>();
        q->setSession(session);
        q->sql().setLines({QStringLiteral("SELECT DATA_VENCIMENTO, VALOR_PARCELA, GERAR_ADIANTAMENTO FROM KOLVA_MAT.PAGAMENTO_ORDEM "
                                          "WHERE NUMERO_ORDEM_COMPRA = 1 ORDER BY DATA_VENCIMENTO")});
        q->open();
        for (q->first(); !q->eof(); q->next())
            out.push_back({q->fieldByName(QStringLiteral("DATA_VENCIMENTO")).value().toDate(),
                           qRound64(q->fieldByName(QStringLiteral("VALOR_PARCELA")).asFloat() * 100),
                           q->fieldByName(QStringLiteral("GERAR_ADIANTAMENTO")).asInteger()});
        return out;
    }
    QDate hoje() const { return QDate::currentDate(); }

    TF_OrdemCompraDireta *lista = nullptr;
    TF_OrdemCompraDiretaDetalhe *editor = nullptr;
};

} // namespace

TEST_F(ParcelasEditorTest, ChoosingAConditionRegeneratesTheInstalments)
{
    abre([&] {
        ASSERT_EQ(editor->cmbPrazoPagamento->currentText(), QStringLiteral("30 dias"));
        // "30/60/90 dias": three times 33.33 % from the delivery forecast (today + 10).
        proximaCondicao(ui::Result::Yes);
        EXPECT_EQ(editor->cmbPrazoPagamento->currentText(), QStringLiteral("30/60/90 dias"));
        EXPECT_EQ(editor->cxGridParcelas->footerText(1), QStringLiteral("1.000,00"));
        EXPECT_EQ(editor->condicaoPagamentoCompraOld, 2);

        // Answering No puts the condition back and leaves the instalments.
        proximaCondicao(ui::Result::No);
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA")).asInteger(), 2);
        EXPECT_EQ(editor->cmbPrazoPagamento->currentText(), QStringLiteral("30/60/90 dias"));
        editor->B_Grava->click();
        editor->B_Sair->click();
    });
    const QDate previsao = hoje().addDays(10);
    const std::vector<Parcela> esperado = {{diaUtil(previsao.addDays(30)), 33330, 0},
                                           {diaUtil(previsao.addDays(60)), 33330, 0},
                                           {diaUtil(previsao.addDays(90)), 33340, 0}};
    EXPECT_EQ(parcelas(), esperado);
    EXPECT_EQ(ordem(1, "ID_CONDICAO_PAGAMENTO_COMPRA").toInt(), 2);
    EXPECT_EQ(textos(), (QStringList{kPergunta, kPergunta})) << textos().join(u'\n').toStdString();
}

TEST_F(ParcelasEditorTest, AnAdvanceIsDueFromTheIssueDateAndFollowsTheTotalWhenRegenerated)
{
    abre([&] {
        // "À vista com 5% de desconto": one advance of 0 days, 5 % payment-term discount.
        editor->cmbPrazoPagamento->setFocus();
        script.answer(ui::Result::Yes);
        QTest::keyClick(editor->cmbPrazoPagamento, Qt::Key_End);
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("DESCONTO2")).asFloat(), 5.0);
        // Generated over the total as it stood before the discount.
        EXPECT_EQ(parcelas(), (std::vector<Parcela>{{diaUtil(hoje().addDays(-3)), 100000, 1}}));

        // Saving now is refused: the instalments differ from the discounted total.
        editor->B_Grava->click();
        EXPECT_EQ(textos().value(1), QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 1.000,00) "
                                                    "está divergente do Valor Total da Compra(R$ 950,00). Por favor verifique."));
        // "Regerar Parcelas" asks first, as there are instalments.
        script.answer(ui::Result::Yes);
        editor->btnGeraParcelas->click();
        EXPECT_EQ(textos().value(2), QStringLiteral("Deseja regerar as Parcelas?"));
        EXPECT_EQ(parcelas(), (std::vector<Parcela>{{diaUtil(hoje().addDays(-3)), 95000, 1}}));
        editor->B_Grava->click();
        editor->B_Sair->click();
    });
    EXPECT_EQ(textos().size(), 3) << textos().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(ordem(1, "VALOR_TOTAL").toDouble(), 950.0);
}

TEST_F(ParcelasEditorTest, AMissingDeliveryForecastDeletesNothing)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = NULL WHERE NUMERO_ORDEM_COMPRA = 1"));
    const std::vector<Parcela> antes = parcelas();
    ASSERT_EQ(antes.size(), 1u);
    abre([&] {
        script.answer(ui::Result::Yes);
        editor->btnGeraParcelas->click();
        EXPECT_EQ(textos().value(1), QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de "
                                                    "Gerar as Parcelas Pagamento. Por favor verifique."));
        EXPECT_EQ(parcelas(), antes);
        // Through the condition box the refusal ends the step quietly.
        proximaCondicao(ui::Result::Yes);
        EXPECT_EQ(parcelas(), antes);
        EXPECT_EQ(editor->condicaoPagamentoCompraOld, 1);
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    EXPECT_EQ(textos().value(3), QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de "
                                                "Gerar as Parcelas Pagamento. Por favor verifique."));
    EXPECT_EQ(parcelas(), antes);
}

TEST_F(ParcelasEditorTest, AnAmountChangedByHandIsWrittenAtOnce)
{
    abre([&] {
        EXPECT_TRUE(editor->cxGridParcelas->isReadOnly());
        editor->btnAlteraParcela->click();
        EXPECT_FALSE(editor->cxGridParcelas->isReadOnly());
        test::GridDriver grade(*editor->cxGridParcelas);
        EXPECT_TRUE(grade.type(grade.cell(0, QStringLiteral("VALOR_PARCELA")), QStringLiteral("600,00")));
        editor->Q_CondicaoPagamento->post(); // leaving the row
        EXPECT_TRUE(editor->cxGridParcelas->isReadOnly());
        EXPECT_EQ(parcelas().at(0).centavos, 60000);
        // The order cannot be saved while the instalments differ from its total.
        editor->B_Grava->click();
        EXPECT_EQ(textos().value(0), QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 600,00) "
                                                    "está divergente do Valor Total da Compra(R$ 1.000,00). Por favor verifique."));
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
}
