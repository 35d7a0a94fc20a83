/*
 * Turns an account and a message into one libcurl SMTP transfer and reports the outcome as a
 * SendResult with a Portuguese text for the user. The checks come first, so a missing host, a bad
 * address or a missing attachment is reported before any connection is made. Next the handle gets
 * the connection options, the envelope, the headers and the MIME parts, and curl_easy_perform
 * carries out the whole conversation. The debug callback runs during that call and leaves the
 * server's refusal in a local string, which the error text then quotes.
 */
#include "platform/mail/CurlMailSender.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <curl/curl.h>

#include <memory>

namespace kolva::mail {

namespace {

// One encoded word holds at most 75 characters: UTF-8 text is cut into
// pieces of up to 45 bytes (60 base64 characters) on character boundaries.
QByteArray encodedWords(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            ascii = false;
    // Plain ASCII goes out unchanged, except when it contains "=?": a mail reader could take that
    // for an encoded word and decode it.
    if (ascii && !text.contains(QLatin1String("=?")))
        return text.toLatin1();
    QList<QByteArray> words;
    QByteArray piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text.at(i));
        // A surrogate pair is converted as one character; each half alone has no valid UTF-8 form.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            ch += text.at(++i);
        const QByteArray bytes = ch.toUtf8();
        // A full piece gives 10 + 60 + 2 = 72 characters with the wrapper, within the limit of 75.
        if (piece.size() + bytes.size() > 45) {
            words << "=?UTF-8?B?" + piece.toBase64() + "?=";
            piece.clear();
        }
        piece += bytes;
    }
    if (!piece.isEmpty())
        words << "=?UTF-8?B?" + piece.toBase64() + "?=";
    // The line break plus blank folds the header; readers drop the white space between
    // neighbouring encoded words, so the text joins up again.
    return words.join("\r\n ");
}

QString oneLine(QString text)
{
    // A line break inside a name or subject would end the header there and turn the rest into
    // another header line. CR LF becomes two blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QByteArray addressHeader(const MailAddress &a)
{
    const QString name = oneLine(a.name).trimmed();
    if (name.isEmpty())
        return a.address.toLatin1();
    return encodedWords(name) + " <" + a.address.toLatin1() + ">";
}

QByteArray addressListHeader(const QList<MailAddress> &list)
{
    QList<QByteArray> parts;
    for (const MailAddress &a : list)
        parts << addressHeader(a);
    return parts.join(", ");
}

// Content-Disposition of an attachment: a plain name quoted, any other in
// RFC 2231 form (UTF-8, percent-encoded), which mail readers decode.
QByteArray disposition(const QString &name)
{
    // A quote or backslash would end or escape the quoted form, so such names take the encoded
    // form too. For example, "relatório 1.pdf" becomes relat%C3%B3rio%201.pdf.
    bool plain = true;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            plain = false;
    if (plain)
        return "Content-Disposition: attachment; filename=\"" + name.toLatin1() + "\"";
    return "Content-Disposition: attachment; filename*=UTF-8''"
           + name.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

struct CurlDeleter {
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime *m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};
using SList = std::unique_ptr<curl_slist, ListDeleter>;

void append(SList &list, const QByteArray &line)
{
    // libcurl copies the line, so callers may pass temporaries. The result is the head of the
    // extended list, usually the same pointer as before; it must be released before the reset, or
    // the reset would free the list just extended.
    curl_slist *grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

// Keeps the server's last refusal (an answer line with a 4xx or 5xx code).
// Only incoming lines are looked at: what we send (the login) never is.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type == CURLINFO_HEADER_IN) {
        // The data has no terminating zero, so the size must be used. A line such as "535 ..." is
        // kept and "250 ..." is ignored; a later refusal overwrites an earlier one.
        const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (line.size() >= 3 && (line.at(0) == QLatin1Char('4') || line.at(0) == QLatin1Char('5'))
            && line.at(1).isDigit() && line.at(2).isDigit())
            *static_cast<QString *>(user) = line;
    }
    return 0;
}

SendResult failure(const QString &text)
{
    return {false, text};
}

} // namespace

SendResult CurlMailSender::send(const SmtpAccount &account, const MailMessage &message)
{
    // Runs once per process, on the first send. The result is remembered, so after a failure later
    // sends fail here as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return failure(QStringLiteral("A biblioteca de e-mail não pôde ser iniciada."));

    if (account.host.trimmed().isEmpty())
        return failure(QStringLiteral("O servidor SMTP não foi informado."));
    if (!isValidAddress(message.from.address))
        return failure(QStringLiteral("Endereço do remetente inválido: \"%1\".").arg(message.from.address));
    // Copy recipients alone are enough for sending.
    if (message.to.isEmpty() && message.cc.isEmpty())
        return failure(QStringLiteral("Informe o destinatário do e-mail."));
    for (const MailAddress &a : message.to + message.cc)
        if (!isValidAddress(a.address))
            return failure(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(a.address));
    for (const MailAttachment &att : message.attachments)
        if (!QFileInfo(att.path).isFile())
            return failure(QStringLiteral("O anexo \"%1\" não foi encontrado.").arg(att.path));

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return failure(QStringLiteral("A biblioteca de e-mail não pôde ser iniciada."));
    CURL *c = curl.get();

    const QString scheme = account.security == Security::ImplicitTls ? QStringLiteral("smtps")
                                                                      : QStringLiteral("smtp");
    // The scheme selects TLS from the first byte (smtps) or a plain start (smtp), which STARTTLS
    // may then upgrade.
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(scheme, account.host.trimmed()).arg(account.port).toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With this level libcurl gives up with CURLE_USE_SSL_FAILED when the server offers no
    // STARTTLS, instead of going on unencrypted.
    if (account.security == Security::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host being contacted.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = account.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    if (account.authenticate) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // Zero would mean no limit to libcurl, hence the minimum of 1. An account value of 60 gives 60
    // seconds in all and 30 to connect; 10 gives 10 for both.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(qMax(1, account.timeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, qMin(30, account.timeoutSeconds))));
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    const QByteArray from = "<" + message.from.address.toLatin1() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // The envelope decides who receives the message; the To and Cc headers below are only shown.
    // libcurl keeps a pointer to this list, not a copy, so it must live until the transfer ends,
    // as must the header list.
    SList recipients;
    for (const MailAddress &a : message.to + message.cc)
        append(recipients, "<" + a.address.toLatin1() + ">");
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    SList headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(headers, "From: " + addressHeader(message.from));
    if (!message.to.isEmpty())
        append(headers, "To: " + addressListHeader(message.to));
    if (!message.cc.isEmpty())
        append(headers, "Cc: " + addressListHeader(message.cc));
    append(headers, "Subject: " + encodedWords(oneLine(message.subject)));
    // The sender passed isValidAddress, so there is exactly one "@" and a domain after it.
    const QString domain = message.from.address.section(QLatin1Char('@'), 1);
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
                        + domain.toLatin1() + ">");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    QString body = message.body;
    // The order matters: CR LF is reduced first, or its CR would count as a second line break.
    // "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray bodyBytes = body.toUtf8();
    curl_mimepart *textPart = curl_mime_addpart(mime.get());
    curl_mime_data(textPart, bodyBytes.constData(), size_t(bodyBytes.size()));
    curl_mime_type(textPart, "text/plain; charset=UTF-8");
    // Keeps accented text within 7-bit characters and short lines, as SMTP servers may require.
    curl_mime_encoder(textPart, "quoted-printable");

    QMimeDatabase types;
    std::vector<QByteArray> keep; // texts the parts point to until the send ends
    for (const MailAttachment &att : message.attachments) {
        const QFileInfo info(att.path);
        const QString name = oneLine(att.name.isEmpty() ? info.fileName() : att.name);
        curl_mimepart *part = curl_mime_addpart(mime.get());
        keep.push_back(QFile::encodeName(info.absoluteFilePath()));
        // Only the path is handed over here; the content is read during the transfer, so the file
        // must still be there then.
        curl_mime_filedata(part, keep.back().constData());
        curl_mime_filename(part, nullptr); // the disposition below names it
        keep.push_back(types.mimeTypeForFile(info).name().toLatin1());
        curl_mime_type(part, keep.back().constData());
        curl_mime_encoder(part, "base64");
        SList partHeaders;
        append(partHeaders, disposition(name));
        // The last argument passes ownership to the part, which is why the list is released and
        // not freed here.
        curl_mime_headers(part, partHeaders.release(), 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    QString refusal;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &refusal);
    // Without verbose mode libcurl does not call the debug function; with the function set,
    // nothing is printed to stderr.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return {true, QString()};

    const QString where = QStringLiteral("%1:%2").arg(account.host.trimmed()).arg(account.port);
    // libcurl does not fill the buffer for every error, so the general text for the code stands in
    // when it is empty.
    QString detail = QString::fromUtf8(error).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(code));
    QString text;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        text = QStringLiteral("Tempo esgotado na comunicação com o servidor de e-mail %1.").arg(where);
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
        text = QStringLiteral("Não foi possível conectar ao servidor de e-mail %1.").arg(where);
        break;
    case CURLE_LOGIN_DENIED:
        text = QStringLiteral("O servidor de e-mail %1 recusou o usuário ou a senha.").arg(where);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
        text = QStringLiteral("A conexão segura com o servidor de e-mail %1 falhou.").arg(where);
        break;
    default:
        text = QStringLiteral("O servidor de e-mail %1 não aceitou a mensagem.").arg(where);
        break;
    }
    // The user sees the general sentence, libcurl's detail in brackets and, when a refusal was
    // caught, the server's line below.
    text += QStringLiteral(" (%1)").arg(detail);
    if (!refusal.isEmpty())
        text += QStringLiteral("\nResposta do servidor: %1").arg(refusal);
    return failure(text);
}

} // namespace kolva::mail
