// The Velkir, Ostrel, Dusken and VelkirFenwary transit guides. The captures
// are typed from the layouts' placement tables and the host-form blocks'.
#include "ReguaFixture.h"

#include "platform/print/TextOutput.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

// Right-aligned number cells as the pre-printed forms expect them, typed
// independently of the module's formatter: kilograms ",0.000" in 15 and
// volumes ",0.00" in 9 (pt-BR separators).
QString kg(int quilos)
{
    // Splits off one thousands group and pads the rest to three digits with zeros: 1005 gives 1
    // and 005, so "1.005". With a single dot the grouping is right only from 0 to 999999
    // kilograms.
    const QString inteiro = quilos >= 1000 ? QStringLiteral("%1.%2").arg(quilos / 1000).arg(quilos % 1000, 3, 10, QChar(u'0'))
                                           : QString::number(quilos);
    // "7.800,000" has nine characters and gets six leading blanks. rightJustified does not cut by
    // default, so a longer number would stay whole and widen the cell.
    return (inteiro + QStringLiteral(",000")).rightJustified(15);
}
// No thousands separator is added, so this fits whole volumes below 1000; 12 gives "12,00" behind
// four blanks.
QString vol(int volumes) { return QStringLiteral("%1,00").arg(volumes).rightJustified(9); }

// The four cells of "ITEM i" on a line at a layout's columns.
QStringList item(int linha, int i, int descricao, int peso, int quantidade, int natureza)
{
    return {QStringLiteral("%1 %2 |ITEM %3|").arg(linha).arg(descricao).arg(i),
            QStringLiteral("%1 %2 |%3|").arg(linha).arg(peso).arg(kg(100 * i)),
            QStringLiteral("%1 %2 |%3|").arg(linha).arg(quantidade).arg(vol(i)),
            QStringLiteral("%1 %2 |CAIXA|").arg(linha).arg(natureza)};
}

QString stars(int n) { return QString(n, u'*'); }

// The empty subclass only gives these tests their own suite name; the setup and helpers stay those
// of ReguaTest.
class GuiasReguaTest : public ReguaTest {};

TEST_F(GuiasReguaTest, VelkirThirteenRowsBreaksAfterTwelveAndRulesThePageOfOne)
{
    auto f = hostForm(rows(13));
    f->ConsignatarioAnterior = QStringLiteral("CONS HOST"); // the host's, outside METODO_C
    // The rows cannot produce this value: page 1 sums to 7800 and page 2 to 1300. Finding
    // "1.234,500" in the footer therefore shows that the cell reads the host's field here.
    f->TotalPesoAnterior = 1234.5;
    f->TotalQuantidadeAnterior = 12;
    f->AdrockDateTimeEdit3().setTime(QTime(14, 5));
    f->edVias().setValue(2);
    print(*f, ex_ImpressaoGuiaTransitoVelkir);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 2);

    // One list serves both pages. The block of page 1 reads row 13, which opens page 2, and page 2
    // also ends on row 13, so both show DEST 13.
    const QStringList rodape = esperado(R"(
23 25 |100 a 105|
23 55 |0|
23 71 |      1.234,500|
23 92 |    12,00|
23 107 |0 GRAUS|
24 31 |CAMPO GRANDE - MS|
24 95 |REMETENTE LTDA|
25 28 |BOA VISTA|
25 98 |CONS HOST|
26 39 |BOA VISTA - S.I.F 1234|
26 52 |,1234|
26 97 |EMBARCADOR LTDA|
27 30 |CAMINHAO ABC1D23|
27 92 |DEST 13|
28 40 |14:05:00|
28 96 |L-77|
29 75 |02|
33 45 |            Campo Grande|/16
33 86 |14|/16
33 96 |Março|/16
34 125 |2025|/16
)");
    QStringList pagina1;
    for (int i = 1; i <= 12; ++i)
        pagina1 += item(10 + i, i, 10, 68, 92, 108);
    EXPECT_EQ(captura(doc, 1), pagina1 + rodape);
    const QStringList pagina2 = item(11, 13, 10, 68, 92, 108)
                                + QStringList{QStringLiteral("12 8 |%1|/16").arg(stars(73))} + rodape;
    EXPECT_EQ(captura(doc, 2), pagina2);
    // The kept consignee and destination come from the first row, although the footer's
    // destination cell shows row 13.
    EXPECT_EQ(f->ConsignatarioImpresso, QStringLiteral("CONS 1"));
    EXPECT_EQ(f->DestinoImpresso, QStringLiteral("DEST 1"));
    // The printed totals start again on each page: 1300 is row 13 alone, not the 9100 of the whole
    // report.
    EXPECT_EQ(f->TotalPesoImpresso, 1300);
    EXPECT_EQ(f->TotalQuantidadeImpressa, 13);
}

// Under METODO_C the block has other cells and positions, and its totals are the page's own sums:
// 100 + 200 + 300 + 400 + 500 = 1500 kilograms and 15 volumes.
TEST_F(GuiasReguaTest, VelkirFiveRowsAndThreeMemoLinesUnderMetodoC)
{
    setMetodo(QStringLiteral("METODO_C"));
    std::vector<Linha> linhas = rows(5);
    linhas[4].observacao = QStringLiteral("CARNE PARA EXPORTACAO");
    auto f = hostForm(linhas);
    f->Memo1().setLines({QStringLiteral("PRIMEIRA"), QStringLiteral("SEGUNDA"), QStringLiteral("TERCEIRA")});
    print(*f, ex_ImpressaoGuiaTransitoVelkir);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(captura(doc, 1), esperado(R"(
11 10 |ITEM 1|
11 68 |        100,000|
11 92 |     1,00|
11 108 |CAIXA|
12 10 |ITEM 2|
12 68 |        200,000|
12 92 |     2,00|
12 108 |CAIXA|
13 10 |ITEM 3|
13 68 |        300,000|
13 92 |     3,00|
13 108 |CAIXA|
14 10 |ITEM 4|
14 68 |        400,000|
14 92 |     4,00|
14 108 |CAIXA|
15 10 |ITEM 5|
15 68 |        500,000|
15 92 |     5,00|
15 108 |CAIXA|
16 8 |*************************************************************************|/16
17 6 |      PRIMEIRA|/16
17 6 |OBS : |/16
18 6 |      SEGUNDA|/16
19 6 |      TERCEIRA|/16
23 25 |100 a 105|
23 55 |0|
23 71 |      1.500,000|
23 92 |    15,00|
23 107 |0 GRAUS|
24 31 |CAMPO GRANDE - MS|
24 95 |REMETENTE LTDA|
25 28 |BOA VISTA|
25 98 |CONS 1|
26 45 |S.I.F.|
26 50 | 1234|
26 97 |EMBARCADOR LTDA|
27 30 |CAMINHAO ABC1D23|
27 92 |DEST 5|
28 96 |L-77|
29 80 |00|
30 15 |CARNE PARA EXPORTACAO|
32 25 |            Campo Grande|/16
32 77 |14|/16
32 95 |Março|/16
32 126 |2025|/16
)"));
    // On the page the label stays in front of the first memo line.
    const QStringList grade = print::renderGrid(doc).at(0).split(u'\n');
    EXPECT_EQ(grade.at(16), QStringLiteral("     OBS : PRIMEIRA"));
    EXPECT_EQ(grade.at(17), QStringLiteral("           SEGUNDA"));
    // The block copied the page's totals for the host.
    EXPECT_EQ(f->TotalPesoAnterior, 1500);
    EXPECT_EQ(f->TotalQuantidadeAnterior, 15);
}

// Twelve rows leave no free item line, so both memo lines move to page 2. Its totals are those of
// page 1: 100 * (1 + ... + 12) = 7800 kilograms and 78 volumes.
TEST_F(GuiasReguaTest, VelkirFullPageThenMemoStartsAPageWithTheLabel)
{
    setMetodo(QStringLiteral("METODO_C"));
    auto f = hostForm(rows(12));
    f->Memo1().setLines({QStringLiteral("UM"), QStringLiteral("DOIS")});
    print(*f, ex_ImpressaoGuiaTransitoVelkir);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 2);
    // No ruler: the page was full; "OBS : " on the first line of page 2.
    EXPECT_EQ(captura(doc, 2, 11, 22),
              esperado("11 6 |      UM|/16\n11 6 |OBS : |/16\n12 6 |      DOIS|/16"));
    // A page of observation lines only shows, under METODO_C, the totals of
    // the last page that had rows.
    EXPECT_EQ(captura(doc, 2, 23, 23).mid(2, 2),
              esperado("23 71 |      7.800,000|\n23 92 |    78,00|"));
}

TEST_F(GuiasReguaTest, OstrelGuideHoldsNineRowsAndKeepsTheConsigneeEdit)
{
    auto f = hostForm(rows(10));
    // The leading blank matters: it shows that neither the printed cell nor the kept consignee is
    // trimmed in this guide.
    f->edit_consignatario().setText(QStringLiteral(" CLIENTE EDIT"));
    print(*f, ex_impressao_guia_transito_ostrel);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 2);
    QStringList pagina1;
    for (int i = 1; i <= 9; ++i)
        pagina1 += item(12 + i, i, 10, 71, 92, 108);
    EXPECT_EQ(captura(doc, 1, 1, 22), pagina1);
    EXPECT_EQ(captura(doc, 2, 1, 22), item(13, 10, 10, 71, 92, 108)
                                          + QStringList{QStringLiteral("14 8 |%1|/16").arg(stars(73))});
    // The block's own consignee cell prints the edit as typed; the form's
    // printed consignee is the kept one.
    EXPECT_EQ(captura(doc, 2, 27, 27), esperado("27 28 |BOA VISTA|\n27 98 | CLIENTE EDIT|"));
    EXPECT_EQ(f->ConsignatarioImpresso, QStringLiteral(" CLIENTE EDIT"));

    // Blanks only: the first row's consignee.
    auto g = hostForm(rows(1));
    g->edit_consignatario().setText(QStringLiteral("   "));
    print(*g, ex_impressao_guia_transito_ostrel);
    EXPECT_EQ(g->ConsignatarioImpresso, QStringLiteral("CONS 1"));
}

// Which data block a page gets: the certificate data block only with the
// switches 1 and 0; Dusken always its own.
TEST_F(GuiasReguaTest, FooterSelectionBySwitches)
{
    enum Bloco { Velkir, Ostrel, Dados, Dusken };
    struct Caso {
        const char *layout;
        Export exportacao;
        double imprimeDados, somaFrete;
        Bloco bloco;
    };
    // The rows with switch value 2 or with both switches at 1 expect the guide's own block: the
    // first switch must equal 1, not merely differ from 0, and the second must be 0.
    const Caso casos[] = {
        {"Velkir", ex_ImpressaoGuiaTransitoVelkir, 0, 0, Velkir},
        {"Velkir", ex_ImpressaoGuiaTransitoVelkir, 1, 0, Dados},
        {"Velkir", ex_ImpressaoGuiaTransitoVelkir, 1, 1, Velkir},
        {"Velkir", ex_ImpressaoGuiaTransitoVelkir, 0, 1, Velkir},
        {"Velkir", ex_ImpressaoGuiaTransitoVelkir, 2, 0, Velkir},
        {"Ostrel", ex_impressao_guia_transito_ostrel, 0, 0, Ostrel},
        {"Ostrel", ex_impressao_guia_transito_ostrel, 1, 0, Dados},
        {"Ostrel", ex_impressao_guia_transito_ostrel, 1, 1, Ostrel},
        {"Ostrel", ex_impressao_guia_transito_ostrel, 0, 1, Ostrel},
        {"Dusken", ex_impressao_guia_transito_dusken, 1, 0, Dusken},
        {"Dusken", ex_impressao_guia_transito_dusken, 0, 0, Dusken},
    };
    // The brand cell tells the blocks apart.
    const std::map<Bloco, std::tuple<int, int, QString>> marca = {
        {Velkir, {25, 28, QStringLiteral("BOA VISTA")}},
        {Ostrel, {27, 28, QStringLiteral("BOA VISTA")}},
        {Dados, {26, 31, QStringLiteral("OSTREL")}},
        {Dusken, {30, 40, QStringLiteral("BOA VISTA")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(QLatin1String(c.layout)).arg(c.imprimeDados).arg(c.somaFrete).toStdString());
        auto f = hostForm(rows(13), c.imprimeDados, c.somaFrete); // two pages in every guide
        print(*f, c.exportacao);
        const auto &doc = f->RDprint1().document();
        Pages p(doc);
        // An assertion, because with fewer pages the loop below would not show that pages after
        // the first get the same block.
        ASSERT_GE(p.pageCount(), 2);
        for (int pagina = 1; pagina <= p.pageCount(); ++pagina) {
            for (const auto &[bloco, lugar] : marca) {
                const auto &[linha, coluna, texto] = lugar;
                // Checked in both directions: the chosen block's mark must be in its place and the
                // marks of the other three must be absent, so a page with two blocks fails as
                // well.
                EXPECT_EQ(p.at(pagina, linha, coluna) == texto, bloco == c.bloco) << pagina << " " << bloco;
            }
        }
    }
}

TEST_F(GuiasReguaTest, DuskenTwentyRowsNineAPageWithItsBlockOnEveryPage)
{
    auto f = hostForm(rows(20));
    // The blanks on both sides separate two results: the block's cell prints them as typed, while
    // ConsignatarioImpresso is expected trimmed, unlike in the Ostrel guide.
    f->edit_consignatario().setText(QStringLiteral("  CLIENTE EDIT  "));
    print(*f, ex_impressao_guia_transito_dusken);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 3);

    // Only the destination changes from page to page, so it is the one placeholder. The weight and
    // volume cells expect zero although the pages have rows; this test sets no host totals.
    auto rodape = [](int destino) {
        return esperado(R"(
27 26 |100 a 105|
27 53 |0|
27 80 |          0,000|
27 101 |     0,00|
27 116 |0 GRAUS|
29 40 |CAMPO GRANDE - MS|
29 104 |REMETENTE LTDA|
30 40 |BOA VISTA|
30 104 |  CLIENTE EDIT  |
31 40 | - S.I.F 1234|
31 104 |EMBARCADOR LTDA|
32 39 |CAMINHAO ABC1D23|
32 104 |DEST %1|
33 49 |07:30|
33 105 |L-77 / S.I.F 1234|
34 89 |00|
40 49 |            Campo Grande|/16
40 99 |14|/16
40 113 |Março|/16
40 143 |25|/16
)").replaceInStrings(QStringLiteral("%1"), QString::number(destino));
    };
    QStringList pagina1, pagina2;
    for (int i = 1; i <= 9; ++i) {
        pagina1 += item(14 + i, i, 7, 80, 101, 117);
        pagina2 += item(14 + i, 9 + i, 7, 80, 101, 117);
    }
    // Each page's block reads the row that opens the next page; the last
    // one the last row.
    EXPECT_EQ(captura(doc, 1), pagina1 + rodape(10));
    EXPECT_EQ(captura(doc, 2), pagina2 + rodape(19));
    const QStringList pagina3 = item(15, 19, 7, 80, 101, 117) + item(16, 20, 7, 80, 101, 117)
                                + QStringList{QStringLiteral("17 6 |%1|/16").arg(stars(73))} + rodape(20);
    EXPECT_EQ(captura(doc, 3), pagina3);
    EXPECT_EQ(f->ConsignatarioImpresso, QStringLiteral("CLIENTE EDIT"));
    // Rows 19 and 20 only: the total belongs to the last page, not to the 210 volumes of the
    // report.
    EXPECT_EQ(f->TotalQuantidadeImpressa, 39);
}

TEST_F(GuiasReguaTest, DuskenRulerOnlyWhenThePageHasRoom)
{
    for (const auto &[linhas, regua] : {std::pair{8, true}, std::pair{9, false}}) {
        auto f = hostForm(rows(linhas));
        print(*f, ex_impressao_guia_transito_dusken);
        Pages p(f->RDprint1().document());
        EXPECT_EQ(p.pageCount(), 1);
        // Comparing with regua covers both outcomes: stars must be present for eight rows and
        // absent for nine.
        EXPECT_EQ(p.at(1, 23, 6) == stars(73), regua) << linhas;
        EXPECT_EQ(p.has(1, 24, 6), false) << linhas;
    }
}

// The print works on a changed memo, so the operator's lines have to come back after success and
// after an error.
TEST_F(GuiasReguaTest, DuskenMemoAppendedWithTheOrderObservationThenRestored)
{
    std::vector<Linha> linhas = rows(2);
    linhas[0].observacao = QStringLiteral("OBS DO PEDIDO ");
    // The outer blanks are trimmed on paper but must still be in the memo afterwards, so a restore
    // from the trimmed text would fail.
    const QStringList memo = {QStringLiteral("  PRIMEIRA LINHA"), QStringLiteral("SEGUNDA LINHA  ")};
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        auto f = hostForm(linhas);
        f->Memo1().setLines(memo);
        print(*f, ex_impressao_guia_transito_dusken);
        const auto &doc = f->RDprint1().document();
        // The memo's text trimmed, a blank and the observation, trimmed:
        // its own lines, the last one carrying the observation.
        EXPECT_EQ(captura(doc, 1, 15, 26), esperado(R"(
15 7 |ITEM 1|
15 80 |        100,000|
15 101 |     1,00|
15 117 |CAIXA|
16 7 |ITEM 2|
16 80 |        200,000|
16 101 |     2,00|
16 117 |CAIXA|
17 6 |*************************************************************************|/16
18 6 |      PRIMEIRA LINHA|/16
18 6 |OBS : |/16
19 6 |      SEGUNDA LINHA OBS DO PEDIDO|/16
)"));
        // Put back exactly, so a second print appends it only once.
        EXPECT_EQ(f->Memo1().Lines(), memo);
    }

    // An error after the memo was changed (the lot stamp fails) leaves the
    // operator's memo as it was.
    auto f = hostForm(linhas);
    f->Memo1().setLines(memo);
    // Without this table the lot stamp throws, which ends the export after the memo was changed.
    exec("DROP TABLE KOLVA_PCP.LOTE_ENTRADA");
    // The export takes the address of a form pointer, so a named variable is needed. The smart
    // pointer f keeps the form, and its memo can be read after the throw.
    TF_CertificadoInspecao *variavel = f.get();
    EXPECT_ANY_THROW(ex_impressao_guia_transito_dusken(&variavel));
    EXPECT_EQ(f->Memo1().Lines(), memo);
}

// Here the totals are the page's own sums, 600 kilograms and 6 volumes, without METODO_C being set
// in this test. An edit of blanks falls back to the row, while a filled one wins.
TEST_F(GuiasReguaTest, VelkirFenwaryOwnFooterWithTheKeptValues)
{
    auto f = hostForm(rows(3));
    f->Memo1().setLines({QStringLiteral("MEMO UNICA")});
    f->edit_remetente().setText(QStringLiteral("   ")); // blanks: the first row's sender
    f->edit_embarcador().setText(QStringLiteral("EMB EDIT"));
    f->edVias().setValue(3);
    f->edit_data_emissao().setDate(QDate(2024, 12, 5));
    f->AdrockDateTimeEdit3().setTime(QTime(14, 5));
    f->ImprimeDiversos = true; // never "DIVERSOS" in this footer
    // With both flags set, a footer that used the decision would print DIVERSOS; CONS 1 and DEST 3
    // are expected instead.
    f->DiversosVerificado = true;
    print(*f, ex_impressao_guia_transito_velkir_fenwary);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(captura(doc, 1), esperado(R"(
11 2 |ITEM 1|
11 68 |        100,000|
11 92 |     1,00|
11 108 |CAIXA|
12 2 |ITEM 2|
12 68 |        200,000|
12 92 |     2,00|
12 108 |CAIXA|
13 2 |ITEM 3|
13 68 |        300,000|
13 92 |     3,00|
13 108 |CAIXA|
14 2 |****************************************************************************|/16
15 6 |      MEMO UNICA|/16
15 6 |OBS : |/16
24 20 |100 a 105|
24 50 |0|
24 68 |        600,000|
24 91 |     6,00|
24 107 |0 GRAUS|
26 21 |CAMPO GRANDE - MS|
26 84 |REMETENTE LTDA|
27 20 |BOA VISTA|
27 85 |CONS 1|
28 22 |BOA VISTA - S.I.F 1234|
28 47 |,1234|
28 84 |EMB EDIT|
29 20 |CAMINHAO ABC1D23|
29 79 |DEST 3|
30 83 |L-77|
30 31 |14:05:00|
31 59 |03|
35 40 |            Campo Grande|/16
35 81 |05|/16
35 91 |Dezembro|/16
36 120 |2024|/16
)"));
}

// Twelve rows fill page 1, so page 2 carries only memo lines. METODO_C repeats the totals of page
// 1 there; METODO_A prints the page's own, which are zero.
TEST_F(GuiasReguaTest, VelkirFenwaryObservationPageTotalsByBillingMethod)
{
    for (const bool metodoC : {true, false}) {
        SCOPED_TRACE(metodoC);
        setMetodo(metodoC ? QStringLiteral("METODO_C") : QStringLiteral("METODO_A"));
        std::vector<Linha> linhas = rows(12);
        linhas[11].observacao = QStringLiteral("CARNE PARA EXPORTACAO");
        auto f = hostForm(linhas);
        f->Memo1().setLines({QStringLiteral("L1"), QStringLiteral("L2")});
        // With this box checked the sender cell shows the text of edtRemetente, a different
        // control from the edit_remetente used in the previous test.
        f->CheckBox2().setChecked(true);
        f->edtRemetente().setText(QStringLiteral("REM SPLIT"));
        print(*f, ex_impressao_guia_transito_velkir_fenwary);
        const auto &doc = f->RDprint1().document();
        ASSERT_EQ(doc.pageCount, 2);
        EXPECT_EQ(captura(doc, 2, 11, 23), esperado("11 6 |      L1|/16\n11 6 |OBS : |/16\n12 6 |      L2|/16"));
        if (metodoC) {
            // Page 2 holds observation lines only: the totals of page 1.
            const QStringList rodapeM = esperado(R"(
24 20 |100 a 105|
24 50 |0|
24 68 |      7.800,000|
24 91 |    78,00|
24 107 |0 GRAUS|
26 84 |REM SPLIT|
27 85 |CONS 1|
28 28 |S.I.F.|
28 33 | 1234|
29 20 |CAMINHAO ABC1D23|
29 79 |DEST 12|
30 83 |L-77|
32 10 |CARNE PARA EXPORTACAO|
34 20 |            Campo Grande|/16
34 70 |14|/16
34 90 |Março|/16
34 115 |25|/16
)");
            EXPECT_EQ(captura(doc, 1, 24), rodapeM);
            // The same list fits both pages because row 12 stays current after the last item:
            // destination, observation and totals repeat.
            EXPECT_EQ(captura(doc, 2, 24), rodapeM);
        } else {
            EXPECT_EQ(captura(doc, 1, 24, 24).mid(2, 2), esperado("24 68 |      7.800,000|\n24 91 |    78,00|"));
            EXPECT_EQ(captura(doc, 2, 24, 24).mid(2, 2), esperado("24 68 |          0,000|\n24 91 |     0,00|"));
            // The cell ",1234" tells the two footers apart: it is not among the METODO_C cells
            // above, so finding it shows which block page 2 received.
            EXPECT_EQ(Pages(doc).at(2, 28, 47), QStringLiteral(",1234"));
        }
    }
}

// Every ruler layout stamps the lots once when the report has rows; an empty
// report prints its memo lines from the first item line and one data block.
TEST_F(GuiasReguaTest, StampOnceAndEmptyReport)
{
    struct Caso {
        const char *nome;
        Export exportacao;
        int primeiraLinha;
        const char *memo; // the memo line as captured
    };
    // The line numbers are the first item lines of the layouts. The certificate differs in its
    // memo cell: column 15, without the six blanks and the /16 mark.
    const Caso casos[] = {
        {"Velkir", ex_ImpressaoGuiaTransitoVelkir, 11, "11 6 |      SO O MEMO|/16"},
        {"Ostrel", ex_impressao_guia_transito_ostrel, 13, "13 6 |      SO O MEMO|/16"},
        {"Dusken", ex_impressao_guia_transito_dusken, 15, "15 6 |      SO O MEMO|/16"},
        {"VelkirFenwary", ex_impressao_guia_transito_velkir_fenwary, 11, "11 6 |      SO O MEMO|/16"},
        {"CertificadoOstrel", ex_impressao_certificado_sanitario_ostrel, 12, "12 15 |SO O MEMO|"},
    };
    int documento = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = hostForm(rows(2));
        f->AdrockRadioGroup1().setItemIndex(0);
        // Each layout stamps a new number, 101 to 105, so a stamp left by the previous layout
        // cannot pass for this one. Kind index 0 gives the letter G.
        f->NumeroDocumentoLote = ++documento;
        print(*f, c.exportacao);
        EXPECT_EQ(lot(1), QStringLiteral("G/%1").arg(documento));

        auto vazio = hostForm({});
        // A number no other print uses: if the empty report stamped, lot 1 would show 999 instead
        // of the number from the first print.
        vazio->NumeroDocumentoLote = 999;
        vazio->Memo1().setLines({QStringLiteral("SO O MEMO")});
        print(*vazio, c.exportacao);
        EXPECT_EQ(lot(1), QStringLiteral("G/%1").arg(documento)); // not stamped
        Pages p(vazio->RDprint1().document());
        EXPECT_EQ(p.pageCount(), 1);
        // Looks for the memo cell instead of comparing the whole line, because the label can share
        // that line, as in the captures above.
        EXPECT_TRUE(captura(vazio->RDprint1().document(), 1, c.primeiraLinha, c.primeiraLinha)
                        .contains(QLatin1String(c.memo)));
        EXPECT_EQ(p.refused(), 0);
    }
}

} // namespace
