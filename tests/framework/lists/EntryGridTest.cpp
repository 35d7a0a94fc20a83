/*
 * Drives the list forms TF_EntryGrid5 and TCF_EntryGridXE against a test database and checks how
 * user rights, the rows of MainTable, sorting, filtering and printing act on them. Rights go into
 * KOLVA.USUARIO_DIREITO and must be there before a list is shown; the buttons then follow both the
 * rights and the rows. ListaPais makes the first form concrete with a small country list, and
 * EntryGridTest supplies its rows and reads its buttons back. Dialogs are answered by handlers
 * given to script beforehand, because the click or showModal() that opens a dialog does not return
 * until it is over.
 */
#include "FrameworkFixture.h"

#include "framework/filter/FiltroGlobal2.h"
#include "framework/lists/EntryGrid.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/WorkspaceContext.h"
#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::framework;

namespace {

// A list of countries; the listing hook records what it was given.
class ListaPais : public TF_EntryGrid5 {
public:
    // The default condition keeps the list to the rows added in SetUp, ids 900 to 902. Other tests
    // pass a condition that finds nothing, has a parameter, or is only a marker.
    explicit ListaPais(const QString &where = QStringLiteral("WHERE ID_PAIS >= 900"))
    {
        setWindowTitle(QStringLiteral("Países"));
        // Each << adds a line of its own, so the condition is the second line of the statement.
        // The title click test compares the text line by line and relies on this.
        MainTable->sql() << QStringLiteral("SELECT ID_PAIS, CODIGO_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS") << where;
        UPD_MainTable->insertSql().setText(QStringLiteral(
            "INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES (:ID_PAIS, :CODIGO_PAIS, :DESCRICAO)"));
        auto *layout = new QVBoxLayout(clientArea());
        grade = new ui::DbGrid(clientArea());
        grade->setObjectName(QStringLiteral("DBGrid1"));
        // The column order sets the index a title click carries: 0 is ID_PAIS, 1 is DESCRICAO.
        // CODIGO_PAIS is selected but has no column, so index 1 is not the second field of the
        // SELECT.
        grade->setDataSource(DS_MainTable, {{QStringLiteral("ID_PAIS")}, {QStringLiteral("DESCRICAO")}});
        layout->addWidget(grade);
        // Lets a test sort by emitting titleClicked, with no mouse event.
        connect(grade, &ui::DbGrid::titleClicked, this, [this](int c) { CliqueTitulo(grade, c); });
    }
    ui::DbGrid *grade;
    // Null until the hook has run, which is how the print test sees that no listing was asked for.
    ui::DbGrid *gradeImpressa = nullptr;
    QString tituloImpresso;

    // False: the hook only records. True: it also runs the base listing, which opens a modal
    // viewer, so a handler must be waiting in script.
    bool listagemReal = false;

protected:
    void ImprimeListagem(ui::DbGrid &g, const QString &titulo) override
    {
        gradeImpressa = &g;
        tituloImpresso = titulo;
        if (listagemReal)
            TF_EntryGrid5::ImprimeListagem(g, titulo);
    }
};

class EntryGridTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the insert below needs its session.
        FrameworkDbTest::SetUp();
        // The names are out of step with the ids: by id the first row is Beta, by name ascending
        // Alfa, by name descending Gama. The first row alone thus tells which order is in force.
        session->execute(QStringLiteral("INSERT INTO KOLVA_FIS.PAIS (ID_PAIS, CODIGO_PAIS, DESCRICAO) VALUES "
                                        "(900, 10, 'Beta'), (901, 20, 'Alfa'), (902, 30, 'Gama')"));
    }
    // The flags are negative: 1 takes the right away, 0 leaves it. So direitos(1, 0, 1) forbids
    // insert and delete but allows update.
    void direitos(int noInsert, int noUpdate, int noDelete)
    {
        session->execute(QStringLiteral("UPDATE KOLVA.USUARIO_DIREITO SET NO_INSERT = %1, NO_UPDATE = %2, "
                                        "NO_DELETE = %3 WHERE USUARIO = 'KOLVA'")
                             .arg(noInsert).arg(noUpdate).arg(noDelete));
    }
    // The order is new, change, delete, print, and the braces in the tests follow it. The
    // defaulted comparison lets one EXPECT_EQ check all four.
    struct Estado {
        bool novo, altera, exclui, imprime;
        bool operator==(const Estado &) const = default;
    };
    // Each menu action must agree with its button, so the result can be read from the buttons
    // alone. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    static Estado botoes(const TF_EntryGrid5 &f)
    {
        EXPECT_EQ(f.Novo1->isEnabled(), f.B_Novo->isEnabled());
        EXPECT_EQ(f.Altera1->isEnabled(), f.B_Altera->isEnabled());
        EXPECT_EQ(f.Exclui1->isEnabled(), f.B_Exclui->isEnabled());
        EXPECT_EQ(f.Imprime1->isEnabled(), f.B_Print->isEnabled());
        return {f.B_Novo->isEnabled(), f.B_Altera->isEnabled(), f.B_Exclui->isEnabled(), f.B_Print->isEnabled()};
    }
};

} // namespace

TEST_F(EntryGridTest, RightsAndTheCurrentRowDriveTheButtons)
{
    struct Caso {
        int noInsert, noUpdate, noDelete;
        Estado esperado;
    };
    const Caso casos[] = {
        {0, 0, 0, {true, true, true, true}},
        {0, 0, 1, {true, true, false, true}}, // no delete right: never enabled, also on the first show
        {1, 0, 0, {false, true, true, true}},
        {0, 1, 0, {true, true, true, true}},  // change stays: the editor opens read-only
    };
    for (const Caso &c : casos) {
        // Written before the list is built, so that showing it reads this case's rights; a new
        // list for each case carries nothing over from the last.
        direitos(c.noInsert, c.noUpdate, c.noDelete);
        ListaPais lista;
        lista.show();
        // Three rows are loaded, so a disabled button here can only come from the rights.
        EXPECT_EQ(botoes(lista), c.esperado) << c.noInsert << c.noUpdate << c.noDelete;
        EXPECT_EQ(lista.noDelete(), c.noDelete == 1);
        // In the case 0, 1, 0 this is true while the change button stays enabled: the missing
        // right is held in the flag, not shown by the button.
        EXPECT_EQ(lista.noUpdate(), c.noUpdate == 1);
        lista.close();
    }
}

TEST_F(EntryGridTest, EmptyListDisablesChangeDeletePrintUntilThePostOfTheFirstRow)
{
    ListaPais lista(QStringLiteral("WHERE ID_PAIS >= 5000"));
    lista.show();
    // With no current row only the new button is left, though no right is withheld.
    EXPECT_EQ(botoes(lista), (Estado{true, false, false, false}));
    lista.MainTable->insert();
    lista.MainTable->fieldByName(QStringLiteral("ID_PAIS")).setAsInteger(5001);
    lista.MainTable->fieldByName(QStringLiteral("DESCRICAO")).setAsString(QStringLiteral("Novo"));
    lista.MainTable->post();
    // The list is not shown again in between: the buttons have to follow the post by themselves,
    // and likewise the delete below, which takes the only row away.
    EXPECT_EQ(botoes(lista), (Estado{true, true, true, true}));
    lista.MainTable->deleteRecord();
    EXPECT_EQ(botoes(lista), (Estado{true, false, false, false}));
}

TEST_F(EntryGridTest, TitleClickWithoutMarkersAppendsThemAndKeepsOneOrderBy)
{
    ListaPais lista(QStringLiteral("WHERE ID_PAIS >= :MINIMO"));
    // Bound before the list is shown, because showing it opens the query. The value must also
    // outlive the rewriting of the SQL by the title clicks.
    lista.MainTable->paramByName(QStringLiteral("MINIMO")).setValue(901);
    lista.show();
    // The second click has to replace the clause written by the first. If it added another, the
    // list below would have more than five lines; it also does not turn the order round.
    for (int vez = 0; vez < 2; ++vez)
        emit lista.grade->titleClicked(1);
    EXPECT_EQ(lista.MainTable->sql().lines(),
              (QStringList{QStringLiteral("SELECT ID_PAIS, CODIGO_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS"),
                           QStringLiteral("WHERE ID_PAIS >= :MINIMO"), QStringLiteral("/* Clausula WHERE */"),
                           QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"DESCRICAO\"")}));
    EXPECT_EQ(lista.MainTable->paramByName(QStringLiteral("MINIMO")).value().toInt(), 901);
    // The bound 901 leaves Alfa and Gama; a lost parameter would change this count.
    ASSERT_EQ(lista.MainTable->recordCount(), 2);
    lista.MainTable->first();
    EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Alfa"));
}

TEST_F(EntryGridTest, LibraryViewTitleClickFlipsAnAscendingColumnToDescending)
{
    ListaPais lista;
    lista.show();
    lista.grade->setGridKind(ui::DbGrid::Kind::Library);
    lista.grade->horizontalHeader()->setSortIndicatorShown(true);
    // The starting order is put on the header by hand, since the handler is called directly. From
    // ascending, the first call gives DESC and the second ASC.
    lista.grade->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    lista.CliqueTituloCxGrid(lista.grade, 1);
    EXPECT_EQ(lista.MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\" DESC"));
    lista.MainTable->first();
    EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Gama"));
    lista.CliqueTituloCxGrid(lista.grade, 1);
    EXPECT_EQ(lista.MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\" ASC"));
    // Another column, not sorted in the view: ascending.
    lista.CliqueTituloCxGrid(lista.grade, 0);
    EXPECT_EQ(lista.MainTable->sql().lines().last(), QStringLiteral("ORDER BY \"ID_PAIS\" ASC"));
    EXPECT_EQ(lista.MainTable->sql().lines().filter(QStringLiteral("ORDER BY")).size(), 2); // marker + one clause
}

TEST_F(EntryGridTest, FilterCriteriaAreRememberedAfterOkAndNotAfterCancel)
{
    // The filter writes its own WHERE after the marker.
    ListaPais lista(QStringLiteral("/* Clausula WHERE */"));
    // Both markers are there from the start, and the WHERE part is only its marker, so the list
    // opens unfiltered.
    lista.MainTable->sql() << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("ORDER BY ID_PAIS");
    lista.show();
    // No record count can be -1, so a later 0 proves that the handler ran.
    int linhasVistas = -1;
    // First filtering: one criterion, OK.
    script.onModal([&](QDialog &d) {
        // The cast to a reference throws if a different dialog opens, so the handler cannot go on
        // with the wrong one.
        auto &f = dynamic_cast<TF_FiltroGlobal2 &>(d);
        linhasVistas = f.Q_Criterio.recordCount();
        f.Q_Criterio.append();
        f.Q_Criterio.fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("DESCRICAO"));
        f.Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
        f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("Beta"));
        // Completes the appended row before OK is clicked.
        f.Q_Criterio.post();
        f.B_OK->click();
    });
    lista.B_Filtro->click();
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(linhasVistas, 0);
    // DESCRICAO equal to Beta leaves only country 900.
    EXPECT_EQ(lista.MainTable->recordCount(), 1);
    // The list's own copy of the criteria, from which the next dialog is filled.
    EXPECT_EQ(lista.Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_EQ(lista.filtroAtual(), nullptr); // released

    // Second: the dialog starts from the first one's criteria; cancelled.
    QString campoVisto;
    script.onModal([&](QDialog &d) {
        auto &f = dynamic_cast<TF_FiltroGlobal2 &>(d);
        linhasVistas = f.Q_Criterio.recordCount();
        f.Q_Criterio.first();
        campoVisto = f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).asString();
        f.Q_Criterio.append();
        f.Q_Criterio.fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("ID_PAIS"));
        // The dialog now holds two posted criteria, yet the list must still have one after Cancel:
        // posting in the dialog is not enough to keep a row.
        f.Q_Criterio.post();
        f.B_Cancela->click();
    });
    lista.B_Filtro->click();
    EXPECT_EQ(linhasVistas, 1);
    EXPECT_EQ(campoVisto, QStringLiteral("Beta"));
    EXPECT_EQ(lista.Q_Criterio_Filtro2->recordCount(), 1); // the cancelled change is not kept
    EXPECT_EQ(lista.MainTable->recordCount(), 1);
    EXPECT_EQ(lista.MainTable->fieldByName(QStringLiteral("ID_PAIS")).asInteger(), 900);

    // Closing the list forgets them.
    lista.close();
    // The same object is shown again, so the criteria last for one showing and not for the life of
    // the form.
    lista.show();
    script.onModal([&](QDialog &d) { linhasVistas = dynamic_cast<TF_FiltroGlobal2 &>(d).Q_Criterio.recordCount(); });
    lista.B_Filtro->click();
    EXPECT_EQ(linhasVistas, 0);
}

TEST_F(EntryGridTest, PrintHandsTheGridAndTitleToTheListingOnlyWhenOneIsSet)
{
    ListaPais lista;
    lista.show();
    // Grid is still null here, so the click must not reach the listing hook.
    lista.B_Print->click();
    EXPECT_EQ(lista.gradeImpressa, nullptr);
    lista.Grid = lista.grade;
    // This time through the menu action, so both ways of printing are covered.
    lista.Imprime1->trigger();
    EXPECT_EQ(lista.gradeImpressa, lista.grade);
    // The title is "Listagem " followed by the window title set in the constructor.
    EXPECT_EQ(lista.tituloImpresso, QStringLiteral("Listagem Países"));

    // The listing itself: the viewer opens on a report of the grid's rows.
    lista.listagemReal = true;
    script.onModal([&](QDialog &d) { EXPECT_EQ(d.objectName(), QStringLiteral("F_Preview")); });
    lista.B_Print->click();
    // Exactly one call: the earlier print was only recorded and opened no dialog. ASSERT stops the
    // test before calls()[0] could be read from an empty list.
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].type, ui::ScriptedInteraction::CallType::Modal);
    EXPECT_EQ(script.calls()[0].formName, QStringLiteral("F_Preview"));
}

TEST_F(EntryGridTest, SecondLineListReadsRightsOnItsConnection)
{
    // Written through the fixture's session but read by the list through conexao, which opens the
    // same folder.
    direitos(1, 0, 1);
    db::Connection conexao;
    conexao.setParams({QStringLiteral("Database=") + dir.path(), QStringLiteral("User_Name=KOLVA")});
    conexao.open();
    {
        // The inner block destroys the list before its connection is closed.
        TCF_EntryGridXE lista;
        lista.setConnection(&conexao);
        EXPECT_FALSE(lista.Localizar->isVisible());
        EXPECT_FALSE(lista.LimparFiltro->isVisible());
        lista.MainTable->sql() << QStringLiteral("SELECT ID_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS WHERE ID_PAIS >= 900");
        lista.show();
        EXPECT_TRUE(lista.notInsertRight());
        EXPECT_TRUE(lista.notDeleteRight());
        // Opened by the test itself after show(); the button states are checked only from here on.
        lista.MainTable->open();
        EXPECT_FALSE(lista.btnNovo->isEnabled());
        EXPECT_TRUE(lista.btnAltera->isEnabled());
        EXPECT_FALSE(lista.btnExclui->isEnabled());
        EXPECT_TRUE(lista.btnImprime->isEnabled());
        EXPECT_EQ(lista.btnImprime->toolTip(), QStringLiteral("Imprime relatório de conferência"));

        lista.qryEmpresa->open();
        ASSERT_EQ(lista.qryEmpresa->recordCount(), 3);
        lista.qryEmpresa->first();
        // RAZAO_SOCIAL carries the company number in front, "( 01) ", while
        // DESC_EMPRESA_FATURAMENTO is the bare name.
        EXPECT_EQ(lista.qryEmpresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString(),
                  QStringLiteral("( 01) Frigorífico Boa Vista Ltda"));
        EXPECT_EQ(lista.qryEmpresa->fieldByName(QStringLiteral("DESC_EMPRESA_FATURAMENTO")).asString(),
                  QStringLiteral("Frigorífico Boa Vista Ltda"));
        lista.btnSair->click();
        EXPECT_FALSE(lista.isVisible());
    }
    conexao.close();
}

namespace {

// Rights that cannot be read leave no way in: the failure reaches the error
// handler, nothing of the list is enabled, and the list closes again.
TEST_F(EntryGridTest, RightsThatCannotBeReadCloseTheListWithNothingEnabled)
{
    QStringList erros;
    ui::app().setExceptionHandler([&](const std::exception &e) { erros << ui::exceptionMessage(e); });
    // With the table gone, reading the rights fails when the list is shown.
    session->execute(QStringLiteral("DROP TABLE KOLVA.USUARIO_DIREITO"));

    ListaPais lista;
    script.onModal([&](QDialog &) {
        // The error has already been reported when the modal handler runs, and once only.
        EXPECT_EQ(erros.size(), 1);
        EXPECT_EQ(botoes(lista), (Estado{false, false, false, false}));
        EXPECT_FALSE(lista.B_Filtro->isEnabled());
        EXPECT_FALSE(lista.MainTable->active());
        // The close is still pending at this point; handling the events here lets it happen while
        // the handler can watch it.
        QApplication::processEvents(); // the list closes itself
        EXPECT_FALSE(lista.isVisible());
    });
    // Nobody clicked a button: a list that closes itself counts as cancelled.
    EXPECT_EQ(lista.showModal(), ui::Result::Cancel);
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(script.calls().back().scripted, true);

    // The second line, on its own connection.
    db::Connection conexao;
    conexao.setParams({QStringLiteral("Database=") + dir.path(), QStringLiteral("User_Name=KOLVA")});
    conexao.open();
    {
        TCF_EntryGridXE xe;
        xe.setConnection(&conexao);
        xe.MainTable->sql() << QStringLiteral("SELECT ID_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS");
        script.onModal([&](QDialog &) {
            // Two, because erros still holds the failure of the first list.
            EXPECT_EQ(erros.size(), 2);
            for (QToolButton *b : {xe.btnNovo, xe.btnAltera, xe.btnExclui, xe.btnImprime})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            QApplication::processEvents();
            EXPECT_FALSE(xe.isVisible());
        });
        EXPECT_EQ(xe.showModal(), ui::Result::Cancel);
    }
    conexao.close();
}

} // namespace

TEST_F(EntryGridTest, AListOnAWorkspaceContextShowsItsMainTableAndLeavesItUsable)
{
    // The test keeps its own shared pointer, so the context and its queries outlive the list.
    auto contexto = std::make_shared<db::WorkspaceContext>(database);
    db::Query &paises = contexto->query(QStringLiteral("MainTable"));
    paises.sql() << QStringLiteral("SELECT ID_PAIS, DESCRICAO FROM KOLVA_FIS.PAIS WHERE ID_PAIS >= 900 ORDER BY ID_PAIS");
    {
        TF_EntryGrid5 lista(contexto);
        EXPECT_EQ(lista.MainTable, &paises);
        EXPECT_EQ(lista.DS_MainTable, &contexto->source(QStringLiteral("MainTable")));
        EXPECT_EQ(lista.contextoDaLista(), contexto.get());
        lista.show(); // opens MainTable; the buttons follow its rows
        EXPECT_EQ(paises.recordCount(), 3);
        EXPECT_EQ(botoes(lista), (Estado{true, true, true, true}));
        paises.close();
        // LIMIT 0 keeps the statement valid but returns no row, which gives an open, empty query.
        // It can follow as a new line because the ORDER BY ends the text.
        paises.sql().add(QStringLiteral("LIMIT 0"));
        paises.open(); // the list hears the context's query
        EXPECT_EQ(botoes(lista), (Estado{true, false, false, false}));
    }
    // The list is gone; the context's query stays usable, with nothing of the
    // list left on it.
    EXPECT_FALSE(paises.active());
    // The list must take off what it attached: an afterOpen left behind would call into a
    // destroyed form at the open() below.
    EXPECT_EQ(paises.updateObject(), nullptr);
    EXPECT_FALSE(paises.afterOpen);
    paises.sql().setText(QStringLiteral("SELECT ID_PAIS FROM KOLVA_FIS.PAIS WHERE ID_PAIS >= 900"));
    paises.open();
    EXPECT_EQ(contexto->source(QStringLiteral("MainTable")).dataSet(), &paises);
    EXPECT_EQ(paises.recordCount(), 3);
}
