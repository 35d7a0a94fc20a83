/*
 * Turns prepared notifications into database rows: each gets a sequence number, its tags are put
 * into subject and message, and the row is inserted together with the files meant for its
 * recipient. notificar drives this and is where errors are caught; the insert helpers just raise,
 * which makes the atomic block undo its work. Both helpers write through the session picked at
 * construction, a borrowed pointer that has to outlive the writer. The static functions need no
 * session.
 */
#include "framework/notify/TF_NotifyXE.h"

#include "core/Kolva.h"
#include "core/datamodule/GlobalLibrary.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kolva::framework {

namespace {

db::Session &sessaoGlobal()
{
    // Checked here so that a writer built too early raises at once, not when the first row is
    // inserted.
    if (!core::Global_Library || !core::Global_Library->DBXConnection.connected())
        throw db::DbError(QStringLiteral("Conexão DBXConnection não criada"));
    return *core::Global_Library->DBXConnection.session();
}

double comoNumero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toDouble();
}

} // namespace

TF_NotifyXE::TF_NotifyXE() : m_session(&sessaoGlobal()) {}

TF_NotifyXE::TF_NotifyXE(db::Session &session) : m_session(&session) {}

bool TF_NotifyXE::paraDestinatario(const TAnexo &anexo, const TNotificacoes &n)
{
    const double destino = comoNumero(anexo.idEntidade);
    // With an id of 0 or none the file goes to every recipient; with 6 it goes to recipient 6 and
    // is left out for recipient 7.
    return destino == 0 || destino == comoNumero(n.Entidade->idEntidade);
}

void TF_NotifyXE::insereNotificacao(TNotificacoes &n, double id)
{
    db::Session &s = *m_session;
    const QString sql = QStringLiteral(
        "INSERT INTO KOLVA.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO, "
        "REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA) "
        "VALUES (:ID_NOTIFICACAO, :ID_PROCESSO_NOTIFICACAO, :DATA_CRIACAO, :USUARIO_CRIACAO, :TIPO, :REMETENTE, "
        ":DESTINATARIO, :ASSUNTO, :MENSAGEM, 0, :TABELA, :CHAVE, :CODIGO_EMPRESA)");
    db::Params p;
    p.parse(sql);
    p.byName(QStringLiteral("ID_NOTIFICACAO")).setAsFloat(id);
    p.byName(QStringLiteral("ID_PROCESSO_NOTIFICACAO")).setAsFloat(comoNumero(n.idProcesso));
    p.byName(QStringLiteral("DATA_CRIACAO")).setAsDate(s.serverNow().date());
    p.byName(QStringLiteral("USUARIO_CRIACAO")).setAsString(s.user().trimmed());
    p.byName(QStringLiteral("TIPO")).setAsString(QStringLiteral("E"));
    p.byName(QStringLiteral("REMETENTE")).setAsString(n.remetente.toString());
    p.byName(QStringLiteral("DESTINATARIO")).setAsString(n.destinatario.toString());
    // Tags are replaced at insert time, so their values have to be final before this call; n keeps
    // its texts with the tags still in them.
    p.byName(QStringLiteral("ASSUNTO")).setAsString(SubstituiVariavelMensagem(n.Entidade->ListaTags, n.assunto.toString()));
    p.byName(QStringLiteral("MENSAGEM")).setAsString(SubstituiVariavelMensagem(n.Entidade->ListaTags, n.mensagem.toString()));
    p.byName(QStringLiteral("TABELA")).setAsString(n.tabela.toString());
    p.byName(QStringLiteral("CHAVE")).setAsString(n.chave.toString());
    p.byName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(comoNumero(n.codigoEmpresa));
    s.execute(sql, p);
}

void TF_NotifyXE::insereAnexo(double id, const TAnexo &anexo)
{
    QFile arquivo(anexo.caminhoArquivo.toString());
    // Opened before the attachment number is drawn. The error raised here leaves the atomic block
    // in notificar, so the notification row already inserted goes too.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(anexo.caminhoArquivo.toString(), arquivo.errorString())
                                     .toStdString());
    const QByteArray conteudo = arquivo.readAll();
    db::Session &s = *m_session;
    const QString sql = QStringLiteral(
        "INSERT INTO KOLVA.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO) "
        "VALUES (:ID_NOTIFICACAO_ANEXO, :ID_NOTIFICACAO, :ANEXO, :NOME_ARQUIVO)");
    db::Params p;
    p.parse(sql);
    p.byName(QStringLiteral("ID_NOTIFICACAO_ANEXO")).setAsFloat(double(s.nextValue(QStringLiteral("KOLVA.SQ_NOTIFICACAO_ANEXO"))));
    p.byName(QStringLiteral("ID_NOTIFICACAO")).setAsFloat(id);
    p.byName(QStringLiteral("ANEXO")).setAsBlob(conteudo);
    p.byName(QStringLiteral("NOME_ARQUIVO")).setAsString(anexo.nomeArquivo.toString());
    s.execute(sql, p);
}

bool TF_NotifyXE::notificar(const QList<QPair<QString, TNotificacoes *>> &pListaNotificacoes)
{
    bool ultimoOk = false;
    for (const auto &entrada : pListaNotificacoes) {
        TNotificacoes &n = *entrada.second;
        // Cleared first, so a notification that fails does not keep the id of an earlier run.
        n.idNotificacao.clear();
        // The notification and its attachments are queued together or not at
        // all (one without its document would be sent as it is), inside the
        // caller's transaction: what the caller marks as sent is committed
        // with them or undone with them.
        QString falha = QStringLiteral("Erro ao gerar Notificação. Erro: ");
        try {
            const double id = core::ProximoSequencial(*m_session, QStringLiteral("KOLVA.SQ_NOTIFICACAO"));
            // The names of the attachments meant for this recipient.
            QStringList nomes;
            for (const auto &anexo : n.ListaAnexos)
                if (paraDestinatario(anexo.second, n))
                    nomes << anexo.second.nomeArquivo.toString();
            // Has to come before insereNotificacao, which reads the tag values. Two files give
            // "A.PDF; B.PDF", none gives an empty text; the recipient's own tag is overwritten,
            // and without such a tag nothing happens.
            if (TTag *lista = n.Entidade->tag(QStringLiteral("<LISTA_ANEXO>")))
                lista->valor = nomes.join(QStringLiteral("; "));
            m_session->atomically([&] {
                insereNotificacao(n, id);
                // From here on an error belongs to an attachment, so the text shown by the catch
                // below changes with the step.
                falha = QStringLiteral("Erro ao gerar Anexo Notificação. Erro: ");
                for (const auto &anexo : n.ListaAnexos)
                    if (paraDestinatario(anexo.second, n))
                        insereAnexo(id, anexo.second);
            });
            // Set after the block has ended without an error, so a filled id means that the row
            // and its files were all written.
            n.idNotificacao = id;
            ultimoOk = true;
        } catch (const std::exception &e) {
            ultimoOk = false;
            ui::showError(falha + QString::fromUtf8(e.what()));
        }
    }
    return ultimoOk;
}

QString TF_NotifyXE::SubstituiVariavelMensagem(const QList<QPair<QString, TTag>> &ListaTags,
                                               const QString &mensagemOriginal)
{
    QString texto = mensagemOriginal;
    // Each tag works on the result of the one before, so a value that contains the text of a later
    // tag gets that replaced too: the list order matters.
    for (const auto &entrada : ListaTags) {
        const QString variavel = entrada.second.variavel.toString();
        // An empty tag is skipped, as replacing an empty text would put the value between all the
        // characters.
        if (!variavel.isEmpty())
            texto.replace(variavel, entrada.second.valor.toString(), Qt::CaseInsensitive);
    }
    return texto;
}

qint64 TF_NotifyXE::TamanhoArquivoBytes(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    return info.exists() ? info.size() : -1;
}

QString TF_NotifyXE::getTamanhoArquivoFormatado(const QString &Caminho)
{
    // Sizes are 64-bit: a file past 2 GiB is shown in Gb, not as a negative
    // number of bytes.
    const qint64 n = TamanhoArquivoBytes(Caminho);
    // The limits are exclusive: 1048576 bytes still reads 1024 Kb, while 1572864 bytes reads 1.5
    // Mb.
    if (n > 1073741824)
        return rtl::FormatFloat(QStringLiteral("#.## Gb"), double(n) / 1073741824.0);
    if (n > 1048576)
        return rtl::FormatFloat(QStringLiteral("#.## Mb"), double(n) / 1048576.0);
    if (n <= 1024)
        return rtl::FormatFloat(QStringLiteral("#.## bytes"), double(n));
    return rtl::FormatFloat(QStringLiteral("#.## Kb"), double(n) / 1024.0);
}

} // namespace kolva::framework
