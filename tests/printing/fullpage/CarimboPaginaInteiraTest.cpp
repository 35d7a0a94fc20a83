// What a full-page print leaves behind: the lots of every printed row's order
// and product stamped, nothing printed or stamped when the order has no
// product, and the host's page settings back after members that change them.
#include "PaginaInteiraFixture.h"

#include "platform/db/DbError.h"
#include "platform/rtl/SilentAbort.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

const std::pair<const char *, Export> Membros[] = {
    {"guia Mosquen", ex_impressao_guia_transito_mosquen},
    {"guia Selvaro", ex_impressao_guia_transito_mosquen_selvaro},
    {"guia Dusken", ex_ImpressaoGuiaTransitoMosquenDusken},
    {"guia Kelvado", ex_impressao_guia_transito_kelvado},
    {"certificado Mosquen", ex_impressao_certificado_sanitario_mosquen},
    {"certificado Selvaro", ex_impressao_certificado_sanitario_mosquen_selvaro},
    {"certificado Morrel", ex_impressao_certificado_sanitario_mosquen_morrel},
    {"certificado Dusken", ex_ImpressaoCertificadoSanitarioMosquenDusken},
    {"certificado Corvesa", ex_impressao_certificado_sanitario_corvesa},
    {"certificado Pelmira", ex_impressao_certificado_sanitario_pelmira},
};

class CarimboTest : public PaginaInteiraTest {
protected:
    void SetUp() override
    {
        PaginaInteiraTest::SetUp();
        // Order 10 (company 1, SIF 1234): product 1 with an own lot and a lot
        // of another plant, product 2 with an own lot that no row prints.
        // Order 11: product 5 with an own lot.
        addLot(101, PedidoComestivel, QStringLiteral("1234"), 1);
        addLot(102, PedidoComestivel, QStringLiteral("555"), 1);
        addLot(103, PedidoComestivel, QStringLiteral("1234"), 2);
        addLot(104, PedidoNaoComestivel, QStringLiteral("1234"), 5);
    }

    // Two rows: order 10 product 1, then order 11 product 5.
    std::vector<Linha> duasLinhas()
    {
        std::vector<Linha> l = itens(2);
        l[1].pedido = PedidoNaoComestivel;
        l[1].produto = 5;
        return l;
    }
};

TEST_F(CarimboTest, EveryMemberStampsTheLotsOfEachPrintedRowUnderTheCompanysSif)
{
    for (const auto &[nome, exportacao] : Membros) {
        SCOPED_TRACE(nome);
        exec("UPDATE KOLVA_PCP.LOTE_ENTRADA SET TIPO_DOCUMENTO = 'X', NUMERO_DOCUMENTO = 1");
        for (const int kind : {0, 1, 2}) {
            auto f = formulario(duasLinhas());
            f->AdrockRadioGroup1().setItemIndex(kind);
            f->NumeroDocumentoLote = 1234 + kind;
            imprime(exportacao, *f);
            const QString esperado = QStringLiteral("%1/%2").arg(kind == 0 ? "G" : "C").arg(1234 + kind);
            EXPECT_EQ(lot(101), esperado) << kind;
            EXPECT_EQ(lot(104), esperado) << kind; // the second row's order and product
            EXPECT_EQ(lot(102), QStringLiteral("X/1")) << kind; // another plant's lot
            EXPECT_EQ(lot(103), QStringLiteral("X/1")) << kind; // a product no row prints
        }
    }
}

TEST_F(CarimboTest, StampsStayInTheHostsTransaction)
{
    auto f = formulario(duasLinhas());
    f->NumeroDocumentoLote = 77;
    session->startTransaction();
    imprime(ex_impressao_certificado_sanitario_mosquen, *f);
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(lot(101), QStringLiteral("C/77"));
    EXPECT_EQ(lot(104), QStringLiteral("C/77"));
    session->rollback();
    EXPECT_EQ(lot(101), QStringLiteral("X/1")); // the layout committed nothing
    EXPECT_EQ(lot(104), QStringLiteral("X/1"));
}

TEST_F(CarimboTest, AFailingStampStopsThePrintAndLeavesTheEarlierOnes)
{
    // The first page break runs the host's page handler, which removes the
    // lot links: the stamp of the next row raises the database error.
    std::vector<Linha> linhas = itens(18); // edible Selvaro certificate: 12 a page
    linhas.back().pedido = PedidoNaoComestivel;
    linhas.back().produto = 5;
    auto f = formulario(linhas);
    f->NumeroDocumentoLote = 88;
    int pagina = 0;
    f->RDprint1().setOnNewPage([&](int p) {
        pagina = p;
        exec("ALTER TABLE KOLVA_VEN.ITEM_PEDIDO_LOTE RENAME TO ITEM_PEDIDO_LOTE_FORA");
    });
    TF_CertificadoInspecao *variavel = f.get();
    EXPECT_THROW(ex_impressao_certificado_sanitario_mosquen_selvaro(&variavel), db::DbError);
    EXPECT_EQ(pagina, 2);
    exec("ALTER TABLE KOLVA_VEN.ITEM_PEDIDO_LOTE_FORA RENAME TO ITEM_PEDIDO_LOTE");
    EXPECT_EQ(lot(101), QStringLiteral("C/88"));  // rows 1 to 13 were stamped
    EXPECT_EQ(lot(104), QStringLiteral("X/1"));   // row 18 never was
    // Row 13 was stamped before the break and printed after it; the print
    // stopped at row 14's stamp, with no footer on page 2.
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.at(1, 28, 8), QStringLiteral("ITEM 12"));
    EXPECT_EQ(p.at(2, 17, 8), QStringLiteral("ITEM 13"));
    EXPECT_TRUE(p.line(2, 18).empty());
    EXPECT_TRUE(p.line(2, 29).empty());
}

TEST_F(CarimboTest, NoProductShowsTheErrorAndAbortsWithoutCellsOrStamps)
{
    for (const auto &[nome, exportacao] : Membros) {
        SCOPED_TRACE(nome);
        scripted.clear();
        auto f = formulario(itens(3, PedidoSemProduto));
        f->RDprint1().setTamanhoQteLinhas(66);
        f->RDprint1().setTamanhoQteColunas(160);
        f->RDprint1().setFonteTamanhoPadrao(1);
        TF_CertificadoInspecao *variavel = f.get();
        EXPECT_THROW(exportacao(&variavel), rtl::SilentAbort);
        ASSERT_EQ(scripted.messages().size(), 1u);
        EXPECT_EQ(scripted.messages()[0].text, QStringLiteral("Não há produtos para imprimir!"));
        EXPECT_EQ(scripted.messages()[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(f->RDprint1().document().cells.isEmpty());
        EXPECT_EQ(f->RDprint1().document().pageCount, 1);
        EXPECT_EQ(lot(101), QStringLiteral("X/1"));
        // The host's page settings are untouched.
        EXPECT_EQ(f->RDprint1().TamanhoQteLinhas(), 66);
        EXPECT_EQ(f->RDprint1().TamanhoQteColunas(), 160);
        EXPECT_EQ(f->RDprint1().FonteTamanhoPadrao(), 1);
    }
}

TEST_F(CarimboTest, KelvadoAndPelmiraPrintOnTheirOwnPageAndGiveTheHostsBack)
{
    const struct {
        Export exportacao;
        int linha, coluna; // a cell beyond the host's 100 columns
        int linhas, colunas;
        print::Pitch pitch;
    } casos[] = {
        // Kelvado: 48 lines, 136 columns at 17 cpi; the date line on line 49.
        {ex_impressao_guia_transito_kelvado, 49, 123, 48, 136, print::Pitch::Cpi17},
        // Pelmira: 57 lines, 155 columns at 20 cpi.
        {ex_impressao_certificado_sanitario_pelmira, 53, 150, 57, 155, print::Pitch::Cpi20},
    };
    for (const auto &c : casos) {
        auto f = formulario(itens(2));
        print::PrintComponent &rd = f->RDprint1();
        rd.setTamanhoQteLinhas(66);
        rd.setTamanhoQteColunas(100);
        rd.setFonteTamanhoPadrao(1);
        imprime(c.exportacao, *f);
        Pages p(rd.document());
        EXPECT_EQ(p.refused(), 0);
        EXPECT_TRUE(p.has(1, c.linha, c.coluna));
        // Every cell was placed on the member's grid.
        for (const print::PrintCell &cell : rd.document().cells)
            EXPECT_EQ(cell.gridPitch, c.pitch);
        EXPECT_EQ(rd.TamanhoQteLinhas(), 66);
        EXPECT_EQ(rd.TamanhoQteColunas(), 100);
        EXPECT_EQ(rd.FonteTamanhoPadrao(), 1);
        EXPECT_EQ(rd.ConfiguracaoExtra(), 0);
    }
}

} // namespace
