// The export order list reads its orders on demand: a person scrolls to the
// end with the keyboard and sees every order, opens an order from a row past
// the first block, and filters, with the list holding what a full read holds.
#include "FrameworkFixture.h"

#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "framework/filter/FiltroGlobal2.h"
#include "platform/db/PendingReads.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

constexpr int Bloco = 4;

class ListaOrdensSobDemandaTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        lista = std::make_unique<TF_OrdemVendaExportacao>();
        showActive(*lista);
        // Blocks smaller than the demo's orders of company 1; the list is
        // opened again with no pass of the event loop in between.
        lista->MainTable->setRowsetSize(Bloco);
        lista->RdBtnAmbas->setChecked(true);
        lista->Atualiza();
        auto st = session->prepare(QStringLiteral(
            "SELECT ID_ORDEM_VENDA FROM KOLVA_VEN.ORDEM_VENDA WHERE CODIGO_EMPRESA = 1 AND CATEGORIA = 'C' "
            "AND DATA_CRIACAO >= :ini AND DATA_CRIACAO < :fim ORDER BY ID_ORDEM_VENDA DESC"));
        st->bindDate(0, lista->edtDataInicial->date());
        st->bindDate(1, lista->edtDataFinal->date().addDays(1));
        while (st->step())
            esperadas << st->columnInteger(0);
    }
    void TearDown() override
    {
        lista.reset();
        FrameworkDbTest::TearDown();
    }
    int linhasNaGrade() const { return lista->grdOV->model()->rowCount(); }
    qlonglong ordemAtual() const { return lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(); }
    qlonglong ordemDaLinha(int linha) const
    {
        return lista->grdOV->dataModel()->displayValue(linha, QStringLiteral("ID_ORDEM_VENDA")).toLongLong();
    }

    std::unique_ptr<TF_OrdemVendaExportacao> lista;
    QList<qlonglong> esperadas; // the orders the list must hold, in its order
};

} // namespace

TEST_F(ListaOrdensSobDemandaTest, ScrollingToTheEndWithTheKeyboardShowsEveryOrder)
{
    ASSERT_GT(esperadas.size(), 2 * Bloco);
    EXPECT_EQ(linhasNaGrade(), Bloco);
    lista->grdOV->setFocus();
    QTest::keyClick(lista->grdOV, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(linhasNaGrade(), esperadas.size());
    EXPECT_EQ(ordemAtual(), esperadas.last());
    QList<qlonglong> naGrade;
    for (int linha = 0; linha < linhasNaGrade(); ++linha)
        naGrade << ordemDaLinha(linha);
    EXPECT_EQ(naGrade, esperadas);
    // Back up with the arrows: the dataset follows the grid.
    QTest::keyClick(lista->grdOV, Qt::Key_Up);
    EXPECT_EQ(ordemAtual(), esperadas[esperadas.size() - 2]);
}

TEST_F(ListaOrdensSobDemandaTest, AnOrderPastTheFirstBlockOpensInTheEditorAndStaysChosen)
{
    const int linha = Bloco + 2;
    ASSERT_GT(esperadas.size(), linha);
    lista->grdOV->setFocus();
    lista->grdOV->setCurrentIndex(lista->grdOV->model()->index(0, 1));
    for (int i = 0; i < linha; ++i)
        QTest::keyClick(lista->grdOV, Qt::Key_Down);
    ASSERT_EQ(ordemAtual(), esperadas[linha]);
    qlonglong noEditor = 0;
    script.onModal([&](QDialog &d) {
        showActive(d);
        noEditor = lista->editor()->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger();
        lista->editor()->MainTable->cancel();
        lista->editor()->close();
    });
    lista->B_Altera->click();
    EXPECT_EQ(noEditor, esperadas[linha]);
    // The list was read again; the person is still on that order.
    EXPECT_EQ(ordemAtual(), esperadas[linha]);
    EXPECT_EQ(lista->grdOV->currentIndex().row(), linha);
}

TEST_F(ListaOrdensSobDemandaTest, FilteringListsWhatTheFilterAsksOver)
{
    // Orders of one client, through the list's filter dialog.
    const qlonglong cliente = session->scalar(QStringLiteral("SELECT CODIGO_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA WHERE "
                                                             "ID_ORDEM_VENDA = %1")
                                                  .arg(esperadas.last()))
                                  .toLongLong();
    script.onModal([&](QDialog &d) {
        auto &f = dynamic_cast<framework::TF_FiltroGlobal2 &>(d);
        f.Q_Criterio.append();
        f.Q_Criterio.fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("CODIGO_CLIENTE"));
        f.Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
        f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).setAsString(QString::number(cliente));
        f.Q_Criterio.post();
        f.B_OK->click();
    });
    lista->B_Filtro->click();
    EXPECT_TRUE(script.messages().empty());
    QList<qlonglong> filtradas;
    auto st = session->prepare(QStringLiteral(
        "SELECT ID_ORDEM_VENDA FROM KOLVA_VEN.ORDEM_VENDA WHERE CODIGO_EMPRESA = 1 AND CATEGORIA = 'C' "
        "AND DATA_CRIACAO >= :ini AND DATA_CRIACAO < :fim AND CODIGO_CLIENTE = :c ORDER BY ID_ORDEM_VENDA DESC"));
    st->bindDate(0, lista->edtDataInicial->date());
    st->bindDate(1, lista->edtDataFinal->date().addDays(1));
    st->bindInteger(2, cliente);
    while (st->step())
        filtradas << st->columnInteger(0);
    ASSERT_FALSE(filtradas.isEmpty());
    EXPECT_EQ(lista->MainTable->recordCount(), filtradas.size());
    QList<qlonglong> naLista;
    for (lista->MainTable->first(); !lista->MainTable->eof(); lista->MainTable->next())
        naLista << ordemAtual();
    EXPECT_EQ(naLista, filtradas);
}

TEST_F(ListaOrdensSobDemandaTest, ASaveElsewhereWhileTheListIsOpenIsNotHeldUp)
{
    ASSERT_FALSE(lista->MainTable->allRecordsRead());
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET DESCRICAO = 'mudada' WHERE ID_ORDEM_VENDA = %1")
                         .arg(esperadas.last()));
    EXPECT_FALSE(db::PendingReads::any());
    EXPECT_EQ(lista->MainTable->recordCount(), esperadas.size());
    lista->Atualiza();
    ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), esperadas.last()));
    EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("mudada"));
}

// Reading on demand only helps when the engine can hand over the first rows
// without producing all of them: the list's order (its key, newest first)
// must come from an index, not from a sort of the whole result.
TEST_F(ListaOrdensSobDemandaTest, TheListStatementStreamsItsRowsInOrder)
{
    auto st = session->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + lista->MainTable->sql().text());
    // The plan's steps outside the per-row subqueries (whose own small sorts
    // do not hold up the first row).
    QStringList plano;
    QSet<qlonglong> porLinha;
    while (st->step()) {
        const qlonglong id = st->columnInteger(0), pai = st->columnInteger(1);
        const QString passo = st->columnText(3);
        if (porLinha.contains(pai) || passo.startsWith(QStringLiteral("CORRELATED SCALAR SUBQUERY")))
            porLinha.insert(id);
        else
            plano << passo;
    }
    const std::string texto = plano.join(u'\n').toStdString();
    ASSERT_FALSE(plano.isEmpty());
    EXPECT_FALSE(plano.join(u'\n').contains(QStringLiteral("TEMP B-TREE"))) << texto;
    // The orders are read from the company's index, in key order.
    EXPECT_TRUE(plano.join(u'\n').contains(QStringLiteral("SEARCH O USING INDEX IX_ORDEM_VENDA_EMPRESA"))) << texto;
}
