// "Detalhes  do E-Mail" against a real SMTP server (aiosmtpd on loopback):
// the document arrives with its bytes and the typed texts whole (accents,
// no cut at 255), the password offered and stored as the user chooses, a
// refused send changes nothing in the database, and a database failure
// after a send is not reported as a failed send.
#include "FrameworkFixture.h"

#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentosEmail.h"
#include "framework/BaseForms.h"
#include "ExecutaSql.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/mail/StoredPassword.h"
#include "tests/support/LoopbackSmtp.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace kolva;
using exportorders::TF_OrdemVendaExportacaoDocumentosEmail;

namespace {

// Stored as the user's mail address, offered as the login in the password prompt and expected as
// the sender of the message.
const QString kConta = QStringLiteral("vendas@kolva.com.br");
const QString kSenha = QStringLiteral("S3nh@ Forte"); // the only login the test server takes

// Fixture for the mail dialog. A test starts the loopback server, points the company and the
// user's entity at it with servidor, sends through envia, and then compares the messages shown,
// what the server received and what the entity has stored.
class EmailDocumentosTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        // The base comes first because it opens the session that the helpers write through.
        FrameworkDbTest::SetUp();
        ASSERT_TRUE(inbox.isValid() && arquivos.isValid());
        // The key has to be set before a test calls encryptPassword or the dialog stores or reads
        // a password.
        mail::setPasswordKey(QByteArray(32, 'k'));
        // 131 is odd, so i * 131 modulo 256 takes all 256 values before it repeats: 0, 131, 6 and
        // so on. The 5000 bytes run through them 19 times and more, including zero, CR and LF,
        // which a text transfer would damage.
        for (int i = 0; i < 5000; ++i)
            documento.append(char((i * 131) % 256)); // every byte value
        anexo = arquivos.filePath("relatorio.pdf");
        QFile f(anexo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(documento);
        f.close();
        // The 240 repeated letters take the subject past 255 characters, and being accented they
        // also have to survive the encoding of the header.
        assunto = QStringLiteral("Documentos de exportação — invoice INV-128, São Paulo; ") + QString(240, QChar(u'ç'));
        corpo = QStringLiteral("Prezado importador,\nseguem os documentos do embarque.\nAtenção: coração, maçã, pêssego.");
    }
    void TearDown() override
    {
        // The key is kept outside the fixture, so it is cleared here and does not reach the next
        // test.
        mail::setPasswordKey(QByteArray());
        FrameworkDbTest::TearDown();
    }
    void exec(const QString &sql, const QVariantList &valores = {}) { executaSql(*session, sql, valores); }
    // The company's server is the test server; the user's account is the one it takes.
    void servidor(int porta, bool autentica, bool gravada, const QString &senhaGuardada = QString())
    {
        // The port comes from the running test server. SSL is off because that server is started
        // as "plain".
        exec("UPDATE KOLVA_FIS.EMPRESA SET SMTP = '127.0.0.1', PORTA = :P1, POSSUI_CONEXAO_SEGURA_SSL = 0, "
             "UTILIZA_AUTENTICACAO_SERVIDOR = :P2 WHERE CODIGO_EMPRESA = 1",
             {porta, autentica ? 1 : 0});
        // An empty senhaGuardada is written as NULL, the state of a user who has no password
        // stored.
        exec("UPDATE KOLVA_VEN.ENTIDADE SET E_MAIL = :P1, GRAVAR_SENHA_AUTENTICACAO_MAIL = :P2, "
             "SENHA_AUTENTICACAO_MAIL = :P3 WHERE ID_ENTIDADE = 4",
             {kConta, gravada ? 1 : 0, senhaGuardada.isEmpty() ? QVariant() : QVariant(senhaGuardada)});
    }
    // GRAVAR_SENHA_AUTENTICACAO_MAIL and SENHA_AUTENTICACAO_MAIL of the user's entity.
    std::pair<int, QString> guardado()
    {
        const QVariantList e = entidade();
        return {e[0].toInt(), e[1].toString()};
    }
    // Gives the raw values, so that a test can tell NULL from an empty text; guardado turns them
    // into a number and a text and loses that difference.
    QVariantList entidade()
    {
        return {session->scalar("SELECT GRAVAR_SENHA_AUTENTICACAO_MAIL FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = 4"),
                session->scalar("SELECT SENHA_AUTENTICACAO_MAIL FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = 4")};
    }
    // Types the message and presses "&OK"; `senha` answers the password
    // prompt (checked first by `confere`) unless the server needs no login.
    void envia(const QString &destinatario, const std::function<void(framework::TF_AutenticaSenha &)> &senha)
    {
        TF_OrdemVendaExportacaoDocumentosEmail dialogo(1);
        dialogo.arquivo = anexo;
        // Two levels of handlers: the outer one types the message, and just before "&OK" it queues
        // the inner one, which answers the prompt that the click opens. With a null senha no inner
        // handler is queued, as no prompt is expected.
        script.onModal([&](QDialog &d) {
            showActive(d);
            dialogo.Edit1->setText(destinatario);
            dialogo.Edit2->setText(assunto);
            dialogo.Memo1->setPlainText(corpo);
            if (senha)
                script.onModal([&](QDialog &p) { senha(dynamic_cast<framework::TF_AutenticaSenha &>(p)); });
            dialogo.SpeedButton2->click();
        });
        ui::interaction().showModal(dialogo);
    }
    // The messages add up over a test until script.clear(), so a test that sends more than once
    // has to allow for the earlier ones.
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }

    // inbox is the folder handed to the test server, arquivos holds the file to attach. Both are
    // removed with the fixture.
    QTemporaryDir inbox, arquivos;
    QByteArray documento;
    QString anexo, assunto, corpo;
};

TEST_F(EmailDocumentosTest, TheDocumentArrivesWholeAndTheRememberedPasswordIsStored)
{
    SmtpServer server(KOLVA_MAIL_SCRIPTS, "plain", inbox.path());
    ASSERT_GT(server.port, 0);
    // Login is required and no password is remembered, so the prompt must come with an empty
    // password and the box not ticked.
    servidor(server.port, true, false);
    envia("importer@buyer.com", [&](framework::TF_AutenticaSenha &p) {
        EXPECT_EQ(p.edtEmail->text(), kConta);
        EXPECT_FALSE(p.cbGravaSenha->isChecked());
        EXPECT_TRUE(p.edtSenha->text().isEmpty());
        EXPECT_EQ(p.edtSenha->echoMode(), QLineEdit::Password);
        p.edtSenha->setText(kSenha);
        p.cbGravaSenha->setChecked(true);
        p.B_Confirma->click();
    });
    EXPECT_EQ(textos(), QStringList({"E-mail enviado com sucesso..."}));
    // Asserted before message(0) and envelope(0) are read.
    ASSERT_EQ(server.received(), 1);
    const QJsonObject m = server.message(0);
    EXPECT_EQ(m.value("subject").toString(), assunto); // accents kept, longer than 255
    EXPECT_GT(assunto.size(), 255);
    QString texto = m.value("body").toString();
    // Mail travels with CRLF line ends, so they are turned back before the comparison, and
    // trimmed() drops a line end added after the text.
    texto.replace("\r\n", "\n");
    EXPECT_EQ(texto.trimmed(), corpo);
    EXPECT_EQ(m.value("from").toString(), QStringLiteral("João da Silva <%1>").arg(kConta));
    EXPECT_EQ(m.value("to").toString(), "importer@buyer.com");
    const QJsonArray anexos = m.value("attachments").toArray();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].toObject().value("name").toString(), "relatorio.pdf");
    // Comparing the hash with that of the original covers all 5000 bytes, so a single changed or
    // missing one would show.
    EXPECT_EQ(anexos[0].toObject().value("sha256").toString(),
              QString::fromLatin1(QCryptographicHash::hash(documento, QCryptographicHash::Sha256).toHex()));
    EXPECT_TRUE(server.envelope(0).value("authenticated").toBool());

    // Stored encrypted, never in the clear.
    const QVariantList e = entidade();
    EXPECT_EQ(e[0].toInt(), 1);
    EXPECT_TRUE(e[1].toString().startsWith("v1:"));
    EXPECT_NE(e[1].toString(), kSenha);
    // Decrypting gives the typed password back, so the stored text is usable for the next prompt
    // and not just different from it.
    EXPECT_EQ(mail::decryptPassword(e[1].toString()), kSenha);
}

TEST_F(EmailDocumentosTest, ARefusedSendShowsItsProblemAndChangesNothing)
{
    SmtpServer server(KOLVA_MAIL_SCRIPTS, "plain", inbox.path());
    const QString guardada = mail::encryptPassword(kSenha);
    // Two ways to be refused: a recipient the server rejects although the login is right, and a
    // good recipient with a wrong password.
    const struct {
        const char *destinatario;
        QString senha;
    } casos[] = {{"recusado@buyer.com", kSenha}, {"importer@buyer.com", QStringLiteral("senha errada")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.destinatario);
        // Clears the messages of the case before, as each case expects exactly one.
        script.clear();
        servidor(server.port, true, true, guardada);
        envia(QString::fromUtf8(c.destinatario), [&](framework::TF_AutenticaSenha &p) {
            // The stored password is offered with "Lembrar Senha" ticked.
            EXPECT_TRUE(p.cbGravaSenha->isChecked());
            EXPECT_EQ(p.edtSenha->text(), kSenha);
            // Unticking asks for the stored password to be forgotten. The check at the end expects
            // it unchanged, which shows that the choice is saved only after a successful send.
            p.cbGravaSenha->setChecked(false);
            p.edtSenha->setText(c.senha);
            p.B_Confirma->click();
        });
        const QStringList t = textos();
        ASSERT_EQ(t.size(), 1);
        EXPECT_TRUE(t[0].startsWith("Problemas no envio do e-mail...")) << t[0].toStdString();
        // The server's answer is shown to the user, but the typed password must not appear in it.
        EXPECT_FALSE(t[0].contains(c.senha));
        EXPECT_EQ(server.received(), 0);
        // Compares the encrypted text itself, so storing the same password again under another
        // encrypted text would show too.
        EXPECT_EQ(guardado(), std::make_pair(1, guardada));
    }
}

TEST_F(EmailDocumentosTest, CancellingThePasswordSendsNothingAndAServerWithoutLoginClearsTheStoredOne)
{
    SmtpServer server(KOLVA_MAIL_SCRIPTS, "plain", inbox.path());
    const QString guardada = mail::encryptPassword(kSenha);
    servidor(server.port, true, true, guardada);
    // Leaving the prompt with B_Sair ends the send quietly: no message, nothing received and the
    // stored password as it was.
    envia("importer@buyer.com", [&](framework::TF_AutenticaSenha &p) { p.B_Sair->click(); });
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(server.received(), 0);
    EXPECT_EQ(guardado(), std::make_pair(1, guardada));

    // The same user and stored password, but the server now asks for no login. The successful send
    // then clears both the flag and the password.
    servidor(server.port, false, true, guardada);
    envia("importer@buyer.com", nullptr); // no prompt
    EXPECT_EQ(textos(), QStringList({"E-mail enviado com sucesso..."}));
    // Still 1 in all, since the cancelled attempt delivered nothing.
    EXPECT_EQ(server.received(), 1);
    EXPECT_FALSE(server.envelope(0).value("authenticated").toBool());
    const QVariantList e = entidade();
    EXPECT_EQ(e[0].toInt(), 0);
    // The column must be NULL and not an empty text, hence the raw values from entidade.
    EXPECT_TRUE(e[1].isNull());
}

TEST_F(EmailDocumentosTest, ADatabaseFailureAfterTheSendIsNotReportedAsAFailedSend)
{
    SmtpServer server(KOLVA_MAIL_SCRIPTS, "plain", inbox.path());
    servidor(server.port, true, false);
    // From here on each UPDATE of a row in ENTIDADE fails. The trigger is created after servidor,
    // which has to update that table itself.
    exec("CREATE TRIGGER KOLVA_VEN.TRG_ENTIDADE_BLOQUEADA BEFORE UPDATE ON ENTIDADE "
         "BEGIN SELECT RAISE(ABORT, 'cadastro bloqueado'); END");
    envia("importer@buyer.com", [&](framework::TF_AutenticaSenha &p) {
        p.edtSenha->setText(kSenha);
        // The tick makes the dialog store the password after the send, and that is the write the
        // trigger stops.
        p.cbGravaSenha->setChecked(true);
        p.B_Confirma->click();
    });
    // The message went out before the write failed. Reporting a failed send would lead the user to
    // send it a second time.
    EXPECT_EQ(server.received(), 1);
    const QStringList t = textos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].startsWith("O e-mail foi enviado, mas não foi possível gravar a senha")) << t[0].toStdString();
    // The reason given by the database is part of the message, so the user learns why the password
    // was not kept.
    EXPECT_TRUE(t[0].contains("cadastro bloqueado"));
    EXPECT_FALSE(t[0].contains("Problemas no envio"));
    EXPECT_FALSE(t[0].contains(kSenha));
    // Shown as an error although the mail was sent, because a part of what the user asked for was
    // not done.
    EXPECT_EQ(script.messages()[0].kind, ui::MessageKind::Error);
}

} // namespace
