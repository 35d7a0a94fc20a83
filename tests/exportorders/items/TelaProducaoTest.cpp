// The order editor's tab "Produção" driven as a person would: the release to
// the producing companies and the produced box labels with their marks.
#include "EditorFixture.h"

#include "exportorders/items/AbaProducao.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "labeltransfer/TransferenciaEtiquetas.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <map>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class TelaProducaoTest : public EditorOrdemTest {
protected:
    void naProducao(int id, const std::function<void()> &passos) { naOrdem(id, editor->TabLinhaProducao, passos); }
    // Clicks a grid cell: the row becomes current.
    static void clica(ui::DbGrid *g, int linha, int coluna = 3)
    {
        const QRect r = g->visualRect(g->model()->index(linha, coluna));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Ticks or unticks a check-box cell as a click on it does.
    static void marcaCelula(ui::DbGrid *g, int linha, int coluna, bool marcado)
    {
        clica(g, linha, coluna == 0 ? 1 : 0);
        g->model()->setData(g->model()->index(linha, coluna), marcado ? Qt::Checked : Qt::Unchecked,
                            Qt::CheckStateRole);
    }
    bool marcado(ui::DbGrid *g, int linha, int coluna = 0)
    {
        return g->model()->index(linha, coluna).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // ---- the label grid, grouped by line and date; a label's row by its lot
    test::GridDriver etiquetas() const { return test::GridDriver(*editor->abaProducao->DbtvEtiquetas); }
    void clicaLote(int lote) { etiquetas().click(etiquetas().row(0, lote, QStringLiteral("CODIGO_PRODUTO"))); }
    void marcaLote(int lote) { etiquetas().tick(etiquetas().row(0, lote, QStringLiteral("SELECIONADO"))); }
    bool loteMarcado(int lote) const { return etiquetas().isChecked(etiquetas().row(0, lote, QStringLiteral("SELECIONADO"))); }
    // The lots listed, and the line of each, in the dataset's order.
    std::vector<std::pair<int, int>> lotesELinhas() const
    {
        std::vector<std::pair<int, int>> out;
        db::Query &etq = *editor->Q_EtqOv;
        for (int i = 0; i < etq.recordCount(); ++i)
            out.emplace_back(etq.valueAt(i, etq.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).index()).toInt(),
                             etq.valueAt(i, etq.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).index()).toInt());
        return out;
    }
    int empresaNaLinha(int linha)
    {
        return editor->abaProducao->grdLinhaProducao->model()->index(linha, 0).data().toInt();
    }
    int liberacoes(int ordem, int empresa)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = %1 "
                                    "AND CODIGO_EMPRESA = %2")
                         .arg(ordem)
                         .arg(empresa));
    }
};

} // namespace

TEST_F(TelaProducaoTest, LabelGridGroupsTheOrdersBoxesByLineAndDateWithTotals)
{
    naProducao(107, [&] {
        AbaProducao &aba = *editor->abaProducao;
        ui::LevelGrid &g = *aba.DbtvEtiquetas;
        EXPECT_EQ(editor->Q_EtqOv->recordCount(), 21);
        // Boxes and pieces of each line, read from the list itself.
        std::map<int, int> porLinha;
        std::map<int, double> pecasPorLinha;
        db::Query &etq = *editor->Q_EtqOv;
        for (int i = 0; i < etq.recordCount(); ++i) {
            const int linha = etq.valueAt(i, etq.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).index()).toInt();
            ++porLinha[linha];
            pecasPorLinha[linha] += etq.valueAt(i, etq.fieldByName(QStringLiteral("PECAS")).index()).toDouble();
        }
        // One group per line, in the list's order, the boxes without line
        // first; each group row counts its boxes after the caption.
        QStringList grupos;
        for (int r = 0; r < g.model()->rowCount(); ++r)
            grupos << g.model()->index(r, 0).data().toString();
        const QString linha = QStringLiteral("Linha Produção: %1 (Etiquetas -> %2)");
        EXPECT_EQ(grupos, (QStringList{linha.arg(QStringLiteral("0 - SEM LINHA PRODUCAO")).arg(porLinha[0]),
                                       linha.arg(QStringLiteral("1 - DESOSSA 1")).arg(porLinha[1]),
                                       linha.arg(QStringLiteral("2 - DESOSSA 2")).arg(porLinha[2]),
                                       linha.arg(QStringLiteral("3 - CORTES ESPECIAIS")).arg(porLinha[3])}));
        const QString linha1 = QStringLiteral("1 - DESOSSA 1");
        EXPECT_EQ(g.groupFooterValue({linha1}, QStringLiteral("NUMERO_CAIXA")).toInt(), porLinha[1]);
        // Under the line: its production dates, then the line's footer with
        // the sum of pieces under "Peças" (nothing drawn under the caption).
        const QModelIndex grupo1 = g.model()->index(1, 0);
        const int pecas = g.model()->viewColumnOf(0, QStringLiteral("PECAS"));
        EXPECT_EQ(g.model()->index(1, pecas).data().toString(), QString());
        ASSERT_GT(g.model()->rowCount(grupo1), 1);
        EXPECT_TRUE(g.model()->index(0, 0, grupo1).data().toString().contains(
            QRegularExpression(QStringLiteral("^Data Produção: \\d\\d/\\d\\d/\\d{4} \\(Etiquetas -> \\d+\\)$"))))
            << g.model()->index(0, 0, grupo1).data().toString().toStdString();
        const QModelIndex rodape1 = g.model()->index(g.model()->rowCount(grupo1) - 1, pecas, grupo1);
        EXPECT_EQ(rodape1.data().toString(), rtl::FormatFloat(QStringLiteral(",0"), pecasPorLinha[1]));
        EXPECT_GT(pecasPorLinha[1], 0);
        // The grid's footer: box count and the sums of pieces and weights.
        EXPECT_EQ(g.footerText(QStringLiteral("NUMERO_CAIXA")), QStringLiteral("Etiquetas -> 21"));
        EXPECT_FALSE(g.footerText(QStringLiteral("PESO_LIQUIDO")).isEmpty());
        EXPECT_TRUE(aba.btnTransfEtqOV->isEnabled());
        EXPECT_TRUE(aba.b_InverterSelecaoEtqOV->isEnabled());
    });
}

TEST_F(TelaProducaoTest, ButtonsMarkTheCurrentLabelsLineAndInvertingTwiceIsAnIdentity)
{
    naProducao(107, [&] {
        AbaProducao &aba = *editor->abaProducao;
        // A person ticks two boxes of line 1 by hand and one of line 3.
        for (int lote : {1002, 1006, 1018})
            marcaLote(lote);
        const auto lotes = lotesELinhas();
        std::map<int, bool> antes;
        for (const auto &[lote, linha] : lotes)
            antes[lote] = loteMarcado(lote);
        EXPECT_TRUE(antes[1002] && antes[1006] && antes[1018]);

        clicaLote(1005);
        aba.b_InverterSelecaoEtqOV->click();
        EXPECT_EQ(editor->Q_EtqOv->fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger(), 1005);
        for (const auto &[lote, linha] : lotes)
            EXPECT_EQ(loteMarcado(lote), linha == 1 ? !antes[lote] : antes[lote]) << lote;
        aba.b_InverterSelecaoEtqOV->click();
        for (const auto &[lote, linha] : lotes)
            EXPECT_EQ(loteMarcado(lote), antes[lote]) << lote;

        clicaLote(1017);
        aba.b_SelecionarTodosEtqOV->click();
        for (int lote : {1017, 1018, 1019})
            EXPECT_TRUE(loteMarcado(lote)) << lote;
        aba.b_DesmarcarTodosEtqOv->click();
        for (int lote : {1017, 1018, 1019})
            EXPECT_FALSE(loteMarcado(lote)) << lote;
        EXPECT_TRUE(loteMarcado(1002)); // another line keeps its marks
        EXPECT_TRUE(script.messages().empty());
    });
}

TEST_F(TelaProducaoTest, TransferMovesTheTickedLabelsAndTheGridListsTheRest)
{
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 111"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO) VALUES (9111, 111, 1, 1000, 5)"));
    naProducao(107, [&] {
        AbaProducao &aba = *editor->abaProducao;
        for (int lote : {1002, 1006})
            marcaLote(lote);
        clicaLote(1003);
        QString janela;
        double origem = 0;
        script.onModal([&](QDialog &d) {
            auto &dlg = dynamic_cast<labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq &>(d);
            janela = dlg.windowTitle();
            origem = dlg.vIdOrdemVendaOrigem;
            EXPECT_EQ(dlg.criterio(), int(labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq::Selecionadas));
            dlg.edtOrdemVenda->setText(QStringLiteral("111"));
            dlg.B_Transferencia->click();
        });
        aba.btnTransfEtqOV->click();
        EXPECT_EQ(janela, QStringLiteral("Transferência de Etiquetas entre Ordens de Venda"));
        EXPECT_EQ(origem, 107.0);
        EXPECT_EQ(textos().value(0).left(20), QStringLiteral("Processo finalizado!"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = 111 "
                                       "AND ID_LOTE_ENTRADA IN (1002, 1006)")),
                  2);
        // The grid lists the labels left, none ticked, on the label it was on.
        const auto restantes = lotesELinhas();
        EXPECT_EQ(restantes.size(), 19u);
        EXPECT_EQ(aba.DbtvEtiquetas->model()->recordOfKey(0, 1002), -1);
        EXPECT_EQ(editor->Q_EtqOv->fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger(), 1003);
        for (const auto &[lote, linha] : restantes)
            EXPECT_FALSE(loteMarcado(lote)) << lote;
    });
}

TEST_F(TelaProducaoTest, ReleaseGridListsCompaniesWithActiveLinesAndTickingWritesAtOnce)
{
    // Company 3's only line is stopped: it is not offered.
    session->execute(QStringLiteral("UPDATE KOLVA_PCP.LINHA_PRODUCAO SET ATIVA = 0 WHERE CODIGO_EMPRESA = 3"));
    naProducao(107, [&] {
        ui::DbGrid *g = editor->abaProducao->grdLinhaProducao;
        ASSERT_EQ(g->model()->rowCount(), 2);
        EXPECT_EQ(empresaNaLinha(0), 1);
        EXPECT_EQ(empresaNaLinha(1), 2);
        EXPECT_TRUE(marcado(g, 0, 3));  // released to its own company
        EXPECT_FALSE(marcado(g, 1, 3));
        marcaCelula(g, 1, 3, true);
        EXPECT_EQ(liberacoes(107, 2), 1); // written at once, not at the order's save
        marcaCelula(g, 1, 3, false);
        EXPECT_EQ(liberacoes(107, 2), 0);
        marcaCelula(g, 1, 3, true);
        EXPECT_EQ(liberacoes(107, 2), 1);
    });
    EXPECT_EQ(liberacoes(107, 2), 1); // the order itself was not saved, the release stays
}

TEST_F(TelaProducaoTest, UntickingACompanyWithDistributionAsksAndNoKeepsEverything)
{
    const QString distribuicao =
        QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 107 "
                       "AND CODIGO_EMPRESA = 1");
    const int linhas = count(distribuicao);
    ASSERT_GT(linhas, 0);
    naProducao(107, [&] {
        ui::DbGrid *g = editor->abaProducao->grdLinhaProducao;
        script.answer(ui::Result::No);
        marcaCelula(g, 0, 3, false);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].caption, QStringLiteral(".:: Confirmação ::."));
        EXPECT_EQ(script.messages()[0].text,
                  QStringLiteral("Existe Distribuição feita para a Empresa \"Frigorífico Boa Vista Ltda\"!\r"
                                 "Deseja desmarcá-la e excluir os itens distribuídos relativos a esta Empresa?"));
        EXPECT_TRUE(marcado(g, 0, 3));
        EXPECT_EQ(liberacoes(107, 1), 1);
        EXPECT_EQ(count(distribuicao), linhas);

        script.clear();
        script.answer(ui::Result::Yes);
        marcaCelula(g, 0, 3, false);
        EXPECT_FALSE(marcado(g, 0, 3));
        EXPECT_EQ(liberacoes(107, 1), 0);
        EXPECT_EQ(count(distribuicao), 0);
    });
}

namespace {

// The transfer dialog as a person fills it from the tab's "Transferir", on
// labels whose order is given by the production schedule (its item or the
// schedule itself) and not by the label: they move like any other, and a
// label another workstation moved meanwhile is named in the summary.
class TransferenciaDeProgramacaoTest : public OnEngines<TelaProducaoTest> {
protected:
    using Dlg = labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq;
    // The listed labels of a product, in the grid's order.
    QList<int> lotesDoProduto(int codigo) const
    {
        QList<int> r;
        db::Query &etq = *editor->Q_EtqOv;
        const int lote = etq.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).index();
        const int produto = etq.fieldByName(QStringLiteral("CODIGO_PRODUTO")).index();
        for (int i = 0; i < etq.recordCount(); ++i)
            if (etq.valueAt(i, produto).toInt() == codigo)
                r << etq.valueAt(i, lote).toInt();
        return r;
    }
    static QList<int> ordenados(QList<int> l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
    QString caixa(int lote)
    {
        return session->scalar(QStringLiteral("SELECT NUMERO_CAIXA FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1")
                                   .arg(lote))
            .toString();
    }
    QList<int> naOrdem(int ordem)
    {
        QList<int> r;
        db::Query q(database);
        q.sql() << QStringLiteral("SELECT ID_LOTE_ENTRADA FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = %1 "
                                  "AND ID_LOTE_ENTRADA < 1030 ORDER BY ID_LOTE_ENTRADA")
                       .arg(ordem);
        q.open();
        for (; !q.eof(); q.next())
            r << int(q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger());
        return r;
    }
    // Fills the dialog as a person does and presses "Transferir"; `antes`
    // runs just before the press.
    void transfere(const QString &destino, const QString &produto, int criterio, const QString &quantidade,
                   const std::function<void()> &antes = {})
    {
        script.onModal([&, antes](QDialog &d) {
            auto &dlg = dynamic_cast<Dlg &>(d);
            showActive(dlg);
            digita(dlg.edtOrdemVenda, destino, dlg.edtProduto);
            digita(dlg.edtProduto, produto, dlg.edtOrdemVenda);
            QAbstractButton *opcao = dlg.criterios->button(criterio);
            QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(6, opcao->height() / 2));
            if (criterio == Dlg::QuantidadeEtiquetas)
                digita(dlg.edtQtdEtq, quantidade, dlg.edtOrdemVenda);
            if (antes)
                antes();
            dlg.B_Transferencia->click();
        });
        editor->abaProducao->btnTransfEtqOV->click();
    }
    QString resumo() const
    {
        for (const auto &m : script.messages())
            if (m.kind == ui::MessageKind::Information)
                return m.text;
        return QString();
    }
};

TEST_P(TransferenciaDeProgramacaoTest, LabelsOfTheScheduleMoveByCountAndWhenTicked)
{
    // Product 1009 is tied to order 107 through the schedule's item, 1010
    // through the schedule itself; order 111 makes both.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO) VALUES (9112, 111, 10, 100, 5)"));
    naProducao(107, [&] {
        const QList<int> de1009 = lotesDoProduto(1009);
        ASSERT_EQ(de1009.size(), 4);
        transfere(QStringLiteral("111"), QStringLiteral("1009"), Dlg::QuantidadeEtiquetas, QStringLiteral("2"));
        QList<int> esperado = de1009.mid(0, 2);
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(naOrdem(111), esperado);
        EXPECT_TRUE(resumo().startsWith(QStringLiteral("Processo finalizado!\n\nForam transferidas 2 etiquetas "
                                                       "do produto 1009-")))
            << resumo().toStdString();
        // The grid lists the two left (labels of one day come in any order).
        EXPECT_EQ(ordenados(lotesDoProduto(1009)), ordenados(de1009.mid(2)));

        // Ticked labels of the schedule itself (product 1010).
        script.clear();
        const QList<int> de1010 = lotesDoProduto(1010);
        ASSERT_EQ(de1010.size(), 3);
        marcaLote(de1010.at(0));
        marcaLote(de1010.at(2));
        transfere(QStringLiteral("111"), QString(), Dlg::Selecionadas, QString());
        QList<int> todos = esperado + QList<int>{de1010.at(0), de1010.at(2)};
        std::sort(todos.begin(), todos.end());
        EXPECT_EQ(naOrdem(111), todos);
        EXPECT_TRUE(resumo().endsWith(QStringLiteral("Foram transferidas 2 etiquetas \npara a Ordem de Venda 111-")
                                      + session->scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA "
                                                                       "WHERE ID_ORDEM_VENDA = 111"))
                                            .toString()
                                      + QStringLiteral(".")))
            << resumo().toStdString();
        EXPECT_EQ(lotesDoProduto(1010), QList<int>{de1010.at(1)});
    });
}

TEST_P(TransferenciaDeProgramacaoTest, ALabelAnotherWorkstationMovedIsNamedAndTheNextOneTaken)
{
    naProducao(107, [&] {
        const QList<int> de1009 = lotesDoProduto(1009);
        ASSERT_EQ(de1009.size(), 4);
        // While the dialog is open another workstation moves the first label
        // (a schedule-tied one) to order 120.
        auto outra = demo->open();
        transfere(QStringLiteral("111"), QStringLiteral("1009"), Dlg::QuantidadeEtiquetas, QStringLiteral("2"), [&] {
            outra->execute(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET ID_ORDEM_VENDA = 120 "
                                          "WHERE ID_LOTE_ENTRADA = %1")
                               .arg(de1009.at(0)));
        });
        QList<int> esperado = de1009.mid(1, 2);
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(naOrdem(111), esperado);
        EXPECT_EQ(naOrdem(120), QList<int>{de1009.at(0)}); // left where the other one put it
        const QString texto = resumo();
        EXPECT_TRUE(texto.contains(QStringLiteral("\n\n1 etiqueta não foi transferida por não pertencer mais à "
                                                  "Ordem de Venda origem:\n")
                                   + caixa(de1009.at(0)) + QStringLiteral("\n\nForam transferidas")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Foram transferidas 2 etiquetas do produto 1009-"))) << texto.toStdString();
    });
}

KOLVA_SCREENS_ON_BOTH_ENGINES(TransferenciaDeProgramacaoTest);

} // namespace
