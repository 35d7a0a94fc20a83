#include "banking/Titulo.h"

#include "banking/BankRegistry.h"
#include "banking/Formatacao.h"
#include "banking/MemoriaTitulos.h"
#include "banking/SlipErrors.h"

namespace kolva::banking {

namespace {

// A slip of bank 229 is named, and written in its barcode, as bank 237.
QString codigoNomeado(const QString &codigo)
{
    return codigo == u"229" ? QStringLiteral("237") : codigo;
}

bool somenteDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

} // namespace

void TslEndereco::Assign(const TslEndereco &o)
{
    Rua = o.Rua;
    Numero = o.Numero;
    Complemento = o.Complemento;
    Bairro = o.Bairro;
    Cidade = o.Cidade;
    Estado = o.Estado;
    CEP = o.CEP;
    EMail = o.EMail;
}

void TslBanco::Assign(const TslBanco &o)
{
    setCodigo(o.Codigo());
}

void TslBanco::setCodigo(const QString &codigo)
{
    const QString c = codigoBanco3(codigo);
    m_codigo = c == u"000" ? QString() : c;
}

QString TslBanco::Digito() const
{
    return m_codigo.isEmpty() ? QString() : Modulo11(m_codigo, 9, false);
}

QString TslBanco::Nome() const
{
    const QString codigo = codigoBanco3(m_codigo);
    return RegistroBancos::atual()
        .exigir(codigo, OperacaoBanco::GetNomeBanco, mensagens::Nome)
        .GetNomeBanco();
}

void TslContaBancaria::Assign(const TslContaBancaria &o)
{
    Banco.Assign(o.Banco);
    CodigoAgencia = o.CodigoAgencia;
    DigitoAgencia = o.DigitoAgencia;
    PostoAgencia = o.PostoAgencia;
    NumeroConta = o.NumeroConta;
    DigitoConta = o.DigitoConta;
    NomeCliente = o.NomeCliente;
    TipoConta = o.TipoConta;
    UsoBanco = o.UsoBanco;
    TipoContrato = o.TipoContrato;
    NumeroContrato = o.NumeroContrato;
    DigitoContrato = o.DigitoContrato;
}

void TslPessoa::Assign(const TslPessoa &o)
{
    TipoInscricao = o.TipoInscricao;
    NumeroCPFCGC = o.NumeroCPFCGC;
    Nome = o.Nome;
    EnderecoCedente = o.EnderecoCedente;
    RazaoSocial = o.RazaoSocial;
    Endereco.Assign(o.Endereco);
    ContaBancaria.Assign(o.ContaBancaria);
}

void TslCedente::Assign(const TslCedente &o)
{
    TslPessoa::Assign(o);
    CodigoConvenio = o.CodigoConvenio;
    CodigoCedente = o.CodigoCedente;
    DigitoCodigoCedente = o.DigitoCodigoCedente;
    LinhaDigitavelRecibPagador = o.LinhaDigitavelRecibPagador;
    Cedente7posicoes = o.Cedente7posicoes;
}

void *TslTitulo::operator new(std::size_t tamanho)
{
    return memoria_titulos::alocar(tamanho);
}

void TslTitulo::operator delete(void *p) noexcept
{
    memoria_titulos::liberar(p);
}

TslTitulo::TslTitulo(QObject *AOwner)
    : QObject(AOwner),
      LocalPagamento(QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"))
{
}

TslTitulo::~TslTitulo() = default;

void TslTitulo::Assign(const TslTitulo &o)
{
    OcorrenciaOriginal = o.OcorrenciaOriginal;
    TipoOcorrencia = o.TipoOcorrencia;
    MotivoRejeicaoComando = o.MotivoRejeicaoComando;
    Cedente.Assign(o.Cedente);
    Sacado.Assign(o.Sacado);
    SacadoAvalista.Assign(o.SacadoAvalista);
    LocalPagamento = o.LocalPagamento;
    SeuNumero = o.SeuNumero;
    NossoNumero = o.NossoNumero;
    NumeroDocumento = o.NumeroDocumento;
    Carteira = o.Carteira;
    AceiteDocumento = o.AceiteDocumento;
    ImprimeComprovanteEntrega = o.ImprimeComprovanteEntrega;
    ImprimeFichaRegistro = o.ImprimeFichaRegistro;
    EspecieDocumento = o.EspecieDocumento;
    DataProcessamento = o.DataProcessamento;
    DataDocumento = o.DataDocumento;
    DataVencimento = o.DataVencimento;
    DataOcorrencia = o.DataOcorrencia;
    DataCredito = o.DataCredito;
    DataAbatimento = o.DataAbatimento;
    DataDesconto = o.DataDesconto;
    DataMoraJuros = o.DataMoraJuros;
    DataProtesto = o.DataProtesto;
    DataBaixa = o.DataBaixa;
    ValorDocumento = o.ValorDocumento;
    ValorDespesaCobranca = o.ValorDespesaCobranca;
    ValorAbatimento = o.ValorAbatimento;
    ValorDesconto = o.ValorDesconto;
    ValorMoraJuros = o.ValorMoraJuros;
    ValorIOF = o.ValorIOF;
    ValorOutrasDespesas = o.ValorOutrasDespesas;
    ValorOutrosCreditos = o.ValorOutrosCreditos;
    DescontoAbatimento = o.DescontoAbatimento;
    ValorCobrado = o.ValorCobrado;
    Instrucoes = o.Instrucoes;
    EmissaoBoleto = o.EmissaoBoleto;
    Parcela = o.Parcela;
    TipoIdentificadorBoleto = o.TipoIdentificadorBoleto;
    CobrancaRegistrada = o.CobrancaRegistrada;
    GeraObsevacaoPadraoVariaveis = o.GeraObsevacaoPadraoVariaveis;
}

QString TslTitulo::CalcularDigitoNossoNumero() const
{
    const QString codigo = codigoBanco3(Cedente.ContaBancaria.Banco.Codigo());
    return RegistroBancos::atual()
        .exigir(codigo, OperacaoBanco::CalcularDigitoNossoNumero, mensagens::DigitoNossoNumero,
                codigoNomeado(codigo))
        .CalcularDigitoNossoNumero(*this);
}

TslCobCodBar TslTitulo::CodigoBarra()
{
    const QString codigo = codigoBanco3(Cedente.ContaBancaria.Banco.Codigo());

    // A slip without a due date carries the factor "0000".
    if (DataVencimento.definida() && DataVencimento < DataHora(QDate(1997, 10, 7)))
        throw ErroCobranca(QStringLiteral("A data de vencimento %1 é anterior a 07/10/1997 e não "
                                          "cabe no fator de vencimento do código de barras")
                               .arg(DataVencimento.data().toString(QStringLiteral("dd/MM/yyyy"))));
    const QString fator = FormatarCampo(CalcularFatorVencimento(DataVencimento), 4, false, QLatin1Char('0'));

    // The amount takes exactly ten digits of cents.
    const qint64 centavos = ValorDocumento.cents();
    if (centavos < 0)
        throw ErroCobranca(QStringLiteral("O valor do documento não pode ser negativo no código de barras"));
    if (centavos > Q_INT64_C(9999999999))
        throw ErroCobranca(QStringLiteral("O valor do documento deve ser menor que 100.000.000,00 "
                                          "para caber no código de barras"));
    const QString valor = QStringLiteral("%1").arg(centavos, 10, 10, QLatin1Char('0'));

    const QString nomeado = codigoNomeado(codigo);
    const QString campoLivre = RegistroBancos::atual()
        .exigir(codigo, OperacaoBanco::GetCampoLivreCodigoBarra, mensagens::CodigoBarra, nomeado)
        .GetCampoLivreCodigoBarra(*this);

    if (campoLivre.size() != 25)
        throw ErroCobranca(QStringLiteral("O campo livre do código de barras do banco %1 tem %2 "
                                          "caracteres em vez de 25")
                               .arg(nomeado)
                               .arg(campoLivre.size()));
    const QString corpo = nomeado + u'9' + fator + valor + campoLivre;
    if (!somenteDigitos(corpo))
        throw ErroCobranca(QStringLiteral("O código de barras do banco %1 contém caracteres que não "
                                          "são dígitos: %2")
                               .arg(nomeado, corpo));

    ChaveASBACE = codigo == u"021" ? campoLivre : QString();

    QString dv = Modulo11(corpo, 9, false);
    if (dv == u"0")
        dv = QStringLiteral("1");

    TslCobCodBar barras;
    barras.Codigo = corpo.left(4) + dv + corpo.mid(4);
    return barras;
}

} // namespace kolva::banking
