// The container package of the stand-in: release for shipping and invoicing
// and its undo with their refusals, copies of a container with its lines and
// criteria, and the proportional freight.
#include "EnterpriseFixture.h"

#include "platform/db/DbError.h"

namespace {

// Every test starts on its own database from SetUp, so rows written or released in one test never
// reach the next. The helpers all go through the fixture's session.
class ContainerRoutinesTest : public EnterpriseTest {
protected:
    // A null or non-numeric result also becomes 0 here, so this suits COUNT queries; use valor()
    // where null has to be told apart from 0.
    int conta(const QString &sql) { return session->scalar(sql).toInt(); }
    QVariant valor(const QString &sql) { return session->scalar(sql); }
    // A refusal is not caught here: the DbError leaves the test body and fails the test, so calls
    // expected to succeed need no check of their own.
    void chama(const char *rotina, const QVariantList &args)
    {
        session->call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.") + QLatin1String(rotina), args);
    }
    // Gives the error text of a refused call, or an empty string when the call went through, so a
    // contains() check also fails if the routine wrongly accepts. Only DbError counts as a
    // refusal; any other exception fails the test.
    QString recusa(const char *rotina, const QVariantList &args)
    {
        try {
            chama(rotina, args);
        } catch (const kolva::db::DbError &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

} // namespace

TEST_P(ContainerRoutinesTest, ReleaseCreatesTheShipmentOrderAndUndoRemovesIt)
{
    // Container 902 (mixed stuffing) of invoice 901 with two products.
    chama("LIBERAR_EXPEDICAO_FATURAMENTO", {901, 902, 1});
    // The order key is read now because the undo clears this column, and the checks after the undo
    // still need the key to show that the order row itself is gone.
    const QVariant pedido = valor(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902"));
    // Stops here on null: toInt() would turn it into 0 and the counts below would look for an
    // order 0.
    ASSERT_FALSE(pedido.isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT USUARIO_LIBERACAO_EXPEDICAO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902")).toString(),
              session->user());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = %1").arg(pedido.toInt())), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = %1").arg(pedido.toInt())), 2);
    // Each product line of the container carries the order's key too, not just the container.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 902 "
                                   "AND SEQUENCIAL_PEDIDO = %1").arg(pedido.toInt())),
              2);
    // Released once only.
    EXPECT_TRUE(recusa("LIBERAR_EXPEDICAO_FATURAMENTO", {901, 902, 0}).contains(QStringLiteral("já está liberado")));

    chama("DESFAZER_LIBERAR_EXPED_FAT", {902});
    EXPECT_TRUE(valor(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902")).isNull());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = %1").arg(pedido.toInt())), 0);
    // Tests for any order key rather than the old one, so a line left pointing at some other order
    // would fail as well.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 902 "
                                   "AND SEQUENCIAL_PEDIDO IS NOT NULL")),
              0);
    // After the undo the container is unreleased again, so a second undo has nothing to take back
    // and is refused.
    EXPECT_TRUE(recusa("DESFAZER_LIBERAR_EXPED_FAT", {902}).contains(QStringLiteral("não está liberado")));
}

TEST_P(ContainerRoutinesTest, ReleaseRefusalsLeaveNothingBehind)
{
    // Taken before the refusals and compared after them, so an order inserted by a call that is
    // then refused shows up in the total.
    const int pedidos = conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO"));
    // The arguments are invoice, container and kind of release: 1 for shipping, 0 for invoicing.
    // The text is only a fragment of the expected message.
    struct Caso {
        QVariantList args;
        const char *texto;
    };
    // Each row is meant to fail on a different check. Container 901, for instance, is refused
    // under invoice 104 for belonging elsewhere, and under its own invoice 901 for its stuffing.
    const Caso casos[] = {
        {{901, 999999, 1}, "não encontrado"},
        {{104, 901, 0}, "não pertence à invoice"},
        {{901, 901, 1}, "não tem estufagem local"},      // warehouse container for shipping
        {{108, 108, 0}, "não tem estufagem em armazém"}, // local container for invoicing
        {{901, 903, 0}, "não possui produtos"},
    };
    for (const Caso &c : casos)
        EXPECT_TRUE(recusa("LIBERAR_EXPEDICAO_FATURAMENTO", c.args).contains(QString::fromUtf8(c.texto))) << c.texto;
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO")), pedidos);
}

TEST_P(ContainerRoutinesTest, UndoIsRefusedOnceLoadingStartedOrASalesNoteExists)
{
    // Container 132 is released (order 7900).
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
                                    "SELECT 99001, MIN(SEQUENCIAL_ITEM_PEDIDO) FROM KOLVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 7900"));
    // One lot row on a single item of the order (MIN picks it) is enough to block the undo.
    EXPECT_TRUE(recusa("DESFAZER_LIBERAR_EXPED_FAT", {132}).contains(QStringLiteral("já foi iniciada")));
    // The lot has to go before the sales note is tried, or this first refusal could hide the
    // second.
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ITEM_PEDIDO_LOTE WHERE ID_ITEM_PEDIDO_LOTE = 99001"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
                                    "VALUES (99001, 5511, 7900, 'I')"));
    EXPECT_TRUE(recusa("DESFAZER_LIBERAR_EXPED_FAT", {132}).contains(QStringLiteral("nota fiscal de venda")));
    // A cancelled note does not hold it.
    session->execute(QStringLiteral("UPDATE KOLVA_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 99001"));
    // The note row is still there and only its SITUACAO went from 'I' to 'C', so the state of the
    // note decides, not its existence.
    chama("DESFAZER_LIBERAR_EXPED_FAT", {132});
    EXPECT_TRUE(valor(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 132")).isNull());
}

TEST_P(ContainerRoutinesTest, CopiesAreUnreleasedUnstuffedAndTakeLinesCriteriaAndMarks)
{
    // Copies container 902 three times into invoice 104.
    chama("COPIAR", {902, 104, 3});
    // Selects the copies as every container of invoice 104 except its own container 104. It is
    // pasted into the queries below as a subquery, so it is evaluated afresh each time.
    const QString novos = QStringLiteral("SELECT ID_CONTAINER FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = 104 AND ID_CONTAINER <> 104");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM (%1) AS N").arg(novos)), 3);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = 104 AND NUMERO_CONTAINER = 'MSKU7000902' "
                                   "AND TIPO_ESTUFAGEM = 'A' AND SEQUENCIAL_PEDIDO IS NULL")),
              3);
    // Three copies of two lines each give 6.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER IN (%1)").arg(novos)), 6);
    // Counts offending lines: those that kept a shipped weight, and those with the source's own
    // keys 9021 and 9022, which would mean lines were moved instead of copied.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER IN (%1) "
                                   "AND (PESO_EXPEDIDO IS NOT NULL OR ID_CONTAINER_PRODUTO IN (9021, 9022))").arg(novos)),
              0);
    // Each copy's criteria point at that copy's own line of product 2.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER CR "
                                   "JOIN KOLVA_VEN.CONTAINER_PRODUTO CP ON CP.ID_CONTAINER_PRODUTO = CR.ID_CONTAINER_PRODUTO "
                                   "AND CP.ID_CONTAINER = CR.ID_CONTAINER AND CP.SEQUENCIAL_PRODUTO = 2 "
                                   "WHERE CR.ID_CONTAINER IN (%1)").arg(novos)),
              6);
    // The source is untouched.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 902")), 2);
    // No copies asked for, an unknown target invoice and an unknown source container, in that
    // order.
    for (const QVariantList &args : {QVariantList{902, 104, 0}, QVariantList{902, 999999, 1}, QVariantList{999999, 104, 1}})
        EXPECT_FALSE(recusa("COPIAR", args).isEmpty());
    // Still the three from the first call: none of the refused calls added a container.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM (%1) AS N").arg(novos)), 3);
}

TEST_P(ContainerRoutinesTest, FreightIsSpreadPerUnitOverTheLinesQuantities)
{
    // 901: carrier freight 2400 over 500 + 800 ordered (not stuffed).
    chama("RATEIO_VALOR_FRETE_MARITIMO", {1, 901, 0});
    // The column holds a rate per unit, not the line's share: 2400 / 1300 is about 1.846154. The
    // narrow tolerance means a rate rounded to cents, 1.85, would fail.
    EXPECT_NEAR(valor(QStringLiteral("SELECT VALOR_FRETE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 9011")).toDouble(),
                2400.0 / 1300.0, 1e-6);
    // 902: the stuffed weight counts where there is one (1180 + 900).
    chama("RATEIO_VALOR_FRETE_MARITIMO", {1, 902, 9021});
    EXPECT_NEAR(valor(QStringLiteral("SELECT VALOR_FRETE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 9022")).toDouble(),
                2400.0 / 2080.0, 1e-6);
}

// TEST_P only describes the tests; this line makes them run, once for each engine.
KOLVA_ON_BOTH_ENGINES(ContainerRoutinesTest);
