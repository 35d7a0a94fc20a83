// The transfer's data work without a window, on the demo labels of order 107
// (origin) and order 111 (destination, produced by companies 1 and 2).
#include "FrameworkFixture.h"

#include "exportorders/items/EtiquetasOrdem.h"
#include "labeltransfer/TransferenciaLotes.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <stdexcept>

using namespace kolva;
using labeltransfer::CriterioTransferencia;
using labeltransfer::PedidoTransferencia;
using labeltransfer::TransferenciaLotes;

class TransferenciaLotesTest : public OnEngines<FrameworkDbTest> {
protected:
    void SetUp() override
    {
        // The base fixture comes first: session and database are inherited from it, and the label
        // query cannot be opened before they are there.
        FrameworkDbTest::SetUp();
        etq.setDatabaseName(QStringLiteral("Data_Base"));
        exportorders::preparaEtiquetasOrdem(etq, upd);
        etq.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(107);
        etq.open();
    }
    QList<int> naOrdem111()
    {
        // Reads the table with its own query, so the answer comes from the database and not from
        // the rows etq still holds.
        QList<int> r;
        db::Query q(database);
        q.sql() << QStringLiteral("SELECT ID_LOTE_ENTRADA FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = 111 "
                                  "AND ID_LOTE_ENTRADA < 1030 ORDER BY ID_LOTE_ENTRADA");
        q.open();
        for (; !q.eof(); q.next())
            r << int(q.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger());
        return r;
    }

    db::Query etq;
    db::UpdateSql upd;
};

TEST_P(TransferenciaLotesTest, ByCountAndByWeightMoveTheFirstReleasedLabelsAndCountTheOthers)
{
    // The labels of storage 1 belong to company 3, which does not produce for order 111.
    session->execute(QStringLiteral("UPDATE KOLVA_MAT.ALMOXARIFADO SET CODIGO_EMPRESA = 3 WHERE CODIGO_ALMOXARIFADO = 1"));
    session->execute(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET PESO = 20 WHERE SEQUENCIAL_PRODUTO = 1"));
    // etq was opened in SetUp, before the two updates, so it is read again to see the new company
    // and weights.
    etq.close();
    etq.open();
    TransferenciaLotes t(*session, etq);

    // Three labels are asked for. The two of company 3 come first in the list and are counted as
    // rejected without using up the three, so the next three move.
    const auto porQuantidade =
        t.transfere({CriterioTransferencia::QuantidadeEtiquetas, 111, QStringLiteral("1001"), 3, 0});
    EXPECT_EQ(porQuantidade.transferidas, 3);
    EXPECT_EQ(porQuantidade.rejeitadas, 2);
    EXPECT_EQ(naOrdem111().size(), 3);
    EXPECT_FALSE(session->inTransaction());

    etq.close();
    etq.open();
    // The limit is now the weight: 20 kg is below 30, a second label brings 40 and ends the run.
    // The two rejected labels stayed in order 107, so they are met and counted again, 2 x 20 = 40
    // kg.
    const auto porPeso = t.transfere({CriterioTransferencia::PesoLiquido, 111, QStringLiteral("1001"), 0, 30});
    EXPECT_EQ(porPeso.pesoTransferido, 40.0); // whole labels of 20 kg until 30 kg are reached
    EXPECT_EQ(porPeso.pesoRejeitado, 40.0);   // the two labels of company 3, listed first
    EXPECT_EQ(naOrdem111().size(), 5);
}

TEST_P(TransferenciaLotesTest, ATickedLabelOfAProductTheDestinationDoesNotMakeUndoesEverything)
{
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 111"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO) VALUES (9111, 111, 1, 1000, 5)"));
    // The ticks live in the open dataset and a reopen clears them, so they are set after the last
    // open.
    for (int lote : {1020, 1009}) { // product 1001 (listed first, moved before the failure), then 1002
        ASSERT_TRUE(etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), lote)) << lote;
        etq.edit();
        etq.fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1);
        etq.post();
    }
    TransferenciaLotes t(*session, etq);
    // The exception leaves transfere with its transaction already rolled back: label 1020 had been
    // moved, yet order 111 stays empty.
    EXPECT_THROW(t.transfere({CriterioTransferencia::Selecionadas, 111, QString(), 0, 0}), std::runtime_error);
    EXPECT_TRUE(naOrdem111().isEmpty());
    EXPECT_FALSE(session->inTransaction());
}

KOLVA_SCREENS_ON_BOTH_ENGINES(TransferenciaLotesTest);
