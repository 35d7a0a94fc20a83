/*
 * Lays out and reads the fixed-width text of bank files. A Registro reserves its whole length at
 * once; each field method takes the next stretch through abrir and fills it, and fim hands the
 * text out only if the widths add up to the declared length. LinhaRetorno goes the other way,
 * cutting fields by 1-based position and raising ErroCobranca with the line number when a number
 * or date cannot be read. The free functions check line lengths, recognise a file saved in the
 * wrong encoding and find the last line in use.
 */
#include "banking/cnab/Campos.h"

#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"
#include "banking/cnab/Cnab.h"
#include "platform/rtl/FormatFloat.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <limits>

namespace kolva::banking::cnab {

// The buffer starts with unset characters, so the fields have to cover it completely before fim
// gives it out. m_texto is declared before m_dados and therefore exists when its pointer is taken.
Registro::Registro(int tamanho, QString contexto)
    : m_tamanho(tamanho), m_contexto(std::move(contexto)), m_texto(std::max(tamanho, 0), Qt::Uninitialized),
      m_dados(m_texto.data())
{
}

// Only the address of the slip is kept, so the slip must outlive the record.
Registro::Registro(int tamanho, const TslTitulo &titulo)
    : m_tamanho(tamanho), m_titulo(&titulo), m_texto(std::max(tamanho, 0), Qt::Uninitialized),
      m_dados(m_texto.data())
{
}

QString Registro::contexto() const
{
    return m_titulo ? identificacao(*m_titulo) : m_contexto;
}

void Registro::crescer(qsizetype tamanho)
{
    // Resizing can move the characters, so the cached pointer is taken again.
    m_texto.resize(tamanho);
    m_dados = m_texto.data();
}

inline QChar *Registro::abrir(int largura)
{
    // A negative width counts as zero. A field that passes the end makes the text grow instead of
    // writing outside it: at position 238 of 240, a width of 5 grows it to 243, and fim then
    // reports that length.
    const qsizetype n = std::max(largura, 0);
    if (m_posicao + n > m_texto.size()) [[unlikely]]
        crescer(m_posicao + n);
    QChar *const campo = m_dados + m_posicao;
    m_posicao += n;
    return campo;
}

void Registro::formatar(QStringView texto, int largura, bool alinhadoEsquerda, QChar preenchimento)
{
    FormatarCampoEm(abrir(largura), texto, largura, alinhadoEsquerda, preenchimento);
}

void Registro::digitos(long long numero, int largura)
{
    // Two digits a step from a table of the hundred pairs.
    static constexpr auto kPares = [] {
        std::array<char16_t, 200> t{};
        for (int i = 0; i < 100; ++i) {
            t[size_t(2 * i)] = char16_t(u'0' + i / 10);
            t[size_t(2 * i + 1)] = char16_t(u'0' + i % 10);
        }
        return t;
    }();
    // Fills from the right: 12345 in 7 positions writes 45, 23 and 01, then a single 0, giving
    // "0012345". Digits that do not fit on the left would be dropped silently, which is why valor
    // and contador test the size first.
    QChar *p = abrir(largura) + largura;
    int falta = largura;
    for (; falta >= 2; falta -= 2) {
        const auto par = size_t(numero % 100) * 2;
        numero /= 100;
        *--p = QChar(kPares[par + 1]);
        *--p = QChar(kPares[par]);
    }
    if (falta == 1)
        *--p = QChar(char16_t(u'0' + numero % 10));
}

Registro &Registro::alfa(QStringView texto, int largura)
{
    formatar(texto, largura, true, QLatin1Char(' '));
    return *this;
}

Registro &Registro::num(QStringView texto, int largura)
{
    formatar(texto, largura, false, QLatin1Char('0'));
    return *this;
}

Registro &Registro::alfaCom(QStringView texto, int largura, QChar preenchimento)
{
    formatar(texto, largura, true, preenchimento);
    return *this;
}

Registro &Registro::direitaBrancos(QStringView texto, int largura)
{
    formatar(texto, largura, false, QLatin1Char(' '));
    return *this;
}

Registro &Registro::literal(QStringView texto)
{
    std::copy(texto.begin(), texto.end(), abrir(int(texto.size())));
    return *this;
}

Registro &Registro::brancos(int largura)
{
    std::fill_n(abrir(largura), std::max(largura, 0), QLatin1Char(' '));
    return *this;
}

Registro &Registro::zeros(int largura)
{
    std::fill_n(abrir(largura), std::max(largura, 0), QLatin1Char('0'));
    return *this;
}

Registro &Registro::data6(const DataHora &data)
{
    int ano = 0, mes = 0, dia = 0;
    data.data().getDate(&ano, &mes, &dia);
    digitos(dia, 2);
    digitos(mes, 2);
    // The remainder of a negative year is negative in C++; adding 100 brings it back to 0-99, as
    // digitos needs. 2024 gives 24 and -1 gives 99.
    digitos(((ano % 100) + 100) % 100, 2);
    return *this;
}

Registro &Registro::data8(const DataHora &data)
{
    int ano = 0, mes = 0, dia = 0;
    data.data().getDate(&ano, &mes, &dia);
    digitos(dia, 2);
    digitos(mes, 2);
    digitos(ano, 4);
    return *this;
}

Registro &Registro::hora6(const DataHora &data)
{
    const QTime t = data.dataHora().time();
    digitos(t.hour(), 2);
    digitos(t.minute(), 2);
    digitos(t.second(), 2);
    return *this;
}

namespace {

// Decimal digits of a non-negative number.
int quantosDigitos(long long n)
{
    // Starts at 1 because zero still takes one digit.
    int k = 1;
    while (n >= 10) {
        n /= 10;
        ++k;
    }
    return k;
}

} // namespace

Registro &Registro::valor(const Currency &quantia, int largura, const QString &nomeCampo)
{
    // 1.234,56 is 123456 cents, six digits, and goes into 13 positions as "0000000123456".
    const long long centavos = quantia.cents();
    if (centavos < 0 || quantosDigitos(centavos) > largura)
        throw ErroCobranca(QStringLiteral("O valor %1 do campo %2 não cabe em %3 posições da remessa - %4")
                               .arg(textoValor(quantia), nomeCampo)
                               .arg(largura)
                               .arg(contexto()));
    digitos(centavos, largura);
    return *this;
}

Registro &Registro::contador(long long numero, int largura, const QString &nomeCampo)
{
    if (numero < 0 || quantosDigitos(numero) > largura)
        throw ErroCobranca(QStringLiteral("O número %1 do campo %2 não cabe em %3 posições da remessa - %4")
                               .arg(numero)
                               .arg(nomeCampo)
                               .arg(largura)
                               .arg(contexto()));
    digitos(numero, largura);
    return *this;
}

QString Registro::fim() const
{
    // A wrong sum of widths is a mistake in the layout code, not in the slip, hence logic_error
    // rather than ErroCobranca. A shorter record would also still hold unset characters.
    if (m_posicao != m_tamanho)
        throw std::logic_error("CNAB record of " + std::to_string(m_posicao) + " characters, expected "
                               + std::to_string(m_tamanho));
    return m_texto;
}

QString LinhaRetorno::texto(int pos, int largura) const
{
    return m_linha.mid(pos - 1, largura);
}

void LinhaRetorno::atribuir(QString &campo, int pos, int largura) const
{
    const QStringView t = trecho(pos, largura);
    if (campo != t)
        campo = t.toString();
}

QChar LinhaRetorno::caractere(int pos) const
{
    // A position outside the line gives a null character, so callers can compare it with a code
    // without testing the length.
    return pos >= 1 && pos <= m_linha.size() ? m_linha.at(pos - 1) : QChar();
}

void LinhaRetorno::erroInteiro(QStringView texto) const
{
    throw ErroCobranca(QStringLiteral("Linha %1: '%2' não é um valor inteiro válido").arg(m_numero).arg(texto));
}

void LinhaRetorno::erroData(QStringView texto) const
{
    throw ErroCobranca(QStringLiteral("Linha %1: '%2' não é uma data válida").arg(m_numero).arg(texto));
}

long long LinhaRetorno::inteiro(int pos, int largura) const
{
    const QStringView t = trecho(pos, largura);
    // Leading blanks pass but trailing ones do not: " 12" is 12, while "12 " is refused.
    // inteiroAparado takes both, though a field of blanks alone fails in either.
    const auto n = inteiroDecimal(t);
    if (!n)
        erroInteiro(t);
    return *n;
}

long long LinhaRetorno::inteiroAparado(int pos, int largura) const
{
    const QStringView t = trecho(pos, largura).trimmed();
    const auto n = inteiroDecimal(t);
    if (!n)
        erroInteiro(t);
    return *n;
}

Currency LinhaRetorno::valor(int pos, int largura) const
{
    // The field counts cents; the factor is the number of raw units in one cent, so the conversion
    // stays in integers and no rounding occurs.
    return Currency::fromRaw(inteiro(pos, largura) * (Currency::Scale / 100));
}

Currency LinhaRetorno::valorAparado(int pos, int largura) const
{
    return Currency::fromRaw(inteiroAparado(pos, largura) * (Currency::Scale / 100));
}

DataHora LinhaRetorno::data(QStringView texto, int dia, int mes, int ano) const
{
    // QDate rejects days that do not exist, such as 31/02.
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        erroData(texto);
    return DataHora(d);
}

namespace {
bool soDigitos(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The number of the two digits at `i` (checked to be digits).
int doisDigitos(QStringView t, qsizetype i)
{
    return (t[i].unicode() - u'0') * 10 + (t[i + 1].unicode() - u'0');
}
} // namespace

DataHora LinhaRetorno::data6(int pos) const
{
    const QStringView t = trecho(pos, 6);
    // Stricter than inteiroDecimal: a sign or a blank is refused, because doisDigitos subtracts
    // '0' without looking.
    if (t.size() != 6 || !soDigitos(t))
        erroInteiro(t);
    // "150370" has aa = 70 and gives 1970; "150369" gives 2069.
    const int aa = doisDigitos(t, 4);
    return data(t, doisDigitos(t, 0), doisDigitos(t, 2), aa > 69 ? 1900 + aa : 2000 + aa);
}

DataHora LinhaRetorno::data8(int pos) const
{
    const QStringView t = trecho(pos, 8);
    if (t.size() != 8 || !soDigitos(t))
        erroInteiro(t);
    return data(t, doisDigitos(t, 0), doisDigitos(t, 2), doisDigitos(t, 4) * 100 + doisDigitos(t, 6));
}

namespace {
bool vazia(QStringView t)
{
    // Mixed zeros and blanks also count as empty, and so does a field past the end of a short
    // line.
    for (QChar c : t)
        if (c != QLatin1Char('0') && c != QLatin1Char(' '))
            return false;
    return true;
}
} // namespace

DataHora LinhaRetorno::data6OuVazia(int pos) const
{
    return vazia(trecho(pos, 6)) ? DataHora() : data6(pos);
}

DataHora LinhaRetorno::data8OuVazia(int pos) const
{
    return vazia(trecho(pos, 8)) ? DataHora() : data8(pos);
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
    // Blanks alone or a sign alone are not a number.
    if (i == texto.size())
        return std::nullopt;
    long long n = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The builtins return true on overflow. Digits gather as a positive number, so the lowest
        // long long is refused too.
        if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, c - u'0', &n))
            return std::nullopt;
    }
    return negativo ? -n : n;
}

QString textoValor(const Currency &quantia)
{
    return kolva::rtl::FormatFloat(QStringLiteral("#,##0.00"), quantia);
}

void exigirTamanho(const LinhaRetorno &linha, int tamanho)
{
    if (linha.tamanho() == tamanho)
        return;
    // The encoding test only chooses the message; a wrong length is refused either way.
    if (emUtf8(linha.texto(1, linha.tamanho()), tamanho))
        throw ErroCobranca(QStringLiteral("Linha %1: registro com %2 caracteres; o layout pede %3. %4")
                               .arg(linha.numero())
                               .arg(linha.tamanho())
                               .arg(tamanho)
                               .arg(textoNaoEhCodificacaoDoBanco()));
    throw ErroCobranca(QStringLiteral("Linha %1: registro com %2 caracteres; o layout pede %3")
                           .arg(linha.numero())
                           .arg(linha.tamanho())
                           .arg(tamanho));
}

bool emUtf8(const QString &linha, int tamanho)
{
    // UTF-8 takes at least one byte per character, so a misread line cannot be shorter than the
    // real one, and an equal length is not the case looked for.
    if (linha.size() <= tamanho)
        return false;
    QStringEncoder ansi("windows-1252");
    // Encoding back recovers the file's bytes. A 400-column line with three two-byte accents was
    // read as 403 characters; its 403 bytes decode to 400.
    const QByteArray bytes = ansi.encode(linha);
    if (ansi.hasError())
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(bytes);
    return !utf8.hasError() && texto.size() == tamanho;
}

QString textoNaoEhCodificacaoDoBanco()
{
    return QStringLiteral("O arquivo está gravado em UTF-8, e não na codificação do banco (Windows-1252): "
                          "grave-o de novo em Windows-1252 (ANSI) e leia-o outra vez");
}

qsizetype ultimaLinhaUtil(const LinhasRetorno &linhas)
{
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        const QString l = linhas[i];
        // Control characters count as blank along with spaces.
        if (std::any_of(l.begin(), l.end(), [](QChar c) { return c.unicode() > u' '; }))
            return i;
    }
    return -1;
}

} // namespace kolva::banking::cnab
