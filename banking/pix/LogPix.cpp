#include "banking/pix/LogPix.h"

#include "platform/rtl/Clock.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kolva::banking {

QString MascararCredenciais(const QString &texto)
{
    // Every rule masks by the credential's name, whatever follows it: a JSON
    // string that the text cuts before its closing quote is masked to the
    // end, so a truncated answer never shows the rest of a token.
    static const QRegularExpression cabecalho(
        QStringLiteral(R"(((?:^|[\r\n])\s*(?:authorization|x-sandbox-token)\s*:)[^\r\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression portador(QStringLiteral(R"((\bbearer\s+)[^\s"',;\\]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression formulario(
        QStringLiteral(R"(((?:^|[&?\s])(?:client_secret|access_token|refresh_token)=)[^&\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    // "name": "value" (the value up to its closing quote or the end of the
    // text), or a bare value up to the next delimiter.
    static const QRegularExpression json(
        QStringLiteral(R"re(((?<!\\)"(?:access_token|refresh_token|client_secret)"\s*:\s*)(?:"(?:[^"\\]|\\.)*(?:"|\\?$)|[^\s,}\]"]+))re"),
        QRegularExpression::CaseInsensitiveOption);
    // The same JSON quoted inside another JSON string: \"name\": \"value\".
    static const QRegularExpression jsonEscapado(
        QStringLiteral(R"re((\\"(?:access_token|refresh_token|client_secret)\\"\s*:\s*)(?:\\"(?:[^"\\]|\\[^"])*(?:\\"|\\?$)|[^\s,}\]"\\]+))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = texto;
    s.replace(cabecalho, QStringLiteral("\\1 ") + MascaraCredencial());
    s.replace(portador, QStringLiteral("\\1") + MascaraCredencial());
    s.replace(formulario, QStringLiteral("\\1") + MascaraCredencial());
    s.replace(json, QStringLiteral("\\1\"") + MascaraCredencial() + QStringLiteral("\""));
    s.replace(jsonEscapado, QStringLiteral("\\1\\\"") + MascaraCredencial() + QStringLiteral("\\\""));
    return s;
}

void AnexarLinhaLog(const QString &arquivo, const QString &linha)
{
    // The log holds payers' names and tax numbers: the owner's only, also
    // when an older file was left readable by others.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0)
        (void)::fchmod(fd, st.st_mode & 0700);
    const QString texto = kolva::rtl::Clock::now().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) +
                          QStringLiteral(" - ") + linha + QStringLiteral("\r\n");
    const QByteArray bytes = texto.toUtf8();
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n <= 0)
            break;  // a failed write is ignored: the log never stops a payment request
        feito += n;
    }
    ::close(fd);
}

} // namespace kolva::banking
