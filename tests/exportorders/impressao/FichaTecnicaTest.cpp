// The technical sheet on the demo database: the blocks each layout lays out,
// the text blocks' heights, the nutritional fold, the fiscal report, the
// screen's checks, and the PDF read back with pdftotext.
#include "FrameworkFixture.h"
#include "report/Support.h"

#include "core/Kolva.h"
#include "exportorders/impressao/TF_RFichaTecnica.h"
#include "framework/report/TF_Preview.h"
#include "platform/report/Render.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/rtl/SilentAbort.h"

#include <QLineEdit>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

using namespace kolva;
using exportorders::FichaTecnicaDados;
using exportorders::RelatorioFichaTecnica;

namespace {

// Joins the page texts into one list, so contains() and count() on the result compare whole
// entries, case included: "Código Produto:" does not satisfy a search for "CÓDIGO".
QStringList textos(const report::Document &doc)
{
    QStringList t;
    for (const report::Page &p : doc.pages)
        t << p.texts();
    return t;
}

// The top of the first text run of a document that reads `texto`.
double topo(const report::Document &doc, const QString &texto)
{
    // Searches in page order and stops at the first match; -1 means that no page has the text. The
    // page itself is not reported, so subtracting or comparing two results only makes sense when
    // both texts stand on the same page.
    for (const report::Page &p : doc.pages)
        for (const report::TextRun *r : p.find(texto))
            return r->rect.top();
    return -1;
}

class FichaTecnicaTest : public FrameworkDbTest {
protected:
    // The company is set on the session before dados is built on that session, so the sheets are
    // queried for company 1.
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
        dados = std::make_unique<FichaTecnicaDados>(session);
        rel = std::make_unique<RelatorioFichaTecnica>(*dados);
    }
    // Declared before rel on purpose: members are destroyed in reverse order, so the report goes
    // before the data object it was built on.
    std::unique_ptr<FichaTecnicaDados> dados;
    std::unique_ptr<RelatorioFichaTecnica> rel;
};

} // namespace

TEST_F(FichaTecnicaTest, EachLayoutLaysOutItsBlocks)
{
    // One layout letter with the entries its sheet must have and those it must not have. The
    // absent entries tell the layouts apart: "REVISÃO" is expected in P alone, "CÓDIGO" in F and
    // P.
    struct Caso {
        char layout;
        QStringList presentes, ausentes;
    };
    const QList<Caso> casos = {
        {'C',
         {QStringLiteral("Descrição de Tipo:"), QStringLiteral("INFORMAÇÃO NUTRICIONAL - PORÇÃO DE 100G (1/2 PRATO FUNDO)"),
          QStringLiteral("CARACTERÍSTICAS DA QUALIDADE"), QStringLiteral("PADRÃO MICROBIOLÓGICO"),
          QStringLiteral("Contrafilé em peça"), QStringLiteral("Peça embalada a vácuo")},
         {QStringLiteral("Descrição Inglês"), QStringLiteral("CÓDIGO"), QStringLiteral("REVISÃO")}},
        {'E',
         {QStringLiteral("Descrição Inglês"), QStringLiteral("FROZEN BONELESS BEEF - STRIPLOIN"),
          QStringLiteral("Descrição Português"), QStringLiteral("PADRÃO MICROBIOLÓGICO"), QStringLiteral("Código Produto:")},
         {QStringLiteral("Descrição de Tipo:"), QStringLiteral("INFORMAÇÃO NUTRICIONAL - PORÇÃO DE 100G (1/2 PRATO FUNDO)"),
          QStringLiteral("CÓDIGO"), QStringLiteral("REVISÃO")}},
        {'F',
         {QStringLiteral("CÓDIGO"), QStringLiteral("Saco termoencolhível a vácuo 30x50"),
          QStringLiteral("Filme PVC esticável 40 cm"), QStringLiteral("Etiqueta adesiva de caixa 10x15"),
          QStringLiteral("Caixa de papelão ondulado 20 kg")},
         {QStringLiteral("REVISÃO"), QStringLiteral("Contrafilé bovino (matéria-prima)")}},
        {'P',
         {QStringLiteral("REVISÃO"), QStringLiteral("INCLUSÃO"), QStringLiteral("001"),
          QStringLiteral("Nova caixa de 20 kg;etiqueta de testeira; paletização"), QStringLiteral("CÓDIGO")},
         {QStringLiteral("Descrição Inglês")}},
    };
    // Product 1 is laid out afresh for each letter, and the letter is streamed into the failure
    // message because the same assertions serve four layouts.
    for (const Caso &c : casos) {
        const QStringList t = textos(rel->geraFicha(1, QChar::fromLatin1(c.layout)));
        for (const QString &p : c.presentes)
            EXPECT_TRUE(t.contains(p)) << c.layout << " lacks " << p.toStdString();
        for (const QString &a : c.ausentes)
            EXPECT_FALSE(t.contains(a)) << c.layout << " shows " << a.toStdString();
        // These four entries do not depend on the layout, so they are checked outside the lists of
        // each case.
        EXPECT_TRUE(t.contains(QStringLiteral("FICHA TÉCNICA DE CORTES \"IN NATURA\""))) << c.layout;
        EXPECT_TRUE(t.contains(QStringLiteral("Elaboração:"))) << c.layout;
        EXPECT_TRUE(t.contains(QStringLiteral("João da Silva"))) << c.layout;   // creating user, any case
        EXPECT_TRUE(t.contains(QStringLiteral("Maria Oliveira"))) << c.layout;  // approved release of the material
    }
}

TEST_F(FichaTecnicaTest, HeaderAndIdentificationOfTheProduct)
{
    const report::Document doc = rel->geraFicha(1, u'C');
    const QStringList um = textos(doc);
    // "PÁGINAS": the page and the page count of this product's sheet.
    ASSERT_GE(doc.pageCount(), 1);
    // The count is an entry of its own with the slash in front, and the page number is another. On
    // the last page both carry the same number, so a sheet of one page has "1" and "/1".
    EXPECT_TRUE(doc.pages.back().texts().contains(QStringLiteral("/%1").arg(doc.pageCount())));
    EXPECT_TRUE(doc.pages.back().texts().contains(QString::number(doc.pageCount())));
    for (const char *t : {"002", "20/02/2024", "1001", "3,5 kg à 5,5 kg", "4 à 6 pças", "7891234500011", "17891234500018",
                          "730 dias", "20,9 kg", "N/A"})
        EXPECT_TRUE(um.contains(QString::fromUtf8(t))) << t;
    // Without revisions: number "000" and the creation date.
    const QStringList dois = textos(rel->geraFicha(2, u'P'));
    // Product 2 is laid out with P because that layout shows the revision block; even with no
    // revision recorded it must still show "INCLUSÃO", but not the "001" that product 1 has.
    EXPECT_TRUE(dois.contains(QStringLiteral("000")));
    EXPECT_TRUE(dois.contains(QStringLiteral("01/09/2023")));
    EXPECT_TRUE(dois.contains(QStringLiteral("INCLUSÃO")));
    EXPECT_FALSE(dois.contains(QStringLiteral("001")));
    // The material's latest block row is not an approved release: no approver.
    EXPECT_TRUE(dados->Q_Produto.value(QStringLiteral("NOME_USUARIO_APROVA")).isNull());
    // Q_Produto still stands on product 2, the last sheet laid out, so these field checks must
    // stay after that geraFicha call and before another one.
    EXPECT_EQ(dados->Q_Produto.value(QStringLiteral("NOME_USUARIO_PD")).toString(), QStringLiteral("Maria Oliveira"));
}

// Checks the geometry left in ppRelatorio after a layout run. The heights are in units of 96 to
// the inch, and a text line takes 0.1667 inch, about 16 units.
TEST_F(FichaTecnicaTest, TextBlocksTakeTheHeightOfTheirLines)
{
    // The returned document is not needed here: the call is made for what it leaves behind, the
    // open product row and the resized controls.
    rel->geraFicha(1, u'C');
    const QString caracteristica = dados->Q_Produto.value(QStringLiteral("CARACTERISTICA_PRODUTO")).toString();
    // These bounds protect the expected height below: at 150 characters a line, 301 to 450
    // characters need three lines. If the demo text changes length, the test stops here instead of
    // failing on a height.
    ASSERT_GT(caracteristica.size(), 300);
    ASSERT_LE(caracteristica.size(), 450); // three lines of 150 characters
    auto *memo = rel->ppRelatorio.find<report::Memo>(QStringLiteral("mmCaracteristicas"));
    auto *moldura = rel->ppRelatorio.find<report::Shape>(QStringLiteral("molduraCaracteristicas"));
    ASSERT_TRUE(memo && moldura);
    // Three lines give 0.5001 inch, or 48.0096 units. The frame adds 0.0937 inch to that, giving
    // 57.0048 units.
    EXPECT_NEAR(memo->height(), 3 * 0.1667 * 96, 1e-6);
    EXPECT_NEAR(moldura->height(), (3 * 0.1667 + 0.0937) * 96, 1e-6);
    // The band follows its frame: it ends 0.15 inch, or 14.4 units, below the frame's bottom edge,
    // so a longer text pushes down whatever comes after it.
    EXPECT_NEAR(rel->ppRelatorio.bandByName(QStringLiteral("bCaracteristicas"))->height(),
                moldura->top() + moldura->height() + 0.15 * 96, 1e-6);
    // Two lines of secondary packaging text.
    auto *secundaria = rel->ppRelatorio.find<report::Memo>(QStringLiteral("mmEmbalagemSecundaria"));
    EXPECT_NEAR(secundaria->height(), 2 * 0.1667 * 96, 1e-6);

    // Product 2 has no primary packaging text: the memo and frame are hidden
    // and the next block starts where the frame would.
    const report::Document doc = rel->geraFicha(2, u'C');
    // Looked up after the second run, because visibility is state of the shared report and
    // reflects the last product laid out.
    auto *primaria = rel->ppRelatorio.find<report::Memo>(QStringLiteral("mmEmbalagemPrimaria"));
    EXPECT_FALSE(primaria->isVisible());
    EXPECT_FALSE(rel->ppRelatorio.find<report::Shape>(QStringLiteral("molduraEmbalagemPrimaria"))->isVisible());
    const double titulo = topo(doc, QStringLiteral("EMBALAGEM PRIMÁRIA"));
    const double seguinte = topo(doc, QStringLiteral("EMBALAGEM SECUNDÁRIA"));
    // topo returns -1 for a missing title, so this makes sure there is a real position to subtract
    // from.
    ASSERT_GT(titulo, 0);
    // With memo and frame hidden the band shrinks to 24 units, a quarter of an inch, so the two
    // titles stand exactly that far apart.
    EXPECT_NEAR(seguinte - titulo, 24, 1e-6); // the band's title only
}

TEST_F(FichaTecnicaTest, NutritionalTableFoldsIntoLines)
{
    // Product 2 has five rows: three lines, rows 4 and 5 beside rows 1 and 2.
    const report::Document doc = rel->geraFicha(2, u'C');
    EXPECT_EQ(dados->Q_InformacaoNutricional.rowCount(), 3);
    EXPECT_DOUBLE_EQ(topo(doc, QStringLiteral("Valor energético")), topo(doc, QStringLiteral("Gorduras saturadas")));
    EXPECT_DOUBLE_EQ(topo(doc, QStringLiteral("Proteínas")), topo(doc, QStringLiteral("Sódio")));
    // Row 3 has no partner, since 5 is odd, and stands on the third line below row 2.
    EXPECT_GT(topo(doc, QStringLiteral("Gorduras totais")), topo(doc, QStringLiteral("Proteínas")));
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("** Não estabelecidos")));
    // Product 1: nine rows in five lines.
    rel->geraFicha(1, u'C');
    EXPECT_EQ(dados->Q_InformacaoNutricional.rowCount(), 5);
}

// Product 1 has several changes recorded; only the ICMS one may reach the report, while the two
// texts refused at the end must stay out.
TEST_F(FichaTecnicaTest, FiscalReportListsPendingChangesOnly)
{
    const QStringList t = textos(rel->geraFiscal(1));
    for (const char *s : {"Produtos - Fiscal", "1001 - CONTRAFILÉ BOVINO CONGELADO", "0202.30.00", "ALTERAÇÕES",
                          "Alíquota de ICMS interno de 7 para 12", "Corte Menor", "Carne", "Quenvora Software"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains(QStringLiteral("Descrição de faturamento alterada"))); // empty state counts as approved
    EXPECT_FALSE(t.contains(QStringLiteral("NCM revisado")));
}

TEST_F(FichaTecnicaTest, ListOfKeyOneAddsProductsInCodeOrder)
{
    // Key 1 is emptied first so that the list holds product 2 and nothing left over from earlier
    // use.
    core::ApagaClausulaIn(*session, 1);
    core::InsereClausulaIn(*session, 1, 2);
    // Measured with the list already filled: geraFicha lays out its one product, whereas
    // geraFichas below takes product 1 and adds those of the list.
    const int paginasUm = rel->geraFicha(1, u'E').pageCount();
    const report::Document doc = rel->geraFichas(1, u'E');
    // Product 2 adds a single page. Product 1 has code 1001 and product 2 has 1002, so the
    // striploin must come on the first page and the rump cap on the last.
    ASSERT_EQ(doc.pageCount(), paginasUm + 1);
    EXPECT_TRUE(doc.pages[0].texts().contains(QStringLiteral("FROZEN BONELESS BEEF - STRIPLOIN")));
    EXPECT_TRUE(doc.pages.back().texts().contains(QStringLiteral("FROZEN BONELESS BEEF - RUMP CAP")));
}

TEST_F(FichaTecnicaTest, PdfReadsBackWithTitlesRowsAndPages)
{
    core::ApagaClausulaIn(*session, 1);
    core::InsereClausulaIn(*session, 1, 2);
    const report::Document doc = rel->geraFichas(1, u'P');
    // Outputs go beside the database folder: nothing is written among its files.
    QTemporaryDir saida;
    const QString path = saida.filePath(QStringLiteral("ficha.pdf"));
    report::writePdf(doc, path);
    // The temporary folder disappears with saida, so the variable names a place to keep a copy for
    // viewing. QFile::copy does not overwrite, so an existing file there stays as it was.
    if (qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(path, qEnvironmentVariable("KEEP_PDF"));
    const QString texto = testsupport::pdfText(path);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext failed";
    // pdftotext ends every page with a form feed, so counting them gives the number of pages in
    // the file.
    EXPECT_EQ(texto.count(u'\f'), doc.pageCount());
    for (const char *s : {"FICHA TÉCNICA DE CORTES \"IN NATURA\"", "CARNE BOVINA SEM OSSO CONGELADA - CONTRAFILÉ",
                          "CARNE BOVINA SEM OSSO CONGELADA - PICANHA", "Salmonella sp.: ausência em 25 g",
                          "Saco termoencolhível a vácuo 30x50", "INCLUSÃO", "Quenvora Software"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

// ---------------------------------------------------------------- screen

TEST_F(FichaTecnicaTest, ScreenRefusesWithoutProductOrLayout)
{
    exportorders::TF_RFichaTecnica form;
    form.show();
    // No product has been entered yet, so the click must end in one message. The scripted dialogs
    // record it, which lets the test go on without a user.
    form.B_Visualiza->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text, QStringLiteral("Atenção! É necessário informar um produto. Por favor verifique!"));

    form.edtProduto->setText(QStringLiteral("9999"));
    // The exit handler is called directly rather than by moving the focus, so the SilentAbort it
    // raises after the message can be caught here. The product key must stay 0 after the refusal.
    EXPECT_THROW(form.edtProdutoExit(), rtl::SilentAbort);
    EXPECT_EQ(script.messages().back().text, QStringLiteral("ATENÇÃO! Produto não localizado."));
    EXPECT_EQ(form.vSequencialProduto.toInt(), 0);

    form.edtProduto->setText(QStringLiteral("1002"));
    form.edtProdutoExit();
    // The user types the product code, 1002, while the form keeps the internal key, 2.
    EXPECT_EQ(form.vSequencialProduto.toInt(), 2);
    EXPECT_EQ(form.txtProduto->text(), QStringLiteral("PICANHA BOVINA CONGELADA"));
    // Unticking this one box leaves no layout selected, which means the others start unticked. The
    // product is valid by now, so the message can only be about the layout.
    form.ckbLayoutComercial->setChecked(false);
    form.B_Visualiza->click();
    EXPECT_EQ(script.messages().back().text,
              QStringLiteral("Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!"));
    EXPECT_TRUE(form.documentos().empty());

    // Code 0 clears the product again.
    form.edtProduto->setText(QStringLiteral("0"));
    form.edtProdutoExit();
    EXPECT_TRUE(form.txtProduto->text().isEmpty());
}

TEST_F(FichaTecnicaTest, ScreenShowsCommercialThenFiscalInTheViewer)
{
    exportorders::TF_RFichaTecnica form;
    form.show();
    form.edtProduto->setText(QStringLiteral("1001"));
    form.edtProdutoExit();
    form.ckbLayoutFiscal->setChecked(true);
    QStringList vistos;
    // The viewer is modal and the click does not return until it closes, so both handlers are
    // queued beforehand, one for each report, and are used in the order the viewers open.
    for (int i = 0; i < 2; ++i)
        script.onModal([&](QDialog &d) {
            // The cast is to a reference, so a dialog of another type throws instead of passing
            // unnoticed.
            auto &preview = dynamic_cast<framework::TF_Preview &>(d);
            preview.GeraRelatorio();
            vistos << preview.ppViewer1->document().pages.at(0).texts().join(u'|');
        });
    form.B_Visualiza->click();
    ASSERT_EQ(vistos.size(), 2);
    // The commercial sheet comes first although only the fiscal box was ticked here, because the
    // commercial box is ticked from the start. Each entry is a joined page, so contains() looks
    // for part of the text.
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("FICHA TÉCNICA DE CORTES")));
    EXPECT_TRUE(vistos[1].contains(QStringLiteral("Produtos - Fiscal")));
    EXPECT_EQ(form.tipoRelatorio, QStringLiteral("I"));
}

TEST_F(FichaTecnicaTest, GerarPdfWritesTheSheetIntoThePrivateFolder)
{
    exportorders::TF_RFichaTecnica form;
    // Works on a form that was never shown. The English description expected in the file is one
    // that layout E has and layout C lacks, and tipoRelatorio ends as "E" rather than the "I" left
    // by the viewer.
    const QString arquivo = form.gerarPDF(1, 1);
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/Produto1.pdf"))) << arquivo.toStdString();
    const QString texto = testsupport::pdfText(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("FROZEN BONELESS BEEF - STRIPLOIN")));
    EXPECT_EQ(form.tipoRelatorio, QStringLiteral("E"));
}
