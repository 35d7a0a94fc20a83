/*
 * Collects recipient, subject and body and sends one file through the company's mail server.
 * Showing the dialog loads a row that joins the company's settings with the sender's account, and
 * envia reads it through campo. Confirming runs login, message building, checks, sending and the
 * password update in that order, and a step that fails ends the sequence. The password is
 * therefore stored only after a successful send. The caller sets arquivo beforehand, and the
 * outcome is shown to the user instead of being returned.
 */
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentosEmail.h"

#include "core/Kolva.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/mail/CurlMailSender.h"
#include "platform/mail/StoredPassword.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kolva::exportorders {

namespace {

// The company's SMTP settings and the sender's account: the entity of the
// employee whose user is the database user.
const char *const kDadosEmpresa =
    "/*PRG# 7522*/ SELECT E.CODIGO_EMPRESA, E.SMTP AS HOST_SMTP, E.SMTP AS HOST_POP3, E.PORTA AS PORTA_SMTP, "
    "E.POP3 AS PORTA_POP3, E.POSSUI_CONEXAO_SEGURA_SSL, E.UTILIZA_AUTENTICACAO_SERVIDOR, E.E_MAIL, "
    "E.FONE AS FONE_EMPRESA, E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA, E.ENDERECO || ' ' || E.NUMERO AS ENDERECO_EMPRESA, "
    "EN.SENHA_AUTENTICACAO_MAIL AS SENHA_AUTENTICACAO, EN.GRAVAR_SENHA_AUTENTICACAO_MAIL AS GRAVAR_SENHA_AUTENTICACAO, "
    "EN.ID_ENTIDADE, EN.NOME AS NOME_FUNCIONARIO, EN.E_MAIL AS E_MAIL_FUNCIONARIO "
    "FROM KOLVA_FIS.EMPRESA E "
    "LEFT JOIN KOLVA_RH.FUNCIONARIO F ON UPPER(F.USUARIO) = UPPER(:USUARIO) "
    "LEFT JOIN KOLVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE "
    "WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA";

} // namespace

// The query is only prepared here; onShow fills its parameters and opens it.
TF_OrdemVendaExportacaoDocumentosEmail::TF_OrdemVendaExportacaoDocumentosEmail(const QVariant &codigoEmpresa,
                                                                               mail::MailSender *sender, QWidget *parent)
    : TFilter5(parent), m_empresa(codigoEmpresa), m_sender(sender), m_dados(std::make_unique<db::Query>())
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDocumentosEmail"));
    setWindowTitle(QStringLiteral("Detalhes  do E-Mail"));
    // m_sender is a plain pointer in both cases. A sender passed in stays the caller's and must
    // outlive the dialog, while the default one is owned by m_senderProprio.
    if (!m_sender) {
        m_senderProprio = std::make_unique<mail::CurlMailSender>();
        m_sender = m_senderProprio.get();
    }
    Q_Dados_Empresa = m_dados.get();
    Q_Dados_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Dados_Empresa->sql().setText(QString::fromUtf8(kDadosEmpresa));

    auto *form = new QFormLayout(clientArea());
    Edit1 = new QLineEdit(clientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Addresses are typed in lower case.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText does not emit textEdited, so this does not call itself again, but it does move
        // the cursor to the end. The position is put back so that a capital typed in the middle,
        // as in "ana@Mail", does not throw the cursor to the end of the address.
        if (t != t.toLower()) {
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toLower());
            Edit1->setCursorPosition(pos);
        }
    });
    Edit2 = new QLineEdit(clientArea());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Memo1 = new QPlainTextEdit(clientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    form->addRow(QStringLiteral("Destinatário"), Edit1);
    form->addRow(QStringLiteral("Assunto"), Edit2);
    form->addRow(QStringLiteral("Corpo"), Memo1);
    resize(560, 360);
}

TF_OrdemVendaExportacaoDocumentosEmail::~TF_OrdemVendaExportacaoDocumentosEmail()
{
    m_dados->close();
}

// Gives an empty string when the query is closed or has no row, so a company that is not found
// needs no special case: the port reads as 0, the flags as off, and the empty host makes envia
// refuse to send.
QString TF_OrdemVendaExportacaoDocumentosEmail::campo(const char *nome) const
{
    if (!Q_Dados_Empresa->active() || Q_Dados_Empresa->isEmpty())
        return QString();
    return Q_Dados_Empresa->fieldByName(QLatin1String(nome)).asString();
}

// Loads the settings anew at each showing, so changed company or employee data is picked up. Only
// the body is cleared; recipient and subject are left as they are.
void TF_OrdemVendaExportacaoDocumentosEmail::onShow()
{
    Q_Dados_Empresa->close();
    Q_Dados_Empresa->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(m_empresa);
    Q_Dados_Empresa->paramByName(QStringLiteral("USUARIO")).setAsString(core::BuscaUsuarioBanco().trimmed());
    Q_Dados_Empresa->open();
    Memo1->clear();
    Edit1->setFocus();
}

void TF_OrdemVendaExportacaoDocumentosEmail::SpeedButton2Click()
{
    TFilter5::SpeedButton2Click(); // the dialog closes when this step ends, whatever its outcome
    envia();
}

// Sends the message and then records the password choice. It reads the edit fields directly, so it
// must run while the dialog object still exists, even though the base step has already run.
void TF_OrdemVendaExportacaoDocumentosEmail::envia()
{
    GravaSenha = campo("GRAVAR_SENHA_AUTENTICACAO").toInt() == 1;
    bool legivel = true;
    Senha = mail::decryptPassword(campo("SENHA_AUTENTICACAO"), &legivel); // unreadable: typed again
    const bool autentica = campo("UTILIZA_AUTENTICACAO_SERVIDOR").toInt() == 1;
    if (autentica) {
        framework::TF_AutenticaSenha prompt;
        prompt.edtEmail->setText(campo("E_MAIL_FUNCIONARIO"));
        prompt.cbGravaSenha->setChecked(GravaSenha);
        // The stored password is offered only if the employee chose to keep it; otherwise the
        // field is left for typing.
        if (GravaSenha)
            prompt.edtSenha->setText(Senha);
        prompt.Autenticou = false;
        ui::interaction().showModal(prompt);
        // Leaving the prompt without confirming ends everything quietly: nothing is sent and the
        // stored password is not touched.
        if (!prompt.Autenticou)
            return;
        GravaSenha = prompt.cbGravaSenha->isChecked();
        Senha = prompt.edtSenha->text();
    } else {
        GravaSenha = false;
    }
    assunto = Edit2->text();
    Corpo = Memo1->toPlainText();

    mail::SmtpAccount conta;
    conta.host = campo("HOST_SMTP").trimmed();
    conta.port = campo("PORTA_SMTP").toInt();
    // An empty or non-numeric port becomes 0 through toInt and falls back to 25, the standard SMTP
    // port.
    if (conta.port <= 0)
        conta.port = 25;
    // Port 465 expects TLS from the first byte, while other ports start in plain text and switch:
    // with the flag at 1, 465 gives ImplicitTls and 587 or the fallback 25 gives StartTls. Without
    // the flag the account keeps its default security.
    if (campo("POSSUI_CONEXAO_SEGURA_SSL").toInt() == 1)
        conta.security = conta.port == 465 ? mail::Security::ImplicitTls : mail::Security::StartTls;
    conta.authenticate = autentica;
    // The employee's address serves both as login name and as the From address, so an employee
    // without one cannot send even where no login is needed.
    conta.user = campo("E_MAIL_FUNCIONARIO").trimmed();
    conta.password = Senha;
    mail::MailMessage m;
    m.from = {conta.user, campo("NOME_FUNCIONARIO").trimmed()};
    m.to = mail::parseAddressList(Edit1->text());
    m.subject = assunto;
    m.body = Corpo;
    m.attachments = {{arquivo, QString()}};

    // The checks run in order and only the first problem is reported. They set just the message
    // and so depend on SendResult starting with ok false; send is reached only when host, user,
    // recipient and file are all present.
    mail::SendResult r;
    if (conta.host.isEmpty() || conta.user.isEmpty())
        r.message = QStringLiteral("Servidor de e-mail da empresa ou e-mail do funcionário não cadastrado.");
    else if (m.to.isEmpty())
        r.message = QStringLiteral("Informe o destinatário.");
    else if (!QFileInfo::exists(arquivo))
        r.message = QStringLiteral("Arquivo do documento não encontrado: ") + QFileInfo(arquivo).fileName();
    else
        r = m_sender->send(conta, m);
    // Returning here skips the update, so a password the server rejected does not replace the
    // stored one.
    if (!r.ok) {
        ui::showError(QStringLiteral("Problemas no envio do e-mail...\n") + r.message);
        return;
    }

    // The message has gone: a failure from here on must not read as a failed send.
    try {
        db::Params p;
        p.add(QStringLiteral("GRAVAR")).setAsInteger(GravaSenha ? 1 : 0);
        // Without the person's consent the column is set to null, so that no old password stays
        // behind beside a flag of 0.
        if (GravaSenha)
            p.add(QStringLiteral("SENHA")).setAsString(mail::encryptPassword(Senha));
        else
            p.add(QStringLiteral("SENHA")).setNull(db::FieldType::String);
        // This id belongs to a real row: the user address checked before sending comes from the
        // same joined ENTIDADE row, so a database user with no linked employee never gets this
        // far.
        p.add(QStringLiteral("ID_ENTIDADE")).setValue(Q_Dados_Empresa->fieldByName(QStringLiteral("ID_ENTIDADE")).value());
        core::sessaoDataBase().execute(QStringLiteral("UPDATE KOLVA_VEN.ENTIDADE SET GRAVAR_SENHA_AUTENTICACAO_MAIL = :GRAVAR, "
                                                      "SENHA_AUTENTICACAO_MAIL = :SENHA WHERE ID_ENTIDADE = :ID_ENTIDADE"),
                                       p);
    } catch (const std::exception &e) {
        ui::showError(QStringLiteral("O e-mail foi enviado, mas não foi possível gravar a senha no cadastro do "
                                     "funcionário: %1\nNão envie o e-mail de novo.")
                          .arg(QString::fromUtf8(e.what())));
        return;
    }
    ui::showInformation(QStringLiteral("E-mail enviado com sucesso..."));
}

} // namespace kolva::exportorders
