#include "banking/Formatacao.h"

#include "banking/SlipErrors.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kolva::banking {
namespace {

// The characters a field keeps as they are: blank, digits, ASCII letters and
// these signs. Everything else is folded or blanked.
struct TabelaPermitidos {
    bool ascii[128] = {};
    constexpr TabelaPermitidos()
    {
        ascii[int(' ')] = true;
        for (int c = '0'; c <= '9'; ++c) ascii[c] = true;
        for (int c = 'a'; c <= 'z'; ++c) ascii[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c) ascii[c] = true;
        for (const char *p = "`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"; *p; ++p) ascii[int(*p)] = true;
    }
};
constexpr TabelaPermitidos kPermitidos;

bool permitido(char16_t c)
{
    return c < 128 && kPermitidos.ascii[c];
}

// What an ASCII character becomes in a field: lower-case letters in upper
// case, a permitted character as it is, anything else a blank.
struct TabelaAscii {
    char16_t saida[128] = {};
    constexpr TabelaAscii()
    {
        for (int c = 0; c < 128; ++c) {
            const int u = c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
            saida[c] = kPermitidos.ascii[u] ? char16_t(u) : u' ';
        }
    }
};
constexpr TabelaAscii kAscii;

bool soAscii(const char16_t *p, const char16_t *fim)
{
    // Four characters a step: any of them at 128 or above sets a high bit.
    constexpr std::uint64_t kAlto = 0xFF80FF80FF80FF80ull;
    std::uint64_t acima = 0;
    for (; fim - p >= 4; p += 4) {
        std::uint64_t quatro;
        std::memcpy(&quatro, p, sizeof quatro);
        acima |= quatro;
    }
    for (; p != fim; ++p)
        acima |= *p;
    return (acima & kAlto) == 0;
}

char16_t dobrarAcento(char16_t c)
{
    switch (c) {
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': return u'A';
    case u'Ç': return u'C';
    case u'È': case u'É': case u'Ê': case u'Ë': return u'E';
    case u'Ì': case u'Í': case u'Î': case u'Ï': return u'I';
    case u'Ñ': return u'N';
    case u'Ò': case u'Ó': case u'Ô': case u'Õ': case u'Ö': return u'O';
    case u'Ù': case u'Ú': case u'Û': case u'Ü': return u'U';
    default: return u' ';
    }
}

// Reads an ASCII digit or raises the conversion error for that character.
int digito(QChar c)
{
    const char16_t u = c.unicode();
    if (u < u'0' || u > u'9')
        throw ErroConversao(QString(c));
    return u - u'0';
}

int somaModulo11(const QString &digitos, int base)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digito(digitos.at(i)) * peso;
        ++peso;
        if (peso > base)
            peso = 2;
    }
    return soma;
}

} // namespace

void FormatarCampoEm(QChar *destino, QStringView texto, int largura, bool alinhadoEsquerda, QChar preenchimento)
{
    const char16_t f = preenchimento.unicode();
    if (!((f >= u'0' && f <= u'9') || (f >= u'a' && f <= u'z') || (f >= u'A' && f <= u'Z')))
        preenchimento = QLatin1Char(' ');
    else if (f >= u'a' && f <= u'z')
        preenchimento = QChar(char16_t(f - (u'a' - u'A')));
    if (largura <= 0)
        return;

    // Trim blanks and control characters at both ends. Upper-casing never
    // turns a character into one of these or out of them, so trimming first
    // gives the same text as upper-casing first.
    qsizetype ini = 0;
    qsizetype fim = texto.size();
    while (ini < fim && texto[ini].unicode() <= u' ')
        ++ini;
    while (fim > ini && texto[fim - 1].unicode() <= u' ')
        --fim;

    // Plain ASCII, nearly every field: one character for one character
    // through the table, no surrogate pairs to count.
    const char16_t *const u = texto.utf16();
    if (soAscii(u + ini, u + fim)) {
        const qsizetype n = fim - ini;
        qsizetype inicio = ini;
        QChar *p = destino;
        if (n > largura) {
            if (!alinhadoEsquerda)
                inicio = fim - largura;
        } else {
            const qsizetype sobra = largura - n;
            if (!alinhadoEsquerda)
                p = std::fill_n(p, sobra, preenchimento);
            std::fill_n(p + n, alinhadoEsquerda ? sobra : 0, preenchimento);
        }
        const qsizetype copiar = std::min<qsizetype>(n, largura);
        for (qsizetype k = 0; k < copiar; ++k)
            p[k] = QChar(kAscii.saida[u[inicio + k]]);
        return;
    }

    // Upper case and fold, one character for one character. QChar::toUpper
    // keeps letters without a single upper-case form (ß) as they are, and the
    // fold then blanks them. A character outside the BMP (a surrogate pair)
    // counts as one character and is never kept, so it becomes one blank.
    auto par = [&](qsizetype i) {
        return QChar::isHighSurrogate(texto[i].unicode()) && i + 1 < fim && QChar::isLowSurrogate(texto[i + 1].unicode());
    };
    qsizetype n = 0;  // characters after folding
    for (qsizetype i = ini; i < fim; ++i, ++n)
        if (par(i))
            ++i;

    // Which folded characters go in: a longer text keeps its first (left) or
    // last (right) `largura` characters; a shorter one is filled.
    qsizetype pular = 0;
    qsizetype antes = 0;
    if (n > largura) {
        if (!alinhadoEsquerda)
            pular = n - largura;
    } else if (!alinhadoEsquerda) {
        antes = largura - n;
    }
    QChar *p = destino;
    for (qsizetype k = 0; k < antes; ++k)
        *p++ = preenchimento;
    QChar *const ate = destino + largura;
    for (qsizetype i = ini; i < fim && p < ate; ++i) {
        char16_t c = texto[i].unicode();
        if (c < 128) {
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - (u'a' - u'A'));
        } else if (par(i)) {
            c = u' ';
            ++i;
        } else {
            c = QChar(c).toUpper().unicode();
        }
        if (pular > 0) {
            --pular;
            continue;
        }
        *p++ = QChar(permitido(c) ? c : dobrarAcento(c));
    }
    while (p < ate)
        *p++ = preenchimento;
}

QString FormatarCampo(const QString &texto, int largura, bool alinhadoEsquerda, QChar preenchimento)
{
    QString campo(std::max(largura, 0), Qt::Uninitialized);
    FormatarCampoEm(campo.data(), texto, largura, alinhadoEsquerda, preenchimento);
    return campo;
}

QString FormatarComMascara(const QString &mascara, const QString &valor)
{
    // Pattern elements up to the first unescaped ";": a position (true) or a
    // literal character (false).
    struct Elemento { bool posicao; QChar literal; };
    QList<Elemento> padrao;
    bool daDireita = false;
    qsizetype i = 0;
    for (; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == u';')
            break;
        if (c == u'!') {
            daDireita = true;
        } else if (c == u'\\') {
            if (i + 1 < mascara.size())
                padrao.append({false, mascara.at(++i)});
        } else if (c == u'0' || c == u'#') {
            padrao.append({true, QChar()});
        } else {
            padrao.append({false, c});
        }
    }
    // The blank character is the first character of the third field.
    QChar branco = QLatin1Char(' ');
    const qsizetype segundo = i < mascara.size() ? mascara.indexOf(u';', i + 1) : -1;
    if (segundo >= 0 && segundo + 1 < mascara.size())
        branco = mascara.at(segundo + 1);

    QString r = valor;
    if (!daDireita) {
        qsizetype p = 0;
        for (const Elemento &e : padrao) {
            if (!e.posicao)
                r.insert(p, e.literal);
            else if (p >= r.size())
                r.append(branco);
            ++p;
        }
    } else {
        qsizetype p = r.size(); // everything from p on is already placed
        for (qsizetype k = padrao.size() - 1; k >= 0; --k) {
            const Elemento &e = padrao.at(k);
            if (!e.posicao)
                r.insert(p, e.literal);
            else if (p > 0)
                --p;
            else
                r.prepend(branco);
        }
    }
    return r;
}

QString CalcularFatorVencimento(const DataHora &data)
{
    if (!data.definida())
        return QStringLiteral("0");
    static const long long base1997 = DataHora(QDate(1997, 10, 7)).diasInteiros();
    static const long long base2025 = DataHora(QDate(2025, 2, 22)).diasInteiros();
    const long long dia = data.diasInteiros();
    if (dia >= base2025)
        return QString::number(1000 + (dia - base2025) % 9000);
    return QString::number(dia - base1997);
}

QString Modulo10(const QString &digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int p = digito(digitos.at(i)) * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int r = soma % 10;
    return QString::number(r == 0 ? 0 : 10 - r);
}

QString Modulo11(const QString &digitos, int base, bool resto)
{
    const int r = somaModulo11(digitos, base) % 11;
    if (resto)
        return QString::number(r);
    const int d = 11 - r;
    return QString::number(d > 9 ? 0 : d);
}

QString Modulo11Base9(const QString &digitos)
{
    return Modulo11(digitos, 9, false);
}

QString Modulo11Alternativo(const QString &digitos, int base, bool resto)
{
    const int r = somaModulo11(digitos, base) % 11;
    if (resto)
        return QString::number(r);
    if (r == 0)
        return QStringLiteral("1");
    if (r == 1)
        return QStringLiteral("0");
    return QString::number(11 - r);
}

QString Modulo10Pesos1973(const QString &digitos)
{
    static constexpr char pesos[] = "019731973197319731973";
    constexpr qsizetype maxDigitos = sizeof(pesos) - 1;
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i >= maxDigitos)
            throw ErroConversao(QString()); // no weight left for this digit
        soma += digito(digitos.at(i)) * (pesos[i] - '0');
    }
    return QString::number(soma % 10);
}

QString RemoverZerosEsquerda(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c == u'-' || (c >= u'1' && c <= u'9'))
            return texto.mid(i);
    }
    return QString();
}

} // namespace kolva::banking
