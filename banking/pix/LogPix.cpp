#include "banking/pix/LogPix.h"

#include "platform/rtl/Clock.h"

#include <QFile>
#include <QRegularExpression>

namespace kolva::banking {

QString MascararCredenciais(const QString &texto)
{
    static const QRegularExpression cabecalho(
        QStringLiteral(R"(((?:^|[\r\n])\s*(?:authorization|x-sandbox-token)\s*:)[^\r\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression formulario(QStringLiteral(R"(((?:^|[&?\s])client_secret=)[^&\s]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression json(
        QStringLiteral(R"re(("(?:access_token|refresh_token|client_secret)"\s*:\s*)"(?:[^"\\]|\\.)*")re"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = texto;
    s.replace(cabecalho, QStringLiteral("\\1 ") + MascaraCredencial());
    s.replace(formulario, QStringLiteral("\\1") + MascaraCredencial());
    s.replace(json, QStringLiteral("\\1\"") + MascaraCredencial() + QStringLiteral("\""));
    return s;
}

void AnexarLinhaLog(const QString &arquivo, const QString &linha)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString texto = kolva::rtl::Clock::now().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) +
                          QStringLiteral(" - ") + linha + QStringLiteral("\r\n");
    f.write(texto.toUtf8());
}

} // namespace kolva::banking
