// The advanced search of the order list: the preferred screen kept per user,
// the three results, locating by a typed prefix, and the screen opened on the
// chosen row.
#include "ListaAcoesFixture.h"

#include "exportorders/containers/AbaContainers.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"
#include "exportorders/list/TF_OrdemVendaLocalizaInvoice.h"
#include "platform/ui/LevelGrid.h"
#include "platform/rtl/UserSettings.h"
#include "platform/ui/DbGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Drives the order list's search dialog through its own widgets. pesquisa() opens it with a click
// on the list and hands it to a callback while it is modal; the tests then check the stored
// preference, the list's current row and the editors that opened. Each test gets its own settings
// folder, so a preference lasts from one opening to the next within a test but not between tests.
// A callback must be registered before the click that opens its dialog, and the same order holds
// for dialogs opened from within another callback.
class LocalizaOrdemTest : public ListaAcoesTest {
protected:
    void SetUp() override
    {
        ListaAcoesTest::SetUp();
        // A fatal failure here leaves SetUp before the settings folder is switched, and the test
        // body is then not run, so no preference is written outside pasta.
        ASSERT_TRUE(pasta.isValid());
        rtl::UserSettings::setFolder(pasta.path());
    }
    void TearDown() override
    {
        // The folder is set through a static call, so it would outlive the fixture. It is replaced
        // here, before pasta is destroyed and its directory removed.
        rtl::UserSettings::setFolder(QString());
        ListaAcoesTest::TearDown();
    }
    QString preferencia() const
    {
        // The text comes back as stored, double quotes included, so comparisons are made with
        // "\"INVOICE\"" and not with the bare word.
        return rtl::UserSettings::text(TF_OrdemVendaLocalizaInvoice::chavePreferencia,
                                       TF_OrdemVendaLocalizaInvoice::nomePreferencia);
    }
    // Opens the search from the list and runs the action on it.
    void pesquisa(const std::function<void(TF_OrdemVendaLocalizaInvoice &)> &acao)
    {
        // Capturing acao by reference holds because the dialog runs during the click below, before
        // pesquisa() returns.
        script.onModal([&](QDialog &d) {
            showActive(d);
            auto *dialogo = qobject_cast<TF_OrdemVendaLocalizaInvoice *>(&d);
            // The assertion leaves only this lambda: with another dialog acao is skipped, and the
            // test carries on after the click.
            ASSERT_NE(dialogo, nullptr);
            acao(*dialogo);
        });
        lista->B_LocalizaInvoice->click();
    }
    static QStringList campos(const TF_OrdemVendaLocalizaInvoice &d)
    {
        // Keeps the order of the box, so the first element is the first field offered.
        QStringList c;
        for (int i = 0; i < d.cbCampo->count(); ++i)
            c << d.cbCampo->itemText(i);
        return c;
    }
    static void escolheOrigem(TF_OrdemVendaLocalizaInvoice &d, const QString &origem)
    {
        // The box must have the focus first. Changing its text from code moves no focus, so
        // without this line the box would not be left when edtConteudo takes it.
        d.cbOrigem->setFocus();
        d.cbOrigem->setCurrentText(origem);
        d.edtConteudo->setFocus(); // leaving the box loads the result
    }

    // Google Test builds a new fixture for each test, so this folder starts empty and the first
    // opening finds no preference.
    QTemporaryDir pasta;
};

} // namespace

// Opens the dialog three times on one settings folder: with nothing stored, with the choice left
// by the first opening, and with an unknown value written by hand.
TEST_F(LocalizaOrdemTest, ThePreferredScreenStartsAsInvoiceAndPersists)
{
    ASSERT_TRUE(preferencia().isEmpty());
    pesquisa([&](TF_OrdemVendaLocalizaInvoice &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Localizar Invoice"));
        EXPECT_EQ(d.cbOrigem->currentText(), QStringLiteral("INVOICE"));
        EXPECT_EQ(d.cbAcao->currentText(), QStringLiteral("Invoice"));
        // Read while the dialog is still open: opening it with nothing stored already writes the
        // default.
        EXPECT_EQ(preferencia(), QStringLiteral("\"INVOICE\""));
        // The invoices of the company's orders; the ids are never offered.
        EXPECT_EQ(d.Q_Pesquisa->recordCount(),
                  banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE I JOIN KOLVA_VEN.ORDEM_VENDA O "
                                       "ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA WHERE O.CODIGO_EMPRESA = 1")).toInt());
        // Keeps the comparison above from passing as 0 equal to 0.
        EXPECT_GT(d.Q_Pesquisa->recordCount(), 0);
        EXPECT_EQ(campos(d).value(0), QStringLiteral("N° OV"));
        EXPECT_TRUE(campos(d).contains(QStringLiteral("N° Invoice")));
        for (const char *id : {"ID_ORDEM_VENDA", "ID_INVOICE", "ID_CONTAINER"})
            EXPECT_FALSE(campos(d).contains(QLatin1String(id))) << id;
        // One grid column for each field offered, so an id shown only in the grid would break the
        // equality.
        EXPECT_EQ(d.DbtvPesquisa->dataModel()->columnCount(), int(campos(d).size()));
        d.cbAcao->setCurrentIndex(2); // "Container"
        d.B_Sair->click();
    });
    // Leaving through B_Sair, without confirming, is enough to keep the screen chosen.
    EXPECT_EQ(preferencia(), QStringLiteral("\"CONTAINER\""));
    pesquisa([&](TF_OrdemVendaLocalizaInvoice &d) {
        EXPECT_EQ(d.cbOrigem->currentText(), QStringLiteral("CONTAINER"));
        EXPECT_EQ(d.cbAcao->currentText(), QStringLiteral("Container"));
        EXPECT_TRUE(campos(d).contains(QStringLiteral("N° Container")));
        d.cbAcao->setCurrentIndex(0);
        d.B_Sair->click();
    });
    EXPECT_EQ(preferencia(), QStringLiteral("\"ORDEM VENDA\""));
    // A stored value that is none of the three counts as INVOICE.
    rtl::UserSettings::setValue(TF_OrdemVendaLocalizaInvoice::chavePreferencia,
                                TF_OrdemVendaLocalizaInvoice::nomePreferencia, QStringLiteral("\"OUTRA\""));
    pesquisa([&](TF_OrdemVendaLocalizaInvoice &d) { EXPECT_EQ(d.cbOrigem->currentText(), QStringLiteral("INVOICE")); });
}

TEST_F(LocalizaOrdemTest, TypingMovesToThePrefixAndTheOrderOpensInTheEditor)
{
    // Counts the runs of the inner callback. If the editor did not open, the check on order 116
    // would be skipped unnoticed.
    int editorAberto = 0;
    pesquisa([&](TF_OrdemVendaLocalizaInvoice &d) {
        escolheOrigem(d, QStringLiteral("ORDEM VENDA"));
        EXPECT_EQ(d.Q_Pesquisa->recordCount(),
                  banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE CODIGO_EMPRESA = 1")).toInt());
        // An empty content is refused with the warning.
        d.B_Localiza->click();
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages().back().caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(script.messages().back().text, QStringLiteral("Informe a Origem, Campo, Operador e conteúdo a ser buscado!"));
        // Case-insensitive prefix, row by row as the text grows.
        d.cbCampo->setCurrentText(QStringLiteral("N° Ref. Frigorifico"));
        // Reads the current row at each call, so it tells where the typing has moved the dataset.
        auto referencia = [&] { return d.Q_Pesquisa->fieldByName(QStringLiteral("N° Ref. Frigorifico")).asString(); };
        digita(d.edtConteudo, QStringLiteral("bv-01"));
        EXPECT_TRUE(referencia().startsWith(QStringLiteral("BV-01"))) << referencia().toStdString();
        // The key is added to the text already typed, making "bv-016", and the row must now match
        // the longer prefix.
        QTest::keyClicks(d.edtConteudo, QStringLiteral("6"));
        EXPECT_TRUE(referencia().startsWith(QStringLiteral("BV-016"))) << referencia().toStdString();
        // Asking for the container screen on an order result is refused.
        d.cbAcao->setCurrentIndex(2);
        d.B_Confirma->click();
        EXPECT_EQ(script.messages().back().text,
                  QStringLiteral("Não foi encontrado a referência para o Container com a \"Origem\" escolhida.\n"
                                 "Dê preferência a \"Origem\" Container!"));
        // A refusal leaves the dialog open, so the same result can be confirmed again with another
        // screen.
        EXPECT_TRUE(d.isVisible());
        d.cbAcao->setCurrentIndex(0);
        script.onModal([&](QDialog &) {
            ++editorAberto;
            // The list must already stand on the order found when the editor opens.
            EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), 116);
            editor->B_Sair->click();
        });
        d.B_Confirma->click();
    });
    EXPECT_EQ(editorAberto, 1);
}

TEST_F(LocalizaOrdemTest, AnInvoiceOrAContainerOpensInItsOwnEditorWithoutTheOrderEditor)
{
    // Order 128 has three invoices and containers under two of them: the row
    // found is the one edited, not the first of the order.
    struct Caso {
        const char *origem, *campo, *conteudo, *acao;
        // Holds a query, not the id itself; it is run at the start of each round.
        const char *chave; // the id the dialog must edit
    };
    const Caso casos[] = {
        {"INVOICE", "N° Invoice", "INV-128-B", "Invoice",
         "SELECT ID_INVOICE FROM KOLVA_VEN.INVOICE WHERE NUMERO_INVOICE = 'INV-128-B'"},
        {"CONTAINER", "N° Container", "MSKU7000903", "Container",
         "SELECT ID_CONTAINER FROM KOLVA_VEN.CONTAINER WHERE NUMERO_CONTAINER = 'MSKU7000903'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.origem);
        const QVariant chave = banco(QString::fromUtf8(c.chave));
        // A null key would convert to 0, just like an editada that was not set, and the comparison
        // of ids below would pass. A missing row therefore stops the test here.
        ASSERT_FALSE(chave.isNull());
        const bool invoice = QLatin1String(c.origem) == QLatin1String("INVOICE");
        const QString titulo = invoice ? QStringLiteral("Detalhes Invoice") : QStringLiteral("Detalhes Container");
        QStringList abertos;
        QVariant editada;
        // Both start at the value that fails, so the checks after the search also fail if the
        // inner callback does not run.
        bool novoHabilitado = true, ordemVisivel = true;
        pesquisa([&](TF_OrdemVendaLocalizaInvoice &d) {
            escolheOrigem(d, QString::fromUtf8(c.origem));
            d.cbCampo->setCurrentText(QString::fromUtf8(c.campo));
            digita(d.edtConteudo, QString::fromUtf8(c.conteudo));
            d.cbAcao->setCurrentText(QString::fromUtf8(c.acao));
            script.onModal([&](QDialog &dialogo) {
                showActive(dialogo);
                abertos << dialogo.windowTitle();
                // Has to be taken now, while the detail dialog is open; after the search it would
                // not show whether the order editor had been visible behind it.
                ordemVisivel = editor->isVisible();
                auto *detalhe = qobject_cast<framework::TF_DetailGrid5 *>(&dialogo);
                ASSERT_NE(detalhe, nullptr);
                novoHabilitado = detalhe->B_Novo->isEnabled();
                // The details edit the order editor's own datasets, so the row being edited is
                // read from there even though that editor is not shown.
                db::Query &q = invoice ? *editor->Q_Invoice : *editor->Q_Container;
                editada = q.fieldByName(invoice ? QStringLiteral("ID_INVOICE") : QStringLiteral("ID_CONTAINER")).value();
                // Edit, not Insert: the dialog opened on the existing row.
                EXPECT_EQ(q.state(), db::DataSetState::Edit);
                script.answer(ui::Result::No); // nothing to save
                detalhe->B_Sair->click();
            });
            d.B_Confirma->click();
        });
        // Had the order editor opened first, its title would be the one collected here.
        EXPECT_EQ(abertos, QStringList{titulo});
        EXPECT_FALSE(ordemVisivel); // the order editor stays closed
        EXPECT_FALSE(novoHabilitado);
        EXPECT_EQ(editada.toLongLong(), chave.toLongLong());
        // The list moves to the order that owns the invoice or container, although only the detail
        // was opened.
        EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), 128);
    }
    // "&Novo" is back for the tab's own openings.
    EXPECT_TRUE(editor->F_OrdemVendaExportacaoDetalheInvoice->B_Novo->isEnabled());
    EXPECT_TRUE(editor->abaContainers->F_OrdemVendaExportacaoDetalheContainer->B_Novo->isEnabled());
}

TEST_F(LocalizaOrdemTest, ValuesAreBoundAndAnEmptyResultConfirmsNo)
{
    // A company "code" that would change the statement if pasted finds nothing.
    TF_OrdemVendaLocalizaInvoice d(QStringLiteral("1 OR 1 = 1"), QStringLiteral("AB"));
    // Pasted into the statement, the code would read "= 1 OR 1 = 1", a condition that is true for
    // any row. Bound, it is a single value that equals no company code.
    EXPECT_EQ(d.Q_Pesquisa->recordCount(), 0);
    // The dialog above starts on one origin only, so the text of all three statements is checked
    // here.
    for (OrigemLocaliza o : {OrigemLocaliza::OrdemVenda, OrigemLocaliza::Invoice, OrigemLocaliza::Container}) {
        const QString sql = sqlLocaliza(o);
        EXPECT_TRUE(sql.contains(QStringLiteral("= :codigo_empresa")));
        EXPECT_TRUE(sql.contains(QStringLiteral(":Situacao = 'F'")));
    }
    // Registered before showModal(), which does not return until the dialog closes.
    script.onModal([](QDialog &f) { static_cast<TF_OrdemVendaLocalizaInvoice &>(f).B_Confirma->click(); });
    EXPECT_EQ(d.showModal(), ui::Result::No);
}

// The screen chosen cannot be kept on a full disk (the settings' folder on
// a real full tmpfs: run under tests/support/on-full-disk.sh): the person is
// told so, the dialog still closes and the previous settings stay.
TEST_F(LocalizaOrdemTest, AChoiceThatCannotBeKeptOnAFullDiskIsSaid)
{
    const QString disco = qEnvironmentVariable("KOLVA_FULL_DISK");
    if (disco.isEmpty())
        GTEST_SKIP() << "run under tests/support/on-full-disk.sh";
    const QString pastaCheia = disco + QStringLiteral("/configuracoes");
    // Clears what an interrupted run may have left, since a failed assertion skips the removal at
    // the end.
    QDir(pastaCheia).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pastaCheia));
    rtl::UserSettings::setFolder(pastaCheia);
    // Stored while there is still space: this is the value that must survive the failed write.
    ASSERT_TRUE(rtl::UserSettings::setValue(TF_OrdemVendaLocalizaInvoice::chavePreferencia,
                                            TF_OrdemVendaLocalizaInvoice::nomePreferencia, QStringLiteral("\"INVOICE\"")));
    const QString enchimento = disco + QStringLiteral("/.enchimento");
    {
        // The block closes the file before the dialog opens, while its content goes on taking up
        // the space.
        QFile f(enchimento);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray pagina(4096, 'x');
        // QFile buffers its writes, so flush() is what brings out the lack of space. Whole blocks
        // go first, for speed.
        while (f.write(pagina) == pagina.size() && f.flush()) {
        }
        // Single bytes then use up any remainder smaller than a block, so that not even a short
        // settings file fits.
        while (f.write("x", 1) == 1 && f.flush()) {
        }
    }
    bool fechou = false;
    pesquisa([&](TF_OrdemVendaLocalizaInvoice &d) {
        d.cbAcao->setCurrentIndex(2); // "Container"
        d.B_Sair->click();
        // Noted inside the callback, while the reference to the dialog is sure to be valid.
        fechou = !d.isVisible();
    });
    // Removed before the assertions, so that a failure does not leave the disk full.
    QFile::remove(enchimento);
    EXPECT_TRUE(fechou);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages().back().caption, QStringLiteral(".:: Advertência ::."));
    EXPECT_TRUE(script.messages().back().text.startsWith(
        QStringLiteral("A escolha de \"Abrir Tela\" não foi guardada para a próxima vez.\n")))
        << script.messages().back().text.toStdString();
    EXPECT_TRUE(script.messages().back().text.contains(QStringLiteral("não há espaço livre no disco")))
        << script.messages().back().text.toStdString();
    // The earlier value is read back whole: the failed write neither replaced nor cut it.
    EXPECT_EQ(preferencia(), QStringLiteral("\"INVOICE\""));
    QDir(pastaCheia).removeRecursively();
}
