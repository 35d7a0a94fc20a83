// Closing a purchase order (approval by the user's limit, or the workflow)
// and reopening it.
#include "CompraFixture.h"

#include "platform/ui/DbControls.h"

#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;
using purchasing::TF_OrdemCompraDiretaDetalhe;

namespace {

// Drives the order list and its editor through their own buttons to check what closing and
// reopening a purchase order changes on screen and in the database. The helper logs in, finds the
// order and presses the button inside the modal handler, keeping what the screen shows in members
// that the tests compare with the stored columns. Closing either approves the order at once or
// leaves it to the workflow, depending on the user and the limits. Test data is written by SQL
// before the screens open.
class AprovacaoTest : public OnEngines<CompraTest> {
protected:
    // Opens order `numero` for `usuario`, answers the closing question and
    // presses "Fechar"/"Reabrir".
    QStringList fechaOuReabre(const QString &usuario, int numero, ui::Result resposta,
                              const std::function<void(TF_OrdemCompraDiretaDetalhe &)> &antes = {})
    {
        // Ends the previous call's list before the new login: TearDown expects Global_Library to
        // be gone once the lists are, so the last user's connection holder is not carried over.
        // Clearing the script keeps earlier messages out of the returned list.
        listas.clear();
        script.clear();
        TF_OrdemCompraDireta &lista = novaLista(usuario);
        lista.escolheEmpresa(1);
        lista.btnLocaliza->click();
        vaiPara(lista, numero);
        TF_OrdemCompraDiretaDetalhe &editor = *lista.F_OrdemCompraDiretaDetalhe;
        // The handler runs while the click on btnAltera below is still held by the modal editor,
        // so its captures by reference stay valid.
        script.onModal([&](QDialog &f) {
            ativa(f);
            if (antes)
                antes(editor);
            // Queued before the click, since the question comes up during it.
            script.answer(resposta);
            editor.B_FecharReabrir->click();
            situacao = lista.MainTable->fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString();
            legenda = editor.B_FecharReabrir->text();
            editavel = !editor.edtFornecedor->isReadOnly();
            editor.B_Sair->click();
        });
        lista.btnAltera->click();
        QStringList out = textos();
        // Both questions are dropped whichever applied, so an empty result means nothing else was
        // said, such as a refusal.
        out.removeAll(QStringLiteral("Confirma o Fechamento da Ordem de Compra Direta?"));
        out.removeAll(QStringLiteral("Confirma a Reabertura da Ordem de Compra Direta?"));
        return out;
    }
    QString situacaoGravada(int numero)
    {
        return valor(QStringLiteral("SELECT SITUACAO_COMPRA FROM KOLVA_MAT.V_ORDEM_COMPRA_DIRETA "
                                    "WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N"),
                     {ano, numero})
            .toString();
    }

    // Taken after the button press and before the editor closes. The next call overwrites them, so
    // check them first.
    QString situacao, legenda;
    bool editavel = false;
};

} // namespace

// The cases build on each other: the order and its items are reset, but limits and workflow
// members stay as earlier cases left them. The first two fix the boundary: a total of 3480.00 is
// approved with a limit of 3480 and goes to the workflow with 3479.99. That lower company limit
// still stands in the fourth case, which therefore needs the special limit of 5000 to be approved.
TEST_P(AprovacaoTest, ApprovalBySpecialCompanyOrWorkflowLimit)
{
    // Order 1: 3,480.00 of packaging (family 10, group 1 first).
    struct Caso {
        const char *nome;
        // SQL run before the case, possibly several statements; an empty string skips it.
        const char *preparo;
        const char *usuario;
        const char *esperada;
    } casos[] = {
        {"limite da empresa igual ao total", "UPDATE KOLVA_MAT.ALCADA SET VALOR_LIMITE = 3480", "KOLVA",
         "Aguardando Recebimento"},
        {"limite da empresa abaixo do total", "UPDATE KOLVA_MAT.ALCADA SET VALOR_LIMITE = 3479.99", "KOLVA",
         "Liberado Aprovação"},
        // A special limit of the first item's family and group replaces the
        // company's, even when the company's would cover the total.
        {"limite especial abaixo do total",
         "INSERT INTO KOLVA_MAT.ALCADA_ESPECIAL (SEQUENCIAL_ALCADA_ESPECIAL, CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, "
         "VALOR_LIMITE) VALUES (2, 1, 10, 1, 1000)", "KOLVA", "Liberado Aprovação"},
        {"limite especial cobre o total",
         "INSERT INTO KOLVA_MAT.USUARIO_ALCADA_ESPECIAL (SEQUENCIAL_ALCADA_ESPECIAL, CODIGO_USUARIO) VALUES (2, 'KOLVA'); "
         "UPDATE KOLVA_MAT.ALCADA_ESPECIAL SET VALOR_LIMITE = 5000 WHERE SEQUENCIAL_ALCADA_ESPECIAL = 2",
         "KOLVA", "Aguardando Recebimento"},
        {"membro aprovador do workflow", "", "GERENTE", "Aguardando Recebimento"},
        {"membro inativo do workflow", "UPDATE KOLVA_GER.WORKFLOW_ITEM SET ATIVO = 0 WHERE USERNAME = 'GERENTE'", "GERENTE",
         "Liberado Aprovação"},
    };
    for (const Caso &c : casos) {
        // The previous case left the order approved or waiting in the workflow, where the button
        // would reopen it instead of closing it.
        executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET WORKFLOW = 0, APROVADO = NULL, ENVIADA = 0, "
                               "DATA_ENVIO = NULL, DATA_APROVADO = NULL WHERE NUMERO_ORDEM_COMPRA = 1"));
        executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET APROVADO = NULL WHERE NUMERO_ORDEM_COMPRA = 1"));
        // Runs on each pass, so the conflict clause lets a row already there stand.
        executa(QStringLiteral("INSERT INTO KOLVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('GERENTE', 1) "
                               "ON CONFLICT DO NOTHING"));
        if (*c.preparo)
            session->executeScript(QString::fromUtf8(c.preparo));
        EXPECT_TRUE(fechaOuReabre(QString::fromLatin1(c.usuario), 1, ui::Result::Yes).isEmpty()) << c.nome;
        const QString esperada = QString::fromUtf8(c.esperada);
        EXPECT_EQ(situacao, esperada) << c.nome;
        EXPECT_EQ(situacaoGravada(1), esperada) << c.nome;
        EXPECT_EQ(legenda, QStringLiteral("&Reabrir")) << c.nome;
        EXPECT_FALSE(editavel) << c.nome;
        // One flag drives the column checks: an approved order has APROVADO 'S', WORKFLOW 0 and a
        // send date, while one left to the workflow has APROVADO NULL, read as an empty string,
        // WORKFLOW 1 and no send date.
        const bool aprovada = esperada == QLatin1String("Aguardando Recebimento");
        EXPECT_EQ(ordem(1, "APROVADO").toString(), aprovada ? QStringLiteral("S") : QString()) << c.nome;
        EXPECT_EQ(ordem(1, "WORKFLOW").toInt(), aprovada ? 0 : 1) << c.nome;
        EXPECT_EQ(!ordem(1, "DATA_ENVIO").isNull(), aprovada) << c.nome;
        if (aprovada) {
            EXPECT_EQ(ordem(1, "DATA_APROVADO").toString().left(10), QDate::currentDate().toString(Qt::ISODate)) << c.nome;
        }
    }
}

TEST_P(AprovacaoTest, ApprovingMarksZeroQuantityItemsAndKeepsTheBlocksColumns)
{
    // Item 2 drops out of the total, so the order's total and its instalment are lowered to 2250
    // with it and the amounts still agree.
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET QUANTIDADE = 0, VALOR_TOTAL = 0 WHERE ID_ITEM_COMPRA = 2"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = 2250 WHERE NUMERO_ORDEM_COMPRA = 1"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = 2250 WHERE NUMERO_ORDEM_COMPRA = 1"));
    // A change typed before closing is saved with the approval.
    const QStringList mensagens = fechaOuReabre(QStringLiteral("KOLVA"), 1, ui::Result::Yes, [](TF_OrdemCompraDiretaDetalhe &e) {
        // Set on the editor's dataset before the button is pressed, so the change is still pending
        // when the approval runs.
        e.MainTable->fieldByName(QStringLiteral("DATA_FATURAMENTO")).setAsDate(QDate::currentDate().addDays(20));
    });
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT APROVADO FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 1")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT APROVADO FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 2")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT USUARIO FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 2")).toString(),
              QStringLiteral("KOLVA"));
    // The save after the block wrote only its own changes: the block's stay.
    EXPECT_EQ(ordem(1, "APROVADO").toString(), QStringLiteral("S"));
    EXPECT_FALSE(ordem(1, "DATA_APROVADO").isNull());
    EXPECT_EQ(ordem(1, "ENVIADA").toInt(), 1);
    EXPECT_EQ(ordem(1, "DATA_FATURAMENTO").toString().left(10), QDate::currentDate().addDays(20).toString(Qt::ISODate));
}

TEST_P(AprovacaoTest, ClosingRefusesWithoutForecastOrItemsAndNoStillSaves)
{
    executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET VALOR_TOTAL = 0 WHERE NUMERO_ORDEM_COMPRA = 1"));
    executa(QStringLiteral("DELETE FROM KOLVA_MAT.PAGAMENTO_ORDEM WHERE NUMERO_ORDEM_COMPRA = 1"));
    // The whole list is compared, so this refusal must be the only message besides the question.
    EXPECT_EQ(fechaOuReabre(QStringLiteral("KOLVA"), 1, ui::Result::Yes),
              QStringList{QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. "
                                         "Por favor verifique.")});
    EXPECT_EQ(situacao, QStringLiteral("Pendente"));
    EXPECT_EQ(ordem(1, "WORKFLOW").toInt(), 0);

    // Answering No refreshes the screen and saves the pending change.
    EXPECT_TRUE(fechaOuReabre(QStringLiteral("KOLVA"), 1, ui::Result::No, [](TF_OrdemCompraDiretaDetalhe &e) {
                    e.MainTable->fieldByName(QStringLiteral("FRETE")).setAsFloat(0);
                    e.MainTable->fieldByName(QStringLiteral("OBSERVACAO")).setAsString(QStringLiteral("Compra urgente"));
                }).isEmpty());
    // The order still has no items, so the empty result above also shows that No ends the closing
    // before the item check.
    EXPECT_EQ(ordem(1, "OBSERVACAO").toString(), QStringLiteral("Compra urgente"));
    EXPECT_EQ(legenda, QStringLiteral("&Fechar"));
    EXPECT_TRUE(editavel);
}

TEST_P(AprovacaoTest, ReopeningClearsTheApprovalAndTheSentMark)
{
    // Order 3 is approved and sent.
    EXPECT_TRUE(fechaOuReabre(QStringLiteral("KOLVA"), 3, ui::Result::Yes).isEmpty());
    EXPECT_EQ(situacao, QStringLiteral("Pendente"));
    EXPECT_EQ(legenda, QStringLiteral("&Fechar"));
    EXPECT_TRUE(editavel);
    EXPECT_EQ(situacaoGravada(3), QStringLiteral("Pendente"));
    EXPECT_TRUE(ordem(3, "APROVADO").isNull());
    EXPECT_TRUE(ordem(3, "DATA_ENVIO").isNull());
    EXPECT_EQ(ordem(3, "ENVIADA").toInt(), 0);
    // isNull() rather than toInt(), which would give 0 for a cleared mark and a stored 0 alike.
    EXPECT_TRUE(valor(QStringLiteral("SELECT APROVADO FROM KOLVA_MAT.ITEM_COMPRA WHERE ID_ITEM_COMPRA = 4")).isNull());

    // Orders past receiving cannot be reopened.
    listas.clear();
    TF_OrdemCompraDireta &lista = novaLista();
    lista.escolheEmpresa(1);
    lista.btnLocaliza->click();
    for (int n : {4, 5}) {
        vaiPara(lista, n);
        // Set anew for each order, before the click that opens its editor.
        script.onModal([&](QDialog &) {
            EXPECT_FALSE(lista.F_OrdemCompraDiretaDetalhe->B_FecharReabrir->isEnabled()) << n;
            EXPECT_EQ(lista.F_OrdemCompraDiretaDetalhe->B_FecharReabrir->text(), QStringLiteral("&Reabrir"));
            lista.F_OrdemCompraDiretaDetalhe->B_Sair->click();
        });
        lista.btnAltera->click();
    }
}

KOLVA_SCREENS_ON_BOTH_ENGINES(AprovacaoTest);
