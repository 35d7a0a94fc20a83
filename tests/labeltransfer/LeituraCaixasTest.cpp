// The reading screen on the demo boxes of order 107 (origin) moving to order
// 111: box and pallet checks, the writes, and the running total.
#include "LeituraFixture.h"

#include <QLabel>

using namespace kolva;
using ui::Result;

namespace {

// Box numbers of the demo: "0107" and six digits of the lot - 1000.
QByteArray caixa(int lote)
{
    // Lot 1001 gives 1, padded to "000001", so the code is "0107000001". The prefix is fixed: a
    // box of another order, such as 1031, needs its code written out.
    return QByteArray("0107") + QByteArray::number(lote - 1000).rightJustified(6, '0');
}

} // namespace

class LeituraCaixasTest : public LeituraTest {
protected:
    // The base SetUp has to run first: it empties the reader and layout tables that the next two
    // calls fill. The layout takes all 10 characters of a read as the box number.
    void SetUp() override
    {
        LeituraTest::SetUp();
        configuraPorta();
        layout(1, 10, 1, 10);
    }
    QVariant ordemDoLote(int lote)
    {
        return session->scalar(QStringLiteral("SELECT ID_ORDEM_VENDA FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1")
                                   .arg(lote));
    }
    // Pallet `id` of order `ordem` with product 1001 and the lots given.
    void pallet(qint64 id, int ordem, QList<int> lotesNoPallet, const QString &situacao = QStringLiteral("A"))
    {
        exec(QStringLiteral("INSERT INTO KOLVA_PCP.PALLET (ID_PALLET, CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, ID_ORDEM_VENDA, "
                            "SITUACAO, TIPO) VALUES (%1, 1, 1, %2, '%3', 'N')")
                 .arg(id).arg(ordem).arg(situacao));
        // Only ID_PALLET changes and the lot keeps its own order, so a test can put a box of one
        // order on a pallet of another.
        for (int l : lotesNoPallet)
            exec(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET ID_PALLET = %1 WHERE ID_LOTE_ENTRADA = %2").arg(id).arg(l));
    }
};

TEST_F(LeituraCaixasTest, BoxRefusalsEachWithItsMessageAndNothingWritten)
{
    // No pallet 777 is created, so the box points to a pallet that cannot be found.
    exec(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET ID_PALLET = 777 WHERE ID_LOTE_ENTRADA = 1005"));
    // Lot 1008 stays in order 107 while its pallet is of order 111; the refusal comes from the
    // pallet's order.
    pallet(778, 111, {1008});
    const struct {
        int lote;
        const char *produto;
        const char *mensagem;
    } casos[] = {
        {1099, "1001", "Etiqueta não localizada!"},
        {1024, "1001", "Etiqueta não localizada!"},                  // served to an order-lot item
        {1009, "1001", "O Produto informado não pertence a caixa lida!"},
        {1013, "1009", "Esta caixa não pertence a nenhuma Ordem de Venda !"}, // the order is on its schedule
        {1031, "1001", "Esta caixa não pertence a Ordem de Venda Origem !"},  // a box of order 111
        {1022, "1001", "Esta caixa está expedida no sistema !"},
        {1023, "1001", "Esta caixa está cancelada no sistema !"},
        {1005, "1001", "Esta caixa pertence a um Pallet não localizado!"},
        {1008, "1001", "Este Pallet não pertence a Ordem de Venda Origem !"},
        {1001, "1001X", "Código de barra inválido !"},                  // a product that is no number
    };
    // The product can start empty because the screen asks for it through a callback, which returns
    // whatever produtoTransferencia holds at that moment. Each case changes it without reopening
    // the screen.
    abreTela(107, 111, QString());
    for (const auto &c : casos) {
        // Drops the previous case's message, so the comparison below demands exactly one message
        // for this read.
        script.clear();
        produtoTransferencia = QString::fromUtf8(c.produto);
        le(c.lote == 1031 ? QByteArray("0111000031") : caixa(c.lote));
        EXPECT_EQ(mensagens(), QStringList({QString::fromUtf8(c.mensagem)})) << c.lote;
    }
    EXPECT_EQ(tela->tot_caixas, 0);
    // Only refused lots that began in order 107 are listed; 1013 and 1031 did not, and 1001 is
    // moved further down.
    for (int l : {1005, 1008, 1009, 1022, 1023})
        EXPECT_EQ(ordemDoLote(l).toInt(), 107) << l;

    // The reader goes on: the next good box moves at once.
    script.clear();
    produtoTransferencia = QStringLiteral("1001");
    le(caixa(1001));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ordemDoLote(1001).toInt(), 111);
    EXPECT_EQ(tela->Label4->text(), QStringLiteral("Total de Caixas transferidas: 1"));
}

TEST_F(LeituraCaixasTest, ABoxNumberMovesOnlyTheOriginsBoxesNotYetServed)
{
    // Three more boxes share the number of lot 1001: one of the origin, one
    // served to an order-lot item, one of another order.
    exec(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET NUMERO_CAIXA = '0107000001' "
                        "WHERE ID_LOTE_ENTRADA IN (1002, 1024, 1031)"));
    abreTela(107, 111, QStringLiteral("1001"));
    le(caixa(1001));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ordemDoLote(1001).toInt(), 111);
    EXPECT_EQ(ordemDoLote(1002).toInt(), 111);
    EXPECT_EQ(ordemDoLote(1024).toInt(), 107); // served: stays
    // Two lots moved, 1001 and 1002, but the total rises by one for the single box number read.
    EXPECT_EQ(tela->tot_caixas, 1);
}

TEST_F(LeituraCaixasTest, PlantCodeAfterTheBoxNumberBelongsToIt)
{
    // Codes of 13 characters: the box number at 1 to 10, the plant code at 11 to 13.
    // "0107000003123" splits into "0107000003" and "123", which IMPRIME_EMPRESA = 1 joins again to
    // match the stored number.
    layout(2, 13, 1, 10, 11, 3);
    exec(QStringLiteral("INSERT INTO KOLVA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) VALUES (1, 1)"));
    exec(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET NUMERO_CAIXA = '0107000003123' WHERE ID_LOTE_ENTRADA = 1003"));
    abreTela(107, 111, QStringLiteral("1001"));
    le("0107000003123");
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ordemDoLote(1003).toInt(), 111);
}

TEST_F(LeituraCaixasTest, PalletCodeMovesTheWholePalletWhenConfirmed)
{
    pallet(42, 107, {1006, 1007});
    abreTela(107, 111, QStringLiteral("1001"));
    // The answer is queued before the read because the question comes up while the code is being
    // handled.
    script.answer(Result::No);
    // This code has 15 characters and no layout has that length: pallet codes do not depend on the
    // layouts.
    le("p00000000000042");
    EXPECT_EQ(perguntas(), QStringList({"Este Pallet possui: 2 caixas. \nDeseja transferir todas as caixas deste pallet?"}));
    EXPECT_EQ(ordemDoLote(1006).toInt(), 107);
    EXPECT_EQ(tela->tot_caixas, 0);

    script.answer(Result::Yes);
    le("P00000000000042");
    EXPECT_EQ(ordemDoLote(1006).toInt(), 111);
    EXPECT_EQ(ordemDoLote(1007).toInt(), 111);
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT ID_ORDEM_VENDA FROM KOLVA_PCP.PALLET WHERE ID_PALLET = 42")).toInt(), 111);
    // A pallet adds its number of boxes to the total, here 2, and the declined read added none.
    EXPECT_EQ(tela->tot_caixas, 2);
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(LeituraCaixasTest, PalletRefusals)
{
    // These pallets can stay without boxes, since each is refused before any question about its
    // boxes.
    pallet(43, 111, {});
    pallet(44, 107, {}, QStringLiteral("E"));
    pallet(45, 107, {});
    exec(QStringLiteral("UPDATE KOLVA_PCP.PALLET SET SEQUENCIAL_PRODUTO = 2 WHERE ID_PALLET = 45"));
    pallet(46, 107, {});
    exec(QStringLiteral("UPDATE KOLVA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = 3 WHERE ID_PALLET = 46"));
    abreTela(107, 111, QStringLiteral("1001"));
    le("P99");
    le("P46"); // placed at a storage address
    le("P45");
    le("P43");
    le("P44");
    // Messages follow the order of the reads: 99, 46, 45, 43, 44. A pallet at a storage address
    // gets the same text as one that does not exist.
    EXPECT_EQ(mensagens(), QStringList({"Pallet não encontrado !", "Pallet não encontrado !",
                                         "O Produto informado não pertence ao Pallet Lido!",
                                         "Este Pallet não pertence a Ordem de Venda Origem !", "Pallet encerrado! "}));
    EXPECT_TRUE(perguntas().isEmpty());
}

TEST_F(LeituraCaixasTest, ABoxOnAnOriginPalletGoesWithItsPallet)
{
    // The box's own order is another one: the pallet's order decides.
    pallet(47, 107, {1004, 1031});
    abreTela(107, 111, QStringLiteral("1001"));
    script.answer(Result::Yes);
    le("0111000031");
    EXPECT_EQ(perguntas(), QStringList({"Esta caixa pertence a um pallet que possui 2 caixas.\nSomente será possível "
                                        "transferir todas as caixas do pallet.\nDeseja transferir todas as caixas?"}));
    // Lot 1004 is the one that proves the move, as 1031 was in order 111 from the start. Both
    // still count in the total.
    EXPECT_EQ(ordemDoLote(1004).toInt(), 111);
    EXPECT_EQ(tela->tot_caixas, 2);
}

TEST_F(LeituraCaixasTest, APalletMoveThatFailsLeavesNothingHalfMoved)
{
    pallet(48, 107, {1001, 1002});
    // The trigger fires on updates only, so the pallet's row could be inserted. In SQLite, ABORT
    // undoes just the failing statement and keeps the transaction open, so box updates already
    // made would remain unless the screen rolls back.
    exec(QStringLiteral("CREATE TRIGGER KOLVA_PCP.TRG_PALLET_BLOQUEADO BEFORE UPDATE ON PALLET "
                        "BEGIN SELECT RAISE(ABORT, 'pallet bloqueado'); END"));
    abreTela(107, 111, QStringLiteral("1001"));
    script.answer(Result::Yes);
    le("P48");
    EXPECT_EQ(mensagens(), QStringList({"Erro na transferência do pallet para a nova ordem de venda !"}));
    EXPECT_EQ(ordemDoLote(1001).toInt(), 107); // the boxes' update was rolled back with it
    EXPECT_EQ(ordemDoLote(1002).toInt(), 107);
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(tela->tot_caixas, 0);
}
