// The purchase order editor driven as a person uses it: totals, the item
// rules (traceability and stock approval rules), the saving rules and the
// divergence tab.
#include "CompraFixture.h"

#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

using namespace kolva;
using purchasing::TF_OrdemCompraDireta;
using purchasing::TF_OrdemCompraDiretaDetalhe;

namespace {

// What the item dialog does with a material: the item's material columns
// filled, its values typed, then saved.
struct ItemDigitado {
    int material;
    double quantidade;
    double valorUnitario;
};

// Writes one item through the editor's own dataset, the way the item dialog would: a new row, the
// material's columns, the typed values, then one transaction. A refusal raised during the save
// undoes both the database work and the row in the dataset, then goes on to the caller, which has
// to handle it.
void incluiItem(TF_OrdemCompraDiretaDetalhe &editor, const ItemDigitado &item, db::Session &s)
{
    db::Query &q = *editor.Q_ItemCompra;
    q.append();
    auto c = [&](const char *n) -> db::Field & { return q.fieldByName(QString::fromLatin1(n)); };
    c("CODIGO_MATERIAL").setAsInteger(item.material);
    const QString sql = QStringLiteral("SELECT M.ID_TIPO_MATERIAL_BRC, B.DESCRICAO, M.NOME, M.CODIGO_UNIDADE_MEDIDA "
                                       "FROM KOLVA_MAT.MATERIAL M LEFT JOIN KOLVA_MAT.BRC_TIPO_MATERIAL B "
                                       "ON B.ID_TIPO_MATERIAL_BRC = M.ID_TIPO_MATERIAL_BRC WHERE M.CODIGO_MATERIAL = %1")
                            .arg(item.material);
    // The statement selects four columns, but scalar yields a single value, taken here as the
    // traceability type. A material without a type gives null, and that null is what marks the
    // item as untraced.
    const QVariant tipo = s.scalar(sql);
    c("ID_TIPO_MATERIAL_BRC").setValue(tipo);
    // A null type is looked up as 0, which keeps the statement valid SQL.
    c("DESCRICAO_TIPO_MATERIAL_BRC").setValue(
        s.scalar(QStringLiteral("SELECT DESCRICAO FROM KOLVA_MAT.BRC_TIPO_MATERIAL WHERE ID_TIPO_MATERIAL_BRC = %1")
                     .arg(tipo.isNull() ? 0 : tipo.toInt())));
    c("QUANTIDADE").setAsFloat(item.quantidade);
    c("VALOR_UNITARIO").setAsFloat(item.valorUnitario);
    // The total is worked out here because no dialog does it: 2 units at 50 give 100.
    c("VALOR_TOTAL").setAsFloat(item.quantidade * item.valorUnitario);
    // The transaction opens after the fields are filled and covers just the save. The order inside
    // matters: post closes the row, applyUpdates sends it, and commitUpdates drops the pending
    // changes once the database has committed. Dropping them before the commit would leave nothing
    // to match a rollback.
    s.startTransaction();
    try {
        q.post();
        q.applyUpdates();
        s.commit();
        q.commitUpdates();
    } catch (...) {
        // The database is rolled back first and the dataset cancelled after it, so a refused item
        // should stay in neither. The bare throw passes on the same exception, whose text the
        // tests later compare word for word.
        s.rollback();
        q.cancel();
        throw;
    }
}

// Drives the list screen and the editor it owns. A test queues items in proximos, opens an order
// with abre, clicks inside the action it passes, and reads the messages afterwards with erros. The
// same editor object serves each opening within a test, so both pointers and the abreItem hook are
// set up once.
class EditorCompraTest : public OnEngines<CompraTest> {
protected:
    void SetUp() override
    {
        CompraTest::SetUp();
        // The fixture's list is kept as a plain pointer; this class neither creates nor deletes
        // it. The company is chosen before the search is clicked, and the editor is taken from the
        // list's own member.
        lista = &novaLista();
        lista->escolheEmpresa(1);
        lista->btnLocaliza->click();
        editor = lista->F_OrdemCompraDiretaDetalhe;
        // The item buttons open the item dialog; here it types the next item.
        editor->abreItem = [this](TF_OrdemCompraDiretaDetalhe &e, char acao) {
            // Only the add action is supported. The assertions return from this function alone, so
            // a wrong action or an empty queue is recorded as a failure and no item is typed.
            ASSERT_EQ(acao, 'N');
            ASSERT_FALSE(proximos.empty());
            // A copy, since the erase on the next line destroys the front element. The item leaves
            // the queue before the save is tried, so a refused one is not typed again and the next
            // click takes the one after it.
            const ItemDigitado item = proximos.front();
            proximos.erase(proximos.begin());
            // The exception incluiItem passes on stops at this guard instead of travelling up
            // through the button's click handler. The refusal texts the tests expect come back
            // through erros.
            ui::guard([&] { incluiItem(e, item, *core::Global_Library->DBXConnection.session()); });
        };
    }
    // Opens an order (or a new one) in the editor and runs `acao` while it is shown.
    void abre(int numero, const std::function<void()> &acao)
    {
        // The handler is registered before the click because the editor is modal: the click that
        // opens it does not return until it closes. For the same reason the action has to end by
        // closing the editor, with B_Sair or with a save that goes through. The references
        // captured here stay valid for all that time.
        script.onModal([&](QDialog &f) {
            ativa(f);
            acao();
        });
        lista->btnLocaliza->click(); // what the database holds now
        // Number 0 stands for a new order; any other number is located in the list first, as the
        // change button works on the current row.
        if (numero == 0) {
            lista->btnNovo->click();
        } else {
            vaiPara(*lista, numero);
            lista->btnAltera->click();
        }
    }
    QStringList erros() const { return textos(); }

    TF_OrdemCompraDireta *lista = nullptr;
    TF_OrdemCompraDiretaDetalhe *editor = nullptr;
    std::vector<ItemDigitado> proximos;
};

} // namespace

TEST_P(EditorCompraTest, TotalsFollowTheCommercialAndPaymentTermDiscounts)
{
    abre(1, [&] {
        // Items 2,250.00 + 1,230.00.
        EXPECT_EQ(editor->txtSubTotal->text(), QStringLiteral("3.480,00"));
        EXPECT_EQ(editor->txtTotalCompra->text(), QStringLiteral("3.480,00"));
        editor->PageControl1->setCurrentWidget(editor->tabCondicoesComerciais);
        digita(editor->edtDesconto, QStringLiteral("10"));
        editor->edtAcrescimo->setFocus(); // leaving the discount recomputes
        EXPECT_EQ(editor->txtDesconto->text(), QStringLiteral("348,00"));
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat(), 3132.0);
        // With a payment-term discount of 5 % on top: 14.5 % of 3,480.00.
        lista->MainTable->fieldByName(QStringLiteral("DESCONTO2")).setAsFloat(5);
        // The second discount was written straight into the field, with no control losing focus,
        // so the totals are recomputed by an explicit call.
        editor->CalculaTotais();
        EXPECT_EQ(editor->txtDesconto->text(), QStringLiteral("504,60"));
        // Compared with a tolerance of a few units in the last place, since 2975.40 has no exact
        // binary form; 3132.0 above has one and is compared exactly.
        EXPECT_DOUBLE_EQ(lista->MainTable->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat(), 2975.40);
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// Covers three refusals on orders that already hold items, then an emptied order with a supplier
// that has no homologation in force. The refused cases leave their orders as they were, so order 1
// can serve two of them.
TEST_P(EditorCompraTest, TracedAndUntracedItemsDoNotMix)
{
    // A traceability type the supplier is not homologated for.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.BRC_TIPO_MATERIAL (ID_TIPO_MATERIAL_BRC, DESCRICAO) VALUES (3, 'Aditivo')"));
    // Material 1003 carries type 3, so it counts as traced. On order 1, which holds traced items,
    // it passes the mixing rule and gets as far as the check of the supplier's types.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO, "
                           "ID_TIPO_MATERIAL_BRC) VALUES (1003, 'Fita adesiva', 10, 2, 3)"));
    struct Caso {
        int ordem;
        int material;
        const char *mensagem;
    } casos[] = {
        // Order 1 holds traced packaging: an untraced item is refused.
        {1, 2001, "ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não rastreado. Por favor verifique."},
        // Order 2 (reopened below) holds an untraced item: a traced one is refused.
        {2, 1001, "ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item rastreado. Por favor verifique."},
        // Supplier 501 is homologated for types 1 and 2 only.
        {1, 1003, "ATENÇÃO! O Tipo de Material 3 - Aditivo não está homologado para o fornecedor informado. Por favor verifique."},
    };
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET WORKFLOW = 0 WHERE NUMERO_ORDEM_COMPRA = 2"));
    for (const Caso &c : casos) {
        // Messages pile up in the script, so they are cleared before each case; otherwise the
        // exact comparison below would also see those of the case before.
        script.clear();
        proximos = {{c.material, 1, 10}};
        abre(c.ordem, [&] {
            editor->B_Adiciona->click();
            editor->B_Sair->click();
        });
        EXPECT_EQ(erros(), QStringList{QString::fromUtf8(c.mensagem)}) << c.ordem << "/" << c.material;
        // Counted per order, because the same material may stand in another order. Zero shows that
        // the refused row was not left in the database.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA WHERE CODIGO_MATERIAL = :M "
                                       "AND NUMERO_ORDEM_COMPRA = :N"), {c.material, c.ordem}).toInt(), 0);
    }

    // A supplier without a homologation in force gets no traced item, even
    // as the order's first; the first untraced item is taken.
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET CODIGO_FORNECEDOR = 511 WHERE NUMERO_ORDEM_COMPRA = 1"));
    executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1"));
    script.clear();
    // The traced 1002 comes first and is refused, then the untraced 2001 is taken. Had the refusal
    // left the order marked as traced, the second item would have been refused for mixing.
    proximos = {{1002, 1, 10}, {2001, 2, 50}};
    abre(1, [&] {
        // -1 means the order has no items yet, so neither kind is excluded. Once the untraced item
        // is in, the value is 0 and the BRC image stays hidden.
        EXPECT_EQ(editor->FItensRastreados, -1);
        editor->B_Adiciona->click();
        editor->B_Adiciona->click();
        EXPECT_EQ(editor->FItensRastreados, 0);
        EXPECT_FALSE(editor->imgBRCFOOD->isVisible());
        editor->B_Sair->click();
    });
    // Reading with value(0) gives an empty string when there is no message, so a missing refusal
    // fails the comparison instead of reading past the end of the list.
    EXPECT_EQ(erros().value(0), QStringLiteral("ATENÇÃO! O Fornecedor informado não está com homologação vigente. "
                                               "Por favor verifique."));
    EXPECT_EQ(valor(QStringLiteral("SELECT GROUP_CONCAT(CODIGO_MATERIAL) FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1")).toString(),
              QStringLiteral("2001"));
}

// Takes order 2 through the outcomes of the approval rule check: a rule other than that of the
// items already there, no rule at all, two rules for one family and group, and the check switched
// off.
TEST_P(EditorCompraTest, StockItemsMustShareOneApprovalRule)
{
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (40, 'Uniformes')"));
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES (40, 1, 'Botas')"));
    // Material 4001 is created without a traceability type, so it goes with the untraced sanitizer
    // of order 2 and is stopped by the approval rule, not by the mixing rule. No rule is added for
    // family 40.
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) "
                           "VALUES (4001, 'Bota branca 42', 40, 1)"));
    // Order 2, pending again, has a sanitizer as its first stock item (family 20, rule 1).
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET WORKFLOW = 0 WHERE NUMERO_ORDEM_COMPRA = 2"));
    struct Caso {
        int material;
        const char *mensagem;
    } casos[] = {
        {3001, "Essa solicitação não pode ser incluída no processo de compras porque a Regra de Alçada para a Família "
               "30 - Manutenção e o Grupo 1 - Peças de reposição diverge da regra dos ítens já incluídos!"},
        {4001, "Essa solicitação não pode ser incluída no processo de compras porque não possui Regras de Alçada de "
               "compras tipo \"Estoque\" para a Família: 40 - Uniformes e o Grupo: 1 - Botas"},
    };
    for (const Caso &c : casos) {
        script.clear();
        proximos = {{c.material, 1, 10}};
        abre(2, [&] {
            editor->B_Adiciona->click();
            editor->B_Sair->click();
        });
        EXPECT_EQ(erros(), QStringList{QString::fromUtf8(c.mensagem)}) << c.material;
    }
    // A family and group under two different rules is refused even as the first stock item.
    executa(QStringLiteral("INSERT INTO KOLVA_GER.ALCADA_WF_GRUPO (ID_ALCADA_WF, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES (1, 30, 1)"));
    // With its items gone, order 2 has no rule to diverge from. Material 3001 is still refused,
    // because its family and group now belong to two rules, and the message is the one for a
    // divergence.
    executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 2"));
    script.clear();
    proximos = {{3001, 1, 10}};
    abre(2, [&] {
        editor->B_Adiciona->click();
        editor->B_Sair->click();
    });
    EXPECT_TRUE(erros().value(0).contains(QStringLiteral("diverge da regra dos ítens já incluídos!")));
    // Without the company's switch nothing is checked.
    executa(QStringLiteral("UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET ATIVAR_ALCADAS_COMPRAS = 0 WHERE CODIGO_EMPRESA = 1"));
    script.clear();
    proximos = {{4001, 1, 10}};
    abre(2, [&] {
        editor->B_Adiciona->click();
        editor->B_Sair->click();
    });
    // Material 4001 was refused above for having no rule and is now saved. The count needs no
    // order number, since this test created the material.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ITEM_COMPRA WHERE CODIGO_MATERIAL = 4001")).toInt(), 1);
}

// Tries the limit from both sides: 10 characters are refused, 11 are saved. The refused text has
// to come first, because the saved one stays in the order's OBSERVACAO and the check for an empty
// column would then fail.
TEST_P(EditorCompraTest, JustificationNeedsMoreThanTenCharacters)
{
    // Order 1 moves to the category that asks for a justification.
    for (const auto &[texto, salva] : std::vector<std::pair<QString, bool>>{{QStringLiteral("0123456789"), false},
                                                                            {QStringLiteral("01234567890"), true}}) {
        script.clear();
        // The text is captured by a copy of its own name because it comes from a structured
        // binding, which a lambda cannot capture by reference before C++20.
        abre(1, [&, texto = texto] {
            digita(editor->edtCategoria, QStringLiteral("3"));
            // Moving the focus away is what makes the editor look up the typed category; its
            // description is there right after.
            editor->edtJustificativa->setFocus();
            EXPECT_EQ(editor->txtCategoria->text(), QStringLiteral("Serviços de exportação"));
            editor->edtJustificativa->setPlainText(texto);
            editor->B_Grava->click();
            // A save that goes through closes the editor, so still being visible means it was
            // refused. The answer is queued before B_Sair is clicked, since a question would hold
            // up the click until it is answered.
            if (editor->isVisible()) {
                lista->MainTable->cancel();
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        const QStringList esperado =
            salva ? QStringList{}
                  : QStringList{QStringLiteral("ATENÇÃO! A Categoria da Compra solicita que seja informado uma "
                                               "justificativa com mais de 10 caracteres. Por favor verifique.")};
        EXPECT_EQ(erros(), esperado) << texto.toStdString();
        EXPECT_EQ(ordem(1, "OBSERVACAO").toString(), salva ? texto : QString()) << texto.toStdString();
    }
    // The reserved category 1 is refused by name.
    script.clear();
    abre(1, [&] {
        digita(editor->edtCategoria, QStringLiteral("1"));
        editor->edtJustificativa->setFocus();
        // The reserved category is refused on leaving the field, before any save, and the field is
        // emptied, although order 1 already had category 3 from the save above.
        EXPECT_TRUE(lista->MainTable->fieldByName(QStringLiteral("ID_CATEGORIA_COMPRA_DIRETA")).isNull());
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    EXPECT_EQ(erros().value(0), QStringLiteral("ATENÇÃO! Categoria (1 - Reservada do sistema) não permitida. Por favor verifique."));
}

// The instalment is compared with the total after rounding to cents: 3480.004 becomes 3,480.00 and
// is accepted, while 3479.99 is one cent short and is refused. The instalment is changed in the
// database before the order is opened, and abre searches again, so the editor sees it.
TEST_P(EditorCompraTest, InstalmentsMustAddUpToTheTotalInCents)
{
    struct Caso {
        double parcela;
        bool salva;
    } casos[] = {{3480.004, true}, {3479.99, false}};
    for (const Caso &c : casos) {
        script.clear();
        executa(QStringLiteral("UPDATE KOLVA_MAT.PAGAMENTO_ORDEM SET VALOR_PARCELA = :V WHERE NUMERO_ORDEM_COMPRA = 1"),
                {c.parcela});
        abre(1, [&] {
            editor->PageControl1->setCurrentWidget(editor->tabEntrega);
            digita(editor->edtValorFrete, QStringLiteral("0"));
            lista->MainTable->fieldByName(QStringLiteral("TIPO_FRETE")).setAsString(QStringLiteral("F"));
            editor->B_Grava->click();
            EXPECT_EQ(editor->isVisible(), !c.salva);
            if (editor->isVisible()) {
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        if (c.salva) {
            EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
        } else {
            EXPECT_EQ(erros().value(0),
                      QStringLiteral("ATENÇÃO! O Valor Total das Parcelas das Condições Comerciais(R$ 3.479,99) está "
                                     "divergente do Valor Total da Compra(R$ 3.480,00). Por favor verifique."));
        }
        // The divergent check saves the header before it reports.
        EXPECT_EQ(ordem(1, "TIPO_FRETE").toString(), QStringLiteral("F"));
        // Back to 'C', so that finding 'F' after the next case proves that case's own save and not
        // the one before.
        executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET TIPO_FRETE = 'C' WHERE NUMERO_ORDEM_COMPRA = 1"));
    }
}

// Checks the tab from two sides: the datasets behind it, and the tree the grids build from them.
// The tree has three levels: the occurrence, its situation, then the rows. Order 5 has one
// divergent item and two history entries.
TEST_P(EditorCompraTest, DivergenceTabShowsTheOrdersOccurrences)
{
    abre(5, [&] {
        // The index is looked up from the page, not written as a number. A hidden tab keeps its
        // page and index in QTabWidget, so the same lookup also works in the second half, where
        // the tab must not show.
        const int aba = editor->PageControl1->indexOf(editor->tabOcorrenciasDivergencias);
        ASSERT_TRUE(editor->PageControl1->isTabVisible(aba));
        editor->PageControl1->setCurrentIndex(aba);
        ASSERT_EQ(editor->Q_ItensOcorencias->recordCount(), 1);
        EXPECT_EQ(editor->Q_ItensOcorencias->fieldByName(QStringLiteral("TIPO_DIVERGENCIA")).asString(),
                  QStringLiteral("Nota Entrada x Ordem Compra"));
        EXPECT_EQ(editor->Q_ItensOcorencias->fieldByName(QStringLiteral("SITUACAO_ITEM")).asString(),
                  QStringLiteral("Aguardando Aprovação"));
        EXPECT_EQ(editor->Q_ItensOcorencias->fieldByName(QStringLiteral("DESCRICAO_SITUACAO_OCORRENCIA")).asString(),
                  QStringLiteral("Aguardando Aprovação"));
        ASSERT_EQ(editor->Q_Historico->recordCount(), 2);
        EXPECT_EQ(editor->Q_Historico->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                  QStringLiteral("Enviada para aprovação")); // newest first
        // What the grids show: the occurrence, its situation inside it, the
        // rows under them, the columns under their bands.
        const QString idOcorrencia = editor->Q_ItensOcorencias->fieldByName(QStringLiteral("ID_OCORRENCIA")).asString();
        // Both grids share the two upper levels, so one loop checks them. rowCount without a
        // parent counts occurrences; with an index it counts what lies under that node.
        for (ui::LevelGrid *grade : {editor->cxGridOcorrencias, editor->cxGridHistorico}) {
            QAbstractItemModel &m = *grade->model();
            ASSERT_EQ(m.rowCount(), 1);
            const QModelIndex ocorrencia = m.index(0, 0);
            EXPECT_EQ(ocorrencia.data().toString(), QStringLiteral("ID Ocorrências: ") + idOcorrencia);
            ASSERT_EQ(m.rowCount(ocorrencia), 1);
            const QModelIndex situacao = m.index(0, 0, ocorrencia);
            EXPECT_EQ(situacao.data().toString(), QStringLiteral("Situação Ocorrência: Aguardando Aprovação"));
            EXPECT_TRUE(grade->view()->isExpanded(situacao));
        }
        const QModelIndex situacaoItens = editor->cxGridOcorrencias->model()->index(0, 0, editor->cxGridOcorrencias->model()->index(0, 0));
        ASSERT_EQ(editor->cxGridOcorrencias->model()->rowCount(situacaoItens), 1);
        EXPECT_EQ(editor->cxGridOcorrencias->model()->index(0, 0, situacaoItens).data().toString(),
                  QStringLiteral("Nota Entrada x Ordem Compra"));
        EXPECT_EQ(editor->cxGridOcorrencias->bandOf(QStringLiteral("JUSTIFICATIVA")),
                  QStringLiteral("Ocorrência de Resolução"));
        EXPECT_EQ(editor->cxGridOcorrencias->bandOf(QStringLiteral("USUARIO_APROVACAO")), QStringLiteral("Aprovação"));
        const QModelIndex situacaoLog = editor->cxGridHistorico->model()->index(0, 0, editor->cxGridHistorico->model()->index(0, 0));
        ASSERT_EQ(editor->cxGridHistorico->model()->rowCount(situacaoLog), 2);
        // Row 0, column 2 of the history rows is the description, and the newest entry comes
        // first, as in the dataset.
        EXPECT_EQ(editor->cxGridHistorico->model()->index(0, 2, situacaoLog).data().toString(),
                  QStringLiteral("Enviada para aprovação"));
        EXPECT_EQ(editor->cxGridHistorico->bandOf(QStringLiteral("NOME_ESTACAO")), QStringLiteral("Estação de Trabalho"));
        // A closed order is read-only but its items can still be opened.
        EXPECT_TRUE(editor->edtFornecedor->isReadOnly());
        EXPECT_FALSE(editor->B_Adiciona->isEnabled());
        EXPECT_TRUE(editor->B_Altera->isEnabled());
        editor->B_Sair->click();
    });
    // Without the company's divergence console the tab is hidden.
    executa(QStringLiteral("UPDATE KOLVA_MAT.NOTA_ENTRADA_PARAMETROS SET UTILIZA_CONSOLE_DIVERGENCIA = 0"));
    abre(5, [&] {
        EXPECT_FALSE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tabOcorrenciasDivergencias)));
        editor->B_Sair->click();
    });
}

// A code can be filled in two ways: picked in the search window, or typed and resolved on leaving
// the field. The final comparison is with exactly one message, so the search for the carrier must
// not have produced one.
TEST_P(EditorCompraTest, LookupsBySearchAndByTypedCode)
{
    abre(1, [&] {
        // F3 in the carrier's code opens the search; the first carrier is chosen.
        editor->PageControl1->setCurrentWidget(editor->tabEntrega);
        // The carrier's tab is made current first, because a control on a page that is not showing
        // cannot take the keyboard, and F3 has to reach this one.
        editor->edtTransportadora->setFocus();
        // Registered while the editor itself is already running as a modal window; this handler is
        // for the next one, the search. keyClick returns after the search has closed, so the
        // carrier can be checked on the line after it.
        script.onModal([&](QDialog &pesquisa) {
            EXPECT_EQ(pesquisa.objectName(), QStringLiteral("F_PesquisaGlobalXE"));
            EXPECT_EQ(framework::F_PesquisaGlobalXE->ComboBox1->currentText(), QStringLiteral("Razão Social"));
            EXPECT_EQ(framework::F_PesquisaGlobalXE->ComboBox2->currentText(), QStringLiteral("Contendo"));
            framework::F_PesquisaGlobalXE->B_OK->click();
        });
        QTest::keyClick(editor->edtTransportadora, Qt::Key_F3);
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).asInteger(), 1);
        EXPECT_EQ(editor->txtTransportadora->text(), QStringLiteral("Transportes Rodoviários Pantanal Ltda"));
        // A supplier code that does not exist: message, description cleared.
        editor->PageControl1->setCurrentWidget(editor->tabItensComprados);
        digita(editor->edtFornecedor, QStringLiteral("999"));
        // Leaving the supplier's field triggers the lookup of 999, which fails and empties the
        // description.
        editor->edtCategoria->setFocus();
        EXPECT_TRUE(editor->txtFornecedor->text().isEmpty());
        lista->MainTable->cancel();
        editor->B_Sair->click();
    });
    EXPECT_EQ(erros(), QStringList{QStringLiteral("ATENÇÃO! Fornecedor não localizado. Por favor verifique.")});
}

// A save refused for a field shows that field's tab and leaves the focus in it,
// wherever the person stood.
TEST_P(EditorCompraTest, ARefusedSaveShowsTheFieldsTabWithTheFocusInIt)
{
    QWidget *aba = nullptr;
    QWidget *foco = nullptr;
    abre(1, [&] {
        editor->PageControl1->setCurrentWidget(editor->tabCondicoesComerciais);
        editor->edtPrevisaoEntrega->setFocus();
        // The date is emptied as a person would do it, by selecting all and deleting. Changing the
        // tab and the focus then leaves the field, and the assertion confirms that the dataset has
        // received the null before the save is tried.
        QTest::keyClick(editor->edtPrevisaoEntrega, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor->edtPrevisaoEntrega, Qt::Key_Delete);
        editor->PageControl1->setCurrentWidget(editor->tabItensComprados);
        editor->edtFornecedor->setFocus();
        ASSERT_TRUE(lista->MainTable->fieldByName(QStringLiteral("PREVISAO_ENTREGA")).isNull());
        editor->B_Grava->click();
        // Tab and focus are noted while the editor is still open, right after the refusal, because
        // cancelling and leaving would move them. They are compared once the editor has closed.
        aba = editor->PageControl1->currentWidget();
        foco = QApplication::focusWidget();
        lista->MainTable->cancel();
        script.answer(ui::Result::No);
        editor->B_Sair->click();
    });
    EXPECT_EQ(erros().value(0),
              QStringLiteral("ATENÇÃO! É obrigatório informar a Previsão de Entrega. Por favor verifique"));
    EXPECT_TRUE(aba && aba->isAncestorOf(editor->edtPrevisaoEntrega));
    // The focus may sit in a child of the date control, such as its inner line edit, so an inner
    // widget counts as well.
    EXPECT_TRUE(foco == editor->edtPrevisaoEntrega || editor->edtPrevisaoEntrega->isAncestorOf(foco))
        << (foco ? foco->objectName().toStdString() : "no focus");
}

// The cases above are parameterised and need a suite instantiation to run; this line provides it,
// with the engine as the parameter.
KOLVA_SCREENS_ON_BOTH_ENGINES(EditorCompraTest);
