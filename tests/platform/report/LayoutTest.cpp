/*
 * Prepares whole reports from in-memory data and checks which texts land on which page, in what
 * order and how far down. GroupedListing builds the listing that many of the tests share; a test
 * fills its data, adjusts bands if need be, and only then calls prepare, which reads the records
 * and runs the band events. Expected positions are worked out from margins and band heights with
 * the same unit conversion the report offers, so changing a height in a set-up moves the expected
 * numbers too.
 */
#include "platform/report/Report.h"
#include "platform/report/Units.h"
#include "platform/rtl/Clock.h"
#include "tests/platform/report/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kolva::report;

namespace {

// Left edge of the wrapping column inside its band. On the page it stands at LeftMargin + ObsLeft,
// and that position is how the tests pick out this column's texts.
constexpr double ObsLeft = 300;
// The listing sets no margins, so this has to equal the report's default of 10 mm.
const double LeftMargin = mmToUnits(10);

// A grouped listing: page header, column titles, a group per GRUPO with its
// footer totals, a detail whose OBS column wraps and stretches, a summary
// and a page footer with "Página N" "de M".
struct GroupedListing {
    // The report is handed a pointer to this dataset. It is declared first and so outlives the
    // report; a copy of the struct would still point at the original's data.
    MemoryDataset data{{"GRUPO", "NOME", "VALOR", "OBS"}};
    Report report;

    GroupedListing()
    {
        report.setDataset(&data);
        Band &header = report.addBand(BandKind::PageHeader, "Cabecalho", 40);
        header.add<Label>("Titulo", "Relatório de Teste").setGeometry(0, 0, 400, 20);
        Band &columns = report.addBand(BandKind::ColumnHeader, "Colunas", 20);
        columns.add<Label>("lblNome", "Nome").setGeometry(0, 0, 150, 18);
        columns.add<Label>("lblValor", "Valor").setGeometry(150, 0, 100, 18);

        Band &group = report.addGroup("GrupoCab", "GRUPO", 20);
        group.add<DataText>("txtGrupo", "GRUPO").setGeometry(0, 0, 200, 18);
        // The footer is tied to the group header passed in. Its sum and count cover one group and
        // start again with the next, while the same kind of sum in the summary band runs over all
        // records.
        Band &groupFooter = report.addGroupFooter(group, "GrupoRod", 20);
        auto &sum = groupFooter.add<Aggregate>("SomaGrupo", Aggregate::Function::Sum, "VALOR");
        sum.setGeometry(150, 0, 100, 18);
        sum.setDisplayFormat("#,##0.00");
        groupFooter.add<Aggregate>("ContaGrupo", Aggregate::Function::Count, "VALOR").setGeometry(260, 0, 40, 18);

        Band &detail = report.addBand(BandKind::Detail, "Detalhe", 20);
        detail.add<DataText>("txtNome", "NOME").setGeometry(0, 0, 150, 18);
        auto &valor = detail.add<DataText>("txtValor", "VALOR");
        valor.setGeometry(150, 0, 100, 18);
        valor.setDisplayFormat("#,##0.00");
        valor.setAlignment(Qt::AlignRight);
        auto &obs = detail.add<DataText>("txtObs", "OBS");
        obs.setGeometry(ObsLeft, 0, 300, 18);
        obs.setWordWrap(true);
        // With wrapping and stretching on, a long OBS makes the whole detail band taller, and the
        // band may then break across pages.
        obs.setAutoStretch(true);

        Band &summary = report.addBand(BandKind::Summary, "Resumo", 20);
        auto &total = summary.add<Aggregate>("SomaTotal", Aggregate::Function::Sum, "VALOR");
        total.setGeometry(150, 0, 100, 18);
        total.setDisplayFormat("#,##0.00");

        Band &footer = report.addBand(BandKind::PageFooter, "Rodape", 30);
        auto &page = footer.add<SysData>("Pagina", SysData::Kind::PageNumber);
        page.setPrefix("Página ");
        page.setGeometry(500, 5, 80, 18);
        auto &count = footer.add<SysData>("Paginas", SysData::Kind::PageCount);
        count.setPrefix("de ");
        count.setGeometry(590, 5, 60, 18);
    }

    // Body limit: where the page footer starts.
    double footerTop() const
    {
        // The 30 is the height of the page footer band and the 10 mm the bottom margin; change
        // them here when the listing changes.
        return report.pageSizeUnits().height() - mmToUnits(10) - 30;
    }
};

// Gives numbered words padded to three digits: two words make "palavra001 palavra002". As no two
// are alike, a lost, doubled or swapped word shows up when the text is put together again.
QString longText(int words)
{
    QStringList list;
    for (int i = 1; i <= words; ++i)
        list << QStringLiteral("palavra%1").arg(i, 3, 10, QLatin1Char('0'));
    return list.join(u' ');
}

// Selects a column by the left edge of its texts. The position is that on the page, margin
// included, and the small tolerance allows for rounding.
std::vector<const TextRun *> runsAtLeft(const Page &page, double left)
{
    std::vector<const TextRun *> out;
    for (const auto *run : page.textRuns())
        if (qAbs(run->rect.left() - left) < 0.01)
            out.push_back(run);
    return out;
}

// Laying out text means measuring fonts, which needs the GUI application.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureGuiApp(); }
};

TEST_F(LayoutTest, GroupFootersAndSummaryTotalTheirRecords)
{
    GroupedListing l;
    // Group A adds up to 10.25 + 20.5 + 1000 = 1030.75 over three records. Group B adds 1.50, so
    // the summary shows 1032.25.
    l.data.append({"A", "Alfa", 10.25, ""});
    l.data.append({"A", "Beta", 20.5, ""});
    l.data.append({"A", "Gama", 1000, QVariant()});
    l.data.append({"B", "Delta", 1.5, ""});
    // The null value prints as an empty text and is left out of both totals: group B shows a sum
    // of 1,50 and a count of 1 for its two rows.
    l.data.append({"B", "Épsilon", QVariant(), ""});
    const Document &doc = l.report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);

    // Group A: header, three rows, footer with its sum and count; then B.
    const QStringList expectedOrder{"Relatório de Teste", "Nome", "Valor", "A", "Alfa", "10,25", "Beta", "20,50",
                                    "Gama", "1.000,00", "1.030,75", "3", "B", "Delta", "1,50", "Épsilon", "",
                                    "1,50", "1", "1.032,25", "Página 1", "de 1"};
    // The OBS column prints empty lines; compare the rest in order.
    QStringList withoutObs;
    for (const auto *run : doc.pages[0].textRuns())
        if (qAbs(run->rect.left() - (LeftMargin + ObsLeft)) > 0.01)
            withoutObs << run->text;
    EXPECT_EQ(withoutObs, expectedOrder);
}

TEST_F(LayoutTest, FooterOfGroupReadsTheGroupsLastRecord)
{
    GroupedListing l;
    Band *footer = l.report.bandByName("GrupoRod");
    // That a group has ended shows only from the record after it. The field in the footer must
    // still give the record before that, or it would print Gama under group A.
    footer->add<DataText>("ultimoNome", "NOME").setGeometry(400, 0, 100, 18);
    l.data.append({"A", "Alfa", 1, ""});
    l.data.append({"A", "Beta", 2, ""});
    l.data.append({"B", "Gama", 3, ""});
    const Document &doc = l.report.prepare();
    // No other component of the listing starts at 400, so this finds just the two footers.
    const auto names = runsAtLeft(doc.pages[0], LeftMargin + 400);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0]->text, "Beta"); // not the first row of the next group
    EXPECT_EQ(names[1]->text, "Gama");
}

TEST_F(LayoutTest, NestedGroupsCloseInnerFirstAndRestartOnOuterChange)
{
    // Santos appears under both states. When UF changes, the city group must close and open again
    // although its own value is the same; otherwise the 4 would join the 5 of Santos in SP.
    MemoryDataset data({"UF", "CIDADE", "V"}, {{"SP", "Campinas", 1}, {"SP", "Santos", 2}, {"SP", "Santos", 3},
                                               {"RJ", "Santos", 4}}); // same city, other state
    Report report;
    report.setDataset(&data);
    // Groups nest in the order they are added, so UF is the outer one.
    Band &uf = report.addGroup("gUF", "UF", 10);
    uf.add<DataText>("hUF", "UF").setGeometry(0, 0, 50, 10);
    Band &city = report.addGroup("gCidade", "CIDADE", 10);
    city.add<DataText>("hCidade", "CIDADE").setGeometry(0, 0, 80, 10);
    auto &ufSum = report.addGroupFooter(uf, "fUF", 10).add<Aggregate>("sUF", Aggregate::Function::Sum, "V");
    ufSum.setGeometry(0, 0, 50, 10);
    auto &citySum = report.addGroupFooter(city, "fCidade", 10).add<Aggregate>("sCidade", Aggregate::Function::Sum, "V");
    citySum.setGeometry(0, 0, 50, 10);
    Band &detail = report.addBand(BandKind::Detail, "d", 10);
    auto &v = detail.add<DataText>("v", "V");
    v.setGeometry(0, 0, 50, 10);
    // The quoted v marks the detail values, which could not be told from the totals otherwise.
    v.setDisplayFormat("'v'0");
    // Inner footers come before outer ones: Santos closes with 2 + 3 = 5, then SP with 1 + 5 = 6.
    // For RJ both totals are 4.
    EXPECT_EQ(report.prepare().pages[0].texts(),
              (QStringList{"SP", "Campinas", "v1", "1", "Santos", "v2", "v3", "5", "6",
                           "RJ", "Santos", "v4", "4", "4"}));
}

TEST_F(LayoutTest, MemoWrapsAndContinuesOnTheNextPage)
{
    GroupedListing l;
    // These rows push the memo to the lower part of the page. With the headers they take up to
    // about 918 of the 1055 units above the page footer, which leaves some 137, far too little for
    // 300 words in a column 300 wide.
    for (int i = 0; i < 40; ++i)
        l.data.append({"A", QStringLiteral("Linha %1").arg(i), 1, "curto"});
    const QString memo = longText(300);
    l.data.append({"A", "Longa", 5, memo});
    l.data.append({"B", "Depois", 7, "fim"});
    const Document &doc = l.report.prepare();
    ASSERT_GE(doc.pageCount(), 2);
    // Setting DUMP prints page, left, top, bottom and the first 30 characters of each text, as a
    // help when positions are off. It does not affect the checks.
    if (qEnvironmentVariableIsSet("DUMP"))
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const auto *run : doc.pages[size_t(p)].textRuns())
                printf("%d %7.2f %7.2f %7.2f %s\n", p, run->rect.left(), run->rect.top(), run->rect.bottom(), qPrintable(run->text.left(30)));

    // Collect the memo's lines page by page.
    QStringList words;
    std::vector<int> pagesWithMemo;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // Starts over on each page, since the positions begin again at the top there.
        double lastTop = -1;
        bool any = false;
        for (const auto *run : runsAtLeft(doc.pages[size_t(p)], LeftMargin + ObsLeft)) {
            // The other rows' OBS texts stand in the same column and are no part of the memo.
            if (!run->text.startsWith("palavra"))
                continue;
            any = true;
            EXPECT_GT(run->rect.top(), lastTop) << "lines go down the page";
            lastTop = run->rect.top();
            EXPECT_LE(run->rect.bottom(), l.footerTop() + 1e-6) << "no line runs into the page footer";
            EXPECT_LE(textWidth(run->text, run->font), 300 + 1e-6) << "line wider than the memo";
            words += run->text.split(u' ');
        }
        if (any)
            pagesWithMemo.push_back(p);
    }
    EXPECT_EQ(words.join(u' '), memo) << "every word once, in order";
    ASSERT_GE(pagesWithMemo.size(), 2u);
    // The memo goes straight on to the following page, with none skipped.
    EXPECT_EQ(pagesWithMemo[1], pagesWithMemo[0] + 1);

    // On the continuation page the memo starts right under the page header
    // and the column titles, which are repeated.
    const Page &second = doc.pages[size_t(pagesWithMemo[1])];
    const auto columnTitle = second.find("Nome");
    ASSERT_EQ(columnTitle.size(), 1u);
    // Top margin, then 40 for the page header and 20 for the column titles. The group header is
    // not repeated, or the memo would start 20 lower.
    const double bodyTop = mmToUnits(10) + 40 + 20;
    const auto lines = runsAtLeft(second, LeftMargin + ObsLeft);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines.front()->rect.top(), bodyTop, 0.01);
    // The row's other columns print once, with the memo's first part.
    int longa = 0;
    for (const auto &page : doc.pages)
        longa += int(page.find("Longa").size());
    EXPECT_EQ(longa, 1);
    // What follows the memo comes after its last line, then the group footer.
    const Page &last = doc.pages[size_t(pagesWithMemo.back())];
    // The next record has to print on the page where the memo ends.
    const auto after = last.find("Depois");
    ASSERT_EQ(after.size(), 1u);
    double memoBottom = 0;
    for (const auto *run : runsAtLeft(last, LeftMargin + ObsLeft))
        if (run->text.startsWith("palavra"))
            memoBottom = run->rect.bottom();
    // Only a lower bound: the footer of group A and the header of group B print between the memo
    // and this row.
    EXPECT_GE(after[0]->rect.top(), memoBottom - 1e-6);
    const auto groupSum = last.find("45,00"); // group A: 40 x 1 + 5
    EXPECT_EQ(groupSum.size(), 1u);
}

TEST_F(LayoutTest, PageNumberOfPageCount)
{
    // 120 rows of 20 need 2400 units and a page has about 957 for them, so the listing takes at
    // least three pages.
    GroupedListing l;
    for (int i = 0; i < 120; ++i)
        l.data.append({"A", QStringLiteral("Linha %1").arg(i), i, ""});
    const Document &doc = l.report.prepare();
    ASSERT_GE(doc.pageCount(), 3);
    // The total is known only when the last page is laid out, yet page 1 must show it as well.
    const QString total = QStringLiteral("de %1").arg(doc.pageCount());
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page &page = doc.pages[size_t(p)];
        EXPECT_EQ(page.find(QStringLiteral("Página %1").arg(p + 1)).size(), 1u) << "page " << p + 1;
        const auto count = page.find(total);
        ASSERT_EQ(count.size(), 1u) << "page " << p + 1;
        // The footer sits at the bottom margin.
        EXPECT_NEAR(count[0]->rect.top(), l.footerTop() + 5, 0.01);
        EXPECT_EQ(page.size, l.report.pageSizeUnits());
    }
    // Every row printed once, in order.
    int next = 0;
    for (const auto &page : doc.pages)
        for (const auto &text : page.texts())
            if (text.startsWith("Linha ")) {
                // The macro evaluates its arguments once, so the count goes up by one for each row
                // found.
                EXPECT_EQ(text, QStringLiteral("Linha %1").arg(next++));
            }
    EXPECT_EQ(next, 120);
    EXPECT_EQ(l.report.pageCount(), doc.pageCount());
}

TEST_F(LayoutTest, BeforePrintHidesBandOrChangesItsTexts)
{
    GroupedListing l;
    for (int i = 1; i <= 6; ++i)
        l.data.append({"A", QStringLiteral("N%1").arg(i), i, ""});
    Band *detail = l.report.band(BandKind::Detail);
    auto &parity = detail->add<Label>("lblParidade");
    parity.setGeometry(620, 0, 60, 18);
    std::vector<int> pagesSeen;
    // Runs before each detail band prints, with the dataset on the record in question, so the
    // handler can read its fields, change captions or clear the flag to leave the band out.
    detail->beforePrint = [&](Band &band, bool &print) {
        const int value = l.data.value("VALOR").toInt();
        if (value % 3 == 0) {
            print = false; // rows 3 and 6 are left out
            return;
        }
        // Has to be set for each printed row, because the label keeps its caption from one row to
        // the next.
        band.find<Label>("lblParidade")->setCaption(value % 2 ? "Ímpar" : "Par");
        pagesSeen.push_back(l.report.currentPageNumber());
    };
    // The summary would show 21,00 as well; with it off, the one such text found below must be the
    // group footer's.
    l.report.bandByName("Resumo")->setEnabled(false);
    const Document &doc = l.report.prepare();
    const Page &page = doc.pages[0];
    EXPECT_TRUE(page.find("N3").empty());
    EXPECT_TRUE(page.find("N6").empty());
    EXPECT_TRUE(page.find("1.032,25").empty());
    const auto parities = runsAtLeft(page, LeftMargin + 620);
    QStringList got;
    for (const auto *run : parities)
        got << run->text;
    // Rows 1, 2, 4 and 5 remain.
    EXPECT_EQ(got, (QStringList{"Ímpar", "Par", "Par", "Ímpar"}));
    // A hidden band takes no room: N4 follows N2 directly.
    const double n2 = page.find("N2")[0]->rect.top();
    const double n4 = page.find("N4")[0]->rect.top();
    // One detail height, and not the 40 there would be if row 3 left a gap.
    EXPECT_NEAR(n4 - n2, 20, 0.01);
    // Hidden rows still count in the totals; the summary band is disabled.
    EXPECT_EQ(page.find("21,00").size(), 1u);
    // Four entries for six rows, since the handler returns early for the hidden ones.
    EXPECT_EQ(pagesSeen, (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(LayoutTest, ReportWithoutDatasetPrintsEachSectionOnce)
{
    // The shape of a slip form: title, sub-details, summary, no dataset.
    Report report;
    Band &delivery = report.addBand(BandKind::Title, "QRBandComprovanteEntrega", 187);
    delivery.add<Label>("lbl1", "Comprovante de Entrega").setGeometry(0, 0, 200, 18);
    Band &receipt = report.addBand(BandKind::SubDetail, "QRSubDetail1", 367);
    receipt.add<Label>("lbl2", "Recibo do Pagador").setGeometry(0, 0, 200, 18);
    Band &registration = report.addBand(BandKind::SubDetail, "QRFichaRegistro", 339);
    registration.add<Label>("lbl3", "Ficha de Registro").setGeometry(0, 0, 200, 18);
    Band &compensation = report.addBand(BandKind::Summary, "bandDetalhe", 378);
    compensation.add<Label>("lbl4", "Autenticação mecânica - Ficha de Compensação").setGeometry(0, 0, 400, 18);
    // Without this section the bands need 187 + 367 + 378 = 932 units, and about 1047 lie between
    // the margins. Its 339 bring the sum to 1271, which forces the second page.
    registration.setEnabled(false);

    const Document &doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"Comprovante de Entrega", "Recibo do Pagador",
                                                 "Autenticação mecânica - Ficha de Compensação"}));
    const double top = mmToUnits(10);
    // Bands follow each other without gaps, so a top is the margin plus the heights before it. The
    // disabled section adds nothing to the next one.
    EXPECT_NEAR(doc.pages[0].find("Recibo do Pagador")[0]->rect.top(), top + 187, 0.01);
    EXPECT_NEAR(doc.pages[0].find("Autenticação mecânica - Ficha de Compensação")[0]->rect.top(), top + 187 + 367, 0.01);

    // With the registration section the compensation no longer fits: page 2.
    registration.setEnabled(true);
    const Document &two = report.prepare();
    ASSERT_EQ(two.pageCount(), 2);
    EXPECT_EQ(two.pages[1].texts(), QStringList{"Autenticação mecânica - Ficha de Compensação"});
    EXPECT_NEAR(two.pages[1].find("Autenticação mecânica - Ficha de Compensação")[0]->rect.top(), top, 0.01);
}

TEST_F(LayoutTest, BandAlignedToBottomPrintsAtTheFootOfThePage)
{
    Report report;
    // Left, top, right and bottom in millimetres. With no bottom margin the page footer ends at
    // the edge of the page, which the expected positions rely on.
    report.setMargins(QMarginsF(10, 5, 10, 0));
    Band &receipt = report.addBand(BandKind::SubDetail, "Recibo", 367);
    receipt.add<Label>("lblRecibo", "Recibo").setGeometry(0, 0, 200, 18);
    // The height matters: 18.9 of margin + 367 + 339 + 378 + 20 of footer is about 1122.9, just
    // over the page's 1122.5. A slightly lower band would fit and the second case would no longer
    // need a new page.
    Band &middle = report.addBand(BandKind::SubDetail, "Meio", 339);
    middle.add<Label>("lblMeio", "Meio").setGeometry(0, 0, 200, 18);
    Band &foot = report.addBand(BandKind::Summary, "Ficha", 378);
    // The label sits 10 below the top of its band, hence the + 10 in the expected positions.
    foot.add<Label>("lblFicha", "Ficha").setGeometry(0, 10, 200, 18);
    foot.setAlignToBottom(true);
    Band &footer = report.addBand(BandKind::PageFooter, "Rodape", 20);
    footer.add<Label>("lblRodape", "Rodape").setGeometry(0, 0, 200, 18);

    const double pageHeight = report.pageSizeUnits().height();
    const double top = mmToUnits(5);
    struct Case {
        bool middle;
        int pages;
        double receiptTop;
        double fichaTop; // on the last page
    };
    // Room left under the receipt: the band drops to the foot of the page
    // (above the page footer); with the middle band it no longer fits and
    // moves to the foot of a new page.
    const Case cases[] = {{false, 1, top, pageHeight - 20 - 378 + 10},
                          {true, 2, top, pageHeight - 20 - 378 + 10}};
    for (const Case &c : cases) {
        // The same report is prepared again with the band switched on, so nothing of the first
        // layout may linger.
        middle.setEnabled(c.middle);
        const Document &doc = report.prepare();
        ASSERT_EQ(doc.pageCount(), c.pages);
        EXPECT_NEAR(doc.pages[0].find("Recibo")[0]->rect.top(), c.receiptTop, 0.01);
        const Page &last = doc.pages.back();
        ASSERT_EQ(last.find("Ficha").size(), 1u);
        EXPECT_NEAR(last.find("Ficha")[0]->rect.top(), c.fichaTop, 0.01);
        // The page footer must print along with the band at the foot, below it and once.
        EXPECT_EQ(last.find("Rodape").size(), 1u);
    }
}

TEST_F(LayoutTest, SubDetailRunsItsDatasetForEachRecord)
{
    MemoryDataset orders({"PEDIDO"}, {{1}, {2}});
    MemoryDataset items({"ITEM", "QTD"});
    Report report;
    report.setDataset(&orders);
    Band &detail = report.addBand(BandKind::Detail, "Pedido", 20);
    detail.add<DataText>("txtPedido", "PEDIDO").setGeometry(0, 0, 100, 18);
    // The detail's event refills the items of the current order.
    detail.beforePrint = [&](Band &, bool &) {
        // Has to come before the refill, or the first order's items would print again under the
        // second. Order 1 gets two items and order 2 gets three.
        items.clear();
        const int order = orders.value("PEDIDO").toInt();
        for (int i = 1; i <= order + 1; ++i)
            items.append({QStringLiteral("P%1-I%2").arg(order).arg(i), i});
    };
    Band &sub = report.addBand(BandKind::SubDetail, "Itens", 20);
    // The sub-detail walks through this dataset once for each order, after the detail's event has
    // filled it.
    sub.setDataset(&items);
    // The dataset is named because the field is in items, while the report itself runs on orders.
    sub.add<DataText>("txtItem", "ITEM", &items).setGeometry(20, 0, 100, 18);
    Band &summary = report.addBand(BandKind::Summary, "Resumo", 20);
    // Adds up over all the runs although the items are cleared in between: (1 + 2) + (1 + 2 + 3) =
    // 9. The count next to it names no field or dataset and counts the orders, 2.
    summary.add<Aggregate>("totQtd", Aggregate::Function::Sum, "QTD", &items).setGeometry(20, 0, 100, 18);
    summary.add<Aggregate>("numPedidos", Aggregate::Function::Count).setGeometry(200, 0, 100, 18);

    const Document &doc = report.prepare();
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"1", "P1-I1", "P1-I2", "2", "P2-I1", "P2-I2", "P2-I3",
                                                 "9", "2"}));
}

TEST_F(LayoutTest, EmptyDatasetPrintsHeadersUnlessSwitchedOff)
{
    GroupedListing l;
    const Document &doc = l.report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    // Without records there is no detail and no group header or footer, but the summary still
    // prints its sum of nothing as 0,00.
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"Relatório de Teste", "Nome", "Valor", "0,00", "Página 1", "de 1"}));
    l.report.setPrintIfEmpty(false);
    // Switched off, the same empty data gives a document without pages, so callers can't count on
    // a first page.
    EXPECT_EQ(l.report.prepare().pageCount(), 0);
}

TEST_F(LayoutTest, LandscapeWidensTheBandAndPage)
{
    Report report;
    const QSizeF portrait = report.pageSizeUnits();
    // A4 at 96 units to the inch: 210 / 25.4 * 96 = 793.7, and 297 mm give 1122.5. The band is
    // narrower by two margins of 10 mm, 75.6 in all.
    EXPECT_NEAR(portrait.width(), 793.7, 0.1);
    EXPECT_NEAR(portrait.height(), 1122.5, 0.1);
    EXPECT_NEAR(report.bandWidth(), 718.1, 0.1);
    report.setOrientation(QPageLayout::Landscape);
    EXPECT_NEAR(report.pageSizeUnits().width(), 1122.5, 0.1);
    EXPECT_NEAR(report.bandWidth(), 1046.9, 0.1);
    report.addBand(BandKind::Title, "t", 10).add<Label>("x", "X").setGeometry(0, 0, 10, 10);
    // The prepared page must carry the turned size too, not just the report's settings.
    EXPECT_EQ(report.prepare().pages[0].size, report.pageSizeUnits());
}

TEST_F(LayoutTest, SystemDateAndTimeComeFromTheClock)
{
    // Single-digit day, month, minute and second show that the output is padded, and the differing
    // day and month show that the day comes first.
    kolva::rtl::Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(14, 3, 5)));
    Report report;
    Band &title = report.addBand(BandKind::Title, "t", 20);
    title.add<SysData>("d", SysData::Kind::Date).setGeometry(0, 0, 100, 18);
    title.add<SysData>("h", SysData::Kind::Time).setGeometry(100, 0, 100, 18);
    auto &both = title.add<SysData>("dh", SysData::Kind::DateTime);
    both.setPrefix("Emissão: ");
    both.setGeometry(200, 0, 200, 18);
    const Document &doc = report.prepare();
    // The clock is shared by the whole program, so it goes back to normal as soon as the layout is
    // done. The prepared document keeps its texts.
    kolva::rtl::Clock::reset();
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"05/03/2026", "14:03:05", "Emissão: 05/03/2026 14:03:05"}));
}

TEST_F(LayoutTest, SecondBandOfASingleKindIsRefused)
{
    Report report;
    report.addBand(BandKind::Summary, "a", 10);
    EXPECT_THROW(report.addBand(BandKind::Summary, "b", 10), std::logic_error);
    // Refused although there is no other group header: addGroup is the way to add one, as it also
    // takes the field to group by.
    EXPECT_THROW(report.addBand(BandKind::GroupHeader, "c", 10), std::logic_error);
    report.addBand(BandKind::SubDetail, "s1", 10);
    EXPECT_NO_THROW(report.addBand(BandKind::SubDetail, "s2", 10));
}

TEST_F(LayoutTest, UnknownFieldFailsThePreparation)
{
    MemoryDataset data({"A"}, {{1}});
    Report report;
    report.setDataset(&data);
    // Adding a component with an unknown field succeeds; the name is checked only when the report
    // is prepared.
    report.addBand(BandKind::Detail, "d", 20).add<DataText>("x", "NAO_EXISTE").setGeometry(0, 0, 10, 10);
    EXPECT_THROW(report.prepare(), std::invalid_argument);
    // A preparation that fails must not leave the report looking ready to print.
    EXPECT_FALSE(report.isPrepared());
}

} // namespace

TEST_F(LayoutTest, GroupThatStartsANewPageBeginsEachGroupOnItsOwnPage)
{
    MemoryDataset data({"ORDEM", "ITEM"}, {{1, "a"}, {1, "b"}, {2, "c"}, {3, "d"}});
    Report report;
    report.setDataset(&data);
    Band &title = report.addBand(BandKind::Title, "Titulo", 20);
    title.add<Label>("lblTitulo", "Titulo").setGeometry(0, 0, 200, 18);
    Band &group = report.addGroup("Ordem", "ORDEM", 20);
    group.add<DataText>("dbOrdem", "ORDEM").setGeometry(0, 0, 200, 18);
    Band &detail = report.addBand(BandKind::Detail, "Item", 20);
    detail.add<DataText>("dbItem", "ITEM").setGeometry(0, 0, 200, 18);
    // Off: the groups follow one another; on: each starts a page (the first
    // one under the title, which heads the first page).
    for (const bool on : {false, true}) {
        group.setStartsNewPage(on);
        const Document &doc = report.prepare();
        // Title, three group headers and four details take 160 units, so without the setting one
        // page is enough.
        if (!on) {
            ASSERT_EQ(doc.pageCount(), 1);
            continue;
        }
        ASSERT_EQ(doc.pageCount(), 3);
        // The first group must not push itself off the title's page: three groups give three
        // pages, not four.
        EXPECT_EQ(doc.pages[0].texts(), (QStringList{"Titulo", "1", "a", "b"}));
        // The title prints on the first page only, so the later pages begin with their group
        // header.
        EXPECT_EQ(doc.pages[1].texts(), (QStringList{"2", "c"}));
        EXPECT_EQ(doc.pages[2].texts(), (QStringList{"3", "d"}));
    }
}
