// The rules of containers, container lines, expedition criteria and the
// release buttons, over the demo database: each posting rule's refusal with
// its text (the row stays in edit), the row state and button tables, the
// embark sequences, the key fill of older lines, and criterion copies.
#include "FrameworkFixture.h"

#include "exportorders/containers/ContainerSql.h"
#include "exportorders/containers/CriteriosExpedicao.h"
#include "exportorders/containers/LiberacaoContainer.h"
#include "exportorders/containers/RegrasContainer.h"
#include "exportorders/containers/RegrasLinhaContainer.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Connects a container query and a line query to the rule functions without a screen: a post or
// delete in a test runs the real rule against the demo database, and a refusal comes back as
// rtl::SilentAbort plus a recorded message. Tests steer the rules through the members below. The
// callbacks read those members when they are called, so a change made halfway through a test
// counts from the next post on.
class RegrasContainerTest : public OnEngines<FrameworkDbTest> {
protected:
    // The base SetUp comes first because the session used below comes from it. The containers of
    // order 128 are opened here. The line query is prepared but stays closed, since it needs a
    // container id, which abreLinhas supplies.
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        ctx.sessao = [this]() -> db::Session & { return *session; };
        ctx.idOrdem = [] { return QVariant(128); };
        ctx.empresaOrdem = [] { return QVariant(1); };
        ctx.idInvoiceAtual = [] { return QVariant(901); };
        // A parameter that no test has set reads as 0, because QHash::value returns a default int
        // for a missing key. A test therefore names just the switches it turns on.
        ctx.parametro = [this](const char *nome) { return parametros.value(QLatin1String(nome)); };
        preparaContainers(containers);
        containers.setDatabaseName(QStringLiteral("Data_Base"));
        containers.afterInsert = [this](db::DataSet &d) { novoContainer(d, ctx); };
        // A refusal thrown from here stops the post before anything is written, which is why a
        // refused row keeps its edit or insert state.
        containers.beforePost = [this](db::DataSet &d) { antesDeGravarContainer(d, *session); };
        // Uses the ctx member at the time of the post, so callbacks that a test puts into ctx
        // after SetUp are still found.
        containers.afterPost = [this](db::DataSet &d) { depoisDeGravarContainer(d, ctx); };
        containers.paramByName(QStringLiteral("id_ordem_venda")).setAsInteger(128);
        containers.open();

        linhaCtx.sessao = ctx.sessao;
        // Read at call time, so the line rules follow whichever container abreLinhas opened last.
        linhaCtx.idContainer = [this] { return QVariant(containerDasLinhas); };
        linhaCtx.idOrdem = ctx.idOrdem;
        linhaCtx.empresaOrdem = ctx.empresaOrdem;
        linhaCtx.idInvoice = [] { return QVariant(901); };
        linhaCtx.parametro = ctx.parametro;
        // Ignores the parameter's name and answers every text parameter with tipoTransferencia,
        // which is empty until a test sets it.
        linhaCtx.parametroTexto = [this](const char *) { return tipoTransferencia; };
        preparaLinhasDoContainer(linhas);
        linhas.setDatabaseName(QStringLiteral("Data_Base"));
        linhas.afterInsert = [this](db::DataSet &d) { novaLinha(d, linhaCtx); };
        linhas.beforePost = [this](db::DataSet &d) { antesDeGravarLinha(d, linhaCtx); };
        linhas.beforeDelete = [](db::DataSet &d) { antesDeExcluirLinha(d); };
    }
    // Sets the container for the rules and for the query together. If one changed without the
    // other, the listed lines and the rules' lookups would speak of different containers. The
    // query is closed first so that opening it reads the new container's rows.
    void abreLinhas(int idContainer)
    {
        containerDasLinhas = idContainer;
        linhas.close();
        linhas.paramByName(QStringLiteral("id_container")).setAsInteger(idContainer);
        linhas.open();
    }
public:
    // Public because the case lambdas call it through a RegrasContainerTest reference: C++ does
    // not let a derived test class use a protected member through a reference to its base.
    db::Field &c(const char *nome) { return containers.fieldByName(QLatin1String(nome)); }

protected:
    db::Field &l(const char *nome) { return linhas.fieldByName(QLatin1String(nome)); }
    // Runs a step whose refusal is a silent abort (the screens' guard swallows it).
    static void tenta(const std::function<void()> &passo)
    {
        try {
            passo();
        } catch (const rtl::SilentAbort &) {
        }
    }
    // Gives the newest recorded message, or an empty string when there is none. It cannot tell a
    // new message from one left by an earlier step, so pair it with a check of the dataset's state
    // when the same text may repeat.
    QString ultimaMensagem() const { return script.messages().empty() ? QString() : script.messages().back().text; }
    // Reads through the session and not through the datasets, so it shows what was written and not
    // what is still pending in an edit.
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    // Types a new line of product `codigo` for company `empresa`.
    void novaLinhaDe(int empresa, int codigo, double valor)
    {
        linhas.append();
        l("CODIGO_EMPRESA").setAsInteger(empresa);
        l("CODIGO_PRODUTO").setAsInteger(codigo);
        l("QUANTIDADE").setAsFloat(100);
        l("VALOR").setAsFloat(valor);
        l("VALOR_UNITARIO_FOB").setAsFloat(valor);
    }

    ContextoContainer ctx;
    ContextoLinha linhaCtx;
    QHash<QString, int> parametros;
    QString tipoTransferencia;
    int containerDasLinhas = 0;
    db::Query containers, linhas;
};

} // namespace

// Starts from container 901, which is complete and valid, and breaks one thing per case, so that
// the message can be traced to one rule.
TEST_P(RegrasContainerTest, EachPostingRuleRefusesWithItsTextAndKeepsTheEdit)
{
    // `nome` labels a failure, `muda` breaks the row while it is in edit, and `texto` is the exact
    // refusal expected, including its trailing spaces.
    struct Caso {
        const char *nome;
        std::function<void(RegrasContainerTest &)> muda;
        const char *texto;
    };
    const Caso casos[] = {
        {"warehouse container without seal", [](RegrasContainerTest &t) { t.c("LACRE").clear(); },
         "Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! Verifique se todos estão preenchidos! "},
        {"warehouse container without plate", [](RegrasContainerTest &t) { t.c("PLACA_VEICULO").clear(); },
         "Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! Verifique se todos estão preenchidos! "},
        {"indirect export without supplier", [](RegrasContainerTest &t) { t.c("EXPORTACAO_INDIRETA").setAsInteger(1); },
         "Este Container está marcado como Exportação Indireta e não foi informado o Fornecedor! Por favor, verifique! "},
        {"inactive carrier", [](RegrasContainerTest &t) { t.c("SEQUENCIAL_TRANSPORTADORA").setAsInteger(3); },
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
        {"supplier without active entity",
         [](RegrasContainerTest &t) {
             // The flag and a supplier are both needed here. With the flag alone the
             // missing-supplier rule of the earlier case would refuse first, and the check for an
             // active entity would not be reached.
             t.c("EXPORTACAO_INDIRETA").setAsInteger(1);
             t.c("CODIGO_FORNECEDOR_IND").setAsInteger(501);
         },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"negotiated exchange without date",
         [](RegrasContainerTest &t) {
             // Gives the rate but no date, so the negotiated exchange is half filled; one of the
             // two values is not enough.
             t.c("CAMBIO").setAsString(QStringLiteral("N"));
             t.c("VALOR_TAXA_CAMBIO").setAsFloat(5.1);
         },
         "Atenção!  Para câmbio negociado é obrigatório informar a data e o valor do câmbio! Por favor, verifique!"},
    };
    for (const Caso &caso : casos) {
        // Stops the test when the row is missing, as the edit below would otherwise change
        // whichever container happens to be current.
        ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 901));
        containers.edit();
        caso.muda(*this);
        tenta([&] { containers.post(); });
        // The texts hold accented letters in UTF-8, so they must be converted with fromUtf8;
        // QLatin1String would garble them.
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(caso.texto)) << caso.nome;
        EXPECT_EQ(containers.state(), db::DataSetState::Edit) << caso.nome;
        // Drops the broken values, so the next case starts again from the stored row.
        containers.cancel();
    }
    // Nothing reached the database.
    EXPECT_EQ(banco(QStringLiteral("SELECT LACRE || '/' || SEQUENCIAL_TRANSPORTADORA || '/' || EXPORTACAO_INDIRETA "
                                   "FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 901")).toString(),
              QStringLiteral("LC550901/2/0"));
}

TEST_P(RegrasContainerTest, ValidRowsPassCarrierZeroSkipsTheCheckAndLocalClearsTheWarehouseData)
{
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 902));
    containers.edit();
    // Carrier 3 is refused as inactive in the test above, while 0 counts as no carrier and is not
    // looked up. The check after the post shows that the 0 itself is stored.
    c("SEQUENCIAL_TRANSPORTADORA").setAsInteger(0);
    c("EXPORTACAO_INDIRETA").setAsInteger(1);
    c("CODIGO_FORNECEDOR_IND").setAsInteger(500); // entity 6, active
    // The accepted counterpart of the refused exchange case: type N with both the date and the
    // rate.
    c("CAMBIO").setAsString(QStringLiteral("N"));
    c("DATA_TAXA_CAMBIO").setAsDate(QDate(2024, 5, 2));
    c("VALOR_TAXA_CAMBIO").setAsFloat(5.1);
    tenta([&] { containers.post(); });
    EXPECT_EQ(containers.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();
    EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIAL_TRANSPORTADORA FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902")).toInt(), 0);

    // "Local" in the grid's list: warehouse, note, carrier and plate go.
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 901));
    containers.edit();
    // Only the description is set, as the grid's list does. The stored TIPO_ESTUFAGEM is L
    // afterwards, so the posting rule derives the code from the text.
    c("DESC_TIPO_ESTUFAGEM").setAsString(QStringLiteral("Local"));
    tenta([&] { containers.post(); });
    EXPECT_EQ(containers.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();
    // COALESCE is needed because joining a NULL with || would make the whole string NULL. The
    // result reads: type L, no warehouse, no carrier, no plate, and the seal kept.
    EXPECT_EQ(banco(QStringLiteral("SELECT TIPO_ESTUFAGEM || '|' || COALESCE(ID_ARMAZEM_EXPORTACAO, 0) || '|' || "
                                   "COALESCE(SEQUENCIAL_TRANSPORTADORA, 0) || '|' || COALESCE(PLACA_VEICULO, '-') || '|' || LACRE "
                                   "FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 901")).toString(),
              QStringLiteral("L|0|0|-|LC550901"));
}

// The defaults are checked right after append, before anything is typed, because afterInsert fills
// them. The key is also given at that point and not at the post.
TEST_P(RegrasContainerTest, ANewContainerTakesItsDefaultsAndItsInvoice)
{
    containers.append();
    EXPECT_GE(c("ID_CONTAINER").asInteger(), 1000);
    // Comes from ctx.idInvoiceAtual, which answers 901 here; the container is tied to the invoice
    // that is current when the row is inserted.
    EXPECT_EQ(c("ID_INVOICE").asInteger(), 901);
    EXPECT_EQ(c("TIPO_ESTUFAGEM").asString(), QStringLiteral("L"));
    EXPECT_EQ(c("DESC_TIPO_ESTUFAGEM").asString(), QStringLiteral("Local"));
    EXPECT_EQ(c("CAMBIO").asString(), QStringLiteral("M"));
    EXPECT_EQ(c("EXPORTACAO_INDIRETA").asInteger(), 0);
    // The number is enough to post: the default type is local, and the rule about warehouse,
    // carrier, plate and seal does not refuse such a row.
    c("NUMERO_CONTAINER").setAsString(QStringLiteral("TGHU1234567"));
    tenta([&] { containers.post(); });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE NUMERO_CONTAINER = 'TGHU1234567' "
                                   "AND ID_INVOICE = 901 AND CAMBIO = 'M'")).toInt(),
              1);
}

// Five saves in a row build on one another: the freight switches stay on once set, and the note
// chosen for a container stays with it. Changing the order of the saves changes the counts checked
// at the end.
TEST_P(RegrasContainerTest, AfterPostFreightOnlyWithBothFlagsAndNoteLinesOnlyIntoAnEmptyContainer)
{
    int preenchidas = 0, reaberturas = 0, totais = 0;
    ctx.linhasDaNotaRemessa = [&](db::DataSet &) { ++preenchidas; };
    ctx.reabreLinhasDaOrdem = [&] { ++reaberturas; };
    ctx.recalculaTotalInvoice = [&] { ++totais; };
    // Sums the freight stored on the lines of 901. COALESCE turns the NULL of an unfilled column
    // into 0, so "no apportionment" can be compared as a number.
    auto fretes = [this] {
        return banco(QStringLiteral("SELECT COALESCE(SUM(VALOR_FRETE), 0) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 901"))
            .toDouble();
    };
    // Saves one change and insists that it was accepted, as the after-post step would otherwise
    // not run and the counters would mislead. A failed ASSERT leaves this lambda, not the whole
    // test.
    auto grava = [this](int id, const std::function<void()> &muda) {
        ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), id));
        containers.edit();
        muda();
        tenta([&] { containers.post(); });
        ASSERT_EQ(containers.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();
    };
    // One of the two switches is on, which is not enough: the freight sum must still be 0 after
    // the next save. The second switch is added before the save that expects a sum above 0.
    parametros.insert(QStringLiteral("ATIVA_CALCULO_FRETE_MARITIMO"), 1);
    grava(901, [this] { c("LACRE_SIF").setAsString(QStringLiteral("X")); });
    EXPECT_EQ(fretes(), 0) << "FOB base off: no apportionment";
    parametros.insert(QStringLiteral("UTILIZA_VALOR_BASE_FOB"), 1);
    grava(901, [this] { c("LACRE_SIF").setAsString(QStringLiteral("Y")); });
    EXPECT_GT(fretes(), 0);
    // 901 has lines: the note does not refill it, even with a note chosen.
    grava(901, [this] { c("SEQUENCIAL_NOTA_REMESSA").setAsInteger(7901); });
    EXPECT_EQ(preenchidas, 0);
    // 903 has none: with a note its lines come from it; without one, no fill.
    grava(903, [this] { c("LACRE_SIF").setAsString(QStringLiteral("Z")); });
    EXPECT_EQ(preenchidas, 0);
    grava(903, [this] { c("SEQUENCIAL_NOTA_REMESSA").setAsInteger(7901); });
    EXPECT_EQ(preenchidas, 1);
    // Five saves ran. The invoice total was recalculated five times, once per save, but the
    // order's lines were reopened four times, so one save goes without the reopening.
    EXPECT_EQ(reaberturas, 4);
    EXPECT_EQ(totais, 5);
}

// Calls estadoDoContainer with plain values and no dataset, so each combination of inputs can be
// checked without preparing rows.
TEST_P(RegrasContainerTest, RowStateTable)
{
    struct Caso {
        EntradaEstadoContainer e;
        // dataEstufagem, armazem, notaRemessa, estufado, produto, corLeitura, adiciona, exclui
        std::array<bool, 8> esperado;
    };
    // The three trailing flags default to false, so a table row spells out just what it is about.
    // They are neighbouring bools that the compiler cannot tell apart, so keep their order: price
    // permission, OSGT lock, focused line.
    auto entrada = [](const char *tipo, bool nota, int linhas, bool remessa, bool permite = false, bool osgt = false,
                      bool linhaFocada = false) {
        EntradaEstadoContainer e;
        e.tipoEstufagem = QLatin1String(tipo);
        e.comNotaVenda = nota;
        e.linhas = linhas;
        e.comNotaRemessa = remessa;
        e.permiteAlterarValor = permite;
        e.osgtBloqueia = osgt;
        e.linhaFocada = linhaFocada;
        return e;
    };
    // For type T the remittance note can be chosen while there are no lines or a note is already
    // set; with 2 lines and no note, the stuffed column opens instead. The price permission
    // changes nothing but the read-only colour. A sales note closes everything except adding, and
    // a focused line takes that away too. The OSGT lock removes adding and deleting and leaves the
    // rest as it was.
    const Caso casos[] = {
        {entrada("L", false, 2, false), {true, false, false, false, true, true, true, true}},
        {entrada("L", false, 2, false, true), {true, false, false, false, true, false, true, true}},
        {entrada("T", false, 0, false), {true, true, true, false, true, true, true, true}},
        {entrada("T", false, 2, false), {true, true, false, true, true, true, true, true}},
        {entrada("T", false, 2, true), {true, true, true, false, true, true, true, true}},
        {entrada("A", false, 2, false), {true, false, false, false, true, true, true, true}},
        {entrada("L", true, 2, false), {false, false, false, false, false, false, true, false}},
        {entrada("L", true, 2, false, false, false, true), {false, false, false, false, false, false, false, false}},
        {entrada("L", false, 2, false, false, true), {true, false, false, false, true, true, false, false}},
        {entrada("L", true, 2, false, false, true), {false, false, false, false, false, false, false, false}},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        const EstadoContainer r = estadoDoContainer(caso.e);
        // Must list the fields in the same order as `esperado`, since the two arrays are compared
        // position by position.
        const std::array<bool, 8> obtido{r.dataEstufagemEditavel, r.armazemHabilitado, r.notaRemessaHabilitada,
                                         r.estufadoEditavel,      r.produtoEditavel,   r.valoresCorSomenteLeitura,
                                         r.adiciona,              r.exclui};
        EXPECT_EQ(obtido, caso.esperado) << "case " << n;
        // The carrier has no column of its own in the table because it has to be enabled exactly
        // when the warehouse is.
        EXPECT_EQ(r.transportadoraHabilitada, r.armazemHabilitado) << "case " << n;
        ++n;
    }
}

TEST_P(RegrasContainerTest, ReleaseButtonStateTable)
{
    // The inputs are QVariant because the columns can be null, and null has a meaning of its own:
    // without a sales order there is nothing to undo.
    struct Caso {
        bool aberto;
        QVariant tipo, iniciou, nota, pedido;
        bool expedicao, faturamento, desfazer;
    };
    const QVariant nulo;
    // `desfazer` follows the sales order alone, while the two enabled flags also depend on type,
    // loading and sales note. The third row shows the difference: the mode is undo, yet both
    // buttons are off because 3 loadings have started. Type L offers shipping, T invoicing and A
    // both. The lowercase l checks that case is ignored, and a closed dataset turns everything
    // off.
    const Caso casos[] = {
        {true, QStringLiteral("L"), 0, nulo, nulo, true, false, false},
        {true, QStringLiteral("l"), 0, nulo, 7900, true, false, true},
        {true, QStringLiteral("L"), 3, nulo, 7900, false, false, true},   // loading started: no undo
        {true, QStringLiteral("T"), 0, nulo, nulo, false, true, false},
        {true, QStringLiteral("T"), 0, QStringLiteral("5511"), 7900, false, false, true}, // invoiced: no undo
        {true, QStringLiteral("A"), 0, QStringLiteral("5511"), 7900, true, false, true},
        {true, QStringLiteral("A"), 0, nulo, nulo, true, true, false},
        {false, QStringLiteral("A"), 0, nulo, nulo, false, false, false},
    };
    int n = 0;
    for (const Caso &c : casos) {
        const EstadoLiberacao e = estadoLiberacao(c.aberto, c.tipo, c.iniciou, c.nota, c.pedido);
        EXPECT_EQ(e.expedicao, c.expedicao) << n;
        EXPECT_EQ(e.faturamento, c.faturamento) << n;
        EXPECT_EQ(e.desfazer, c.desfazer) << n;
        // Both hints switch with `desfazer`, even on a button that is disabled in that row.
        EXPECT_EQ(e.dicaExpedicao, c.desfazer ? QStringLiteral("Desfazer liberação para expedição")
                                              : QStringLiteral("Liberar para expedição")) << n;
        EXPECT_EQ(e.dicaFaturamento, c.desfazer ? QStringLiteral("Desfazer liberação para o Faturamento")
                                                : QStringLiteral("Liberar para o Faturamento")) << n;
        ++n;
    }
}

TEST_P(RegrasContainerTest, EmbarkSequencePerCompany)
{
    // Container 903 is empty.
    EXPECT_EQ(sugereSequenciaEmpresa(*session, 903, 1), 1);
    abreLinhas(903);
    novaLinhaDe(1, 1010, 5.5);
    EXPECT_EQ(l("SEQUENCIA_EMBARQUE").asInteger(), 1); // the invoice's billing company, suggested
    tenta([&] { linhas.post(); });
    ASSERT_EQ(linhas.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();
    // Sequences are kept per company: company 1 now holds 1, so company 2 is offered 2, while
    // company 1 is offered its own 1 again.
    EXPECT_EQ(sugereSequenciaEmpresa(*session, 903, 2), 2);
    EXPECT_EQ(sugereSequenciaEmpresa(*session, 903, 1), 1);

    // Two companies with one sequence: refused with the company's code and name.
    novaLinhaDe(2, 1001, 6.5);
    // Overwrites the suggested 2 with the number company 1 already uses.
    l("SEQUENCIA_EMBARQUE").setAsInteger(1);
    tenta([&] { linhas.post(); });
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("A sequência 1 já foi informada para a empresa 1 - Frigorífico Boa Vista Ltda\n"
                                               "Informe uma seqência posterior ainda não usada!"));
    EXPECT_EQ(linhas.state(), db::DataSetState::Insert);
    // With transfer type 'I' the sequence is suggested again on post.
    tipoTransferencia = QStringLiteral("I");
    // The same refused row is posted again with the 1 still typed in it. It passes because the
    // rule now replaces that 1 with the free number 2 before the check.
    tenta([&] { linhas.post(); });
    ASSERT_EQ(linhas.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();
    EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIA_EMBARQUE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 903 "
                                   "AND CODIGO_EMPRESA = 2")).toInt(),
              2);
}

TEST_P(RegrasContainerTest, LinePostingRulesRefuseWithTheirTexts)
{
    abreLinhas(903);
    struct Caso {
        int empresa, codigo;
        double valor;
        const char *texto;
    };
    // The order of the checks shows here. The first case also names a product the order lacks, yet
    // the company is refused first. In the last case sale and FOB price are both 5.6, and the sale
    // price is reported first.
    const Caso casos[] = {
        {99, 1006, 5.5, "Informe uma empresa válida !"},
        {1, 1006, 5.5, "Produto inexistente nesta ordem de venda !"}, // product 6 is not an item of order 128
        {1, 1010, 5.6, "Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."},
    };
    for (const Caso &caso : casos) {
        novaLinhaDe(caso.empresa, caso.codigo, caso.valor);
        tenta([&] { linhas.post(); });
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(caso.texto));
        EXPECT_EQ(linhas.state(), db::DataSetState::Insert);
        // The refused row is still in insert state; cancelling drops it, so the next case appends
        // a fresh one.
        linhas.cancel();
    }
    // The FOB price is checked too; with the company's permission any price goes.
    novaLinhaDe(1, 1010, 5.5);
    l("VALOR_UNITARIO_FOB").setAsFloat(9);
    tenta([&] { linhas.post(); });
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Valor FOB Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."));
    // The refused row is kept and posted again. The sale price becomes 5.6, which was refused
    // above, and the FOB value is still 9, so passing shows that the permission lifts both checks.
    parametros.insert(QStringLiteral("PERMITE_ALTERAR_VLR_CONTAINER"), 1);
    l("VALOR").setAsFloat(5.6);
    tenta([&] { linhas.post(); });
    EXPECT_EQ(linhas.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 903")).toInt(), 1);
}

TEST_P(RegrasContainerTest, ALineWithCriteriaIsNotDeleted)
{
    abreLinhas(902);
    ASSERT_TRUE(linhas.locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9021));
    EXPECT_EQ(l("CRITERIOS").asString(), QStringLiteral("Sim"));
    tenta([&] { linhas.deleteRecord(); });
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Existe \"critério de expedição\" lançado para esse Item!\n"
                                               "Remova os critérios para poder excluir o Item."));
    ASSERT_TRUE(linhas.locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9022));
    tenta([&] { linhas.deleteRecord(); });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 902")).toInt(), 1);
}

TEST_P(RegrasContainerTest, KeyFillGivesEachRowItsOwnKeyInsideTheCallersTransaction)
{
    // Container 108: one older line without key and without dispatch place;
    // two more identical ones and a criterion without line key.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CONTAINER_PRODUTO (ID_CONTAINER, CODIGO_EMPRESA, SEQUENCIA_EMBARQUE, "
                                    "SEQUENCIAL_PRODUTO, TIPO_UNIDADE, QUANTIDADE, VALOR) VALUES (108, 1, 1, 3, 'P', 10, 4), "
                                    "(108, 1, 1, 3, 'P', 10, 4)"));
    // The line key is left out of the column list, so this criterion can be tied to a line only by
    // container, company and product.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER (ID_CRITERIO_EXP_CONTAINER, ID_CONTAINER, "
                                    "CODIGO_EMPRESA, SEQUENCIAL_PRODUTO, DATA_INICIAL, DATA_FINAL, QUANTIDADE) "
                                    "VALUES (50, 108, 1, 3, '2024-01-01', '2024-01-31', 5)"));
    const QString semChave = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 108 "
                                            "AND ID_CONTAINER_PRODUTO IS NULL");
    // The 1 older line plus the 2 inserted above.
    ASSERT_EQ(banco(semChave).toInt(), 3);
    const int linhasAntes = banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 108")).toInt();

    // Inside a save that fails afterwards, nothing stays.
    session->startTransaction();
    EXPECT_EQ(atribuiIdContainerProduto(*session, 108), 3);
    EXPECT_EQ(banco(semChave).toInt(), 0);
    // Rolling back brings the 3 missing keys back, which shows that the fill does not commit by
    // itself and can run within a larger save.
    session->rollback();
    EXPECT_EQ(banco(semChave).toInt(), 3);

    EXPECT_EQ(atribuiIdContainerProduto(*session, 108), 3);
    EXPECT_EQ(banco(semChave).toInt(), 0);
    // Two of the rows have identical values, so an update that finds its row by those values would
    // give both the same key. As many distinct keys as lines means that did not happen.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(DISTINCT ID_CONTAINER_PRODUTO) FROM KOLVA_VEN.CONTAINER_PRODUTO "
                                   "WHERE ID_CONTAINER = 108")).toInt(),
              linhasAntes);
    // The criterion must now point to an existing line of its own product 3; the join finds
    // nothing if the key is missing or belongs to no line.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER CR JOIN KOLVA_VEN.CONTAINER_PRODUTO CP "
                                   "ON CP.ID_CONTAINER_PRODUTO = CR.ID_CONTAINER_PRODUTO WHERE CR.ID_CRITERIO_EXP_CONTAINER = 50 "
                                   "AND CP.SEQUENCIAL_PRODUTO = 3")).toInt(),
              1);
    // A second run finds no line without a key and returns 0, so the fill can be repeated.
    EXPECT_EQ(atribuiIdContainerProduto(*session, 108), 0);
}

TEST_P(RegrasContainerTest, CriterionRulesAndACopyBelongsToTheLineItWasCopiedTo)
{
    db::Query crit;
    preparaCriterios(crit);
    crit.setDatabaseName(QStringLiteral("Data_Base"));
    crit.paramByName(QStringLiteral("id_container_produto")).setAsInteger(9021);
    // Describes the line the criteria belong to: its key 9021, container 902, product 2 and
    // quantity 1200, the limit for the criteria's sum. Both handlers capture it by reference.
    const LinhaCriterio linha{9021, 902, 1, 2, 1200};
    crit.afterInsert = [&](db::DataSet &d) { novoCriterio(d, *session, linha); };
    crit.beforePost = [&](db::DataSet &d) { antesDeGravarCriterio(d, *session, linha); };
    crit.open();
    ASSERT_EQ(crit.recordCount(), 2); // 700 + 500 = the line's 1200
    auto f = [&crit](const char *n) -> db::Field & { return crit.fieldByName(QLatin1String(n)); };

    crit.append();
    f("DATA_INICIAL").setAsDate(QDate(2024, 3, 1));
    tenta([&] { crit.post(); });
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Informe todos os dados para poder gravar o registro !"));
    // One day before the start date, since 2024 has a 29 February. The missing fields are filled
    // too, so the date rule is the one that refuses.
    f("DATA_FINAL").setAsDate(QDate(2024, 2, 29));
    f("QUANTIDADE").setAsFloat(1);
    tenta([&] { crit.post(); });
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("A Data Final deverá ser maior que a Data Inicial! "));
    f("DATA_FINAL").setAsDate(QDate(2024, 3, 1)); // the same day passes the date rule
    tenta([&] { crit.post(); });
    // 700 + 500 stored plus the 1 typed here gives 1201, one more than the line's 1200.
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("A Soma das Quantidades informada nos critérios(1201) ultrapassou a quantidade "
                                               "do item do container(1200)!"));
    EXPECT_EQ(crit.state(), db::DataSetState::Insert);
    crit.cancel();
    // Equal to the line's quantity passes: the second criterion changed to fill it.
    crit.last();
    crit.edit();
    // The edited row counts once, by its new value: 700 + 500 = 1200. Counting the stored 500 as
    // well would give 1700 and a refusal.
    f("QUANTIDADE").setAsFloat(500);
    tenta([&] { crit.post(); });
    EXPECT_EQ(crit.state(), db::DataSetState::Browse) << ultimaMensagem().toStdString();

    // Copied to the line of product 3 (9022): it takes 9022's key.
    const LinhaCriterio alvo{9022, 902, 1, 3, 900};
    // Copies the criterion the cursor stands on. The source line must still have its 2 criteria
    // afterwards, so this is a copy and not a move.
    copiaCriterio(*session, crit, alvo);
    EXPECT_EQ(criteriosDaLinha(*session, 9022), QStringLiteral("Sim"));
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = 9021")).toInt(), 2);
    // Removes the copy from the target line while the original stays, although the cursor is on
    // the original.
    removeCopiaCriterio(*session, crit, alvo);
    EXPECT_EQ(criteriosDaLinha(*session, 9022), QStringLiteral("Não"));
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER WHERE ID_CONTAINER_PRODUTO = 9021")).toInt(), 2);
}

TEST_P(RegrasContainerTest, InvoicingReleaseWithoutPortWarnsByTransportModeAndCallsNothing)
{
    db::Query invoices;
    invoices.setDatabaseName(QStringLiteral("Data_Base"));
    invoices.sql() << QStringLiteral("SELECT ID_INVOICE, PORTO_ORIGEM, MODO_TRANSPORTE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 901");
    int gravacoes = 0;
    // The callbacks stand in for the order screen. `ordemEmEdicao` answers true, so the release
    // has to call `gravaOrdem` before it goes on, and `gravacoes` counts that.
    ContextoLiberacao lib;
    lib.sessao = ctx.sessao;
    lib.containers = [this]() -> db::Query & { return containers; };
    lib.invoices = [&]() -> db::Query & { return invoices; };
    lib.ordemEmEdicao = [] { return true; };
    lib.gravaOrdem = [&] { ++gravacoes; };
    lib.reabreContainers = [this] {
        containers.close();
        containers.open();
    };
    lib.aplicaEstado = [] {};
    // The missing place has a different name for each transport mode, and the warning must use the
    // right one.
    const std::pair<const char *, const char *> modos[] = {{"M", "Porto Origem"}, {"A", "Aeroporto Origem"}, {"R", "Local de Embarque"}};
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 901));
    for (const auto &[modo, local] : modos) {
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET MODO_TRANSPORTE = '%1' WHERE ID_INVOICE = 901").arg(QLatin1String(modo)));
        // The query still holds the row as it was read, so it is reopened to see the mode just
        // written by SQL.
        invoices.close();
        invoices.open();
        // Queued beforehand, because the release asks for confirmation while it runs.
        script.answer(ui::Result::Yes);
        EXPECT_THROW(liberaFaturamento(lib), rtl::SilentAbort);
        EXPECT_EQ(ultimaMensagem(), QStringLiteral("Antes de liberar o container para o faturamento, é necessário informar o %1 da invoice!")
                                        .arg(QLatin1String(local)));
    }
    EXPECT_EQ(gravacoes, 3); // the order's pending edit is saved first
    EXPECT_TRUE(banco(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 901")).isNull());

    // With a port it releases, and the undo takes it back.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET PORTO_ORIGEM = 1 WHERE ID_INVOICE = 901"));
    invoices.close();
    invoices.open();
    script.answer(ui::Result::Yes);
    liberaFaturamento(lib);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Liberado para o faturamento com sucesso !"));
    // The release reopens the containers, and the undo below works on the current row, so the
    // cursor must be back on 901.
    ASSERT_EQ(c("ID_CONTAINER").asInteger(), 901);
    EXPECT_FALSE(c("SEQUENCIAL_PEDIDO").isNull());
    script.answer(ui::Result::Yes);
    // The same call now undoes the release, because the container has a sales order.
    liberaFaturamento(lib);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Cancelado a liberação do faturamento com sucesso !"));
    EXPECT_TRUE(banco(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 901")).isNull());
}

TEST_P(RegrasContainerTest, ShippingReleaseOfAContainerGoneMeanwhileDisablesTheButtonAndDoesNothing)
{
    // Starts as true, so finding false later shows that the state was really sent to the screen
    // and not just left at its default.
    EstadoLiberacao mostrado;
    mostrado.expedicao = true;
    ContextoLiberacao lib;
    lib.sessao = ctx.sessao;
    lib.containers = [this]() -> db::Query & { return containers; };
    lib.ordemEmEdicao = [] { return false; };
    lib.mostraEstado = [&](const EstadoLiberacao &e) { mostrado = e; };
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 902));
    // Deleted behind the dataset's back: `containers` still shows 902, so the release has to look
    // in the database to notice that it is gone.
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902"));
    liberaExpedicao(lib);
    EXPECT_FALSE(mostrado.expedicao);
    EXPECT_TRUE(script.messages().empty());

    // A routine's refusal shows the shipping box and changes nothing.
    containers.close();
    containers.paramByName(QStringLiteral("id_ordem_venda")).setAsInteger(132);
    containers.open();
    ASSERT_TRUE(containers.locate(QStringLiteral("ID_CONTAINER"), 132)); // released, no loading: undo offered
    // This insert and the two updates after it give sales order 7900 a sales note, the condition
    // under which the undo is refused.
    session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) "
                                    "VALUES (99002, 5512, 7900, 'C')"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 7900"));
    session->execute(QStringLiteral("UPDATE KOLVA_MAT.NOTA_SAIDA SET SITUACAO = 'I' WHERE SEQUENCIAL_NOTA_SAIDA = 99002"));
    // With a sales note the shipping button of a local container still offers the undo; the routine refuses.
    script.answer(ui::Result::Yes);
    liberaExpedicao(lib);
    ASSERT_FALSE(script.messages().empty());
    // Compares just the fixed opening, since the reason after it comes from the routine.
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Problemas ao cancelar a liberação da expedição!\n"))) << ultimaMensagem().toStdString();
    EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 132")).toInt(), 7900);
}

// Gives the parameterised tests their engines; a TEST_P without an instantiation does not run.
KOLVA_SCREENS_ON_BOTH_ENGINES(RegrasContainerTest);
