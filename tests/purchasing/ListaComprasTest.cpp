// The purchase order list: its modes, the login constructor shared by two
// lists, new orders' defaults and numbering, ticking and the hand-off to
// sending.
#include "CompraFixture.h"

#include "core/datamodule/GlobalLibraryLogin.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/GridDriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;

namespace {

// Ticks (or unticks) the current row's box in the grid, as a click does.
bool marca(TF_OrdemCompraDireta &lista, bool marcar)
{
    ui::DataSetModel *m = lista.cxGridPrincipalDBTV->dataModel();
    const QModelIndex i = m->index(lista.MainTable->recNo() - 1, 0);
    return m->setData(i, marcar ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

int marcado(TF_OrdemCompraDireta &lista, int numero)
{
    const int atual = lista.MainTable->recNo();
    lista.MainTable->locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), numero);
    const int v = lista.MainTable->fieldByName(QStringLiteral("SELECIONADO")).asInteger();
    lista.MainTable->setRecNo(atual);
    return v;
}

} // namespace

TEST_F(CompraTest, ListModesByCompanyPeriodAndExportOrder)
{
    // An order of company 1 issued 40 days ago, outside the default period.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, "
                           "CODIGO_EMPRESA, DATA_EMISSAO, WORKFLOW, ENVIADA, ORIGEM, ID_ORDEM_VENDA) "
                           "VALUES (:A, 20, 20, 1, :D, 0, 0, 'O', 2)"),
            {ano, QDate::currentDate().addDays(-40)});
    struct Caso {
        const char *nome;
        QString origem;
        double ordemVenda;
        int empresa; // preselected in mode "O"; chosen in the box in mode "C"
        QList<int> esperados;
    } casos[] = {
        {"empresa 1 no período", QStringLiteral("C"), 0, 1, {5, 4, 3, 2, 1}},
        {"empresa 3", QStringLiteral("C"), 0, 3, {6}},
        {"todas as empresas", QStringLiteral("C"), 0, 0, {6, 5, 4, 3, 2, 1}},
        {"ordem de venda 101", QStringLiteral("O"), 101, 1, {3}},
        {"qualquer ordem de venda", QStringLiteral("O"), 0, 0, {20, 3}},
        {"ordem de venda sem compras", QStringLiteral("O"), 99, 0, {}},
    };
    for (const Caso &c : casos) {
        TF_OrdemCompraDireta &lista = novaLista(QStringLiteral("KOLVA"), c.origem, c.ordemVenda, c.empresa);
        if (c.origem == QLatin1String("C")) {
            if (c.empresa == 0) {
                // No company chosen: every company's orders.
                lista.qryEmpresa->close();
                lista.btnLocaliza->click();
            } else {
                lista.escolheEmpresa(c.empresa);
                lista.btnLocaliza->click();
            }
        }
        EXPECT_EQ(numeros(lista), c.esperados) << c.nome;
        listas.clear();
    }

    // The period: widening it brings the older order in.
    TF_OrdemCompraDireta &lista = novaLista();
    lista.escolheEmpresa(1);
    lista.edtDateInicial->setDate(QDate::currentDate().addDays(-45));
    lista.btnLocaliza->click();
    EXPECT_EQ(numeros(lista), (QList<int>{20, 5, 4, 3, 2, 1}));
    // Mode "O" preselects the export order's company.
    listas.clear();
    TF_OrdemCompraDireta &porOrdem = novaLista(QStringLiteral("KOLVA"), QStringLiteral("O"), 1, 3);
    EXPECT_EQ(porOrdem.empresaEscolhida(), 3);
    EXPECT_EQ(porOrdem.cmbEmpresa->currentData().toInt(), 3);
}

TEST_F(CompraTest, TwoListsShareTheConnectionAndEitherMayCloseFirst)
{
    TF_OrdemCompraDireta &primeira = novaLista();
    core::TGlobal_Library *holder = core::Global_Library;
    ASSERT_NE(holder, nullptr);
    TF_OrdemCompraDireta &segunda = novaLista(QStringLiteral("KOLVA"), QStringLiteral("O"), 101, 1);
    EXPECT_EQ(core::Global_Library, holder); // found, not made again
    EXPECT_EQ(core::GlobalLibraryLogin::users(), 2);

    // The first list closes while the second is open: the second still works.
    listas.erase(listas.begin());
    ASSERT_EQ(core::Global_Library, holder);
    segunda.btnLocaliza->click();
    EXPECT_EQ(numeros(segunda), QList<int>{3});
    EXPECT_TRUE(script.messages().empty());
    // Its editor opens and saves on the shared connection.
    script.onModal([&](QDialog &) {
        segunda.MainTable->fieldByName(QStringLiteral("FRETE")).setAsFloat(0); // unchanged value
        segunda.F_OrdemCompraDiretaDetalhe->B_Sair->click();
    });
    segunda.F_OrdemCompraDiretaDetalhe->AlteraRegistro(*segunda.MainTable);
    (void)primeira;
    listas.clear();
    EXPECT_EQ(core::Global_Library, nullptr);

    // A failed connect makes no list and leaves no holder; the next one connects.
    executa(QStringLiteral("INSERT INTO KOLVA.PAPEL (PAPEL, SENHA_SHA256) VALUES ('KOLVA_USER', 'nao-confere')"));
    EXPECT_THROW(novaLista(), db::DbError);
    EXPECT_EQ(core::Global_Library, nullptr);
    EXPECT_EQ(core::GlobalLibraryLogin::users(), 0);
    executa(QStringLiteral("DELETE FROM KOLVA.PAPEL"));
    TF_OrdemCompraDireta &depois = novaLista();
    EXPECT_EQ(numeros(depois).size(), 5);
}

TEST_F(CompraTest, NewOrderDefaultsAndATakenNumberIsSkipped)
{
    TF_OrdemCompraDireta &lista = novaLista();
    lista.escolheEmpresa(1);
    script.onModal([&](QDialog &f) {
        ativa(f);
        db::Query &q = *lista.MainTable;
        auto c = [&](const char *n) { return q.fieldByName(QString::fromLatin1(n)); };
        EXPECT_EQ(q.state(), db::DataSetState::Insert);
        EXPECT_EQ(c("NUMERO_ORDEM_COMPRA").asInteger(), 7); // the demo sequence's next value
        EXPECT_EQ(c("SEQUENCIAL_ORDEM_COMPRA").asInteger(), 7);
        EXPECT_EQ(c("ANO_ORDEM_COMPRA").asInteger(), ano);
        EXPECT_EQ(c("NUMERO_ORDEM").asString(), QStringLiteral("%1/7").arg(ano));
        EXPECT_EQ(c("SITUACAO_COMPRA").asString(), QStringLiteral("Pendente"));
        EXPECT_EQ(c("ORIGEM_DESCRICAO").asString(), QStringLiteral("Cadastro"));
        EXPECT_EQ(c("DESCRICAO_CATEGORIA").asString(), QStringLiteral("Compra direta"));
        EXPECT_EQ(c("LOCAL_ENTREGA").asString(), QStringLiteral("Almoxarifado central"));
        EXPECT_EQ(c("DESCRICAO_MOEDA_CIFRA").asString(), QStringLiteral("(R$) REAL"));
        EXPECT_EQ(c("USUARIO_CRIACAO").asString(), QStringLiteral("KOLVA"));
        EXPECT_EQ(c("DATA_EMISSAO").asDateTime().date(), QDate::currentDate());
        EXPECT_EQ(lista.F_OrdemCompraDiretaDetalhe->B_FecharReabrir->text(), QStringLiteral("&Fechar"));

        // Someone else takes numbers 7 and 8 meanwhile.
        for (int n : {7, 8})
            executa(QStringLiteral("INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                                   "SEQUENCIAL_ORDEM_COMPRA, CODIGO_EMPRESA) VALUES (:A, :N, :N2, 3)"),
                    {ano, n, n});
        session->createSequence(QStringLiteral("KOLVA_MAT.SQ_NUMERO_ORDEM_COMPRA"), 8);
        digita(lista.F_OrdemCompraDiretaDetalhe->edtFornecedor, QStringLiteral("501"));
        lista.F_OrdemCompraDiretaDetalhe->edtPrevisaoEntrega->setFocus();
        EXPECT_EQ(c("RAZAO_SOCIAL_FORNECEDOR").asString(), QStringLiteral("Embalagens Sul Ltda"));
        c("PREVISAO_ENTREGA").setAsDate(QDate::currentDate().addDays(12));
        lista.F_OrdemCompraDiretaDetalhe->B_Grava->click();
        EXPECT_FALSE(lista.F_OrdemCompraDiretaDetalhe->isVisible());
    });
    lista.btnNovo->click();
    EXPECT_EQ(textos(), QStringList());
    // 8 came next from the sequence and was taken too: 9 was stored.
    EXPECT_EQ(ordem(9, "CODIGO_FORNECEDOR").toInt(), 501);
    EXPECT_EQ(ordem(9, "NUMERO_ORDEM").toString(), QStringLiteral("%1/9").arg(ano));
    EXPECT_EQ(ordem(9, "SEQUENCIAL_ORDEM_COMPRA").toInt(), 9);
    EXPECT_EQ(ordem(9, "DIRETA").toInt(), 1);
    EXPECT_EQ(ordem(9, "TIPO_FRETE").toString(), QStringLiteral("C"));
    EXPECT_EQ(ordem(9, "ID_CATEGORIA_COMPRA_DIRETA").toInt(), 2);
    EXPECT_EQ(ordem(9, "PRAZO_ENTREGA").toInt(), 11); // whole days from now to the forecast
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO_COMPRA FROM KOLVA_MAT.V_ORDEM_COMPRA_DIRETA "
                                   "WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = 9"), {ano}).toString(),
              QStringLiteral("Pendente"));
    // Issued today, it is in the list's default period (today inclusive).
    lista.btnLocaliza->click();
    EXPECT_EQ(numeros(lista).value(0), 9);
}

TEST_F(CompraTest, TickingRefusesIneligibleOrdersAndSelectAllSkipsThem)
{
    // Order 5 loses its forecast; order 2 (in the workflow) and 1 (pending) are not sendable.
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = NULL, DATA_BAIXA = NULL WHERE NUMERO_ORDEM_COMPRA = 5"));
    // An order sent without items.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, "
                           "CODIGO_EMPRESA, DATA_EMISSAO, PREVISAO_ENTREGA, WORKFLOW, ENVIADA, APROVADO) "
                           "VALUES (:A, 21, 21, 1, :D, :P, 0, 1, 'S')"),
            {ano, QDate::currentDate(), QDate::currentDate().addDays(3)});
    TF_OrdemCompraDireta &lista = novaLista();
    lista.escolheEmpresa(1);
    lista.btnLocaliza->click();
    struct Caso {
        int numero;
        const char *mensagem; // empty: ticked
    } casos[] = {
        {4, "OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação Reprovado. Por favor verifique!"},
        {1, "OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação Pendente. Por favor verifique!"},
        {5, "OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega da Ordem de Compra. Por favor verifique."},
        {21, "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o(s) Iten(s) da Ordem de Compra. Por favor verifique."},
        {3, ""},
    };
    for (const Caso &c : casos) {
        script.clear();
        vaiPara(lista, c.numero);
        marca(lista, true);
        const QString esperada = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(textos(), esperada.isEmpty() ? QStringList() : QStringList{esperada}) << c.numero;
        EXPECT_EQ(marcado(lista, c.numero), esperada.isEmpty() ? 1 : 0) << c.numero;
        EXPECT_EQ(lista.MainTable->state(), db::DataSetState::Browse) << c.numero;
    }
    // Unticking is never checked.
    vaiPara(lista, 3);
    marca(lista, false);
    EXPECT_EQ(marcado(lista, 3), 0);

    // Select all: only the eligible order, silently; the cursor stays.
    script.clear();
    vaiPara(lista, 2);
    lista.b_SelecionarTodos->click();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(), 2);
    for (int n : {21, 5, 4, 2, 1})
        EXPECT_EQ(marcado(lista, n), 0) << n;
    EXPECT_EQ(marcado(lista, 3), 1);
    lista.b_InverterSelecao->click();
    EXPECT_EQ(marcado(lista, 3), 0);
    lista.b_InverterSelecao->click();
    lista.b_DesmarcarTodos->click();
    EXPECT_EQ(marcado(lista, 3), 0);
    EXPECT_TRUE(textos().isEmpty());
    // Ticks are never written.
    EXPECT_EQ(ordem(3, "APROVADO").toString(), QStringLiteral("S"));
}

TEST_F(CompraTest, SendingChecksTheCurrentRowAndHandsTheTicksOver)
{
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET PREVISAO_ENTREGA = NULL WHERE NUMERO_ORDEM_COMPRA = 2"));
    TF_OrdemCompraDireta &lista = novaLista();
    lista.escolheEmpresa(1);
    lista.btnLocaliza->click();
    // The sending form opens modally: count its shows.
    auto aberturas = [&] {
        int n = 0;
        for (const auto &c : script.callsOf(ui::ScriptedInteraction::CallType::Modal))
            n += c.formName == QLatin1String("F_OrdemCompraDiretaEnviar");
        return n;
    };

    lista.btnEnviarOrdemCompra->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É obrigatório é necessário Selecionar uma "
                                                   "Ordem de Compra. Por favor verifique.")});
    // Ticked orders 3 and 5, but the cursor on an order without a forecast.
    lista.b_SelecionarTodos->click();
    EXPECT_EQ(marcado(lista, 3) + marcado(lista, 5), 2);
    script.clear();
    vaiPara(lista, 2);
    lista.btnEnviarOrdemCompra->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É obrigatório preencher a Previsão de Entrega "
                                                   "da Ordem de Compra. Por favor verifique.")});
    EXPECT_EQ(aberturas(), 0);

    script.clear();
    vaiPara(lista, 5);
    script.onModal([](QDialog &) {});
    lista.btnEnviarOrdemCompra->click();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(aberturas(), 1);
    // The lists are private to the module's session.
    db::Session &s = *core::Global_Library->DBXConnection.session();
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT GROUP_CONCAT(CAST(NUMERO AS INTEGER), ',') FROM "
                                      "(SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 20 ORDER BY NUMERO)")).toString(),
              QStringLiteral("3,5"));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 21 AND NUMERO = %1").arg(ano)).toInt(), 2);
}

// With the keyboard, as in the program's other lists: Space ticks the box of
// the current cell once the cell is the tick (Home from anywhere in the row),
// with the same checks as a click; on another cell it changes nothing.
TEST_F(CompraTest, SpaceOnTheTickCellTicksWithTheSameChecks)
{
    TF_OrdemCompraDireta &lista = novaLista();
    lista.show();
    QApplication::setActiveWindow(&lista);
    lista.escolheEmpresa(1);
    lista.btnLocaliza->click();
    test::GridDriver g(*lista.cxGridPrincipalDBTV);
    struct Caso {
        int numero;
        Qt::Key antes;        // pressed after the click on the row's number
        int esperado;         // the tick afterwards
        const char *mensagem; // empty: none
    } casos[] = {
        {3, Qt::Key_Home, 1, ""},
        {3, Qt::Key_Home, 0, ""}, // Space again unticks
        {3, Qt::Key_Right, 0, ""}, // on the year: nothing
        {4, Qt::Key_Home, 0,
         "OPERAÇÃO NÃO PERMITIDA! Não é permitido selecionar uma Ordem de Compra com a situação Reprovado. Por favor verifique!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        script.clear();
        const int linha = g.findRow(QStringLiteral("NUMERO_ORDEM_COMPRA"), c.numero);
        ASSERT_GE(linha, 0);
        g.click(g.cell(linha, QStringLiteral("NUMERO_ORDEM_COMPRA")));
        g.press(c.antes);
        g.press(Qt::Key_Space);
        const QString esperada = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(textos(), esperada.isEmpty() ? QStringList() : QStringList{esperada});
        EXPECT_EQ(marcado(lista, c.numero), c.esperado);
        EXPECT_EQ(g.isChecked(g.cell(linha, QStringLiteral("SELECIONADO"))), c.esperado == 1);
        EXPECT_EQ(lista.MainTable->state(), db::DataSetState::Browse);
    }
}
