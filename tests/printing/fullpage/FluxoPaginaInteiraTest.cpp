// The full-page flow on every member: which page holds which item rows,
// ruler lines and observation lines, and the quantity total of each page's
// footer. Lines and columns come from each layout's description.
#include "PaginaInteiraFixture.h"

#include "printing/fullpage/FluxoPaginaInteira.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

struct Pagina {
    // Numbers run on across pages, so a second page may start at 19. When itemDe is 0 the page has
    // no rows, and itemAte and linhaItem are not used.
    int itemDe = 0, itemAte = 0; // item numbers on the page (0: none)
    // Later items are expected on consecutive lines below this one, without gaps.
    int linhaItem = 0;           // line of the first of them
    int reguaDe = 0, reguaAte = 0; // ruler lines (0: none)
    std::vector<int> obs;        // observation lines
    // Text with a decimal comma. A page without rows still prints a total, so it expects "0,00"
    // and not an empty string.
    QString quantidade;          // page quantity total, trimmed
};

// One print and the pages expected from it. The text lengths, not the texts, are given, because
// only the number of lines they need affects the flow.
struct Cenario {
    const char *nome;
    Export exportacao;
    int pedido;
    int itens;
    int obs;          // length of the observation of the first row
    // Zero is a real length, an empty observation, so "no override" needs a negative value.
    int obsUltima;    // of the last row, -1: the same as the first
    int coluna;       // description column
    int largura;      // ruler width
    int linhaQtde, colunaQtde; // the footer's quantity total
    // One entry a page, so its size is also the expected page count. Mosquen with 34 rows and a
    // two-line text needs three: 16 rows with the text, 18 rows filling the page, then a page of
    // ruler and text without rows.
    std::vector<Pagina> paginas;
};

// Makes GoogleTest show the case name in failures instead of the bytes of the struct.
void PrintTo(const Cenario &c, std::ostream *os) { *os << c.nome; }

class FluxoTest : public PaginaInteiraTest, public ::testing::WithParamInterface<Cenario> {};

// Prints one scenario, then sorts each page's item area into items, ruler and observation and
// compares the three with the expected entry.
TEST_P(FluxoTest, PagesHoldTheirRowsRulersAndObservation)
{
    const Cenario &c = GetParam();
    std::vector<Linha> linhas = itens(c.itens, c.pedido);
    for (Linha &l : linhas)
        l.observacao = textoObs(c.obs);
    // Applied after the loop, so it replaces the text the last row has just received. With lengths
    // 0 and 130, only the last row has an observation.
    if (c.obsUltima >= 0)
        linhas.back().observacao = textoObs(c.obsUltima);
    auto f = formulario(linhas);
    imprime(c.exportacao, *f);

    const print::PrintDocument &doc = f->RDprint1().document();
    Pages p(doc);
    // This has to be an ASSERT: the loop below runs over the printed pages and indexes the
    // expected ones, so a surplus page would read past the end of the vector.
    ASSERT_EQ(p.pageCount(), int(c.paginas.size()));
    EXPECT_EQ(p.refused(), 0);
    for (int n = 1; n <= p.pageCount(); ++n) {
        SCOPED_TRACE(n);
        const Pagina &e = c.paginas[n - 1];
        const AreaItens a = areaItens(doc, n, c.coluna, c.largura);
        std::map<int, int> itensEsperados;
        for (int i = e.itemDe; e.itemDe > 0 && i <= e.itemAte; ++i)
            itensEsperados[e.linhaItem + i - e.itemDe] = i;
        EXPECT_EQ(a.itens, itensEsperados);
        std::set<int> reguas;
        for (int l = e.reguaDe; e.reguaDe > 0 && l <= e.reguaAte; ++l)
            reguas.insert(l);
        EXPECT_EQ(a.reguas, reguas);
        EXPECT_EQ(a.observacoes, std::set<int>(e.obs.begin(), e.obs.end()));
        // The total is printed right-aligned in a padded field, so the blanks are removed before
        // comparing.
        EXPECT_EQ(p.at(n, c.linhaQtde, c.colunaQtde).trimmed(), e.quantidade);
    }
    // The print must have read the dataset to its end, so no row was left behind after the last
    // page.
    EXPECT_TRUE(f->Q_Relatorio().eof());
}

const Export CertMosquen = ex_impressao_certificado_sanitario_mosquen;
const Export CertSelvaro = ex_impressao_certificado_sanitario_mosquen_selvaro;
const Export CertMorrel = ex_impressao_certificado_sanitario_mosquen_morrel;
const Export CertDusken = ex_ImpressaoCertificadoSanitarioMosquenDusken;
const Export CertCorvesa = ex_impressao_certificado_sanitario_corvesa;
const Export CertPelmira = ex_impressao_certificado_sanitario_pelmira;
const Export GuiaMosquen = ex_impressao_guia_transito_mosquen;
const Export GuiaSelvaro = ex_impressao_guia_transito_mosquen_selvaro;
const Export GuiaDusken = ex_ImpressaoGuiaTransitoMosquenDusken;
const Export GuiaKelvado = ex_impressao_guia_transito_kelvado;

INSTANTIATE_TEST_SUITE_P(
    Membros, FluxoTest,
    ::testing::Values(
        // Mosquen certificate, edible page: lines 16 to 33.
        Cenario{"MosquenCincoItens", CertMosquen, PedidoComestivel, 5, 0, -1, 8, 120, 35, 103,
                {{1, 5, 16, 21, 33, {}, "5,00"}}},
        Cenario{"MosquenDezoitoItens", CertMosquen, PedidoComestivel, 18, 0, -1, 8, 120, 35, 103,
                {{1, 18, 16, 0, 0, {}, "18,00"}}},
        Cenario{"MosquenDezenoveItens", CertMosquen, PedidoComestivel, 19, 0, -1, 8, 120, 35, 103,
                {{1, 18, 16, 0, 0, {}, "18,00"}, {19, 19, 16, 17, 33, {}, "1,00"}}},
        // N - b rows: the observation follows the last row, only once.
        Cenario{"MosquenNMenosB", CertMosquen, PedidoComestivel, 16, 200, -1, 8, 120, 35, 103,
                {{1, 16, 16, 0, 0, {32, 33}, "16,00"}}},
        // N - b + 1 rows: on the first page and again on the last.
        Cenario{"MosquenNMenosBMaisUm", CertMosquen, PedidoComestivel, 17, 200, -1, 8, 120, 35, 103,
                {{1, 16, 16, 0, 0, {32, 33}, "16,00"}, {17, 17, 16, 17, 31, {32, 33}, "1,00"}}},
        Cenario{"MosquenTrintaEQuatro", CertMosquen, PedidoComestivel, 34, 200, -1, 8, 120, 35, 103,
                {{1, 16, 16, 0, 0, {32, 33}, "16,00"},
                 {17, 34, 16, 0, 0, {}, "18,00"},
                 {0, 0, 0, 16, 31, {32, 33}, "0,00"}}},
        // The first row has no observation and the last one has: the text
        // reserves its own lines and the print ends.
        Cenario{"MosquenObservacaoSoNaUltima", CertMosquen, PedidoComestivel, 5, 0, 130, 8, 120, 35, 103,
                {{1, 5, 16, 21, 31, {32, 33}, "5,00"}}},
        Cenario{"MosquenObservacaoSoNaUltimaSegundaPagina", CertMosquen, PedidoComestivel, 19, 0, 130, 8, 120, 35,
                103, {{1, 18, 16, 0, 0, {}, "18,00"}, {19, 19, 16, 17, 31, {32, 33}, "1,00"}}},
        // Longer than eight lines: cut to eight.
        Cenario{"MosquenObservacaoLonga", CertMosquen, PedidoComestivel, 5, 1000, -1, 8, 120, 35, 103,
                {{1, 5, 16, 21, 25, {26, 27, 28, 29, 30, 31, 32, 33}, "5,00"}}},
        // Mosquen certificate, inedible page: lines 19 to 32.
        Cenario{"MosquenNaoComestivel", CertMosquen, PedidoNaoComestivel, 3, 0, -1, 8, 120, 34, 100,
                {{1, 3, 19, 22, 32, {}, "3,00"}}},
        Cenario{"MosquenNulo", CertMosquen, PedidoNulo, 3, 0, -1, 8, 120, 34, 100,
                {{1, 3, 19, 22, 32, {}, "3,00"}}},
        Cenario{"MosquenOutroValor", CertMosquen, PedidoOutro, 3, 0, -1, 8, 120, 34, 100,
                {{1, 3, 19, 22, 32, {}, "3,00"}}},
        Cenario{"MosquenMisto", CertMosquen, PedidoMisto, 3, 0, -1, 8, 120, 35, 103,
                {{1, 3, 16, 19, 33, {}, "3,00"}}},
        // Mosquen_Selvaro certificate: lines 17 to 28 on both pages.
        Cenario{"SelvaroTreze", CertSelvaro, PedidoNaoComestivel, 13, 0, -1, 8, 120, 29, 106,
                {{1, 12, 17, 0, 0, {}, "12,00"}, {13, 13, 17, 18, 28, {}, "1,00"}}},
        // Mosquen_Morrel: lines 20 to 35.
        Cenario{"MorrelCinco", CertMorrel, PedidoComestivel, 5, 0, -1, 8, 120, 38, 100,
                {{1, 5, 20, 25, 35, {}, "5,00"}}},
        Cenario{"MorrelDezessete", CertMorrel, PedidoComestivel, 17, 0, -1, 8, 120, 38, 100,
                {{1, 16, 20, 0, 0, {}, "16,00"}, {17, 17, 20, 21, 35, {}, "1,00"}}},
        Cenario{"MorrelCincoComDuasLinhas", CertMorrel, PedidoComestivel, 5, 200, -1, 8, 120, 38, 100,
                {{1, 5, 20, 25, 33, {34, 35}, "5,00"}}},
        Cenario{"MorrelQuinzeComUmaLinha", CertMorrel, PedidoNaoComestivel, 15, 100, -1, 8, 120, 38, 100,
                {{1, 15, 20, 0, 0, {35}, "15,00"}}},
        Cenario{"MorrelQuatorzeComUmaLinha", CertMorrel, PedidoComestivel, 14, 100, -1, 8, 120, 38, 100,
                {{1, 14, 20, 34, 34, {35}, "14,00"}}},
        // MosquenDusken certificate: the edible geometry whatever the kind.
        Cenario{"MosquenDuskenDezenove", CertDusken, PedidoNaoComestivel, 19, 0, -1, 8, 120, 35, 103,
                {{1, 18, 16, 0, 0, {}, "18,00"}, {19, 19, 16, 17, 33, {}, "1,00"}}},
        // Corvesa: edible lines 18 to 33, inedible 18 to 31.
        Cenario{"CorvesaCinco", CertCorvesa, PedidoComestivel, 5, 0, -1, 12, 120, 35, 107,
                {{1, 5, 18, 23, 33, {}, "5,00"}}},
        Cenario{"CorvesaNaoComestivelTres", CertCorvesa, PedidoNaoComestivel, 3, 0, -1, 12, 120, 34, 104,
                {{1, 3, 18, 21, 31, {}, "3,00"}}},
        Cenario{"CorvesaQuatorze", CertCorvesa, PedidoComestivel, 14, 130, -1, 12, 120, 35, 107,
                {{1, 14, 18, 0, 0, {32, 33}, "14,00"}}},
        Cenario{"CorvesaVinte", CertCorvesa, PedidoComestivel, 20, 130, -1, 12, 120, 35, 107,
                {{1, 14, 18, 0, 0, {32, 33}, "14,00"}, {15, 20, 18, 24, 31, {32, 33}, "6,00"}}},
        Cenario{"CorvesaTrinta", CertCorvesa, PedidoComestivel, 30, 130, -1, 12, 120, 35, 107,
                {{1, 14, 18, 0, 0, {32, 33}, "14,00"},
                 {15, 30, 18, 0, 0, {}, "16,00"},
                 {0, 0, 0, 18, 31, {32, 33}, "0,00"}}},
        Cenario{"CorvesaVinteENove", CertCorvesa, PedidoComestivel, 29, 130, -1, 12, 120, 35, 107,
                {{1, 14, 18, 0, 0, {32, 33}, "14,00"},
                 {15, 29, 18, 0, 0, {33}, "15,00"},
                 {0, 0, 0, 18, 31, {32}, "0,00"}}},
        // Pelmira: edible lines 20 to 35, inedible 24 to 34.
        Cenario{"PelmiraQuatro", CertPelmira, PedidoComestivel, 4, 0, -1, 8, 120, 37, 103,
                {{1, 4, 20, 24, 35, {}, "4,00"}}},
        Cenario{"PelmiraDezessete", CertPelmira, PedidoComestivel, 17, 0, -1, 8, 120, 37, 103,
                {{1, 16, 20, 0, 0, {}, "16,00"}, {17, 17, 20, 21, 35, {}, "1,00"}}},
        Cenario{"PelmiraNaoComestivelDoze", CertPelmira, PedidoNaoComestivel, 12, 200, -1, 8, 120, 36, 100,
                {{1, 9, 24, 0, 0, {33, 34}, "9,00"}, {10, 12, 24, 27, 32, {33, 34}, "3,00"}}},
        // Guides.
        Cenario{"GuiaMosquenNaoComestivel", GuiaMosquen, PedidoNaoComestivel, 5, 0, -1, 8, 120, 35, 103,
                {{1, 5, 17, 22, 33, {}, "5,00"}}},
        Cenario{"GuiaMosquenDezoito", GuiaMosquen, PedidoComestivel, 18, 0, -1, 8, 120, 36, 103,
                {{1, 18, 17, 0, 0, {}, "18,00"}}},
        Cenario{"GuiaMosquenDezenove", GuiaMosquen, PedidoComestivel, 19, 0, -1, 8, 120, 36, 103,
                {{1, 18, 17, 0, 0, {}, "18,00"}, {19, 19, 17, 18, 34, {}, "1,00"}}},
        Cenario{"GuiaSelvaroTreze", GuiaSelvaro, PedidoComestivel, 13, 0, -1, 8, 120, 29, 106,
                {{1, 12, 17, 0, 0, {}, "12,00"}, {13, 13, 17, 18, 28, {}, "1,00"}}},
        Cenario{"GuiaDuskenUmaLinha", GuiaDusken, PedidoComestivel, 5, 120, -1, 8, 120, 35, 103,
                {{1, 5, 16, 21, 32, {33}, "5,00"}}},
        Cenario{"GuiaKelvadoLarguraCentoETrintaEUm", GuiaKelvado, PedidoComestivel, 5, 131, -1, 1, 131, 33, 86,
                {{1, 5, 17, 22, 29, {30}, "5,00"}}},
        Cenario{"GuiaKelvadoCentoETrintaEDois", GuiaKelvado, PedidoComestivel, 5, 132, -1, 1, 131, 33, 86,
                {{1, 5, 17, 22, 28, {29, 30}, "5,00"}}},
        Cenario{"GuiaKelvadoNMenosBMaisUm", GuiaKelvado, PedidoNaoComestivel, 13, 132, -1, 1, 131, 33, 86,
                {{1, 12, 17, 0, 0, {29, 30}, "12,00"}, {13, 13, 17, 18, 28, {29, 30}, "1,00"}}}),
    [](const ::testing::TestParamInfo<Cenario> &info) { return std::string(info.param.nome); });

TEST_F(PaginaInteiraTest, TheMemoAndTheObservationAreCutIntoWholeLinesOfTheirWidth)
{
    // 46 characters of memo, one blank and 84 of observation: 131 in lines of
    // 120, each trimmed; the cut falls right after "MANTER". Corvesa and
    // Pelmira join the memo untrimmed.
    const QString memo = QStringLiteral("EMBALAGEM PRIMARIA A VACUO, CAIXAS DE PAPELAO.");
    const QString obs = QStringLiteral("PRODUTO DESTINADO A EXPORTACAO TRANSPORTE EM CONTAINER REFRIGERADO MANTER CONGELADO.");
    // The expected pieces below are cut at fixed positions, so both lengths are checked first. A
    // changed text then stops here and not in a puzzling mismatch later.
    ASSERT_EQ(memo.size(), 46);
    ASSERT_EQ(obs.size(), 84);
    // The blank after "MANTER" is character 121 of the joined text, which makes it the first
    // character of the second line.
    const QString juntos = memo + u' ' + obs;
    const struct { const char *nome; Export exportacao; int coluna; } membros[] = {
        {"Mosquen", CertMosquen, 8}, {"Corvesa", CertCorvesa, 12}, {"Pelmira", CertPelmira, 8}};
    for (const auto &m : membros) {
        std::vector<Linha> linhas = itens(1);
        linhas[0].observacao = obs;
        auto f = formulario(linhas);
        f->Memo1().setText(memo);
        imprime(m.exportacao, *f);
        const print::PrintDocument &doc = f->RDprint1().document();
        // A set of line numbers in ascending order, so the pieces are collected from top to bottom
        // whatever order they were printed in.
        const std::set<int> obsLinhas = areaItens(doc, 1, m.coluna, 120).observacoes;
        QStringList impressas;
        for (int linha : obsLinhas)
            for (const print::PrintCell &c : doc.cells)
                if (c.page == 1 && c.column == m.coluna && c.line == linha && c.placed())
                    impressas << c.text;
        // The second piece starts at index 121, not 120, because trimming removes its leading
        // blank. What remains is "CONGELADO.", the last 10 of the 131 characters.
        EXPECT_EQ(impressas, (QStringList{juntos.left(120), juntos.mid(121)})) << m.nome;
    }
}

// Checks the line count on its own, without a form or a print. The page scenarios above rely on
// the same rule, for instance when 1000 characters at width 120 take eight lines and not nine.
TEST(LinhasObservacao, OneLineAStartedWidthAtMostEight)
{
    using paginainteira::LinhasObservacao;
    // The lengths lie at the edges of the rule: an empty text takes no line, 120 characters fill
    // one exactly, and 121 start a second. At width 120 the limit is reached at 960, and 961 would
    // need a ninth line but stays at eight. For width 131, 1048 is exactly eight full lines.
    const struct {
        int tamanho, largura, linhas;
    } casos[] = {
        {0, 120, 0}, {1, 120, 1}, {120, 120, 1}, {121, 120, 2}, {240, 120, 2}, {241, 120, 3},
        {960, 120, 8}, {961, 120, 8}, {131, 131, 1}, {132, 131, 2}, {1048, 131, 8},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LinhasObservacao(c.tamanho, c.largura), c.linhas) << c.tamanho << "/" << c.largura;
}

} // namespace
