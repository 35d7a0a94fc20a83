// Hand-written captures of the footer block of every member, and of the
// footer kinds where a member places or dates its block differently. Every
// cell: line, column and the text between bars, in print order.
#include "PaginaInteiraFixture.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

// Shared by the captures table and by the footer-kind test below. A test builds a form with
// completo, prints it with imprime and passes the printed document to rodape, which flattens one
// page's footer into text lines. Those lines compare directly with a typed capture split by
// linhas, so a failure shows the cells that differ in the same notation as the expected text.
class CapturaTest : public PaginaInteiraTest {
protected:
    // A form whose every footer field prints.
    std::unique_ptr<CertificadoInspecaoMemoria> completo(int linhas, int pedido, int imprimeDados = 1)
    {
        // Each value comes back in the captures: edGrau1 as "-18 GRAUS", edVias 2 as "02", the
        // time as "14:05:00", and 3 February 2025 as the day, month name and year of the last
        // line. That date differs in day and month from 14 March 2025, which the tests expect as
        // today, so a capture tells which of the two was printed. The year alone does not. With
        // imprimeDados at its default of 1 the captures hold the issue date.
        auto f = formulario(itens(linhas, pedido), imprimeDados);
        f->edGrau1().setText(QStringLiteral("-18"));
        f->edVias().setValue(2);
        f->AdrockDateTimeEdit3().setTime(QTime(14, 5));
        f->edit_data_emissao().setDate(QDate(2025, 2, 3));
        return f;
    }

    // The cells of a page from a line on, in print order.
    static QStringList rodape(const print::PrintDocument &doc, int pagina, int desdeLinha)
    {
        QStringList out;
        // There is no lower limit on the page, so a stray cell below the footer also enters the
        // list and fails the comparison. Cells that were not placed, or that have no text, are
        // left out. Font flags are not part of the output, so a change of style alone does not
        // show here.
        for (const print::PrintCell &c : doc.cells)
            if (c.page == pagina && c.line >= desdeLinha && c.placed() && !c.text.isEmpty())
                out << QStringLiteral("%1 %2 |%3|").arg(c.line).arg(c.column).arg(c.text);
        return out;
    }

    // Splits a typed capture into the form that rodape returns, one entry a cell.
    static QStringList linhas(const char *captura)
    {
        // The raw strings start and end with a line break, which would give empty entries at both
        // ends if they were kept. Blanks between the bars survive, so padded totals are compared
        // character by character. Decoding as UTF-8 is needed for the month name "Março".
        return QString::fromUtf8(captura).split(u'\n', Qt::SkipEmptyParts);
    }
};

// One row of the captures table. The entries are filled by position, so a field added or moved
// here changes the meaning of each row below.
struct Captura {
    const char *nome;
    Export exportacao;
    // Number of item rows, which decides the kind of footer reached. One row gives only the
    // closing block; 17 rows on Morrel, whose page holds 16, give a page-break block first and
    // then the closing one.
    int linhas;
    int pedido;
    // Counted from 1. The two Morrel captures of 17 rows print the same report and differ only in
    // this page, which is what separates the break block from the closing block.
    int pagina;
    int desdeLinha;
    const char *esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Captura.
// Without it a failure would print the parameter as raw bytes instead of the case name.
void PrintTo(const Captura &c, std::ostream *os) { *os << c.nome; }

class CapturaRodapeTest : public CapturaTest, public ::testing::WithParamInterface<Captura> {};

// The whole list must match, so a missing, extra, moved or reordered footer cell fails the case.
TEST_P(CapturaRodapeTest, FooterAsWritten)
{
    const Captura &c = GetParam();
    auto f = completo(c.linhas, c.pedido);
    imprime(c.exportacao, *f);
    EXPECT_EQ(rodape(f->RDprint1().document(), c.pagina, c.desdeLinha), linhas(c.esperado));
}

// The totals are those of one page, not of the report. With 17 rows on Morrel, page 1 shows
// 136,000, the sum of 1 to 16, and a quantity of 16,00; page 2 starts again with 17,000 and 1,00.
// The lambda turns nome into the test name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Membros, CapturaRodapeTest,
    ::testing::Values(
        Captura{"CertificadoMosquenComestivelFinal", ex_impressao_certificado_sanitario_mosquen, 1, PedidoComestivel, 1,
                34, R"(
35 30 |100 a 105|
35 60 |0|
35 80 |          1,000|
35 103 |      1,00|
35 122 |-18 GRAUS|
37 37 |CAMPO GRANDE - MS|
37 106 |REMETENTE LTDA|
39 37 |BOA VISTA|
39 106 |CONSIGNATARIO A|
41 49 |SIF - 1234|
41 106 |EMBARCADOR LTDA|
43 36 |ROD: ABC1D23/XYZ9K87|
43 106 |SANTOS - SP|
45 49 |14:05:00|
45 106 |L-77|
47 99 |02|
50 64 |             Campo Grande - MS|
50 101 |03|
50 115 |Fevereiro|
50 150 |2025|
)"},
        Captura{"CertificadoMosquenNaoComestivelFinal", ex_impressao_certificado_sanitario_mosquen, 1,
                PedidoNaoComestivel, 1, 33, R"(
34 30 |100 a 105|
34 60 |0|
34 78 |          1,000|
34 100 |      1,00|
34 120 |-18 GRAUS|
36 37 |CAMPO GRANDE - MS|
36 106 |REMETENTE LTDA|
38 37 |BOA VISTA|
38 106 |CONSIGNATARIO A|
40 49 |SIF - 1234|
40 106 |EMBARCADOR LTDA|
42 36 |ROD: ABC1D23/XYZ9K87|
42 106 |SANTOS - SP|
45 49 |14:05:00|
45 106 |L-77|
47 95 |02|
49 62 |             Campo Grande - MS|
49 101 |03|
49 115 |Fevereiro|
49 150 |2025|
)"},
        Captura{"CertificadoSelvaroFinal", ex_impressao_certificado_sanitario_mosquen_selvaro, 1, PedidoNaoComestivel,
                1, 29, R"(
29 30 |100 a 105|
29 60 |0|
29 85 |          1,000|
29 106 |      1,00|
29 132 |-18 GRAUS|
33 37 |CAMPO GRANDE - MS|
33 106 |REMETENTE LTDA|
35 37 |BOA VISTA|
35 106 |CONSIGNATARIO A|
37 40 |SIF - 1234|
37 106 |EMBARCADOR LTDA|
39 34 |ROD: ABC1D23|
39 106 |SANTOS - SP|
41 49 |14:05:00|
41 106 |L-77|
43 85 |02|
47 62 |             Campo Grande - MS|
47 101 |03|
47 117 |Fevereiro|
47 150 |2025|
)"},
        Captura{"CertificadoDuskenFinal", ex_ImpressaoCertificadoSanitarioMosquenDusken, 1, PedidoNaoComestivel, 1, 34,
                R"(
35 30 |100 a 105|
35 60 |0|
35 80 |          1,000|
35 103 |      1,00|
35 122 |-18 GRAUS|
37 37 |CAMPO GRANDE - MS|
37 106 |REMETENTE LTDA|
39 37 |BOA VISTA|
39 106 |CONSIGNATARIO A|
41 49 |SIF - 1234|
41 106 |EMBARCADOR LTDA|
43 36 |ROD: ABC1D23/XYZ9K87|
43 106 |SANTOS - SP|
45 49 |14:05:00|
45 106 |L-77|
47 99 |02|
50 64 |             Campo Grande - MS|
50 101 |03|
50 115 |Fevereiro|
50 150 |2025|
)"},
        // Morrel, inedible page: the item-loop break moves the seal to 115;
        // the final block moves the consignee to 115 and leaves the seal at 112.
        Captura{"CertificadoMorrelNaoComestivelQuebraItens", ex_impressao_certificado_sanitario_mosquen_morrel, 17,
                PedidoNaoComestivel, 1, 36, R"(
38 30 |100 a 105|
38 60 |0|
38 77 |        136,000|
38 100 |     16,00|
38 130 |-18 GRAUS|
40 37 |CAMPO GRANDE - MS|
40 110 |REMETENTE LTDA|
42 37 |BOA VISTA|
42 112 |CONSIGNATARIO A|
44 40 |SIF - 1234|
44 112 |EMBARCADOR LTDA|
46 34 |ROD: ABC1D23/XYZ9K87|
46 112 |SANTOS - SP|
48 49 |14:05:00|
48 115 |L-77|
50 90 |02|
53 62 |             Campo Grande - MS|
53 101 |03|
53 117 |Fevereiro|
53 150 |25|
)"},
        Captura{"CertificadoMorrelNaoComestivelFinal", ex_impressao_certificado_sanitario_mosquen_morrel, 17,
                PedidoNaoComestivel, 2, 36, R"(
38 30 |100 a 105|
38 60 |0|
38 77 |         17,000|
38 100 |      1,00|
38 130 |-18 GRAUS|
40 37 |CAMPO GRANDE - MS|
40 110 |REMETENTE LTDA|
42 37 |BOA VISTA|
42 115 |CONSIGNATARIO A|
44 40 |SIF - 1234|
44 112 |EMBARCADOR LTDA|
46 34 |ROD: ABC1D23/XYZ9K87|
46 112 |SANTOS - SP|
48 49 |14:05:00|
48 112 |L-77|
50 90 |02|
53 62 |             Campo Grande - MS|
53 101 |03|
53 117 |Fevereiro|
53 150 |25|
)"},
        // Morrel, edible page, final block: destination and seal at 115.
        Captura{"CertificadoMorrelComestivelFinal", ex_impressao_certificado_sanitario_mosquen_morrel, 1,
                PedidoComestivel, 1, 36, R"(
38 30 |100 a 105|
38 60 |0|
38 77 |          1,000|
38 100 |      1,00|
38 132 |-18 GRAUS|
40 37 |CAMPO GRANDE - MS|
40 110 |REMETENTE LTDA|
42 37 |BOA VISTA|
42 112 |CONSIGNATARIO A|
44 40 |SIF - 1234|
44 112 |EMBARCADOR LTDA|
46 34 |ROD: ABC1D23/XYZ9K87|
46 115 |SANTOS - SP|
48 49 |14:05:00|
48 115 |L-77|
50 90 |02|
53 64 |             Campo Grande - MS|
53 101 |03|
53 117 |Fevereiro|
53 150 |25|
)"},
        Captura{"CertificadoCorvesaComestivelFinal", ex_impressao_certificado_sanitario_corvesa, 1, PedidoComestivel,
                1, 34, R"(
35 34 |100 a 105|
35 64 |0|
35 84 |          1,000|
35 107 |      1,00|
35 126 |-18 GRAUS|
37 41 |CAMPO GRANDE - MS|
37 110 |REMETENTE LTDA|
39 41 |BOA VISTA|
39 110 |CONSIGNATARIO A|
41 53 |SIF - 1234|
41 110 |EMBARCADOR LTDA|
43 40 |ROD: ABC1D23/XYZ9K87|
43 110 |SANTOS - SP|
45 53 |14:05:00|
45 110 |L-77|
47 103 |02|
49 57 |             Campo Grande - MS|
49 96 |03|
49 112 |Fevereiro|
49 146 |2025|
)"},
        Captura{"CertificadoCorvesaNaoComestivelFinal", ex_impressao_certificado_sanitario_corvesa, 1,
                PedidoNaoComestivel, 1, 34, R"(
34 34 |100 a 105|
34 64 |0|
34 82 |          1,000|
34 104 |      1,00|
34 124 |-18 GRAUS|
36 41 |CAMPO GRANDE - MS|
36 110 |REMETENTE LTDA|
38 41 |BOA VISTA|
38 110 |CONSIGNATARIO A|
40 53 |SIF - 1234|
40 110 |EMBARCADOR LTDA|
42 40 |ROD: ABC1D23/XYZ9K87|
42 110 |SANTOS - SP|
45 53 |14:05:00|
45 110 |L-77|
47 99 |02|
49 66 |             Campo Grande - MS|
49 105 |03|
49 119 |Fevereiro|
49 154 |2025|
)"},
        Captura{"CertificadoPelmiraNaoComestivelFinal", ex_impressao_certificado_sanitario_pelmira, 1,
                PedidoNaoComestivel, 1, 36, R"(
36 30 |100 a 105|
36 60 |0|
36 78 |          1,000|
36 100 |      1,00|
39 120 |-18 GRAUS|
39 37 |CAMPO GRANDE - MS|
39 106 |FRIGORIFICO PELMIRA LTDA|
41 37 |BOA VISTA|
41 106 |CONSIGNATARIO A|
43 49 |SIF - 1234|
43 106 |EMBARCADOR LTDA|
45 36 |ROD: ABC1D23|
45 106 |SANTOS - SP|
45 49 |14:05:00|
47 110 |L-77|
50 88 |02|
53 52 |             Campo Grande - MS|
53 86 |03|
53 105 |Fevereiro|
53 140 |2025|
)"},
        Captura{"GuiaMosquenComestivelFinal", ex_impressao_guia_transito_mosquen, 1, PedidoComestivel, 1, 35, R"(
36 30 |100 a 105|
36 60 |0|
36 80 |          1,000|
36 103 |      1,00|
36 122 |-18 GRAUS|
38 37 |CAMPO GRANDE - MS|
38 107 |REMETENTE LTDA|
40 37 |BOA VISTA|
40 107 |CONSIGNATARIO A|
42 49 |SIF - 1234|
42 107 |EMBARCADOR LTDA|
44 37 |ROD: ABC1D23/XYZ9K87|
44 107 |SANTOS - SP|
47 49 |14:05:00|
47 107 |L-77|
49 104 |02|
51 64 |             Campo Grande - MS|
51 101 |03|
51 115 |Fevereiro|
51 148 |2025|
)"},
        Captura{"GuiaMosquenNaoComestivelFinal", ex_impressao_guia_transito_mosquen, 1, PedidoNaoComestivel, 1, 34,
                R"(
35 30 |100 a 105|
35 60 |0|
35 80 |          1,000|
35 103 |      1,00|
35 122 |-18 GRAUS|
37 37 |CAMPO GRANDE - MS|
37 107 |REMETENTE LTDA|
39 37 |BOA VISTA|
39 107 |CONSIGNATARIO A|
42 49 |SIF - 1234|
42 107 |EMBARCADOR LTDA|
44 36 |ROD: ABC1D23/XYZ9K87|
44 107 |SANTOS - SP|
46 49 |14:05:00|
46 107 |L-77|
48 104 |02|
50 64 |             Campo Grande - MS|
50 101 |03|
50 115 |Fevereiro|
50 150 |2025|
)"},
        Captura{"GuiaSelvaroNaoComestivelFinal", ex_impressao_guia_transito_mosquen_selvaro, 1, PedidoNaoComestivel, 1,
                29, R"(
29 30 |100 a 105|
29 60 |0|
29 85 |          1,000|
29 106 |      1,00|
29 132 |-18 GRAUS|
33 37 |CAMPO GRANDE - MS|
33 107 |REMETENTE LTDA|
35 37 |BOA VISTA|
35 107 |CONSIGNATARIO A|
37 40 |SIF - 1234|
37 107 |EMBARCADOR LTDA|
39 37 |ROD: ABC1D23|
39 107 |SANTOS - SP|
41 49 |14:05:00|
41 107 |L-77|
43 85 |02|
47 64 |             Campo Grande - MS|
47 101 |03|
47 117 |Fevereiro|
47 150 |2025|
)"},
        Captura{"GuiaDuskenComestivelFinal", ex_ImpressaoGuiaTransitoMosquenDusken, 1, PedidoComestivel, 1, 34, R"(
35 30 |100 a 105|
35 60 |0|
35 80 |          1,000|
35 103 |      1,00|
35 122 |-18 GRAUS|
37 37 |CAMPO GRANDE - MS|
37 106 |REMETENTE LTDA|
39 37 |BOA VISTA|
39 106 |CONSIGNATARIO A|
41 49 |SIF - 1234|
41 106 |EMBARCADOR LTDA|
43 36 |ROD: ABC1D23/XYZ9K87|
43 106 |SANTOS - SP|
45 49 |14:05:00|
45 106 |L-77|
47 99 |02|
50 64 |             Campo Grande - MS|
50 101 |03|
50 115 |Fevereiro|
50 148 |2025|
)"},
        Captura{"GuiaKelvadoComestivelFinal", ex_impressao_guia_transito_kelvado, 1, PedidoComestivel, 1, 32, R"(
33 18 |100 a 105|
33 41 |0|
33 68 |          1,000|
33 86 |      1,00|
33 115 |-18 GRAUS|
36 22 |CAMPO GRANDE - MS|
36 83 |REMETENTE LTDA|
38 22 |BOA VISTA|
38 83 |CONSIGNATARIO A|
40 32 |SIF - 1234|
40 83 |EMBARCADOR LTDA|
42 25 |ROD: ABC1D23/XYZ9K87|
42 83 |SANTOS - SP|
44 42 |14:05:00|
44 83 |L-77|
46 81 |02|
49 33 |             Campo Grande - MS|
49 73 |03|
49 83 |Fevereiro|
49 123 |2025|
)"}),
    [](const ::testing::TestParamInfo<Captura> &info) { return std::string(info.param.nome); });

// Footer kinds that date or place the block differently: the guides' year
// stands at 150 in a page-break block and at 148 only in the edible closing
// block; Pelmira's edible page-break blocks show today's date unless the
// company prints its certificate data, its closing block the issue date.
TEST_F(CapturaTest, GuideYearAndPelmiraDateByFooterKind)
{
    {
        // An edible page of this guide holds 18 rows, so the 19th forces a break: page 1 ends with
        // the page-break block and page 2 with the closing one.
        auto f = completo(19, PedidoComestivel);
        imprime(ex_impressao_guia_transito_mosquen, *f);
        const QStringList p1 = rodape(f->RDprint1().document(), 1, 51);
        const QStringList p2 = rodape(f->RDprint1().document(), 2, 51);
        EXPECT_EQ(p1, linhas("51 64 |             Campo Grande - MS|\n51 101 |03|\n51 115 |Fevereiro|\n51 150 |2025|"));
        // Only the year's column differs from page 1: 148 instead of 150.
        EXPECT_EQ(p2, linhas("51 64 |             Campo Grande - MS|\n51 101 |03|\n51 115 |Fevereiro|\n51 148 |2025|"));
    }
    {
        auto f = completo(19, PedidoComestivel, 0); // the company does not print its data
        imprime(ex_impressao_guia_transito_mosquen, *f);
        // With the switch off, the year of the closing block moves to 150 as well. The year is the
        // last cell printed, hence last(). The check covers the position only, since today and the
        // issue date share the year 2025.
        EXPECT_EQ(rodape(f->RDprint1().document(), 2, 51).last(), QStringLiteral("51 150 |2025|"));
    }
    {
        // An edible Pelmira page holds 16 rows, so row 17 goes to page 2 and both kinds of block
        // are printed with the switch off.
        auto f = completo(17, PedidoComestivel, 0);
        imprime(ex_impressao_certificado_sanitario_pelmira, *f);
        // Page 1 (item-loop break): today, 14/03/2025; page 2 (closing): the issue date.
        EXPECT_EQ(rodape(f->RDprint1().document(), 1, 53),
                  linhas("53 64 |             Campo Grande - MS|\n53 101 |14|\n53 115 |Março|\n53 150 |2025|"));
        // The closing block keeps 3 February although the switch is off, while the columns stay
        // those of page 1.
        EXPECT_EQ(rodape(f->RDprint1().document(), 2, 53),
                  linhas("53 64 |             Campo Grande - MS|\n53 101 |03|\n53 115 |Fevereiro|\n53 150 |2025|"));
    }
    {
        // Corvesa follows the switch in every block.
        auto f = completo(1, PedidoComestivel, 0);
        // A single row leads straight to the closing block, the one where Pelmira would still show
        // the issue date.
        imprime(ex_impressao_certificado_sanitario_corvesa, *f);
        // The columns match those of the edible Corvesa capture in the table, which was printed
        // with the switch on; only the day and month change, from 3 February to 14 March.
        EXPECT_EQ(rodape(f->RDprint1().document(), 1, 49),
                  linhas("49 57 |             Campo Grande - MS|\n49 96 |14|\n49 112 |Março|\n49 146 |2025|"));
    }
}

} // namespace
