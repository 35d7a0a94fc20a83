#pragma once
#include <QString>

namespace kolva::banking {

// A short text field that keeps at most N characters: a longer value is cut on
// assignment, as the state abbreviation (2) and postal code (8) fields do.
template <int N>
class TextoCurto {
public:
    TextoCurto() = default;
    TextoCurto(const QString &texto) : m_texto(texto.left(N)) {}  // NOLINT: implicit on purpose
    TextoCurto(const char16_t *texto) : TextoCurto(QString::fromUtf16(texto)) {}  // NOLINT
    TextoCurto &operator=(const QString &texto) { m_texto = texto.left(N); return *this; }

    const QString &texto() const { return m_texto; }
    operator const QString &() const { return m_texto; }  // NOLINT: implicit on purpose
    bool operator==(const TextoCurto &o) const { return m_texto == o.m_texto; }
    static constexpr int tamanhoMaximo = N;

private:
    QString m_texto;
};

using TEstado = TextoCurto<2>;
using TCEP = TextoCurto<8>;

} // namespace kolva::banking
