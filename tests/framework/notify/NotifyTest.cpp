// The notification writer on a stand-in database: rows queued with their
// tags replaced and their attachments, failures shown and skipped.
#include "framework/notify/TF_NotifyXE.h"

#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;
using framework::TAnexo;
using framework::TF_NotifyXE;
using framework::TNotificacoes;

namespace {

// Gives each test a new demo database in a temporary folder and catches messages in script instead
// of showing them. The order of the fields matters, as they are destroyed in reverse: scope goes
// before the script it refers to, and session lets go of the database before dir removes the
// folder.
class NotifyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_TRUE(dir.isValid());
        session = kolva::test::createDemoDatabase(dir.path());
    }
    // The file is closed when f goes out of scope, so the content is written out before the caller
    // uses the path.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString path = dir.filePath(nome);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return path;
    }
    // Runs a query for a single value. The values are bound by position, in the order in which
    // parse() finds the parameters, so there must not be more values than parameters.
    QVariant valor(const QString &sql, const QVariantList &valores = {})
    {
        db::Params p;
        p.parse(sql);
        for (int i = 0; i < valores.size(); ++i)
            p[i].setValue(valores[i]);
        return session->scalar(sql, p);
    }
    // A notification to one entity, its subject and message with tags.
    static std::unique_ptr<TNotificacoes> nova(const QString &chave, int entidade, const QString &mensagem)
    {
        auto n = std::make_unique<TNotificacoes>();
        n->chave = chave;
        n->tabela = QStringLiteral("KOLVA_MAT.ORDEM_COMPRA");
        n->remetente = QStringLiteral("compras@boavista.example");
        n->destinatario = QStringLiteral("a@x.example;b@x.example");
        // Two spellings of one tag: with the key 102 the subject must become "Pedido 102 / 102".
        n->assunto = QStringLiteral("Pedido <NUMERO> / <numero>");
        n->mensagem = mensagem;
        n->codigoEmpresa = 1;
        n->idProcesso = 2;
        n->Entidade->idEntidade = entidade;
        // Registered with an empty value; the writer puts the names of the entity's attachments in
        // its place.
        n->Entidade->adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QString());
        n->Entidade->adicionarTag(QStringLiteral("<NUMERO>"), chave);
        return n;
    }
    // Names of the attachments stored for a key, in the order they were inserted: the inner SELECT
    // sorts by id before the names are joined with commas. The check for empty text is needed
    // because splitting an empty string gives a list with one empty entry, not an empty list.
    QStringList anexosDe(const QString &chave)
    {
        const QString lista = valor(QStringLiteral("SELECT GROUP_CONCAT(NOME_ARQUIVO, ',') FROM (SELECT A.NOME_ARQUIVO FROM "
                                                   "KOLVA.NOTIFICACAO_ANEXO A JOIN KOLVA.NOTIFICACAO N ON "
                                                   "N.ID_NOTIFICACAO = A.ID_NOTIFICACAO WHERE N.CHAVE = :C "
                                                   "ORDER BY A.ID_NOTIFICACAO_ANEXO)"),
                                    {chave})
                                  .toString();
        return lista.isEmpty() ? QStringList() : lista.split(u',');
    }

    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
};

} // namespace

TEST_F(NotifyTest, SizesAreFormattedInTheirUnit)
{
    // The limits are exclusive: 1024 is still in bytes and 1025 is the first in Kb, just as
    // 1048576 is "1024 Kb" and 1048577 is "1 Mb". Decimals use a comma and vanish when zero: 1536
    // / 1024 gives "1,5 Kb", 1025 / 1024 gives "1 Kb". For 0 no digit is written, only the unit.
    // LL is needed because three times 1073741824 does not fit in 32 bits.
    struct Caso {
        qint64 bytes;
        const char *esperado;
    } casos[] = {
        {0, " bytes"}, {1024, "1024 bytes"}, {1025, "1 Kb"}, {1536, "1,5 Kb"},
        {1048576, "1024 Kb"}, {1048577, "1 Mb"}, {3LL * 1073741824, "3 Gb"},
    };
    for (const Caso &c : casos) {
        const QString path = dir.filePath(QStringLiteral("f%1").arg(c.bytes));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(c.bytes)); // sparse: no disk used
        f.close();
        EXPECT_EQ(TF_NotifyXE::TamanhoArquivoBytes(path), c.bytes);
        EXPECT_EQ(TF_NotifyXE::getTamanhoArquivoFormatado(path), QString::fromLatin1(c.esperado)) << c.bytes;
        QFile::remove(path);
    }
    // A missing file gives -1 rather than an error, and the formatted size passes that number on.
    EXPECT_EQ(TF_NotifyXE::TamanhoArquivoBytes(dir.filePath(QStringLiteral("nao-existe"))), -1);
    EXPECT_EQ(TF_NotifyXE::getTamanhoArquivoFormatado(dir.filePath(QStringLiteral("nao-existe"))), QStringLiteral("-1 bytes"));
}

TEST_F(NotifyTest, TagsAreReplacedEverywhereIgnoringCaseOneAfterTheOther)
{
    framework::TEntidade e;
    // The value contains another tag. Tags are applied in the order they were added, so <NOME>
    // first becomes "<CIDADE> Ltda" and the next tag turns that into "Bagé Ltda"; added the other
    // way round, <CIDADE> would be left in the text.
    e.adicionarTag(QStringLiteral("<NOME>"), QStringLiteral("<CIDADE> Ltda"));
    e.adicionarTag(QStringLiteral("<cidade>"), QStringLiteral("Bagé"));
    // A null value removes the tag and leaves nothing in its place.
    e.adicionarTag(QStringLiteral("<VAZIA>"), QVariant());
    EXPECT_EQ(TF_NotifyXE::SubstituiVariavelMensagem(e.ListaTags, QStringLiteral("<nome>, <Nome> e <CIDADE>.<vazia>|")),
              QStringLiteral("Bagé Ltda, Bagé Ltda e Bagé.|"));
    EXPECT_EQ(TF_NotifyXE::SubstituiVariavelMensagem(e.ListaTags, QStringLiteral("sem tags")), QStringLiteral("sem tags"));
}

TEST_F(NotifyTest, EachRecipientGetsItsAttachmentsAndTheirNames)
{
    // The two files differ in content, so the stored bytes show which one was saved.
    const QString a = arquivo(QStringLiteral("todos.pdf"), QByteArray("%PDF-todos"));
    const QString b = arquivo(QStringLiteral("so-dois.pdf"), QByteArray("%PDF-dois"));
    auto n1 = nova(QStringLiteral("101"), 1, QStringLiteral("Anexos: <LISTA_ANEXO>."));
    auto n2 = nova(QStringLiteral("102"), 2, QStringLiteral("Anexos: <lista_anexo>."));
    auto n3 = nova(QStringLiteral("103"), 3, QStringLiteral("Sem lista."));
    for (TNotificacoes *n : {n1.get(), n2.get(), n3.get()}) {
        n->ListaAnexos.append({QStringLiteral("todos.pdf"), TAnexo{QStringLiteral("todos.pdf"), a, QString(), 0}});
        n->ListaAnexos.append({QStringLiteral("so-dois.pdf"), TAnexo{QStringLiteral("so-dois.pdf"), b, QString(), 2}});
    }
    TF_NotifyXE writer(*session);
    EXPECT_TRUE(writer.notificar({{QStringLiteral("101"), n1.get()}, {QStringLiteral("102"), n2.get()},
                                  {QStringLiteral("103"), n3.get()}}));
    EXPECT_TRUE(script.messages().empty());

    // A column name cannot be a bound parameter, so it is put into the text; the key is bound.
    auto col = [&](const char *c, const char *chave) {
        return valor(QStringLiteral("SELECT %1 FROM KOLVA.NOTIFICACAO WHERE CHAVE = :C").arg(QLatin1String(c)),
                     {QString::fromLatin1(chave)});
    };
    EXPECT_EQ(col("MENSAGEM", "101").toString(), QStringLiteral("Anexos: todos.pdf."));
    EXPECT_EQ(col("MENSAGEM", "102").toString(), QStringLiteral("Anexos: todos.pdf; so-dois.pdf."));
    EXPECT_EQ(col("MENSAGEM", "103").toString(), QStringLiteral("Sem lista."));
    EXPECT_EQ(col("ASSUNTO", "102").toString(), QStringLiteral("Pedido 102 / 102"));
    EXPECT_EQ(col("TIPO", "101").toString(), QStringLiteral("E"));
    EXPECT_EQ(col("ENVIADO", "101").toInt(), 0);
    EXPECT_EQ(col("DESTINATARIO", "101").toString(), QStringLiteral("a@x.example;b@x.example"));
    EXPECT_EQ(col("ID_PROCESSO_NOTIFICACAO", "101").toInt(), 2);
    // Only the day is compared, since some time passes between the insert and this call.
    EXPECT_EQ(col("DATA_CRIACAO", "101").toDate(), session->serverNow().date());
    EXPECT_EQ(anexosDe(QStringLiteral("101")), QStringList{QStringLiteral("todos.pdf")});
    EXPECT_EQ(anexosDe(QStringLiteral("102")), (QStringList{QStringLiteral("todos.pdf"), QStringLiteral("so-dois.pdf")}));
    // No list in the message: the attachments are stored all the same.
    EXPECT_EQ(anexosDe(QStringLiteral("103")), QStringList{QStringLiteral("todos.pdf")});
    // Only entity 2 received this file, so the query finds a single row.
    EXPECT_EQ(valor(QStringLiteral("SELECT ANEXO FROM KOLVA.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = 'so-dois.pdf'")).toByteArray(),
              QByteArray("%PDF-dois"));
    // The writer hands the new id back in the notification object.
    EXPECT_TRUE(n1->idNotificacao.isValid());
}

TEST_F(NotifyTest, FailuresAreShownAndTheLoopGoesOn)
{
    // Makes the database refuse the insert for key 202 alone, with a text that can be found again
    // in the message.
    session->execute(QStringLiteral("CREATE TRIGGER KOLVA.TR_RECUSA BEFORE INSERT ON NOTIFICACAO WHEN NEW.CHAVE = '202' "
                                    "BEGIN SELECT RAISE(ABORT, 'fila cheia'); END"));
    auto n1 = nova(QStringLiteral("201"), 1, QStringLiteral("Anexos: <LISTA_ANEXO>"));
    // This file is never created, so the notification itself can be inserted but its attachment
    // cannot be read.
    n1->ListaAnexos.append({QStringLiteral("sumiu.pdf"),
                            TAnexo{QStringLiteral("sumiu.pdf"), dir.filePath(QStringLiteral("sumiu.pdf")), QString(), 0}});
    auto n2 = nova(QStringLiteral("202"), 1, QStringLiteral("recusada"));
    TF_NotifyXE writer(*session);
    // The first's attachment cannot be read, the second is refused: both are
    // shown, and neither stays queued (the first not without its document).
    EXPECT_FALSE(writer.notificar({{QStringLiteral("201"), n1.get()}, {QStringLiteral("202"), n2.get()}}));
    const auto msgs = script.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_TRUE(msgs[0].text.startsWith(QStringLiteral("Erro ao gerar Anexo Notificação. Erro: "))) << msgs[0].text.toStdString();
    EXPECT_TRUE(msgs[1].text.startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: ")));
    EXPECT_TRUE(msgs[1].text.contains(QStringLiteral("fila cheia")));
    EXPECT_EQ(msgs[1].kind, ui::MessageKind::Error);
    // Zero also covers 201: its row has to be withdrawn once its attachment has failed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO_ANEXO")).toInt(), 0);
    // Neither object keeps an id, so a caller can tell from it that nothing was queued.
    EXPECT_FALSE(n1->idNotificacao.isValid());
    EXPECT_FALSE(n2->idNotificacao.isValid());
    // Reversed, the last statement succeeds: true.
    script.clear();
    // The result follows the last entry, not the whole list: 202 is refused again, yet 203 makes
    // it true. The temporary from nova() lives until the end of the full expression, so the raw
    // pointer stays valid during the call.
    EXPECT_TRUE(writer.notificar({{QStringLiteral("202"), n2.get()}, {QStringLiteral("203"), nova(QStringLiteral("203"), 1, QStringLiteral("ok")).get()}}));
    // With nothing to send the result is false.
    EXPECT_FALSE(writer.notificar({}));
}

TEST_F(NotifyTest, TheNotificationAndItsAttachmentsGoWithTheCallersTransaction)
{
    // What the caller marks as sent, the notification and its attachment are
    // committed together, or undone together.
    QFile pdf(dir.filePath(QStringLiteral("ordem.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4");
    // Closed before use, because the writer reads the file by its name and the content must be on
    // disk by then.
    pdf.close();
    // Rollback comes first on purpose of the counts: it must leave nothing behind, so the second
    // pass starts from zero and ends at one with the same key.
    for (const bool confirma : {false, true}) {
        session->startTransaction();
        session->execute(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET ENVIADA = 1 WHERE NUMERO_ORDEM_COMPRA = 1"));
        auto n = nova(QStringLiteral("301"), 1, QStringLiteral("x"));
        n->ListaAnexos.append({QStringLiteral("ordem.pdf"), TAnexo{QStringLiteral("ordem.pdf"), pdf.fileName(), QString(), 0}});
        TF_NotifyXE writer(*session);
        ASSERT_TRUE(writer.notificar({{QStringLiteral("301"), n.get()}}));
        // The writer must leave the caller's transaction open; whether its rows stay is decided by
        // the commit or rollback below.
        EXPECT_TRUE(session->inTransaction());
        if (confirma)
            session->commit();
        else
            session->rollback();
        // One number serves all three checks: the order's mark, the notification and the
        // attachment are all there or all gone.
        const int esperado = confirma ? 1 : 0;
        EXPECT_EQ(valor(QStringLiteral("SELECT ENVIADA FROM KOLVA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1")).toInt(),
                  esperado);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO WHERE CHAVE = '301'")).toInt(), esperado);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO_ANEXO")).toInt(), esperado);
    }
}
