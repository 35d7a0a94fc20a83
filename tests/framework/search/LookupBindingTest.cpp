/*
 * Drives a small screen whose customer code is bound to a lookup, on the engines the suite is
 * instantiated for. A test types a code and moves the focus away, or presses F3 and answers the
 * modal search from a handler queued in the fixture's script, then reads the record to see what
 * arrived. A handler has to be queued before the key that opens the dialog, because it runs inside
 * that modal call. Messages pile up in the script over a whole test, so later counts include the
 * earlier ones.
 */
#include "SearchFixture.h"

#include "framework/search/LookupBinding.h"
#include "framework/search/PesquisaGlobal.h"
#include "platform/db/MemTable.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kolva;
using namespace kolva::framework;

namespace {

// A small screen with one lookup: the customer code, its button, and the
// name and city labels the lookup fills.
class TelaCliente : public QWidget {
public:
    // The city only feeds :cidade of the search statement. The lookup by code does not use it, so
    // a test that never opens the search may pass any city.
    TelaCliente(db::SessionSource &line, const QString &cidade)
    {
        // Fields are added while the table is closed and open() comes after them; a test that
        // needs another field closes the table first. No row is appended here, so the code starts
        // out null.
        registro.addField(QStringLiteral("CODIGO_CLIENTE"), db::FieldType::Int32);
        registro.addField(QStringLiteral("NOME_CLIENTE"), db::FieldType::String, 40);
        registro.addField(QStringLiteral("CIDADE_CLIENTE"), db::FieldType::String, 40);
        registro.open();
        auto *layout = new QVBoxLayout(this);
        edtCliente = new ui::DbEdit(this);
        edtCliente->setObjectName(QStringLiteral("edtCliente"));
        ui::bindField(edtCliente, &fonte, QStringLiteral("CODIGO_CLIENTE"));
        btnCliente = new QToolButton(this);
        // A second widget that can take the focus, without which edtCliente could not be left.
        outro = new QLineEdit(this);
        layout->addWidget(edtCliente);
        layout->addWidget(btnCliente);
        layout->addWidget(outro);
        // Built last, since it needs the edit and the button to exist. The marker :CODIGO_CLIENTE
        // carries the name of the record's code field, and each fill maps a column of the lookup
        // statement to a record field, such as NOME to NOME_CLIENTE.
        cliente = std::make_unique<LookupBinding>(
            *edtCliente, btnCliente, pesquisa, registro, line,
            LookupSetup{.field = QStringLiteral("CODIGO_CLIENTE"),
                       .searchSql = QStringLiteral("SELECT CODIGO AS \"Código\", NOME AS \"Nome\" FROM KOLVA_VEN.CLIENTE "
                                                   "WHERE CIDADE = :cidade"),
                       .searchParams = {{QStringLiteral("cidade"), cidade}},
                       .orderBy = QStringLiteral("Nome"),
                       .lookupSql = QStringLiteral("SELECT NOME, CIDADE FROM KOLVA_VEN.CLIENTE "
                                                   "WHERE CODIGO = :CODIGO_CLIENTE"),
                       .fills = {{QStringLiteral("NOME"), QStringLiteral("NOME_CLIENTE")},
                                 {QStringLiteral("CIDADE"), QStringLiteral("CIDADE_CLIENTE")}},
                       .notFound = QStringLiteral("ATENÇÃO! Cliente não localizado. Por favor verifique.")});
    }
    // Both getters read the record, which is where the fills land.
    QString nome() const { return registro.fieldByName(QStringLiteral("NOME_CLIENTE")).asString(); }
    QString cidade() const { return registro.fieldByName(QStringLiteral("CIDADE_CLIENTE")).asString(); }

    // The order of the members matters: fonte takes this table's address, and members are
    // destroyed in reverse, so cliente goes before the table and the dialog it was built from. The
    // child widgets go later still, with the QWidget base.
    db::MemTable registro;
    db::DataSource fonte{&registro};
    TF_PesquisaGlobal5 pesquisa;
    ui::DbEdit *edtCliente;
    QToolButton *btnCliente;
    QLineEdit *outro;
    std::unique_ptr<LookupBinding> cliente;
};

class LookupBindingTest : public OnEngines<test::CustomerFixture> {
protected:
    // Keyboard focus needs an active window, and the exit lookup hangs on focus changes. A failed
    // ASSERT ends only this helper, so the test itself goes on.
    void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Types a code into the edit and leaves it.
    void typeAndLeave(TelaCliente &tela, const QString &text)
    {
        // With the old text selected, the typed code replaces it: 99 after 3 gives 99, not 399.
        tela.edtCliente->setFocus();
        tela.edtCliente->selectAll();
        QTest::keyClicks(tela.edtCliente, text);
        // Losing the focus is what starts the exit step; the typing alone does not finish the
        // entry.
        tela.outro->setFocus();
    }
};

} // namespace

TEST_P(LookupBindingTest, ATypedCodeIsLookedUpOnExitAndAnUnknownOneShowsTheMessage)
{
    TelaCliente tela(database, QStringLiteral("Santos"));
    showActive(tela);
    typeAndLeave(tela, QStringLiteral("3"));
    EXPECT_EQ(tela.nome(), QStringLiteral("D'Ávila Carnes"));
    EXPECT_EQ(tela.cidade(), QStringLiteral("Santos"));
    EXPECT_TRUE(script.messages().empty());

    typeAndLeave(tela, QStringLiteral("99"));
    // Asserted rather than expected, because the next lines index the first message.
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("ATENÇÃO! Cliente não localizado. Por favor verifique."));
    // The texts of customer 3 must go, or code 99 would stand beside another customer's name.
    EXPECT_TRUE(tela.nome().isEmpty());
    EXPECT_TRUE(tela.cidade().isEmpty());

    // Empty or 0 clears the descriptions without a message.
    typeAndLeave(tela, QStringLiteral("2"));
    EXPECT_EQ(tela.nome(), QStringLiteral("Frigorífico Boi Gordo"));
    typeAndLeave(tela, QStringLiteral("0"));
    EXPECT_TRUE(tela.nome().isEmpty());
    // Still the single message of code 99; neither 2 nor 0 added one.
    EXPECT_EQ(script.messages().size(), 1u);
}

TEST_P(LookupBindingTest, F3RunsTheBoundSearchAndWritesTheChosenCode)
{
    // The parameter is a value with a quote: bound, it cannot change the SQL.
    for (const QString &cidade : {QStringLiteral("Santos"), QStringLiteral("x' OR '1'='1")}) {
        // A new screen for each city, so that the record starts without a code both times.
        TelaCliente tela(database, cidade);
        showActive(tela);
        QStringList listed;
        script.onModal([&](QDialog &) {
            for (tela.pesquisa.Query.first(); !tela.pesquisa.Query.eof(); tela.pesquisa.Query.next())
                listed << tela.pesquisa.Query.field(1).asString();
            // The quoted text matches no city, so there is no row to choose; the search is
            // cancelled and the code must stay null.
            if (!tela.pesquisa.Query.isEmpty()) {
                tela.pesquisa.Query.locate(QStringLiteral("Código"), 3);
                tela.pesquisa.B_OK->click();
            } else {
                tela.pesquisa.B_Cancela->click();
            }
        });
        tela.edtCliente->setFocus();
        QTest::keyClick(tela.edtCliente, Qt::Key_F3);
        if (cidade == QStringLiteral("Santos")) {
            // Customer 4 lives in "santos" in lower case, so the plain comparison with "Santos"
            // lists customer 3 alone.
            EXPECT_EQ(listed, (QStringList{QStringLiteral("D'Ávila Carnes")})) << "ordered by name, city bound";
            EXPECT_EQ(tela.registro.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asInteger(), 3);
            EXPECT_EQ(tela.edtCliente->text(), QStringLiteral("3"));
            EXPECT_EQ(tela.nome(), QStringLiteral("D'Ávila Carnes"));
        } else {
            EXPECT_TRUE(listed.isEmpty());
            EXPECT_TRUE(tela.registro.fieldByName(QStringLiteral("CODIGO_CLIENTE")).isNull());
        }
    }
    // A disabled button does nothing.
    TelaCliente tela(database, QStringLiteral("Santos"));
    // search() is called directly, without a click, so the binding itself has to respect the
    // disabled button.
    tela.btnCliente->setEnabled(false);
    tela.cliente->search();
    EXPECT_EQ(script.pendingAnswers(), 0);
    EXPECT_TRUE(tela.registro.fieldByName(QStringLiteral("CODIGO_CLIENTE")).isNull());
}

// A screen whose exit check is its own: the record's city is bound into the
// search by its field name, a refusal before the search opens nothing, and
// the screen's check runs in place of the lookup statement after a pick and
// on exit.
TEST_P(LookupBindingTest, ScreenChecksAndRecordParametersReplaceTheLookup)
{
    TelaCliente tela(database, QString());
    tela.registro.close();
    tela.registro.addField(QStringLiteral("CIDADE"), db::FieldType::String, 40);
    tela.registro.open();
    tela.registro.append();
    tela.registro.fieldByName(QStringLiteral("CIDADE")).setAsString(QStringLiteral("Santos"));
    // A reference to the binding's own settings: the changes count from the next search on,
    // without building the binding again.
    auto &setup = tela.cliente->setup();
    setup.searchParams.clear(); // :cidade now comes from the record's CIDADE
    setup.searchSql.replace(QStringLiteral(":cidade"), QStringLiteral(":CIDADE"));
    QStringList checks;
    // Notes the code at each run, so the list shows how often the check ran and that the record
    // already held the new code by then.
    tela.cliente->exitCheck = [&] {
        checks << tela.registro.fieldByName(QStringLiteral("CODIGO_CLIENTE")).asString();
    };
    // Captured by reference, so clearing it later lets the same hook pass.
    bool recusa = true;
    tela.cliente->beforeSearch = [&] {
        if (recusa) {
            kolva::ui::showWarning(QStringLiteral("Informe a cidade"));
            // Ends the search without a message of its own; the count below stays at the one
            // warning.
            throw rtl::SilentAbort();
        }
    };
    showActive(tela);
    tela.edtCliente->setFocus();
    QTest::keyClick(tela.edtCliente, Qt::Key_F3);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("Informe a cidade"));
    EXPECT_EQ(script.pendingAnswers(), 0);

    recusa = false;
    QStringList listed;
    script.onModal([&](QDialog &) {
        for (tela.pesquisa.Query.first(); !tela.pesquisa.Query.eof(); tela.pesquisa.Query.next())
            listed << tela.pesquisa.Query.field(1).asString();
        tela.pesquisa.Query.locate(QStringLiteral("Código"), 3);
        tela.pesquisa.B_OK->click();
    });
    QTest::keyClick(tela.edtCliente, Qt::Key_F3);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("D'Ávila Carnes")}));
    // One entry: the pick wrote 3 to the record first and then ran the check once.
    EXPECT_EQ(checks, QStringList{QStringLiteral("3")});
    EXPECT_TRUE(tela.nome().isEmpty()) << "the lookup statement did not run";

    typeAndLeave(tela, QStringLiteral("99"));
    EXPECT_EQ(checks, (QStringList{QStringLiteral("3"), QStringLiteral("99")}));
    EXPECT_EQ(script.messages().size(), 1u) << "no not-found message of the lookup statement";
}

// TEST_P cases run only once the suite is instantiated.
KOLVA_SCREENS_ON_BOTH_ENGINES(LookupBindingTest);
