// Every window of the export order workspace, the purchase orders and the
// host's print form, shown with the demo data on a plant office's screen of
// 1366 x 768, fits it: the window lies within the screen with room for its
// title bar, shows no scroll bar that a window within the screen would not
// need, and no edit, label, button or grid header cuts the text it shows;
// its date popups start their weeks on Sunday. One row per window: a new
// window joins with the clicks that open it.
#include "WindowFit.h"

#include "enterprise/Enterprise.h"
#include "framework/report/TF_Print_Form5.h"
#include "host/kolvaexp.h"
#include "hostapp/HostOptions.h"
#include "hostapp/HostSession.h"
#include "hostapp/ModuleLoader.h"
#include "hostapp/PrintDialog.h"
#include "hostapp/PurchasesVerb.h"
#include "platform/db/Session.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/DemoDatabase.h"
#include "GridDriver.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string_view>

using namespace kolva;

namespace {

// The screen's configuration and the check at the start of the test body both take the size from
// these two constants, so they cannot drift apart.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// An offscreen screen of the office's size, made before any test runs.
class OfficeScreen : public ::testing::Environment {
public:
    // Qt's offscreen platform reads its screens from a JSON file named in the -platform argument.
    // The file must therefore be written and closed before QApplication is constructed, and a
    // failure to write it throws, since measuring on some other screen size would prove nothing.
    void SetUp() override
    {
        static QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("tela.json"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the screen configuration");
        // The logical DPI equals its base DPI and the device pixel ratio is 1, so nothing is
        // scaled and a window's size in pixels compares directly with 1366 x 768.
        f.write(QStringLiteral(R"({"screens": [{"name": "Escritorio", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(kScreenWidth)
                    .arg(kScreenHeight)
                    .toUtf8());
        f.close();
        // QApplication keeps references to argc and argv for its whole life, so the counter, the
        // array and the texts it points to are static. Locals would be gone when SetUp() returns.
        static QByteArray platform = QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit();
        static char name[] = "test_window_fit";
        static char flag[] = "-platform";
        static int argc = 3;
        static char *argv[] = {name, flag, platform.data(), nullptr};
        new QApplication(argc, argv); // lives until the process ends
        // A workstation left with the machine's C locale: the forms speak Portuguese all the same.
        QLocale::setDefault(QLocale::c());
    }
};
// Registered while the program's globals are initialised, so the screen exists before the first
// fixture is set up. GoogleTest owns and deletes the environment; the variable is only there to
// make the call run.
const auto *g_screen = ::testing::AddGlobalTestEnvironment(new OfficeScreen);

// Declared ahead because the two types need each other: Janela's function takes the fixture, and
// the fixture takes Janela as its test parameter.
class WindowFitTest;

// One row of the table of windows below. The name is printed with failures and also forms the
// test's name, so two rows must still differ after accents, blanks and punctuation are dropped.
struct Janela {
    const char *nome;
    // Opens the window with a person's clicks and has it checked with confere().
    std::function<void(WindowFitTest &)> abre;
};

// GoogleTest finds this function by argument type when it prints a parameter; without it, it would
// dump the bytes of the struct.
void PrintTo(const Janela &j, std::ostream *os) { *os << j.nome; }

// Each window on each engine: on the server every query of the window and
// of the clicks that open it runs there, and its texts are the server's.
class WindowFitTest : public ::testing::TestWithParam<std::tuple<Janela, test::Engine>> {
public:
    // The order counts: the demo database gives the session, the session gets its parameters and
    // its company, and only then is the module loaded and handed that session. The script that
    // answers modal windows comes last, so it is in place before a test clicks anything.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        enterprise::registerRoutines();
        demo = std::make_unique<test::DemoDatabase>(std::get<1>(GetParam()), dir.path());
        session = demo->session();
        hostapp::HostOptions options;
        // Both fields get the demo's location, so the same options serve whichever engine the
        // test's parameter chose.
        options.dbFolder = demo->location();
        options.serverName = demo->location();
        hostapp::writeSessionParameters(*session, options);
        hostapp::enterCompany(*session, options);
        module = std::make_unique<hostapp::ModuleLoader>(QStringLiteral(KOLVAEXP_PATH));
        KolvaDatabaseHandle handle{session, "Default"};
        module->DBSync(nullptr, &handle, nullptr);
        scoped = std::make_unique<ui::ScopedInteraction>(script);
    }
    void TearDown() override
    {
        // The order list is not modal, so it is still open when a test ends. It has to go while
        // the module that made it is still there, hence the close, then the pending events, then
        // the script's removal, and LibExit() at the end.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_OrdemVendaExportacao"))
                w->close();
        QApplication::processEvents();
        scoped.reset();
        module->LibExit();
    }

    // Checks a shown window (on the tab or state the caller set) and keeps its faults.
    void confere(QWidget &janela, const QString &onde)
    {
        janela.activateWindow();
        QApplication::setActiveWindow(&janela);
        // The window must be exposed and its pending events handled before it is measured;
        // otherwise the check would judge a layout that is not finished.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QApplication::processEvents();
        const QStringList faltas = test::windowFitFaults(janela, janela.screen()->availableGeometry());
        // Noted even when no fault was found. The test body uses this list to tell a window that
        // fits from one that never opened, and several rows count its entries.
        vistas << onde;
        // KOLVA_FIT_SHOTS=DIR keeps a picture of each window checked, to look at.
        if (const QString shots = qEnvironmentVariable("KOLVA_FIT_SHOTS"); !shots.isEmpty())
            janela.grab().save(QDir(shots).filePath(QString(onde).replace(u'/', u'-') + QStringLiteral(".png")));
        // Faults are collected instead of asserted on the spot, so one run reports the faults of
        // each window or tab it reached, each with the place where it was seen.
        for (const QString &f : faltas)
            falhas << onde + QStringLiteral(": ") + f;
        // Done after the measuring and the picture, because it opens popups over the window.
        semanasBrasileiras(janela, onde);
    }
    // Each date popup of the window, opened with a click on its arrow, starts
    // its weeks on Sunday ("dom."), as a Brazilian calendar does.
    void semanasBrasileiras(QWidget &janela, const QString &onde)
    {
        for (QDateTimeEdit *data : janela.findChildren<QDateTimeEdit *>()) {
            // An edit without a popup, on a page that is not shown or disabled has no arrow a
            // person could click, so it is passed over. Dates on other tabs are reached when the
            // caller checks the window again with that tab in front.
            if (!data->calendarPopup() || !data->isVisibleTo(&janela) || !data->isEnabled())
                continue;
            // Six pixels from the right edge at half height lies on the arrow: in an edit 100 wide
            // and 24 high the click lands at 94, 12.
            QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() - 6, data->height() / 2));
            QCalendarWidget *calendario = data->calendarWidget();
            // A calendar that does not open is recorded as a fault, and the loop goes on with the
            // next edit.
            if (!calendario || !calendario->isVisible()) {
                falhas << onde + QStringLiteral(": %1: the arrow opens no calendar").arg(data->objectName());
                continue;
            }
            // The days are in a table inside Qt's calendar widget, reached by its object name. If
            // it is not found, the first weekday stays empty and the comparison below records a
            // fault instead of passing.
            const auto *dias = calendario->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
            QString primeiro;
            // Row 0 holds the weekday names. Empty cells at its start, such as the corner above a
            // column of week numbers, are skipped until the first text.
            for (int c = 0; dias && c < dias->model()->columnCount() && primeiro.isEmpty(); ++c)
                primeiro = dias->model()->index(0, c).data().toString();
            // "dom." is the Portuguese short name, so this also catches a calendar that follows
            // the C locale set as the default: it would show an English name.
            if (primeiro != QStringLiteral("dom."))
                falhas << onde + QStringLiteral(": %1: the calendar's weeks start on \"%2\"").arg(data->objectName(), primeiro);
            // window() is the popup that holds the calendar. Left open, it would take the click
            // meant for the next date edit.
            calendario->window()->close();
        }
    }
    // Without a place given, the window's title stands for it, which is why rows can look for a
    // title in `vistas`.
    void confere(QWidget &janela) { confere(janela, janela.windowTitle()); }

    // Runs `passos` inside the next modal window, after checking it.
    void naModal(std::function<void(QDialog &)> passos = {})
    {
        // The handler has to be set before the click that opens the window, since a modal window
        // keeps that click from returning until it closes. `passos` is copied into the handler
        // because it runs later, and a window opened from within needs its own handler set inside
        // `passos`.
        script.onModal([this, passos](QDialog &d) {
            confere(d);
            if (passos)
                passos(d);
        });
    }

    // Looks through all levels below the window. A missing widget is reported by name and comes
    // back as null, so the test goes on to whatever follows: test the result before using it where
    // the widget may be absent.
    template <typename T>
    static T *filho(QWidget &janela, const char *nome)
    {
        T *w = janela.findChild<T *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // A mouse click is sent instead of calling the button's slot, so a disabled button does
    // nothing, just as for a person.
    static void clica(QWidget &janela, const char *botao)
    {
        if (auto *b = filho<QAbstractButton>(janela, botao))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Shows the tab whose title is `titulo` with a click on it.
    static void aba(QWidget &janela, const QString &titulo)
    {
        auto *pages = filho<QTabWidget>(janela, "PageControl1");
        if (!pages)
            return;
        // The & that marks a shortcut letter is taken out of the tab's text before comparing, so
        // callers pass the title as it is read on the screen.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i).remove(u'&') == titulo) {
                QTabBar *bar = pages->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
        ADD_FAILURE() << "no tab " << titulo.toStdString();
    }

    // Shows the page `pagina` of the sale's inner tabs with a click on its tab.
    static void abaDaVenda(QWidget &janela, const char *pagina)
    {
        auto *internas = filho<QTabWidget>(janela, "PageControlVenda");
        QWidget *alvo = filho<QWidget>(janela, pagina);
        if (!internas || !alvo)
            return;
        // The tab is found through its page widget and not through its title, so a changed caption
        // does not matter here. The check after the click catches a tab that did not come to the
        // front.
        QTabBar *bar = internas->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(internas->indexOf(alvo)).center());
        EXPECT_EQ(internas->currentWidget(), alvo) << pagina;
    }

    // The export order list of the module, all orders of the company shown
    // (of `empresa` chosen with the arrow keys in the company box, when given).
    QWidget &lista(int empresa = 0)
    {
        auto abre = reinterpret_cast<OrdemVendaExportacaoProc>(module->exportByName("Ex_F_OrdemVendaExportacao"));
        abre(nullptr, false);
        QWidget *l = nullptr;
        // The exported function returns nothing that is used here, so the list is looked for among
        // the top-level windows by its object name, and only a visible one counts.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("F_OrdemVendaExportacao") && w->isVisible())
                l = w;
        if (!l)
            throw std::runtime_error("the order list did not open");
        EXPECT_TRUE(QTest::qWaitForWindowExposed(l));
        // Company 0 means that the box is left as it stands; the box is not even looked up then.
        if (auto *caixa = empresa ? filho<QComboBox>(*l, "DBLookupComboBox1") : nullptr) {
            const int alvo = caixa->findData(empresa);
            EXPECT_GE(alvo, 0) << "company " << empresa;
            // Each key moves one row towards the wanted company: from row 0 to row 2 it takes two
            // presses of Down. A company that is not in the box gives -1 and skips the loop, which
            // would otherwise never end.
            while (alvo >= 0 && caixa->currentIndex() != alvo)
                QTest::keyClick(caixa, caixa->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
        }
        clica(*l, "RdBtnAmbas");
        return *l;
    }
    // Opens order `id` of the list in its editor and runs `passos` there.
    void naOrdem(int id, std::function<void(QDialog &)> passos, int empresa = 0)
    {
        QWidget &l = lista(empresa);
        auto *grade = filho<ui::DbGrid>(l, "grdOV");
        test::GridDriver g(*grade);
        const int linha = g.findRow(QStringLiteral("ID_ORDEM_VENDA"), id);
        // Leaves only this helper. The caller goes on, and the test body then also reports that no
        // window was checked.
        ASSERT_GE(linha, 0) << id;
        // The click makes the order the current row, and B_Altera opens the current row.
        g.click(g.cell(linha, QStringLiteral("DESCRICAO")));
        // The editor itself is not checked here, only what `passos` passes to confere(). The
        // answer for the question on closing is set after the steps, so that a question asked
        // during them does not use it up.
        script.onModal([this, passos](QDialog &editor) {
            passos(editor);
            script.answer(ui::Result::No); // nothing is saved
        });
        clica(l, "B_Altera");
    }

    // Clicks the first row of the data grid `grade` of the window.
    static void primeiraLinha(QWidget &janela, const char *grade)
    {
        QWidget *w = filho<QWidget>(janela, grade);
        // Handles the two kinds of grid the windows use. For a LevelGrid the first row is the
        // first one at the top level. A widget of another kind gets no click.
        if (auto *g = qobject_cast<ui::DbGrid *>(w)) {
            test::GridDriver d(*g);
            d.click(d.cell(0, QString()));
        } else if (auto *l = qobject_cast<ui::LevelGrid *>(w)) {
            test::GridDriver d(*l);
            d.click(l->view()->model()->index(0, 0));
        }
    }
    // Opens invoice `id` of order `ordem` in the invoice editor and runs `passos` there.
    void naInvoice(int ordem, int id, std::function<void(QDialog &)> passos)
    {
        // The steps nest as the windows do: the order's editor opens, its handler picks the
        // invoice and sets the handler for the invoice's editor, then clicks. Each of the two
        // editors gets its own answer No. The invoice window is not checked unless `passos` does
        // it.
        naOrdem(ordem, [this, id, passos](QDialog &editor) {
            aba(editor, QStringLiteral("Invoices"));
            auto *grade = filho<ui::LevelGrid>(editor, "cxGrid1");
            test::GridDriver g(*grade);
            g.click(g.row(0, id, QStringLiteral("NUMERO_INVOICE")));
            script.onModal([this, passos](QDialog &invoice) {
                passos(invoice);
                script.answer(ui::Result::No);
            });
            clica(editor, "b_modifica");
        });
    }
    // Opens the container `id` of order 128 in its editor ("Altera Item" on
    // the container's row of the invoices' grid) and runs `passos` there.
    void noContainer(int id, std::function<void(QDialog &)> passos)
    {
        naOrdem(128, [this, id, passos](QDialog &editor) {
            aba(editor, QStringLiteral("Invoices"));
            auto *grade = filho<ui::LevelGrid>(editor, "cxGrid1");
            test::GridDriver g(*grade);
            // Level 1 of this grid holds the containers and level 0 the invoices. The same button
            // b_modifica opens the editor that belongs to the row clicked, so the level decides
            // which window appears.
            g.click(g.row(1, id, QStringLiteral("NUMERO_CONTAINER")));
            script.onModal([this, passos](QDialog &container) {
                // Unlike naInvoice(), this helper checks the window it opens, so a row that uses
                // it has one entry in `vistas` before its own steps add more.
                confere(container);
                if (passos)
                    passos(container);
                script.answer(ui::Result::No);
            });
            clica(editor, "b_modifica");
        });
    }

    // Members are destroyed from the last to the first: `scoped` goes before the script it refers
    // to, the module before the session, and the folder last, after the database whose files it
    // holds. Keep this order when adding members.
    QTemporaryDir dir;
    std::unique_ptr<test::DemoDatabase> demo;
    std::shared_ptr<db::Session> session;
    std::unique_ptr<hostapp::ModuleLoader> module;
    ui::ScriptedInteraction script;
    std::unique_ptr<ui::ScopedInteraction> scoped;
    QStringList vistas;
    QStringList falhas;
};

// The purchase order list of the host's purchases verb, with `passos` inside it.
void naListaDeCompras(WindowFitTest &t, std::function<void(QDialog &)> passos = {})
{
    // Set before the verb runs, because the call below comes back only when the list has been
    // closed. The entry point is resolved in the module the fixture has loaded, so no second copy
    // is involved.
    t.naModal(std::move(passos));
    hostapp::runPurchasesVerb({}, false, [&t] {
        return reinterpret_cast<HostPurchasesProc>(t.module->hostEntryPoint("kolva_host_purchases"));
    });
}

// The host's print form on demo load 2 and the Pevrio certificate.
std::unique_ptr<hostapp::HostPrintDialog> formularioImpressao(WindowFitTest &t)
{
    // The dialog is not modal, so it is shown and returned to the caller, who owns it. It looks up
    // print functions in the fixture's module, so it must be destroyed before TearDown() ends the
    // module; a local variable in the row does that.
    auto f = std::make_unique<hostapp::HostPrintDialog>(
        t.session, [&t](const QString &name) { return t.module->exportByName(name.toUtf8().constData()); });
    f->selectLoad(2);
    f->selectLayout(QStringLiteral("ex_impressao_certificado_sanitario_pevrio"));
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    return f;
}

// Each row becomes one test per engine and starts from a new fixture, so rows do not depend on
// each other. A row must reach confere() at least once, directly or through naModal(), or its test
// fails.
const Janela kJanelas[] = {
    {"lista de ordens de venda", [](WindowFitTest &t) { t.confere(t.lista()); }},
    {"editor da ordem, cada aba",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             auto *pages = WindowFitTest::filho<QTabWidget>(editor, "PageControl1");
             for (int i = 0; pages && i < pages->count(); ++i) {
                 // A hidden tab has nothing to click and is no part of what the user sees. The
                 // others are each brought to the front and measured, with the tab's text added to
                 // the title so a fault names its tab.
                 if (!pages->isTabVisible(i))
                     continue;
                 WindowFitTest::aba(editor, pages->tabText(i).remove(u'&'));
                 t.confere(editor, editor.windowTitle() + QStringLiteral(" / ") + pages->tabText(i));
             }
         });
     }},
    {"Detalhes do Produto",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Produtos"));
             auto *grade = WindowFitTest::filho<ui::DbGrid>(editor, "grdProdutos");
             test::GridDriver g(*grade);
             g.click(g.cell(0, QStringLiteral("DESC_PRODUTO")));
             // Here naModal() does the checking, with no steps inside: the details window is
             // measured and then closed.
             t.naModal();
             WindowFitTest::clica(editor, "SpeedButton8");
         });
     }},
    {"Detalhes Invoice",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Invoices"));
             auto *grade = WindowFitTest::filho<ui::LevelGrid>(editor, "cxGrid1");
             test::GridDriver g(*grade);
             g.click(g.row(0, 950, QStringLiteral("NUMERO_INVOICE")));
             t.naModal();
             WindowFitTest::clica(editor, "b_modifica");
         });
     }},
    {"Impressão da ordem",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             t.naModal();
             WindowFitTest::clica(editor, "B_Imprimir");
         });
     }},
    {"Visualização da ordem",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             // Two levels: the print window is checked first, and its steps set the handler for
             // the preview before clicking the button that opens it.
             t.naModal([&t](QDialog &impressao) {
                 t.naModal();
                 WindowFitTest::clica(impressao, "B_Visualiza");
             });
             WindowFitTest::clica(editor, "B_Imprimir");
         });
         // The print window alone already fills `vistas`, so the preview has to be asked for by
         // its title to prove that it opened.
         EXPECT_TRUE(t.vistas.contains(QStringLiteral("Visualização"))) << t.vistas.join(u',').toStdString();
     }},
    {"Filtro da lista de ordens",
     [](WindowFitTest &t) {
         QWidget &l = t.lista();
         // Uses onModal() and not naModal(), as the window should be measured with the criterion
         // filled in and not in its empty state.
         t.script.onModal([&t](QDialog &filtro) {
             // A criterion on the longest column name the list has, typed as a person would.
             WindowFitTest::clica(filtro, "nbInsert");
             auto *campo = WindowFitTest::filho<QComboBox>(filtro, "DBComboBox1");
             int maior = 0;
             // Finds the longest name by its number of characters; of equal ones the first is
             // kept. With lengths 5, 9 and 9 the result is index 1.
             for (int i = 1; campo && i < campo->count(); ++i)
                 if (campo->itemText(i).size() > campo->itemText(maior).size())
                     maior = i;
             campo->setFocus();
             while (campo && campo->currentIndex() < maior)
                 QTest::keyClick(campo, Qt::Key_Down);
             auto *valor = WindowFitTest::filho<QLineEdit>(filtro, "DBEdit1");
             QTest::keyClicks(valor, QStringLiteral("Shanghai Meat Trading Co."));
             t.confere(filtro);
             // Cancelled, so the criterion never filters the list.
             WindowFitTest::clica(filtro, "B_Cancela");
         });
         WindowFitTest::clica(l, "B_Filtro");
     }},
    {"Exportar",
     [](WindowFitTest &t) {
         // The export dialog of the report screens (no screen of the module
         // shows its Exportar button yet), with a file chosen in its save dialog.
         framework::TF_Print_Form5 relatorio;
         t.script.onModal([&t](QDialog &exportar) {
             // The answer for the save dialog is set before the click that asks for it. The long
             // path with accents gives the edit a realistic wide text, and the window is checked
             // only after it is shown there.
             t.script.answerFile(QStringLiteral("/home/joao.silva/Documentos/Relatórios/ordens de venda exportação 2026.xlsx"));
             WindowFitTest::clica(exportar, "b_arquivo");
             t.confere(exportar);
         });
         relatorio.exportar_relatorio(nullptr, nullptr, 0);
     }},
    {"Pesquisa dos dados da venda",
     [](WindowFitTest &t) {
         // Each look-up of the sale's tab: the buyers, the payment terms, ...
         const char *const botoes[] = {"b_pais", "b_moeda", "b_cliente", "b_notificado", "b_despachante",
                                       "b_FormaPagamento", "b_incoterms", "btnPortoDestino"};
         // `botoes` can be captured by reference because naOrdem() returns only after the editor
         // has closed, while the array still exists.
         t.naOrdem(128, [&t, &botoes](QDialog &editor) {
             for (const char *botao : botoes) {
                 // The string_view makes this compare the characters and not two pointers. From
                 // this button on the inner page stays at TabCondicoes, so the order of the names
                 // in the array matters.
                 if (botao == std::string_view("b_FormaPagamento"))
                     WindowFitTest::abaDaVenda(editor, "TabCondicoes");
                 t.script.onModal([&t, botao](QDialog &pesquisa) {
                     // The button's name is added to the title, so that a fault tells which of the
                     // look-ups it comes from even when titles are alike.
                     t.confere(pesquisa, pesquisa.windowTitle().trimmed() + u' ' + QLatin1String(botao));
                 });
                 WindowFitTest::clica(editor, botao);
             }
         });
         // One entry per button, eight in all. A button that opens nothing would otherwise be
         // hidden by the ones that work.
         EXPECT_EQ(t.vistas.size(), qsizetype(std::size(botoes))) << t.vistas.join(u',').toStdString();
     }},
    {"Pesquisa Avançada",
     [](WindowFitTest &t) {
         QWidget &l = t.lista();
         t.naModal();
         WindowFitTest::clica(l, "B_LocalizaInvoice");
     }},
    {"Detalhes Container", [](WindowFitTest &t) { t.noContainer(901, {}); }},
    {"Item do Container",
     [](WindowFitTest &t) {
         t.noContainer(901, [&t](QDialog &container) {
             // The item's editor works on the current row, so a product row is clicked first.
             WindowFitTest::primeiraLinha(container, "grdProdutos");
             t.naModal();
             WindowFitTest::clica(container, "btnAlteraItem");
         });
     }},
    {"Critério Expedição Container",
     [](WindowFitTest &t) {
         t.noContainer(901, [&t](QDialog &container) {
             WindowFitTest::primeiraLinha(container, "grdProdutos");
             // Three windows deep: the container, its item and the criteria. Each handler is set
             // inside the one for the window around it, just before the click.
             t.naModal([&t](QDialog &linha) {
                 t.naModal();
                 WindowFitTest::clica(linha, "B_Criterios");
             });
             WindowFitTest::clica(container, "btnAlteraItem");
         });
     }},
    {"Mover e Copiar Container",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Invoices"));
             auto *grade = WindowFitTest::filho<ui::LevelGrid>(editor, "cxGrid1");
             test::GridDriver g(*grade);
             g.click(g.row(1, 901, QStringLiteral("NUMERO_CONTAINER")));
             t.naModal();
             WindowFitTest::clica(editor, "b_MoverContainer");
             // The second handler is set only after the first window has closed, so each click
             // meets its own. The container's row is clicked once and serves both buttons.
             t.naModal();
             WindowFitTest::clica(editor, "b_CopiarContainer");
         });
     }},
    {"Detalhes Desconto",
     [](WindowFitTest &t) {
         // The 3 at the end of this call chooses company 3 in the list's box first; order 112 is
         // looked for among that company's orders.
         t.naOrdem(112, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Financeiro"));
             t.naModal();
             WindowFitTest::clica(editor, "b_ModificaDesconto");
         }, 3);
     }},
    {"Detalhes Contra Marca",
     [](WindowFitTest &t) {
         t.naOrdem(113, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Contra Marca"));
             auto *grade = WindowFitTest::filho<ui::LevelGrid>(editor, "grdContraMarca");
             test::GridDriver g(*grade);
             g.click(g.row(0, 1));
             t.naModal();
             WindowFitTest::clica(editor, "AltContraMarca");
         });
     }},
    {"Copiar Itens",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Produtos"));
             t.naModal();
             WindowFitTest::clica(editor, "b_CopiaItens");
         });
     }},
    {"Copiar e Mover Ordem de Venda",
     [](WindowFitTest &t) {
         QWidget &l = t.lista();
         auto *grade = WindowFitTest::filho<ui::DbGrid>(l, "grdOV");
         test::GridDriver g(*grade);
         // One click on order 128 serves both buttons, the copy and the move.
         g.click(g.cell(g.findRow(QStringLiteral("ID_ORDEM_VENDA"), 128), QStringLiteral("DESCRICAO")));
         t.naModal();
         WindowFitTest::clica(l, "SpeedButton2");
         t.naModal();
         WindowFitTest::clica(l, "SpeedButton1");
         EXPECT_EQ(t.vistas.size(), 2) << "copy and move: " << t.vistas.join(u',').toStdString();
     }},
    {"Complemento Ordem Venda Exportação",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             // The three buttons open their windows one after another, each closed before the next
             // click. The count is taken inside the editor, which is itself not checked here, so 3
             // means that each button opened one.
             for (const char *endereco : {"SpeedButton9", "SpeedButton10", "SpeedButton11"}) {
                 t.naModal();
                 WindowFitTest::clica(editor, endereco);
             }
             EXPECT_EQ(t.vistas.size(), 3) << t.vistas.join(u',').toStdString();
         });
     }},
    {"Observações dos bancos",
     [](WindowFitTest &t) {
         t.naOrdem(104, [&t](QDialog &editor) {
             WindowFitTest::abaDaVenda(editor, "TabDadosBancarios");
             // The search of the bank's observations, then the list of them and one of them.
             t.naModal();
             WindowFitTest::clica(editor, "SpeedButton13");
             // The list's own handler picks its first observation and opens it, so the count of 3
             // is made of the search, the list and the single observation.
             t.naModal([&t](QDialog &lista) {
                 WindowFitTest::primeiraLinha(lista, "grdObservacao");
                 t.naModal();
                 WindowFitTest::clica(lista, "B_Altera");
             });
             WindowFitTest::clica(editor, "SpeedButton12");
             EXPECT_EQ(t.vistas.size(), 3) << t.vistas.join(u',').toStdString();
         });
     }},
    {"Exigências",
     [](WindowFitTest &t) {
         t.naOrdem(104, [&t](QDialog &editor) {
             WindowFitTest::abaDaVenda(editor, "TabExigencias");
             t.naModal();
             WindowFitTest::clica(editor, "btnObservacaoExigencia");
             // Same pattern as the banks' observations: the window of the first button, the list
             // behind the second, and one entry opened from that list.
             t.naModal([&t](QDialog &lista) {
                 WindowFitTest::primeiraLinha(lista, "grdExigencia");
                 t.naModal();
                 WindowFitTest::clica(lista, "B_Altera");
             });
             WindowFitTest::clica(editor, "btnAddObservacaoExigencia");
             EXPECT_EQ(t.vistas.size(), 3) << t.vistas.join(u',').toStdString();
         });
     }},
    {"Histórico da invoice",
     [](WindowFitTest &t) {
         // The two numbers are the order and the invoice; both are 108 in the demo data.
         t.naInvoice(108, 108, [&t](QDialog &invoice) {
             WindowFitTest::aba(invoice, QStringLiteral("Histórico"));
             WindowFitTest::primeiraLinha(invoice, "grdHistorico");
             t.naModal();
             WindowFitTest::clica(invoice, "b_mod_Documento");
         });
     }},
    {"Despesas da invoice",
     [](WindowFitTest &t) {
         t.naInvoice(108, 108, [&t](QDialog &invoice) {
             WindowFitTest::aba(invoice, QStringLiteral("Despesas"));
             WindowFitTest::primeiraLinha(invoice, "grdDespesasPrevistas");
             t.naModal();
             WindowFitTest::clica(invoice, "btnAlteraDespesasPrevisao");
         });
     }},
    {"Movimento de Contratos de Câmbio",
     [](WindowFitTest &t) {
         t.naInvoice(108, 108, [&t](QDialog &invoice) {
             WindowFitTest::aba(invoice, QStringLiteral("Contrato de Câmbio"));
             WindowFitTest::primeiraLinha(invoice, "grdAdiantamento");
             // The movement's own editor opens straight from the invoice.
             t.naModal();
             WindowFitTest::clica(invoice, "btnAlteraAdiantamentoContrato");
         });
     }},
    {"Enviar Documentos",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Documentos"));
             t.naModal();
             WindowFitTest::clica(editor, "B_ImprimeDocumento");
         });
     }},
    {"Documentos Anexos",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Documentos Anexos"));
             t.naModal();
             WindowFitTest::clica(editor, "btnAdicionarDoc");
         });
     }},
    {"Detalhes do E-Mail",
     [](WindowFitTest &t) {
         t.naOrdem(128, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Documentos"));
             // This window is taken through onModal() without a check, since the row "Enviar
             // Documentos" measures it. Only the e-mail window and what follows it are checked
             // here.
             t.script.onModal([&t](QDialog &documentos) {
                 auto *destino = WindowFitTest::filho<QComboBox>(documentos, "ComboBox1");
                 destino->setFocus();
                 QTest::keyClick(destino, Qt::Key_Down); // "E-mail"
                 EXPECT_EQ(destino->currentText(), QStringLiteral("E-mail"));
                 // The first document's e-mail, sent as far as the password the company's server asks for.
                 t.naModal([&t](QDialog &email) {
                     QTest::keyClicks(WindowFitTest::filho<QLineEdit>(email, "Edit1"), QStringLiteral("importer@buyer.com"));
                     // The password window is checked and then left with B_Sair, so no password is
                     // given and the sending stops there. Its handler is set before the click on
                     // SpeedButton2 that starts the sending.
                     t.naModal([](QDialog &senha) { WindowFitTest::clica(senha, "B_Sair"); });
                     WindowFitTest::clica(email, "SpeedButton2");
                 });
                 WindowFitTest::clica(documentos, "B_Enviar");
             });
             WindowFitTest::clica(editor, "B_ImprimeDocumento");
         });
         // The e-mail window alone would satisfy the test body, so the last window of the chain is
         // asked for by its title.
         EXPECT_TRUE(t.vistas.contains(QStringLiteral("Autenticação da Senha de Email"))) << t.vistas.join(u',').toStdString();
     }},
    {"Transferência de Etiquetas",
     [](WindowFitTest &t) {
         t.naOrdem(107, [&t](QDialog &editor) {
             WindowFitTest::aba(editor, QStringLiteral("Produção"));
             t.naModal([&t](QDialog &transferencia) {
                 // Reading labels into order 111: the reading form, and its message
                 // that the reader's port is not set up.
                 QTest::keyClicks(WindowFitTest::filho<QLineEdit>(transferencia, "edtOrdemVenda"), QStringLiteral("111"));
                 // Tab leaves the field as a person would, so whatever the form does when an entry
                 // is finished happens before the next field is typed.
                 QTest::keyClick(WindowFitTest::filho<QLineEdit>(transferencia, "edtOrdemVenda"), Qt::Key_Tab);
                 QTest::keyClicks(WindowFitTest::filho<QLineEdit>(transferencia, "edtProduto"), QStringLiteral("1001"));
                 QTest::keyClick(WindowFitTest::filho<QLineEdit>(transferencia, "edtProduto"), Qt::Key_Tab);
                 // The option is found by its caption, among all the radio buttons of the window.
                 for (QRadioButton *r : transferencia.findChildren<QRadioButton *>())
                     if (r->text() == QLatin1String("Ler Etiqueta"))
                         QTest::mouseClick(r, Qt::LeftButton);
                 // Two handlers are set ahead, one for the reading form and one for its message,
                 // because a single click leads to both. With the transfer window that makes the
                 // count of 3.
                 t.naModal();
                 t.naModal();
                 WindowFitTest::clica(transferencia, "B_Transferencia");
             });
             WindowFitTest::clica(editor, "btnTransfEtqOV");
             EXPECT_EQ(t.vistas.size(), 3) << t.vistas.join(u',').toStdString();
         });
     }},
    {"lista de ordens de compra", [](WindowFitTest &t) { naListaDeCompras(t); }},
    {"editor da ordem de compra",
     [](WindowFitTest &t) {
         naListaDeCompras(t, [&t](QDialog &lista) {
             // The order of the longest situation the list shows.
             auto *grade = WindowFitTest::filho<ui::DbGrid>(lista, "cxGridPrincipalDBTV");
             test::GridDriver g(*grade);
             const int linha = g.findRow(QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Aguardando Recebimento"));
             EXPECT_GE(linha, 0) << "no order waiting for delivery in the demo";
             // Without such an order the failure is reported, but the row still opens the editor
             // on the current order, so the window is measured all the same.
             if (linha >= 0)
                 g.click(g.cell(linha, QStringLiteral("SITUACAO_COMPRA")));
             t.naModal();
             WindowFitTest::clica(lista, "btnAltera");
         });
     }},
    {"item da ordem de compra",
     [](WindowFitTest &t) {
         naListaDeCompras(t, [&t](QDialog &lista) {
             // The order's editor is only a step on the way here and is not checked; the row
             // before this one measures it.
             t.script.onModal([&t](QDialog &editor) {
                 t.naModal();
                 WindowFitTest::clica(editor, "B_Altera");
             });
             WindowFitTest::clica(lista, "btnAltera");
         });
     }},
    {"Enviar Ordens de Compra",
     [](WindowFitTest &t) {
         naListaDeCompras(t, [&t](QDialog &lista) {
             auto *grade = WindowFitTest::filho<ui::DbGrid>(lista, "cxGridPrincipalDBTV");
             test::GridDriver g(*grade);
             const int linha = g.findRow(QStringLiteral("SITUACAO_COMPRA"), QStringLiteral("Aguardando Recebimento"));
             // This leaves only the handler, not the test. The count after the list has closed
             // then fails too, as the sending window was never opened.
             ASSERT_GE(linha, 0);
             g.click(g.cell(linha, QStringLiteral("SELECIONADO"))); // ticks it
             t.naModal();
             WindowFitTest::clica(lista, "btnEnviarOrdemCompra");
         });
         EXPECT_EQ(t.vistas.size(), 2) << t.vistas.join(u',').toStdString();
     }},
    {"Distribuição Financeira",
     [](WindowFitTest &t) {
         // Four windows deep: list, order, item and distribution. The first and the last are
         // checked; the two between have rows of their own.
         naListaDeCompras(t, [&t](QDialog &lista) {
             t.script.onModal([&t](QDialog &editor) {
                 t.script.onModal([&t](QDialog &item) {
                     t.naModal();
                     WindowFitTest::clica(item, "B_Adiciona");
                 });
                 WindowFitTest::clica(editor, "B_Altera");
             });
             WindowFitTest::clica(lista, "btnAltera");
         });
     }},
    {"formulário de impressão",
     [](WindowFitTest &t) {
         const auto f = formularioImpressao(t);
         t.confere(*f);
     }},
    {"visualização da impressão",
     [](WindowFitTest &t) {
         const auto f = formularioImpressao(t);
         // The form behind is left unchecked, so a pass here rests on the preview having opened.
         t.naModal();
         WindowFitTest::clica(*f, "B_Visualiza");
     }},
};

} // namespace

TEST_P(WindowFitTest, FitsTheOfficeScreen)
{
    // Proves that the screen configuration was taken. On a screen of another size the measurements
    // below would say nothing about the office's.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
    std::get<0>(GetParam()).abre(*this);
    // An empty list of faults is no proof by itself: a window that never opened has none either.
    EXPECT_FALSE(vistas.isEmpty()) << "the window did not open";
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Janelas, WindowFitTest, ::testing::Combine(::testing::ValuesIn(kJanelas), test::allEngines()),
                         [](const ::testing::TestParamInfo<std::tuple<Janela, test::Engine>> &info) {
                             // Test names may hold only ASCII letters, digits and underscores. The
                             // decomposed form splits an accented letter into its base letter and
                             // a mark, and the loop drops the mark: "Critério Expedição Container"
                             // becomes "CriterioExpedicaoContainer". Without this step the whole
                             // letter would be lost.
                             QString n = QString::fromUtf8(std::get<0>(info.param).nome)
                                             .normalized(QString::NormalizationForm_D);
                             QString out;
                             for (const QChar c : n)
                                 if (c.isLetterOrNumber() && c.unicode() < 128)
                                     out += c;
                             // The engine's suffix keeps the names of the same window apart, as in
                             // "DetalhesInvoice_SQLite"; GoogleTest requires unique names within a
                             // suite.
                             out += std::get<1>(info.param) == test::Engine::SQLite ? QStringLiteral("_SQLite")
                                                                                    : QStringLiteral("_PostgreSQL");
                             return out.toStdString();
                         });
