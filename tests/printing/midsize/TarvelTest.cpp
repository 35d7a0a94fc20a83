// The Tarvel and Tarvel_Para certificates and guides on the mid-size flow.
// Every expected page is written from the layouts' placement tables.
#include "MidsizeFixture.h"

#include "core/text/Rotinas.h"
#include "platform/db/DbError.h"

using namespace midsize_test;

namespace {

// Prints Tarvel and Tarvel_Para certificates and transit guides from fixture rows and compares the
// resulting pages, cell by cell, with expected ones. A cell is a line, a column and a text; the
// helpers build the item rows and each layout's footer, and the tests add the cells that move,
// such as the ruler, the temperature and the observation. The parts are joined out of page order,
// so they pass through ordenadas before the comparison. A test sets up the rows and the form's
// edits first, then prints. Where one test prints more than once, novoFormulario comes before the
// next setup.
const QString Regua73 = QString(73, u'*');
const QString Regua74 = QString(74, u'*');

// Item rows "ITEM first".."ITEM last" from a line, at four columns.
Cells itens(int first, int last, int line, const int (&col)[4], int larguraQtde)
{
    Cells c;
    for (int i = first; i <= last; ++i, ++line) {
        c.emplace_back(line, col[0], QStringLiteral("ITEM %1").arg(i));
        // The totals expected below fit a weight of 100 × i + 0,5 and a quantity of i for item i.
        // Items 1 to 10 thus give 5.500 + 5 = 5.505,000 and 55,00.
        c.emplace_back(line, col[1], pesoItem(i));
        c.emplace_back(line, col[2], QString::number(i) + QStringLiteral(",00"));
        // The quantity is padded on the left to the layout's field width: at width 10, "1,00" gets
        // six leading blanks. Certificates use 10 and guides 9, and the blanks are part of the
        // compared text.
        std::get<2>(c.back()) = std::get<2>(c.back()).rightJustified(larguraQtde, u' ');
        c.emplace_back(line, col[3], QStringLiteral("CAIXA"));
    }
    return c;
}

// ---- Tarvel certificate

// The Tarvel certificate's footer; totals only in the final footer.
Cells rodapeTarvel(const QString &totalPeso = {}, const QString &totalQtde = {})
{
    // The temperature is left out here because its line depends on how many items and observation
    // lines come before it; each test adds it where it expects it.
    Cells c = {
        {25, 22, QStringLiteral("5001")},
        {25, 52, QStringLiteral("0")},
        {27, 90, QStringLiteral("4321 - FRIGORIFICO UM")},
        {28, 28, QStringLiteral("BOI BOM - S.I.F.: 4321")},
        {28, 90, QStringLiteral("CLIENTE ALFA")},
        {29, 35, QStringLiteral("ESTAB 9")},
        {29, 90, QStringLiteral("4321 - FRIGORIFICO UM")},
        {30, 52, QStringLiteral("ABC1D23")},
        {30, 90, QStringLiteral("SANTOS - SP")},
        {31, 90, QStringLiteral("L-77")},
        {35, 54, QStringLiteral("CAMPO GRANDE - MS")},
        {35, 92, QStringLiteral("07")},
        {35, 102, QStringLiteral("Fevereiro")},
        {35, 132, QStringLiteral("25")},
    };
    // The test is for a null string, which is what the default argument gives. An empty but
    // non-null weight would still add both cells. The quantity is not tested, so pass both totals
    // or neither.
    if (!totalPeso.isNull()) {
        c.emplace_back(25, 68, totalPeso);
        c.emplace_back(25, 92, totalQtde);
    }
    return c;
}

constexpr int ColTarvel[4] = {6, 68, 92, 110};

class TarvelTest : public MidsizeTest {};

TEST_F(TarvelTest, CertificateTenRowsFillOnePageWithTheTemperatureOnTheFirstFooterLine)
{
    rows(linhas(10));
    const auto &doc = imprime(ImprimeCertificadoSanitarioTarvel, f->RDprint1());
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 10, 15, ColTarvel, 10)
                                        + Cells{{25, 6, QStringLiteral("Temp.: 0 GRAUS")}}
                                        + rodapeTarvel(peso("5.505,000"), qtde("55,00", 10))));
    EXPECT_EQ(flagsEm(doc, 1, 35, 54), 16);
    EXPECT_EQ(flagsEm(doc, 1, 35, 102), 16);
    EXPECT_EQ(flagsEm(doc, 1, 25, 68), 64);
    // The layout printed at pitch code 3 and gave the host its own setting back.
    EXPECT_EQ(doc.cells.first().gridPitch, print::Pitch::Cpi17);
    EXPECT_EQ(f->RDprint1().FonteTamanhoPadrao(), int(print::Pitch::Cpi17));
    EXPECT_EQ(f->RDprint2().FonteTamanhoPadrao(), int(print::Pitch::Cpi10));
}

TEST_F(TarvelTest, CertificateElevenRowsContinueWithTheLastPagesTotalsOnly)
{
    rows(linhas(11));
    // Three copies, a time and a new date are set here. They should appear on both pages as "03",
    // "07:05:09" with its leading zeros, and day "01" of "Dezembro"; the year stays "25".
    f->edVias().setValue(3);
    f->AdrockDateTimeEdit3().setTime(QTime(7, 5, 9));
    f->edit_data_emissao().setDate(QDate(2025, 12, 1));
    const auto &doc = imprime(ImprimeCertificadoSanitarioTarvel, f->RDprint1());
    ASSERT_EQ(doc.pageCount, 2);

    // Takes the footer by value, rewrites the day and month cells found by their position, and
    // adds the time and copies cells. Moving either date cell in rodapeTarvel means changing the
    // positions here too, or the old texts stay in.
    auto ajusta = [](Cells c) {
        for (Cell &x : c) {
            if (std::get<0>(x) == 35 && std::get<1>(x) == 92) std::get<2>(x) = QStringLiteral("01");
            if (std::get<0>(x) == 35 && std::get<1>(x) == 102) std::get<2>(x) = QStringLiteral("Dezembro");
        }
        return c + Cells{{31, 35, QStringLiteral("07:05:09")}, {33, 71, QStringLiteral("03")}};
    };
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 10, 15, ColTarvel, 10) + ajusta(rodapeTarvel())
                                        + Cells{{24, 124, QStringLiteral("CONTINUA...")}}));
    // The totals cover item 11 alone: 1.100,500 and 11,00, not the running sum of 6.605,500 and
    // 66,00.
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(11, 11, 15, ColTarvel, 10)
                                        + Cells{{16, 6, Regua73}, {17, 6, QStringLiteral("Temp.: 0 GRAUS")}}
                                        + ajusta(rodapeTarvel(peso("1.100,500"), qtde("11,00", 10)))));
    EXPECT_EQ(flagsEm(doc, 2, 16, 6), 16);
}

TEST_F(TarvelTest, CertificateEmptyQueryPrintsZeroTotals)
{
    rows({});
    f->edit_data_emissao().setDate(QDate(2025, 2, 7));
    const auto &doc = imprime(ImprimeCertificadoSanitarioTarvel, f->RDprint1());
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(Cells{
                                  {15, 6, QStringLiteral("Temp.: 0 GRAUS")},
                                  {25, 52, QStringLiteral("0")},
                                  {25, 68, peso("0,000")},
                                  {25, 92, qtde("0,00", 10)},
                                  {27, 90, QStringLiteral(" - ")},
                                  {28, 28, QStringLiteral(" - S.I.F.: ")},
                                  {29, 90, QStringLiteral(" - ")},
                                  {35, 92, QStringLiteral("07")},
                                  {35, 102, QStringLiteral("Fevereiro")},
                                  {35, 132, QStringLiteral("25")},
                              }));
}

// Tarvel cuts the observation into as many pieces as it needs; Tarvel_Para
// prints at most three.
TEST_F(TarvelTest, ObservationPiecesOfBothCertificates)
{
    const QString abc = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The repeated alphabet makes a wrong cut visible. A piece starts 126 letters after the one
    // before, and 126 is 4 × 26 + 22, so the second starts with W and not A. Twenty repeats give
    // 520 letters, enough for the longest case of 400.
    auto texto = [&](int n) { return abc.repeated(20).left(n); };
    struct Caso {
        bool tarvel;
        int tamanho;
        std::vector<int> pedacos; // lengths of the printed pieces
    };
    // Pieces are 126 characters long: 300 gives 126 + 126 + 48. A text of one character prints no
    // piece, yet a last piece of one character does print, as for 127. With three pieces at most,
    // Tarvel_Para prints 378 characters, so 383 loses 5 and 400 loses 22.
    const Caso casos[] = {
        {true, 300, {126, 126, 48}}, {true, 127, {126, 1}}, {true, 1, {}},  {true, 2, {2}},
        {false, 127, {126, 1}},      {false, 253, {126, 126, 1}},          {false, 383, {126, 126, 126}},
        {false, 1, {}},              {false, 400, {126, 126, 126}},
    };
    for (const Caso &c : casos) {
        // Each case starts from a new form, so the memo of the case before can't affect it. The
        // print component is fetched after this call for the same reason.
        novoFormulario();
        rows(linhas(1));
        f->Memo1().setText(texto(c.tamanho));
        print::PrintComponent &rd = c.tarvel ? f->RDprint1() : f->RDprint2();
        const auto &doc = c.tarvel ? imprime(ImprimeCertificadoSanitarioTarvel, rd)
                                   : imprime(ImprimeCertificadoSanitarioTarvelPara, rd);
        const int col = c.tarvel ? 6 : 4;
        // Line 15 the item, 16 the ruler, then the pieces, then the temperature.
        int line = 17;
        int inicio = 0;
        for (int n : c.pedacos) {
            EXPECT_EQ(Pages(doc).at(1, line, col), texto(c.tamanho).mid(inicio, n)) << c.tamanho << " line " << line;
            inicio += 126;
            ++line;
        }
        // This also proves that no further piece was printed: after three pieces on 17 to 19 the
        // temperature must be on 20, and with no piece it must be on 17.
        EXPECT_EQ(Pages(doc).at(1, line, col), QStringLiteral("Temp.: 0 GRAUS")) << c.tamanho;
        EXPECT_EQ(Pages(doc).at(1, 16, col), Regua73);
    }
}

// ---- Tarvel_Para certificate

Cells rodapePara(const QString &totalPeso, const QString &totalQtde)
{
    // Unlike the Tarvel footer, this one has totals on each page, a four-digit year, and neither
    // the brand text nor the place of origin.
    return {
        {30, 23, QStringLiteral("5001")},
        {30, 53, QStringLiteral("0")},
        {30, 66, totalPeso},
        {30, 85, totalQtde},
        {32, 88, QStringLiteral("4321 - FRIGORIFICO UM")},
        {33, 88, QStringLiteral("CLIENTE ALFA")},
        {34, 36, QStringLiteral("ESTAB 9")},
        {34, 88, QStringLiteral("4321 - FRIGORIFICO UM")},
        {35, 50, QStringLiteral("ABC1D23")},
        {35, 88, QStringLiteral("SANTOS - SP")},
        {36, 88, QStringLiteral("L-77")},
        {40, 75, QStringLiteral("07")},
        {40, 98, QStringLiteral("Fevereiro")},
        {40, 125, QStringLiteral("2025")},
    };
}

constexpr int ColPara[4] = {4, 66, 85, 108};

TEST_F(TarvelTest, ParaCertificateFullPageAndObservationBreakBeforeTheRuler)
{
    rows(linhas(14));
    pedidos(QStringLiteral("MANTER REFRIGERADO"));
    const auto &doc = imprime(ImprimeCertificadoSanitarioTarvelPara, f->RDprint2());
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 14, 15, ColPara, 10) + rodapePara(peso("10.507,000"), qtde("105,00", 10))
                                        + Cells{{28, 122, QStringLiteral("CONTINUA...")}}));
    // Page 2: only the observation, the temperature and a footer with zero totals.
    EXPECT_EQ(pagina(doc, 2), ordenadas(Cells{{15, 4, QStringLiteral("MANTER REFRIGERADO")},
                                              {16, 4, QStringLiteral("Temp.: 0 GRAUS")}}
                                        + rodapePara(peso("0,000"), qtde("0,00", 10))));
}

TEST_F(TarvelTest, ParaCertificateFullPageWithoutObservationPutsTheTemperatureRightBelowTheItems)
{
    rows(linhas(14));
    const auto &doc = imprime(ImprimeCertificadoSanitarioTarvelPara, f->RDprint2());
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 14, 15, ColPara, 10) + Cells{{29, 4, QStringLiteral("Temp.: 0 GRAUS")}}
                                        + rodapePara(peso("10.507,000"), qtde("105,00", 10))));
}

TEST_F(TarvelTest, CertificateTextsFromTheEditsAndTheTransferSplit)
{
    rows(linhas(1));
    f->edit_remetente().setText(QStringLiteral("REMETENTE EDIT"));
    f->edit_consignatario().setText(QStringLiteral("  CONSIG EDIT  "));
    // The split takes precedence over the sender edit even when its own edits are empty, so those
    // cells vanish instead of falling back to the row. The consignee still comes from its edit,
    // with the outer blanks removed.
    f->CheckBox2().setChecked(true); // split edits left empty
    const auto &doc = imprime(ImprimeCertificadoSanitarioTarvel, f->RDprint1());
    Pages p(doc);
    EXPECT_FALSE(p.has(1, 27, 90)); // the empty split sender replaces the text
    EXPECT_EQ(p.at(1, 28, 90), QStringLiteral("CONSIG EDIT"));
    EXPECT_FALSE(p.has(1, 28, 28));
    EXPECT_FALSE(p.has(1, 29, 35));
    EXPECT_FALSE(p.has(1, 29, 90));
    EXPECT_FALSE(p.has(1, 35, 54));

    novoFormulario();
    rows(linhas(1));
    f->edit_remetente().setText(QStringLiteral("REMETENTE EDIT"));
    const auto &doc2 = imprime(ImprimeCertificadoSanitarioTarvel, f->RDprint1());
    // The shipper is the row's sender behind the inspection number, not EMBARCADOR.
    EXPECT_EQ(Pages(doc2).at(1, 27, 90), QStringLiteral("4321 - REMETENTE EDIT"));
    EXPECT_EQ(Pages(doc2).at(1, 29, 90), QStringLiteral("4321 - FRIGORIFICO UM"));
}

// ---- Tarvel guides

Cells rodapeGuia(const QString &totalPeso, const QString &totalQtde)
{
    return {
        {25, 22, QStringLiteral("5001")},
        {25, 52, QStringLiteral("0")},
        {25, 70, totalPeso},
        {25, 90, totalQtde},
        {25, 110, QStringLiteral("Temp.: 0 GRAUS")},
        {27, 90, QStringLiteral("4321 - FRIGORIFICO UM")},
        {28, 25, QStringLiteral("BOI BOM - S.I.F.: 4321")},
        {28, 90, QStringLiteral("CLIENTE ALFA")},
        {29, 35, QStringLiteral("ESTAB 9")},
        {29, 90, QStringLiteral("4321 - EMBARCADORA UM")},
        {30, 50, QStringLiteral("ABC1D23")},
        {30, 90, QStringLiteral("SANTOS - SP")},
        {31, 90, QStringLiteral("L-77 / S.I.F 1234")},
        {35, 54, QStringLiteral("CAMPO GRANDE - MS")},
        {35, 91, QStringLiteral("07")},
        {35, 103, QStringLiteral("Fevereiro")},
        {35, 132, QStringLiteral("25")},
    };
}

constexpr int ColGuia[4] = {6, 70, 90, 110};

// The observation lines of the Tarvel guide: "OBS:" at 6, the text at 12.
Cells memoGuia(const QStringList &linhasMemo, int line, bool rotulo)
{
    Cells c;
    for (int i = 0; i < linhasMemo.size(); ++i, ++line) {
        // The label goes on the first line of the given list only. A memo that runs over two pages
        // needs one call per page, each with rotulo set, to get the label on both.
        if (i == 0 && rotulo)
            c.emplace_back(line, 6, QStringLiteral("OBS:"));
        // Each memo line is printed with one blank before it, so the comparison needs it too.
        c.emplace_back(line, 12, u' ' + linhasMemo.at(i));
    }
    return c;
}

TEST_F(TarvelTest, GuideElevenLineMemoRunsOverTwoPagesWithObsRepeated)
{
    rows(linhas(3));
    QStringList memo;
    for (int i = 1; i <= 11; ++i)
        memo << QStringLiteral("LINHA%1").arg(i);
    f->Memo1().setLines(memo);
    const auto &doc = imprime(ImprimeGuiaTransitoTarvel, f->RDprint2());
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 3, 15, ColGuia, 9) + Cells{{18, 6, Regua74}}
                                        + memoGuia(memo.mid(0, 6), 19, true)
                                        + rodapeGuia(peso("601,500"), qtde("6,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(memoGuia(memo.mid(6), 15, true) + rodapeGuia(peso("0,000"), qtde("0,00"))));
    EXPECT_EQ(flagsEm(doc, 1, 19, 6), 64);
    EXPECT_EQ(f->Memo1().Lines(), memo);
}

TEST_F(TarvelTest, GuideJoinsTheOrderObservationIntoTheMemoOnlyWhilePrinting)
{
    rows(linhas(1, {{QStringLiteral("OBSERVACAO_CERTIFICADO"), QStringLiteral("Z")}}));
    const auto &doc = imprime(ImprimeGuiaTransitoTarvel, f->RDprint2());
    // Ruler on 16, then one observation line: the letter, not widened.
    EXPECT_EQ(Pages(doc).at(1, 16, 6), Regua74);
    EXPECT_EQ(Pages(doc).at(1, 17, 6), QStringLiteral("OBS:"));
    EXPECT_EQ(Pages(doc).at(1, 17, 12), QStringLiteral(" Z"));
    EXPECT_TRUE(f->Memo1().Lines().isEmpty());

    // With a memo of its own the observation follows the memo's text.
    novoFormulario();
    rows(linhas(1, {{QStringLiteral("OBSERVACAO_CERTIFICADO"), QStringLiteral("DO PEDIDO")}}));
    f->Memo1().setLines({QStringLiteral(" DA CARGA "), QString()});
    const auto &doc2 = imprime(ImprimeGuiaTransitoTarvel, f->RDprint2());
    EXPECT_EQ(Pages(doc2).at(1, 17, 12), u' ' + core::JustificaTexto(QStringLiteral("DA CARGA DO PEDIDO"), 72));
    EXPECT_FALSE(Pages(doc2).has(1, 18, 12));
    EXPECT_EQ(f->Memo1().Lines(), (QStringList{QStringLiteral(" DA CARGA "), QString()}));
}

TEST_F(TarvelTest, GuideMemoLineLongerThanTheWidthIsCutAndTheMemoComesBackAfterAnError)
{
    rows(linhas(1));
    const QString longa = QString(80, u'M');
    f->Memo1().setLarguraQuebra(0);
    f->Memo1().setLines({QStringLiteral("curta"), longa});
    const auto &doc = imprime(ImprimeGuiaTransitoTarvel, f->RDprint2());
    // The ruler is on 16 and "curta" on 17, so the long line is on 18. Of its 80 characters the
    // first 72 are printed there, after the usual blank.
    EXPECT_EQ(Pages(doc).at(1, 18, 12), u' ' + longa.left(72));

    // An error while printing (a column the footer reads is missing) still
    // gives the operator's memo back exactly.
    novoFormulario();
    // The table lacks the SIF column, which makes the print fail. The order observation is filled
    // in so that there is something to join to the memo; without it, the check that the memo comes
    // back would prove little.
    f->setQ_Relatorio(tabela(linhas(1, {{QStringLiteral("OBSERVACAO_CERTIFICADO"), QStringLiteral("DO PEDIDO")}}),
                             {QStringLiteral("SIF")}));
    f->Memo1().setLines({QStringLiteral("  com brancos  ")});
    TF_CertificadoInspecao *v = f.get();
    EXPECT_THROW(ImprimeGuiaTransitoTarvel(&v), kolva::db::DbError);
    EXPECT_EQ(f->Memo1().Lines(), QStringList{QStringLiteral("  com brancos  ")});
    EXPECT_EQ(f->RDprint2().FonteTamanhoPadrao(), int(print::Pitch::Cpi10));
}

TEST_F(TarvelTest, ParaGuideFifteenRowsPutTheLastOnPageTwoWithTheRuler)
{
    rows(linhas(15));
    const auto &doc = imprime(ImprimeGuiaTransitoTarvelPara, f->RDprint2());
    ASSERT_EQ(doc.pageCount, 2);
    const Cells rodape1 = {
        {30, 23, QStringLiteral("5001")}, {30, 53, QStringLiteral("0")},
        {30, 66, peso("10.507,000")},     {30, 85, qtde("105,00", 10)},
        {30, 108, QStringLiteral("Temp.: 0 GRAUS")},
        {32, 88, QStringLiteral("4321 - FRIGORIFICO UM")},
        {33, 88, QStringLiteral("CLIENTE ALFA")},
        {34, 90, QStringLiteral("4321 - EMBARCADORA UM")},
        {35, 50, QStringLiteral("ABC1D23")},  {35, 88, QStringLiteral("SANTOS - SP")},
        {36, 88, QStringLiteral("L-77 / S.I.F 1234")},
        {40, 75, QStringLiteral("07")}, {40, 98, QStringLiteral("Fevereiro")}, {40, 125, QStringLiteral("2025")},
    };
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 14, 15, ColPara, 9) + rodape1));
    Cells rodape2 = rodape1;
    // Indexes 2 and 3 are the weight and quantity cells of rodape1, so the order of that list
    // matters. Page 2 counts item 15 alone: 1.500,500 and 15,00.
    std::get<2>(rodape2[2]) = peso("1.500,500");
    std::get<2>(rodape2[3]) = qtde("15,00", 10);
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(15, 15, 15, ColPara, 9) + Cells{{16, 4, Regua74}} + rodape2));
}

} // namespace
