#include "banking/cnab/Campos.h"

#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"
#include "platform/rtl/FormatFloat.h"

#include <limits>

namespace kolva::banking::cnab {

Registro::Registro(int tamanho, QString contexto) : m_tamanho(tamanho), m_contexto(std::move(contexto))
{
    m_texto.reserve(tamanho);
}

void Registro::acrescentar(const QString &campo, int largura)
{
    // FormatarCampo always returns exactly `largura` characters; a literal
    // carries its own width.
    Q_ASSERT(campo.size() == largura);
    Q_UNUSED(largura);
    m_texto += campo;
}

Registro &Registro::alfa(const QString &texto, int largura)
{
    acrescentar(FormatarCampo(texto, largura, true, QLatin1Char(' ')), largura);
    return *this;
}

Registro &Registro::num(const QString &texto, int largura)
{
    acrescentar(FormatarCampo(texto, largura, false, QLatin1Char('0')), largura);
    return *this;
}

Registro &Registro::alfaCom(const QString &texto, int largura, QChar preenchimento)
{
    acrescentar(FormatarCampo(texto, largura, true, preenchimento), largura);
    return *this;
}

Registro &Registro::direitaBrancos(const QString &texto, int largura)
{
    acrescentar(FormatarCampo(texto, largura, false, QLatin1Char(' ')), largura);
    return *this;
}

Registro &Registro::literal(const QString &texto)
{
    m_texto += texto;
    return *this;
}

Registro &Registro::brancos(int largura)
{
    m_texto += QString(largura, QLatin1Char(' '));
    return *this;
}

Registro &Registro::zeros(int largura)
{
    m_texto += QString(largura, QLatin1Char('0'));
    return *this;
}

namespace {
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
} // namespace

Registro &Registro::data6(const DataHora &data)
{
    const QDate d = data.data();
    m_texto += doisDigitos(d.day()) + doisDigitos(d.month()) + doisDigitos(((d.year() % 100) + 100) % 100);
    return *this;
}

Registro &Registro::data8(const DataHora &data)
{
    const QDate d = data.data();
    m_texto += doisDigitos(d.day()) + doisDigitos(d.month())
               + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    return *this;
}

Registro &Registro::hora6(const DataHora &data)
{
    const QTime t = data.dataHora().time();
    m_texto += doisDigitos(t.hour()) + doisDigitos(t.minute()) + doisDigitos(t.second());
    return *this;
}

Registro &Registro::valor(const Currency &quantia, int largura, const QString &nomeCampo)
{
    const long long centavos = quantia.cents();
    const QString digitos = QString::number(centavos);
    if (centavos < 0 || digitos.size() > largura)
        throw ErroCobranca(QStringLiteral("O valor %1 do campo %2 não cabe em %3 posições da remessa - %4")
                               .arg(textoValor(quantia), nomeCampo)
                               .arg(largura)
                               .arg(m_contexto));
    m_texto += digitos.rightJustified(largura, QLatin1Char('0'));
    return *this;
}

Registro &Registro::contador(long long numero, int largura, const QString &nomeCampo)
{
    const QString digitos = QString::number(numero);
    if (numero < 0 || digitos.size() > largura)
        throw ErroCobranca(QStringLiteral("O número %1 do campo %2 não cabe em %3 posições da remessa - %4")
                               .arg(digitos, nomeCampo)
                               .arg(largura)
                               .arg(m_contexto));
    m_texto += digitos.rightJustified(largura, QLatin1Char('0'));
    return *this;
}

QString Registro::fim() const
{
    if (m_texto.size() != m_tamanho)
        throw std::logic_error("CNAB record of " + std::to_string(m_texto.size()) + " characters, expected "
                               + std::to_string(m_tamanho));
    return m_texto;
}

QString LinhaRetorno::texto(int pos, int largura) const
{
    return m_linha.mid(pos - 1, largura);
}

QChar LinhaRetorno::caractere(int pos) const
{
    return pos >= 1 && pos <= m_linha.size() ? m_linha.at(pos - 1) : QChar();
}

void LinhaRetorno::erroInteiro(const QString &texto) const
{
    throw ErroCobranca(QStringLiteral("Linha %1: '%2' não é um valor inteiro válido").arg(m_numero).arg(texto));
}

void LinhaRetorno::erroData(const QString &texto) const
{
    throw ErroCobranca(QStringLiteral("Linha %1: '%2' não é uma data válida").arg(m_numero).arg(texto));
}

long long LinhaRetorno::inteiro(int pos, int largura) const
{
    const QString t = texto(pos, largura);
    const auto n = inteiroDecimal(t);
    if (!n)
        erroInteiro(t);
    return *n;
}

long long LinhaRetorno::inteiroAparado(int pos, int largura) const
{
    const QString t = aparado(pos, largura);
    const auto n = inteiroDecimal(t);
    if (!n)
        erroInteiro(t);
    return *n;
}

Currency LinhaRetorno::valor(int pos, int largura) const
{
    return Currency::fromRaw(inteiro(pos, largura) * (Currency::Scale / 100));
}

Currency LinhaRetorno::valorAparado(int pos, int largura) const
{
    return Currency::fromRaw(inteiroAparado(pos, largura) * (Currency::Scale / 100));
}

DataHora LinhaRetorno::data(const QString &texto, int dia, int mes, int ano) const
{
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        erroData(texto);
    return DataHora(d);
}

namespace {
bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

DataHora LinhaRetorno::data6(int pos) const
{
    const QString t = texto(pos, 6);
    if (t.size() != 6 || !soDigitos(t))
        erroInteiro(t);
    const int aa = t.mid(4, 2).toInt();
    return data(t, t.mid(0, 2).toInt(), t.mid(2, 2).toInt(), aa > 69 ? 1900 + aa : 2000 + aa);
}

DataHora LinhaRetorno::data8(int pos) const
{
    const QString t = texto(pos, 8);
    if (t.size() != 8 || !soDigitos(t))
        erroInteiro(t);
    return data(t, t.mid(0, 2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 4).toInt());
}

namespace {
bool vazia(const QString &t)
{
    for (QChar c : t)
        if (c != QLatin1Char('0') && c != QLatin1Char(' '))
            return false;
    return true;
}
} // namespace

DataHora LinhaRetorno::data6OuVazia(int pos) const
{
    return vazia(texto(pos, 6)) ? DataHora() : data6(pos);
}

DataHora LinhaRetorno::data8OuVazia(int pos) const
{
    return vazia(texto(pos, 8)) ? DataHora() : data8(pos);
}

std::optional<long long> inteiroDecimal(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    if (i == texto.size())
        return std::nullopt;
    long long n = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int d = c.unicode() - u'0';
        if (n > (std::numeric_limits<long long>::max() - d) / 10)
            return std::nullopt;
        n = n * 10 + d;
    }
    return negativo ? -n : n;
}

QString textoValor(const Currency &quantia)
{
    return kolva::rtl::FormatFloat(QStringLiteral("#,##0.00"), quantia);
}

void exigirTamanho(const LinhaRetorno &linha, int tamanho)
{
    if (linha.tamanho() != tamanho)
        throw ErroCobranca(QStringLiteral("Linha %1: registro com %2 caracteres; o layout pede %3")
                               .arg(linha.numero())
                               .arg(linha.tamanho())
                               .arg(tamanho));
}

} // namespace kolva::banking::cnab
