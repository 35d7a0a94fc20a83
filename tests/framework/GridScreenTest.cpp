// An example screen over the demo database: the shipped orders of a company
// in a three-level grid (order, invoice, container) whose datasets a
// workspace context owns; add, modify and delete act on the focused level
// and write at once; cells typed in through their editors; a container
// typed in the new-item row of an invoice; a label reading the footer sum;
// a total recalculated into the grid that survives a reload; the importer
// of an order chosen in the global search opened from its cell.
#include "FrameworkFixture.h"

#include "framework/search/PesquisaGlobal.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/WorkspaceContext.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kolva;
using kolva::test::GridDriver;

namespace {

// The datasets of the screen, apart from any widget: each level holds the
// rows of every master (all invoices and containers of the listed orders).
class EmbarquesWorkspace : public db::WorkspaceContext {
public:
    // Only prepares the statements and fills the list of transport modes. No order, invoice or
    // container is read until abre binds the company and opens the three queries.
    explicit EmbarquesWorkspace(db::SessionSource &line) : WorkspaceContext(line)
    {
        // This tail of a statement is shared by the three levels, so they cover the same set of
        // orders; a change here moves all of them together. It declares the alias O, which the
        // text around it relies on, and brings the :empresa parameter into each query. EXISTS,
        // unlike a join, keeps an order with two invoices on one row.
        const QString ordens = QStringLiteral(
            "FROM KOLVA_VEN.ORDEM_VENDA O WHERE O.CODIGO_EMPRESA = :empresa "
            "AND EXISTS (SELECT 1 FROM KOLVA_VEN.INVOICE X WHERE X.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA)");
        // VALOR_TOTAL comes from a subquery and is no column of ORDEM_VENDA, which is why its grid
        // column is read-only. An order without items gets null here, as a SUM over no rows is
        // null.
        ordem.sql() << QStringLiteral("SELECT O.ID_ORDEM_VENDA, O.DESCRICAO, O.CODIGO_CLIENTE, "
                                      "(SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO) FROM KOLVA_VEN.ORDEM_VENDA_ITEM I "
                                      " WHERE I.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA) AS VALOR_TOTAL ")
                    << ordens << QStringLiteral("ORDER BY O.ID_ORDEM_VENDA");
        // The shared tail goes inside the IN list: the bracket opened here is closed by the piece
        // added after it. The ORDER BY then belongs to the outer statement.
        invoice.sql() << QStringLiteral("SELECT V.* FROM KOLVA_VEN.INVOICE V WHERE V.ID_ORDEM_VENDA IN "
                                        "(SELECT O.ID_ORDEM_VENDA ")
                      << ordens << QStringLiteral(") ORDER BY V.ID_INVOICE");
        // The invoice is joined only to reach the order's id. Selecting C.* keeps the result to
        // the container's own columns, the ones its update table has.
        container.sql() << QStringLiteral("SELECT C.* FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.INVOICE V "
                                          "ON V.ID_INVOICE = C.ID_INVOICE WHERE V.ID_ORDEM_VENDA IN "
                                          "(SELECT O.ID_ORDEM_VENDA ")
                        << ordens << QStringLiteral(") ORDER BY C.ID_CONTAINER");
        // Each query writes to its own level's table. With apply-on-post beside the cached updates
        // a posted or deleted row goes to the database by itself: the tests read the tables right
        // after leaving a row, with no separate apply call.
        for (auto [q, table] : {std::pair{&ordem, "KOLVA_VEN.ORDEM_VENDA"}, std::pair{&invoice, "KOLVA_VEN.INVOICE"},
                                std::pair{&container, "KOLVA_VEN.CONTAINER"}}) {
            q->setUpdateTableName(QString::fromLatin1(table));
            q->setCachedUpdates(true);
            q->setApplyOnPost(true);
        }
        // The key is drawn from the sequence when the record begins, before anything is typed. The
        // handler does not set ID_INVOICE; the new-item row test checks that the container still
        // ends up under its invoice.
        container.onNewRecord = [this](db::DataSet &ds) {
            ds.fieldByName(QStringLiteral("ID_CONTAINER"))
                .setValue(qlonglong(this->line().session()->nextValue(QStringLiteral("KOLVA_VEN.SQ_CONTAINER"))));
        };
        // The codes are plain ASCII, but the descriptions hold accents, so only those need to be
        // read as UTF-8.
        for (auto [k, d] : {std::pair{"M", "Marítimo"}, std::pair{"A", "Aéreo"}, std::pair{"R", "Rodoviário"}}) {
            // The table is inactive only on the first pass, so the two fields are defined and the
            // table opened once; the passes for A and R go straight to the append.
            if (!modos.active()) {
                modos.addField(QStringLiteral("CODIGO"), db::FieldType::String, 1);
                modos.addField(QStringLiteral("DESCRICAO"), db::FieldType::String, 20);
                modos.open();
            }
            modos.append();
            modos.fieldByName(QStringLiteral("CODIGO")).setValue(QString::fromLatin1(k));
            modos.fieldByName(QStringLiteral("DESCRICAO")).setValue(QString::fromUtf8(d));
            modos.post();
        }
    }
    // Closes, binds and opens each query in turn. Called again with the same company it is a
    // reload, which is how the footer test uses it.
    void abre(int empresa)
    {
        for (db::Query *q : {&ordem, &invoice, &container}) {
            q->close();
            q->paramByName(QStringLiteral("empresa")).setValue(empresa);
            q->open();
        }
    }
    // These names are the ones the screen passes to source() when it sets up the levels, so a name
    // changed here must be changed there too. The members are references because the context owns
    // the queries.
    db::Query &ordem = query(QStringLiteral("Q_Ordem"));
    db::Query &invoice = query(QStringLiteral("Q_Invoice"));
    db::Query &container = query(QStringLiteral("Q_Container"));
    // Filled once in the constructor and left out of abre, so the modes stay available through
    // every reload.
    db::MemTable modos;
};

// Field names are ASCII identifiers, while captions such as "Descrição" must be decoded as UTF-8.
ui::GridColumn coluna(const char *field, const char *caption)
{
    ui::GridColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    return c;
}

// The screen: the grid, the label with the total and the three buttons.
class TelaEmbarques : public QWidget {
public:
    // The levels, the lookup list and the importer's button all refer to the workspace, so it must
    // outlive the screen.
    explicit TelaEmbarques(EmbarquesWorkspace &ws) : m_ws(ws)
    {
        auto *layout = new QVBoxLayout(this);
        cxGrid1 = new ui::LevelGrid(this);
        cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
        // The footer sum of this column is what the label below the grid repeats.
        ui::GridColumn total = coluna("VALOR_TOTAL", "Valor Total");
        total.readOnly = true;
        total.displayFormat = QStringLiteral(",0.00");
        total.footer = ui::GridColumn::Footer::Sum;
        total.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The cell stores CODIGO and shows DESCRICAO from the in-memory list: a stored "M" reads
        // "Marítimo", and choosing "Aéreo" stores "A".
        ui::GridColumn modo = coluna("MODO_TRANSPORTE", "Modo de Transporte");
        modo.editor = ui::GridColumn::Editor::Lookup;
        modo.listSource = &ws.modos;
        modo.listKeyField = QStringLiteral("CODIGO");
        modo.listField = QStringLiteral("DESCRICAO");
        ui::GridColumn data = coluna("DATA_INVOICE", "Data");
        data.editor = ui::GridColumn::Editor::Date;
        // The mask wants four letters and then seven digits, and turns letters to upper case. So
        // "tghu1234567" is taken as "TGHU1234567", while "12AB" is refused, as it starts with
        // digits and is too short.
        ui::GridColumn numeroContainer = coluna("NUMERO_CONTAINER", "No. Container");
        numeroContainer.editMask = QStringLiteral(">LLLL0000000;1;_");
        ui::GridColumn numeroOrdem = coluna("ID_ORDEM_VENDA", "Ordem");
        numeroOrdem.readOnly = true;
        ui::GridColumn descricao = coluna("DESCRICAO", "Descrição");
        descricao.readOnly = true;
        // The importer: typed, or chosen in the search (its button or F3),
        // the search's statement with a bound parameter.
        ui::GridColumn importador = coluna("CODIGO_CLIENTE", "Importador");
        importador.editor = ui::GridColumn::Editor::Button;
        // ws is itself a reference, so the lambda refers to the workspace object and stays valid
        // after the constructor has returned.
        importador.onButton = [this, &ws] {
            // The current importer is read when the button is pressed, so the parameter follows
            // the order that is current then, and the search leaves out the client already chosen.
            const QVariant codigo = pesquisa.Open(
                QStringLiteral("SELECT CODIGO_CLIENTE AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\" "
                               "FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE <> :atual"),
                {{QStringLiteral("atual"), ws.ordem.fieldByName(QStringLiteral("CODIGO_CLIENTE")).value()}}, 1, 2, 0,
                framework::pgWordSearch, QStringLiteral("Razão Social"));
            // A null result means nothing was chosen. Leaving before edit() keeps the order out of
            // edit state, so there is nothing to post later.
            if (codigo.isNull())
                return;
            // The field can only be set on a record in edit. The change stays pending in the order
            // and is written when the row is left.
            ws.ordem.edit();
            ws.ordem.fieldByName(QStringLiteral("CODIGO_CLIENTE")).setValue(codigo);
        };
        // The datasets hold the rows of all masters, so each lower level names in masterField the
        // column of its own rows that carries the key of the level above: a container goes under
        // the invoice whose ID_INVOICE it holds. Only the container level has a new-item row.
        cxGrid1->setLevels({
            {.source = &ws.source(QStringLiteral("Q_Ordem")),
             .columns = {numeroOrdem, descricao, importador, total},
             .keyField = QStringLiteral("ID_ORDEM_VENDA")},
            {.source = &ws.source(QStringLiteral("Q_Invoice")),
             .columns = {coluna("NUMERO_INVOICE", "Invoice"), data, modo},
             .keyField = QStringLiteral("ID_INVOICE"),
             .masterField = QStringLiteral("ID_ORDEM_VENDA")},
            {.source = &ws.source(QStringLiteral("Q_Container")),
             .columns = {numeroContainer, coluna("SITUACAO", "Situação")},
             .keyField = QStringLiteral("ID_CONTAINER"),
             .masterField = QStringLiteral("ID_INVOICE"),
             .newItemRow = QStringLiteral("Clique aqui para incluir um novo registro")},
        });
        lblTotal = new QLabel(this);
        lblTotal->setObjectName(QStringLiteral("lblTotal"));
        b_exclui = new QToolButton(this);
        b_exclui->setObjectName(QStringLiteral("b_exclui"));
        b_exclui->setText(QStringLiteral("Exclui Item"));
        layout->addWidget(cxGrid1);
        layout->addWidget(lblTotal);
        layout->addWidget(b_exclui);
        auto mostraTotal = [this] { lblTotal->setText(cxGrid1->footerText(QStringLiteral("VALOR_TOTAL"))); };
        // The model tells of every change of the footers, whether from a reload, a delete or a
        // value set for display, so no other code has to refresh the label.
        connect(cxGrid1->model(), &ui::LevelGridModel::footersChanged, this, mostraTotal);
        // Gives the label its first text while the queries are still closed, as Screen opens them
        // only after this constructor; from then on the signal keeps it up to date.
        mostraTotal();
        // "Exclui Item": the focused row of the focused level, after asking.
        connect(b_exclui, &QToolButton::clicked, this, [this] {
            // Exceptions must not leave a slot into Qt's event handling, so the guard takes them.
            // SilentAbort ends the action without a message, which the test checks by finding no
            // message after the click on an order.
            ui::guard([this] {
                db::DataSet *ds = cxGrid1->focusedDataSet();
                // An order cannot be deleted from here, and the refusal comes before the question,
                // so the user is not asked in vain.
                if (!ds || cxGrid1->focusedLevel() == 0)
                    throw rtl::SilentAbort();
                // Any answer other than Yes gives up, including a closed question.
                if (ui::ask(QStringLiteral("Deseja excluir registro?")) != ui::Result::Yes)
                    throw rtl::SilentAbort();
                // Focusing a row has made it the current record of its level's dataset, so the
                // delete hits the row the user sees focused.
                ds->deleteRecord();
            });
        });
        resize(900, 500);
    }
    // The totals recalculated into the grid row of an order.
    void RecalculaTotal(int ordem, double valor)
    {
        // Replaces only the value shown at level 0 for the order with this key; the dataset and
        // the table keep theirs. The footer counts the shown value, and it stays until
        // clearDisplayValues.
        cxGrid1->setDisplayValue(0, ordem, QStringLiteral("VALOR_TOTAL"), valor);
    }
    // A member and not a local of the button's handler, so that a test can reach its Query and
    // B_OK while the search is open.
    framework::TF_PesquisaGlobal5 pesquisa;
    ui::LevelGrid *cxGrid1;
    QLabel *lblTotal;
    QToolButton *b_exclui;

private:
    EmbarquesWorkspace &m_ws;
};

// Derives from the plain fixture and uses TEST_F, so it runs on the default engine, SQLite, alone.
class GridScreenTest : public FrameworkDbTest {
protected:
    // The screen open on company 1's shipped orders.
    struct Screen {
        // The constructor's body runs after all members are built, so the grid is set up over
        // closed queries and fills itself when abre opens them.
        explicit Screen(db::SessionSource &line) : ws(line) { ws.abre(1); }
        // The order of these members matters: the screen needs the workspace and the driver needs
        // the screen's grid. They are destroyed in reverse, so the workspace goes last.
        EmbarquesWorkspace ws;
        TelaEmbarques tela{ws};
        GridDriver g{*tela.cxGrid1};
    };
    void SetUp() override
    {
        // Comes first because the workspace below is built on the database that the base attaches.
        FrameworkDbTest::SetUp();
        // Errors caught by the guard become message boxes, and so end in the script's messages,
        // where the tests read them. The base's TearDown removes the handler.
        ui::app().setExceptionHandler([](const std::exception &e) { ui::showError(ui::exceptionMessage(e)); });
        m_screen = std::make_unique<Screen>(database);
        showActive(m_screen->tela);
        ordem = ordemEmbarcada();
        // MIN over no rows is null, which count turns into 0. Stopping here keeps the tests from
        // running on an order that does not exist.
        ASSERT_GT(ordem, 0);
    }
    void TearDown() override
    {
        // The screen's queries are open on the database, so they must go before the base detaches
        // it.
        m_screen.reset();
        FrameworkDbTest::TearDown();
    }
    Screen &screen() { return *m_screen; }
    std::unique_ptr<Screen> m_screen;
    int ordem = 0;
    // Works out in one statement what the grid's footer should add up to, with the same choice of
    // orders as the workspace but company 1 written in. A null sum would come back as 0.
    double total()
    {
        return session->scalar(QStringLiteral(
            "SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO) FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.ORDEM_VENDA O "
            "ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA WHERE O.CODIGO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM "
            "KOLVA_VEN.INVOICE X WHERE X.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA)")).toDouble();
    }
    // An order of company 1 with an invoice (its invoice and container share its id).
    int ordemEmbarcada()
    {
        return count(QStringLiteral("SELECT MIN(O.ID_ORDEM_VENDA) FROM KOLVA_VEN.ORDEM_VENDA O JOIN KOLVA_VEN.INVOICE V "
                                    "ON V.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA WHERE O.CODIGO_EMPRESA = 1"));
    }
};

} // namespace

TEST_F(GridScreenTest, DeleteActsOnTheFocusedLevelAndWritesAtOnce)
{
    // The names bind to the members of Screen in their declared order, so a member added or moved
    // there breaks this line in every test.
    auto &[ws, tela, g] = screen();
    g.expand(g.row(0, ordem));
    EXPECT_TRUE(g.isExpanded(g.row(1, ordem))); // Right opened the invoice too
    // The demo numbers follow the order's id: order 5 would have container MSKU7000005.
    EXPECT_EQ(g.text(g.row(2, ordem, "NUMERO_CONTAINER")), QStringLiteral("MSKU%1").arg(7000000 + ordem));

    // On the order level nothing is deleted.
    g.click(g.row(0, ordem));
    tela.b_exclui->click();
    EXPECT_TRUE(script.messages().empty());
    // The container focused: its invoice and order are current; "No" keeps it.
    g.click(g.row(2, ordem, "SITUACAO"));
    EXPECT_EQ(tela.cxGrid1->focusedLevel(), 2);
    EXPECT_EQ(ws.invoice.fieldByName(QStringLiteral("ID_INVOICE")).asInteger(), ordem);
    EXPECT_EQ(ws.ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), ordem);
    // The answer is queued before the click, since the question is asked and answered within
    // click().
    script.answer(ui::Result::No);
    tela.b_exclui->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = %1").arg(ordem)), 1);
    script.answer(ui::Result::Yes);
    tela.b_exclui->click();
    // Two questions in all, for the No and the Yes; the click on the order level asked nothing.
    ASSERT_EQ(script.messages().size(), size_t(2));
    EXPECT_EQ(script.messages()[1].text, QStringLiteral("Deseja excluir registro?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = %1").arg(ordem)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = %1").arg(ordem)), 1);
    EXPECT_TRUE(g.isExpanded(g.row(1, ordem))); // the grid laid out again keeps what was open

    // The invoice focused: delete takes the invoice.
    g.click(g.row(1, ordem));
    EXPECT_EQ(tela.cxGrid1->focusedLevel(), 1);
    // The demo invoice's one container was deleted above, so the invoice goes without any
    // container left under it.
    script.answer(ui::Result::Yes);
    tela.b_exclui->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = %1").arg(ordem)), 0);
}

TEST_F(GridScreenTest, CellsTypedInAreWrittenWhenTheRowIsLeft)
{
    auto &[ws, tela, g] = screen();
    EXPECT_EQ(g.text(g.row(1, ordem, "MODO_TRANSPORTE")), QStringLiteral("Marítimo"));
    ASSERT_TRUE(g.choose(g.row(1, ordem, "MODO_TRANSPORTE"), QStringLiteral("Aéreo")));
    // Both edits fall in the same invoice row, so they wait in one pending record and are written
    // together.
    ASSERT_TRUE(g.type(g.row(1, ordem, "DATA_INVOICE"), QStringLiteral("15/04/2024")));
    // The focus is still in the row, so the table must not show the new mode yet.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE MODO_TRANSPORTE = 'A' "
                                   "AND ID_INVOICE = %1").arg(ordem)), 0);
    // A container number out of its mask is refused and the cell stays in edit.
    EXPECT_FALSE(g.type(g.row(2, ordem, "NUMERO_CONTAINER"), QStringLiteral("12AB")));
    ASSERT_FALSE(script.messages().empty());
    EXPECT_EQ(script.messages().back().text,
              QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações."));
    // The refusal left the editor open, so the new text goes straight into it instead of starting
    // from the cell again.
    EXPECT_TRUE(g.typeInEditor(QStringLiteral("tghu1234567"))); // upper case by the mask
    // Leaving the invoice wrote it (at the click on the container) and leaving the container writes it.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT MODO_TRANSPORTE || ' ' || DATA_INVOICE FROM KOLVA_VEN.INVOICE "
                                             "WHERE ID_INVOICE = %1").arg(ordem)).toString(),
              QStringLiteral("A 2024-04-15"));
    g.click(g.row(0, ordem));
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT NUMERO_CONTAINER FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = %1")
                                  .arg(ordem)).toString(),
              QStringLiteral("TGHU1234567"));
    // The table holds 2024-04-15, while the grid shows the date in day, month, year order.
    EXPECT_EQ(g.text(g.row(1, ordem, "DATA_INVOICE")), QStringLiteral("15/04/2024"));
}

TEST_F(GridScreenTest, AContainerTypedInTheNewItemRowIsAddedToItsInvoice)
{
    auto &[ws, tela, g] = screen();
    // The new-item row is found by its level and its master's key. The invoice shares the order's
    // id, so ordem names the invoice here.
    ASSERT_TRUE(g.type(g.newItemRow(2, ordem, "NUMERO_CONTAINER"), QStringLiteral("CAIU7654321")));
    EXPECT_EQ(tela.cxGrid1->focusedLevel(), 2);
    g.click(g.row(1, ordem)); // leaving the new record posts it
    // One container from the demo data and the new one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = %1").arg(ordem)), 2);
    // The key comes from the sequence and is not known beforehand, so the record is looked up by
    // its number.
    const int novo = count(QStringLiteral("SELECT ID_CONTAINER FROM KOLVA_VEN.CONTAINER WHERE NUMERO_CONTAINER = "
                                          "'CAIU7654321' AND ID_INVOICE = %1").arg(ordem));
    EXPECT_GE(novo, 1000); // from the sequence
    // Finding the row by its new key shows that the grid took the posted record in without a
    // reload.
    EXPECT_EQ(g.text(g.row(2, novo, "NUMERO_CONTAINER")), QStringLiteral("CAIU7654321"));
}

TEST_F(GridScreenTest, TheLabelReadsTheFooterAndARecalculatedTotalSurvivesAReload)
{
    auto &[ws, tela, g] = screen();
    const double soma = total();
    ASSERT_GT(soma, 0);
    // Half a cent of tolerance absorbs the rounding of sums made in floating point, one by the
    // grid and one by the database.
    EXPECT_NEAR(g.footer("VALOR_TOTAL"), soma, 0.005);
    EXPECT_EQ(tela.lblTotal->text(), g.footerText("VALOR_TOTAL"));
    const double antes = tela.cxGrid1->displayValue(0, ordem, QStringLiteral("VALOR_TOTAL")).toDouble();
    tela.RecalculaTotal(ordem, antes + 1000);
    // Raising one shown total by 1000 raises the footer by the same amount, though no row in the
    // database has changed.
    EXPECT_NEAR(g.footer("VALOR_TOTAL"), soma + 1000, 0.005);
    EXPECT_EQ(tela.lblTotal->text(), g.footerText("VALOR_TOTAL"));
    ws.abre(1); // read again: the value shown stays until the screen clears it
    EXPECT_NEAR(tela.cxGrid1->displayValue(0, ordem, QStringLiteral("VALOR_TOTAL")).toDouble(), antes + 1000, 0.005);
    EXPECT_NEAR(g.footer("VALOR_TOTAL"), soma + 1000, 0.005);
    tela.cxGrid1->clearDisplayValues();
    EXPECT_NEAR(g.footer("VALOR_TOTAL"), soma, 0.005);

    // Grouped by client: each group's sum is a number too.
    tela.cxGrid1->setGroupBy({QStringLiteral("CODIGO_CLIENTE")}, {QStringLiteral("Cliente")});
    // Whichever order is current after the reload will do, since the expected sum is worked out
    // for that same client.
    const int cliente = ws.ordem.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asInteger();
    const double doCliente = session->scalar(QStringLiteral(
        "SELECT SUM(I.QUANTIDADE * I.VALOR_UNITARIO) FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.ORDEM_VENDA O "
        "ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA WHERE O.CODIGO_EMPRESA = 1 AND O.CODIGO_CLIENTE = %1 AND EXISTS "
        "(SELECT 1 FROM KOLVA_VEN.INVOICE X WHERE X.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA)").arg(cliente)).toDouble();
    // A group is named by a list of values, one for each grouping column, here just the client.
    EXPECT_NEAR(tela.cxGrid1->groupFooterValue({cliente}, QStringLiteral("VALOR_TOTAL")).toDouble(), doCliente, 0.005);
}

TEST_F(GridScreenTest, TheImporterCellRunsTheBoundSearchAndTheChoiceIsWritten)
{
    auto &[ws, tela, g] = screen();
    const int antes = count(QStringLiteral("SELECT CODIGO_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1")
                                .arg(ordem));
    // The search leaves out the current importer, so the choice must differ from it: 101 when the
    // order has 102, otherwise 102.
    const int escolhido = antes == 102 ? 101 : 102;
    QStringList listed;
    // The search blocks until it is closed, so what happens inside it must be scripted before the
    // button is pressed.
    script.onModal([&](QDialog &) {
        db::Query &q = tela.pesquisa.Query;
        for (q.first(); !q.eof(); q.next())
            listed << q.field(0).asString();
        // Reading the list has left the cursor past the last row; the chosen client must be made
        // current again before OK takes it.
        q.locate(QStringLiteral("Código"), escolhido);
        tela.pesquisa.B_OK->click();
    });
    g.search(g.row(0, ordem, "CODIGO_CLIENTE"));
    EXPECT_FALSE(listed.contains(QString::number(antes))) << "the current importer is left out by the bound parameter";
    EXPECT_TRUE(listed.contains(QString::number(escolhido)));
    // The cell already shows the choice, although the order is still in edit and not yet written.
    EXPECT_EQ(g.text(g.row(0, ordem, "CODIGO_CLIENTE")), QString::number(escolhido));
    EXPECT_EQ(tela.cxGrid1->focusedLevel(), 0);
    g.click(g.row(1, ordem)); // leaving the order writes it
    EXPECT_EQ(count(QStringLiteral("SELECT CODIGO_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1")
                        .arg(ordem)),
              escolhido);
}

