// Stored report layouts: a layout with a master dataset and a sub-detail
// printed through the engine, and layouts that are refused with a message
// naming the fault.
#include "TestSupport.h"

#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace kolva::report;

namespace {

// Loads report layouts stored as JSON and checks both outcomes: a full layout becomes a Report
// whose prepared pages carry the expected texts, and a broken one raises std::runtime_error.
// loadTemplate() gets its datasets by name through a resolver callback, so a test decides which
// names exist. This layout has FATURA as master, itens as sub-detail and a summary total over
// ITENS. The first test's expected values follow from it, so a changed margin, format or band here
// needs a matching change there.
const QByteArray kLayout = R"({
  "formato": "kolva-relatorio", "versao": 1, "titulo": "Fatura",
  "pagina": {"tamanho": "A4", "orientacao": "paisagem", "margens": [5, 6, 7, 8]},
  "dados": "FATURA",
  "bandas": [
    {"tipo": "cabecalhoPagina", "altura": 10, "componentes": [
      {"tipo": "texto", "texto": "COMMERCIAL INVOICE", "x": 0, "y": 0, "largura": 80, "altura": 6, "fonte": {"tamanho": 12, "negrito": true}},
      {"tipo": "sistema", "dado": "pagina", "prefixo": "Página ", "x": 200, "y": 0, "largura": 40, "altura": 6, "alinhamento": "direita"}]},
    {"tipo": "detalhe", "altura": 8, "novaPagina": true, "componentes": [
      {"tipo": "campo", "campo": "NUMERO", "x": 0, "y": 0, "largura": 60, "altura": 6}]},
    {"tipo": "subDetalhe", "dados": "itens", "altura": 6, "componentes": [
      {"tipo": "campo", "campo": "PRODUTO", "x": 10, "y": 0, "largura": 80, "altura": 5},
      {"tipo": "campo", "campo": "VALOR", "formato": "#,##0.00", "x": 100, "y": 0, "largura": 30, "altura": 5, "alinhamento": "direita"}]},
    {"tipo": "resumo", "altura": 8, "componentes": [
      {"tipo": "linha", "x": 0, "y": 0, "largura": 130, "altura": 1},
      {"tipo": "total", "funcao": "soma", "dados": "ITENS", "campo": "VALOR", "formato": "#,##0.00", "x": 100, "y": 1, "largura": 30, "altura": 6}]}
  ]})";

// Checks the properties of the loaded report first, then the texts on its prepared pages.
TEST(StoredLayout, BuildsTheReportOverItsNamedDatasets)
{
    test::ensureGuiApp();
    MemoryDataset faturas({"NUMERO"}, {{"INV-1"}, {"INV-2"}});
    MemoryDataset itens({"PRODUTO", "VALOR"}, {{"Picanha", 1250.5}, {"Fraldinha", 99.5}});
    // Keys are upper case because the resolver below raises the asked name before looking it up.
    // The layout writes both itens and ITENS, and both must reach the same dataset. An unknown
    // name gives nullptr, the default of QHash::value().
    const QHash<QString, ReportDataset *> dados{{"FATURA", &faturas}, {"ITENS", &itens}};

    Report r;
    loadTemplate(r, kLayout, [&](const QString &nome) { return dados.value(nome.toUpper()); });
    EXPECT_EQ(r.title(), "Fatura");
    EXPECT_EQ(r.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(r.margins(), QMarginsF(5, 6, 7, 8));
    // ASSERT stops the test here on a missing band, since the next check dereferences it.
    ASSERT_NE(r.band(BandKind::SubDetail), nullptr);
    EXPECT_EQ(r.band(BandKind::SubDetail)->dataset(), &itens);
    EXPECT_TRUE(r.band(BandKind::Detail)->startsNewPage());

    const Document &doc = r.prepare();
    // Two master rows give exactly two pages, so novaPagina must not leave an empty page before
    // the first invoice. The ASSERT also guards the indexing of pages[0] and pages[1].
    ASSERT_EQ(doc.pageCount(), 2); // each invoice starts a page
    const QStringList p1 = doc.pages[0].texts();
    EXPECT_TRUE(p1.contains("COMMERCIAL INVOICE"));
    EXPECT_TRUE(p1.contains("Página 1"));
    EXPECT_TRUE(p1.contains("INV-1"));
    EXPECT_TRUE(p1.contains("Picanha"));
    EXPECT_TRUE(p1.contains("1.250,50"));
    EXPECT_FALSE(p1.contains("INV-2"));
    const QStringList p2 = doc.pages[1].texts();
    EXPECT_TRUE(p2.contains("INV-2"));
    EXPECT_TRUE(p2.contains("Página 2"));
    // One pass over the items gives 1250.50 + 99.50 = 1350.00. Nothing links an item to an
    // invoice, so the sub-detail runs in full under both, and the total is 2 x 1350.00 = 2700.00.
    EXPECT_TRUE(p2.contains("2.700,00")); // both invoices' items, twice
}

TEST(StoredLayout, RefusesWhatIsNotALayoutOfThisFormat)
{
    test::ensureGuiApp();
    MemoryDataset faturas({"NUMERO"});
    // Knows a single name. The nullptr it returns for PEDIDO and ITENS is what makes those two
    // cases fail.
    auto resolver = [&](const QString &nome) -> ReportDataset * { return nome == "FATURA" ? &faturas : nullptr; };
    const struct {
        QByteArray layout;
        // A fragment the message must contain, in UTF-8 because of the accents.
        const char *mensagem;
    } casos[] = {
        {"isto não é json", "não é um modelo"},
        {R"({"formato": "outro", "versao": 1})", "\"formato\""},
        {R"({"formato": "kolva-relatorio", "versao": 2})", "versão 2"},
        {R"({"formato": "kolva-relatorio", "versao": 1, "dados": "PEDIDO"})", "\"PEDIDO\""},
        {R"({"formato": "kolva-relatorio", "versao": 1, "bandas": [{"tipo": "rodape"}]})", "\"rodape\""},
        {R"({"formato": "kolva-relatorio", "versao": 1, "bandas": [{"tipo": "titulo"}, {"tipo": "titulo"}]})",
         "mais de uma vez"},
        {R"({"formato": "kolva-relatorio", "versao": 1, "bandas": [{"tipo": "detalhe", "componentes": [{"tipo": "grafico"}]}]})",
         "\"grafico\""},
        {R"({"formato": "kolva-relatorio", "versao": 1, "bandas": [{"tipo": "subDetalhe", "dados": "ITENS"}]})", "\"ITENS\""},
        {R"({"formato": "kolva-relatorio", "versao": 1, "pagina": {"tamanho": "A7"}})", "\"A7\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.layout.constData());
        Report r;
        try {
            loadTemplate(r, c.layout, resolver);
            // Records the miss without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            const QString m = QString::fromUtf8(e.what());
            EXPECT_TRUE(m.startsWith("Modelo de relatório inválido: ")) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.mensagem))) << m.toStdString();
        }
    }
}

} // namespace
