#pragma once
// "Detalhes  do E-Mail": sends one produced document as the attachment of
// an e-mail typed here, through the SMTP server of the order's company with
// the user's own account (the employee of the database user). When the
// server needs a login the password is asked for, offered from its stored
// (encrypted) form; after the server has accepted the message the stored
// password is kept or cleared as the user chose. The password is never
// written to a log nor shown.
#include "framework/BaseForms.h"

#include <QVariant>

#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace kolva::db { class Query; }
namespace kolva::mail { class MailSender; }

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoDocumentosEmail : public framework::TFilter5 {
    Q_OBJECT
public:
    // codigoEmpresa: the company whose SMTP settings are used; sender: the
    // mail service (the real SMTP sender unless a test gives another).
    TF_OrdemVendaExportacaoDocumentosEmail(const QVariant &codigoEmpresa, mail::MailSender *sender = nullptr,
                                           QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoDocumentosEmail() override;

    QLineEdit *Edit1;      // "Destinatário"
    QLineEdit *Edit2;      // "Assunto"
    QPlainTextEdit *Memo1; // "Corpo"
    db::Query *Q_Dados_Empresa;

    // Full path of the file to attach (set before the dialog is shown).
    QString arquivo;

    void SpeedButton2Click() override;

protected:
    void onShow() override;

private:
    void envia();
    QString campo(const char *nome) const;

    QVariant m_empresa;
    mail::MailSender *m_sender;
    std::unique_ptr<mail::MailSender> m_senderProprio;
    std::unique_ptr<db::Query> m_dados;
    bool GravaSenha = false;
    QString assunto, Senha, Corpo;
};

} // namespace kolva::exportorders
