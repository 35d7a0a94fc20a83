/*
 * Builds the fixed maps that tell which dataset column feeds which slip-API field and with which
 * JSON type. The constant tables hold plain literals; deColunas and deChaves turn them into
 * ListaMapeamento objects the first time a map is asked for. Each map then lives in a
 * function-local static and is handed out as a const reference, so callers share one object and
 * cannot change it. Entries keep the order of their table rows, and a lookup by key walks them
 * from the front.
 */
#include "banking/FieldMaps.h"

namespace kolva::banking {
namespace {

using T = TJSONTipoCampo;

// Raw literals keep the table constexpr; the QStrings are made when the map is built.
struct Linha {
    const char16_t *coluna;  // also the key
    const char16_t *api;
    TJSONTipoCampo tipo;
};

// Receivable columns to the slip's API fields, in the map's order.
constexpr Linha kTitulo[] = {
    {u"LOCAL_PAGAMENTO", u"TituloLocalPagamento", T::tpString},
    {u"CONTA_CORRENTE_DEFAULT", u"CedenteContaNumero", T::tpString},
    {u"DIGITO_CONTA_CORRENTE_DEFAULT", u"CedenteContaNumeroDV", T::tpString},
    {u"ID_ESPECIE_COBRANCA", u"CedenteConvenioNumero", T::tpString},
    {u"CODIGO_BANCO", u"CedenteContaCodigoBanco", T::tpString},
    {u"CNPJ_CLIENTE", u"SacadoCPFCNPJ", T::tpString},
    {u"EMAIL_FINANCEIRO", u"SacadoEmail", T::tpString},
    {u"ENDERECO_NUMERO_PLUGBOLETO", u"SacadoEnderecoNumero", T::tpString},
    {u"BAIRRO", u"SacadoEnderecoBairro", T::tpString},
    {u"CEP", u"SacadoEnderecoCep", T::tpString},
    {u"CIDADE", u"SacadoEnderecoCidade", T::tpString},
    {u"COMPLEMENTO_CEDENTE", u"SacadoEnderecoComplemento", T::tpString},
    {u"ENDERECO", u"SacadoEnderecoLogradouro", T::tpString},
    {u"SacadoEnderecoPais", u"SacadoEnderecoPais", T::tpString},
    {u"UF", u"SacadoEnderecoUf", T::tpString},
    {u"NOME_CLIENTE", u"SacadoNome", T::tpString},
    {u"SacadoTelefone", u"SacadoTelefone", T::tpString},
    {u"SacadoCelular", u"SacadoCelular", T::tpString},
    {u"DATA_EMISSAO", u"TituloDataEmissao", T::tpString},
    {u"DATA_VENCIMENTO", u"TituloDataVencimento", T::tpString},
    {u"NUMERO_TITULO_BANCO", u"TituloNossoNumero", T::tpString},
    {u"NUMERO_TITULO", u"TituloNumeroDocumento", T::tpString},
    {u"VALOR", u"TituloValor", T::tpMoney},
    {u"ACEITE_COBRANCA", u"TituloAceite", T::tpString},
    {u"TituloDocEspecie", u"TituloDocEspecie", T::tpString},
    {u"", u"TituloCodDesconto", T::tpString},
    {u"DATA_DESCONTO", u"TituloDataDesconto", T::tpString},
    {u"DESCONTO", u"TituloValorDescontoTaxa", T::tpString},
    {u"", u"TituloCodDesconto2", T::tpString},
    {u"", u"TituloDataDesconto2", T::tpString},
    {u"", u"TituloValorDescontoTaxa2", T::tpString},
    {u"", u"TituloCodigoJuros", T::tpString},
    {u"", u"TituloDataJuros", T::tpString},
    {u"", u"TituloValorJuros", T::tpString},
    {u"TituloCodigoMulta", u"TituloCodigoMulta", T::tpString},
    {u"TituloDataMulta", u"TituloDataMulta", T::tpString},
    {u"MULTA", u"TituloValorMultaTaxa", T::tpString},
    {u"CODIGO_PROTESTO", u"titulocodprotesto", T::tpString},
    {u"DIAS_PROTESTO", u"TituloPrazoProtesto", T::tpString},
    {u"", u"TituloCodBaixaDevolucao", T::tpString},
    {u"", u"TituloPrazoBaixa", T::tpString},
    {u"", u"TituloSacadorAvalista", T::tpString},
    {u"", u"TituloSacadorAvalistaEndereco", T::tpString},
    {u"", u"TituloSacadorAvalistaCidade", T::tpString},
    {u"", u"TituloSacadorAvalistaCEP", T::tpString},
    {u"", u"TituloSacadorAvalistaUF", T::tpString},
    {u"", u"TituloInscricaoSacadorAvalista", T::tpString},
    {u"", u"TituloEmissaoBoleto", T::tpString},
    {u"", u"TituloCategoria", T::tpString},
    {u"", u"TituloPostagemBoleto", T::tpString},
    {u"", u"TituloCodEmissaoBloqueto", T::tpString},
    {u"", u"TituloOutrosAcrescimos", T::tpString},
    {u"", u"TituloInformacoesAdicionais", T::tpString},
    {u"", u"TituloInstrucoes", T::tpString},
    {u"", u"TituloParcela", T::tpString},
    {u"", u"TituloVariacaoCarteira", T::tpString},
    {u"", u"TituloCodigoReferencia", T::tpString},
    {u"", u"TituloTipoCobranca", T::tpString},
    {u"hibrido", u"hibrido", T::tpBoolean},
};

// The key is the only name such an entry carries, since deChaves leaves both the column and the
// API name of the item empty.
struct Chave {
    const char16_t *chave;
    TJSONTipoCampo tipo;
};

// The issuer, account and agreement maps carry only the type of each field.
constexpr Chave kCedente[] = {
    {u"CedenteRazaoSocial", T::tpString},
    {u"CedenteNomeFantasia", T::tpString},
    {u"CedenteCPFCNPJ", T::tpString},
    {u"CedenteEnderecoLogradouro", T::tpString},
    {u"CedenteEnderecoNumero", T::tpString},
    {u"CedenteEnderecoComplemento", T::tpString},
    {u"CedenteEnderecoBairro", T::tpString},
    {u"CedenteEnderecoCEP", T::tpString},
    {u"CedenteEnderecoCidadeIBGE", T::tpString},
    {u"CedenteTelefone", T::tpString},
    {u"CedenteEmail", T::tpString},
};

// The two flags at the end are tpBoolean; the agency and account numbers are tpString, a type that
// can carry leading zeros.
constexpr Chave kConta[] = {
    {u"ContaCodigoBanco", T::tpString},
    {u"ContaAgencia", T::tpString},
    {u"ContaAgenciaDV", T::tpString},
    {u"ContaNumero", T::tpString},
    {u"ContaNumeroDV", T::tpString},
    {u"ContaTipo", T::tpString},
    {u"ContaCodigoBeneficiario", T::tpString},
    {u"ContaCodigoEmpresa", T::tpString},
    {u"ContaValidacaoAtiva", T::tpBoolean},
    {u"ContaImpressaoAtualizada", T::tpBoolean},
};

// Types are mixed here, so a new row needs its type chosen with care: Conta is tpInteger, while
// ConvenioNumero is tpString.
constexpr Chave kConvenio[] = {
    {u"ConvenioNumero", T::tpString},
    {u"ConvenioDescricao", T::tpString},
    {u"ConvenioCarteira", T::tpString},
    {u"ConvenioEspecie", T::tpString},
    {u"ConvenioPadraoCNAB", T::tpString},
    {u"ConvenioReiniciarDiariamente", T::tpBoolean},
    {u"ConvenioNumeroRemessa", T::tpString},
    {u"ConvenioUtilizaVan", T::tpBoolean},
    {u"Conta", T::tpInteger},
    {u"ConvenioDensidaDeRemessa", T::tpInteger},
    {u"ConvenioApiId", T::tpString},
    {u"ConvenioApiKey", T::tpString},
    {u"ConvenioApiSecret", T::tpString},
    {u"ConvenioEstacao", T::tpString},
    {u"ConvenioNossoNumeroBanco", T::tpBoolean},
};

// N is deduced from the array, so a row added to the table enters the map with no count to update.
template <size_t N>
ListaMapeamento deColunas(const Linha (&linhas)[N])
{
    ListaMapeamento m;
    for (const Linha &l : linhas) {
        const QString coluna = QString::fromUtf16(l.coluna);
        // The column name goes in twice, as the key for lookups and as the item's
        // NomeColunaDataSet. The row for VALOR becomes key "VALOR" with an item of VALOR,
        // TituloValor and tpMoney.
        m.adicionar(coluna, TDeDadosParaJSON(coluna, QString::fromUtf16(l.api), l.tipo));
    }
    return m;
}

template <size_t N>
ListaMapeamento deChaves(const Chave (&chaves)[N])
{
    ListaMapeamento m;
    // A caller that needs the field name must take it from chave(), as the item yields nothing but
    // its type.
    for (const Chave &c : chaves)
        m.adicionar(QString::fromUtf16(c.chave), TDeDadosParaJSON(QString(), QString(), c.tipo));
    return m;
}

} // namespace

// Appends without looking for an equal key, so a repeated key is kept as a further entry that
// IndexOf will not reach; chave() and item() still give it by position. Adding may move the stored
// items, which ends the validity of pointers and references taken earlier.
void ListaMapeamento::adicionar(const QString &chave, TDeDadosParaJSON item)
{
    m_entradas.emplace_back(chave, std::move(item));
}

int ListaMapeamento::IndexOf(const QString &chave) const
{
    // The linear search is what makes the first of several equal keys win. An index or hash put in
    // its place would have to keep both that rule and the case-insensitive match: "valor" finds
    // VALOR at index 22 of the title map.
    for (size_t i = 0; i < m_entradas.size(); ++i)
        if (m_entradas[i].first.compare(chave, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const TDeDadosParaJSON *ListaMapeamento::localizar(const QString &chave) const
{
    const int i = IndexOf(chave);
    // The pointer refers to the item inside the list, not to a copy. For the five fixed maps it
    // stays good while the map exists, because nothing can be added through their const
    // references.
    return i < 0 ? nullptr : &m_entradas[size_t(i)].second;
}

const ListaMapeamento &MapeamentoTitulo()
{
    // Initialized once, also when several threads make the first call together; later calls return
    // the same object.
    static const ListaMapeamento m = deColunas(kTitulo);
    return m;
}

const ListaMapeamento &MapeamentoTipoImpressao()
{
    // A single entry needs no table, so it is added directly, with the column name as its key just
    // as deColunas does.
    static const ListaMapeamento m = [] {
        ListaMapeamento l;
        l.adicionar(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"),
                    TDeDadosParaJSON(QStringLiteral("TIPO_IMPRESSAO_PLUGBOLETO"),
                                     QStringLiteral("TipoImpressao"), T::tpInteger));
        return l;
    }();
    return m;
}

const ListaMapeamento &MapeamentoCedente()
{
    // Lookups here use the API field name, such as "CedenteEmail", and not a dataset column as in
    // MapeamentoTitulo.
    static const ListaMapeamento m = deChaves(kCedente);
    return m;
}

const ListaMapeamento &MapeamentoConta()
{
    static const ListaMapeamento m = deChaves(kConta);
    return m;
}

const ListaMapeamento &MapeamentoConvenio()
{
    // "convenioutilizavan" finds ConvenioUtilizaVan and its tpBoolean, since letter case is
    // ignored for these keys too.
    static const ListaMapeamento m = deChaves(kConvenio);
    return m;
}

} // namespace kolva::banking
