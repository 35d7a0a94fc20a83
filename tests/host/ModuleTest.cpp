// The module as the host sees it: loaded with dlopen, attached with DBSync,
// freed with LibExit.
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "hostapp/ModuleLoader.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/rtl/LangDispatcher.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <iterator>
#include <map>
#include <set>

using namespace kolva;

namespace {

// Gives every caller the one QApplication, built on the first call. Qt keeps references to argc
// and argv for as long as the application lives, so they are static and not locals.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "test_host";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv); // lives to the end of the process
    return *app;
}

// Gives each test its own demo database in a temporary folder and a freshly loaded module. The
// test and the module work on the same session, so a test sees at once what DBSync did to the rows
// and to the transaction.
class ModuleTest : public ::testing::Test {
protected:
    // The QApplication has to exist before the module is loaded, because loading already creates
    // forms, and Qt cannot build a widget without an application.
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        enterprise::registerRoutines();
        session = kolva::test::createDemoDatabase(dir.path(), {false, QStringLiteral("KOLVA")});
        module = std::make_unique<hostapp::ModuleLoader>(QStringLiteral(KOLVAEXP_PATH));
    }
    // LibExit runs while the library is still loaded, and only then is the loader destroyed. A
    // test that has called LibExit itself must also reset the module, so that the null pointer
    // skips the second call here.
    void TearDown() override
    {
        if (module) module->LibExit();
        module.reset();
    }

    // Adds one parameter row as the host would leave it for DBSync. The position goes to N_VALUE,
    // which decides the order of the loaded list, not the order of insertion.
    void addRow(const QString &name, const QString &value, int position)
    {
        const QString sql = QStringLiteral(
            "INSERT INTO KOLVA.KOLVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :C, :P)");
        db::Params p;
        p.parse(sql);
        p.byName(QStringLiteral("N")).setValue(name);
        p.byName(QStringLiteral("C")).setValue(value);
        p.byName(QStringLiteral("P")).setValue(position);
        session->execute(sql, p);
    }
    int bdeRows() { return session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA.KOLVA_SESSION")).toInt(); }
    void dbsync()
    {
        // The handle carries the session together with an engine session name; "Default" is
        // accepted, while another name is refused even with the same session.
        KolvaDatabaseHandle handle{session, "Default"};
        module->DBSync(nullptr, &handle, nullptr);
    }
    // Valid only between DBSync and LibExit: after LibExit the lookup gives null, and this would
    // dereference it.
    QStringList params() { return db::Database::find(QStringLiteral("Data_Base"))->params(); }
    int language() { return rtl::LangDispatcher::find(QStringLiteral("siLangDispatcher_Main"))->activeLanguage(); }

    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    std::unique_ptr<hostapp::ModuleLoader> module;
};

} // namespace

// Compares two independent views of the library: the dynamic symbols nm lists, and the names in
// its own export table plus the few known to lie outside it. A symbol exported by accident fails
// the test just as a missing one does.
TEST(ModuleExports, ExportedSymbolsAreExactlyTheExportTable)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(KOLVAEXP_PATH)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    std::set<std::string> exported;
    for (const QString &line : QString::fromLatin1(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // A defined symbol is printed as address, type letter and name, for example
        // "0000000000001a20 T DBSync", which makes three parts with the letter in the second.
        // Lines of another shape are passed over.
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        // Exported: global ("T", "D", "W", ...) or GNU-unique ("u"). Lower-case
        // letters are local symbols some builds keep in the table for their own
        // use; "A" marks the version nodes.
        const QChar type = parts[1].at(0);
        if ((type.isUpper() && type != u'A') || type == u'u')
            exported.insert(parts[2].toStdString());
    }
    application();
    hostapp::ModuleLoader module(QStringLiteral(KOLVAEXP_PATH)); // checks table against dlsym

    // These three are not entries of the table, so they are added by hand; the rest of the
    // expected set comes from the table itself.
    std::set<std::string> expected = {"kolva_export_table", "kolva_host_order_print", "kolva_host_purchases"};
    std::map<std::string, int> ordinals;
    // RTLD_NOLOAD gives a handle only if the library is already in memory, so the loader above
    // must be alive. The handle adds a reference, and dlclose below drops just that one; the
    // module stays loaded for LibExit.
    void *lib = dlopen(KOLVAEXP_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    auto tableProc = reinterpret_cast<ExportTableProc>(dlsym(lib, "kolva_export_table"));
    int count = 0;
    const KolvaExport *entries = tableProc(&count);
    for (int i = 0; i < count; ++i) {
        expected.insert(entries[i].name);
        ordinals[entries[i].name] = entries[i].ordinal;
    }
    dlclose(lib);
    EXPECT_EQ(exported, expected);
    EXPECT_EQ(ordinals.at("Ex_F_OrdemVendaExportacao"), 4);
    EXPECT_EQ(ordinals.at("DBSync"), 43);
    EXPECT_EQ(ordinals.at("LibExit"), 44);
    // Every print export keeps the original's ordinal: 20 transit guides and
    // 18 sanitary certificates, ordinals 5 to 42, and nothing else in between.
    const std::pair<const char *, int> printExports[] = {
        {"ex_impressao_certificado_sanitario_lumbra_alimentos", 5},
        {"ex_impressao_guia_transito_lumbra_alimentos", 6},
        {"ex_impressao_certificado_sanitario_harvel", 7},
        {"ex_impressao_guia_transito_harvel", 8},
        {"ex_impressao_guia_transito_ostrel", 9},
        {"ex_impressao_guia_transito_marquen", 10},
        {"ex_impressao_guia_transito_dusken", 11},
        {"ex_impressao_guia_transito_velkir_fenwary", 12},
        {"ex_ImpressaoGuiaTransitoVelkir", 13},
        {"ex_impressao_guia_transito_tarvel_para", 14},
        {"ex_impressao_guia_transito_tarvel", 15},
        {"ex_impressao_guia_transito_tolvane", 16},
        {"ex_ImpressaoGuiaTransitoMosquenDusken", 17},
        {"ex_impressao_guia_transito_mosquen_selvaro", 18},
        {"ex_impressao_guia_transito_mosquen", 19},
        {"ex_impressao_guia_transito_brandol", 20},
        {"ex_ImpressaoGuiaTransitoPevrio", 21},
        {"ex_impressao_guia_transito_quorlinbeef", 22},
        {"ex_impressao_guia_transito_kelvado", 23},
        {"ex_impressao_guia_transito_drelvanorte", 24},
        {"ex_impressao_guia_transito_drelva", 25},
        {"ex_impressao_guia_transito_avulso_quorlin", 26},
        {"ex_impressao_certificado_sanitario_ostrel", 27},
        {"ex_impressao_certificado_sanitario_pelmira", 28},
        {"ex_impressao_certificado_sanitario_marquen", 29},
        {"ex_impressao_certificado_sanitario_corvesa", 30},
        {"ex_impressao_certificado_sanitario_sandrel", 31},
        {"ex_impressao_certificado_sanitario_tarvel_para", 32},
        {"ex_impressao_certificado_sanitario_tarvel", 33},
        {"ex_ImpressaoCertificadoSanitarioMosquenDusken", 34},
        {"ex_impressao_certificado_sanitario_mosquen_morrel", 35},
        {"ex_impressao_certificado_sanitario_mosquen_selvaro", 36},
        {"ex_impressao_certificado_sanitario_mosquen", 37},
        {"ex_impressao_certificado_sanitario_pevrio", 38},
        {"ex_impressao_certificado_sanitario_quorlin", 39},
        {"ex_impressao_certificado_sanitario_drelvanorte", 40},
        {"ex_impressao_certificado_sanitario_drelva", 41},
        {"ex_impressao_certificado_sanitario_avulso_quorlin", 42},
    };
    ASSERT_EQ(std::size(printExports), 38u);
    // A set drops duplicates, so 38 distinct ordinals with 5 as the lowest and 42 as the highest
    // fill the range without a gap, as 42 - 5 + 1 = 38.
    std::set<int> printOrdinals;
    for (const auto &[name, ordinal] : printExports) {
        ASSERT_TRUE(ordinals.count(name)) << name;
        EXPECT_EQ(ordinals.at(name), ordinal) << name;
        printOrdinals.insert(ordinal);
    }
    EXPECT_EQ(printOrdinals.size(), 38u);
    EXPECT_EQ(*printOrdinals.begin(), 5);
    EXPECT_EQ(*printOrdinals.rbegin(), 42);
    EXPECT_EQ(ordinals.size(), 38u + 3u); // the print exports, the workspace, DBSync and LibExit
    module.LibExit(); // the host's duty before unloading
}

// The rows go in with positions 3, 1, 2 and 4 and must come out as 1, 2, 3 and 4, so neither
// insertion order nor name order would pass.
TEST_F(ModuleTest, ParametersLoadInPositionOrderWithoutTheMarker)
{
    addRow(QStringLiteral("*BDE*USER NAME"), QStringLiteral("KOLVA"), 3);
    addRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    addRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("2"), 2);
    // The marker is removed wherever it stands in the name, not only at the front: both go, and
    // "XY" is left.
    addRow(QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("z"), 4);
    addRow(QStringLiteral("OTHER"), QStringLiteral("kept"), 0);
    dbsync();
    EXPECT_EQ(params(), QStringList({QStringLiteral("LANGUAGE=3"), QStringLiteral("DEFAULT COMPANY=2"),
                                     QStringLiteral("USER NAME=KOLVA"), QStringLiteral("XY=z")}));
    EXPECT_EQ(language(), 3);
    EXPECT_EQ(bdeRows(), 1); // only the row without the marker is left
    // The lookup ignores case: the same database is found as "Data_Base" elsewhere.
    EXPECT_TRUE(db::Database::find(QStringLiteral("data_base"))->connected());
    EXPECT_FALSE(session->inTransaction());
}

TEST_F(ModuleTest, NoRowsGiveAnEmptyListAndPortuguese)
{
    dbsync();
    EXPECT_TRUE(params().isEmpty());
    EXPECT_EQ(language(), 1);
}

// Covers a text, a null string and the number 9, which is numeric but still ends at language 1.
TEST_F(ModuleTest, ALanguageThatIsNotANumberSelectsPortuguese)
{
    for (const QString &value : {QStringLiteral("abc"), QString(), QStringLiteral("9")}) {
        // Each round first moves the language to 2, so the 1 expected afterwards is a real change
        // and not a leftover. DBSync consumes its rows, so the rounds do not add up.
        addRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
        dbsync();
        ASSERT_EQ(language(), 2);
        addRow(QStringLiteral("*BDE*LANGUAGE"), value, 1);
        dbsync();
        EXPECT_EQ(language(), 1) << value.toStdString();
    }
}

TEST_F(ModuleTest, TheDeleteBelongsToTheHostTransaction)
{
    // Inserted before the transaction starts, so the rollback undoes only the delete made by
    // DBSync and the row count returns to 1.
    addRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    session->startTransaction();
    dbsync();
    EXPECT_EQ(bdeRows(), 0);
    EXPECT_TRUE(session->inTransaction()); // DBSync neither ends nor starts one
    session->rollback();
    EXPECT_EQ(bdeRows(), 1);
}

// The second call replaces the list instead of adding to it. The LANGUAGE row was deleted by the
// first call, so the language also falls back from 2 to 1.
TEST_F(ModuleTest, ASecondCallReloadsFromTheRowsPresentThen)
{
    addRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    dbsync();
    addRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1);
    dbsync();
    EXPECT_EQ(params(), QStringList({QStringLiteral("DEFAULT COMPANY=5")}));
    EXPECT_EQ(language(), 1);
}

TEST_F(ModuleTest, AHandleOfAnotherEngineSessionIsRefused)
{
    // The session is the valid one of the fixture; only the name differs, so the refusal can come
    // from nothing else.
    KolvaDatabaseHandle foreign{session, "Sessao2"};
    EXPECT_THROW(module->DBSync(nullptr, &foreign, nullptr), db::DbError);
    EXPECT_THROW(module->DBSync(nullptr, nullptr, nullptr), db::DbError);
}

// Lists the top-level widgets whose name starts with "F_", hidden ones included. They are sorted
// because Qt promises no order for topLevelWidgets.
QStringList moduleForms()
{
    QStringList names;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QStringLiteral("F_")))
            names << w->objectName();
    names.sort(Qt::CaseSensitive);
    return names;
}

TEST_F(ModuleTest, LoadCreatesTheGlobalFormsAndLibExitFreesThem)
{
    EXPECT_EQ(moduleForms(), QStringList({QStringLiteral("F_Erro"), QStringLiteral("F_PesquisaGlobal"),
                                          QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("F_PesquisaGlobal5"),
                                          QStringLiteral("F_PesquisaGlobalXE")}));
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName().startsWith(QStringLiteral("F_"))) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString(); // nothing is shown at load
        }
    }
    // Checked while the library is still loaded, which shows that LibExit itself frees the forms
    // and does not leave them to the unloading.
    module->LibExit();
    EXPECT_TRUE(moduleForms().isEmpty());
    module.reset();
}

// Follows the exception handler through its life: absent after loading, set by DBSync, removed by
// LibExit. One left behind would refer to code that is gone once the library is unloaded.
TEST_F(ModuleTest, LibExitLeavesNoHandlerAndTheHostSessionOpen)
{
    EXPECT_FALSE(ui::app().hasExceptionHandler()); // none before DBSync
    dbsync();
    EXPECT_TRUE(ui::app().hasExceptionHandler()); // the error form's
    module->LibExit();
    EXPECT_FALSE(ui::app().hasExceptionHandler());
    EXPECT_EQ(db::Database::find(QStringLiteral("Data_Base")), nullptr);
    // The session belongs to the host, so it must still answer a query after the module has let go
    // of it.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    module.reset(); // unloads; TearDown must not call LibExit again
}

TEST_F(ModuleTest, ModalOrderListOpensOnlyWhenTheClocksAgree)
{
    dbsync();
    auto abre = reinterpret_cast<OrdemVendaExportacaoProc>(module->exportByName("Ex_F_OrdemVendaExportacao"));
    ASSERT_NE(abre, nullptr);
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    // Looks at hidden windows too, so a form that was only hidden and not freed still counts as
    // open.
    auto listaAberta = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_OrdemVendaExportacao"))
                return true;
        return false;
    };
    // Workstation ahead of or behind the server: up to three hours the list
    // opens; one second more and the warning is shown instead. Either way the form is
    // gone when the export returns.
    const struct { qint64 adiantamento; bool abre; } casos[] = {
        {0, true}, {3 * 3600, true}, {-3 * 3600, true}, {3 * 3600 + 1, false}, {-3 * 3600 - 1, false}};
    // The stand-in's server reads the workstation clock: fix it and move the server.
    rtl::Clock::setNow(QDateTime(QDate(2026, 12, 17), QTime(10, 0, 0)));
    // The offset is the opposite of the workstation's lead: with a lead of 10801 seconds the
    // server reads 06:59:59 against 10:00:00 here, one second past the limit. The limit itself,
    // 10800 either way, is still accepted.
    for (const auto &c : casos) {
        // The messages are counted per case, so those of the previous case have to go first.
        script.clear();
        session->setServerClockOffset(-c.adiantamento);
        bool mostrou = false;
        // Runs while the export is still inside its modal dialog. Without the close the export
        // would not return; if no dialog opens, the flag stays false.
        script.onModal([&](QDialog &d) {
            mostrou = d.objectName() == QLatin1String("F_OrdemVendaExportacao");
            d.close();
        });
        abre(nullptr, true);
        session->setServerClockOffset(0);
        EXPECT_EQ(mostrou, c.abre) << c.adiantamento;
        const auto mensagens = script.messages();
        if (c.abre) {
            EXPECT_TRUE(mensagens.empty()) << c.adiantamento;
        } else {
            ASSERT_EQ(mensagens.size(), 1u) << c.adiantamento;
            EXPECT_EQ(mensagens[0].text, QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
            EXPECT_EQ(mensagens[0].kind, ui::MessageKind::Warning);
        }
        EXPECT_FALSE(listaAberta()) << c.adiantamento;
    }
    // The clock is shared by the whole process, and a later test would otherwise keep reading the
    // fixed time.
    rtl::Clock::reset();
}
