#include "banking/TitulosGuardados.h"

#include <bit>
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace kolva::banking {

namespace {

// The text fields: plain texts, short texts and the bank (kept as its code).
template <class T>
constexpr bool kTexto = false;
template <>
constexpr bool kTexto<QString> = true;
template <int N>
constexpr bool kTexto<TextoCurto<N>> = true;
template <>
constexpr bool kTexto<TslBanco> = true;

const QString &texto(const QString &t) { return t; }
template <int N>
const QString &texto(const TextoCurto<N> &t) { return t.texto(); }
const QString &texto(const TslBanco &b) { return b.Codigo(); }

// As Assign would set the field from a field holding `t`.
void definir(QString &campo, const QString &t) { campo = t; }
template <int N>
void definir(TextoCurto<N> &campo, const QString &t) { campo = t; }
void definir(TslBanco &campo, const QString &t) { campo.setCodigo(t); }

// The same text, null or not alike. Most fields of a slip are null, and a
// text repeated from slip to slip is most often the same shared one.
inline bool iguais(const QString &a, const QString &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Fields kept as their bytes: numbers, flags, codes, dates, amounts.
template <class T>
constexpr bool kSimples = std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(quint64);

template <class T>
quint64 bytes(const T &valor)
{
    const auto a = std::bit_cast<std::array<unsigned char, sizeof(T)>>(valor);
    quint64 b = 0;
    std::memcpy(&b, a.data(), sizeof(T));
    return b;
}

template <class T>
T deBytes(quint64 b)
{
    std::array<unsigned char, sizeof(T)> a;
    std::memcpy(a.data(), &b, sizeof(T));
    return std::bit_cast<T>(a);
}

const TslTitulo &tituloNovo()
{
    static const TslTitulo *novo = new TslTitulo;  // never destroyed: read while slips are freed at exit
    return *novo;
}

int contarCampos()
{
    int n = 0;
    TslTitulo::campos([&n](const auto &) { ++n; }, tituloNovo());
    return n;
}

bool presente(const std::array<quint64, TitulosGuardados::kMaximoCampos / 64> &presentes, int campo)
{
    return (presentes[size_t(campo) / 64] >> (campo % 64)) & 1u;
}

} // namespace

// The walk over a hundred fields is the whole cost of keeping a slip, so it
// is flattened into one function. Not under AddressSanitizer: there every
// QString operation of every field, inlined and instrumented, makes one
// function that takes gcc a quarter of an hour to compile, and that build
// is not for speed.
#if defined(__SANITIZE_ADDRESS__)
#define KOLVA_ACHATADO
#else
#define KOLVA_ACHATADO [[gnu::flatten]]
#endif

KOLVA_ACHATADO qsizetype TitulosGuardados::guardar(const TslTitulo &titulo)
{
    static const int campos = contarCampos();
    if (campos > kMaximoCampos)
        throw std::logic_error("a slip has more fields than TitulosGuardados keeps");
    if (m_ultimos.empty())
        m_ultimos.resize(size_t(kMaximoCampos));

    Registro r{m_indicesTextos.size(), m_numeros.size(), m_listas.size(), {}};
    int campo = 0;
    TslTitulo::campos(
        [&](const auto &valor, const auto &novo) {
            using T = std::remove_cvref_t<decltype(valor)>;
            const int k = campo++;
            if constexpr (kTexto<T>) {
                const QString &t = texto(valor);
                if (iguais(t, texto(novo)))
                    return;
                Ultimo &ultimo = m_ultimos[size_t(k)];
                if (ultimo.indice < 0 || !iguais(ultimo.valor, t)) {
                    if (m_textos.size() > std::numeric_limits<quint32>::max())
                        throw std::length_error("too many texts to keep");
                    ultimo.indice = qint64(m_textos.size());
                    ultimo.valor = t;
                    m_textos.push_back(guardarTexto(t));
                }
                m_indicesTextos.push_back(quint32(ultimo.indice));
            } else if constexpr (std::is_same_v<T, QStringList>) {
                if (valor.isEmpty() && novo.isEmpty())
                    return;
                m_listas.push_back(valor);
            } else {
                static_assert(kSimples<T>, "a slip field of a kind TitulosGuardados does not keep");
                const quint64 b = bytes(valor);
                if (b == bytes(novo))
                    return;
                m_numeros.push_back(b);
            }
            r.presentes[size_t(k) / 64] |= quint64(1) << (k % 64);
        },
        titulo, tituloNovo());
    m_registros.push_back(r);
    return qsizetype(m_registros.size()) - 1;
}

TitulosGuardados::Texto TitulosGuardados::guardarTexto(const QString &texto)
{
    if (texto.isNull())
        return Texto{nullptr, -1};
    constexpr qsizetype kBloco = 32768;
    const qsizetype n = texto.size();
    if (n > m_quantosLivres) {
        const qsizetype tamanho = std::max(n, kBloco);
        m_caracteres.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(tamanho)));
        m_livres = m_caracteres.back().get();
        m_quantosLivres = tamanho;
    }
    const Texto t{m_livres, n};
    std::copy_n(texto.utf16(), n, m_livres);
    m_livres += n;
    m_quantosLivres -= n;
    return t;
}

KOLVA_ACHATADO std::unique_ptr<TslTitulo> TitulosGuardados::construir(qsizetype indice) const
{
    if (indice < 0 || size_t(indice) >= m_registros.size())
        throw std::out_of_range("no slip kept at that index");
    const Registro &r = m_registros[size_t(indice)];
    auto titulo = std::make_unique<TslTitulo>();
    size_t textos = r.textos;
    size_t numeros = r.numeros;
    size_t listas = r.listas;
    int campo = 0;
    TslTitulo::campos(
        [&](auto &valor) {
            using T = std::remove_cvref_t<decltype(valor)>;
            if (!presente(r.presentes, campo++))
                return;
            if constexpr (kTexto<T>) {
                definir(valor, feito(m_indicesTextos[textos++]));
            } else if constexpr (std::is_same_v<T, QStringList>) {
                valor = m_listas[listas++];
            } else {
                valor = deBytes<T>(m_numeros[numeros++]);
            }
        },
        *titulo);
    return titulo;
}

const QString &TitulosGuardados::feito(quint32 indice) const
{
    if (m_feitos.size() < m_textos.size())
        m_feitos.resize(m_textos.size());
    QString &f = m_feitos[indice];
    if (!f.isNull())
        return f;
    const Texto t = m_textos[indice];
    if (t.tamanho == 0)
        f = QStringLiteral("");  // empty, not null
    else if (t.tamanho > 0)
        f = QString(reinterpret_cast<const QChar *>(t.dados), t.tamanho);
    return f;
}

void TitulosGuardados::limpar()
{
    *this = TitulosGuardados();  // the memory too
}

} // namespace kolva::banking
