/*
 * Sends messages through CurlMailSender to SMTP servers run on loopback and compares what arrived
 * with what was given. The fixture builds one message with accents, two recipients and two
 * attachments; a server script stores what it receives in a folder, and the tests read it back as
 * JSON, headers and envelope apart. Further tests cover encrypted logins, refusals, a silent
 * server and input rejected before connecting. The address functions and the fake sender are
 * tested without any network.
 */
#include "platform/mail/CurlMailSender.h"
#include "platform/mail/FakeMailSender.h"
#include "tests/support/LoopbackSmtp.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kolva::mail;

namespace {

const QString kScripts = QStringLiteral(KOLVA_MAIL_TEST_DIR);
const QString kUser = QStringLiteral("vendas@kolva.com.br");
const QString kPassword = QStringLiteral("S3nh@ Forte");

// A self-signed certificate for 127.0.0.1, made for this run.
struct Certificate {
    // Paths of the two PEM files, not their contents. The certificate is self-signed, so the same
    // file serves the server as its identity and the client as its trusted authority.
    QString cert, key;
    explicit Certificate(const QTemporaryDir &dir)
        : cert(dir.filePath(QStringLiteral("cert.pem"))), key(dir.filePath(QStringLiteral("key.pem")))
    {
        QProcess openssl;
        // The key has no passphrase, so the server can load it unattended. The address is also
        // given as subjectAltName because TLS clients match an IP address against that entry.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-keyout", key, "-out",
                       cert, "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        // ADD_FAILURE is used because the fatal ASSERT macros return from the function and cannot
        // be used in a constructor.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            ADD_FAILURE() << "openssl: " << openssl.readAllStandardError().toStdString();
    }
};

// aiosmtpd on loopback with this folder's scripts.
struct SmtpServer : ::SmtpServer {
    // Without a certificate both paths are passed empty, which is how the plain mode is started.
    // The leading :: is needed because this struct hides the shared one of the same name.
    SmtpServer(const QString &mode, const QString &dir, const Certificate *certificate = nullptr)
        : ::SmtpServer(kScripts, mode, dir, certificate ? certificate->cert : QString(),
                       certificate ? certificate->key : QString())
    {
    }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The file is closed
// when f goes out of scope, so its bytes are flushed before the path is used.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Two folders keep apart what the test makes (attachments, certificate) and what the server
// stores.
struct MailFixture : ::testing::Test {
    QTemporaryDir dir, inbox;
    QByteArray pdf, sheet;
    MailMessage message;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && inbox.isValid());
        // 7919 is odd, so any 256 consecutive values of i give all 256 byte values: 0, 239, 222
        // and so on. The content thus includes NUL, CR and LF, which would be damaged if it were
        // sent as plain text.
        for (int i = 0; i < 70000; ++i)
            pdf.append(char((i * 7919) % 256)); // every byte value, not text
        sheet = "Código;Descrição\r\n1;Carne bovina congelada\r\n";
        message.from = {kUser, QStringLiteral("Exportação Kolva")};
        message.to = parseAddressList(QStringLiteral("importer@buyer.com; agente@trader.com"));
        // Long and accented, so the header has to be both encoded and folded, and must still come
        // back as one unbroken text.
        message.subject = QStringLiteral("Documentos da Invoice nº 123 — São Paulo, ação imediata, "
                                         "conferir até terça-feira");
        message.body = QStringLiteral("Prezado cliente,\nseguem os documentos de exportação.\n\nAtenção: "
                                      "coração, maçã, pêssego.\nAtt.");
        // The first attachment is sent under a name other than that of its file; the second has an
        // empty name, and the file's own name, planilha.csv, is expected in its place.
        message.attachments = {
            {writeFile(dir, QStringLiteral("relatorio.pdf"), pdf), QStringLiteral("Certificado Sanitário nº 7.pdf")},
            {writeFile(dir, QStringLiteral("planilha.csv"), sheet), QString()},
        };
    }

    // Checks that the server got the message whole.
    void expectDelivered(const SmtpServer &server, int n)
    {
        const QJsonObject m = server.message(n);
        EXPECT_EQ(m.value("subject").toString(), message.subject);
        EXPECT_EQ(m.value("from").toString(), QStringLiteral("Exportação Kolva <vendas@kolva.com.br>"));
        // The list was given with semicolons, but a mail header separates addresses with commas.
        EXPECT_EQ(m.value("to").toString(), QStringLiteral("importer@buyer.com, agente@trader.com"));
        EXPECT_FALSE(m.value("date").toString().isEmpty());
        QString body = m.value("body").toString();
        // SMTP carries lines ending in CRLF, and a line end may be added after the last one. Both
        // are evened out before the comparison with the original body.
        body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        EXPECT_EQ(body.trimmed(), message.body);
        const QJsonArray atts = m.value("attachments").toArray();
        // Fatal, because the lines below index both entries. It leaves only this helper, not the
        // test that called it.
        ASSERT_EQ(atts.size(), 2);
        EXPECT_EQ(atts[0].toObject().value("name").toString(), QStringLiteral("Certificado Sanitário nº 7.pdf"));
        EXPECT_EQ(atts[0].toObject().value("type").toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(atts[0].toObject().value("size").toInt(), pdf.size());
        // Comparing digests proves the content equal without carrying 70000 binary bytes through
        // JSON.
        EXPECT_EQ(atts[0].toObject().value("sha256").toString(), sha256(pdf));
        EXPECT_EQ(atts[1].toObject().value("name").toString(), QStringLiteral("planilha.csv"));
        EXPECT_EQ(atts[1].toObject().value("sha256").toString(), sha256(sheet));
        // The envelope is what the server is told in the SMTP dialogue, apart from the headers:
        // bare addresses with no display names, one entry per recipient.
        const QJsonObject envelope = server.envelope(n);
        EXPECT_EQ(envelope.value("from").toString(), kUser);
        EXPECT_EQ(envelope.value("to").toArray(), QJsonArray({"importer@buyer.com", "agente@trader.com"}));
    }
};

TEST_F(MailFixture, PlainServerGetsTheWholeMessage)
{
    SmtpServer server(QStringLiteral("plain"), inbox.path());
    ASSERT_NE(server.port, 0);
    CurlMailSender sender;
    // Only host and port are given, so the remaining fields keep their defaults; the last check
    // shows that these mean a connection without TLS.
    const SendResult r = sender.send({QStringLiteral("127.0.0.1"), server.port}, message);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(server.received(), 1);
    expectDelivered(server, 0);
    EXPECT_FALSE(server.envelope(0).value("tls").toBool());
}

TEST_F(MailFixture, StartTlsAndImplicitTlsWithLogin)
{
    const Certificate certificate(dir);
    for (const auto &[mode, security] : {std::pair{QStringLiteral("starttls"), Security::StartTls},
                                         std::pair{QStringLiteral("tls"), Security::ImplicitTls}}) {
        // A fresh inbox for each mode, so that one message is expected in both passes and it has
        // index 0.
        QTemporaryDir box;
        SmtpServer server(mode, box.path(), &certificate);
        ASSERT_NE(server.port, 0);
        SmtpAccount account{QStringLiteral("127.0.0.1"), server.port, security, true, kUser, kPassword};
        // Without this the self-signed certificate would be rejected, as the untrusted case of the
        // next test shows.
        account.caFile = certificate.cert;
        const SendResult r = CurlMailSender().send(account, message);
        ASSERT_TRUE(r.ok) << mode.toStdString() << ": " << r.message.toStdString();
        ASSERT_EQ(server.received(), 1) << mode.toStdString();
        expectDelivered(server, 0);
        EXPECT_TRUE(server.envelope(0).value("tls").toBool()) << mode.toStdString();
        EXPECT_TRUE(server.envelope(0).value("authenticated").toBool()) << mode.toStdString();
    }
}

TEST_F(MailFixture, RefusalsGiveTheServersWordsAndNeverThePassword)
{
    const Certificate certificate(dir);
    SmtpServer server(QStringLiteral("starttls"), inbox.path(), &certificate);
    ASSERT_NE(server.port, 0);
    SmtpAccount good{QStringLiteral("127.0.0.1"), server.port, Security::StartTls, true, kUser, kPassword};
    good.caFile = certificate.cert;

    // Each case changes one thing in a working account or message, so the refusal can have only
    // that cause.
    SmtpAccount wrongPassword = good;
    wrongPassword.password = QStringLiteral("senha-errada-123");
    SmtpAccount untrusted = good; // the server's certificate is not trusted
    untrusted.caFile.clear();
    MailMessage refusedRecipient = message;
    refusedRecipient.to = {{QStringLiteral("recusado@buyer.com"), QString()}};

    const struct {
        const char *what;
        SmtpAccount account;
        MailMessage message;
        QString expected;
    } cases[] = {
        {"wrong password", wrongPassword, message, QStringLiteral("recusou o usuário ou a senha")},
        {"untrusted certificate", untrusted, message, QStringLiteral("conexão segura")},
        {"refused recipient", good, refusedRecipient, QStringLiteral("Caixa postal inexistente: recusado@buyer.com")},
    };
    for (const auto &c : cases) {
        const SendResult r = CurlMailSender().send(c.account, c.message);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message.contains(c.expected)) << c.what << ": " << r.message.toStdString();
        // The first check covers the password used in the case. The second looks for a part of the
        // real one, which the wrong-password case does not hold in its account.
        EXPECT_FALSE(r.message.contains(c.account.password)) << c.what;
        EXPECT_FALSE(r.message.contains(QStringLiteral("S3nh@"))) << c.what;
    }
    // The refused recipient gets as far as the SMTP dialogue, yet no message may be stored for it
    // either.
    EXPECT_EQ(server.received(), 0);
}

TEST_F(MailFixture, ServerThatNeverAnswersTimesOut)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one at bind; it has to be read back with
    // getsockname before the account can be filled in.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0); // connections wait in the backlog, never greeted
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    SmtpAccount account{QStringLiteral("127.0.0.1"), ntohs(addr.sin_port)};
    // The connection itself succeeds, since the kernel completes it without accept; what runs out
    // is the wait for the greeting. One second keeps the test short.
    account.timeoutSeconds = 1;
    const SendResult r = CurlMailSender().send(account, message);
    ::close(listener);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Tempo esgotado"))) << r.message.toStdString();
}

TEST_F(MailFixture, BadInputIsRefusedBeforeAnyConnection)
{
    // Nothing listens on the port: a refusal that mentions a connection
    // would show that the input checks were skipped.
    const SmtpAccount account{QStringLiteral("127.0.0.1"), 1};
    // Takes the message by copy, applies the change and returns it, so each case spoils one field
    // and leaves the fixture's message intact for the next.
    auto with = [&](auto change) { MailMessage m = message; change(m); return m; };
    const struct {
        const char *what;
        MailMessage message;
        QString expected;
    } cases[] = {
        {"no recipient", with([](MailMessage &m) { m.to.clear(); }), QStringLiteral("Informe o destinatário")},
        {"header injection", with([](MailMessage &m) { m.to = {{"a@b.com>\r\nBcc: x@y.com", ""}}; }),
         QStringLiteral("Endereço de e-mail inválido")},
        {"two in one", with([](MailMessage &m) { m.to = {{"a@b.com, c@d.com", ""}}; }),
         QStringLiteral("Endereço de e-mail inválido")},
        {"bad sender", with([](MailMessage &m) { m.from = {"vendas", ""}; }),
         QStringLiteral("Endereço do remetente inválido")},
        {"missing file", with([](MailMessage &m) { m.attachments = {{"/nao/existe.pdf", ""}}; }),
         QStringLiteral("não foi encontrado")},
    };
    for (const auto &c : cases) {
        const SendResult r = CurlMailSender().send(account, c.message);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message.contains(c.expected)) << c.what << ": " << r.message.toStdString();
    }
    // An empty host is refused as well, here with an otherwise good message; only the failure is
    // checked, not its wording.
    EXPECT_FALSE(CurlMailSender().send({QString(), 25}, message).ok);
}

TEST(MailAddresses, ListsAsStoredAndPlainAddresses)
{
    // Semicolons and commas both separate, blanks are trimmed and empty pieces dropped: the piece
    // between the comma and the next semicolon and the one after the last semicolon vanish,
    // leaving three addresses.
    const QList<MailAddress> list = parseAddressList(QStringLiteral(" a@b.com;c@d.com.br , ;e@f.org;"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].address, QStringLiteral("c@d.com.br"));
    EXPECT_EQ(list[2].address, QStringLiteral("e@f.org"));
    for (const char *good : {"a@b.com", "nome.sobrenome+tag@empresa.com.br"})
        EXPECT_TRUE(isValidAddress(QString::fromLatin1(good))) << good;
    // Besides malformed addresses, this rejects two addresses in one and a trailing line break,
    // which could otherwise start a new header line.
    for (const char *bad : {"", "a", "a@b", "a b@c.com", "<a@b.com>", "a@b.com\n", "a@@b.com", "a@b.com;c@d.com"})
        EXPECT_FALSE(isValidAddress(QString::fromLatin1(bad))) << bad;
}

TEST(FakeMailSender, RecordsAndAnswers)
{
    FakeMailSender fake;
    MailMessage m;
    m.subject = QStringLiteral("Teste");
    EXPECT_TRUE(fake.send({QStringLiteral("smtp.x.com"), 587}, m).ok);
    // Replaces the default success for the send that follows. That refused send is recorded too,
    // hence the two entries below.
    fake.answer({false, QStringLiteral("550 recusado")});
    EXPECT_EQ(fake.send({}, m).message, QStringLiteral("550 recusado"));
    ASSERT_EQ(fake.sent().size(), 2u);
    EXPECT_EQ(fake.sent()[0].account.port, 587);
    EXPECT_EQ(fake.sent()[0].message.subject, QStringLiteral("Teste"));
}

} // namespace
