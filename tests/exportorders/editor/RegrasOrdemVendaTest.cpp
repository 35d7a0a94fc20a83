/*
 * Drives the posting rules of a sales order through a real dataset and database session, with a
 * fake editor standing in for the form and a script that records messages and supplies answers.
 * Tests open an order with edita, change fields or rows, and call ordens.post(), which is where
 * the rules run. A refusal shows one message, raises SilentAbort and keeps the record in edit,
 * while an accepted post resolves typed codes into keys and may write production quantities or
 * proforma items. Rules read the database as well as the record, so the tests prepare both and
 * undo both. Transactions are opened by the tests where a change must be reversible.
 */
#include "OrdemFixture.h"

#include "platform/rtl/SilentAbort.h"

#include <functional>

using namespace kolva;
using namespace kolva::exportorders;
using ui::MessageKind;


// The using-declarations make these members public because the table's lambdas receive this class
// by reference. C++ refuses access to protected members of a base through such a reference, even
// from code inside a derived test class.
class RegrasOrdemVendaTest : public OrdemTest {
public:
    using OrdemTest::banco;
    using OrdemTest::editor;
    using OrdemTest::f;
    // Gives the lambdas a way to run SQL without exposing the session. In the table test the
    // statement falls inside the row's transaction, so its effect ends with that row's rollback.
    void executa(const QString &sql) { session->execute(sql); }
};

namespace {

// One row of the refusal table: how to break a rule and what the user must then see. The texts are
// UTF-8 literals and are decoded with fromUtf8 before being compared.
struct Recusa {
    // Serves only as the trace label that tells which row failed, since the rows share the same
    // assertions.
    const char *regra;
    // Breaks the one rule, on order 104 in edit (database and record).
    std::function<void(RegrasOrdemVendaTest &)> prepara;
    // Kind, caption and text are compared exactly, so even a trailing space in a message is part
    // of what is expected.
    MessageKind tipo;
    const char *caption;
    const char *mensagem;
    // Controls that must receive the focus, in this order. An empty list is also a check: the
    // refusal must then leave the focus alone.
    std::vector<ControleOrdem> focos;
    // Tabs that must be brought forward, compared like focos. A rule can expect a focus without a
    // tab change, as rule 1 does.
    std::vector<AbaOrdem> abas;
};

} // namespace

// Order 104 (company 1, importer 100, agent 10, one producing company) passes
// every rule as it stands; each row breaks one rule and sees only its message.
TEST_F(RegrasOrdemVendaTest, EachRuleRefusesThePostWithItsMessage)
{
    using T = RegrasOrdemVendaTest;
    // The %1 takes an entity id, which is a different number from the code held in the order: the
    // notified party below is code 103 in the field but entity 8 here. The lambdas capture this
    // string by reference, which works because the table is used within the same scope.
    const QString inativo = QStringLiteral("UPDATE KOLVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = %1");
    const Recusa casos[] = {
        {"1 descrição", [](T &t) { t.f("DESCRICAO").setAsString(QString()); }, MessageKind::Warning, "",
         "ATENÇÃO: É necessário informar o Descrição da Ordem de Venda.", {ControleOrdem::Descricao}, {}},
        {"2 incoterms com OSGT",
         [](T &t) {
             // Both changes are needed. Clearing the incoterms alone is accepted on this order, as
             // TypedCodesBecomeKeysAndDisplayTexts shows; the flag is what makes the code
             // mandatory.
             t.f("UTILIZA_INTEGRACAO_OSGT").setAsInteger(1);
             t.f("CODIGO_INCOTERMS").clear();
         },
         MessageKind::Warning, "", "ATENÇÃO: É necessário informar o código Incoterms.",
         {ControleOrdem::CodigoIncoterms}, {}},
        {"4 país", [](T &t) { t.f("CODIGO_PAIS").clear(); }, MessageKind::Warning, "",
         "ATENÇÃO: É necessário informar o País.", {ControleOrdem::Pais}, {AbaOrdem::Venda}},
        {"6 forma de pagamento não cadastrada", [](T &t) { t.f("CODIGO_FORMA_PAGAMENTO").setAsString(QStringLiteral("ZZ")); },
         MessageKind::Warning, "", "Forma de Pagamento não cadastrada no Sistema!", {ControleOrdem::FormaPagamento},
         {AbaOrdem::Venda}},
        {"7 incoterms não cadastrado", [](T &t) { t.f("CODIGO_INCOTERMS").setAsString(QStringLiteral("XYZ")); },
         MessageKind::Warning, "", "Incoterms não cadastrado no Sistema!", {ControleOrdem::CodigoIncoterms}, {AbaOrdem::Venda}},
        {"8 contrato sem banco", [](T &t) { t.f("NUMERO_CONTRATO_PREFERENCIA").setAsString(QStringLiteral("ACC-9")); },
         MessageKind::Error, "", "Contrato câmbio preferêncial inexistente nesta empresa!", {}, {}},
        {"8 contrato de outro banco",
         [](T &t) {
             // This contract exists and is accepted without this bank in
             // TypedCodesBecomeKeysAndDisplayTexts. Only the bank 237 makes it fail, which is why
             // the message here also mentions the bank.
             t.f("NUMERO_CONTRATO_PREFERENCIA").setAsString(QStringLiteral("ACC-2026-001"));
             t.f("CODIGO_BANCO_PREFERENCIA").setAsInteger(237);
         },
         MessageKind::Error, "",
         "Contrato câmbio preferêncial inexistente nesta empresa para o banco preferêncial informado !", {}, {}},
        {"8 contrato de outra empresa",
         [](T &t) { t.f("NUMERO_CONTRATO_PREFERENCIA").setAsString(QStringLiteral("ACC-2026-003")); },
         MessageKind::Error, "", "Contrato câmbio preferêncial inexistente nesta empresa!", {}, {}},
        {"9 importador com invoices",
         [](T &t) {
             // An empty importer is refused here in combination with invoices, so the row sets
             // both: the field on the record and the flag on the fake editor.
             t.f("CODIGO_CLIENTE").clear();
             t.editor.invoices = true;
         },
         MessageKind::Information, "", "O importador não pode ser nulo se existir invoice cadastrada!",
         {ControleOrdem::Importador}, {AbaOrdem::Venda}},
        {"10 sem empresa de produção",
         [](T &t) {
             // The rule concerns the production tab, so the tab is made visible before the order's
             // producing companies are removed.
             t.editor.producaoVisivel = true;
             t.executa(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 104"));
         },
         MessageKind::Warning, "", "É necessário selecionar pelo menos uma empresa para liberar a produção!",
         {ControleOrdem::EmpresasProducao}, {AbaOrdem::Producao}},
        {"11 agente sem tipo de comissão",
         [](T &t) {
             // There is no WHERE, so every representative loses the commission type, whichever one
             // the order's agent maps to. The rollback after the row restores them.
             t.executa(QStringLiteral("UPDATE KOLVA_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = NULL"));
         },
         MessageKind::Warning, ".:: Advertência ::.",
         "Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\n"
         "Somente agentes com Tipo de Comissão serão aceitos!",
         {}, {}},
        {"12 mercado com etiquetas produzidas",
         [](T &t) {
             // Three entries are inserted because the message quotes the count: these three ids
             // give the "3 etiquetas" expected below.
             t.executa(QStringLiteral("INSERT INTO KOLVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ORDEM_VENDA) "
                                      "VALUES (900, 104), (901, 104), (902, 104)"));
             t.f("ID_DESTINO_ABATE").setAsInteger(1);
         },
         MessageKind::Warning, ".:: Advertência ::.",
         "Alteração do \"Mercado Destino\" não é permitida pois já existem 3 etiquetas produzidas!", {}, {}},
        {"13 destino do abate na UE",
         [](T &t) {
             // The destination becomes mandatory through a parameter of company 1, so the row
             // switches that on as well as clearing the field.
             t.executa(QStringLiteral("UPDATE KOLVA_PEC.PARAMETROS SET HABILITADO_UE = 1 WHERE CODIGO_EMPRESA = 1"));
             t.f("ID_DESTINO_ABATE").clear();
         },
         MessageKind::Warning, "", "É Necessário Informar o Destino do Abate !", {ControleOrdem::MercadoDestino}, {}},
        {"14 ano final vazio", [](T &t) { t.f("SHIP_ANO_FINAL").clear(); }, MessageKind::Error,
         "Ordem Venda de Exportação",
         "O ano do Shipments Date não pode ser maior que o ano do Shipments Date Finish",
         {ControleOrdem::AnoEmbarqueFinal}, {AbaOrdem::Venda}},
        {"14 semana final vazia", [](T &t) { t.f("SHIP_SEMANA_FINAL").clear(); }, MessageKind::Error,
         "Ordem Venda de Exportação",
         "A semana do Shipments Date não pode ser maior que a semana do Shipments Date Finish",
         {ControleOrdem::SemanaEmbarqueFinal}, {AbaOrdem::Venda}},
        {"15 importador inativo", [&](T &t) { t.executa(inativo.arg(1)); }, MessageKind::Error, "",
         "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", {}, {}},
        {"16 cliente bloqueado",
         [](T &t) {
             // Rows 11 and 12 carry the same date, one with 'D' and one with 'B'. The expected
             // refusal means the 'B' row must count despite the 'D' of the same day, so a lookup
             // by date alone would not be enough to settle it.
             t.executa(QStringLiteral("INSERT INTO KOLVA_FIN.HISTORICO_BLOQUEIO_CLIENTE VALUES "
                                      "(10, 100, '2026-01-01', 'D'), (11, 100, '2026-03-01', 'D'), "
                                      "(12, 100, '2026-03-01', 'B')"));
         },
         MessageKind::Error, "", "Não é possível realizar esta operação com um Cliente Bloqueado!", {}, {}},
        {"17 notificado inativo",
         [&](T &t) {
             // The entity is deactivated and the order is then pointed at it; the code 103 belongs
             // to entity 8.
             t.executa(inativo.arg(8));
             t.f("CODIGO_NOTIFICADO").setAsInteger(103);
         },
         MessageKind::Error, "",
         "Atenção! Esse Notificador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", {}, {}},
        {"18 consignatário inativo",
         [&](T &t) {
             t.executa(inativo.arg(8));
             t.f("CODIGO_CONSIGNATARIO").setAsInteger(103);
         },
         MessageKind::Error, "",
         "Atenção! Esse Consignatário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", {},
         {}},
        {"19 despachante inativo", [&](T &t) { t.executa(inativo.arg(6)); }, MessageKind::Error, "",
         "Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", {}, {}},
        {"20 agente inativo", [&](T &t) { t.executa(inativo.arg(7)); }, MessageKind::Error, "",
         "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", {}, {}},
        {"21 proforma de ordem em produção",
         [](T &t) {
             // The number must change as well as the permission being off, because the rule
             // refuses a change of proforma. What happens to the typed number afterwards is
             // checked in RefusedProformaChangeBringsTheFormerNumberBack.
             t.editor.permiteProforma = false;
             t.f("NUMERO_PROFORMA").setAsString(QStringLiteral("PF-1001"));
         },
         MessageKind::Warning, "",
         "Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de Venda já está relacionada a "
         "uma Ordem de Produção.",
         {}, {}},
        {"22 proforma obrigatória", [](T &t) { t.editor.obrigaProforma = true; }, MessageKind::Error, "",
         "Atenção! É Obrigatório informar a Proforma. Por favor verifique! ", {}, {}},
        {"24 comprador obrigatório",
         [](T &t) {
             t.executa(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET OBRIGA_COMPRADOR_ORDEM_VENDA = 1 "
                                      "WHERE CODIGO_EMPRESA = 1"));
         },
         MessageKind::Warning, "", "É necessário informar o campo Comprador!", {ControleOrdem::Comprador}, {}},
    };

    // The order as it stands is accepted (and nothing is asked).
    edita(104);
    // This is the baseline for the table: if the untouched order were refused, a row's message
    // could come from something other than the rule it breaks. The ASSERT below stops the test
    // before the loop in that case.
    ordens.post();
    ASSERT_TRUE(script.messages().empty());
    ordens.cancelUpdates();

    // Each pass is independent: it starts from a reset editor and script, breaks one rule, and
    // undoes the record and the database at the end.
    for (const Recusa &c : casos) {
        SCOPED_TRACE(c.regra);
        session->startTransaction(); // the database changes of a row are undone after it
        // A new fake clears the recorded focuses and tabs and also the switches set by earlier
        // rows. Without it, producaoVisivel from rule 10 would stay on for the rows after it.
        editor = EditorFalso{};
        script.clear();
        edita(104);
        // Runs after edita because the field changes need a record in edit. The SQL changes also
        // come after the order was opened, so the rules have to see the database as it is when the
        // post happens.
        c.prepara(*this);
        EXPECT_THROW(ordens.post(), rtl::SilentAbort);
        const auto mensagens = script.messages();
        // An ASSERT rather than an EXPECT, since the next lines read element 0. A count of one
        // also proves that checking stops at the first broken rule or that no other rule was
        // touched.
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(mensagens[0].kind, c.tipo);
        EXPECT_EQ(mensagens[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(editor.focos, c.focos);
        EXPECT_EQ(editor.abas, c.abas);
        EXPECT_EQ(ordens.state(), db::DataSetState::Edit); // the edit stays for the user
        // A refused post must leave nothing queued for a later applyUpdates.
        EXPECT_FALSE(ordens.updatesPending());
        // The two halves of a row are undone separately: cancel drops the field changes, rollback
        // the rows written by executa.
        ordens.cancel();
        session->rollback();
    }
}

// Checks the field after the refusal of rule 21. Order 104 had no proforma number, so the former
// value is a blank one, and null and empty text are both accepted as that.
TEST_F(RegrasOrdemVendaTest, RefusedProformaChangeBringsTheFormerNumberBack)
{
    editor.permiteProforma = false;
    edita(104);
    f("NUMERO_PROFORMA").setAsString(QStringLiteral("PF-1001"));
    EXPECT_THROW(ordens.post(), rtl::SilentAbort);
    EXPECT_TRUE(f("NUMERO_PROFORMA").isNull() || f("NUMERO_PROFORMA").asString().isEmpty());
}

// Follows the codes through two posts on the same record, first filled in and then removed, before
// the result is written to the database and read back.
TEST_F(RegrasOrdemVendaTest, TypedCodesBecomeKeysAndDisplayTexts)
{
    edita(104);
    f("CODIGO_PAIS").setAsInteger(5860);          // Paraguai
    f("CODIGO_INCOTERMS").setAsString(QStringLiteral("CIF"));
    f("CODIGO_FORMA_PAGAMENTO").setAsString(QStringLiteral("TT"));
    f("TIPO_CONSIGNATARIO").setAsString(QStringLiteral("P"));
    f("TIPO_COMISSAO").setAsString(QStringLiteral("R"));
    // The spaces around the number are deliberate: the lookup must ignore them and still find
    // contract 1.
    f("NUMERO_CONTRATO_PREFERENCIA").setAsString(QStringLiteral("  ACC-2026-001 "));
    ordens.post();
    // Prints the text of each unexpected message, which says more on failure than a wrong count
    // would.
    for (const auto &m : script.messages())
        ADD_FAILURE() << m.text.toStdString();
    // The keys differ from what was typed: country code 5860 becomes key 3, CIF becomes 3 and TT
    // becomes 2.
    EXPECT_EQ(f("PAIS_DESTINO").asInteger(), 3);
    EXPECT_EQ(f("ID_INCOTERMS").asInteger(), 3);
    EXPECT_EQ(f("ID_FORMA_PAGAMENTO_EXPORTACAO").asInteger(), 2);
    EXPECT_EQ(f("ID_CONTRATO_CAMBIO_PREFERENCIA").asInteger(), 1);
    EXPECT_EQ(f("DESCRICAO_TIPO_CONSIGNATARIO").asString(), QStringLiteral("Ao Portador"));
    EXPECT_EQ(f("DESCRICAO_TIPO_COMISSAO").asString(), QStringLiteral("Remeter"));

    // Codes taken away clear the keys; an empty contract number clears the contract.
    ordens.edit();
    f("CODIGO_INCOTERMS").clear();
    f("CODIGO_FORMA_PAGAMENTO").clear();
    // Only blanks, which must count as no number at all. Treated as a number, they would lead to
    // the refusal for a contract that does not exist.
    f("NUMERO_CONTRATO_PREFERENCIA").setAsString(QStringLiteral("   "));
    ordens.post();
    EXPECT_TRUE(f("ID_INCOTERMS").isNull());
    EXPECT_TRUE(f("ID_FORMA_PAGAMENTO_EXPORTACAO").isNull());
    EXPECT_TRUE(f("ID_CONTRATO_CAMBIO_PREFERENCIA").isNull());

    // The order matters: the queued changes are written, the transaction is committed, and only
    // then does commitUpdates drop them from the queue. Dropping them earlier would lose them if
    // the commit failed.
    session->startTransaction();
    ordens.applyUpdates();
    session->commit();
    ordens.commitUpdates();
    // Read from the table rather than the record, to show the outcome of both edits: the country
    // set in the first, the incoterms cleared in the second.
    EXPECT_EQ(banco(QStringLiteral("SELECT PAIS_DESTINO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toInt(), 3);
    EXPECT_TRUE(banco(QStringLiteral("SELECT ID_INCOTERMS FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).isNull());
}

// The counterpart of the "8 contrato de outra empresa" row: a contract held by a different company
// is accepted when both companies hang from the same head through FILIAL.
TEST_F(RegrasOrdemVendaTest, ContractOfAnotherBranchOfTheSameHeadCompanyCounts)
{
    // Company 3 becomes a branch of company 1, beside branch 2.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (1, 3)"));
    abre(3);
    edita(103);
    f("NUMERO_CONTRATO_PREFERENCIA").setAsString(QStringLiteral("ACC-2026-002"));
    // The bank is set to match the contract, since a mismatch would be refused on its own and hide
    // what the branch link does.
    f("CODIGO_BANCO_PREFERENCIA").setAsInteger(237);
    ordens.post();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(f("ID_CONTRATO_CAMBIO_PREFERENCIA").asInteger(), 2);
}

// Covers both outcomes of the distribution step in a post: with one producing company the rows are
// rewritten from the items, with two they are left alone and the user is only informed.
TEST_F(RegrasOrdemVendaTest, ProductionDistributionFollowsTheItemsOfOneCompany)
{
    editor.producaoVisivel = true;
    // Order 104 (one producing company): product 6 goes to 0, product 7's
    // quantity changes, and product 12 is new without a distribution row.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 0 WHERE ID_ORDEM_VENDA = 104 "
                                    "AND SEQUENCIAL_PRODUTO = 6"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 777 WHERE ID_ORDEM_VENDA = 104 "
                                    "AND SEQUENCIAL_PRODUTO = 7"));
    // Two items of the same product, so that the distribution has to add them up per product: 50 +
    // 25 gives the 75 expected below.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (9001, 104, 12, 50), (9002, 104, 12, 25)"));
    edita(104);
    ordens.post();
    EXPECT_TRUE(script.messages().empty()); // totals agree: no message
    auto quantidade = [&](int produto) {
        return banco(QStringLiteral("SELECT QUANTIDADE FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE "
                                    "ID_ORDEM_VENDA = 104 AND SEQUENCIAL_PRODUTO = %1 AND CODIGO_EMPRESA = 1")
                         .arg(produto));
    };
    // Product 6 must end without any quantity, not with a stored 0.
    EXPECT_TRUE(quantidade(6).isNull());
    EXPECT_DOUBLE_EQ(quantidade(7).toDouble(), 777);
    EXPECT_DOUBLE_EQ(quantidade(12).toDouble(), 75);

    // Two producing companies: nothing is distributed, and the difference is told.
    ordens.cancelUpdates();
    // Raising the items by 1 makes their totals differ from the distribution already stored, which
    // is what triggers the message.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = QUANTIDADE + 1 "
                                    "WHERE ID_ORDEM_VENDA = 103"));
    // Counted before the post, so that the comparison at the end reveals rows added or removed by
    // it.
    const int antes = banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO "
                                           "WHERE ID_ORDEM_VENDA = 103")).toInt();
    abre(3);
    edita(103);
    ordens.post(); // the message does not stop the post
    // Unlike the refusals, which raise SilentAbort and stay in Edit, this notice lets the record
    // go to Browse.
    EXPECT_EQ(ordens.state(), db::DataSetState::Browse);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("ATENÇÃO: É necessário ajustar a distribuição de volume a produzir."));
    EXPECT_EQ(script.messages()[0].kind, MessageKind::Information);
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = 103"))
                  .toInt(),
              antes);
}

// The post writes the distribution straight to the database, so it must join the transaction
// already open around the save instead of committing by itself.
TEST_F(RegrasOrdemVendaTest, DistributionInsideASaveIsUndoneWithIt)
{
    editor.producaoVisivel = true;
    // Done before the transaction starts, so the rollback takes back the distribution and not this
    // preparation.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 5 WHERE ID_ORDEM_VENDA = 104"));
    const QString soma = QStringLiteral("SELECT SUM(QUANTIDADE) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO "
                                        "WHERE ID_ORDEM_VENDA = 104");
    const double antes = banco(soma).toDouble();
    session->startTransaction();
    edita(104);
    ordens.post();
    // The same session sees its own uncommitted rows, which proves that the post did write
    // something. Without this check the comparison after the rollback would pass even if nothing
    // had been distributed.
    EXPECT_NE(banco(soma).toDouble(), antes); // written in the save's transaction...
    session->rollback();                     // ...which a later failure rolls back
    EXPECT_DOUBLE_EQ(banco(soma).toDouble(), antes);
}

// Changing the proforma number makes the post ask a question. The two answers are tried in turn on
// the same order, the No first because it must leave the data as the Yes part needs it.
TEST_F(RegrasOrdemVendaTest, NewProformaReplacesTheItemsWhenTheUserAgrees)
{
    // Multiplying by the item id makes the sum react to a changed quantity and also to an item
    // replaced by another with the same quantity, which a plain count or total would miss.
    const QString itens = QStringLiteral("SELECT SUM(QUANTIDADE * ID_ORDEM_VENDA_ITEM) FROM KOLVA_VEN.ORDEM_VENDA_ITEM "
                                         "WHERE ID_ORDEM_VENDA = 104");
    const double antes = banco(itens).toDouble();
    const int itensAntes =
        banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104")).toInt();
    const QString proformaGravada =
        QStringLiteral("SELECT ID_PROFORMA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104");

    // No: the former number comes back and nothing changes.
    edita(104);
    f("NUMERO_PROFORMA").setAsString(QStringLiteral("PF-1001"));
    // The answer is supplied before the post because the question is asked, and must be answered,
    // while post() is running.
    script.answer(ui::Result::No);
    ordens.post();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(script.messages()[0].text,
              QStringLiteral("O número do proforma foi alterado, essa alteração irá alterar os produtos conforme a nova "
                             "Proforma, deseja continuar? "));
    // A No raises no exception, yet the post does not complete: the user remains in edit with the
    // old number back.
    EXPECT_EQ(ordens.state(), db::DataSetState::Edit);
    EXPECT_TRUE(f("NUMERO_PROFORMA").asString().isEmpty());
    EXPECT_DOUBLE_EQ(banco(itens).toDouble(), antes);
    ordens.cancelUpdates();

    // Yes: the order row and the proforma's lines are stored at once, without a save.
    script.clear();
    edita(104);
    f("NUMERO_PROFORMA").setAsString(QStringLiteral("PF-1001"));
    script.answer(ui::Result::Yes);
    ordens.post();
    // No applyUpdates was called, so the key 1 in the table can only have been written by the post
    // itself.
    EXPECT_EQ(banco(proformaGravada).toInt(), 1);
    // The row is already stored, so nothing may stay queued, or a later save would write it again.
    EXPECT_FALSE(ordens.updatesPending());
    // Products 1 and 2 of the proforma: 24 t at 6200/t and 12.5 t at 7400/t;
    // the order's own items of other products stay.
    auto item = [&](int produto, const char *coluna) {
        return banco(QStringLiteral("SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104 "
                                    "AND SEQUENCIAL_PRODUTO = %2").arg(QLatin1String(coluna)).arg(produto)).toDouble();
    };
    // The proforma is in tonnes and the item in thousandths of that: 24 x 1000 = 24000, and the
    // price goes the other way, 6200 / 1000 = 6.2.
    EXPECT_DOUBLE_EQ(item(1, "QUANTIDADE"), 24000);
    EXPECT_DOUBLE_EQ(item(1, "VALOR_UNITARIO"), 6.2);
    // By the same conversion 12.5 becomes 12500 and 7400 becomes 7.4; here the FOB column is read,
    // so both price columns are covered.
    EXPECT_DOUBLE_EQ(item(2, "QUANTIDADE"), 12500);
    EXPECT_DOUBLE_EQ(item(2, "VALOR_UNITARIO_FOB"), 7.4);
    // Two rows more than before, one per proforma product, shows that the order's other items were
    // neither removed nor duplicated.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104")).toInt(),
              itensAntes + 2);
}

// Forces the refresh to fail while it inserts the proforma's items, then checks that the order row
// and the item count are as before.
TEST_F(RegrasOrdemVendaTest, ProformaRefreshIsAllOrNothing)
{
    // An item the block cannot write (a key taken) stops it: neither the
    // order row nor any item is stored.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                    "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (6000, 1, 1, 1)"));
    // The refresh inserts two items, and starting the sequence at 5999 brings up the taken key
    // 6000 on one of them. The row holding that key belongs to order 1, so it does not affect the
    // count for order 104.
    session->createSequence(QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_ITEM"), 5999);
    const QString itens = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104");
    const int antes = banco(itens).toInt();
    edita(104);
    f("NUMERO_PROFORMA").setAsString(QStringLiteral("PF-1001"));
    script.answer(ui::Result::Yes);
    // Any exception type will do, because this is a database failure and not a rule's SilentAbort.
    EXPECT_ANY_THROW(ordens.post());
    EXPECT_EQ(banco(itens).toInt(), antes);
    // After a successful refresh this column holds 1, so a null shows that the order row was
    // undone together with the items.
    EXPECT_TRUE(banco(QStringLiteral("SELECT ID_PROFORMA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).isNull());
}
