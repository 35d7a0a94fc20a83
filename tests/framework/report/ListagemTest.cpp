/*
 * Takes the grid listing report from a grid to finished pages and checks it at three levels: the
 * components created in the bands, the items on the laid-out pages, and the text of a written PDF.
 * A grid gets its columns from a data source over an in-memory table. CriaRelatorio reads that
 * grid and fills the header and detail bands; Prepara then lays out the pages and returns the
 * document. Captions may still change between the two calls, while a test that replaces the logo
 * source does so before both, so pictures come from memory or are left out.
 */
#include "framework/report/TF_Relatorio_Default5.h"
#include "platform/report/Render.h"
#include "tests/framework/report/Support.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;
using namespace kolva::framework;
using kolva::testsupport::makeTable;
namespace ts = kolva::testsupport;

namespace {

// A non-null image, so the report has something to place as the logo. QImage leaves its pixels
// uninitialised, and the fill gives them a defined colour.
QImage logoPicture()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Page items are variants, so a picture is recognised by the alternative the item holds; anything
// else adds 0.
int imageCount(const report::Page &page)
{
    int n = 0;
    for (const auto &item : page.items)
        n += std::holds_alternative<report::ImageItem>(item) ? 1 : 0;
    return n;
}

// A table of `columns` text fields C1..Cn shown in a grid whose columns are
// `width` pixels wide.
struct GridFixture {
    // Declared first so that it is destroyed last: members go in reverse order, and the source is
    // given this table as a raw pointer, as the grid is given the source.
    std::unique_ptr<db::MemTable> table;
    db::DataSource source;
    ui::DbGrid grid;

    // Field names, titles and values are numbered from 1, so a cell can be traced from its text:
    // row 2, column 3 holds "v2.3" under "Coluna 3".
    GridFixture(int columns, int width, int rows = 3, ui::DbGrid::Kind kind = ui::DbGrid::Kind::Data)
        : grid(nullptr, kind)
    {
        std::vector<ts::FieldSpec> fields;
        std::vector<ui::GridColumn> gridColumns;
        for (int c = 1; c <= columns; ++c) {
            fields.push_back({QStringLiteral("C%1").arg(c), db::FieldType::String, {}});
            gridColumns.push_back(ts::column(QStringLiteral("C%1").arg(c), QStringLiteral("Coluna %1").arg(c)));
        }
        std::vector<QVariantList> data;
        for (int r = 1; r <= rows; ++r) {
            QVariantList row;
            for (int c = 1; c <= columns; ++c)
                row << QStringLiteral("v%1.%2").arg(r).arg(c);
            data.push_back(row);
        }
        table = makeTable(fields, data);
        source.setDataSet(table.get());
        grid.setDataSource(&source, gridColumns);
        // Widths come after setDataSource because that call brings the columns in. The index
        // starts at 0 here, so index 0 is the column titled "Coluna 1".
        for (int c = 0; c < columns; ++c)
            grid.setColumnWidth(c, width);
    }
};

} // namespace

TEST(Listagem, ColumnsThatFitKeepThePagePortrait)
{
    // Three columns of 150 take 450 units, well inside the portrait width, where seven columns of
    // 100 still fit.
    GridFixture f(3, 150);
    TF_Listagem5 listagem;
    listagem.setLogoSource(logoPicture);
    listagem.CriaRelatorio(&f.grid);
    // The title changes after the report is built and before it is laid out, and must still reach
    // the page.
    listagem.QRLabel1->setCaption(QStringLiteral("Listagem Clientes"));
    const report::Document &doc = listagem.Prepara();

    EXPECT_EQ(listagem.QuickRep1().orientation(), QPageLayout::Portrait);
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page &page = doc.pages[0];
    EXPECT_LT(page.size.width(), page.size.height());
    // v1.1 and v3.3 are the first and last cells of the 3 by 3 table, so finding both shows that
    // neither the last row nor the last column was cut.
    const QStringList texts = page.texts();
    for (const char *t : {"Listagem Clientes", "Coluna 1", "Coluna 2", "Coluna 3", "v1.1", "v3.3", "Emissão:", "Página:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;

    // Titles sit side by side at the grid's widths; each value under its title.
    const auto *t1 = page.find(QStringLiteral("Coluna 1")).at(0);
    const auto *t2 = page.find(QStringLiteral("Coluna 2")).at(0);
    const auto *v2 = page.find(QStringLiteral("v1.2")).at(0);
    // One grid pixel becomes one report unit, so neighbouring titles lie exactly one column width
    // apart, with no gap added.
    EXPECT_DOUBLE_EQ(t2->rect.left() - t1->rect.left(), 150);
    EXPECT_DOUBLE_EQ(v2->rect.left(), t2->rect.left());
    EXPECT_DOUBLE_EQ(t2->rect.width(), 150);
    EXPECT_TRUE(t1->font.bold());
    // The listing hides the two frames of the base report.
    EXPECT_FALSE(listagem.QRShape1->isVisible());
    EXPECT_FALSE(listagem.ShapeRodape->isVisible());
}

TEST(Listagem, TooManyColumnsTurnLandscapeAndDropWhatStillDoesNotFit)
{
    // 12 columns of 100 units: portrait holds 7, landscape (277 mm = 1047 units) holds 10.
    GridFixture f(12, 100);
    TF_Listagem5 listagem;
    listagem.setLogoSource([] { return QImage(); });
    // Read before CriaRelatorio, which moves both footer fields when it turns the page; the checks
    // at the end need the portrait positions as their base.
    const double footerDate = listagem.QRSysData1->left();
    const double footerPage = listagem.QRSysData2->left();
    listagem.CriaRelatorio(&f.grid);
    const report::Document &doc = listagem.Prepara();

    EXPECT_EQ(listagem.QuickRep1().orientation(), QPageLayout::Landscape);
    const report::Page &page = doc.pages.at(0);
    EXPECT_GT(page.size.width(), page.size.height());
    const QStringList texts = page.texts();
    // Columns are dropped from the right: ten take 1000 units, and an eleventh would reach 1100,
    // past the 1047 available.
    for (int c = 1; c <= 10; ++c)
        EXPECT_TRUE(texts.contains(QStringLiteral("Coluna %1").arg(c))) << c;
    EXPECT_FALSE(texts.contains(QStringLiteral("Coluna 11")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Coluna 12")));
    EXPECT_FALSE(texts.contains(QStringLiteral("v1.11")));
    // A dropped column leaves no component in either band, so it is skipped while building and not
    // merely clipped at the page edge.
    EXPECT_EQ(listagem.ColumnHeaderBand1->components().size(), 10u);
    EXPECT_EQ(listagem.DetailBand1->components().size(), 10u);

    // The footer's date and page move right with the wider page.
    EXPECT_DOUBLE_EQ(listagem.QRSysData1->left(), footerDate + TF_Listagem5::LandscapeShift);
    EXPECT_DOUBLE_EQ(listagem.QRSysData2->left(), footerPage + TF_Listagem5::LandscapeShift);
    // The shifted page number has to stay inside the wider band; one unit of slack allows for
    // rounding.
    EXPECT_LE(listagem.QRSysData2->geometry().right(), listagem.QuickRep1().bandWidth() + 1);
}

TEST(Listagem, NumbersAlignRightAndLibraryGridsAlignTextAndDatesRightToo)
{
    // A grid kind, and whether text and date columns are right-aligned in it. Numbers and booleans
    // are expected to align the same way in both kinds.
    struct Case {
        ui::DbGrid::Kind kind;
        bool textRight;
    };
    for (const Case &c : {Case{ui::DbGrid::Kind::Data, false}, Case{ui::DbGrid::Kind::Library, true}}) {
        auto table = makeTable({{"NOME", db::FieldType::String, {}},
                                {"QTD", db::FieldType::Int32, {}},
                                {"VALOR", db::FieldType::Float, {}},
                                {"DATA", db::FieldType::Date, {}},
                                {"ATIVO", db::FieldType::Boolean, {}},
                                {"NIVEL", db::FieldType::Int8, {}},
                                {"CODIGO", db::FieldType::Int64, {}},
                                {"PRECO", db::FieldType::Currency, {}},
                                {"QTD16", db::FieldType::Int16, {}}},
                               {{"Alcatra", 3, 12.5, QDate(2024, 1, 2), true, 7, 123456789012LL, 9.75, 12}});
        db::DataSource source(table.get());
        ui::DbGrid grid(nullptr, c.kind);
        grid.setDataSource(&source, {ts::column("NOME", "Nome"), ts::column("QTD", "Qtd"), ts::column("VALOR", "Valor"),
                                     ts::column("DATA", "Data"), ts::column("ATIVO", "Ativo"),
                                     ts::column("NIVEL", "Nivel"), ts::column("CODIGO", "Codigo"),
                                     ts::column("PRECO", "Preco"), ts::column("QTD16", "Qtd16")});
        TF_Listagem5 listagem;
        listagem.setLogoSource([] { return QImage(); });
        listagem.CriaRelatorio(&grid);
        // Finds a title label by its caption among the header band's components. An unknown title
        // gives an empty alignment, equal to neither AlignLeft nor AlignRight, so a missing column
        // fails its check instead of passing by default.
        auto align = [&](const char *title) {
            for (const auto &comp : listagem.ColumnHeaderBand1->components())
                if (auto *l = dynamic_cast<report::Label *>(comp.get()); l && l->caption() == title)
                    return l->alignment();
            return Qt::Alignment();
        };
        EXPECT_EQ(align("Qtd"), Qt::AlignRight);
        EXPECT_EQ(align("Valor"), Qt::AlignRight);
        EXPECT_EQ(align("Nome"), c.textRight ? Qt::AlignRight : Qt::AlignLeft);
        EXPECT_EQ(align("Data"), c.textRight ? Qt::AlignRight : Qt::AlignLeft);
        EXPECT_EQ(align("Ativo"), Qt::AlignLeft);
        // The numeric kinds are the 16-, 32- and 64-bit integers, float and
        // money; an 8-bit integer is none of them, nor a text or a date.
        EXPECT_EQ(align("Codigo"), Qt::AlignRight);
        EXPECT_EQ(align("Preco"), Qt::AlignRight);
        EXPECT_EQ(align("Qtd16"), Qt::AlignRight);
        EXPECT_EQ(align("Nivel"), Qt::AlignLeft);
        // The data text takes its title's alignment.
        const report::Page &page = listagem.Prepara().pages.at(0);
        // The 3 is the QTD value. A mask is used because the flags may hold more than the
        // horizontal alignment.
        EXPECT_TRUE(page.find(QStringLiteral("3")).at(0)->flags & Qt::AlignRight);
    }
}

TEST(Listagem, GridWithoutDatasetBuildsNothing)
{
    // Two inputs with nothing to list: a grid without a data source, and no grid at all. Both
    // calls must return quietly and leave the bands empty.
    ui::DbGrid grid;
    TF_Listagem5 listagem;
    listagem.CriaRelatorio(&grid);
    listagem.CriaRelatorio(nullptr);
    EXPECT_TRUE(listagem.ColumnHeaderBand1->components().empty());
    EXPECT_TRUE(listagem.DetailBand1->components().empty());
    EXPECT_EQ(listagem.QuickRep1().dataset(), nullptr);
}

TEST(Listagem, LogoLoadsOnceAndAMissingLogoLeavesThePictureOut)
{
    GridFixture f(2, 100, 120); // several pages
    int calls = 0;
    TF_Listagem5 listagem;
    listagem.setLogoSource([&] { ++calls; return logoPicture(); });
    listagem.CriaRelatorio(&f.grid);
    const report::Document &doc = listagem.Prepara();
    // On a single page, one call would say nothing about reuse. With several, it shows that the
    // picture is kept and placed again on each page.
    ASSERT_GT(doc.pageCount(), 1);
    EXPECT_EQ(calls, 1);
    for (const auto &page : doc.pages)
        EXPECT_EQ(imageCount(page), 1);
    // A second layout of the same report also uses the kept picture.
    listagem.Prepara();
    EXPECT_EQ(calls, 1);

    TF_Listagem5 semLogo;
    // A null image means there is no logo, and the page gets no image item.
    semLogo.setLogoSource([] { return QImage(); });
    semLogo.CriaRelatorio(&f.grid);
    EXPECT_EQ(imageCount(semLogo.Prepara().pages.at(0)), 0);

    TF_Listagem5 falha;
    // An exception from the logo source must not stop the report; it counts as a missing logo. The
    // equal page count shows that leaving the picture out does not move rows onto other pages.
    falha.setLogoSource([]() -> QImage { throw std::runtime_error("sem conexão"); });
    falha.CriaRelatorio(&f.grid);
    EXPECT_EQ(imageCount(falha.Prepara().pages.at(0)), 0);
    EXPECT_EQ(falha.Prepara().pageCount(), doc.pageCount());

    // A hidden logo is never asked for.
    int hiddenCalls = 0;
    TF_Listagem5 oculto;
    oculto.setLogoSource([&] { ++hiddenCalls; return logoPicture(); });
    oculto.QRImage1->setVisible(false);
    oculto.CriaRelatorio(&f.grid);
    oculto.Prepara();
    EXPECT_EQ(hiddenCalls, 0);
}

TEST(Listagem, PdfHoldsTitleColumnTitlesAndEveryRow)
{
    // Four columns of 140 take 560 units and fit a portrait page, so only the number of rows
    // decides how many pages there are.
    const int rows = 150;
    GridFixture f(4, 140, rows);
    TF_Listagem5 listagem;
    listagem.setLogoSource(logoPicture);
    listagem.CriaRelatorio(&f.grid);
    listagem.QRLabel1->setCaption(QStringLiteral("Listagem Ordens de Venda"));
    const report::Document &doc = listagem.Prepara();
    ASSERT_GT(doc.pageCount(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath("listagem.pdf");
    report::writePdf(doc, path);
    const QString text = ts::pdfText(path);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(ts::pdfPageCount(path), doc.pageCount());
    // A count equal to the page count means the text is printed once per page. "Coluna 1" can be
    // counted as plain text because, with four columns, there is no "Coluna 10" to match it too.
    EXPECT_EQ(text.count(QStringLiteral("Listagem Ordens de Venda")), doc.pageCount());
    EXPECT_EQ(text.count(QStringLiteral("Coluna 1")), doc.pageCount());
    for (int c = 2; c <= 4; ++c)
        EXPECT_TRUE(text.contains(QStringLiteral("Coluna %1").arg(c)));
    // The dot is escaped and both ends are word boundaries so that a cell matches only itself:
    // with a bare dot, the pattern for v1.1 would also match the start of "v101.1". ASSERT stops
    // at the first missing cell instead of reporting up to 600.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 4; ++c)
            ASSERT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\bv%1\\.%2\\b").arg(r).arg(c))))
                << "row " << r << " column " << c;
    EXPECT_TRUE(text.contains(QStringLiteral("KOLVA - Sistemas Corporativos")));
    EXPECT_TRUE(text.contains(QStringLiteral("Emissão:")));
}
