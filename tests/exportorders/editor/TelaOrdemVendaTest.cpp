// The export order list and its editor driven as a person would: filters,
// a new order, saving, reopening, tabs, the close prompt and the OSGT queue.
#include "FrameworkFixture.h"

#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "platform/db/Query.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "tests/support/RecusaGravacao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Drives the real list window and the editor it owns against a database, one new pair of windows
// per test. List and editor share one dataset, MainTable, so a field read while the editor is open
// is the pending value of the order being edited. The tests follow one pattern: a handler is
// registered with script.onModal, then a click on B_Novo or B_Altera opens the editor and the
// handler works in it and closes it, and the checks after the click look at what reached the
// database.
class TelaOrdemVendaTest : public OnEngines<FrameworkDbTest> {
protected:
    // The base fixture comes first because the list loads its companies and orders from the
    // database as soon as it is built and shown.
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        lista = std::make_unique<TF_OrdemVendaExportacao>();
        lista->show();
        editor = lista->editor();
    }
    void TearDown() override
    {
        // The windows go before the base fixture is torn down, since their datasets still belong
        // to its database session. From here on the editor pointer dangles.
        lista.reset();
        FrameworkDbTest::TearDown();
    }
    // Counts the rows the dataset holds from its last refresh, not those in the table, which is
    // how a test can tell a list that has not refreshed yet.
    int linhas() const { return lista->MainTable->recordCount(); }
    // Goes to the database past the datasets, so an edit still pending in MainTable does not show
    // here. That makes it the check for what a save really stored.
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    db::Field &campo(const char *nome) { return lista->MainTable->fieldByName(QLatin1String(nome)); }
    // Replaces the content of a line edit; another kind of widget gets no selection, so the keys
    // go in at its cursor. The focus stays in the edit afterwards, and click() on a button does
    // not move it, so a save or close that follows has to pick up the text by itself.
    static void digita(QWidget *edit, const QString &texto)
    {
        edit->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(edit))
            e->selectAll();
        QTest::keyClicks(edit, texto);
    }
    void abreAba(QWidget *aba) { editor->PageControl1->setCurrentWidget(aba); }
    bool abaVisivel(QWidget *aba) const { return editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(aba)); }
    // Searches the rows now listed, so a test first widens the filter (104 is a closed order,
    // hence the click on RdBtnAmbas). A failed ASSERT here leaves only this helper: the test goes
    // on with whatever row is current.
    void seleciona(int id)
    {
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
    }
    // Counts the pending rows ('P') of one order and one transaction type, "I" for an inclusion
    // and "U" for an update. A row already carried out does not count, so 1 means exactly one is
    // waiting.
    int fila(int id, const char *tipo)
    {
        return banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INTEGRACAO_OSGT WHERE CHAVE = %1 AND "
                                    "TIPO_TRANSACAO = '%2' AND STATUS_INTEGRACAO = 'P'")
                         .arg(id)
                         .arg(QLatin1String(tipo)))
            .toInt();
    }

    // Owns the window; reset() in TearDown ends it.
    std::unique_ptr<TF_OrdemVendaExportacao> lista;
    // Borrowed from the list and valid just as long as the list lives.
    TF_OrdemVendaExportacaoDetalhe *editor = nullptr;
};

} // namespace

TEST_P(TelaOrdemVendaTest, ListFollowsCompanySituationCategoryAndPeriod)
{
    // The list opens on the first company the user may see, open orders with
    // contract of the last year, newest first.
    EXPECT_EQ(lista->DBLookupComboBox1->currentText(), QStringLiteral("(01) Frigorífico Boa Vista Ltda"));
    EXPECT_EQ(lista->DBLookupComboBox1->count(), 3);
    // The server's date, not the workstation's, is what the default period is measured against.
    const QDate hoje = session->serverNow().date();
    EXPECT_EQ(lista->edtDataInicial->date(), hoje.addDays(-365));
    EXPECT_EQ(lista->edtDataFinal->date(), hoje);
    struct Caso {
        const char *nome;
        std::function<void()> acao;
        const char *onde;
    };
    // Has a lower bound alone; it agrees with the list, whose period ends today, as long as no
    // order is dated later than today.
    const QString periodo = QStringLiteral("DATA_CRIACAO >= '%1'").arg(hoje.addDays(-365).toString(Qt::ISODate));
    // The cases build on one another, so their order matters: each acts on the filters the one
    // before left. "ambas" drops the open/closed condition for the rest, and "sem contrato" is why
    // "empresa 3" expects category 'S'.
    const Caso casos[] = {
        {"abertas com contrato", [] {}, "CODIGO_EMPRESA = 1 AND CATEGORIA = 'C' AND DATA_CONCLUSAO_EXPEDICAO IS NULL"},
        {"fechadas", [&] { lista->RdBtnFechadas->click(); },
         "CODIGO_EMPRESA = 1 AND CATEGORIA = 'C' AND DATA_CONCLUSAO_EXPEDICAO IS NOT NULL"},
        {"ambas", [&] { lista->RdBtnAmbas->click(); }, "CODIGO_EMPRESA = 1 AND CATEGORIA = 'C'"},
        {"sem contrato", [&] { lista->RdBtnSemContrato->click(); }, "CODIGO_EMPRESA = 1 AND CATEGORIA = 'S'"},
        {"empresa 3", [&] { lista->escolheEmpresa(3); }, "CODIGO_EMPRESA = 3 AND CATEGORIA = 'S'"},
        // A company without export parameters lists nothing.
        {"empresa 2", [&] { lista->escolheEmpresa(2); }, "CODIGO_EMPRESA = 2"},
    };
    for (const Caso &c : casos) {
        c.acao();
        const int esperadas = banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE %1 AND %2")
                                        .arg(QLatin1String(c.onde), periodo))
                                  .toInt();
        EXPECT_EQ(linhas(), esperadas) << c.nome;
        // The button to open an order follows the row count, so an empty list offers nothing to
        // edit.
        EXPECT_EQ(lista->B_Altera->isEnabled(), esperadas > 0) << c.nome;
    }
    // Company 2 was the last case. The loop only compared the list with a query; this pins the
    // count itself to zero.
    EXPECT_EQ(linhas(), 0);

    // Changing the dates alone does not refresh; "Localiza" does, and the
    // whole last day counts.
    lista->escolheEmpresa(1);
    lista->RdBtnAmbas->click();
    // The category was still "sem contrato" from the cases above.
    lista->RdBtnComContrato->click();
    // One minute before midnight on the last day of the period set below: an upper bound taken as
    // midnight at the start of that day would miss the order.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET DATA_CRIACAO = '%1 23:59:00' WHERE ID_ORDEM_VENDA = 104")
                         .arg(hoje.addDays(-400).toString(Qt::ISODate)));
    lista->edtDataInicial->setDate(hoje.addDays(-410));
    lista->edtDataFinal->setDate(hoje.addDays(-400));
    // Still the old rows: the new period would leave a single one.
    EXPECT_GT(linhas(), 1);
    lista->B_Localiza->click();
    // Must hold before the fields are read, since they come from the current row.
    ASSERT_EQ(linhas(), 1);
    EXPECT_EQ(campo("ID_ORDEM_VENDA").asInteger(), 104);
    // Derived columns: products, shipping close, counts.
    EXPECT_TRUE(campo("DESCRICAO_PRODUTO").asString().startsWith(QStringLiteral("FÍGADO BOVINO CONGELADO, ")));
    EXPECT_TRUE(campo("FECHAMENTO").asString().startsWith(QStringLiteral("KOLVA - ")));
    // The time itself is not fixed, so only its shape is checked: 8 characters of "KOLVA - " and
    // 19 of date and time make 27.
    EXPECT_EQ(campo("FECHAMENTO").asString().size(), QStringLiteral("KOLVA - dd/mm/yyyy hh:mm:ss").size());
    EXPECT_EQ(campo("CONTAINER").asInteger(), 1);
    EXPECT_EQ(campo("QTD_INVOICE").asInteger(), 1);
    EXPECT_EQ(campo("CIFRA_MOEDA_NACIONAL").asString(), QStringLiteral("R$"));
}

TEST_P(TelaOrdemVendaTest, NewOrderTakesItsDefaultsIsSavedAndReopens)
{
    // Declared outside the handler because the queries after the dialog has closed need the id
    // too.
    qint64 id = 0;
    script.onModal([&](QDialog &d) {
        showActive(d);
        id = campo("ID_ORDEM_VENDA").asInteger();
        // The id is there before anything is stored, which lets the production row below refer to
        // the order.
        EXPECT_EQ(id, 1000); // from the sequence
        EXPECT_EQ(campo("CODIGO_EMPRESA").asInteger(), 1);
        EXPECT_EQ(campo("TIPO_CONSIGNATARIO").asString(), QStringLiteral("N"));
        EXPECT_EQ(campo("TIPO_COMISSAO").asString(), QStringLiteral("G"));
        EXPECT_EQ(campo("PRE_PAGAMENTO").asString(), QStringLiteral("P"));
        EXPECT_EQ(campo("CATEGORIA").asString(), QStringLiteral("C"));
        EXPECT_EQ(campo("TIPO").asString(), QStringLiteral("ED"));
        EXPECT_EQ(campo("USUARIO_CRIACAO").asString(), QStringLiteral("KOLVA"));
        EXPECT_EQ(campo("MARCA").asString(), QStringLiteral("Boa Vista"));
        EXPECT_EQ(editor->lblEmpresa->text(), QStringLiteral("(01) Frigorífico Boa Vista Ltda"));
        EXPECT_TRUE(editor->rgCategoria->isEnabled());
        // A direct export with contract shows "Produção" and "Invoices".
        EXPECT_TRUE(abaVisivel(editor->TabLinhaProducao));
        EXPECT_TRUE(abaVisivel(editor->TabInvoices));
        EXPECT_FALSE(abaVisivel(editor->tabOrdemCompra));
        EXPECT_FALSE(editor->B_Integrar_OSGT->isVisible()); // company 1 does not use OSGT
        EXPECT_EQ(QApplication::focusWidget(), editor->edtDescricao);

        digita(editor->edtDescricao, QStringLiteral("Dianteiro congelado - Shanghai"));
        // What is typed is the country's code; the order stores the key of its register row. Code
        // 1600 ends up as 2 in PAIS_DESTINO, as checked after the save, while the reopened editor
        // shows 1600 again.
        digita(editor->edtCodigoPais, QStringLiteral("1600"));
        // Saving without a producing company is refused on the production tab.
        editor->B_Grava->click();
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text,
                  QStringLiteral("É necessário selecionar pelo menos uma empresa para liberar a produção!"));
        EXPECT_EQ(editor->PageControl1->currentWidget(), editor->TabLinhaProducao);
        EXPECT_EQ(QApplication::focusWidget(), editor->grdLinhaProducao) << "the release grid takes the focus";
        EXPECT_TRUE(d.isVisible());
        // A refused save leaves the new order pending with the typed text in its field, so the
        // person can correct it and save again.
        EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Insert);
        EXPECT_EQ(campo("DESCRICAO").asString(), QStringLiteral("Dianteiro congelado - Shanghai"));
        // The producing company (chosen on the production tab) and then the save.
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, "
                                        "ID_ORDEM_VENDA, CODIGO_EMPRESA) VALUES (99000, %1, 1)").arg(id));
        // Nothing but the inserted row has changed since the refusal, so passing now shows that
        // the check looks at the stored production companies.
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible());
    });
    lista->B_Novo->click();
    ASSERT_EQ(banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(id)).toString(),
              QStringLiteral("Dianteiro congelado - Shanghai"));
    EXPECT_EQ(banco(QStringLiteral("SELECT PAIS_DESTINO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(id)).toInt(),
              2);
    EXPECT_FALSE(banco(QStringLiteral("SELECT DATA_CRIACAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(id))
                     .isNull());
    EXPECT_EQ(fila(int(id), "I") + fila(int(id), "U"), 0); // a new order queues nothing

    // It is on the list (newest first) and opens with its values.
    EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), id);
    script.onModal([&](QDialog &d) {
        showActive(d);
        EXPECT_EQ(editor->edtDescricao->text(), QStringLiteral("Dianteiro congelado - Shanghai"));
        EXPECT_EQ(editor->edtCodigoPais->text(), QStringLiteral("1600"));
        EXPECT_FALSE(editor->rgCategoria->isEnabled()); // fixed once the order exists
        editor->B_Sair->click();
    });
    // Drops the refusal recorded during the first opening; the check for no messages below then
    // speaks of the second opening alone.
    script.clear();
    lista->B_Altera->click();
    EXPECT_TRUE(script.messages().empty());
}

TEST_P(TelaOrdemVendaTest, TabsLoadTheirDataOncePerOpening)
{
    lista->RdBtnAmbas->click();
    seleciona(104);
    // The same editor object serves both openings and its load counters keep adding up, so the
    // expected numbers grow with the opening.
    for (int abertura = 1; abertura <= 2; ++abertura) {
        script.onModal([&](QDialog &d) {
            showActive(d);
            EXPECT_EQ(editor->PageControl1->currentWidget(), editor->TabDados);
            // The second round revisits tabs already loaded and must not load them again. Ending
            // on TabDados makes each later visit a real change of page.
            for (int vez = 0; vez < 2; ++vez) {
                abreAba(editor->TabProdutos);
                abreAba(editor->TabLinhaProducao);
                abreAba(editor->TabInvoices);
                abreAba(editor->tabOrdensPagamento);
                abreAba(editor->TabDados);
            }
            EXPECT_EQ(editor->carregamentos(editor->TabProdutos), abertura);
            EXPECT_EQ(editor->carregamentos(editor->TabLinhaProducao), abertura);
            EXPECT_EQ(editor->carregamentos(editor->TabInvoices), abertura);
            // Two visits per opening: 2 after the first opening, 4 after the second, against 1 and
            // 2 for the other tabs.
            EXPECT_EQ(editor->carregamentos(editor->tabOrdensPagamento), 2 * abertura); // every visit
            EXPECT_EQ(editor->Q_Produto->recordCount(),
                      banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 104"))
                          .toInt());
            // Every company with an active production line, released or not.
            EXPECT_EQ(editor->Q_OrdemLinhaOP->recordCount(),
                      banco(QStringLiteral("SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM KOLVA_PCP.LINHA_PRODUCAO "
                                           "WHERE ATIVA = 1"))
                          .toInt());
            EXPECT_EQ(editor->Q_Invoice->recordCount(), 1);
            // Looking at the tabs changed nothing: closing asks nothing.
            editor->B_Sair->click();
        });
        lista->B_Altera->click();
        EXPECT_TRUE(script.messages().empty()) << script.messages().size();
        script.clear();
    }
}

TEST_P(TelaOrdemVendaTest, ProductsTabPostsTheHeaderFirst)
{
    lista->RdBtnAmbas->click();
    seleciona(104);
    script.onModal([&](QDialog &d) {
        showActive(d);
        editor->edtDescricao->setFocus();
        editor->edtDescricao->selectAll();
        // An explicit Delete, because digita with an empty text would press no key and leave the
        // old description in place.
        QTest::keyClick(editor->edtDescricao, Qt::Key_Delete);
        abreAba(editor->TabProdutos);
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text,
                  QStringLiteral("ATENÇÃO: É necessário informar o Descrição da Ordem de Venda."));
        // Zero is exact because the editor is new in this test and its counters start there.
        EXPECT_EQ(editor->carregamentos(editor->TabProdutos), 0); // the items are not loaded
        EXPECT_FALSE(editor->Q_Produto->active());
        // The answer is queued before the click, since the close prompt appears and is answered
        // while the click runs.
        script.answer(ui::Result::No);
        editor->B_Sair->click();
    });
    lista->B_Altera->click();
    EXPECT_FALSE(banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString().isEmpty());
}

TEST_P(TelaOrdemVendaTest, ClosePromptSavesDropsOrStays)
{
    lista->RdBtnAmbas->click();
    const QString descricao = QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104");
    const QString antes = banco(descricao).toString();
    struct Caso {
        ui::Result resposta;
        bool fechou;
        bool gravou;
    };
    // Yes comes last because it changes the stored description: the two cases before it compare
    // with the original text, and a further case would type what is already stored.
    const Caso casos[] = {{ui::Result::Cancel, false, false}, {ui::Result::No, true, false}, {ui::Result::Yes, true, true}};
    for (const Caso &c : casos) {
        seleciona(104);
        script.clear();
        script.onModal([&](QDialog &d) {
            showActive(d);
            digita(editor->edtDescricao, QStringLiteral("Alterada"));
            script.answer(c.resposta);
            editor->B_Sair->click();
            ASSERT_EQ(script.messages().size(), 1u);
            EXPECT_EQ(script.messages()[0].text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
            EXPECT_EQ(d.isVisible(), !c.fechou);
            // After Cancel the editor is still open, so it is left a second time with No. Without
            // this the dialog would stay open and the click that opened it would not return.
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        lista->B_Altera->click();
        EXPECT_EQ(banco(descricao).toString(), c.gravou ? QStringLiteral("Alterada") : antes);
    }
}

TEST_P(TelaOrdemVendaTest, FailingSaveKeepsTheEditAndStoresNothing)
{
    lista->RdBtnAmbas->click();
    seleciona(104);
    // The order's items changed (the distribution will follow them), and the
    // database refuses the order row.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET QUANTIDADE = 1 WHERE ID_ORDEM_VENDA = 104"));
    // Refuses updates of the order row alone, so other writes of the same save can go through
    // first and have to be undone.
    test::recusaGravacao(*session, engine(), QStringLiteral("KOLVA_VEN"), QStringLiteral("ORDEM_VENDA"),
                         QStringLiteral("TRG_RECUSA"), QStringLiteral("BEFORE UPDATE"),
                         QStringLiteral("gravação recusada pelo banco"));
    const QString distribuicao = QStringLiteral("SELECT SUM(QUANTIDADE) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO "
                                                "WHERE ID_ORDEM_VENDA = 104");
    const double antes = banco(distribuicao).toDouble();
    script.onModal([&](QDialog &d) {
        showActive(d);
        digita(editor->edtDescricao, QStringLiteral("Nao fica"));
        editor->B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Edit);
        EXPECT_EQ(editor->edtDescricao->text(), QStringLiteral("Nao fica"));
        // A transaction left open by the failure would take in whatever the session runs next.
        EXPECT_FALSE(session->inTransaction());
        script.answer(ui::Result::No);
        editor->B_Sair->click();
    });
    lista->B_Altera->click();
    bool avisou = false;
    // The close prompt is among the recorded messages too, so the refusal is looked for by its
    // text and not by position.
    for (const auto &m : script.messages())
        avisou = avisou || m.text.contains(QStringLiteral("gravação recusada pelo banco"));
    EXPECT_TRUE(avisou);
    EXPECT_NE(banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString(),
              QStringLiteral("Nao fica"));
    EXPECT_DOUBLE_EQ(banco(distribuicao).toDouble(), antes); // the distribution was rolled back with the save
}

TEST_P(TelaOrdemVendaTest, OsgtQueueRowsWithoutDuplicates)
{
    lista->escolheEmpresa(3);
    lista->RdBtnAmbas->click();
    // Order 133 was never queued: "Integrar OSGT" saves it and queues one inclusion.
    seleciona(133);
    script.onModal([&](QDialog &d) {
        showActive(d);
        EXPECT_TRUE(editor->B_Integrar_OSGT->isVisible());
        EXPECT_TRUE(editor->B_Integrar_OSGT->isEnabled());
        digita(editor->edtDescricao, QStringLiteral("Enviada ao OSGT"));
        editor->B_Integrar_OSGT->click();
        // The button and both labels change at once in the open editor, without opening the order
        // again.
        EXPECT_FALSE(editor->B_Integrar_OSGT->isEnabled());
        EXPECT_EQ(editor->lblIntegracao->text(), QStringLiteral("PENDENTE"));
        EXPECT_EQ(editor->lblOperacao->text(), QStringLiteral("INCLUSÃO"));
        // No answer is queued: "Integrar OSGT" has saved the order already, so leaving has nothing
        // to ask.
        editor->B_Sair->click();
    });
    lista->B_Altera->click();
    EXPECT_EQ(fila(133, "I"), 1);
    EXPECT_EQ(banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 133")).toString(),
              QStringLiteral("Enviada ao OSGT"));

    // Order 106's inclusion was carried out: a save queues one update, and
    // no second one while it is pending.
    for (int vez = 0; vez < 2; ++vez) {
        seleciona(106);
        script.onModal([&](QDialog &d) {
            showActive(d);
            EXPECT_FALSE(editor->B_Integrar_OSGT->isEnabled()); // queued before
            // A different text each round ("Alterada 0", then "Alterada 1") makes the second save
            // a real change, so the count staying at 1 comes from the pending row and not from an
            // idle save.
            digita(editor->edtDescricao, QStringLiteral("Alterada %1").arg(vez));
            editor->B_Grava->click();
            EXPECT_FALSE(d.isVisible());
        });
        lista->B_Altera->click();
        EXPECT_EQ(fila(106, "U"), 1) << vez;
    }
    // The script is not cleared in this test, so this covers all three openings.
    EXPECT_TRUE(script.messages().empty());
}

TEST_P(TelaOrdemVendaTest, TheListsOrdersAreAQueryOfTheWorkspaceContext)
{
    // These compare addresses, not contents: context, list and grid must hold the very same
    // dataset and source, because sharing the current row depends on it.
    ASSERT_EQ(lista->contexto().findQuery(QStringLiteral("MainTable")), lista->MainTable);
    EXPECT_EQ(&lista->contexto().source(QStringLiteral("MainTable")), lista->DS_MainTable);
    EXPECT_EQ(lista->contexto().MainTable, lista->MainTable);
    EXPECT_EQ(lista->grdOV->dataModel()->dataSource(), lista->DS_MainTable);
    // A screen of the workspace reads the order the person is on there.
    lista->RdBtnAmbas->click();
    ui::DataSetModel &grade = *lista->grdOV->dataModel();
    // Row 2 counts from zero, so the list needs at least three orders.
    ASSERT_GT(grade.rowCount(), 2);
    lista->grdOV->setCurrentIndex(grade.index(2, 1));
    // Read from the grid's model by row number, not through the dataset's current row, so the
    // comparison below does not simply repeat itself.
    const qlonglong escolhida = grade.displayValue(2, QStringLiteral("ID_ORDEM_VENDA")).toLongLong();
    db::DataSet &ordem = *lista->contexto().source(QStringLiteral("MainTable")).dataSet();
    EXPECT_EQ(ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), escolhida);
    // And so does the editor the list opens on that row.
    qlonglong noEditor = 0;
    script.onModal([&](QDialog &) {
        noEditor = editor->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger();
        EXPECT_EQ(editor->MainTable, lista->contexto().findQuery(QStringLiteral("MainTable")));
        // Ends the pending edit before the window closes, so that no close prompt comes up.
        editor->MainTable->cancel();
        editor->close();
    });
    lista->B_Altera->click();
    EXPECT_EQ(noEditor, escolhida);
}

// The TEST_P bodies run only through this instantiation, once for each engine.
KOLVA_SCREENS_ON_BOTH_ENGINES(TelaOrdemVendaTest);
