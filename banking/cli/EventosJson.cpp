#include "banking/cli/EventosJson.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kolva::banking::cli {
namespace {

// Bytes that stand for themselves inside a string: not the quote, not the
// backslash, not a control character.
constexpr auto kSimples = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 256; ++c)
        t[size_t(c)] = c != '"' && c != '\\';
    return t;
}();

constexpr std::uint64_t kUns = 0x0101010101010101ULL;
constexpr std::uint64_t kAltos = 0x8080808080808080ULL;

// Non-zero when some byte of `v` is `b`.
constexpr std::uint64_t temByte(std::uint64_t v, unsigned char b)
{
    const std::uint64_t x = v ^ (kUns * b);
    return (x - kUns) & ~x & kAltos;
}

// Non-zero when some byte of `v` is below `n` (n <= 128).
constexpr std::uint64_t temMenorQue(std::uint64_t v, unsigned char n)
{
    return (v - kUns * n) & ~v & kAltos;
}

// Whether a number too large or too small for a double (from_chars says
// only that it is out of range) is too large: its first significant digit
// stands before the decimal point once the exponent is applied.
bool grandeDemais(std::string_view n)
{
    size_t i = 0;
    if (i < n.size() && n[i] == '-')
        ++i;
    auto digito = [&] { return i < n.size() && n[i] >= '0' && n[i] <= '9'; };
    bool significativo = false;
    long long inteiros = 0;   // digits before the point from the first significant one
    long long zeros = 0;      // zeros after the point before the first significant digit
    for (; digito(); ++i)
        if (significativo || n[i] != '0') {
            significativo = true;
            ++inteiros;
        }
    if (i < n.size() && n[i] == '.')
        for (++i; digito(); ++i)
            if (!significativo) {
                if (n[i] == '0')
                    ++zeros;
                else
                    significativo = true;
            }
    long long expoente = 0;
    bool negativo = false;
    if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
        ++i;
        if (i < n.size() && (n[i] == '+' || n[i] == '-'))
            negativo = n[i++] == '-';
        for (; digito(); ++i)
            expoente = std::min(expoente * 10 + (n[i] - '0'), 1000000000000LL);
    }
    return (inteiros > 0 ? inteiros : -zeros) + (negativo ? -expoente : expoente) > 0;
}

class Analisador {
public:
    // Over the whole text.
    Analisador(QByteArrayView json, EventosJson &eventos, qsizetype limite)
        : m_p(json.data()), m_base(json.data()), m_fim(json.data() + json.size()), m_eventos(eventos),
          m_limite(limite < 0 ? std::numeric_limits<qsizetype>::max() : limite)
    {
    }
    // Over the bytes `fonte` gives, a piece at a time.
    Analisador(const FonteJson &fonte, EventosJson &eventos, qsizetype limite)
        : m_eventos(eventos), m_fonte(&fonte), m_limite(limite < 0 ? std::numeric_limits<qsizetype>::max() : limite)
    {
        m_pedaco.resize(kPedaco);
        m_p = m_base = m_fim = m_pedaco.data();
    }

    // True when the whole text is one value; m_erro marks the place otherwise.
    bool ler()
    {
        // A byte-order mark that an editor put before the text.
        if (garantir(1) && *m_p == '\xEF' && garantir(3) && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
            m_p += 3;
        espacos();
        if (!valor())
            return false;
        espacos();
        if (!fim())
            return falha(m_p);
        return true;
    }

    qsizetype posicaoErro() const { return m_erro; }

private:
    static constexpr size_t kPedaco = size_t(1) << 20;

    bool falha(const char *onde)
    {
        m_erro = m_lidos + (onde - m_base);
        return false;
    }

    // The token begun at m_marca runs past the bound.
    bool excede() const { return m_p - m_marca > m_limite; }

    // Hands the start of the token that ran past the bound to the handler.
    bool longo(EventosJson::Longo tipo)
    {
        // The same bytes and place however the text came in pieces.
        m_eventos.longoDemais(std::string_view(m_marca, size_t(std::min<qsizetype>(m_limite + 1, 256))), tipo);
        return falha(m_marca + m_limite + 1);
    }

    // True at the end of the text; with a source, more bytes are read first.
    bool fim() { return m_p == m_fim && !mais(); }

    // With a source: at least `n` bytes from m_p on, unless the text ends before.
    bool garantir(qsizetype n)
    {
        while (m_fim - m_p < n)
            if (!mais())
                return false;
        return true;
    }

    // Reads more of the source after what the piece holds, moving to its
    // start what is still needed (from the token begun at m_marca, or else
    // from m_p: a fault is only ever found behind m_p inside a string);
    // false when the source has no more.
    bool mais()
    {
        if (!m_fonte || m_acabou)
            return false;
        const char *guardar = m_marca ? m_marca : m_p;
        const qsizetype resto = m_fim - guardar;
        const qsizetype p = m_p - guardar;
        const qsizetype marca = m_marca ? m_marca - guardar : -1;
        m_lidos += guardar - m_base;
        std::memmove(m_pedaco.data(), guardar, size_t(resto));
        if (size_t(resto) == m_pedaco.size())  // one token longer than the piece
            m_pedaco.resize(m_pedaco.size() * 2);
        char *const base = m_pedaco.data();
        m_base = base;
        m_p = base + p;
        m_marca = marca >= 0 ? base + marca : nullptr;
        m_fim = base + resto;
        const qsizetype lidos = (*m_fonte)(base + resto, qsizetype(m_pedaco.size()) - resto);
        if (lidos <= 0) {
            m_acabou = true;
            return false;
        }
        m_fim += lidos;
        return true;
    }

    void espacos()
    {
        do {
            // Indentation comes in long runs of blanks.
            while (m_fim - m_p >= 8) {
                std::uint64_t v;
                std::memcpy(&v, m_p, 8);
                if (v != 0x2020202020202020ULL)
                    break;
                m_p += 8;
            }
            while (m_p != m_fim && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
                ++m_p;
        } while (m_p == m_fim && mais());
    }

    // Objects and lists nest through an explicit stack, not recursion, so a
    // deeply nested text cannot exhaust the call stack.
    bool valor()
    {
        std::vector<char> abertos;  // '{' or '['
        for (;;) {
            if (fim())
                return falha(m_fim);
            switch (*m_p) {
            case '{':
                ++m_p;
                m_eventos.inicioObjeto();
                espacos();
                if (m_p != m_fim && *m_p == '}') {
                    ++m_p;
                    m_eventos.fimObjeto();
                    break;
                }
                abertos.push_back('{');
                if (!chave())
                    return false;
                continue;
            case '[':
                ++m_p;
                m_eventos.inicioLista();
                espacos();
                if (m_p != m_fim && *m_p == ']') {
                    ++m_p;
                    m_eventos.fimLista();
                    break;
                }
                abertos.push_back('[');
                continue;
            case '"': {
                std::string_view s;
                if (!texto(s))
                    return false;
                m_eventos.texto(s);
                break;
            }
            case 't':
                if (!literal("true"))
                    return false;
                m_eventos.logico(true);
                break;
            case 'f':
                if (!literal("false"))
                    return false;
                m_eventos.logico(false);
                break;
            case 'n':
                if (!literal("null"))
                    return false;
                m_eventos.nulo();
                break;
            default:
                if (!numero())
                    return false;
            }
            // After a value: a comma goes on, a bracket closes (maybe several).
            for (;;) {
                espacos();
                if (abertos.empty())
                    return true;
                if (m_p == m_fim)
                    return falha(m_fim);
                const char aberto = abertos.back();
                if (*m_p == ',') {
                    ++m_p;
                    espacos();
                    if (aberto == '{' && !chave())
                        return false;
                    break;
                }
                if ((aberto == '{' && *m_p == '}') || (aberto == '[' && *m_p == ']')) {
                    ++m_p;
                    abertos.pop_back();
                    if (aberto == '{')
                        m_eventos.fimObjeto();
                    else
                        m_eventos.fimLista();
                    continue;
                }
                return falha(m_p);
            }
            espacos();
        }
    }

    // A key and its colon; the value follows.
    bool chave()
    {
        if (fim() || *m_p != '"')
            return falha(m_p);
        std::string_view nome;
        if (!texto(nome, EventosJson::Longo::Chave))
            return false;
        m_eventos.chave(nome);
        espacos();
        if (fim() || *m_p != ':')
            return falha(m_p);
        ++m_p;
        espacos();
        return true;
    }

    bool literal(std::string_view palavra)
    {
        if (!garantir(qsizetype(palavra.size())) || std::string_view(m_p, palavra.size()) != palavra)
            return falha(m_p);
        m_p += palavra.size();
        return true;
    }

    bool numero()
    {
        m_marca = m_p;
        const auto desmarcar = qScopeGuard([this] { m_marca = nullptr; });
        // Digits up to the bound: past it the number goes to longoDemais.
        auto digitos = [&] {
            qsizetype n = 0;
            while (!excede() && !fim() && *m_p >= '0' && *m_p <= '9') {
                ++m_p;
                ++n;
            }
            return n;
        };
        if (!fim() && *m_p == '-')
            ++m_p;
        if (fim())
            return falha(m_p);
        if (*m_p == '0')
            ++m_p;
        else if (digitos() == 0)
            return falha(m_p);
        bool inteiro = true;
        if (!excede() && !fim() && *m_p == '.') {
            ++m_p;
            inteiro = false;
            if (digitos() == 0 && !excede())
                return falha(m_p);
        }
        if (!excede() && !fim() && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            inteiro = false;
            if (!fim() && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (digitos() == 0 && !excede())
                return falha(m_p);
        }
        if (excede())
            return longo(EventosJson::Longo::Numero);
        const char *inicio = m_marca;
        const std::string_view bruto(inicio, size_t(m_p - inicio));
        if (inteiro) {
            std::int64_t n = 0;
            const auto r = std::from_chars(inicio, m_p, n);
            if (r.ec == std::errc() && r.ptr == m_p) {
                m_eventos.inteiro(n, bruto);
                return true;
            }
        }
        double d = 0;
        if (std::from_chars(inicio, m_p, d).ec == std::errc::result_out_of_range) {
            const double magnitude = grandeDemais(bruto) ? HUGE_VAL : 0.0;
            d = *inicio == '-' ? -magnitude : magnitude;
        }
        m_eventos.real(d, bruto);
        return true;
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool quatroHex(unsigned &u)
    {
        if (!garantir(4))
            return falha(m_fim);
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(m_p[i]);
            if (h < 0)
                return falha(m_p + i);
            u = u * 16 + unsigned(h);
        }
        m_p += 4;
        return true;
    }

    void utf8(unsigned c)
    {
        if (c < 0x80) {
            m_escapado += char(c);
        } else if (c < 0x800) {
            m_escapado += char(0xC0 | (c >> 6));
            m_escapado += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            m_escapado += char(0xE0 | (c >> 12));
            m_escapado += char(0x80 | ((c >> 6) & 0x3F));
            m_escapado += char(0x80 | (c & 0x3F));
        } else {
            m_escapado += char(0xF0 | (c >> 18));
            m_escapado += char(0x80 | ((c >> 12) & 0x3F));
            m_escapado += char(0x80 | ((c >> 6) & 0x3F));
            m_escapado += char(0x80 | (c & 0x3F));
        }
    }

    // A string: a view into the text when it has no escape, else decoded.
    bool texto(std::string_view &saida, EventosJson::Longo tipo = EventosJson::Longo::Texto)
    {
        ++m_p;  // the opening quote
        m_marca = m_p;
        const auto desmarcar = qScopeGuard([this] { m_marca = nullptr; });
        do {
            // Eight bytes at a time while none of them ends the plain run.
            while (m_fim - m_p >= 8) {
                std::uint64_t v;
                std::memcpy(&v, m_p, 8);
                if (temByte(v, '"') | temByte(v, '\\') | temMenorQue(v, 0x20))
                    break;
                m_p += 8;
            }
            while (m_p != m_fim && kSimples[static_cast<unsigned char>(*m_p)])
                ++m_p;
        } while (m_p == m_fim && !excede() && mais());
        if (excede())
            return longo(tipo);
        if (m_p == m_fim)
            return falha(m_fim);
        if (*m_p == '"') {
            saida = std::string_view(m_marca, size_t(m_p - m_marca));
            ++m_p;
            return true;
        }
        m_escapado.assign(m_marca, size_t(m_p - m_marca));
        for (;;) {
            if (excede())
                return longo(tipo);
            if (fim())
                return falha(m_fim);
            const char c = *m_p;
            if (c == '"') {
                ++m_p;
                saida = m_escapado;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return falha(m_p);
            if (c != '\\') {
                m_escapado += c;
                ++m_p;
                continue;
            }
            ++m_p;
            if (fim())
                return falha(m_fim);
            const char e = *m_p++;
            switch (e) {
            case '"': m_escapado += '"'; break;
            case '\\': m_escapado += '\\'; break;
            case '/': m_escapado += '/'; break;
            case 'b': m_escapado += '\b'; break;
            case 'f': m_escapado += '\f'; break;
            case 'n': m_escapado += '\n'; break;
            case 'r': m_escapado += '\r'; break;
            case 't': m_escapado += '\t'; break;
            case 'u': {
                unsigned u = 0;
                if (!quatroHex(u))
                    return false;
                if (u >= 0xD800 && u <= 0xDBFF) {
                    // A high surrogate needs its low half right after it.
                    unsigned baixo = 0;
                    if (!garantir(2) || m_p[0] != '\\' || m_p[1] != 'u')
                        return falha(m_p);
                    m_p += 2;
                    if (!quatroHex(baixo))
                        return false;
                    if (baixo < 0xDC00 || baixo > 0xDFFF)
                        return falha(m_p - 6);
                    u = 0x10000 + ((u - 0xD800) << 10) + (baixo - 0xDC00);
                } else if (u >= 0xDC00 && u <= 0xDFFF) {
                    return falha(m_p - 6);
                }
                utf8(u);
                break;
            }
            default: return falha(m_p - 1);
            }
        }
    }

    const char *m_p = nullptr;
    const char *m_base = nullptr;   // the start of the text, or of the piece held
    const char *m_fim = nullptr;
    const char *m_marca = nullptr;  // the start of the token being read, kept in the piece
    qsizetype m_lidos = 0;          // bytes of the source before m_base
    qsizetype m_erro = -1;
    EventosJson &m_eventos;
    std::string m_escapado;
    const FonteJson *m_fonte = nullptr;
    std::vector<char> m_pedaco;
    bool m_acabou = false;
    qsizetype m_limite;             // bytes of a string or a number, as written
};

} // namespace

qsizetype lerJson(QByteArrayView json, EventosJson &eventos, qsizetype limite)
{
    Analisador a(json, eventos, limite);
    return a.ler() ? -1 : a.posicaoErro();
}

qsizetype lerJson(const FonteJson &fonte, EventosJson &eventos, qsizetype limite)
{
    Analisador a(fonte, eventos, limite);
    return a.ler() ? -1 : a.posicaoErro();
}

} // namespace kolva::banking::cli
