/*
 * Drives the filter dialog over a list query and checks what becomes of the list's statement,
 * parameters and rows. The criteria rows turn into condition lines between the statement's WHERE
 * and ORDER BY markers, their values bound as FILTRO_ parameters numbered by row and value. Filtro
 * runs the dialog modally, so a test scripts the clicks with onModal first, calls Filtro, then
 * reads OK and the list. The dialog's own messages arrive in the scripted interaction, while
 * exceptions arrive in the fixture's errors. The last test splits IN lists without a dialog.
 */
#include "framework/filter/FiltroGlobal2.h"

#include "../search/SearchFixture.h"
#include "platform/ui/Application.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using namespace kolva;
using namespace kolva::framework;

namespace {

// Returns the codes in the order the list gives them, so a comparison checks the sorting as well
// as the rows. The cursor is left at the end.
QList<qlonglong> codes(db::DataSet &q)
{
    QList<qlonglong> out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("CODIGO")).asInteger();
    return out;
}

class FiltroGlobal : public OnEngines<test::CustomerFixture> {
protected:
    void SetUp() override
    {
        CustomerFixture::SetUp();
        // Collected in a list, not shown, so that a test can tell an exception from a message of
        // the dialog.
        ui::app().setExceptionHandler([this](const std::exception &e) { errors << ui::exceptionMessage(e); });
        list.setDatabase(database);
        // The list's own condition sits in the inner select, so the filter works on the finished
        // columns of LISTA and cannot mix with it. Each marker has a line to itself because the
        // condition goes between the two.
        list.sql() << QStringLiteral("SELECT * FROM (")
                   << QStringLiteral("SELECT CODIGO, NOME, CIDADE, EMISSAO, VALOR FROM KOLVA_VEN.CLIENTE"
                                     " WHERE CODIGO >= :minimo")
                   << QStringLiteral(") LISTA") << QStringLiteral("/* Clausula WHERE */")
                   << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("ORDER BY CODIGO DESC");
        // Keeps customer 1 out of the list, so an unfiltered list gives 12, 10, 4, 3 and 2.
        list.paramByName(QStringLiteral("minimo")).setAsInteger(2);
        list.open();
    }
    void TearDown() override
    {
        list.close();
        ui::app().removeExceptionHandler();
        CustomerFixture::TearDown();
    }

    // Adds a criteria row as the list form copies its remembered rows.
    static void addRow(TF_FiltroGlobal2 &f, const QString &conector, const QString &campo, const QString &operador,
                       const QString &valor1, const QString &valor2 = QString())
    {
        // The fields are filled by position, in the order of FilterCriterion: connector, field,
        // operator and the two values.
        f.Q_Criterio.append();
        f.Q_Criterio.field(0).setAsString(conector);
        f.Q_Criterio.field(1).setAsString(campo);
        f.Q_Criterio.field(2).setAsString(operador);
        f.Q_Criterio.field(3).setAsString(valor1);
        f.Q_Criterio.field(4).setAsString(valor2);
        f.Q_Criterio.post();
    }

    // Runs the filter with the given rows, pressing OK.
    bool filter(const std::vector<FilterCriterion> &rows)
    {
        // Each call starts with a new dialog, so no criteria remain from an earlier one; only the
        // list carries a former filter.
        TF_FiltroGlobal2 f;
        for (const FilterCriterion &c : rows)
            addRow(f, c.conector, c.campo, c.operador, c.valor1, c.valor2);
        script.onModal([&](QDialog &) { f.B_OK->click(); });
        f.Filtro(list);
        return f.OK;
    }

    QStringList condition() const
    {
        const QStringList lines = list.sql().lines();
        const int where = list.sql().lastIndexContaining(QStringLiteral("/* Clausula WHERE */"));
        const int order = list.sql().lastIndexContaining(QStringLiteral("/* Clausula ORDER BY */"));
        return where < 0 ? QStringList() : lines.mid(where + 1, order - where - 1);
    }

    db::Query list;
    QStringList errors;
};

TEST_P(FiltroGlobal, RowsJoinWithAndOrAndEveryValueIsBoundTypedLikeItsColumn)
{
    ASSERT_TRUE(filter({{"E", "CODIGO", "IGUAL", " 3 ", ""}, {"OU", "NOME", "CONTENDO", "Boi", ""}}));
    // The first row's connector is dropped, as nothing comes before it; the second row's "OU"
    // becomes OR.
    EXPECT_EQ(condition(), (QStringList{"WHERE ", "  \"CODIGO\" = :FILTRO_1_1", "OR  \"NOME\" LIKE :FILTRO_2_1"}));
    // Numbers of the host line are floats.
    EXPECT_EQ(list.paramByName(QStringLiteral("FILTRO_1_1")).dataType(), db::FieldType::Float);
    // The blanks around " 3 " are gone before the value is read as a number.
    EXPECT_EQ(list.paramByName(QStringLiteral("FILTRO_1_1")).value(), QVariant(3.0));
    // The wildcards of CONTENDO are put into the bound value, not into the statement.
    EXPECT_EQ(list.paramByName(QStringLiteral("FILTRO_2_1")).value(), QVariant(QStringLiteral("%Boi%")));
    // The list's own parameter and ordering survive; the query is open again.
    EXPECT_EQ(list.paramByName(QStringLiteral("minimo")).asInteger(), 2);
    EXPECT_EQ(list.sql().lines().last(), QStringLiteral("ORDER BY CODIGO DESC"));
    ASSERT_TRUE(list.active());
    EXPECT_EQ(codes(list), (QList<qlonglong>{10, 3, 2}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(FiltroGlobal, OperatorsSelectTheRowsTheyShould)
{
    struct Case {
        FilterCriterion row;
        QList<qlonglong> rows;
    };
    // The expected rows run from the highest code down, like the list. Decimals are typed with a
    // comma, so "10,5" is 10.5. NULO pays no heed to its value, DENTRO takes items with or without
    // quotes, and the apostrophe in "D'Ávila" does no harm as the value is bound.
    const Case cases[] = {
        {{"E", "NOME", "INICIADO", "Carnes", ""}, {10}},
        {{"E", "NOME", "FINALIZADO", "Carnes", ""}, {3}},
        {{"E", "NOME", "CONTENDO", "o", ""}, {12, 10, 4, 2}},
        {{"E", "CODIGO", "DIFERENTE", "4", ""}, {12, 10, 3, 2}},
        {{"E", "CODIGO", "MAIOR", "4", ""}, {12, 10}},
        {{"E", "CODIGO", "MAIOR IGUAL", "4", ""}, {12, 10, 4}},
        {{"E", "CODIGO", "MENOR", "4", ""}, {3, 2}},
        {{"E", "CODIGO", "MENOR IGUAL", "4", ""}, {4, 3, 2}},
        {{"E", "VALOR", "MAIOR", "10,5", ""}, {10, 3}},
        {{"E", "VALOR", "IGUAL", "10,5", ""}, {2}},
        {{"E", "CODIGO", "ENTRE", "3", "10"}, {10, 4, 3}},
        {{"E", "CODIGO", "DENTRO", "3, '10' ,4", ""}, {10, 4, 3}},
        {{"E", "NOME", "DENTRO", "'Couros, Sebo e Cia', boi bravo", ""}, {12, 4}},
        {{"E", "CIDADE", "NULO", "ignorado", ""}, {12}},
        {{"E", "NOME", "IGUAL", "D'Ávila Carnes", ""}, {3}},
        // A pattern on a number column compares its text form.
        {{"E", "CODIGO", "INICIADO", "1", ""}, {12, 10}},
        // Patterns on dates and decimals match the text the grid shows.
        {{"E", "EMISSAO", "CONTENDO", "/2024", ""}, {4, 3, 2}},
        {{"E", "EMISSAO", "INICIADO", "31/12", ""}, {4}},
        {{"E", "EMISSAO", "FINALIZADO", "01/2024", ""}, {2}},
        {{"E", "VALOR", "CONTENDO", "10,5", ""}, {2}},
        {{"E", "VALOR", "INICIADO", "10", ""}, {10, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.row.campo + u' ' + c.row.operador + u' ' + c.row.valor1).toStdString());
        ASSERT_TRUE(filter({c.row}));
        EXPECT_EQ(codes(list), c.rows);
        // The two lines are "WHERE " and one condition. The cases run on the same list one after
        // another, so conditions that piled up would show here.
        EXPECT_EQ(condition().size(), 2); // a second filtering replaced the first
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(FiltroGlobal, APatternOnADateTimeMatchesItsDateAndItsTimeOfDayAsShown)
{
    // Event 1 is given without a time and event 3 with an explicit midnight, while event 2 has a
    // time to show.
    session->executeScript(QStringLiteral(
        "CREATE TABLE KOLVA_VEN.EVENTO (CODIGO NUMBER(6) PRIMARY KEY, MOMENTO TIMESTAMP);\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (1, '2024-03-05');\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (2, '2024-03-05 14:30:00');\n"
        "INSERT INTO KOLVA_VEN.EVENTO VALUES (3, '2025-03-05 00:00:00');\n"));
    // The statement is replaced as a whole, so this list has no subselect and no :minimo
    // parameter, only the two markers the dialog needs.
    list.close();
    list.sql().clear();
    list.sql() << QStringLiteral("SELECT CODIGO, MOMENTO FROM KOLVA_VEN.EVENTO") << QStringLiteral("/* Clausula WHERE */")
               << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("ORDER BY CODIGO");
    list.open();
    const struct {
        FilterCriterion row;
        QList<qlonglong> rows;
    } cases[] = {
        {{"E", "MOMENTO", "INICIADO", "05/03/2024", ""}, {1, 2}},
        {{"E", "MOMENTO", "FINALIZADO", "/2025", ""}, {3}}, // midnight shows the date alone
        {{"E", "MOMENTO", "CONTENDO", "14:30", ""}, {2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.row.operador + u' ' + c.row.valor1).toStdString());
        ASSERT_TRUE(filter({c.row}));
        EXPECT_EQ(codes(list), c.rows);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(FiltroGlobal, BetweenOnADateColumnBindsTwoDates)
{
    ASSERT_TRUE(filter({{"E", "EMISSAO", "ENTRE", "01/01/2024", "31/12/2024"}}));
    EXPECT_EQ(list.paramByName(QStringLiteral("FILTRO_1_1")).value(), QVariant(QDate(2024, 1, 1)));
    // The second number of the name tells the two values of one row apart.
    EXPECT_EQ(list.paramByName(QStringLiteral("FILTRO_1_2")).value(), QVariant(QDate(2024, 12, 31)));
    // Customer 4 is dated 31/12/2024, so its presence shows that the upper limit is included.
    EXPECT_EQ(codes(list), (QList<qlonglong>{4, 3, 2}));
}

TEST_P(FiltroGlobal, ABadDateShowsTheMessageAndKeepsTheDialogOpen)
{
    const QStringList before = list.sql().lines();
    TF_FiltroGlobal2 f;
    addRow(f, "E", "EMISSAO", "IGUAL", "31/02/2024");
    bool openAfterOk = false;
    script.onModal([&](QDialog &d) {
        // The first OK meets a date that is not in the calendar. The state is noted before the
        // mend, since the second OK closes the dialog.
        f.B_OK->click();
        openAfterOk = d.isVisible();
        // The user mends the date and confirms again.
        f.Q_Criterio.first();
        f.Q_Criterio.edit();
        f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("15/06/2024"));
        f.Q_Criterio.post();
        f.B_OK->click();
    });
    f.Filtro(list);
    EXPECT_TRUE(openAfterOk);
    const auto messages = script.messages();
    // A single message: the second OK, with the mended date, raised none.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages[0].text, QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
    EXPECT_TRUE(f.OK);
    EXPECT_NE(list.sql().lines(), before);
    EXPECT_EQ(codes(list), (QList<qlonglong>{3}));
}

TEST_P(FiltroGlobal, CancelLeavesTheListAsItWas)
{
    // The list starts out filtered, so "as it was" means that the earlier filter stays, not that
    // the list is cleared.
    ASSERT_TRUE(filter({{"E", "CODIGO", "IGUAL", "3", ""}}));
    const QStringList before = list.sql().lines();
    TF_FiltroGlobal2 f;
    addRow(f, "E", "CODIGO", "IGUAL", "4");
    script.onModal([&](QDialog &) { f.B_Cancela->click(); });
    f.Filtro(list);
    EXPECT_FALSE(f.OK);
    EXPECT_EQ(list.sql().lines(), before);
    EXPECT_EQ(codes(list), (QList<qlonglong>{3}));
}

TEST_P(FiltroGlobal, AStatementThatCannotRunShowsTheMessageAndChangesNothing)
{
    const QStringList before = list.sql().lines();
    TF_FiltroGlobal2 f;
    addRow(f, "E", "CODIGO", "IGUAL", "1");
    // The database is gone: the statement test fails.
    database.detach();
    script.onModal([&](QDialog &) { f.B_OK->click(); });
    f.Filtro(list);
    EXPECT_FALSE(f.OK);
    const auto messages = script.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages[0].text, QStringLiteral("Erro no Critério de Seleção!"));
    EXPECT_EQ(list.sql().lines(), before);
    ASSERT_TRUE(list.active());
    // The rows are still the unfiltered five, so the failed test left the open query alone.
    EXPECT_EQ(codes(list), (QList<qlonglong>{12, 10, 4, 3, 2}));
}

TEST_P(FiltroGlobal, TheStatementTestFetchesNoRowEvenWithOr)
{
    TF_FiltroGlobal2 f;
    addRow(f, "E", "CODIGO", "IGUAL", "3");
    addRow(f, "OU", "CODIGO", "IGUAL", "4");
    script.onModal([&](QDialog &) { f.B_OK->click(); });
    f.Filtro(list);
    ASSERT_TRUE(f.OK);
    const QStringList test = f.QryTeste.sql().lines();
    // AND binds tighter than OR. Without the brackets, 1 = 0 would apply to the second condition
    // only and the test would fetch customer 3.
    EXPECT_EQ(test.mid(test.size() - 4),
              (QStringList{"WHERE (", "  \"CODIGO\" = :FILTRO_1_1", "OR  \"CODIGO\" = :FILTRO_2_1", ") AND 1 = 0"}));
    EXPECT_EQ(codes(list), (QList<qlonglong>{4, 3}));
}

TEST_P(FiltroGlobal, OkWithNoRowsRemovesAnEarlierFilter)
{
    ASSERT_TRUE(filter({{"E", "CODIGO", "IGUAL", "3", ""}}));
    // Confirming an empty dialog counts as a filter with no conditions, so OK is true and the
    // earlier one is taken out.
    ASSERT_TRUE(filter({}));
    EXPECT_FALSE(list.sql().text().contains(QStringLiteral("FILTRO_")));
    EXPECT_EQ(list.sql().lines().last(), QStringLiteral("ORDER BY CODIGO DESC"));
    EXPECT_EQ(codes(list), (QList<qlonglong>{12, 10, 4, 3, 2}));
    // The test ran with a condition that fetches nothing.
}

TEST_P(FiltroGlobal, ANumberThatIsNoNumberIsReportedAndTheDialogStaysOpen)
{
    TF_FiltroGlobal2 f;
    addRow(f, "E", "CODIGO", "IGUAL", "três");
    bool open = false;
    script.onModal([&](QDialog &d) {
        f.B_OK->click();
        open = d.isVisible();
    });
    // The callback returns with the dialog still open; Filtro then comes back with OK false, as
    // after a cancel.
    f.Filtro(list);
    EXPECT_TRUE(open);
    EXPECT_FALSE(f.OK);
    // Unlike a bad date, which shows the dialog's own message, a bad number comes through as an
    // exception, and its text quotes what was typed.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("três"))) << errors[0].toStdString();
}

TEST_P(FiltroGlobal, ANumberIsReadAsTypedHereTheDotGroupingThousands)
{
    struct Case { const char *typed; double bound; bool refused; };
    // A dot only groups thousands and must have three digits after it: "5.000" is 5000 and
    // "5.000,5" is 5000.5, but "5.5" and "5.00" are refused, not guessed at. The comma marks the
    // decimals, so "7,25" is 7.25.
    const Case cases[] = {{"5.000", 5000, false}, {"5.000,5", 5000.5, false}, {"7,25", 7.25, false},
                          {"5.5", 0, true}, {"5.00", 0, true}};
    for (const Case &c : cases) {
        // The list of errors grows through the whole test, so each case starts with an empty one.
        errors.clear();
        TF_FiltroGlobal2 f;
        addRow(f, "E", "VALOR", "IGUAL", QString::fromUtf8(c.typed));
        bool open = false;
        script.onModal([&](QDialog &d) {
            f.B_OK->click();
            open = d.isVisible();
            // Only a refused number leaves the dialog open and in need of a cancel; an accepted
            // one has closed it already.
            if (open)
                f.B_Cancela->click();
        });
        f.Filtro(list);
        EXPECT_EQ(open, c.refused) << c.typed;
        if (c.refused) {
            ASSERT_EQ(errors.size(), 1) << c.typed;
            // The message names the column and mentions the comma, so the user learns which value
            // to mend and how.
            EXPECT_TRUE(errors[0].contains(QStringLiteral("\"VALOR\"")) && errors[0].contains(QStringLiteral("vírgula")))
                << errors[0].toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty()) << c.typed << errors.join(u'|').toStdString();
            EXPECT_EQ(list.paramByName(QStringLiteral("FILTRO_1_1")).value().toDouble(), c.bound) << c.typed;
        }
    }
}

TEST_P(FiltroGlobal, NewRowsTakeDefaultsAndTheOperatorGovernsTheValues)
{
    TF_FiltroGlobal2 f;
    script.onModal([&](QDialog &) {
        f.nbInsert->click();
        EXPECT_EQ(f.Q_Criterio.fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("E"));
        EXPECT_EQ(f.Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("IGUAL"));
        // CODIGO is the first column of the list's statement, which a new row takes as its field.
        EXPECT_EQ(f.Q_Criterio.fieldByName(QStringLiteral("CAMPO")).asString(), QStringLiteral("CODIGO"));
        EXPECT_FALSE(f.DBEdit1->isReadOnly());
        EXPECT_TRUE(f.DBEdit2->isReadOnly());

        // The field is set directly, without the operator box, so the edits must follow the data
        // and not only the user's clicks.
        f.Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("ENTRE"));
        EXPECT_FALSE(f.DBEdit2->isReadOnly());
        f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("3"));
        f.Q_Criterio.fieldByName(QStringLiteral("VALOR2")).setAsString(QStringLiteral("9"));
        // MAIOR takes one value: the second is emptied and locked, so that no unseen limit stays
        // behind, and the first is kept.
        f.Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("MAIOR"));
        EXPECT_TRUE(f.Q_Criterio.fieldByName(QStringLiteral("VALOR2")).isNull());
        EXPECT_EQ(f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).asString(), QStringLiteral("3"));
        EXPECT_TRUE(f.DBEdit2->isReadOnly());

        // Chosen in the operator box, as the user does.
        const int nulo = f.DBComboBox2->findText(QStringLiteral("NULO"));
        ASSERT_GE(nulo, 0);
        f.DBComboBox2->setCurrentIndex(nulo);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit f.DBComboBox2->activated(nulo);
        EXPECT_EQ(f.Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("NULO"));
        // NULO compares with nothing, so the first value is emptied and locked too.
        EXPECT_TRUE(f.Q_Criterio.fieldByName(QStringLiteral("VALOR1")).isNull());
        EXPECT_TRUE(f.DBEdit1->isReadOnly());

        f.nbInsert->click();
        f.nbDelete->click();
        // The second row came and went; the first must still be there, which shows that the delete
        // took the current row alone.
        EXPECT_EQ(f.Q_Criterio.recordCount(), 1);
        f.B_Cancela->click();
    });
    f.Filtro(list);
    QStringList operators;
    for (int i = 0; i < f.DBComboBox2->count(); ++i)
        operators << f.DBComboBox2->itemText(i);
    EXPECT_EQ(operators, filterOperators());
    // One entry for each column the list selects: CODIGO, NOME, CIDADE, EMISSAO and VALOR.
    EXPECT_EQ(f.DBComboBox1->count(), 5);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Filtro"));
}

// A TEST_P suite runs only once it is instantiated with parameters; this line does so for both
// engines.
KOLVA_SCREENS_ON_BOTH_ENGINES(FiltroGlobal);

TEST(FiltroSql, InListItemsAreTrimmedUnquotedAndMayHoldCommasInsideQuotes)
{
    EXPECT_EQ(splitInList(QStringLiteral(" 1, '2' ,3 ")), (QStringList{"1", "2", "3"}));
    // A comma inside quotes belongs to the item, and a doubled quote stands for one: 'it''s' gives
    // it's.
    EXPECT_EQ(splitInList(QStringLiteral("'a, b', 'it''s', c")), (QStringList{"a, b", "it's", "c"}));
    // A text without content gives no items at all, not a list with one empty item.
    EXPECT_EQ(splitInList(QString()), QStringList());
}

} // namespace
