// The order print on the demo database: the layout the configuration picks,
// the items, totals and advance, the parties' own address texts, the
// insurance rule, the technical sheets appended, and the PDF read back.
#include "FrameworkFixture.h"
#include "report/Support.h"

#include "core/Kolva.h"
#include "exportorders/impressao/TF_OrdemVendaImpressao.h"
#include "framework/report/TF_Preview.h"
#include "platform/report/Render.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/rtl/FormatFloat.h"

#include <QCheckBox>
#include <QPrinter>
#include <QToolButton>

using namespace kolva;
using exportorders::ImpressaoOrdemVenda;
using exportorders::TF_OrdemVendaImpressao;

namespace {

// A negative ate takes every page; otherwise it is the number of leading pages to read, so 1 means
// the first page only.
QStringList textos(const report::Document &doc, int ate = -1)
{
    QStringList t;
    for (int i = 0; i < doc.pageCount() && (ate < 0 || i < ate); ++i)
        t << doc.pages[size_t(i)].texts();
    return t;
}

// The result points into the document passed in, so that document must be a named variable that
// outlives the pointer, not a temporary. A text that is not found gives nullptr.
const report::TextRun *primeiro(const report::Document &doc, const QString &texto)
{
    for (const report::Page &p : doc.pages)
        for (const report::TextRun *r : p.find(texto))
            return r;
    return nullptr;
}

class ImpressaoOrdemTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
    }
    // An empty value is stored as NULL, which is how the case of a missing configuration is set
    // up. The update has no WHERE and so applies to every row of the table. Call it before the
    // dialog is created.
    void layout(const QString &valor)
    {
        db::Params p;
        p.add(QStringLiteral("L")).setValue(valor.isEmpty() ? QVariant() : QVariant(valor));
        session->execute(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET LAYOUT_ORDEM_VENDA = :L"), p);
    }
    // Uses a new dialog for every document, so nothing carries over from a previous order or
    // layout. The document is returned by value and outlives the dialog.
    report::Document imprime(int ordem, bool fichas = false)
    {
        TF_OrdemVendaImpressao dialogo(ordem, nullptr);
        // Set in both cases, so the result does not depend on the box's initial state.
        dialogo.chkFichaTecnica->setChecked(fichas);
        return dialogo.geraDocumento();
    }
    double soma(const QString &expr, int ordem)
    {
        return session->scalar(QStringLiteral("SELECT SUM(%1) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = %2")
                                   .arg(expr)
                                   .arg(ordem))
            .toDouble();
    }
};

} // namespace

TEST_F(ImpressaoOrdemTest, ConfigurationValueAPicksTheA4LayoutAnyOtherTheLetterOne)
{
    struct Caso {
        QString valor;
        bool a4;
    };
    // Only "A" selects A4; "B", NULL and an unknown letter must all fall back to the letter
    // layout.
    for (const Caso &c : {Caso{QStringLiteral("A"), true}, Caso{QStringLiteral("B"), false}, Caso{QString(), false},
                          Caso{QStringLiteral("X"), false}}) {
        layout(c.valor);
        const report::Document doc = imprime(119);
        ASSERT_GE(doc.pageCount(), 1);
        const QSizeF tamanho = doc.pages[0].size;
        // Page sizes are in units of 96 to the inch. A4 is 210 by 297 mm, so 210 / 25.4 * 96 gives
        // 793.7; letter is 8.5 by 11 inches, which gives 816 by 1056. The tolerance of 1 absorbs
        // rounding.
        const QSizeF esperado = c.a4 ? QSizeF(793.7, 1122.5) : QSizeF(816, 1056);
        EXPECT_NEAR(tamanho.width(), esperado.width(), 1) << c.valor.toStdString();
        EXPECT_NEAR(tamanho.height(), esperado.height(), 1) << c.valor.toStdString();
        const QStringList t = textos(doc);
        // Comparing contains() with the flag checks both directions at once: the text must be
        // there on A4 and must be missing on letter.
        EXPECT_EQ(t.contains(QStringLiteral("Trader")), c.a4) << c.valor.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Agência Comercial Atlântico")), c.a4) << c.valor.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Rua da Alfândega, 120")), c.a4) << c.valor.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("UNIT PRICE US$")), c.a4) << c.valor.toStdString();
        // Matches a whole entry, so the A4 heading "UNIT PRICE US$" does not count as "US$".
        EXPECT_EQ(t.contains(QStringLiteral("US$")), !c.a4) << c.valor.toStdString();
    }
}

TEST_F(ImpressaoOrdemTest, ItemsTotalsAndTheAdvanceOnceOverTheOrder)
{
    layout(QStringLiteral("A"));
    const report::Document doc = imprime(119);
    const QStringList t = textos(doc);
    const int itens = session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 119")).toInt();
    // The four descriptions below are written out by hand, so the test first makes sure the demo
    // order still has exactly that many items.
    ASSERT_EQ(itens, 4);
    for (const char *d : {"FROZEN BONELESS BEEF STRIPLOIN", "FROZEN BEEF RUMP CAP", "FROZEN BEEF TOP SIRLOIN",
                          "FROZEN BEEF FLANK STEAK"})
        EXPECT_EQ(t.count(QString::fromUtf8(d)), 1) << d;
    // The expected figures are computed by the database from the item rows, independently of the
    // report's own totals.
    const double quantidade = soma(QStringLiteral("QUANTIDADE"), 119);
    const double total = soma(QStringLiteral("QUANTIDADE * VALOR_UNITARIO"), 119);
    const double percentual = session->scalar(QStringLiteral(
        "SELECT F.PERCENTUAL_ADIANTAMENTO FROM KOLVA_VEN.ORDEM_VENDA O JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO F "
        "ON F.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO WHERE O.ID_ORDEM_VENDA = 119")).toDouble();
    // With a percentage of zero the advance would be zero too, and the check on it would prove
    // nothing.
    ASSERT_GT(percentual, 0);
    EXPECT_TRUE(t.contains(rtl::FormatFloat(QStringLiteral("#,0.000;-#,0.000"), quantidade)));
    EXPECT_TRUE(t.contains(rtl::FormatFloat(QStringLiteral("#,0.00;-#,0.00"), total)));
    // The advance is taken from the order total, not item by item: at 30 percent, a total of 1000
    // would give 300.00.
    EXPECT_TRUE(t.contains(rtl::FormatFloat(QStringLiteral("#,0.00;-#,0.00"), total * percentual / 100)));
    EXPECT_EQ(t.count(QStringLiteral("Total")), 1); // one group
    // Some of these are only the start or a part of an entry, such as the contract number up to
    // its slash, so the joined text is searched as well. The bar between entries keeps a match
    // from running across two of them.
    for (const char *s : {"Total of Advanced : ", "BRAND", "Boa Vista", "PAYMENT CONDITIONS",
                          "Telegraphic Transfer", "BENEFECIARY'S BANK:", "EXIGENCES:", "YES", "SGS do Brasil", "SELLER",
                          "BUYER", "Contract Nº: BV-019/", "Week 20"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s)) || t.join(u'|').contains(QString::fromUtf8(s))) << s;
    // Brazil in English: the exporter's country, the origin and the trader's.
    EXPECT_TRUE(t.contains(QStringLiteral("BRAZIL")));
    EXPECT_TRUE(t.contains(QStringLiteral("Campo Grande - BRAZIL")));
    // Refuses "Brasil" only as an entry of its own; the inspector's name "SGS do Brasil" is
    // expected above and does not clash with it.
    EXPECT_FALSE(t.contains(QStringLiteral("Brasil")));
}

TEST_F(ImpressaoOrdemTest, ThePartysOwnAddressTextHidesItsStructuredLines)
{
    layout(QStringLiteral("A"));
    // Order 119: buyer, consignee and notify party are client 100; only the
    // buyer has its own address text on the order.
    const QStringList proprio = textos(imprime(119), 1);
    EXPECT_TRUE(proprio.contains(QStringLiteral("1888 Yanggao Road, Pudong, Shanghai 200135, China")));
    // Three parties share one client, so the structured lines would appear three times. The
    // buyer's own text replaces its lines, which leaves two.
    EXPECT_EQ(proprio.count(QStringLiteral("Pudong New Area")), 2);
    EXPECT_EQ(proprio.count(QStringLiteral("eMail")), 2);
    // Order 122: the same parties without texts of their own.
    ASSERT_TRUE(session->scalar(QStringLiteral("SELECT ENDERECO_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 122")).isNull());
    const QStringList estruturado = textos(imprime(122), 1);
    EXPECT_EQ(estruturado.count(QStringLiteral("eMail")), 3);
    EXPECT_FALSE(estruturado.join(u'|').contains(QStringLiteral("Yanggao")));
}

TEST_F(ImpressaoOrdemTest, AnEmptyInsuranceMovesTheObservationUp)
{
    layout(QStringLiteral("A"));
    // Both documents stay in named variables for the whole test, because the run pointers taken
    // from them point into their pages.
    const report::Document sem = imprime(119); // no insurance
    const report::TextRun *obsSem = primeiro(sem, QStringLiteral("OBSERVATION"));
    ASSERT_TRUE(obsSem);
    EXPECT_EQ(primeiro(sem, QStringLiteral("INSURANCE")), nullptr);
    // Carriage returns and line feeds are removed from the observation.
    EXPECT_TRUE(textos(sem).contains(QStringLiteral("Shipping marks as agreed.Labels in Mandarin and English.")));

    const report::Document com = imprime(120); // "Covered by the buyer"
    const report::TextRun *seguro = primeiro(com, QStringLiteral("INSURANCE"));
    const report::TextRun *obsCom = primeiro(com, QStringLiteral("OBSERVATION"));
    ASSERT_TRUE(seguro && obsCom);
    EXPECT_TRUE(textos(com).contains(QStringLiteral("Covered by the buyer")));
    // The observation title begins exactly where the insurance title's run ends, with no gap.
    EXPECT_NEAR(obsCom->rect.top(), seguro->rect.bottom(), 1e-6);
    // Without insurance the observation stands where the insurance would.
    EXPECT_NEAR(obsSem->rect.top() - primeiro(sem, QStringLiteral("PAYMENT CONDITIONS"))->rect.top(),
                seguro->rect.top() - primeiro(com, QStringLiteral("PAYMENT CONDITIONS"))->rect.top(), 1e-6);
}

TEST_F(ImpressaoOrdemTest, TechnicalSheetsOfAllProductsFollowTheOrder)
{
    layout(QStringLiteral("A"));
    // The same order without sheets gives the index at which the sheets begin in the longer
    // document.
    const int paginasOrdem = imprime(119).pageCount();
    const report::Document doc = imprime(119, true);
    // Four products need at least four further pages, hence more than three beyond the order's
    // own.
    ASSERT_GT(doc.pageCount(), paginasOrdem + 3); // one sheet or more per product
    const QStringList fichas = [&] {
        QStringList t;
        for (int i = paginasOrdem; i < doc.pageCount(); ++i)
            t << doc.pages[size_t(i)].texts();
        return t;
    }();
    // The title must occur once for each appended page, so a sheet that runs on to a second page
    // has to repeat it there.
    EXPECT_EQ(fichas.count(QStringLiteral("FICHA TÉCNICA DE CORTES \"IN NATURA\"")), doc.pageCount() - paginasOrdem);
    EXPECT_TRUE(fichas.contains(QStringLiteral("FROZEN BONELESS BEEF - STRIPLOIN"))); // export layout
    EXPECT_FALSE(fichas.contains(QStringLiteral("Descrição de Tipo:")));
    // The list of key 1 keeps the order's products.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1")).toInt(), 4);
}

TEST_F(ImpressaoOrdemTest, PdfReadsBackWithTitlesRowsAndThePageCount)
{
    layout(QStringLiteral("A"));
    const report::Document doc = imprime(119, true);
    // Outputs go beside the database folder: nothing is written among its files.
    QTemporaryDir saida;
    const QString path = saida.filePath(QStringLiteral("ordem.pdf"));
    report::writePdf(doc, path);
    if (qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("KEEP_PDF"));
    const QString texto = testsupport::pdfText(path);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    // pdftotext writes a form feed at the end of each page, so this compares the file's pages,
    // order and sheets together, with the document's.
    EXPECT_EQ(texto.count(u'\f'), doc.pageCount());
    for (const char *s : {"REFERENCE:", "INCLUDED PRODUCTS", "QUANTITY(Kg)", "FROZEN BONELESS BEEF STRIPLOIN",
                          "FROZEN BEEF FLANK STEAK", "Shanghai Meat Import Co.", "FICHA TÉCNICA DE CORTES",
                          "Descrição Inglês"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

// The demo companies have logos: the order print and every technical sheet
// show the current company's at the top of their first page.
TEST_F(ImpressaoOrdemTest, TheCompanysLogoIsAtTheTopOfTheOrderAndOfEachSheet)
{
    layout(QStringLiteral("A"));
    const QImage logo = core::BuscaLogotipoEmpresa(*session);
    // Makes sure that a real image was loaded, since comparing against an empty one would say
    // nothing about the pages.
    ASSERT_EQ(logo.size(), QSize(240, 112)) << "the demo company's logo";
    const report::Document doc = imprime(119, true);
    // A page mixes several kinds of items; get_if gives null for those that are not images. The
    // images are compared by content, and the logo must start in the top sixth of the page, above
    // about 187 units on A4, with some width.
    auto temLogoNoTopo = [&](const report::Page &p) {
        for (const report::DisplayItem &item : p.items)
            if (const auto *img = std::get_if<report::ImageItem>(&item))
                if (img->image == logo && img->rect.top() < p.size.height() / 6 && img->rect.width() > 0)
                    return true;
        return false;
    };
    ASSERT_GT(doc.pageCount(), 1);
    EXPECT_TRUE(temLogoNoTopo(doc.pages[0])) << "the order's first page";
    int fichas = 0;
    for (const report::Page &p : doc.pages) {
        // Sheet pages are recognised by their title within the joined text, so pages of the order
        // itself are skipped.
        if (!p.texts().join(u' ').contains(QStringLiteral("FICHA TÉCNICA DE CORTES")))
            continue;
        ++fichas;
        EXPECT_TRUE(temLogoNoTopo(p)) << "a sheet's page";
    }
    // Without this count the loop would also pass if no page had been recognised as a sheet.
    EXPECT_GT(fichas, 0);
}

TEST_F(ImpressaoOrdemTest, VisualizaShowsTheWholeDocumentInTheViewer)
{
    layout(QStringLiteral("B"));
    TF_OrdemVendaImpressao dialogo(119, nullptr);
    dialogo.show();
    int paginas = 0;
    QStringList primeira;
    // Registered before the click, which blocks while the viewer is open. The handler copies out
    // what the checks need, since the preview may be gone once the click returns.
    script.onModal([&](QDialog &d) {
        auto &preview = dynamic_cast<framework::TF_Preview &>(d);
        preview.GeraRelatorio();
        paginas = preview.ppViewer1->pageCount();
        primeira = preview.ppViewer1->document().pages.at(0).texts();
    });
    dialogo.B_Visualiza->click();
    EXPECT_GE(paginas, 1);
    EXPECT_TRUE(primeira.contains(QStringLiteral("REFERENCE:")));
    // "Trader" belongs to the A4 layout, so its absence shows that the configured "B" reached the
    // viewer.
    EXPECT_FALSE(primeira.contains(QStringLiteral("Trader")));
}

TEST_F(ImpressaoOrdemTest, ImprimeSendsTheDocumentToThePrinterChosenInThePrintDialog)
{
    layout(QStringLiteral("A"));
    TF_OrdemVendaImpressao dialogo(119, nullptr);
    const QString arquivo = dir.filePath(QStringLiteral("impresso.pdf"));
    // Sending the dialog's own printer to a PDF file lets the test read what was printed without a
    // device.
    dialogo.printer().setOutputFormat(QPrinter::PdfFormat);
    dialogo.printer().setOutputFileName(arquivo);
    // Cancelled in the print dialog: nothing printed.
    script.onModal([](QDialog &d) { d.reject(); });
    dialogo.B_Imprime->click();
    EXPECT_FALSE(QFile::exists(arquivo));
    // A handler serves one dialog, so the second click needs its own.
    script.onModal([](QDialog &d) { d.accept(); });
    dialogo.B_Imprime->click();
    const QString texto = testsupport::pdfText(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("INCLUDED PRODUCTS"))) << texto.left(200).toStdString();
    // The dialog's sheet box was not touched, while imprime(119) unticks it, so equal counts also
    // mean that the order prints without sheets by default.
    EXPECT_EQ(texto.count(u'\f'), imprime(119).pageCount());
}
