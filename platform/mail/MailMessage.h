#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace kolva::mail {

struct MailAddress {
    QString address; // user@example.com
    QString name;    // shown name, may be empty
};

struct MailAttachment {
    QString path; // the file to attach
    QString name; // the name the recipient sees; empty: the file's own name
};

// One e-mail: UTF-8 subject, plain-text body and attachment names.
struct MailMessage {
    MailAddress from;
    QList<MailAddress> to;
    QList<MailAddress> cc;
    QString subject;
    QString body;
    QList<MailAttachment> attachments;
};

// Addresses typed or stored as one text, separated by ";" or "," (the way
// the enterprise database joins an entity's addresses); blanks are dropped.
QList<MailAddress> parseAddressList(const QString &text);

// Whether a text is one plain address (no name, no blanks, one "@", no line
// breaks or brackets that could add headers or recipients).
bool isValidAddress(const QString &address);

enum class Security { None, StartTls, ImplicitTls };

// How to reach the company's SMTP server.
struct SmtpAccount {
    QString host;
    int port = 25;
    Security security = Security::None;
    bool authenticate = false;
    QString user;
    QString password;        // never logged or shown
    int timeoutSeconds = 60; // for the whole conversation
    QString caFile;          // extra trusted certificate(s) in PEM; empty: the system's
};

struct SendResult {
    bool ok = false;
    QString message; // why it failed, with the server's own answer when it gave one
};

// Sends e-mail. The real one talks SMTP (CurlMailSender); tests use FakeMailSender.
class MailSender {
public:
    virtual ~MailSender() = default;
    // Succeeds only when the server accepted the message for delivery.
    virtual SendResult send(const SmtpAccount &account, const MailMessage &message) = 0;
};

} // namespace kolva::mail
