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

// One field copied as Assign copies it: a part with an Assign of its own
// through it, anything else by assignment.
template <class T>
void copiarCampo(T &alvo, const T &origem)
{
    alvo = origem;
}

void copiarCampo(TslBanco &alvo, const TslBanco &origem)
{
    alvo.Assign(origem);
}

constexpr auto copiar = [](auto &alvo, const auto &origem) { copiarCampo(alvo, origem); };

} // namespace

void TslEndereco::Assign(const TslEndereco &o)
{
    campos(copiar, *this, o);
}

void TslBanco::Assign(const TslBanco &o)
{
    setCodigo(o.Codigo());
}

void TslContaBancaria::Assign(const TslContaBancaria &o)
{
    campos(copiar, *this, o);
}

void TslPessoa::Assign(const TslPessoa &o)
{
    campos(copiar, *this, o);
}

void TslCedente::Assign(const TslCedente &o)
{
    campos(copiar, *this, o);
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
    campos(copiar, *this, o);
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
