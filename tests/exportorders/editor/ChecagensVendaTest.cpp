// The checks of the order's tab "Venda" on the demo database: a person types
// a code and leaves the edit; the description is filled or the code refused
// with its message.
#include "OrdemFixture.h"

#include "exportorders/editor/ChecagensVenda.h"
#include "exportorders/editor/VinculoProforma.h"
#include "platform/rtl/SilentAbort.h"

using namespace kolva;
using namespace kolva::exportorders;
using ui::MessageKind;

namespace {

// Each test starts with order 104 being edited. It puts codes into the order's fields through f(),
// runs the check that leaving the edit would run, and reads back the fields and the messages kept
// by `script`.
class ChecagensVendaTest : public OrdemTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: edita() works on what it sets up.
        OrdemTest::SetUp();
        edita(104);
    }
    // Builds a new object per call, so nothing one check might remember reaches the next, and
    // parameters changed by executa() in between are met by a fresh object.
    ChecagensVenda checagens() { return ChecagensVenda(ordens, *session); }
    void executa(const QString &sql) { session->execute(sql); }
};

// One party's edit left with one code. `codigo` and `nome` are field names of the order, and
// `recusa` holds just the start of the message, the part that differs between parties.
struct CasoParte {
    Parte parte;
    const char *codigo;
    const char *nome;
    QVariant valor;
    const char *nomeEsperado; // nullptr: name emptied
    const char *recusa;       // nullptr: accepted
};

} // namespace

// Active, inactive, code 0 and unknown codes of the seven parties.
TEST_F(ChecagensVendaTest, PartiesAreNamedAndInactiveOnesRefused)
{
    // Entity 3 (inactive) becomes the register row of client 104, supplier 502
    // and agent 11; entity 9 is an inactive buyer/seller.
    executa(QStringLiteral("INSERT INTO KOLVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (104, 'Inativo SA', 3)"));
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (502, 'Desp Inativo', 3)"));
    // The agent gets a commission type so that a warning about a missing one cannot join the
    // refusal: exactly one message is expected below.
    executa(QStringLiteral("INSERT INTO KOLVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (11, 'Agente Inativo', 3, 1)"));
    // Seller and buyer codes are entity ids themselves, so the inactive entity is enough for them;
    // the other parties need a register row that points to an entity.
    executa(QStringLiteral("INSERT INTO KOLVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (9, 'Comprador Inativo', 0)"));
    // The common end of the refusals, joined to the start given by the row. The space at its end
    // is part of the text compared.
    const char *inativo = "encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
    // Code 0 and the unknown 999 are accepted without a message and empty the name. An inactive
    // party is refused, yet its name is still filled in.
    const CasoParte casos[] = {
        {Parte::Importador, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", 101, "Asunción Carnes S.R.L.", nullptr},
        {Parte::Importador, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", 104, "Inativo SA", "Atenção! Esse Importador "},
        {Parte::Importador, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", 0, nullptr, nullptr},
        {Parte::Importador, "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", 999, nullptr, nullptr},
        {Parte::Consignatario, "CODIGO_CONSIGNATARIO", "RAZAO_SOCIAL_CONSIGNATARIO", 104, "Inativo SA",
         "Atenção! Esse Consignatário "},
        {Parte::Notificado, "CODIGO_NOTIFICADO", "RAZAO_SOCIAL_NOTIFICADO", 104, "Inativo SA", "Atenção! Esse Notificador "},
        {Parte::Notificado, "CODIGO_NOTIFICADO", "RAZAO_SOCIAL_NOTIFICADO", 102, "Miami Beef Traders Inc.", nullptr},
        {Parte::Despachante, "CODIGO_DESPACHANTE", "RAZAO_SOCIAL_DESPACHANTE", 502, "Desp Inativo", "Atenção! Esse Despachante "},
        {Parte::Despachante, "CODIGO_DESPACHANTE", "RAZAO_SOCIAL_DESPACHANTE", 500, "Despachos Aduaneiros Santos Ltda", nullptr},
        {Parte::Agente, "CODIGO_AGENTE", "RAZAO_SOCIAL_AGENTE", 11, "Agente Inativo", "Atenção! Esse Agente "},
        {Parte::Seller, "ID_ENTIDADE_SELLER", "NOME_SELLER", 9, "Comprador Inativo", "Atenção! Este Seller "},
        {Parte::Seller, "ID_ENTIDADE_SELLER", "NOME_SELLER", 4, "João da Silva", nullptr},
        {Parte::Comprador, "CODIGO_COMPRADOR", "NOME_COMPRADOR", 9, "Comprador Inativo", "Atenção! Esse Comprador "},
        {Parte::Comprador, "CODIGO_COMPRADOR", "NOME_COMPRADOR", 0, nullptr, nullptr},
    };
    for (const CasoParte &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " = " + c.valor.toString().toStdString());
        // An old name is put there first, so a check that forgets to touch the name is caught: for
        // 999 it would still read "nome antigo" where an empty name is expected.
        f(c.nome).setAsString(QStringLiteral("nome antigo"));
        f(c.codigo).setValue(c.valor);
        script.clear();
        bool abortou = false;
        // A refusal shows its message and then throws SilentAbort. It is caught here, and not
        // tested with EXPECT_THROW, because the same loop also runs accepted codes and looks at
        // the fields afterwards.
        try {
            checagens().saiParte(c.parte);
        } catch (const rtl::SilentAbort &) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.recusa != nullptr);
        if (c.recusa) {
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(script.messages()[0].text, QString::fromUtf8(c.recusa) + QString::fromUtf8(inativo));
            EXPECT_EQ(f(c.codigo).value().toInt(), c.valor.toInt()) << "the typed code stays";
        } else {
            EXPECT_TRUE(script.messages().empty());
        }
        // Checked for refused codes too: 104 ends with "Inativo SA" in the name although the check
        // was aborted.
        EXPECT_EQ(f(c.nome).asString(), c.nomeEsperado ? QString::fromUtf8(c.nomeEsperado) : QString());
    }
}

TEST_F(ChecagensVendaTest, ImporterFillsAnEmptyBuyerOnlyWhenTheCompanyRequiresOne)
{
    // The buyer is emptied in both rounds, since the rule fills an empty one only. The round with
    // 1 comes last and leaves the parameter on for the check after the loop.
    for (int obriga : {0, 1}) {
        executa(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET OBRIGA_COMPRADOR_ORDEM_VENDA = %1 "
                               "WHERE CODIGO_EMPRESA = 1").arg(obriga));
        f("CODIGO_COMPRADOR").clear();
        f("NOME_COMPRADOR").clear();
        f("CODIGO_CLIENTE").setAsInteger(101);
        checagens().saiParte(Parte::Importador);
        if (obriga) {
            // The buyer is an entity, so it receives 2 and not the client code 101; the name is
            // the same in both registers.
            EXPECT_EQ(f("CODIGO_COMPRADOR").asInteger(), 2);
            EXPECT_EQ(f("NOME_COMPRADOR").asString(), QStringLiteral("Asunción Carnes S.R.L."));
        } else {
            EXPECT_TRUE(f("CODIGO_COMPRADOR").isNull());
        }
    }
    // A buyer already there is kept.
    f("CODIGO_COMPRADOR").setAsInteger(4);
    // The company still requires a buyer here, so what keeps 4 in place is that the field was
    // already filled.
    f("CODIGO_CLIENTE").setAsInteger(100);
    checagens().saiParte(Parte::Importador);
    EXPECT_EQ(f("CODIGO_COMPRADOR").asInteger(), 4);
}

TEST_F(ChecagensVendaTest, AgentWithoutCommissionTypeIsWarnedNotRefused)
{
    executa(QStringLiteral("UPDATE KOLVA_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = NULL WHERE CODIGO_REPRESENTANTE = 10"));
    // The warning depends on the order's commission type as well as on the agent's register: with
    // "G" it comes, with "S" further down it does not, although agent 10 still has no type.
    f("TIPO_COMISSAO").setAsString(QStringLiteral("G"));
    f("CODIGO_AGENTE").setAsInteger(10);
    script.clear();
    // Called without a catch on purpose: a SilentAbort would escape and fail the test, which is
    // how "not refused" is checked.
    checagens().saiParte(Parte::Agente);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(script.messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(script.messages()[0].text,
              QStringLiteral("Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\n"
                             "Somente agentes com Tipo de Comissão serão aceitos!"));
    f("TIPO_COMISSAO").setAsString(QStringLiteral("S"));
    script.clear();
    checagens().saiParte(Parte::Agente);
    EXPECT_TRUE(script.messages().empty());
}

// China has one market, Paraguay two, the United States one active and one
// inactive, Brazil none.
TEST_F(ChecagensVendaTest, CountryChoosesTheMarketOfDestination)
{
    // `mercado` is the market expected in the order, null for none; `travado` and `contraMarca`
    // are what saiPais() returns for the screen to act on.
    struct Caso {
        int pais;
        QVariant mercado;
        bool travado;
        bool contraMarca;
    } casos[] = {{1600, 2, true, true}, {5860, 1, false, false}, {2496, 1, true, false}, {1058, QVariant(), false, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pais);
        // 77 is the expected market of no row, so it must be replaced or cleared each time.
        // Paraguay gets market 1 with the choice left open, the United States get the same market
        // locked because the inactive one does not count, and Brazil ends with none.
        f("ID_DESTINO_ABATE").setAsInteger(77);
        f("CODIGO_PAIS").setAsInteger(c.pais);
        const ResultadoPais r = checagens().saiPais();
        EXPECT_EQ(f("ID_DESTINO_ABATE").isNull(), c.mercado.isNull());
        if (!c.mercado.isNull()) {
            EXPECT_EQ(f("ID_DESTINO_ABATE").asInteger(), c.mercado.toInt());
        }
        EXPECT_EQ(r.mercadoTravado, c.travado);
        EXPECT_EQ(r.exigeContraMarca, c.contraMarca);
    }
    // Holds because Brazil is the last row of the table; a row added after it changes the name
    // expected here.
    EXPECT_EQ(f("DESCRICAO_PAIS").asString(), QStringLiteral("Brasil"));
    // The counter-mark market brings its maximum volume and weight.
    f("CODIGO_PAIS").setAsInteger(1600);
    // The limits are copied into the order's own fields by the choice of the market, 2200 for
    // volume and 27000 for weight.
    checagens().saiPais();
    EXPECT_EQ(f("QUANTIDADE_MAXIMA_VOLUME").asFloat(), 2200);
    EXPECT_EQ(f("QUANTIDADE_MAXIMA_PESO").asFloat(), 27000);
    // An unknown country is cleared with its message.
    script.clear();
    f("CODIGO_PAIS").setAsInteger(9999);
    // An unknown country does not abort: the code is cleared together with the market that
    // belonged to the former country, China's in this case.
    checagens().saiPais();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("País não cadastrado no Sistema"));
    EXPECT_TRUE(f("CODIGO_PAIS").isNull());
    EXPECT_TRUE(f("ID_DESTINO_ABATE").isNull());
}

TEST_F(ChecagensVendaTest, MarketOfAnotherCountryIsNotFound)
{
    f("CODIGO_PAIS").setAsInteger(5860);
    f("ID_DESTINO_ABATE").setAsInteger(2); // China's market
    script.clear();
    // A market that does not fit the country is answered with false, a message and an emptied
    // field. Without a country there is nothing to check against, and the check aborts instead, as
    // the second half shows.
    EXPECT_FALSE(checagens().saiMercado());
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("Destino não cadastrado ou inativo!"));
    EXPECT_TRUE(f("ID_DESTINO_ABATE").isNull());
    f("CODIGO_PAIS").clear();
    f("ID_DESTINO_ABATE").setAsInteger(3);
    script.clear();
    EXPECT_THROW(checagens().saiMercado(), rtl::SilentAbort);
    EXPECT_EQ(script.messages().at(0).text, QStringLiteral("Informe o País"));
}

TEST_F(ChecagensVendaTest, PortMustBelongToTheCountry)
{
    // A port is looked up together with the country: port 1 is accepted for 1600 and port 3 is
    // not. An empty port is no error and empties the description. `descricao` is not read for
    // refused rows.
    struct Caso {
        QVariant pais, porto;
        const char *recusa;
        const char *descricao;
    } casos[] = {
        {1600, 1, nullptr, "Shanghai"},
        {1600, 3, "Porto não cadastrado no Sistema ou não corresponte ao país informado!", nullptr},
        {1600, QVariant(), nullptr, ""},
        {QVariant(), 1, "Informe o País de Origem!", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porto.toString().toStdString());
        f("CODIGO_PAIS").setValue(c.pais);
        f("PORTO_DESTINO").setValue(c.porto);
        script.clear();
        // Refusals abort after one error message; in the other branch an unexpected abort would
        // escape and fail the test.
        if (c.recusa) {
            EXPECT_THROW(checagens().saiPorto(), rtl::SilentAbort);
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(script.messages()[0].text, QString::fromUtf8(c.recusa));
        } else {
            checagens().saiPorto();
            EXPECT_EQ(f("DESCRICAO_PORTO").asString(), QString::fromUtf8(c.descricao));
        }
    }
}

TEST_F(ChecagensVendaTest, CodesFillTheirDescriptionsAndUnknownLanguageIsRefused)
{
    f("CODIGO_MOEDA").setAsInteger(3);
    f("CODIGO_INCOTERMS").setAsString(QStringLiteral("CIF"));
    f("CODIGO_BANCO").setAsInteger(237);
    f("ID_IDIOMA").setAsInteger(2);
    f("CODIGO_FORMA_PAGAMENTO").setAsString(QStringLiteral("TT"));
    // One object serves the whole test. It reads the order's fields when a check is called, not
    // when it is built, so codes changed further down are seen by the same `c`.
    auto c = checagens();
    c.saiMoeda();
    c.saiIncoterms();
    c.saiBanco();
    c.saiIdioma();
    c.saiFormaPagamento();
    EXPECT_EQ(f("DESCRICAO_MOEDA").asString(), QStringLiteral("EURO"));
    EXPECT_EQ(f("CIFRA_MOEDA").asString(), QStringLiteral("€"));
    EXPECT_EQ(f("DESCRICAO_INCOTERMS").asString(), QStringLiteral("Cost, Insurance and Freight"));
    EXPECT_EQ(f("NOME_BANCO").asString(), QStringLiteral("Banco Bradesco S.A."));
    EXPECT_EQ(f("DESCRICAO_IDIOMA").asString(), QStringLiteral("Inglês"));
    EXPECT_EQ(f("DESCRICAO_FORMA_PAGAMENTO").asString(), QStringLiteral("Telegraphic Transfer"));
    // A payment form of company 3 only is not described on an order of company 1.
    f("CODIGO_FORMA_PAGAMENTO").setAsString(QStringLiteral("LC3"));
    // A form the company does not have empties its description and does not abort, unlike the
    // language below.
    c.saiFormaPagamento();
    EXPECT_TRUE(f("DESCRICAO_FORMA_PAGAMENTO").isNull());
    f("ID_IDIOMA").setAsInteger(42);
    script.clear();
    // The refused language is also cleared, whereas a refused party keeps the code that was typed.
    EXPECT_THROW(c.saiIdioma(), rtl::SilentAbort);
    EXPECT_EQ(script.messages().at(0).text, QStringLiteral("Idioma não cadastrado no Sistema!"));
    EXPECT_TRUE(f("ID_IDIOMA").isNull());
}

TEST_F(ChecagensVendaTest, PrePaymentAndCurrencyLocks)
{
    // Pre-payment is open for "TT" on an order without a proforma, and an ID_PROFORMA of 0 counts
    // as none. Another form, an empty one or a linked proforma locks it.
    struct Caso {
        const char *forma;
        QVariant proforma;
        bool habilitado;
    } casos[] = {{"TT", QVariant(), true}, {"TT", 0, true}, {"CAD", QVariant(), false}, {"TT", 1, false}, {"", QVariant(), false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.forma);
        f("CODIGO_FORMA_PAGAMENTO").setAsString(QString::fromUtf8(c.forma));
        f("ID_PROFORMA").setValue(c.proforma);
        EXPECT_EQ(checagens().prePagamentoHabilitado(), c.habilitado);
    }
    EXPECT_TRUE(checagens().moedaHabilitada());
    // A container reaches the order through its invoice, so both rows are needed. The release date
    // is there from the start and only the situation changes from 'A' to 'F', which shows that the
    // release alone does not lock the currency.
    executa(QStringLiteral("INSERT INTO KOLVA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA) VALUES (900, 104)"));
    executa(QStringLiteral("INSERT INTO KOLVA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, DATA_LIBERACAO_EXPEDICAO, SITUACAO) "
                           "VALUES (900, 900, '2026-01-01', 'A')"));
    EXPECT_TRUE(checagens().moedaHabilitada()) << "released but not closed";
    executa(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET SITUACAO = 'F' WHERE ID_CONTAINER = 900"));
    EXPECT_FALSE(checagens().moedaHabilitada());
}

TEST_F(ChecagensVendaTest, SuggestionsRankByLatestUseAndStopAtThirty)
{
    // Empties the column on the orders already there, so that the ranking comes from the rows
    // inserted below and nothing else.
    executa(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET PACKING = NULL"));
    // 35 values on new orders of company 1, one per day; value 7 is also on the
    // newest order with spaces around it; the default is used too.
    for (int i = 1; i <= 35; ++i)
        executa(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, PACKING, DATA_CRIACAO) "
                               "VALUES (%1, 1, 'Pack %2', date('2025-01-01', '+%2 days'))").arg(8000 + i).arg(i));
    // These dates are later than those of the 35 values, which end on 2025-02-05. Order 9001
    // therefore lifts "Pack 7" above "Pack 35", and its spaces must be trimmed for the two
    // spellings to count as one value.
    executa(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, PACKING, DATA_CRIACAO) "
                           "VALUES (9001, 1, '  Pack 7 ', '2026-06-01'), (9002, 1, 'Caixas de papelão 20 kg', '2026-06-02'), "
                           "(9003, 3, 'Outra empresa', '2026-06-03')"));
    const QStringList s = sugestoes(*session, QStringLiteral("PACKING"), 1);
    // The company's default comes first and is not counted in the 30. After it come Pack 7, then
    // 35 down to 8, which makes 29, and Pack 6 as the thirtieth, so Pack 5 is the first one left
    // out.
    ASSERT_EQ(s.size(), 31);
    EXPECT_EQ(s[0], QStringLiteral("Caixas de papelão 20 kg"));
    EXPECT_EQ(s[1], QStringLiteral("Pack 7"));
    EXPECT_EQ(s[2], QStringLiteral("Pack 35"));
    // The default was also used on order 9002, but it must not come back in the ranked part.
    EXPECT_EQ(s.count(QStringLiteral("Caixas de papelão 20 kg")), 1);
    EXPECT_FALSE(s.contains(QStringLiteral("Outra empresa")));
    EXPECT_FALSE(s.contains(QStringLiteral("Pack 5"))) << "beyond the cap of 30";
    // A company without a default gets an empty first suggestion.
    EXPECT_EQ(sugestoes(*session, QStringLiteral("PACKING"), 3).value(0), QString());
    // A column that takes no suggestions is refused with an exception, not answered with an empty
    // list.
    EXPECT_THROW(sugestoes(*session, QStringLiteral("DESCRICAO"), 1), std::invalid_argument);
}

TEST_F(ChecagensVendaTest, ShippingCloseAndUndo)
{
    // Closing stores the situation, the user and the date, and returns the text for the screen,
    // which begins with that user. The name is read back from the row, so the test does not depend
    // on who is logged in.
    const QString texto = encerraExpedicao(*session, 104, true);
    EXPECT_EQ(banco(QStringLiteral("SELECT SITUACAO_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toInt(), 1);
    const QString usuario = banco(QStringLiteral("SELECT USUARIO_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString();
    EXPECT_FALSE(usuario.isEmpty());
    EXPECT_TRUE(texto.startsWith(usuario + QStringLiteral(" - "))) << texto.toStdString();
    EXPECT_FALSE(banco(QStringLiteral("SELECT DATA_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).isNull());
    // Undoing returns an empty text and must clear the user and the date along with the situation;
    // a leftover would still show who had closed it.
    EXPECT_TRUE(encerraExpedicao(*session, 104, false).isEmpty());
    EXPECT_EQ(banco(QStringLiteral("SELECT SITUACAO_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toInt(), 0);
    EXPECT_TRUE(banco(QStringLiteral("SELECT DATA_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).isNull());
    EXPECT_TRUE(banco(QStringLiteral("SELECT USUARIO_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).isNull());
}

// Each row breaks one check of a proforma that passes all of them (PF-1001,
// company 1 distributes production) and sees only that check's message:
// the rows are in check order, and each breaks every later check too, so an
// answer from a later check would show.
TEST_F(ChecagensVendaTest, ProformaRefusalsInCheckOrder)
{
    auto numero = QStringLiteral("PF-1001");
    executa(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET REGULARIZADO = 'S', SITUACAO_APROVACAO = 'A' WHERE ID_PROFORMA = 1"));
    // The starting point has to pass, or the messages of the rows below would prove nothing; hence
    // ASSERT and not EXPECT.
    ASSERT_TRUE(checaProforma(*session, numero, 104, 1).recusa.isEmpty()) << checaProforma(*session, numero, 104, 1).recusa.toStdString();
    // Both parameters stay on for the rows of the table and for the first question about situation
    // "O"; the web one is turned off again further down.
    executa(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_WORKFLOW_PROFORMA = 1, UTILIZA_PROCESSO_WEB_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"));

    struct Caso {
        const char *sql;
        const char *mensagem;
    } casos[] = {
        {"UPDATE KOLVA_VEN.PROFORMA SET REGULARIZADO = 'N' WHERE ID_PROFORMA = 1",
         "A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Regularizada! Por favor, verifique!"},
        {"UPDATE KOLVA_VEN.PROFORMA SET SITUACAO_APROVACAO = 'P' WHERE ID_PROFORMA = 1",
         "A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se encontra Aprovada! Por favor, verifique!"},
        {"DELETE FROM KOLVA_VEN.PROFORMA_LINHA_PRODUCAO WHERE ID_PROFORMA = 1",
         "Atenção! Deve ser informado a(s) empresa(s) produção na aba Produção! Regularize o Cadastro da Proforma antes de prosseguir."},
        {"UPDATE KOLVA_VEN.PROFORMA_ITEM SET SEQUENCIAL_PRODUTO = NULL WHERE ID_PROFORMA_ITEM = 2",
         "Atenção! Existem Itens Cadastrados na Proforma com Código do Produto vazio ! Regularize o Cadastro da Proforma antes de prosseguir."},
        {"DELETE FROM KOLVA_VEN.PROFORMA_ITEM WHERE ID_PROFORMA = 1",
         "Atenção! Não existem Itens Cadastrados na Proforma! Regularize o Cadastro da Proforma antes de prosseguir."},
        {"UPDATE KOLVA_VEN.PROFORMA SET CODIGO_IMPORTADOR = NULL WHERE ID_PROFORMA = 1",
         "Atenção! Código do Importador não informado na Proforma! Regularize o Cadastro da Proforma antes de prosseguir."},
        {"UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_PROFORMA = 1 WHERE ID_ORDEM_VENDA = 105",
         "Atenção! Proforma não localizada no Sistema ou relacionada a uma Ordem de Venda! Por favor, verifique!"},
    };
    // The damage adds up, as no row is undone. After the second row the proforma is neither
    // regularised nor approved and the answer is about approval, so approval is looked at earlier.
    // Read from the bottom up, the table gives the order of the checks: a free proforma, the
    // importer, the items, the production companies, approval, regularised. Moving a row changes
    // the message it gets.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        executa(QString::fromUtf8(c.sql));
        EXPECT_EQ(checaProforma(*session, numero, 104, 1).recusa, QString::fromUtf8(c.mensagem));
    }
    // Another company's proforma is not found; one in a situation other
    // than "V" is found only as "O" while the company takes web acceptance.
    const QString naoLocalizada = QString::fromUtf8(casos[std::size(casos) - 1].mensagem);
    // PF-1002 is asked for as company 3 here and as company 1 below, where it is found.
    EXPECT_EQ(checaProforma(*session, QStringLiteral("PF-1002"), 104, 3).recusa, naoLocalizada);
    executa(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET SITUACAO = 'O', REGULARIZADO = 'S' WHERE ID_PROFORMA = 2"));
    EXPECT_TRUE(checaProforma(*session, QStringLiteral("PF-1002"), 104, 1).recusa.isEmpty());
    // With nothing changed but this parameter, the proforma in "O" that was just accepted is no
    // longer found.
    executa(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROCESSO_WEB_PROFORMA = 0 WHERE CODIGO_EMPRESA = 1"));
    EXPECT_EQ(checaProforma(*session, QStringLiteral("PF-1002"), 104, 1).recusa, naoLocalizada);
    executa(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET SITUACAO = 'X' WHERE ID_PROFORMA = 2"));
    EXPECT_EQ(checaProforma(*session, QStringLiteral("PF-1002"), 104, 1).recusa, naoLocalizada);
    // The order's own proforma counts as free.
    executa(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET SITUACAO = 'V' WHERE ID_PROFORMA = 2"));
    // The link is the kind that made the last row of the table fail, except that the order holding
    // the proforma is now the one that asks.
    executa(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_PROFORMA = 2 WHERE ID_ORDEM_VENDA = 104"));
    EXPECT_TRUE(checaProforma(*session, QStringLiteral("PF-1002"), 104, 1).recusa.isEmpty());
}

TEST_F(ChecagensVendaTest, ProformaWithoutProductionCompaniesPassesWhenTheCompanyDoesNotDistribute)
{
    executa(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET REGULARIZADO = 'S' WHERE ID_PROFORMA = 1"));
    executa(QStringLiteral("DELETE FROM KOLVA_VEN.PROFORMA_LINHA_PRODUCAO WHERE ID_PROFORMA = 1"));
    // The missing production companies are refused in the test above while company 1 distributes;
    // with distribution off the same proforma passes.
    executa(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET DISTRIBUI_PRODUCAO_ENCOMENDADA = 0 WHERE CODIGO_EMPRESA = 1"));
    const auto r = checaProforma(*session, QStringLiteral("PF-1001"), 104, 1);
    EXPECT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    // An accepted proforma comes back with its data by column name, ready to be copied into the
    // order: here its country, importer and terms.
    EXPECT_EQ(r.proforma.value(QStringLiteral("CODIGO_PAIS")).toInt(), 1600);
    EXPECT_EQ(r.proforma.value(QStringLiteral("IMPORTADOR_PROFORMA")).toString(), QStringLiteral("Shanghai Meat Import Co."));
    EXPECT_EQ(r.proforma.value(QStringLiteral("CODIGO_INCOTERMS")).toString(), QStringLiteral("CFR"));
}

TEST_F(ChecagensVendaTest, ProductionCompaniesBecomeTheProformas)
{
    // Added to company 1, which the proforma already has, so that more than one company has to be
    // carried over.
    executa(QStringLiteral("INSERT INTO KOLVA_VEN.PROFORMA_LINHA_PRODUCAO (ID_PROFORMA, CODIGO_EMPRESA) VALUES (1, 3)"));
    substituiEmpresasProducao(*session, 104, 1);
    // The sorted subquery gives the joined text a fixed order. Comparing the whole list also shows
    // that no other company remains on the order and that none appears twice.
    EXPECT_EQ(banco(QStringLiteral("SELECT GROUP_CONCAT(CODIGO_EMPRESA) FROM (SELECT CODIGO_EMPRESA FROM "
                                   "KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = 104 ORDER BY 1)")).toString(),
              QStringLiteral("1,3"));
}
