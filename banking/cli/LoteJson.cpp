#include "banking/cli/LoteJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <functional>
#include <map>

namespace kolva::banking::cli {
namespace {

using kolva::rtl::Currency;

const char *const kOcorrencias[] = {
    "toRemessaRegistrar", "toRemessaBaixar", "toRemessaDebitarEmConta", "toRemessaConcederAbatimento",
    "toRemessaCancelarAbatimento", "toRemessaConcederDesconto", "toRemessaCancelarDesconto",
    "toRemessaAlterarVencimento", "toRemessaProtestar", "toRemessaCancelarInstrucaoProtesto",
    "toRemessaDispensarJuros", "toRemessaAlterarNomeEnderecoSacado", "toRemessaAlterarNumeroControle",
    "toRemessaOutrasOcorrencias", "toRetornoRegistroConfirmado", "toRetornoRegistroRecusado",
    "toRetornoComandoRecusado", "toRetornoLiquidado", "toRetornoLiquidadoEmCartorio",
    "toRetornoLiquidadoParcialmente", "toRetornoLiquidadoSaldoRestante", "toRetornoLiquidadoSemRegistro",
    "toRetornoLiquidadoPorConta", "toRetornoBaixaSolicitada", "toRetornoBaixado", "toRetornoBaixadoPorDevolucao",
    "toRetornoBaixadoFrancoPagamento", "toRetornoBaixaPorProtesto", "toRetornoRecebimentoInstrucaoBaixar",
    "toRetornoBaixaOuLiquidacaoEstornada", "toRetornoTituloEmSer",
    "toRetornoRecebimentoInstrucaoConcederAbatimento", "toRetornoAbatimentoConcedido",
    "toRetornoRecebimentoInstrucaoCancelarAbatimento", "toRetornoAbatimentoCancelado",
    "toRetornoRecebimentoInstrucaoConcederDesconto", "toRetornoDescontoConcedido",
    "toRetornoRecebimentoInstrucaoCancelarDesconto", "toRetornoDescontoCancelado",
    "toRetornoRecebimentoInstrucaoAlterarDados", "toRetornoDadosAlterados",
    "toRetornoRecebimentoInstrucaoAlterarVencimento", "toRetornoVencimentoAlterado",
    "toRetornoAlteracaoDadosNovaEntrada", "toRetornoAlteracaoDadosBaixa", "toRetornoRecebimentoInstrucaoProtestar",
    "toRetornoProtestado", "toRetornoRecebimentoInstrucaoSustarProtesto", "toRetornoProtestoSustado",
    "toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente", "toRetornoDebitoEmConta",
    "toRetornoRecebimentoInstrucaoAlterarNomeSacado", "toRetornoNomeSacadoAlterado",
    "toRetornoRecebimentoInstrucaoAlterarEnderecoSacado", "toRetornoEnderecoSacadoAlterado",
    "toRetornoEncaminhadoACartorio", "toRetornoRetiradoDeCartorio", "toRetornoRecebimentoInstrucaoDispensarJuros",
    "toRetornoJurosDispensados", "toRetornoManutencaoTituloVencido",
    "toRetornoRecebimentoInstrucaoAlterarTipoCobranca", "toRetornoTipoCobrancaAlterado",
    "toRetornoDespesasProtesto", "toRetornoDespesasSustacaoProtesto", "toRetornoDebitoCustasAntecipadas",
    "toRetornoCustasCartorioDistribuidor", "toRetornoCustasEdital", "toRetornoProtestoOuSustacaoEstornado",
    "toRetornoDebitoTarifas", "toRetornoAcertoDepositaria", "toRetornoOutrasOcorrencias"};
static_assert(std::size(kOcorrencias) == 71);

const char *const kEspecies[] = {
    "edAluguel", "edApoliceSeguro", "edCheque", "edContrato", "edContribuicaoConfederativa", "edCosseguros",
    "edDividaAtivaEstado", "edDividaAtivaMunicipio", "edDividaAtivaUniao", "edDuplicataMercantil",
    "edDuplicataMercantialIndicacao", "edDuplicataRural", "edDuplicataServico", "edDuplicataServicoIndicacao",
    "edFatura", "edLetraCambio", "edMensalidadeEscolar", "edNotaCreditoComercial", "edNotaCreditoExportacao",
    "edNotaCreditoIndustrial", "edNotaCreditoRural", "edNotaDebito", "edNotaPromissoria", "edNotaPromissoriaRural",
    "edNotaSeguro", "edOutros", "edParcelaConsorcio", "edRecibo", "edTriplicataMercantil", "edTriplicataServico",
    "edWarrant"};
static_assert(std::size(kEspecies) == 31);

const char *const kAceites[] = {"adSim", "adNao"};
const char *const kComprovantes[] = {"aSim", "aNao"};
const char *const kFichas[] = {"tSim", "tNao"};
const char *const kEmissoes[] = {"ebBancoEmite", "ebClienteEmite", "ebBancoReemite", "ebBancoNaoReemite"};
const char *const kInscricoes[] = {"tiPessoaFisica", "tiPessoaJuridica", "tiOutro"};
const char *const kLayouts[] = {"laCNAB240", "laCNAB400", "laOutro"};
const char *const kMovimentos[] = {"tmRemessa", "tmRetorno", "tmRemessaTeste", "tmRetornoTeste", "tmOutro"};

[[noreturn]] void erro(const QString &caminho, const QString &mensagem)
{
    throw ErroJson(caminho + QStringLiteral(": ") + mensagem);
}

QString texto(const QJsonValue &v, const QString &caminho)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    erro(caminho, QStringLiteral("esperado um texto"));
}

int inteiro(const QJsonValue &v, const QString &caminho)
{
    const double d = v.toDouble(0.5);
    if (!v.isDouble() || d != double(int(d)))
        erro(caminho, QStringLiteral("esperado um número inteiro"));
    return int(d);
}

bool logico(const QJsonValue &v, const QString &caminho)
{
    if (!v.isBool())
        erro(caminho, QStringLiteral("esperado true ou false"));
    return v.toBool();
}

Currency dinheiro(const QJsonValue &v, const QString &caminho)
{
    if (v.isDouble())
        return Currency::fromDouble(v.toDouble());
    if (v.isString()) {
        try {
            return Currency::fromDecimalString(v.toString().trimmed());
        } catch (const std::exception &) {
        }
    }
    erro(caminho, QStringLiteral("'%1' não é um valor (use 123.45)").arg(v.toVariant().toString()));
}

DataHora data(const QJsonValue &v, const QString &caminho)
{
    if (v.isNull())
        return DataHora();
    const QString t = v.isString() ? v.toString().trimmed() : QString();
    if (t.isEmpty() && v.isString())
        return DataHora();
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid() && t.size() == 10)
        return DataHora(d);
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return DataHora(QDateTime(dt.date(), dt.time()));
    erro(caminho, QStringLiteral("'%1' não é uma data (use 2024-01-15 ou 2024-01-15T10:20:30)")
                      .arg(v.toVariant().toString()));
}

template <class E, size_t N>
E enumeracao(const QJsonValue &v, const char *const (&nomes)[N], const QString &caminho)
{
    const QString t = v.toString();
    for (size_t i = 0; i < N; ++i)
        if (v.isString() && t == QLatin1String(nomes[i]))
            return static_cast<E>(i);
    erro(caminho, QStringLiteral("'%1' não é um valor aceito").arg(v.toVariant().toString()));
}

using Campo = std::function<void(const QJsonValue &, const QString &)>;

// Applies every property of `objeto` through `campos`; an unknown name is refused.
void aplicar(const QJsonValue &valor, const QString &caminho, const std::map<QString, Campo> &campos)
{
    if (!valor.isObject())
        erro(caminho, QStringLiteral("esperado um objeto"));
    const QJsonObject objeto = valor.toObject();
    for (auto it = objeto.begin(); it != objeto.end(); ++it) {
        const QString sub = caminho.isEmpty() ? it.key() : caminho + QLatin1Char('.') + it.key();
        const auto c = campos.find(it.key());
        if (c == campos.end())
            erro(sub, QStringLiteral("propriedade desconhecida"));
        c->second(it.value(), sub);
    }
}

Campo campoTexto(QString &alvo)
{
    return [&alvo](const QJsonValue &v, const QString &c) { alvo = texto(v, c); };
}

template <int N>
Campo campoCurto(TextoCurto<N> &alvo)
{
    return [&alvo](const QJsonValue &v, const QString &c) {
        const QString t = texto(v, c);
        if (t.size() > N)
            erro(c, QStringLiteral("no máximo %1 caracteres").arg(N));
        alvo = t;
    };
}

Campo campoInteiro(int &alvo)
{
    return [&alvo](const QJsonValue &v, const QString &c) { alvo = inteiro(v, c); };
}

Campo campoDinheiro(Currency &alvo)
{
    return [&alvo](const QJsonValue &v, const QString &c) { alvo = dinheiro(v, c); };
}

Campo campoData(DataHora &alvo)
{
    return [&alvo](const QJsonValue &v, const QString &c) { alvo = data(v, c); };
}

template <class E, size_t N>
Campo campoEnum(E &alvo, const char *const (&nomes)[N])
{
    return [&alvo, &nomes](const QJsonValue &v, const QString &c) { alvo = enumeracao<E>(v, nomes, c); };
}

void lerEndereco(const QJsonValue &v, const QString &caminho, TslEndereco &e)
{
    aplicar(v, caminho,
            {{QStringLiteral("Rua"), campoTexto(e.Rua)},
             {QStringLiteral("Numero"), campoTexto(e.Numero)},
             {QStringLiteral("Complemento"), campoTexto(e.Complemento)},
             {QStringLiteral("Bairro"), campoTexto(e.Bairro)},
             {QStringLiteral("Cidade"), campoTexto(e.Cidade)},
             {QStringLiteral("Estado"), campoCurto(e.Estado)},
             {QStringLiteral("CEP"), campoCurto(e.CEP)},
             {QStringLiteral("EMail"), campoTexto(e.EMail)}});
}

void lerConta(const QJsonValue &v, const QString &caminho, TslContaBancaria &k)
{
    const Campo banco = [&k](const QJsonValue &b, const QString &c) {
        if (b.isObject())
            aplicar(b, c, {{QStringLiteral("Codigo"), [&k](const QJsonValue &x, const QString &cc) {
                                k.Banco.setCodigo(texto(x, cc));
                            }}});
        else
            k.Banco.setCodigo(texto(b, c));
    };
    aplicar(v, caminho,
            {{QStringLiteral("Banco"), banco},
             {QStringLiteral("CodigoAgencia"), campoTexto(k.CodigoAgencia)},
             {QStringLiteral("DigitoAgencia"), campoTexto(k.DigitoAgencia)},
             {QStringLiteral("PostoAgencia"), campoTexto(k.PostoAgencia)},
             {QStringLiteral("NumeroConta"), campoTexto(k.NumeroConta)},
             {QStringLiteral("DigitoConta"), campoTexto(k.DigitoConta)},
             {QStringLiteral("BancoCorrespondente"), campoTexto(k.BancoCorrespondente)},
             {QStringLiteral("CodigoAgenciaCorrespondente"), campoTexto(k.CodigoAgenciaCorrespondente)},
             {QStringLiteral("DigitoAgenciaCorrespondente"), campoTexto(k.DigitoAgenciaCorrespondente)},
             {QStringLiteral("NumeroContaCorrespondente"), campoTexto(k.NumeroContaCorrespondente)},
             {QStringLiteral("DigitoContaCorrespondente"), campoTexto(k.DigitoContaCorrespondente)},
             {QStringLiteral("CIP"), campoTexto(k.CIP)},
             {QStringLiteral("NomeCliente"), campoTexto(k.NomeCliente)},
             {QStringLiteral("TipoConta"), campoTexto(k.TipoConta)},
             {QStringLiteral("UsoBanco"), campoTexto(k.UsoBanco)},
             {QStringLiteral("TipoContrato"), campoTexto(k.TipoContrato)},
             {QStringLiteral("NumeroContrato"), campoTexto(k.NumeroContrato)},
             {QStringLiteral("DigitoContrato"), campoTexto(k.DigitoContrato)},
             {QStringLiteral("ImprimirDigitoBoleto"), campoInteiro(k.ImprimirDigitoBoleto)},
             {QStringLiteral("NossoNumeroRegraPadrao"), campoInteiro(k.NossoNumeroRegraPadrao)},
             {QStringLiteral("BoletoResponsabilidade"), campoTexto(k.BoletoResponsabilidade)}});
}

std::map<QString, Campo> camposPessoa(TslPessoa &p)
{
    return {{QStringLiteral("TipoInscricao"), campoEnum(p.TipoInscricao, kInscricoes)},
            {QStringLiteral("NumeroCPFCGC"), campoTexto(p.NumeroCPFCGC)},
            {QStringLiteral("Nome"), campoTexto(p.Nome)},
            {QStringLiteral("EnderecoCedente"), campoTexto(p.EnderecoCedente)},
            {QStringLiteral("RazaoSocial"), campoTexto(p.RazaoSocial)},
            {QStringLiteral("Endereco"),
             [&p](const QJsonValue &v, const QString &c) { lerEndereco(v, c, p.Endereco); }},
            {QStringLiteral("ContaBancaria"),
             [&p](const QJsonValue &v, const QString &c) { lerConta(v, c, p.ContaBancaria); }}};
}

void lerCedente(const QJsonValue &v, const QString &caminho, TslCedente &ced)
{
    auto campos = camposPessoa(ced);
    campos.emplace(QStringLiteral("CodigoConvenio"), campoTexto(ced.CodigoConvenio));
    campos.emplace(QStringLiteral("IdentificacaoEmpresa"), campoTexto(ced.IdentificacaoEmpresa));
    campos.emplace(QStringLiteral("CodigoEmpresaBanco"), campoTexto(ced.CodigoEmpresaBanco));
    campos.emplace(QStringLiteral("CodigoCedente"), campoTexto(ced.CodigoCedente));
    campos.emplace(QStringLiteral("DigitoCodigoCedente"), campoTexto(ced.DigitoCodigoCedente));
    campos.emplace(QStringLiteral("LinhaDigitavelRecibPagador"), campoTexto(ced.LinhaDigitavelRecibPagador));
    campos.emplace(QStringLiteral("Cedente7posicoes"),
                   [&ced](const QJsonValue &x, const QString &c) { ced.Cedente7posicoes = logico(x, c); });
    aplicar(v, caminho, campos);
}

// The slip's PIX settings that travel in a batch file (no credentials: the
// client secret and key files are settings of the workstation).
void lerEmissaoQrCode(const QJsonValue &v, const QString &caminho, TEmissaoQrCode &q)
{
    aplicar(v, caminho,
            {{QStringLiteral("Gerar"), campoInteiro(q.Gerar)},
             {QStringLiteral("ChavePIX"), campoTexto(q.ChavePIX)},
             {QStringLiteral("RecebedorNome"), campoTexto(q.RecebedorNome)},
             {QStringLiteral("RecebedorCEP"), campoTexto(q.RecebedorCEP)},
             {QStringLiteral("RecebedorCidade"), campoTexto(q.RecebedorCidade)},
             {QStringLiteral("RecebedorUF"), campoTexto(q.RecebedorUF)},
             {QStringLiteral("TXID"), campoTexto(q.TXID)}});
}

void lerTitulo(const QJsonValue &v, const QString &caminho, TslTitulo &t)
{
    const Campo instrucoes = [&t](const QJsonValue &x, const QString &c) {
        if (!x.isArray())
            erro(c, QStringLiteral("esperada uma lista de textos"));
        QStringList linhas;
        const QJsonArray a = x.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            linhas.append(texto(a[i], c + QStringLiteral("[%1]").arg(i)));
        t.Instrucoes = linhas;
    };
    aplicar(v, caminho,
            {{QStringLiteral("TipoOcorrencia"), campoEnum(t.TipoOcorrencia, kOcorrencias)},
             {QStringLiteral("OcorrenciaOriginal"), campoTexto(t.OcorrenciaOriginal)},
             {QStringLiteral("MotivoRejeicaoComando"), campoTexto(t.MotivoRejeicaoComando)},
             {QStringLiteral("LocalPagamento"), campoTexto(t.LocalPagamento)},
             {QStringLiteral("Cedente"), [&t](const QJsonValue &x, const QString &c) { lerCedente(x, c, t.Cedente); }},
             {QStringLiteral("Sacado"),
              [&t](const QJsonValue &x, const QString &c) { aplicar(x, c, camposPessoa(t.Sacado)); }},
             {QStringLiteral("SacadoAvalista"),
              [&t](const QJsonValue &x, const QString &c) { aplicar(x, c, camposPessoa(t.SacadoAvalista)); }},
             {QStringLiteral("SeuNumero"), campoTexto(t.SeuNumero)},
             {QStringLiteral("NossoNumero"), campoTexto(t.NossoNumero)},
             {QStringLiteral("NumeroDocumento"), campoTexto(t.NumeroDocumento)},
             {QStringLiteral("Carteira"), campoTexto(t.Carteira)},
             {QStringLiteral("AceiteDocumento"), campoEnum(t.AceiteDocumento, kAceites)},
             {QStringLiteral("ImprimeComprovanteEntrega"), campoEnum(t.ImprimeComprovanteEntrega, kComprovantes)},
             {QStringLiteral("ImprimeFichaRegistro"), campoEnum(t.ImprimeFichaRegistro, kFichas)},
             {QStringLiteral("EspecieDocumento"), campoEnum(t.EspecieDocumento, kEspecies)},
             {QStringLiteral("DataProcessamento"), campoData(t.DataProcessamento)},
             {QStringLiteral("DataDocumento"), campoData(t.DataDocumento)},
             {QStringLiteral("DataVencimento"), campoData(t.DataVencimento)},
             {QStringLiteral("DataOcorrencia"), campoData(t.DataOcorrencia)},
             {QStringLiteral("DataCredito"), campoData(t.DataCredito)},
             {QStringLiteral("DataAbatimento"), campoData(t.DataAbatimento)},
             {QStringLiteral("DataDesconto"), campoData(t.DataDesconto)},
             {QStringLiteral("DataMoraJuros"), campoData(t.DataMoraJuros)},
             {QStringLiteral("DataProtesto"), campoData(t.DataProtesto)},
             {QStringLiteral("DataBaixa"), campoData(t.DataBaixa)},
             {QStringLiteral("ValorDocumento"), campoDinheiro(t.ValorDocumento)},
             {QStringLiteral("ValorDespesaCobranca"), campoDinheiro(t.ValorDespesaCobranca)},
             {QStringLiteral("ValorAbatimento"), campoDinheiro(t.ValorAbatimento)},
             {QStringLiteral("ValorDesconto"), campoDinheiro(t.ValorDesconto)},
             {QStringLiteral("ValorMoraJuros"), campoDinheiro(t.ValorMoraJuros)},
             {QStringLiteral("ValorIOF"), campoDinheiro(t.ValorIOF)},
             {QStringLiteral("ValorOutrasDespesas"), campoDinheiro(t.ValorOutrasDespesas)},
             {QStringLiteral("ValorOutrosCreditos"), campoDinheiro(t.ValorOutrosCreditos)},
             {QStringLiteral("Instrucoes"), instrucoes},
             {QStringLiteral("EmissaoBoleto"), campoEnum(t.EmissaoBoleto, kEmissoes)},
             {QStringLiteral("DescontoAbatimento"), campoDinheiro(t.DescontoAbatimento)},
             {QStringLiteral("ValorCobrado"), campoDinheiro(t.ValorCobrado)},
             {QStringLiteral("Parcela"), campoTexto(t.Parcela)},
             {QStringLiteral("TipoIdentificadorBoleto"), campoInteiro(t.TipoIdentificadorBoleto)},
             {QStringLiteral("CobrancaRegistrada"), campoInteiro(t.CobrancaRegistrada)},
             {QStringLiteral("DataJuliana"), campoTexto(t.DataJuliana)},
             {QStringLiteral("GeraObsevacaoPadraoVariaveis"), campoInteiro(t.GeraObsevacaoPadraoVariaveis)},
             {QStringLiteral("TipoImpressaoBoleto"), campoInteiro(t.TipoImpressaoBoleto)},
             {QStringLiteral("EmissaoQrCode"),
              [&t](const QJsonValue &x, const QString &c) { lerEmissaoQrCode(x, c, t.EmissaoQrCode); }},
             {QStringLiteral("QRCodePix"), [&t](const QJsonValue &x, const QString &c) {
                  aplicar(x, c,
                          {{QStringLiteral("idLocation"), campoTexto(t.QRCodePix.idLocation)},
                           {QStringLiteral("Location"), campoTexto(t.QRCodePix.Location)},
                           {QStringLiteral("QrCode"), campoTexto(t.QRCodePix.QrCode)},
                           {QStringLiteral("IdTX"), campoTexto(t.QRCodePix.IdTX)}});
              }}});
}

int linhaDoDeslocamento(const QByteArray &json, int deslocamento)
{
    return int(json.left(deslocamento).count('\n')) + 1;
}

} // namespace

void lerLoteJson(const QByteArray &json, TslCobranca &cobranca)
{
    QJsonParseError falha;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &falha);
    if (falha.error != QJsonParseError::NoError)
        throw ErroJson(QStringLiteral("linha %1: JSON malformado (%2)")
                           .arg(linhaDoDeslocamento(json, falha.offset))
                           .arg(falha.errorString()));
    if (!doc.isObject())
        throw ErroJson(QStringLiteral("linha 1: esperado um objeto com a lista \"Titulos\""));
    const Campo titulos = [&cobranca](const QJsonValue &v, const QString &c) {
        if (!v.isArray())
            erro(c, QStringLiteral("esperada uma lista de títulos"));
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            // The slip itself goes into the list: a copy would drop the
            // fields that Assign leaves out (DataJuliana, TipoImpressaoBoleto).
            auto t = std::make_unique<TslTitulo>();
            lerTitulo(a[i], c + QStringLiteral("[%1]").arg(i), *t);
            cobranca.Titulos.Insert(cobranca.Titulos.Count(), std::move(t));
        }
    };
    aplicar(doc.object(), QString(),
            {{QStringLiteral("NomeArquivo"), campoTexto(cobranca.NomeArquivo)},
             {QStringLiteral("NumeroArquivo"), campoInteiro(cobranca.NumeroArquivo)},
             {QStringLiteral("DataArquivo"), campoData(cobranca.DataArquivo)},
             {QStringLiteral("LayoutArquivo"), campoEnum(cobranca.LayoutArquivo, kLayouts)},
             {QStringLiteral("TipoMovimento"), campoEnum(cobranca.TipoMovimento, kMovimentos)},
             {QStringLiteral("Titulos"), titulos}});
}

} // namespace kolva::banking::cli
