/*
 * Compares five fixed field maps, entry by entry or by samples, with the keys, names and JSON
 * types expected of them. Each map is an ordered list that can be read by position or searched by
 * key, and both ways are tested because keys may repeat. The title and print-type maps carry a
 * data set column and an API field in each entry; the other three carry only a key and a type. The
 * last test covers the entry type on its own.
 */
#include "banking/FieldMaps.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSet>
#include <QStringList>

using namespace kolva::banking;
using namespace Qt::StringLiterals;

namespace {

// A changed count shows here first; the tests below rely on these sizes when they use fixed
// positions.
TEST(Mapeamentos, TamanhosDosCincoMapas)
{
    EXPECT_EQ(MapeamentoTitulo().count(), 59);
    EXPECT_EQ(MapeamentoTipoImpressao().count(), 1);
    EXPECT_EQ(MapeamentoCedente().count(), 11);
    EXPECT_EQ(MapeamentoConta().count(), 10);
    EXPECT_EQ(MapeamentoConvenio().count(), 15);
}

TEST(Mapeamentos, TituloNaOrdem)
{
    // Held by reference, so the checks read the map itself and not a copy.
    const ListaMapeamento &m = MapeamentoTitulo();
    struct Caso { int numero; QString coluna; QString api; TJSONTipoCampo tipo; };
    // `numero` counts from 1, while the map counts from 0: entry 23 is read at index 22. The
    // samples include entries with an empty column, and entry 38, whose API field is all lower
    // case.
    const Caso casos[] = {
        {1, u"LOCAL_PAGAMENTO"_s, u"TituloLocalPagamento"_s, TJSONTipoCampo::tpString},
        {5, u"CODIGO_BANCO"_s, u"CedenteContaCodigoBanco"_s, TJSONTipoCampo::tpString},
        {14, u"SacadoEnderecoPais"_s, u"SacadoEnderecoPais"_s, TJSONTipoCampo::tpString},
        {23, u"VALOR"_s, u"TituloValor"_s, TJSONTipoCampo::tpMoney},
        {26, u""_s, u"TituloCodDesconto"_s, TJSONTipoCampo::tpString},
        {28, u"DESCONTO"_s, u"TituloValorDescontoTaxa"_s, TJSONTipoCampo::tpString},
        {34, u""_s, u"TituloValorJuros"_s, TJSONTipoCampo::tpString},
        {38, u"CODIGO_PROTESTO"_s, u"titulocodprotesto"_s, TJSONTipoCampo::tpString},
        {39, u"DIAS_PROTESTO"_s, u"TituloPrazoProtesto"_s, TJSONTipoCampo::tpString},
        {58, u""_s, u"TituloTipoCobranca"_s, TJSONTipoCampo::tpString},
        {59, u"hibrido"_s, u"hibrido"_s, TJSONTipoCampo::tpBoolean},
    };
    for (const Caso &c : casos) {
        const int i = c.numero - 1;
        EXPECT_EQ(m.chave(i), c.coluna) << c.numero;
        EXPECT_EQ(m.item(i).NomeColunaDataSet, c.coluna) << c.numero;
        EXPECT_EQ(m.item(i).NomeColunaAPI, c.api) << c.numero;
        EXPECT_EQ(m.item(i).TipoDoCampoJSON, c.tipo) << c.numero;
    }
    // Every key equals its column, only 23 is money and only 59 Boolean; the
    // API fields are all distinct.
    QSet<QString> apis;
    int vazias = 0;
    for (int i = 0; i < m.count(); ++i) {
        EXPECT_EQ(m.chave(i), m.item(i).NomeColunaDataSet);
        apis.insert(m.item(i).NomeColunaAPI);
        if (m.chave(i).isEmpty())
            ++vazias;
        // Indexes 22 and 58 are entries 23 and 59; a new entry placed before either one shifts it
        // and fails here.
        const TJSONTipoCampo esperado = i == 22 ? TJSONTipoCampo::tpMoney
                                        : i == 58 ? TJSONTipoCampo::tpBoolean
                                                  : TJSONTipoCampo::tpString;
        EXPECT_EQ(m.item(i).TipoDoCampoJSON, esperado) << i + 1;
    }
    EXPECT_EQ(apis.size(), 59);
    // 26 entries share the empty key, so a search by key can reach only the first of them; the
    // others have to be read by position.
    EXPECT_EQ(vazias, 26);
}

TEST(Mapeamentos, BuscaIgnoraCaixaEAchaOPrimeiro)
{
    const ListaMapeamento &m = MapeamentoTitulo();
    // Entry 23 is stored as VALOR, and the lower-case search still finds it.
    EXPECT_EQ(m.IndexOf(u"valor"_s), 22);
    // Stops the test on a null pointer, which the next line would dereference.
    ASSERT_NE(m.localizar(u"Valor"_s), nullptr);
    EXPECT_EQ(m.localizar(u"Valor"_s)->NomeColunaAPI, u"TituloValor"_s);
    // A null string matches the empty key. Entry 26 is the first with an empty column, so the
    // result is index 25 and not -1.
    EXPECT_EQ(m.IndexOf(QString()), 25);
    EXPECT_EQ(m.localizar(QString())->NomeColunaAPI, u"TituloCodDesconto"_s);
    EXPECT_EQ(m.IndexOf(u"HIBRIDO"_s), 58);
    EXPECT_EQ(m.IndexOf(u"TituloValor"_s), -1);   // keys are columns, not API fields
    // A missing key gives a null pointer here and -1 from `IndexOf`, so callers must test the
    // result before using it.
    EXPECT_EQ(m.localizar(u"inexistente"_s), nullptr);
}

TEST(Mapeamentos, TipoImpressao)
{
    const ListaMapeamento &m = MapeamentoTipoImpressao();
    EXPECT_EQ(m.chave(0), u"TIPO_IMPRESSAO_PLUGBOLETO"_s);
    EXPECT_EQ(m.item(0).NomeColunaDataSet, u"TIPO_IMPRESSAO_PLUGBOLETO"_s);
    EXPECT_EQ(m.item(0).NomeColunaAPI, u"TipoImpressao"_s);
    EXPECT_EQ(m.item(0).TipoDoCampoJSON, TJSONTipoCampo::tpInteger);
}

TEST(Mapeamentos, CedenteContaConvenioSoComTipo)
{
    using T = TJSONTipoCampo;
    struct Caso {
        // A pointer, because the table needs to refer to maps that live elsewhere without copying
        // them.
        const ListaMapeamento *mapa;
        QStringList chaves;
        // Runs parallel to `chaves`: the type at position i belongs to the key at position i.
        QList<T> tipos;
    };
    const Caso casos[] = {
        {&MapeamentoCedente(),
         {u"CedenteRazaoSocial"_s, u"CedenteNomeFantasia"_s, u"CedenteCPFCNPJ"_s, u"CedenteEnderecoLogradouro"_s,
          u"CedenteEnderecoNumero"_s, u"CedenteEnderecoComplemento"_s, u"CedenteEnderecoBairro"_s,
          u"CedenteEnderecoCEP"_s, u"CedenteEnderecoCidadeIBGE"_s, u"CedenteTelefone"_s, u"CedenteEmail"_s},
         QList<T>(11, T::tpString)},
        {&MapeamentoConta(),
         {u"ContaCodigoBanco"_s, u"ContaAgencia"_s, u"ContaAgenciaDV"_s, u"ContaNumero"_s, u"ContaNumeroDV"_s,
          u"ContaTipo"_s, u"ContaCodigoBeneficiario"_s, u"ContaCodigoEmpresa"_s, u"ContaValidacaoAtiva"_s,
          u"ContaImpressaoAtualizada"_s},
         {T::tpString, T::tpString, T::tpString, T::tpString, T::tpString, T::tpString, T::tpString, T::tpString,
          T::tpBoolean, T::tpBoolean}},
        {&MapeamentoConvenio(),
         {u"ConvenioNumero"_s, u"ConvenioDescricao"_s, u"ConvenioCarteira"_s, u"ConvenioEspecie"_s,
          u"ConvenioPadraoCNAB"_s, u"ConvenioReiniciarDiariamente"_s, u"ConvenioNumeroRemessa"_s,
          u"ConvenioUtilizaVan"_s, u"Conta"_s, u"ConvenioDensidaDeRemessa"_s, u"ConvenioApiId"_s,
          u"ConvenioApiKey"_s, u"ConvenioApiSecret"_s, u"ConvenioEstacao"_s, u"ConvenioNossoNumeroBanco"_s},
         {T::tpString, T::tpString, T::tpString, T::tpString, T::tpString, T::tpBoolean, T::tpString, T::tpBoolean,
          T::tpInteger, T::tpInteger, T::tpString, T::tpString, T::tpString, T::tpString, T::tpBoolean}},
    };
    for (const Caso &c : casos) {
        // Must stop the test on a mismatch: the loop runs to the map's count and would otherwise
        // read past the end of `chaves` or leave keys unchecked.
        ASSERT_EQ(c.mapa->count(), c.chaves.size());
        for (int i = 0; i < c.mapa->count(); ++i) {
            EXPECT_EQ(c.mapa->chave(i), c.chaves.at(i));
            // In these maps the key is the only name; code that reads the column or API name gets
            // an empty string.
            EXPECT_TRUE(c.mapa->item(i).NomeColunaDataSet.isEmpty());
            EXPECT_TRUE(c.mapa->item(i).NomeColunaAPI.isEmpty());
            EXPECT_EQ(c.mapa->item(i).TipoDoCampoJSON, c.tipos.at(i)) << qPrintable(c.chaves.at(i));
        }
    }
    // The whole key has to match: the entry found is Conta at index 8, although the keys before it
    // start with Convenio.
    EXPECT_EQ(MapeamentoConvenio().IndexOf(u"conta"_s), 8);
}

TEST(TDeDadosParaJSON, GuardaOsValoresComoDados)
{
    TDeDadosParaJSON d(u"COL"_s, u"api"_s, TJSONTipoCampo::tpDate);
    EXPECT_EQ(d.NomeColunaDataSet, u"COL"_s);
    EXPECT_EQ(d.NomeColunaAPI, u"api"_s);
    EXPECT_EQ(d.TipoDoCampoJSON, TJSONTipoCampo::tpDate);
    // The blanks at both ends must survive: the field is plain data and nothing trims it on
    // assignment.
    d.NomeColunaAPI = u" Outro "_s;
    EXPECT_EQ(d.NomeColunaAPI, u" Outro "_s);
}

} // namespace
