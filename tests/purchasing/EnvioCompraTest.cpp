// Sending purchase orders to their suppliers from the list, as a person does:
// tick orders, open the sending form, choose per supplier, "Enviar".
#include "tests/purchasing/EnvioFixture.h"

#include "platform/rtl/PrivateFolder.h"
#include "tests/support/LockHolder.h"
#include "tests/support/RecusaGravacao.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;
using purchasing::TF_OrdemCompraDiretaEnviar;
using ui::ScriptedInteraction;

namespace {

// Compared word for word, down to the space before the question mark. The form asks it only when
// an e-mailed order is among those to send; a sending of printed orders alone goes straight to the
// summary.
const QString kPergunta = QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?");
// The general notice that closes a failed notification. It comes after whatever message gives the
// cause, so the tests look for it behind that one or as the last text.
const QString kErroNotificacao = QStringLiteral("ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente.");
// What the person is told once the orders went.
QString resumo(int porEmail, int impressas)
{
    // Each arg() fills the lowest marker still left, so the e-mail count must come first:
    // resumo(1, 0) reads "1 ordem(ns) de compra por e-mail" and "0 impressa(s)".
    return QStringLiteral("Envio concluído: %1 ordem(ns) de compra por e-mail (na fila de envio de notificações) e "
                          "%2 impressa(s).")
        .arg(porEmail)
        .arg(impressas);
}

// The tests tick orders with listaComMarcadas(), act on the form inside the callback given to
// envia(), then read the messages and the tables. Each test names its orders by year and number
// and takes the current year from `ano`.
class EnvioCompraTest : public OnEngines<EnvioTest> {
protected:
    // Counts the whole table, not the rows of one order, so the exact counts expected below hold
    // only because a test starts with no notification.
    int notificacoes() { return valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO")).toInt(); }
    // A column name cannot be a bound parameter, so it is pasted into the SQL and must be a
    // literal of the test; the key is bound. When no row has the key the result is an invalid
    // QVariant, which one test below relies on.
    QVariant notificacao(const char *coluna, const QString &chave)
    {
        return valor(QStringLiteral("SELECT %1 FROM KOLVA.NOTIFICACAO WHERE CHAVE = :C").arg(QLatin1String(coluna)), {chave});
    }
    // The supplier row of the sending grid.
    static void vaiParaFornecedor(TF_OrdemCompraDiretaEnviar &envio, int fornecedor)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void. The supplier's code is streamed to tell which one was not in
        // the grid.
        ASSERT_TRUE(envio.Q_FornecedorGrid->locate(QStringLiteral("CODIGO_FORNECEDOR"), fornecedor)) << fornecedor;
    }
    // Chooses as a person does in the grid: the cell gets the value and posts.
    static void escolhe(TF_OrdemCompraDiretaEnviar &envio, int fornecedor, int coluna, const QVariant &v)
    {
        // The row to edit is taken from the query's cursor, so the cursor has to be on the
        // supplier before recNo() is read.
        vaiParaFornecedor(envio, fornecedor);
        QAbstractItemModel *m = envio.DBTVFornecedor->model();
        // recNo() counts from 1 and model rows from 0: the third supplier has recNo 3 and sits in
        // row 2.
        const int linha = envio.Q_FornecedorGrid->recNo() - 1;
        // Column 3 is the tick and takes a check state; the others take edited text, such as
        // column 2, the way of sending. With the wrong role the model would not receive the value
        // as the grid gives it.
        ASSERT_TRUE(m->setData(m->index(linha, coluna), v, coluna == 3 ? Qt::CheckStateRole : Qt::EditRole));
    }
};

} // namespace

TEST_P(EnvioCompraTest, AnEmailedOrderIsQueuedWithItsPdfAndMarkedSent)
{
    criaOrdem(ano, 50, 500);
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}});
    QString situacaoNaLista;
    // Starts as true so that the check after the sending fails both when the form stays open and
    // when the callback never reaches the click.
    bool aberta = true;
    // The answer has to be waiting before the form opens, because the question is raised inside
    // the click on "Enviar" and the click does not return until it is answered.
    script.answer(ui::Result::Yes);
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) {
        EXPECT_EQ(envio.windowTitle(), QStringLiteral("Enviar Orden(s) de Compra"));
        EXPECT_EQ(envio.cmbRemetente->currentText(), QStringLiteral("compras@boavista.example"));
        EXPECT_EQ(envio.cmbRemetente->count(), 2); // the process's sender, then the user's own address
        // One supplier, by e-mail, ticked since its order is not sent yet.
        ASSERT_EQ(envio.Q_FornecedorGrid->recordCount(), 1);
        EXPECT_EQ(envio.Q_FornecedorGrid->fieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR")).asString(),
                  QStringLiteral("Santos Despachos"));
        EXPECT_EQ(envio.Q_FornecedorGrid->fieldByName(QStringLiteral("FORMA_ENVIO")).asString(), QStringLiteral("E-Mail"));
        EXPECT_EQ(envio.Q_FornecedorGrid->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger(), 1);
        // The whole sending runs inside this click, so the next lines already see its outcome,
        // while the form's callback is still running.
        envio.b_Enviar->click();
        aberta = envio.isVisible();
        // Read here and not after envia(), so the list must show the new state as soon as the
        // sending is over, with no search made again by the person.
        lista.MainTable->locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), 50);
        situacaoNaLista = lista.MainTable->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
    });
    // The whole list of messages is compared, so one warning more, or the two in another order,
    // fails the test.
    EXPECT_EQ(textos(), (QStringList{kPergunta, resumo(1, 0)}));
    EXPECT_EQ(script.messages().back().kind, ui::MessageKind::Information);
    EXPECT_FALSE(aberta) << "the sending form served its one sending";
    // No printed order: no preview.
    EXPECT_EQ(script.callsOf(ScriptedInteraction::CallType::Modal).size(), 1u);
    EXPECT_EQ(enviada(ano, 50).toInt(), 1);
    EXPECT_EQ(situacaoNaLista, QStringLiteral("Aguardando Recebimento"));

    // The notification's key is the year followed by the order number with nothing between them:
    // order 50 of 2025 has the key 202550.
    const QString chave = QString::number(ano) + QStringLiteral("50");
    // Fatal, because the column checks below would only compare empty values if the row were not
    // there.
    ASSERT_EQ(notificacoes(), 1);
    EXPECT_EQ(notificacao("TIPO", chave).toString(), QStringLiteral("E"));
    // Two marks with different meanings: the order's ENVIADA is already 1 once its notification is
    // queued, while the notification's own ENVIADO stays 0 because the mail itself has not gone
    // out.
    EXPECT_EQ(notificacao("ENVIADO", chave).toInt(), 0);
    EXPECT_EQ(notificacao("ID_PROCESSO_NOTIFICACAO", chave).toInt(), 2);
    EXPECT_EQ(notificacao("CODIGO_EMPRESA", chave).toInt(), 1);
    EXPECT_EQ(notificacao("TABELA", chave).toString(), QStringLiteral("KOLVA_MAT.ORDEM_COMPRA"));
    EXPECT_EQ(notificacao("USUARIO_CRIACAO", chave).toString(), QStringLiteral("KOLVA"));
    EXPECT_EQ(notificacao("REMETENTE", chave).toString(), QStringLiteral("compras@boavista.example"));
    // Only the purchasing addresses of the supplier's entity.
    EXPECT_EQ(notificacao("DESTINATARIO", chave).toString(),
              QStringLiteral("pedidos@santosdespachos.example;marcos@santosdespachos.example"));
    EXPECT_EQ(notificacao("ASSUNTO", chave).toString(),
              QStringLiteral("Ordem de Compra %1/50 - Frigorífico Boa Vista Ltda").arg(ano));
    // Only the beginning is compared, so text after the buyer's details does not break the test.
    // The check for '<' further down covers the whole message.
    const QString mensagem = notificacao("MENSAGEM", chave).toString();
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Prezado(a) Marcos Pereira, segue a ordem de compra %1/50 da "
                                                   "Frigorífico Boa Vista Ltda para Santos Despachos. Anexos: ORDEM_COMPRA.PDF."
                                                   " Comprador(a): João da Silva (joao.silva@boavista.example), "
                                                   "Rodovia BR-163 km 12, fone (67) 3321-4000.")
                                        .arg(ano)))
        << mensagem.toStdString();
    EXPECT_FALSE(mensagem.contains(u'<')) << "a tag was left";

    // The attachment holds the order's document, written into the private folder.
    const QString pdf = rtl::PrivateFolder::filePath(QStringLiteral("ORDEM_COMPRA.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    // The query has no WHERE: it relies on this sending having made the only attachment in the
    // table.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME_ARQUIVO FROM KOLVA.NOTIFICACAO_ANEXO")).toString(),
              QStringLiteral("ORDEM_COMPRA.PDF"));
    const QByteArray anexo = valor(QStringLiteral("SELECT ANEXO FROM KOLVA.NOTIFICACAO_ANEXO")).toByteArray();
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Compared byte for byte with the file on disk, so an attachment cut short or changed while
    // being stored is noticed even if it still opens as a PDF.
    EXPECT_EQ(anexo, arquivo.readAll());
    EXPECT_TRUE(pdfTexto(pdf).contains(QStringLiteral("%1/50").arg(ano)));
}

TEST_P(EnvioCompraTest, AnsweringNoStillPreviewsThePrintedOrders)
{
    criaOrdem(ano, 50, 500); // by e-mail
    criaOrdem(ano, 51, 501); // printed
    criaOrdem(ano, 52, 510); // "Web", printed by the user's choice below
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}, {ano, 51}, {ano, 52}});
    QStringList paginas;
    // "No" turns down only the e-mailed orders; the printed ones go on in the same click, which is
    // why a preview is still expected.
    script.answer(ui::Result::No);
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) {
        ASSERT_EQ(envio.Q_FornecedorGrid->recordCount(), 3);
        vaiParaFornecedor(envio, 510);
        EXPECT_EQ(envio.Q_FornecedorGrid->fieldByName(QStringLiteral("FORMA_ENVIO")).asString(), QStringLiteral("Web"));
        // Column 2 is the way of sending. The change from "Web" to "Impresso" is what brings order
        // 52 into the preview and makes the printed count 2.
        escolhe(envio, 510, 2, QStringLiteral("Impresso"));
        // Set up from inside the sending form's own callback and before the click, since the
        // preview opens during that click and is the next dialog to be served.
        esperaPrevia(paginas);
        envio.b_Enviar->click();
    });
    // The e-mailed order was not sent: only the printed ones are counted.
    EXPECT_EQ(textos(), (QStringList{kPergunta, resumo(0, 2)}));
    EXPECT_EQ(notificacoes(), 0);
    // The preview shows both printed orders, each on its own page, and they are sent.
    ASSERT_EQ(paginas.size(), 2);
    // The pages follow the suppliers, 501 and then 510, so each order has a fixed index. The fatal
    // size check above keeps these indexes within the list.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("%1/51").arg(ano)));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("%1/52").arg(ano)));
    EXPECT_EQ(enviada(ano, 51).toInt(), 1);
    EXPECT_EQ(enviada(ano, 52).toInt(), 1);
    EXPECT_EQ(enviada(ano, 50).toInt(), 0);
}

TEST_P(EnvioCompraTest, AnOversizedPdfIsNotAttachedButTheNotificationIsQueued)
{
    criaOrdem(ano, 50, 500);
    // With a limit of 0 Mb even the small PDF of a single order is too big, so the test needs no
    // large document.
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET TAMANHO_MAXIMO_ANEXO = 0 WHERE CODIGO_EMPRESA = 1"));
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}});
    script.answer(ui::Result::Yes);
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) { envio.b_Enviar->click(); });
    // The warning falls between the question and the summary, and the summary still counts the
    // order as e-mailed: leaving out the attachment does not stop the sending.
    EXPECT_EQ(textos(), (QStringList{kPergunta, QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo 0 Mb.\r"
                                                               "Os Arquivos abaixo não serão anexados.\r"
                                                               "Arquivo: ORDEM_COMPRA.PDF Ordem Compra: 50"),
                                     resumo(1, 0)}));
    EXPECT_EQ(script.messages().at(1).kind, ui::MessageKind::Warning);
    EXPECT_EQ(notificacoes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO_ANEXO")).toInt(), 0);
    // The list of names in the text is empty here, where a normal sending has "Anexos:
    // ORDEM_COMPRA.PDF.". The message must name only what was really attached.
    EXPECT_TRUE(notificacao("MENSAGEM", QString::number(ano) + QStringLiteral("50")).toString().contains(QStringLiteral("Anexos: .")));
    EXPECT_EQ(enviada(ano, 50).toInt(), 1);
}

TEST_P(EnvioCompraTest, MissingConfigurationAbandonsTheSendingAndSendsNothing)
{
    // Each case breaks one setting with `preparo`, expects one message, and restores the setting
    // with `desfaz`. The cases share one database, so a setting left broken would make the next
    // case stop for the wrong reason. `tipo` is kept per case because the supplier without an
    // entity gives a warning and the others an error.
    struct Caso {
        const char *nome;
        QString preparo, desfaz;
        ui::MessageKind tipo;
        QString mensagem;
    } casos[] = {
        {"sem auto texto", QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ID_AUTO_TEXTO_ORDEM_COMPRA = NULL"),
         QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ID_AUTO_TEXTO_ORDEM_COMPRA = 2 WHERE CODIGO_EMPRESA = 1"),
         ui::MessageKind::Error,
         QStringLiteral("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos Parâmetros "
                        "Materiais. Por favor verifique.")},
        {"auto texto de outro processo", QStringLiteral("UPDATE KOLVA.AUTO_TEXTO SET ID_PROCESSO_NOTIFICACAO = 3"),
         QStringLiteral("UPDATE KOLVA.AUTO_TEXTO SET ID_PROCESSO_NOTIFICACAO = 2"),
         ui::MessageKind::Error,
         QStringLiteral("ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique.")},
        {"fornecedor sem entidade", QStringLiteral("UPDATE KOLVA_MAT.FORNECEDOR SET ID_ENTIDADE = NULL WHERE CODIGO_FORNECEDOR = 500"),
         QStringLiteral("UPDATE KOLVA_MAT.FORNECEDOR SET ID_ENTIDADE = 6 WHERE CODIGO_FORNECEDOR = 500"),
         ui::MessageKind::Warning,
         QStringLiteral("ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no Cadastro "
                        "de Empresa.")},
        {"sem remetente", QStringLiteral("UPDATE KOLVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = NULL"),
         QStringLiteral("UPDATE KOLVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = 'compras@boavista.example'"),
         ui::MessageKind::Error,
         QStringLiteral("ATENÇÃO! O Remetente não foi informado no cadastro de Processo notificação. Por favor verifique.")},
    };
    // Created once for all the cases: the orders can be ticked again each time only because every
    // case must leave them unsent.
    criaOrdem(ano, 50, 500);
    criaOrdem(ano, 51, 501); // printed: not previewed once the sending is abandoned
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        executa(c.preparo);
        TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}, {ano, 51}});
        // Drops the messages of the case before, so that textos() below holds this case's two
        // texts and nothing else.
        script.clear();
        script.answer(ui::Result::Yes);
        envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) { envio.b_Enviar->click(); });
        EXPECT_EQ(textos(), (QStringList{kPergunta, c.mensagem}));
        // The comparison above does not stop the test when it fails, so the size is checked again
        // before reading the second message.
        if (script.messages().size() == 2) {
            EXPECT_EQ(script.messages().at(1).kind, c.tipo);
        }
        // The one dialog counted is the sending form itself; a preview would be the second.
        EXPECT_EQ(script.callsOf(ScriptedInteraction::CallType::Modal).size(), 1u) << "no preview";
        EXPECT_EQ(notificacoes(), 0);
        EXPECT_EQ(enviada(ano, 50).toInt(), 0) << "the rendered order stays unsent";
        EXPECT_EQ(enviada(ano, 51).toInt(), 0);
        listas.clear();
        executa(c.desfaz);
    }
}

TEST_P(EnvioCompraTest, AFailedNotificationLeavesItsOrderUnsentAndTheNextSupplierIsStillSent)
{
    criaOrdem(ano, 50, 500);
    criaOrdem(ano, 53, 511); // another e-mail supplier, after the first in the grid
    // Makes 511 an e-mail supplier: 'E' is the way of sending that the grid shows as "E-Mail". It
    // also gets an entity, because a supplier without one would abandon the sending instead of
    // letting it go on to the next.
    executa(QStringLiteral("UPDATE KOLVA_MAT.FORNECEDOR SET ID_ENTIDADE = 4, FORMA_ENVIO_COTACAO = 'E' WHERE CODIGO_FORNECEDOR = 511"));
    // The queue refuses the first order's notification.
    test::recusaGravacao(*session, engine(), QStringLiteral("KOLVA"), QStringLiteral("NOTIFICACAO"),
                         QStringLiteral("TR_RECUSA_NOTIFICACAO"), QStringLiteral("BEFORE INSERT"),
                         QStringLiteral("fila de notificações indisponível"),
                         QStringLiteral("NEW.CHAVE = '%1'").arg(QString::number(ano) + QStringLiteral("50")));
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}, {ano, 53}});
    script.answer(ui::Result::Yes);
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) { envio.b_Enviar->click(); });
    const QStringList t = textos();
    // Fatal, since the lines below read the texts up to index 3: the question, the cause, the
    // general notice and the summary.
    ASSERT_EQ(t.size(), 4) << t.join(u'|').toStdString();
    EXPECT_EQ(t[0], kPergunta);
    // The start and the refusal's own words are checked apart, because what the database puts
    // around them can differ from one engine to the other.
    EXPECT_TRUE(t[1].startsWith(QStringLiteral("Erro ao gerar Notificação. Erro: "))) << t[1].toStdString();
    EXPECT_TRUE(t[1].contains(QStringLiteral("fila de notificações indisponível")));
    EXPECT_EQ(t[2], kErroNotificacao);
    EXPECT_EQ(t[3], resumo(1, 0)) << "only the queued order counts";
    // The refused order stays unsent; the next one is queued and sent.
    EXPECT_EQ(enviada(ano, 50).toInt(), 0);
    // An invalid value means that no row was found, not an empty column. With this and the total
    // of 1 below, the row that remains must be the one of order 53.
    EXPECT_EQ(notificacao("ID_NOTIFICACAO", QString::number(ano) + QStringLiteral("50")), QVariant());
    EXPECT_EQ(enviada(ano, 53).toInt(), 1);
    EXPECT_EQ(notificacao("DESTINATARIO", QString::number(ano) + QStringLiteral("53")).toString(), QString()); // entity 4 has no "CP" address
    EXPECT_EQ(notificacoes(), 1);
}

TEST_P(EnvioCompraTest, AnAttachmentBlockedByAnotherProgramsLockSendsNothingAndTellsThePerson)
{
    if (engine() == test::Engine::PostgreSQL)
        GTEST_SKIP() << "the lock of another program is one on a file of the embedded engine";
    // Right after the notification row is written, another program takes
    // the lock of the file the attachment's number comes from and keeps it
    // past the wait: the attachment cannot be written. Nothing of the send
    // may stay (a notification without its PDF would go out as it is, and
    // the order would show as sent).
    criaOrdem(ano, 50, 500);
    kolva::db::test::LockHolder outroPrograma;
    // Set inside the trigger's function and checked after the sending, to prove that the lock was
    // really taken.
    bool travou = false;
    db::RoutineRegistry::global().addFunction(QStringLiteral("KOLVA.TESTE_TRAVA_CATALOGO"), 0,
                                              [&](db::Session &, const QVariantList &) -> QVariant {
                                                  // The function runs at every insert into the queue,
                                                  // so the flag keeps a further insert from starting a
                                                  // second holder once the first has the lock.
                                                  if (!travou)
                                                      travou = outroPrograma.start(
                                                          dir.filePath(QStringLiteral("kolva_catalog.db")), 15000, true);
                                                  return 1;
                                              });
    // AFTER INSERT puts the failure between the two writes: the notification row already exists
    // when the lock is taken, and the attachment is still to come. The trigger calls the function
    // with an underscore after KOLVA, where it was registered with a dot.
    executa(QStringLiteral("CREATE TRIGGER KOLVA.TR_TRAVA_CATALOGO AFTER INSERT ON NOTIFICACAO "
                           "BEGIN SELECT KOLVA_TESTE_TRAVA_CATALOGO(); END"));
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}});
    script.answer(ui::Result::Yes);
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) { envio.b_Enviar->click(); });
    // The other program is ended before the checks and the second sending, which needs the same
    // file to write its attachment.
    outroPrograma.kill();
    // Without the lock the sending would simply succeed, and the checks below would be judging
    // another situation.
    ASSERT_TRUE(travou);
    const QStringList t = textos();
    // How many messages tell the cause is left open; only the question, at least one more text and
    // the closing notice are required.
    ASSERT_GE(t.size(), 2) << t.join(u'|').toStdString();
    EXPECT_EQ(t.back(), kErroNotificacao) << t.join(u'|').toStdString();
    EXPECT_EQ(enviada(ano, 50).toInt(), 0);
    EXPECT_EQ(notificacoes(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO_ANEXO")).toInt(), 0);

    // Tried again once the other program is done: sent whole.
    executa(QStringLiteral("DROP TRIGGER KOLVA.TR_TRAVA_CATALOGO"));
    // Clears the messages of the failed attempt before the order is ticked again in a new list.
    // The order can be sent again because the failure left it unsent.
    script.clear();
    TF_OrdemCompraDireta &outra = listaComMarcadas({{ano, 50}});
    script.answer(ui::Result::Yes);
    envia(outra, [&](TF_OrdemCompraDiretaEnviar &envio) { envio.b_Enviar->click(); });
    EXPECT_EQ(enviada(ano, 50).toInt(), 1);
    EXPECT_EQ(notificacoes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA.NOTIFICACAO_ANEXO")).toInt(), 1);
    // The function outlives this test: it no longer reaches its locals.
    db::RoutineRegistry::global().addFunction(QStringLiteral("KOLVA.TESTE_TRAVA_CATALOGO"), 0,
                                              [](db::Session &, const QVariantList &) -> QVariant { return 1; });
}

// Guards the pairing of year and number. A filter taking the ticked years and the ticked numbers
// separately would match all four orders, since each year and each number occurs among the ticked
// ones.
TEST_P(EnvioCompraTest, CrossedYearsAndNumbersSendOnlyTheTickedOrders)
{
    // Ticked: (last year, 60) and (this year, 61), both printed; the
    // approved (this year, 60) and (last year, 61) are in the list unticked.
    for (const auto &[a, n] : QList<QPair<int, int>>{{ano - 1, 60}, {ano, 61}, {ano, 60}, {ano - 1, 61}})
        criaOrdem(a, n, 501);
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano - 1, 60}, {ano, 61}});
    QStringList paginas;
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) {
        // Q_Fornecedor has one row per order, not per supplier: both ticked orders belong to
        // supplier 501 and still give 2 rows. Q_FornecedorGrid is the one grouped by supplier.
        EXPECT_EQ(envio.Q_Fornecedor->recordCount(), 2);
        esperaPrevia(paginas);
        envio.b_Enviar->click();
    });
    EXPECT_EQ(textos(), QStringList{resumo(0, 2)}) << "no e-mail: no question";
    ASSERT_EQ(paginas.size(), 2);
    // Last year's order comes first although its number alone does not decide it: the pages are
    // expected in the order (last year, 60), (this year, 61).
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("%1/60").arg(ano - 1)));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("%1/61").arg(ano)));
    EXPECT_EQ(enviada(ano - 1, 60).toInt(), 1);
    EXPECT_EQ(enviada(ano, 61).toInt(), 1);
    EXPECT_EQ(enviada(ano, 60).toInt(), 0);
    EXPECT_EQ(enviada(ano - 1, 61).toInt(), 0);
}

TEST_P(EnvioCompraTest, SupplierChoicesHoldForAllItsOrdersAndNothingTickedIsRefused)
{
    criaOrdem(ano, 50, 500);
    criaOrdem(ano, 54, 500);
    // Marked as sent straight in the table, before the list is opened, to get the state in which
    // the form leaves the supplier unticked.
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET ENVIADA = 1 WHERE NUMERO_ORDEM_COMPRA IN (50, 54) "
                           "AND ANO_ORDEM_COMPRA = :A"), {ano});
    TF_OrdemCompraDireta &lista = listaComMarcadas({{ano, 50}, {ano, 54}});
    QStringList paginas;
    envia(lista, [&](TF_OrdemCompraDiretaEnviar &envio) {
        // Every order of the supplier already sent: unticked.
        ASSERT_EQ(envio.Q_FornecedorGrid->recordCount(), 1);
        EXPECT_EQ(envio.Q_FornecedorGrid->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger(), 0);
        // With nothing ticked the click is refused and the form stays open, so the same form can
        // be corrected and used again below. No question is asked before the refusal.
        envio.b_Enviar->click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral(
                                "É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !")});
        // Ticked and printed in the grid: both orders follow the supplier's choice.
        escolhe(envio, 500, 3, Qt::Checked);
        escolhe(envio, 500, 2, QStringLiteral("Impresso"));
        // The choices were made once, in the supplier's row; this goes through the rows of its
        // orders, 50 and 54, to see that both received them.
        for (envio.Q_Fornecedor->first(); !envio.Q_Fornecedor->eof(); envio.Q_Fornecedor->next()) {
            EXPECT_EQ(envio.Q_Fornecedor->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger(), 1);
            EXPECT_EQ(envio.Q_Fornecedor->fieldByName(QStringLiteral("FORMA_ENVIO")).asString(), QStringLiteral("Impresso"));
        }
        // Removes the refusal, so that the comparison after the sending sees only the summary.
        script.clear();
        esperaPrevia(paginas);
        envio.b_Enviar->click();
    });
    // Both orders were already marked as sent and are counted all the same: ticking the supplier
    // by hand sends them again.
    EXPECT_EQ(textos(), QStringList{resumo(0, 2)});
    EXPECT_EQ(paginas.size(), 2);
    // The choices were never written.
    EXPECT_EQ(valor(QStringLiteral("SELECT FORMA_ENVIO_COTACAO FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 500")).toString(),
              QStringLiteral("E"));
}

// TEST_P only defines the tests; this line makes them run, once for each engine. A new TEST_P of
// this class is covered by it too, and one that suits a single engine has to skip the other
// itself, as the lock test does.
KOLVA_SCREENS_ON_BOTH_ENGINES(EnvioCompraTest);
