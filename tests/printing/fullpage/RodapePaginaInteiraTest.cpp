// The footer rules of the full-page layouts: overrides, the transfer split,
// "DIVERSOS", the inspection-number fallback, the texts that print nothing,
// and each member's own rules. Positions are those of each layout's
// description.
#include "PaginaInteiraFixture.h"

#include <functional>

using namespace printing_test;
using namespace kolva::printing;

namespace {

using Ajuste = std::function<void(CertificadoInspecaoMemoria &, Linha &)>;

// One row of the table. ajuste may change both the form and the single item row before printing,
// and esperado is the text the cell at linha and coluna of page 1 must hold afterwards. nome
// becomes the last part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Regra {
    const char *nome;
    Export exportacao;
    Ajuste ajuste;
    int linha, coluna;
    QString esperado; // null: nothing printed there
};

// GoogleTest finds this overload through the argument's namespace and shows the case by name.
// Without it a failure would list the raw bytes of the struct.
void PrintTo(const Regra &r, std::ostream *os) { *os << r.nome; }

// The fixture already derives from testing::Test, so only the parameter interface is added here.
// TestWithParam would bring in a second Test base.
class RodapeTest : public PaginaInteiraTest, public ::testing::WithParamInterface<Regra> {};

TEST_P(RodapeTest, FooterCell)
{
    const Regra &r = GetParam();
    std::vector<Linha> linhas = itens(1);
    // An empty origin makes the layouts fall back to the inspection number, "SIF - 1234" by
    // default. Cases about the row's own origin put a value back in ajuste.
    linhas[0].origem.clear();
    // The form starts without rows because the case may still change the row. The report is built
    // from linhas only after ajuste has run, so edits to the row, such as another order or
    // company, reach the layout.
    auto f = formulario({});
    r.ajuste(*f, linhas[0]);
    f->setQ_Relatorio(relatorio(linhas));
    imprime(r.exportacao, *f);
    Pages p(f->RDprint1().document());
    // One item must give one page. The checks below look at page 1 only, so a second page would
    // make them meaningless.
    ASSERT_EQ(p.pageCount(), 1);
    // The test is isNull and not isEmpty. QString() asks for no cell at all, while an empty but
    // non-null text would be compared with what the cell holds.
    if (r.esperado.isNull())
        EXPECT_FALSE(p.has(1, r.linha, r.coluna)) << p.at(1, r.linha, r.coluna).toStdString();
    else
        EXPECT_EQ(p.at(1, r.linha, r.coluna), r.esperado);
}

const Export Mosquen = ex_impressao_certificado_sanitario_mosquen;
const Export Morrel = ex_impressao_certificado_sanitario_mosquen_morrel;
const Export Corvesa = ex_impressao_certificado_sanitario_corvesa;
const Export Pelmira = ex_impressao_certificado_sanitario_pelmira;
const Export GuiaKelvado = ex_impressao_guia_transito_kelvado;

// For the cases that check what prints from the default form and row alone.
void nada(CertificadoInspecaoMemoria &, Linha &) {}

// Mosquen certificate, edible page: notes (35, 30), temperature (35, 122),
// shipping point (37, 37), sender (37, 106), brand (39, 37), consignee
// (39, 106), origin (41, 49), shipper (41, 106), plates (43, 36),
// destination (43, 106), sealing time (45, 49), copies (47, 99).
INSTANTIATE_TEST_SUITE_P(
    Regras, RodapeTest,
    ::testing::Values(
        Regra{"NotasDaLinha", Mosquen, nada, 35, 30, "100 a 105"},
        Regra{"NotasDigitadas", Mosquen, [](auto &f, auto &) { f.edit_notas().setText("7 a 9"); }, 35, 30, "7 a 9"},
        Regra{"TemperaturaZeroNaoImprime", Mosquen, nada, 35, 122, QString()},
        Regra{"TemperaturaComBrancoImprime", Mosquen, [](auto &f, auto &) { f.edGrau1().setText(" 0"); }, 35, 122,
              " 0 GRAUS"},
        Regra{"TemperaturaDigitada", Mosquen, [](auto &f, auto &) { f.edGrau1().setText("-18"); }, 35, 122,
              "-18 GRAUS"},
        Regra{"ViasZeroNaoImprime", Mosquen, nada, 47, 99, QString()},
        Regra{"ViasUm", Mosquen, [](auto &f, auto &) { f.edVias().setValue(1); }, 47, 99, "01"},
        Regra{"HoraLacreZeroNaoImprime", Mosquen, nada, 45, 49, QString()},
        Regra{"HoraLacre", Mosquen, [](auto &f, auto &) { f.AdrockDateTimeEdit3().setTime(QTime(14, 5, 9)); }, 45,
              49, "14:05:09"},
        Regra{"PlacasDoCampoPlacas", Mosquen, nada, 43, 36, "ROD: ABC1D23/XYZ9K87"},
        Regra{"ConsignatarioDaPrimeiraLinha", Mosquen, nada, 39, 106, "CONSIGNATARIO A"},
        Regra{"ConsignatarioDeBrancos", Mosquen, [](auto &f, auto &) { f.edit_consignatario().setText("   "); }, 39,
              106, "   "},
        Regra{"ConsignatarioDiversos", Mosquen,
              [](auto &f, auto &) {
                  // Without the two flags this cell shows the row's "CONSIGNATARIO A", as the case
                  // ConsignatarioDaPrimeiraLinha expects. With both set, "DIVERSOS" takes its
                  // place although nothing was typed.
                  f.ImprimeDiversos = true;
                  f.DiversosVerificado = true;
              },
              39, 106, "DIVERSOS"},
        Regra{"DestinoDiversos", Mosquen,
              [](auto &f, auto &) {
                  // The same pair of flags also governs the destination cell, four lines below the
                  // consignee.
                  f.ImprimeDiversos = true;
                  f.DiversosVerificado = true;
              },
              43, 106, "DIVERSOS"},
        Regra{"DestinoDigitadoVenceDiversos", Mosquen,
              [](auto &f, auto &) {
                  // The flags are set exactly as in the case before, so the only difference is the
                  // typed destination. It shows the order of precedence: typed text first, then
                  // "DIVERSOS".
                  f.ImprimeDiversos = true;
                  f.DiversosVerificado = true;
                  f.edit_destino().setText("HAMBURGO");
              },
              43, 106, "HAMBURGO"},
        Regra{"RemetenteDigitado", Mosquen, [](auto &f, auto &) { f.edit_remetente().setText("OUTRO REMETENTE"); },
              37, 106, "OUTRO REMETENTE"},
        Regra{"EmbarcadorDigitado", Mosquen, [](auto &f, auto &) { f.edit_embarcador().setText("OUTRO EMB"); }, 41,
              106, "OUTRO EMB"},
        Regra{"DesdobramentoVazioPontoEmbarque", Mosquen, [](auto &f, auto &) { f.CheckBox2().setChecked(true); },
              37, 37, QString()},
        Regra{"DesdobramentoRemetente", Mosquen,
              [](auto &f, auto &) {
                  // CheckBox2 turns the transfer split on, and the footer then reads the edt
                  // fields in place of the edit_ ones. Both senders are filled, so reading the
                  // wrong one would show up as "NAO".
                  f.CheckBox2().setChecked(true);
                  f.edtRemetente().setText("REM DESDOBRADO");
                  f.edit_remetente().setText("NAO");
              },
              37, 106, "REM DESDOBRADO"},
        Regra{"DesdobramentoMarca", Mosquen,
              [](auto &f, auto &) {
                  // Only the split's brand is filled. The neighbouring split edits stay as the
                  // form gives them, since the test looks at a single cell.
                  f.CheckBox2().setChecked(true);
                  f.edtMarca().setText("MARCA D");
              },
              39, 37, "MARCA D"},
        Regra{"DesdobramentoOrigem", Mosquen,
              [](auto &f, auto &l) {
                  // The row gets an origin of its own here, after the test body cleared it. The
                  // split's establishment must win over it, so "EST LINHA" in the cell would mean
                  // the wrong precedence.
                  f.CheckBox2().setChecked(true);
                  f.edtEstabelecimentoOrigem().setText("EST D");
                  l.origem = QStringLiteral("EST LINHA");
              },
              41, 49, "EST D"},
        Regra{"DesdobramentoEmbarcador", Mosquen,
              [](auto &f, auto &) {
                  // Unlike the sender case, no competing text is typed in edit_embarcador. The
                  // expected text can come only from the split's own edit.
                  f.CheckBox2().setChecked(true);
                  f.edtEmbarcador().setText("EMB D");
              },
              41, 106, "EMB D"},
        Regra{"OrigemDaLinha", Mosquen, [](auto &, auto &l) { l.origem = QStringLiteral("EST 99"); }, 41, 49,
              "EST 99"},
        Regra{"OrigemSifDigitado", Mosquen, [](auto &f, auto &) { f.EdtSIF().setText(" 4321"); }, 41, 49,
              "SIF -  4321"},
        Regra{"OrigemSifDeBrancos", Mosquen, [](auto &f, auto &) { f.EdtSIF().setText("   "); }, 41, 49,
              "SIF - 1234"},
        // Mosquen_Morrel: consignee cut to 36 (42, 112), "XXXXXX" for no
        // sealing time (48, 49), two-digit year (53, 150).
        Regra{"MorrelConsignatarioCortado", Morrel,
              [](auto &f, auto &) { f.edit_consignatario().setText(QString(50, u'C')); }, 42, 112, QString(36, u'C')},
        Regra{"MorrelConsignatarioDaLinhaCortado", Morrel,
              [](auto &, auto &l) { l.consignatario = QStringLiteral("FRIGORIFICO IMPORTADOR DE CARNES DO NORTE LTDA"); },
              42, 112, "FRIGORIFICO IMPORTADOR DE CARNES DO "},
        Regra{"MorrelSemHoraLacre", Morrel, nada, 48, 49, "XXXXXX"},
        Regra{"MorrelHoraLacre", Morrel, [](auto &f, auto &) { f.AdrockDateTimeEdit3().setTime(QTime(6, 30)); }, 48,
              49, "06:30:00"},
        Regra{"MorrelAnoDoisDigitos", Morrel, nada, 53, 150, "25"},
        // Corvesa, inedible pass: the company decides the shipper (40, 110).
        Regra{"CorvesaEmbarcadorEmpresa2", Corvesa,
              [](auto &f, auto &l) {
                  l.pedido = PedidoNaoComestivel;
                  l.empresa = 2;
                  f.edit_embarcador().setText("DIGITADO");
              },
              40, 110, "FRIGORIFICO VARNOTH S/A"},
        Regra{"CorvesaEmbarcadorEmpresa6", Corvesa,
              [](auto &, auto &l) {
                  // Company 6 has a fixed name of its own, also tied to the inedible pass.
                  l.pedido = PedidoNaoComestivel;
                  l.empresa = 6;
              },
              40, 110, "IND. COM. ALIM. QUELMAR LTDA"},
        Regra{"CorvesaEmbarcadorOutraEmpresa", Corvesa,
              [](auto &f, auto &l) {
                  // Company 3 stands for those without a fixed name: the typed shipper is printed.
                  // Together with the case of company 2, which types the same text, it shows that
                  // the company number alone makes the difference.
                  l.pedido = PedidoNaoComestivel;
                  l.empresa = 3;
                  f.edit_embarcador().setText("DIGITADO");
              },
              40, 110, "DIGITADO"},
        Regra{"CorvesaEmbarcadorDesdobrado", Corvesa,
              [](auto &f, auto &l) {
                  // Company 2 would print its fixed name here, but the split comes first. The
                  // order in the inedible pass is split, then company, then typed text.
                  l.pedido = PedidoNaoComestivel;
                  l.empresa = 2;
                  f.CheckBox2().setChecked(true);
                  f.edtEmbarcador().setText("EMB D");
              },
              40, 110, "EMB D"},
        Regra{"CorvesaComestivelEmpresa2", Corvesa, [](auto &, auto &l) { l.empresa = 2; }, 41, 110,
              "EMBARCADOR LTDA"},
        Regra{"CorvesaOrigemSifDigitado", Corvesa, [](auto &f, auto &) { f.EdtSIF().setText("4321"); }, 41, 53,
              "SIF - 4321"},
        // Pelmira: fixed sender (40, 106), no EdtSIF (43, 49), PLACA_VEICULO (44, 36).
        Regra{"PelmiraRemetenteFixo", Pelmira,
              [](auto &f, auto &) { f.edit_remetente().setText("DIGITADO"); }, 40, 106, "FRIGORIFICO PELMIRA LTDA"},
        Regra{"PelmiraRemetenteDesdobrado", Pelmira,
              [](auto &f, auto &) {
                  // The split is the one input that replaces Pelmira's fixed sender. A typed
                  // edit_remetente does not, as the case above shows.
                  f.CheckBox2().setChecked(true);
                  f.edtRemetente().setText("REM D");
              },
              40, 106, "REM D"},
        Regra{"PelmiraSemEdtSif", Pelmira, [](auto &f, auto &) { f.EdtSIF().setText("4321"); }, 43, 49,
              "SIF - 1234"},
        Regra{"PelmiraPlacaVeiculo", Pelmira, nada, 44, 36, "ROD: ABC1D23"},
        // Kelvado: the first row's issue date when none is typed, year at (49, 123).
        Regra{"KelvadoEmissaoDaLinha", GuiaKelvado, nada, 49, 73, "03"},
        Regra{"KelvadoEmissaoDigitada", GuiaKelvado,
              [](auto &f, auto &) { f.edit_data_emissao().setDate(QDate(2026, 3, 5)); }, 49, 83, "Março"}),
    [](const ::testing::TestParamInfo<Regra> &info) { return std::string(info.param.nome); });

} // namespace
