#pragma once
// The notification writer: queues prepared notifications as rows of
// KOLVA.NOTIFICACAO (type "E", not yet sent) with their attachments in
// KOLVA.NOTIFICACAO_ANEXO, for the enterprise application to send. It works
// on the module's own connection and is never shown.
//
//   TF_NotifyXE writer;                       // on Global_Library's connection
//   QList<QPair<QString, TNotificacoes *>> lista{{chave, &notificacao}};
//   if (!writer.notificar(lista)) ...         // each failure was shown already
#include "framework/notify/Notificacoes.h"

#include <QList>
#include <QPair>
#include <QString>

namespace kolva::db { class Session; }

namespace kolva::framework {

class TF_NotifyXE {
public:
    // On the session of Global_Library's DBXConnection (raises without one).
    TF_NotifyXE();
    explicit TF_NotifyXE(db::Session &session);

    // Queues every notification of the list, in order: each with its
    // attachments for its recipient, all of them or nothing, in the caller's
    // transaction (committed with it, undone with it; outside one, committed
    // at once). A failure is shown, nothing of that notification stays, and
    // the next one is tried. True when the last one was queued whole; false
    // for an empty list.
    bool notificar(const QList<QPair<QString, TNotificacoes *>> &pListaNotificacoes);

    // Every tag's text replaced, letter case ignored, tag after tag.
    static QString SubstituiVariavelMensagem(const QList<QPair<QString, TTag>> &ListaTags,
                                             const QString &mensagemOriginal);
    // The file's size as "12.5 Kb", "1024 bytes", "2.1 Mb" or "1.02 Gb".
    static QString getTamanhoArquivoFormatado(const QString &Caminho);
    // The file's size in bytes; -1 when it is not found.
    static qint64 TamanhoArquivoBytes(const QString &arquivo);

private:
    static bool paraDestinatario(const TAnexo &anexo, const TNotificacoes &n);
    void insereNotificacao(TNotificacoes &n, double id);
    void insereAnexo(double id, const TAnexo &anexo);

    db::Session *m_session;
};

} // namespace kolva::framework
