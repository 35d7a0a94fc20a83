// The export order package of the stand-in: prepared copies, copying an
// order with its children, moving it to another company, copying chosen items.
#include "EnterpriseFixture.h"

#include "core/Kolva.h"
#include "platform/db/DbError.h"

namespace {

// The helpers work on the fixture's session; chama() lets a refusal through as an exception, which
// the tests catch with EXPECT_THROW.
class OrdemVendaRoutinesTest : public EnterpriseTest {
protected:
    int conta(const QString &sql) { return session->scalar(sql).toInt(); }
    QVariant valor(const QString &sql) { return session->scalar(sql); }
    void chama(const char *rotina, const QVariantList &args)
    {
        session->call(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.") + QLatin1String(rotina), args);
    }
    // A counter-mark of order 104 holding a share of its first item.
    void contraMarca104()
    {
        // The mark goes in before its item, because the item row refers to it by the key 900.
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA (ID_ORDEM_VENDA_CONTRA_MARCA, "
                                        "ID_ORDEM_VENDA, CONTRA_MARCA, QUANTIDADE_MAXIMA_VOLUME, QUANTIDADE_MAXIMA_PESO) "
                                        "VALUES (900, 104, 'LOTE A', 2200, 27000)"));
        // Points at item 1041, a row of the order being copied. A copy that kept this key would
        // still refer to the origin's item, which is what the join on the copies looks for.
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM (ID_OV_CONTRA_MARCA_ITEM, "
                                        "ID_ORDEM_VENDA_CONTRA_MARCA, ID_ORDEM_VENDA_ITEM, QUANTIDADE) VALUES (900, 900, 1041, 500)"));
    }
};

} // namespace

TEST_P(OrdemVendaRoutinesTest, ThreeCopiesCarryTheirTextsAndTheOrdersChildrenWithNewKeys)
{
    contraMarca104();
    // Gives the origin a proforma, so that finding none on the copies proves it was dropped and
    // was not simply missing from the start.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_PROFORMA = 1 WHERE ID_ORDEM_VENDA = 104"));
    const int itens = conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104"));
    // With a single item, a counter-mark tied to the wrong item of the copy could not be noticed.
    ASSERT_GE(itens, 2);

    chama("CRIAR_TABELA_TMP_COPIA", {104, 2});
    chama("CRIAR_TABELA_TMP_COPIA", {104, 3}); // a new quantity replaces the rows
    // Three, not five: the second call threw away the two rows of the first.
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_COPIA WHERE ID_ORDEM_VENDA_ORIGEM = 104")), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(DESCRICAO) FROM KOLVA_VEN.ORDEM_VENDA_COPIA")),
              valor(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")));
    // Stands for the user editing one prepared row before the copy is made. MIN + 1 picks the
    // second row and relies on the keys being consecutive.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_COPIA SET DESCRICAO = 'Segunda', "
                                    "NUMERO_REFERENCIA_CLIENTE = 'PO-2' WHERE ID_ORDEM_VENDA_COPIA = "
                                    "(SELECT MIN(ID_ORDEM_VENDA_COPIA) + 1 FROM KOLVA_VEN.ORDEM_VENDA_COPIA)"));

    // The second argument chooses between copying (0) and moving (1). No quantity is passed: one
    // order is created for each prepared row.
    chama("COPIAR_MOVER_ORDEM_VENDA", {104, 0, 0});

    // A successful copy uses up its prepared rows.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_COPIA")), 0);
    // New orders take keys from 1000 up, above the demo's own. This is an ASSERT because the loop
    // below counts on 1000, 1001 and 1002 being there.
    ASSERT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA >= 1000")), 3);
    // The edited second row must end up in the second new order, so the prepared rows are taken in
    // key order.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || NUMERO_REFERENCIA_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA "
                                   "WHERE ID_ORDEM_VENDA = 1001")).toString(),
              QStringLiteral("Segunda/PO-2"));
    // Each copy is checked by itself, so children that all landed on one copy could not pass as a
    // correct total.
    for (int nova : {1000, 1001, 1002}) {
        const QString n = QString::number(nova);
        SCOPED_TRACE(nova);
        // The order's own columns, a new creation, no proforma and no shipping close.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA C JOIN KOLVA_VEN.ORDEM_VENDA O "
                                       "ON O.ID_ORDEM_VENDA = 104 WHERE C.ID_ORDEM_VENDA = %1 AND C.CODIGO_EMPRESA = O.CODIGO_EMPRESA "
                                       "AND C.CODIGO_CLIENTE = O.CODIGO_CLIENTE AND C.PAIS_DESTINO = O.PAIS_DESTINO "
                                       "AND C.ID_PROFORMA IS NULL AND C.DATA_CONCLUSAO_EXPEDICAO IS NULL "
                                       "AND C.USUARIO_CRIACAO = 'KOLVA' AND C.DATA_CRIACAO >= date('now', '-1 day')").arg(n)),
                  1);
        // Items are paired with the origin's by product, quantity and price, and keys from 5000 up
        // show they are new rows. This needs order 104 to have no two items alike in all three,
        // because the join would count such items more than once.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM C JOIN KOLVA_VEN.ORDEM_VENDA_ITEM O "
                                       "ON O.ID_ORDEM_VENDA = 104 AND O.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO "
                                       "AND O.QUANTIDADE = C.QUANTIDADE AND O.VALOR_UNITARIO = C.VALOR_UNITARIO "
                                       "WHERE C.ID_ORDEM_VENDA = %1 AND C.ID_ORDEM_VENDA_ITEM >= 5000").arg(n)),
                  itens);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = %1").arg(n)),
                  conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 104")));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = %1").arg(n)),
                  conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 104")));
        // The counter-mark points at the copy's own item of the same product.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA M "
                                       "JOIN KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM MI ON MI.ID_ORDEM_VENDA_CONTRA_MARCA = M.ID_ORDEM_VENDA_CONTRA_MARCA "
                                       "JOIN KOLVA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA_ITEM = MI.ID_ORDEM_VENDA_ITEM "
                                       "WHERE M.ID_ORDEM_VENDA = %1 AND I.ID_ORDEM_VENDA = %1 AND M.CONTRA_MARCA = 'LOTE A' "
                                       "AND MI.QUANTIDADE = 500 AND I.SEQUENCIAL_PRODUTO = "
                                       "(SELECT SEQUENCIAL_PRODUTO FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 1041)").arg(n)),
                  1);
        // Invoices stay with the origin; a copy starts without any.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = %1").arg(n)), 0);
    }
    // The origin is untouched.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104")), itens);
    // Clearing the proforma on the copies must not clear it on the origin.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PROFORMA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toInt(), 1);
}

TEST_P(OrdemVendaRoutinesTest, AFailedCopyLeavesNothingBehind)
{
    // Without prepared rows the copy is refused.
    EXPECT_THROW(chama("COPIAR_MOVER_ORDEM_VENDA", {104, 0, 0}), kolva::db::DbError);
    // A failure half way (the item key is taken) undoes the orders already written.
    chama("CRIAR_TABELA_TMP_COPIA", {104, 2});
    // The next item key will be 1041, which order 104 already uses, so the first item insert of
    // the copy clashes.
    kolva::enterprise::runScript(*session, QStringLiteral("ALTER SEQUENCE KOLVA_VEN.SQ_ORDEM_VENDA_ITEM RESTART WITH 1041;"));
    // Accepts any std::exception, since the error comes from the key clash and not from a refusal
    // by the routine itself.
    EXPECT_THROW(chama("COPIAR_MOVER_ORDEM_VENDA", {104, 0, 0}), std::exception);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA >= 1000")), 0);
    // The prepared rows survive the failure, with any texts edited into them, so the copy can be
    // tried again.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_COPIA")), 2);
    EXPECT_THROW(chama("CRIAR_TABELA_TMP_COPIA", {104, 0}), kolva::db::DbError);
    EXPECT_THROW(chama("CRIAR_TABELA_TMP_COPIA", {99999, 1}), kolva::db::DbError);
    // Only 0 and 1 are valid as the second argument.
    EXPECT_THROW(chama("COPIAR_MOVER_ORDEM_VENDA", {104, 2, 0}), kolva::db::DbError);
}

TEST_P(OrdemVendaRoutinesTest, MoveChangesTheCompanyOrRefuses)
{
    // The target is a QVariant so that a missing company can be passed as null; porque only labels
    // the case in a failure message.
    struct Caso {
        int ordem;
        QVariant destino;
        bool aceito;
        const char *porque;
    };
    // The accepted move has to stay last: it takes order 104 to company 3, and the case for the
    // same company needs the order to be still in company 1.
    const Caso casos[] = {
        {104, 2, false, "empresa sem parâmetros de exportação"},
        {104, 1, false, "a mesma empresa"},
        {104, QVariant(), false, "sem empresa"},
        {101, 3, false, "lotes produzidos"},
        {102, 3, false, "no plano de produção"},
        {104, 3, true, "movida"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        // Read anew for each case, because a refused move must leave exactly this company in
        // place.
        const int antes = valor(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(c.ordem)).toInt();
        if (c.aceito)
            chama("COPIAR_MOVER_ORDEM_VENDA", {c.ordem, 1, c.destino});
        else
            EXPECT_THROW(chama("COPIAR_MOVER_ORDEM_VENDA", {c.ordem, 1, c.destino}), kolva::db::DbError);
        // An accepted move must store the target, so a call that returned without doing anything
        // would fail here too.
        EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(c.ordem)).toInt(),
                  c.aceito ? c.destino.toInt() : antes);
    }
}

TEST_P(OrdemVendaRoutinesTest, CopyItemsTakesTheIdsOfKeyOneOnce)
{
    // Empties list 1 first, so that only the ids added below can be copied.
    kolva::core::ApagaClausulaIn(*session, 1);
    kolva::core::InsereClausulaIn(*session, 1, 1041.0);
    kolva::core::InsereClausulaIn(*session, 1, 1042.0);
    // The same id a second time: it must still give one copy, or the count below would grow by 3
    // instead of 2.
    kolva::core::InsereClausulaIn(*session, 1, 1041.0);
    kolva::core::InsereClausulaIn(*session, 2, 1043.0); // another list
    const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 105"));
    // Only the target order is passed. The routine finds the ids under key 1 by itself, so the
    // caller must fill that list beforehand.
    chama("COPIAR_ITENS_ORDEM_VENDA", {105});
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 105")), antes + 2);
    // Keys from 5000 up single out the new items of order 105. Matching them with 1041 and 1042
    // shows that the right two arrived and that 1043, from list 2, did not take a place.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM C JOIN KOLVA_VEN.ORDEM_VENDA_ITEM O "
                                   "ON O.ID_ORDEM_VENDA_ITEM IN (1041, 1042) AND O.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO "
                                   "AND O.QUANTIDADE = C.QUANTIDADE WHERE C.ID_ORDEM_VENDA = 105 AND C.ID_ORDEM_VENDA_ITEM >= 5000")),
              2);
    // An unknown target order is refused even with a list that was just accepted for order 105.
    EXPECT_THROW(chama("COPIAR_ITENS_ORDEM_VENDA", {99999}), kolva::db::DbError);
}

// A derived suite needs its own instantiation; one made for EnterpriseTest would not run these
// tests.
KOLVA_ON_BOTH_ENGINES(OrdemVendaRoutinesTest);
