#pragma once
#include <QString>
#include <stdexcept>

namespace kolva::banking {

// Every failure of the slip core: one Portuguese message.
class ErroCobranca : public std::runtime_error {
public:
    explicit ErroCobranca(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const noexcept { return m_mensagem; }

private:
    QString m_mensagem;
};

// A text that should have been a decimal integer (a check-digit routine fed a
// letter, a blank or a separator).
class ErroConversao : public ErroCobranca {
public:
    explicit ErroConversao(const QString &texto)
        : ErroCobranca(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto)) {}
};

} // namespace kolva::banking
