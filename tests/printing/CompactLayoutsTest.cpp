// The compact guide and certificate layouts besides the Pevrio certificate,
// printed through their exports. Every expected line, column and text is
// typed from the layouts' placement tables.
#include "PrintingFixture.h"

#include "platform/print/TextOutput.h"
#include "printing/hostform/CertificadoInspecao.h"

using namespace printing_test;
using namespace kolva::printing;

extern "C" {
// The exports have C linkage and are declared here by hand, so names and signature must match
// their definitions. They share one signature, which lets the Export alias and print() handle any
// of them.
void ex_ImpressaoGuiaTransitoPevrio(TF_CertificadoInspecao **Form);
void ex_impressao_certificado_sanitario_harvel(TF_CertificadoInspecao **Form);
void ex_impressao_certificado_sanitario_lumbra_alimentos(TF_CertificadoInspecao **Form);
void ex_impressao_guia_transito_harvel(TF_CertificadoInspecao **Form);
void ex_impressao_guia_transito_lumbra_alimentos(TF_CertificadoInspecao **Form);
void ex_impressao_certificado_sanitario_marquen(TF_CertificadoInspecao **Form);
void ex_impressao_guia_transito_marquen(TF_CertificadoInspecao **Form);
}

namespace {

using Export = void (*)(TF_CertificadoInspecao **);
using Line = std::vector<std::pair<int, QString>>;

// The filler the layouts print over unused item lines. A partly used line is filled up to the
// layout's width: at 132 characters, a text of 10 is followed by 122 stars.
QString stars(int n) { return QString(n, u'*'); }

// Tests here go through a layout's export, so they check the item rows, the page breaks, the
// filler and the footer together. The usual path is rows(), hostForm(), the edits a test needs,
// print(), and then Pages over the finished document.
class CompactLayoutsTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        addOrder(10, 1, {1}); // edible
        addOrder(11, 1, {2}); // inedible
        addLot(1, 10, QStringLiteral("1234"));
        // Order 10 is the default selection; order 11 is there for the test that needs an inedible
        // product and calls selectOrders again.
        selectOrders({10});
    }

    // Row i carries ITEM i, a weight of 100 * i and a quantity of i, so the expected totals are
    // plain sums: rows 1 to 10 give 55 units and 5.500,000 of weight. A wrong row on a page
    // therefore shows up in the totals too.
    static std::vector<Linha> rows(int n) { return linhasNumeradas(n); }

    // The host's RDprint1 is 160 columns wide.
    std::unique_ptr<CertificadoInspecaoMemoria> hostForm(const std::vector<Linha> &linhas)
    {
        auto f = form(linhas);
        // The widest text in these tests is 150 characters from column 7, which ends at column 156
        // and so fits in 160.
        f->RDprint1().setTamanhoQteColunas(160);
        return f;
    }

    // The export expects the address of a form pointer, hence the local variable; the caller keeps
    // ownership of the form. The report is ended here, so callers read the document only after
    // this returns.
    static void print(CertificadoInspecaoMemoria &f, Export e)
    {
        TF_CertificadoInspecao *variavel = &f;
        e(&variavel);
        f.RDprint1().endReport();
    }
};

TEST_F(CompactLayoutsTest, PevrioGuideBreaksAfterTenRowsWhateverTheProductKind)
{
    selectOrders({11}); // inedible only: the guide keeps its one geometry
    auto f = hostForm(rows(11));
    print(*f, ex_ImpressaoGuiaTransitoPevrio);
    Pages p(f->RDprint1().document());

    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.refused(), 0);
    EXPECT_EQ(p.line(1, 15), (Line{{5, "ITEM 1"}, {77, "        100,000"}, {97, "     1,00"}, {114, "CAIXA"}}));
    EXPECT_EQ(p.at(1, 24, 5), QStringLiteral("ITEM 10"));
    EXPECT_TRUE(p.line(1, 25).empty());
    EXPECT_EQ(p.line(1, 26), (Line{{20, "100 a 105"}, {53, "0"}, {77, "      5.500,000"}, {97, "   55,000"},
                                   {114, "0 GRAUS"}, {125, "CONTINUA..."}}));
    EXPECT_EQ(p.line(1, 28), (Line{{34, "CAMPO GRANDE - MS"}, {90, "REMETENTE LTDA"}}));
    EXPECT_EQ(p.line(1, 29), (Line{{34, "BOA VISTA"}, {90, "CONS 1"}}));
    EXPECT_EQ(p.line(1, 30), (Line{{34, "BOA VISTA - S.I.F 1234"}, {90, "EMBARCADOR LTDA"}}));
    EXPECT_EQ(p.line(1, 31), (Line{{34, "RODOVIARIO - ABC1D23"}, {90, "DEST 11"}}));
    EXPECT_EQ(p.line(1, 32), (Line{{90, "L-77"}}));
    EXPECT_EQ(p.line(1, 34), (Line{{70, "00"}}));
    EXPECT_EQ(p.line(1, 36), (Line{{95, "14"}, {108, "Março"}, {131, "25"}}));
    EXPECT_EQ(p.flags(1, 36, 108), 16);
    EXPECT_TRUE(p.line(1, 35).empty());

    EXPECT_EQ(p.at(2, 15, 5), QStringLiteral("ITEM 11"));
    for (int line = 16; line <= 24; ++line)
        EXPECT_EQ(p.line(2, line), (Line{{5, stars(132)}})) << line;
    EXPECT_EQ(p.line(2, 26), (Line{{20, "100 a 105"}, {53, "0"}, {77, "      1.100,000"}, {97, "   11,000"},
                                   {114, "0 GRAUS"}}));
}

// The first form covers the plain edits and their fallback to the row, the second the transfer
// split, which switches to another set of edits.
TEST_F(CompactLayoutsTest, HarvelCertificateTakesSenderShipperAndDateFromTheEdits)
{
    auto f = hostForm(rows(1));
    f->edit_remetente().setText(QStringLiteral("   ")); // blanks: the row's sender
    f->edit_embarcador().setText(QStringLiteral("EMB EDIT"));
    f->edit_data_emissao().setDate(QDate(2024, 12, 5));
    f->AdrockDateTimeEdit3().setTime(QTime(14, 5, 9));
    f->edObsGeral().setText(QStringLiteral("A"));
    f->Memo1().setText(QStringLiteral("B"));
    f->DBMemo1().setText(QStringLiteral("C"));
    print(*f, ex_impressao_certificado_sanitario_harvel);
    Pages p(f->RDprint1().document());

    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.line(1, 14), (Line{{5, "ITEM 1"}, {78, "        100,000"}, {95, "     1,00"}, {111, "CAIXA"}}));
    // The three texts joined with one blank.
    EXPECT_EQ(p.line(1, 15), (Line{{5, QStringLiteral("OBS: A B C") + stars(122)}}));
    for (int line = 16; line <= 23; ++line)
        EXPECT_EQ(p.line(1, line), (Line{{5, stars(132)}})) << line;
    EXPECT_EQ(p.line(1, 24), (Line{{20, "100 a 105"}, {54, "0"}, {78, "        100,000"}, {95, "    1,000"},
                                   {111, "0 GRAUS"}}));
    EXPECT_TRUE(p.line(1, 25).empty());
    EXPECT_EQ(p.line(1, 26), (Line{{25, "CAMPO GRANDE - MS"}, {93, "REMETENTE LTDA"}}));
    EXPECT_EQ(p.line(1, 27), (Line{{24, "BOA VISTA"}, {94, "CONS 1"}}));
    EXPECT_EQ(p.line(1, 28), (Line{{28, "BOA VISTA - S.I.F 1234"}, {93, "EMB EDIT"}}));
    EXPECT_EQ(p.line(1, 29), (Line{{25, "RODOVIARIO - ABC1D23"}, {92, "DEST 1"}}));
    EXPECT_EQ(p.line(1, 30), (Line{{29, "14:05:09"}, {93, "L-77"}}));
    EXPECT_TRUE(p.line(1, 31).empty()); // no copies when edVias is 0
    EXPECT_EQ(p.line(1, 33), (Line{{95, "05"}, {105, "Dezembro"}, {134, "24"}}));
    // The consignee stays on the form after printing, where later code can read it.
    EXPECT_EQ(f->ConsignatarioImpresso, QStringLiteral("CONS 1"));

    // With the transfer split the split edit wins whatever edit_remetente
    // holds; without an issue date the date line shows today.
    auto g = hostForm(rows(1));
    g->edit_remetente().setText(QStringLiteral("REM EDIT"));
    g->CheckBox2().setChecked(true);
    g->edtRemetente().setText(QStringLiteral("REM SPLIT"));
    g->edVias().setValue(2);
    print(*g, ex_impressao_certificado_sanitario_harvel);
    Pages q(g->RDprint1().document());
    EXPECT_EQ(q.at(1, 26, 93), QStringLiteral("REM SPLIT"));
    // Under the split the place of loading comes from edtPontoEmbarque. Left empty, it prints no
    // cell at all and does not fall back to CAMPO GRANDE - MS, which the first form shows at
    // column 25.
    EXPECT_FALSE(q.has(1, 26, 25)); // edtPontoEmbarque empty
    EXPECT_EQ(q.line(1, 31), (Line{{61, "02"}}));
    // The fixture's today is a fixed day, 14 March 2025; a test that followed the real clock could
    // not expect a typed date.
    EXPECT_EQ(q.line(1, 33), (Line{{95, "14"}, {105, "Março"}, {134, "25"}}));
}

TEST_F(CompactLayoutsTest, LumbraCertificateElevenRowsThenObservationOnPageTwo)
{
    std::vector<Linha> linhas = rows(11);
    linhas[0].consignatario = QStringLiteral("ABCDEFGHIJ").repeated(4); // 40 characters
    auto f = hostForm(linhas);
    f->edObsGeral().setText(QString(126, u'x')); // "OBS: " + 126 = 131 characters
    print(*f, ex_impressao_certificado_sanitario_lumbra_alimentos);
    Pages p(f->RDprint1().document());

    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.line(1, 12), (Line{{7, "ITEM 1"}, {75, "        100,000"}, {95, "     1,00"}, {120, "CAIXA"}}));
    EXPECT_EQ(p.at(1, 22, 7), QStringLiteral("ITEM 11"));
    EXPECT_TRUE(p.line(1, 23).empty());
    EXPECT_EQ(p.line(1, 24), (Line{{25, "100 a 105"}, {55, "0"}, {75, "      6.600,000"}, {95, "   66,000"},
                                   {120, "0 GRAUS"}}));
    EXPECT_EQ(p.line(1, 25), (Line{{125, "CONTINUA..."}}));
    // A consignee of 40 letters is cut to 34, that is three full runs of ABCDEFGHIJ and then ABCD.
    // The form keeps the cut text as well, as the last check of this test shows.
    const QString cut = QStringLiteral("ABCDEFGHIJ").repeated(4).left(34);
    EXPECT_EQ(p.line(1, 27), (Line{{23, "BOA VISTA"}, {89, cut}}));
    EXPECT_EQ(p.line(1, 34), (Line{{87, "14"}, {95, "Março"}, {132, "25"}}));

    EXPECT_EQ(p.line(2, 12), (Line{{7, QStringLiteral("OBS: ") + QString(125, u'x')}}));
    EXPECT_EQ(p.line(2, 13), (Line{{7, QStringLiteral("x") + stars(129)}}));
    for (int line = 14; line <= 22; ++line)
        EXPECT_EQ(p.line(2, line), (Line{{7, stars(130)}})) << line;
    // Totals restart on the new page. No item row falls on page 2, so they print as zero, not as a
    // repeat of the 6.600,000 of page 1.
    EXPECT_EQ(p.line(2, 24), (Line{{25, "100 a 105"}, {55, "0"}, {75, "          0,000"}, {95, "    0,000"},
                                   {120, "0 GRAUS"}}));
    EXPECT_FALSE(p.has(2, 25, 125));
    EXPECT_EQ(f->ConsignatarioImpresso, cut);
}

TEST_F(CompactLayoutsTest, HarvelGuideFirstPageHoldsNineRows)
{
    auto f = hostForm(rows(10));
    print(*f, ex_impressao_guia_transito_harvel);
    Pages p(f->RDprint1().document());

    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.line(1, 15), (Line{{8, "ITEM 1"}, {70, "        100,000"}, {90, "     1,00"}, {110, "CAIXA"}}));
    EXPECT_EQ(p.at(1, 23, 8), QStringLiteral("ITEM 9"));
    EXPECT_TRUE(p.line(1, 24).empty());
    EXPECT_EQ(p.line(1, 25), (Line{{25, "100 a 105"}, {57, "0"}, {70, "      4.500,000"}, {90, "   45,000"},
                                   {110, "0 GRAUS"}}));
    EXPECT_EQ(p.line(1, 26), (Line{{125, "CONTINUA..."}}));
    EXPECT_EQ(p.line(1, 27), (Line{{32, "CAMPO GRANDE - MS"}, {92, "REMETENTE LTDA"}}));
    EXPECT_EQ(p.line(1, 28), (Line{{30, "BOA VISTA"}, {97, "CONS 1"}}));
    EXPECT_EQ(p.line(1, 29), (Line{{37, "BOA VISTA - S.I.F 1234"}, {95, "EMBARCADOR LTDA"}}));
    // On this page the transport line prints the bare RODOVIARIO with the shipper at column 55;
    // the alternative page in the next test prints RODOVIARIO - ABC1D23 in one cell.
    EXPECT_EQ(p.line(1, 30), (Line{{30, "RODOVIARIO"}, {55, "EMBARCADOR LTDA"}, {90, "DEST 10"}}));
    EXPECT_EQ(p.line(1, 31), (Line{{92, "L-77"}}));
    EXPECT_EQ(p.line(1, 35), (Line{{50, "           Campo Grande,"}, {95, "14"}, {108, "Março"}, {134, "25"}}));

    EXPECT_EQ(p.at(2, 15, 8), QStringLiteral("ITEM 10"));
    for (int line = 16; line <= 23; ++line)
        EXPECT_EQ(p.line(2, line), (Line{{8, stars(128)}})) << line;
    // The last page must not carry CONTINUA..., which page 1 shows at this same place.
    EXPECT_FALSE(p.has(2, 26, 125));
}

TEST_F(CompactLayoutsTest, HarvelGuideAlternativePageHoldsTwelveRowsAndFootsAtLine49)
{
    auto f = hostForm(rows(12));
    f->LinhaInicialAlternativa = 7; // any non-zero value
    f->edVias().setValue(2);
    f->edit_data_emissao().setDate(QDate(2025, 1, 2));
    print(*f, ex_impressao_guia_transito_harvel);
    Pages p(f->RDprint1().document());

    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.refused(), 0);
    EXPECT_TRUE(p.line(1, 15).empty());
    EXPECT_EQ(p.line(1, 16), (Line{{8, "ITEM 1"}, {70, "        100,000"}, {90, "     1,00"}, {114, "CAIXA"}}));
    EXPECT_EQ(p.at(1, 27, 8), QStringLiteral("ITEM 12"));
    EXPECT_TRUE(p.line(1, 28).empty());
    EXPECT_EQ(p.line(1, 29), (Line{{32, "100 a 105"}, {63, "0"}, {70, "      7.800,000"}, {90, "   78,000"},
                                   {114, "0 GRAUS"}}));
    EXPECT_TRUE(p.line(1, 30).empty());
    // From here on the footer fields stand two lines apart, where the normal page prints them on
    // consecutive lines.
    EXPECT_EQ(p.line(1, 31), (Line{{27, "CAMPO GRANDE - MS"}, {98, "REMETENTE LTDA"}}));
    EXPECT_EQ(p.line(1, 33), (Line{{26, "BOA VISTA"}, {103, "CONS 1"}}));
    EXPECT_EQ(p.line(1, 35), (Line{{35, "BOA VISTA - S.I.F 1234"}, {102, "EMBARCADOR LTDA"}}));
    EXPECT_EQ(p.line(1, 37), (Line{{28, "RODOVIARIO - ABC1D23"}, {97, "DEST 12"}}));
    EXPECT_EQ(p.line(1, 39), (Line{{100, "L-77"}}));
    EXPECT_EQ(p.line(1, 41), (Line{{75, "02"}}));
    EXPECT_EQ(p.line(1, 49), (Line{{50, "           Campo Grande,"}, {92, "02"}, {103, "Janeiro"}, {134, "25"}}));
}

// Unlike the Harvel guide, this layout has to ignore LinhaInicialAlternativa. The loop value is
// also the index into captures, so it has to stay 0 or 1.
TEST_F(CompactLayoutsTest, LumbraGuidePrintsTheSamePageWhateverTheAlternativeLine)
{
    QString captures[2];
    for (int alternativa : {0, 1}) {
        auto f = hostForm(rows(12));
        f->LinhaInicialAlternativa = alternativa;
        print(*f, ex_impressao_guia_transito_lumbra_alimentos);
        captures[alternativa] = print::captureText(f->RDprint1().document());
        Pages p(f->RDprint1().document());
        ASSERT_EQ(p.pageCount(), 1);
        EXPECT_EQ(p.line(1, 12), (Line{{13, "ITEM 1"}, {75, "        100,000"}, {95, "     1,00"}, {119, "CAIXA"}}));
        EXPECT_EQ(p.at(1, 23, 13), QStringLiteral("ITEM 12"));
        EXPECT_EQ(p.line(1, 24), (Line{{33, "100 a 105"}, {64, "0"}, {75, "      7.800,000"}, {95, "   78,000"},
                                       {119, "0 GRAUS"}}));
        EXPECT_EQ(p.line(1, 25), (Line{{36, "CAMPO GRANDE - MS"}, {100, "REMETENTE LTDA"}}));
        EXPECT_EQ(p.line(1, 26), (Line{{34, "BOA VISTA"}, {104, "CONS 1"}}));
        EXPECT_EQ(p.line(1, 27), (Line{{44, "BOA VISTA - S.I.F 1234"}, {102, "EMBARCADOR LTDA"}}));
        EXPECT_EQ(p.line(1, 28), (Line{{36, "RODOVIARIO - ABC1D23"}, {97, "DEST 12"}}));
        EXPECT_EQ(p.line(1, 29), (Line{{101, "L-77"}}));
        EXPECT_EQ(p.line(1, 33), (Line{{38, "           Campo Grande,"}, {84, "14"}, {95, "Março"}, {132, "25"}}));
    }
    // Comparing the whole captures also covers lines that have no expectation of their own above.
    EXPECT_EQ(captures[0], captures[1]);

    // With the transfer split the brand is the split edit at column 30.
    auto g = hostForm(rows(1));
    g->CheckBox2().setChecked(true);
    g->edtMarca().setText(QStringLiteral("MARCA SPLIT"));
    print(*g, ex_impressao_guia_transito_lumbra_alimentos);
    Pages q(g->RDprint1().document());
    // Only the brand cell moves, from column 34 to 30; the consignee stays at column 104, split or
    // not.
    EXPECT_EQ(q.line(1, 26), (Line{{30, "MARCA SPLIT"}, {104, "CONS 1"}}));
}

TEST_F(CompactLayoutsTest, MarquenFooterAndItemRow)
{
    struct Case {
        Export e;
        const char *metodo;
        QString quantidade;
        QString origem;
    } cases[] = {
        {ex_impressao_certificado_sanitario_marquen, "METODO_A", QStringLiteral("        1,00"), QString()},
        {ex_impressao_certificado_sanitario_marquen, "METODO_C", QStringLiteral("        1,00"),
         QStringLiteral("BOA VISTA - S.I.F 1234")},
        {ex_impressao_guia_transito_marquen, "METODO_A", QStringLiteral("     1,00"), QString()},
    };
    for (const Case &c : cases) {
        setMetodo(QString::fromLatin1(c.metodo));
        auto f = hostForm(rows(1));
        f->edVias().setValue(3);
        f->AdrockDateTimeEdit3().setTime(QTime(6, 7, 8));
        print(*f, c.e);
        Pages p(f->RDprint1().document());
        ASSERT_EQ(p.pageCount(), 1);
        EXPECT_EQ(p.refused(), 0);
        EXPECT_EQ(p.line(1, 15), (Line{{7, "ITEM 1"}, {93, "        100,000"}, {113, c.quantidade}, {130, "CAIXA"}}));
        for (int line = 16; line <= 36; ++line)
            EXPECT_EQ(p.line(1, line), (Line{{7, stars(150)}})) << line;
        EXPECT_TRUE(p.line(1, 37).empty());
        // Only the weight total is printed.
        EXPECT_EQ(p.line(1, 38), (Line{{20, "100 a 105"}, {78, "0"}, {93, "        100,000"}, {130, "0 GRAUS"}}));
        EXPECT_EQ(p.line(1, 41), (Line{{29, "CAMPO GRANDE - MS"}, {96, "REMETENTE LTDA"}}));
        EXPECT_EQ(p.line(1, 42), (Line{{28, "BOA VISTA"}, {98, "CONS 1"}}));
        Line linha43 = {{95, "EMBARCADOR LTDA"}};
        // The expected line is compared in column order, so the cell at column 35 has to go in
        // front of the one at 95.
        if (!c.origem.isEmpty())
            linha43.insert(linha43.begin(), {35, c.origem});
        EXPECT_EQ(p.line(1, 43), linha43) << c.metodo;
        EXPECT_EQ(p.line(1, 44), (Line{{28, "CAMINHAO ABC1D23"}, {93, "DEST 1"}}));
        EXPECT_EQ(p.line(1, 45), (Line{{43, "06:07:08"}}));
        EXPECT_EQ(p.line(1, 46), (Line{{25, "L-77"}}));
        EXPECT_EQ(p.line(1, 47), (Line{{94, "03"}}));
        EXPECT_EQ(p.line(1, 51), (Line{{67, "            Campo Grande"}, {115, "14"}, {124, "Março"}, {152, "2025"}}));
        EXPECT_EQ(p.flags(1, 51, 152), 16);
    }
}

TEST_F(CompactLayoutsTest, MarquenPageBreaksWithAndWithoutValidityLines)
{
    struct Case {
        Export e;
        bool validade;
        int linhas;
        int ultimaLinhaPagina1; // the last item row on page 1
        int linhaContinua;
        std::vector<int> linhasPagina2;
    } cases[] = {
        // 23 rows: the certificate holds 22, the guide 21.
        {ex_impressao_certificado_sanitario_marquen, false, 23, 36, 36, {15}},
        {ex_impressao_guia_transito_marquen, false, 23, 35, 36, {15, 16}},
        // Two lines a row: 11 rows a page, the validity lines on 16 to 36.
        {ex_impressao_certificado_sanitario_marquen, true, 12, 35, 36, {15}},
        {ex_impressao_guia_transito_marquen, true, 12, 35, 37, {15}},
    };
    for (const Case &c : cases) {
        std::vector<Linha> linhas = rows(c.linhas);
        // The padding of two blanks on each side must be trimmed in print. The text is set even
        // when CheckBox1 is off, so that the check for no validity line has something to catch.
        for (Linha &l : linhas)
            l.validade = QStringLiteral("  VAL %1  ").arg(l.descricao);
        auto f = hostForm(linhas);
        f->CheckBox1().setChecked(c.validade);
        print(*f, c.e);
        Pages p(f->RDprint1().document());
        // Rows on page 1 are derived from the table: 23 - 1 = 22 for the certificate, 23 - 2 = 21
        // for the guide, and 12 - 1 = 11 with validity lines. ITEM porPagina must then be the last
        // on page 1 and ITEM porPagina + 1 the first on page 2.
        const int porPagina = c.linhas - int(c.linhasPagina2.size());
        ASSERT_EQ(p.pageCount(), 2);
        EXPECT_EQ(p.at(1, c.ultimaLinhaPagina1, 7), QStringLiteral("ITEM %1").arg(porPagina)) << c.linhas;
        EXPECT_EQ(p.at(1, c.linhaContinua, 135), QStringLiteral("CONTINUA...")) << c.linhas;
        for (size_t i = 0; i < c.linhasPagina2.size(); ++i)
            EXPECT_EQ(p.at(2, c.linhasPagina2[i], 7), QStringLiteral("ITEM %1").arg(porPagina + 1 + int(i)));
        if (c.validade) {
            // Validity text and stars together make 150 characters: VAL ITEM 1 has 10 and gets
            // 140, VAL ITEM 11 has 11 and gets 139.
            EXPECT_EQ(p.at(1, 16, 7), QStringLiteral("VAL ITEM 1") + stars(140));
            EXPECT_EQ(p.at(1, 36, 7), QStringLiteral("VAL ITEM 11") + stars(139));
            EXPECT_EQ(p.at(2, 16, 7), QStringLiteral("VAL ITEM 12") + stars(139));
        } else {
            // Testing has() first means at() is asked only for a cell that exists.
            EXPECT_FALSE(p.has(1, 16, 7) && p.at(1, 16, 7).startsWith(QStringLiteral("VAL")));
        }
        // Every page ends with its footer.
        EXPECT_EQ(p.at(1, 38, 20), QStringLiteral("100 a 105"));
        EXPECT_EQ(p.at(2, 38, 20), QStringLiteral("100 a 105"));
    }
}

TEST_F(CompactLayoutsTest, MarquenObservationFromMemo1InLinesOf150)
{
    auto f = hostForm(rows(1));
    // These two texts are set so that the exact matches below fail if either is printed. The
    // Harvel certificate, by contrast, joins edObsGeral, Memo1 and DBMemo1 into one observation.
    f->edObsGeral().setText(QStringLiteral("NOT PRINTED"));
    f->DBMemo1().setText(QStringLiteral("NOT PRINTED EITHER"));
    f->Memo1().setText(QString(70, u'm') + QStringLiteral("\r\n") + QString(75, u'n'));
    print(*f, ex_impressao_certificado_sanitario_marquen);
    Pages p(f->RDprint1().document());
    // "OBS: " + 70 + one blank for the line break + 75 = 151 characters.
    EXPECT_EQ(p.at(1, 16, 7), QStringLiteral("OBS: ") + QString(70, u'm') + u' ' + QString(74, u'n'));
    // Character 151 wraps alone onto the next line, which is then filled with 149 stars up to the
    // width of 150.
    EXPECT_EQ(p.at(1, 17, 7), QStringLiteral("n") + stars(149));
    EXPECT_EQ(p.at(1, 18, 7), stars(150));
    EXPECT_EQ(p.pageCount(), 1);
}

} // namespace
