// The Sandrel certificate and the Brandol, Tolvane, DrelvaNorte and Drelva
// guides. Expected cells are written from the layouts' placement tables.
#include "MidsizeFixture.h"

#include "core/text/Rotinas.h"
#include "printing/compact/CertificadoSanitarioPevrio.h"
#include "printing/midsize/MemoExibido.h"

using namespace midsize_test;

namespace {

// Each test starts with the fresh form that MidsizeTest::SetUp builds. A test that prints several
// times with different settings has to call novoFormulario() itself, or flags, edits and rows of
// the earlier print stay on the form.
class GuiasCertificadosTest : public MidsizeTest {};

TEST_F(GuiasCertificadosTest, SandrelElevenItemsOwnPageSizeAndNoTotals)
{
    // Only row 1 carries the overlong texts. Its description must be cut from 60 to 50 characters,
    // while the footer compared on page 2 still shows the ordinary city of the later rows.
    std::vector<Valores> r = linhas(11);
    r[0][QStringLiteral("DESCRICAO")] = QString(60, u'D');
    r[0][QStringLiteral("PONTO_EMBARQUE")] = QStringLiteral("CIDADE COM NOME LONGO DEMAIS - MS");
    rows(r);
    f->edit_data_emissao().setDate(QDate(2025, 6, 2));
    const auto &doc = imprime(ImprimeCertificadoSanitarioSandrel, f->RDprint1());
    ASSERT_EQ(doc.pageCount, 2);
    Pages p(doc);
    EXPECT_EQ(p.at(1, 12, 4), QString(50, u'D'));
    // Weights here are 10 wide and quantities 7, so the texts are spelled out: peso() pads to 15
    // and qtde() to 9 by default.
    EXPECT_EQ(p.at(1, 12, 55), QStringLiteral("   100,500"));
    EXPECT_EQ(p.at(1, 12, 66), QStringLiteral("   1,00"));
    EXPECT_EQ(p.at(1, 12, 78), QStringLiteral("CAIXA"));
    EXPECT_EQ(p.at(1, 21, 4), QStringLiteral("ITEM 10"));
    EXPECT_EQ(p.at(1, 22, 4), QStringLiteral("CONTINUA..."));
    // The footer mixes sources: the rows give consignee, plate, seal and destination, Q_Empresa
    // gives the company name, and the edit's 2 June 2025 is split into "02", "Junho" and "25".
    const Cells rodape = {
        {24, 12, QStringLiteral("5001")}, {24, 45, QStringLiteral("0")}, {24, 75, QStringLiteral("0 GRAUS")},
        {26, 18, QStringLiteral("FRIGORIFICO UM")}, {26, 56, QStringLiteral("CLIENTE ALFA")},
        {27, 17, QStringLiteral("SANDREL - SIF 1234")}, {28, 23, QStringLiteral("SANDREL")},
        {28, 56, QStringLiteral("FRIGORIFICO UM LTDA")}, {29, 18, QStringLiteral("ABC1D23")},
        {29, 53, QStringLiteral("SANTOS - SP")}, {31, 13, QStringLiteral("L-77")},
        {34, 47, QStringLiteral("CAMPO GRANDE - MS")}, {34, 66, QStringLiteral("02")},
        {34, 71, QStringLiteral("Junho")}, {34, 89, QStringLiteral("25")},
    };
    // Item 11 weighs 100 * 11 + 0,5, printed as " 1.100,500". The whole page is compared, so an
    // extra cell such as a totals line would fail the test, which spot checks with at() would not
    // notice.
    Cells pagina2 = Cells{{12, 4, QStringLiteral("ITEM 11")}, {12, 55, QStringLiteral(" 1.100,500")},
                          {12, 66, QStringLiteral("  11,00")}, {12, 78, QStringLiteral("CAIXA")},
                          {13, 3, QString(90, u'*')}} + rodape;
    EXPECT_EQ(pagina(doc, 2), ordenadas(pagina2));
    EXPECT_EQ(flagsEm(doc, 1, 34, 47), 64);
    EXPECT_EQ(p.refused(), 0);
    // The page was 94 columns of pitch code 1 while it printed; the host's
    // settings are back afterwards.
    EXPECT_EQ(doc.cells.first().gridPitch, print::Pitch::Cpi10);
    // These are read from the component, whose settings have been put back, whereas the cells in
    // the document keep the pitch they were printed with.
    EXPECT_EQ(f->RDprint1().TamanhoQteColunas(), 136);
    EXPECT_EQ(f->RDprint1().TamanhoQteLinhas(), 44);
    EXPECT_EQ(f->RDprint1().FonteTamanhoPadrao(), int(print::Pitch::Cpi17));
}

// Both layouts share RDprint1. If the narrower width of the first print stayed in force, the
// second could not place its cells beyond column 94, and the cell at column 130 shows that it
// does.
TEST_F(GuiasCertificadosTest, SandrelThenPevrioOnTheSameComponentKeepsEveryPevrioCell)
{
    addOrder(10, 1, {1});
    selectOrders({10});
    rows(linhas(2));
    imprime(ImprimeCertificadoSanitarioSandrel, f->RDprint1());

    printing_test::Linha l;
    l.descricao = QStringLiteral("PICANHA");
    f->setQ_Relatorio(relatorio({l}));
    auto sif = std::make_unique<db::Query>(dataBase);
    sif->sql() << "SELECT DISTINCT LE.CODIGO_SIF SIF FROM KOLVA_PCP.LOTE_ENTRADA LE";
    f->setQ_SIF(std::move(sif));
    // imprime() ends the report, and only novoFormulario() opens one, so a second print on the
    // same form needs the report opened again.
    f->RDprint1().openReport();
    const auto &doc = imprime(ImprimeCertificadoSanitarioPevrio, f->RDprint1());
    Pages p(doc);
    EXPECT_EQ(p.refused(), 0);
    EXPECT_EQ(p.at(1, 35, 130), QStringLiteral("25")); // beyond column 94
    EXPECT_EQ(p.at(1, 25, 109), QStringLiteral("0 GRAUS"));
}

// The issue date of the three layouts that ask the company's billing date.
TEST_F(GuiasCertificadosTest, BillingDateFallbacks)
{
    // Three states of the table behind the billing date: a row with a date, a table without rows,
    // and no table at all, so that asking for the date fails.
    enum class Funcao { Data, SemData, Falha };
    struct Caso {
        const char *layout;
        bool edit;
        Funcao funcao;
        QString dia, mes;
    };
    // Each source has its own date, so the result tells which one was used: 20 January is the
    // table's, 2 June the edit's, 7 February the row's DATA_EMISSAO and 14 March the current day
    // of the tests. The first case pairs a filled edit with the failing table to show that the
    // edit is enough by itself.
    const Caso casos[] = {
        {"Sandrel", true, Funcao::Falha, QStringLiteral("02"), QStringLiteral("Junho")},
        {"Sandrel", false, Funcao::Data, QStringLiteral("20"), QStringLiteral("Janeiro")},
        {"Sandrel", false, Funcao::SemData, QStringLiteral("14"), QStringLiteral("Março")},
        {"Sandrel", false, Funcao::Falha, QStringLiteral("14"), QStringLiteral("Março")},
        {"Brandol", true, Funcao::Data, QStringLiteral("02"), QStringLiteral("Junho")},
        {"Brandol", false, Funcao::Data, QStringLiteral("20"), QStringLiteral("Janeiro")},
        {"Brandol", false, Funcao::SemData, QStringLiteral("14"), QStringLiteral("Março")},
        {"Brandol", false, Funcao::Falha, QStringLiteral("14"), QStringLiteral("Março")},
        // Tolvane never reads the edit; once the function answers it takes
        // the first row's issue date.
        {"Tolvane", true, Funcao::Data, QStringLiteral("07"), QStringLiteral("Fevereiro")},
        {"Tolvane", false, Funcao::SemData, QStringLiteral("07"), QStringLiteral("Fevereiro")},
        {"Tolvane", false, Funcao::Falha, QStringLiteral("14"), QStringLiteral("Março")},
    };
    for (const Caso &c : casos) {
        const QString layout = QString::fromLatin1(c.layout);
        // The database outlives the form within a test, so each case first removes the table left
        // by the one before. IF EXISTS covers a case that follows Falha, which left none.
        exec("DROP TABLE IF EXISTS KOLVA_VEN.PARAMETRO_FATURAMENTO");
        if (c.funcao != Funcao::Falha)
            exec("CREATE TABLE KOLVA_VEN.PARAMETRO_FATURAMENTO (CODIGO_EMPRESA NUMBER(10) PRIMARY KEY, DATA_FATURAMENTO DATE)");
        if (c.funcao == Funcao::Data)
            exec("INSERT INTO KOLVA_VEN.PARAMETRO_FATURAMENTO VALUES (1, '2025-01-20')");
        // This replaces the form, so it must come before the rows and the edit are set, and before
        // rd is pointed at one of its components; a pointer taken earlier would dangle.
        novoFormulario();
        rows(linhas(1));
        if (c.edit)
            f->edit_data_emissao().setDate(QDate(2025, 6, 2));
        int linha = 0, colDia = 0, colMes = 0;
        print::PrintComponent *rd = &f->RDprint2();
        if (layout == QLatin1String("Sandrel")) {
            rd = &f->RDprint1();
            imprime(ImprimeCertificadoSanitarioSandrel, *rd);
            linha = 34, colDia = 66, colMes = 71;
        } else if (layout == QLatin1String("Brandol")) {
            imprime(ImprimeGuiaTransitoBrandol, *rd);
            linha = 54, colDia = 97, colMes = 107;
        } else {
            imprime(ImprimeGuiaTransitoTolvane, *rd);
            linha = 35, colDia = 88, colMes = 99;
        }
        Pages p(rd->document());
        // The message identifies the case: "Brandol 2 0" is Brandol with Falha and no edit.
        EXPECT_EQ(p.at(1, linha, colDia), c.dia) << c.layout << ' ' << int(c.funcao) << ' ' << c.edit;
        EXPECT_EQ(p.at(1, linha, colMes), c.mes) << c.layout << ' ' << int(c.funcao) << ' ' << c.edit;
    }
}

TEST_F(GuiasCertificadosTest, SandrelAndBrandolPrintDiversosWhenTheFormDecidedSo)
{
    for (bool brandol : {false, true}) {
        novoFormulario();
        rows(linhas(2));
        f->edit_data_emissao().setDate(QDate(2025, 6, 2));
        // The rows name "CLIENTE ALFA" and "SANTOS - SP", so "DIVERSOS" in the consignee and
        // destination cells can come only from the form's decision, not from the data.
        f->ImprimeDiversos = true;
        f->DiversosVerificado = true;
        print::PrintComponent &rd = brandol ? f->RDprint2() : f->RDprint1();
        const auto &doc = brandol ? imprime(ImprimeGuiaTransitoBrandol, rd) : imprime(ImprimeCertificadoSanitarioSandrel, rd);
        Pages p(doc);
        if (brandol) {
            EXPECT_EQ(p.at(1, 44, 88), QStringLiteral("DIVERSOS"));
            EXPECT_EQ(p.at(1, 48, 84), QStringLiteral("DIVERSOS"));
            // The next print decides afresh.
            EXPECT_FALSE(f->ImprimeDiversos);
            EXPECT_FALSE(f->DiversosVerificado);
        } else {
            EXPECT_EQ(p.at(1, 26, 56), QStringLiteral("DIVERSOS"));
            EXPECT_EQ(p.at(1, 29, 53), QStringLiteral("DIVERSOS"));
            // Unlike Brandol, Sandrel leaves the decision on the form after printing.
            EXPECT_TRUE(f->ImprimeDiversos);
        }
    }
}

TEST_F(GuiasCertificadosTest, BrandolTwentyItemsVolumesAndItsPageSettingsGoBack)
{
    std::vector<Valores> r = linhas(20);
    // Only the last row loses its seal. It is alone on page 2, so the empty seal cell can be
    // checked there.
    r[19][QStringLiteral("NUMERO_LACRE")] = QString();
    rows(r);
    f->edit_data_emissao().setDate(QDate(2025, 6, 2));
    f->Memo1().setLines({QStringLiteral("  CARGA  "), QString()});
    pedidos(QString());
    const auto &doc = imprime(ImprimeGuiaTransitoBrandol, f->RDprint2());
    ASSERT_EQ(doc.pageCount, 2);
    Pages p(doc);
    EXPECT_EQ(p.at(1, 19, 4), QStringLiteral("ITEM 1"));
    // Column 95 takes NUMERO_VOLUMES, which is 2 * i, and not QUANTIDADE: item 1 shows 2,00 where
    // its quantity would give 1,00.
    EXPECT_EQ(p.at(1, 19, 95), QStringLiteral("     2,00")); // NUMERO_VOLUMES
    EXPECT_EQ(p.at(1, 19, 115), QStringLiteral("FARDO"));
    EXPECT_EQ(p.at(1, 37, 4), QStringLiteral("ITEM 19"));
    // Totals cover the page's own items. For items 1 to 19 the weight is 100 * 190 + 19 * 0,5 =
    // 19.009,500 and the volumes are 2 * 190 = 380; item 20 counts only on page 2.
    EXPECT_EQ(p.at(1, 39, 73), peso("19.009,500"));
    EXPECT_EQ(p.at(1, 39, 95), qtde("380,00", 10));
    EXPECT_EQ(p.at(1, 42, 84), QStringLiteral("FRIGORIFICO UM"));
    EXPECT_EQ(flagsEm(doc, 1, 42, 84), 128);
    EXPECT_EQ(p.at(1, 46, 33), QStringLiteral("S.I.F.: 4872"));
    EXPECT_EQ(p.at(1, 51, 71), QStringLiteral("00"));
    EXPECT_EQ(p.at(1, 54, 127), QStringLiteral("2025"));
    EXPECT_EQ(flagsEm(doc, 1, 54, 97), 64);
    // Page 2: item 20 on line 19 with its own totals; its seal is empty.
    EXPECT_EQ(p.at(2, 19, 4), QStringLiteral("ITEM 20"));
    EXPECT_EQ(p.at(2, 20, 2), QString(78, u'*'));
    EXPECT_EQ(p.at(2, 21, 4), QStringLiteral("OBS:"));
    // The expected text comes from JustificaTexto itself, so this pins the place, the width of 74
    // and the leading blank, not how the blanks are spread.
    EXPECT_EQ(p.at(2, 21, 8), u' ' + core::JustificaTexto(QStringLiteral("  CARGA  "), 74));
    EXPECT_EQ(p.at(2, 39, 73), peso("2.000,500"));
    EXPECT_FALSE(p.has(2, 50, 84));
    // The host's settings and the operator's memo are back as they were.
    EXPECT_EQ(f->RDprint2().TamanhoQteLinhas(), 50);
    EXPECT_EQ(f->RDprint2().ConfiguracaoExtra(), 0);
    EXPECT_EQ(f->RDprint2().FonteTamanhoPadrao(), int(print::Pitch::Cpi10));
    EXPECT_EQ(f->Memo1().Lines(), (QStringList{QStringLiteral("  CARGA  "), QString()}));
}

TEST_F(GuiasCertificadosTest, TolvaneSplitEditsOnlyWhenFilledAndMemoLinesCut)
{
    // With no seal, the cell at 31,90 keeps its separator and begins with " / ".
    rows(linhas(1, {{QStringLiteral("NUMERO_LACRE"), QString()}}));
    f->CheckBox2().setChecked(true);
    // Only the sender's edit is filled although the box is checked, so the shipper must still come
    // from the row, "EMBARCADORA UM".
    f->edtRemetente().setText(QStringLiteral("REMETENTE SPLIT"));
    f->edVias().setValue(3);
    // Twelve words of 8 characters make 96, more than the 72 that print. As 72 is exactly nine
    // words, the expected text ends in a blank.
    const QString longa = QStringLiteral("PALAVRA ").repeated(12);
    f->Memo1().setLarguraQuebra(0);
    f->Memo1().setLines({longa});
    const auto &doc = imprime(ImprimeGuiaTransitoTolvane, f->RDprint2());
    Pages p(doc);
    EXPECT_EQ(p.at(1, 27, 90), QStringLiteral("REMETENTE SPLIT"));
    EXPECT_EQ(p.at(1, 28, 25), QStringLiteral("TOLVANE - S.I.F.: 4613"));
    EXPECT_EQ(p.at(1, 27, 31), QStringLiteral("CAMPO GRANDE - MS"));
    EXPECT_EQ(p.at(1, 29, 90), QStringLiteral("EMBARCADORA UM"));
    EXPECT_EQ(p.at(1, 31, 90), QStringLiteral(" / S.I.F 1234"));
    EXPECT_EQ(p.at(1, 32, 80), QStringLiteral("3"));
    EXPECT_EQ(p.at(1, 35, 33), QStringLiteral("             Campo Grande - MS"));
    EXPECT_EQ(p.at(1, 15, 6), QString(74, u'*'));
    EXPECT_EQ(p.at(1, 16, 6), QStringLiteral("OBS:"));
    EXPECT_EQ(p.at(1, 16, 12), u' ' + longa.left(72));
    EXPECT_EQ(f->Memo1().Lines(), QStringList{longa});
}

TEST_F(GuiasCertificadosTest, DrelvaNorteTwelveItemsEmptyMemoAndTheFillerDoesNotLeak)
{
    // Each round has a new form, so an equal second result shows that no filler survives outside
    // the form; the memo check at the end covers the form itself.
    for (int vez = 0; vez < 2; ++vez) {
        novoFormulario();
        // Twelve items fill page 1 exactly, with quantities adding up to 12 * 13 / 2 = 78. The
        // observation alone opens page 2, whose totals are therefore zero.
        rows(linhas(12));
        const auto &doc = imprime(ImprimeGuiaTransitoDrelvaNorte, f->RDprint2());
        ASSERT_EQ(doc.pageCount, 2);
        Pages p(doc);
        // Page 1 closes at the first observation line: footer with the origin at column 30.
        EXPECT_EQ(p.at(1, 28, 30), QStringLiteral("ESTAB 9"));
        EXPECT_FALSE(p.has(1, 28, 24));
        EXPECT_EQ(p.at(1, 24, 96), qtde("78,00", 10));
        // Page 2: "OBS:" and eight lines of " X" pairs from line 11.
        EXPECT_EQ(p.at(2, 11, 9), QStringLiteral("OBS:"));
        for (int line = 11; line <= 18; ++line) {
            // Justifying may widen blanks, so the line is checked by its size, by holding nothing
            // but "X" and blanks, and by a minimum of 35 "X"; 74 columns hold at most 37 pairs.
            const QString texto = p.at(2, line, 13);
            EXPECT_EQ(texto.size(), 75) << line; // one blank and the line justified to 74
            EXPECT_EQ(QString(texto).remove(u' '), QString(texto.count(u'X'), u'X')) << line;
            EXPECT_GE(texto.count(u'X'), 35) << line;
        }
        EXPECT_FALSE(p.has(2, 19, 13));
        EXPECT_EQ(flagsEm(doc, 2, 11, 13), 16);
        EXPECT_EQ(p.at(2, 24, 76), peso("0,000"));
        EXPECT_TRUE(f->Memo1().Lines().isEmpty());
    }
}

// One item more than a page holds moves the break from the observation to the item loop. The two
// footers differ in the origin's column, 24 inside the loop and 30 at the close, so both columns
// are checked on page 1.
TEST_F(GuiasCertificadosTest, DrelvaNorteThirteenItemsFooterInsideTheLoopHasTheOriginAt24)
{
    rows(linhas(13));
    f->Memo1().setLines({QStringLiteral("OBS CURTA")});
    const auto &doc = imprime(ImprimeGuiaTransitoDrelvaNorte, f->RDprint2());
    ASSERT_EQ(doc.pageCount, 2);
    Pages p(doc);
    EXPECT_EQ(p.at(1, 28, 24), QStringLiteral("ESTAB 9"));
    EXPECT_FALSE(p.has(1, 28, 30));
    EXPECT_EQ(p.at(2, 11, 9), QStringLiteral("ITEM 13"));
    EXPECT_EQ(p.at(2, 12, 9), QString(74, u'*'));
    EXPECT_EQ(p.at(2, 13, 9), QStringLiteral("OBS:"));
    // Only the start is compared, because justification may widen the blank between the two words.
    EXPECT_TRUE(p.at(2, 13, 13).startsWith(QStringLiteral(" OBS")));
    EXPECT_EQ(p.at(2, 28, 30), QStringLiteral("ESTAB 9"));
    EXPECT_EQ(f->Memo1().Lines(), QStringList{QStringLiteral("OBS CURTA")});
}

} // namespace

// Keeping the first shown lines of a memo in one pass gives what deleting the
// last shown line while there are too many gives: the wrapped pieces become
// the memo's lines once any is deleted, and a memo short enough is untouched.
TEST(TMemo, KeepingTheFirstShownLinesIsDeletingTheLastOnesOneByOne)
{
    // The run of 30 "X" is longer than both wrap widths used below, 20 and 7, so wrapping cannot
    // rely on blanks alone.
    const QString longo = QStringLiteral("observação de embarque conferida na plataforma ") + QString(30, u'X');
    // The limits cover cutting among wrapped pieces (5), a limit never reached (100), a count
    // exactly at the limit with an empty line included (3), and keeping one line or none.
    const struct {
        QStringList linhas;
        int largura;
        int maximo;
    } casos[] = {
        {{longo, QStringLiteral("b"), longo, QStringLiteral("c")}, 20, 5},
        {{longo, QStringLiteral("b"), longo, QStringLiteral("c")}, 20, 100},
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0, 2},
        {{QStringLiteral("a"), QString(), QStringLiteral("c")}, 0, 3},
        {{longo}, 7, 1},
        {{longo}, 7, 0},
    };
    for (const auto &c : casos) {
        kolva::printing::TMemo umAUm;
        umAUm.setLarguraQuebra(c.largura);
        umAUm.setLines(c.linhas);
        // The count is taken again on every pass because a deletion changes the memo's lines. The
        // loop runs only while the count exceeds a limit of zero or more, so the index never drops
        // below 0.
        while (umAUm.LinhasExibidas().size() > c.maximo)
            umAUm.ApagaLinhaExibida(int(umAUm.LinhasExibidas().size()) - 1);
        kolva::printing::TMemo deUmaVez;
        deUmaVez.setLarguraQuebra(c.largura);
        deUmaVez.setLines(c.linhas);
        kolva::printing::MantemLinhasExibidas(deUmaVez, c.maximo);
        // Lines() is compared rather than the shown lines, since only it tells whether wrapped
        // pieces have replaced the original long line.
        EXPECT_EQ(deUmaVez.Lines(), umAUm.Lines()) << c.largura << " " << c.maximo;
    }
}
