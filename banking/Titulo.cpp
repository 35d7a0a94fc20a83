#include "banking/Titulo.h"

#include "banking/BankRegistry.h"
#include "banking/Formatacao.h"
#include "banking/MemoriaTitulos.h"
#include "banking/SlipErrors.h"

#include <algorithm>

namespace kolva::banking {

THomologacaoBoleto HomologacaoBoleto;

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

// A slip number whose significant digits do not all reach the barcode would
// be paid as another number: it is refused. The bank tells where its free
// field holds the number; for a bank that does not, the first significant
// digit is changed and the free field built again (only the free field).
void conferirNossoNumero(TslTitulo &t, const TslClasseBanco &classe, const QString &campoLivre,
                         const QString &banco)
{
    const QString &numero = t.NossoNumero;
    // The number as the fields take it: blanks and control characters at
    // both ends do not count.
    qsizetype ini = 0;
    qsizetype fim = numero.size();
    while (ini < fim && numero[ini].unicode() <= u' ')
        ++ini;
    while (fim > ini && numero[fim - 1].unicode() <= u' ')
        --fim;
    qsizetype primeiro = -1;  // the first significant digit
    for (qsizetype i = ini; i < fim; ++i) {
        const char16_t c = numero[i].unicode();
        if (c < u'0' || c > u'9')
            return;  // not a number: the field's own conversion refuses it
        if (primeiro < 0 && c != u'0')
            primeiro = i;
    }
    if (primeiro < 0)
        return;
    const auto digitosDemais = [&](int cabem) {
        return ErroCobranca(QStringLiteral("o nosso número %1 tem dígitos demais para o código de barras do banco %2 "
                                           "(cabem %3)")
                                .arg(numero.mid(ini, fim - ini), banco)
                                .arg(cabem));
    };

    const NossoNumeroNoCampoLivre posicao = classe.PosicaoNossoNumero(t);
    if (posicao.largura > 0) {
        const qsizetype mantido = std::min(fim, numero.size() - posicao.descartados);
        if (primeiro >= mantido)
            throw ErroCobranca(QStringLiteral("o nosso número %1 tem dígitos de menos para o código de barras do "
                                              "banco %2, que deixa de fora os seus %3 últimos dígitos")
                                   .arg(numero.mid(ini, fim - ini), banco)
                                   .arg(posicao.descartados));
        if (mantido - primeiro > posicao.largura)
            throw digitosDemais(posicao.largura);
        return;
    }

    const QString original = numero;
    QString outro = original;
    outro[primeiro] = outro.at(primeiro) == u'9' ? u'1' : QChar(char16_t(outro.at(primeiro).unicode() + 1));
    t.NossoNumero = outro;
    bool conta = true;
    try {
        conta = classe.GetCampoLivreCodigoBarra(t) != campoLivre;
    } catch (const ErroCobranca &) {
        // The changed number is refused by the bank: it counted.
    }
    t.NossoNumero = original;
    if (!conta)
        throw ErroCobranca(QStringLiteral("o nosso número %1 não cabe inteiro no código de barras do banco %2")
                               .arg(numero.mid(ini, fim - ini), banco));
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
    const TslClasseBanco &classe = RegistroBancos::atual().exigir(codigo, OperacaoBanco::GetCampoLivreCodigoBarra,
                                                                  mensagens::CodigoBarra, nomeado);
    const QString campoLivre = classe.GetCampoLivreCodigoBarra(*this);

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
    conferirNossoNumero(*this, classe, campoLivre, nomeado);

    ChaveASBACE = codigo == u"021" ? campoLivre : QString();

    QString dv = Modulo11(corpo, 9, false);
    if (dv == u"0")
        dv = QStringLiteral("1");

    TslCobCodBar barras;
    barras.Codigo = corpo.left(4) + dv + corpo.mid(4);
    return barras;
}

} // namespace kolva::banking
