// The purchase-order document, read back from its PDF with pdftotext.
#include "tests/purchasing/EnvioFixture.h"

#include "core/Kolva.h"
#include "purchasing/DocumentoOrdemCompra.h"
#include "purchasing/EnvioCompraSql.h"

#include "platform/report/Components.h"

#include <QFont>
#include <QRegularExpression>

using namespace kolva;
using purchasing::DocumentoOrdemCompra;

namespace {

class DocumentoTest : public EnvioTest {
protected:
    void SetUp() override
    {
        EnvioTest::SetUp();
        novaLista(); // connects the module's own connection
        conexao = core::Global_Library->DBXConnection.session();
        doc = std::make_unique<DocumentoOrdemCompra>(conexao);
        doc->aoImprimirOrdem = [this](int a, double n) { marcadas << QStringLiteral("%1/%2").arg(a).arg(qint64(n)); };
    }
    void TearDown() override
    {
        doc.reset();
        conexao.reset();
        EnvioTest::TearDown();
    }
    // The document of the orders put into pair list 1, as pdftotext reads it.
    QString pdfDasOrdens(const QList<QPair<int, int>> &ordens)
    {
        core::ApagaClausulaIn(*conexao, 1);
        for (const auto &[a, n] : ordens)
            purchasing::sql::insereParOrdem(*conexao, 1, a, n);
        doc->abreRelatorio(1, 0, 0);
        // Beside the database folder: nothing is written among its files.
        const QString path = saida.filePath(QStringLiteral("ordem.pdf"));
        doc->gravaPdf(path);
        // KEEP_PDF=/tmp/x.pdf keeps every rendering of the test: /tmp/x.pdf, /tmp/x-2.pdf, ...
        if (qEnvironmentVariableIsSet("KEEP_PDF")) {
            QString guarda = qEnvironmentVariable("KEEP_PDF");
            if (++renderizacoes > 1)
                guarda = guarda.chopped(guarda.endsWith(QLatin1String(".pdf")) ? 4 : 0) + QStringLiteral("-%1.pdf").arg(renderizacoes);
            QFile::remove(guarda);
            QFile::copy(path, guarda);
        }
        const QString texto = pdfTexto(path);
        EXPECT_FALSE(texto.isEmpty()) << "pdftotext failed";
        return texto;
    }

    std::shared_ptr<db::Session> conexao;
    std::unique_ptr<DocumentoOrdemCompra> doc;
    QTemporaryDir saida; // the documents, beside the database folder
    QStringList marcadas;
    int renderizacoes = 0;
};

} // namespace

TEST_F(DocumentoTest, OnlyApprovedItemsWithTheirRequisitionsAndTheTotalInDollars)
{
    // Order 30 in dollars: spare parts (approved, 10 % IPI) and film (not approved).
    criaOrdem(ano, 30, 500, 2);
    executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = 30"), {ano});
    item(ano, 30, 3001, 2, 100, true, 10);
    item(ano, 30, 1002, 7, 12.3, false);
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET IPI = 20, FRETE = 15, OBSERVACAO = :O "
                           "WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = 30"),
            {QStringLiteral("Entregar na doca 3\nantes das 10h"), ano});
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, "
                           "CODIGO_MATERIAL, QUANTIDADE, TIPO_APLICACAO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, OBSERVACAO, "
                           "USUARIO_SOLICITANTE, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) "
                           "VALUES (:A, 77, 1, 3001, 2, 'A', 110, 3105, 'Parada programada', 'GERENTE', :A2, 30)"),
            {ano, ano});

    const QString texto = pdfDasOrdens({{ano, 30}});
    EXPECT_TRUE(texto.contains(QStringLiteral("Ordem de Compra Nº"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("%1/30").arg(ano)));
    // The supplier's own name of the approved material; the unapproved film is left out.
    EXPECT_TRUE(texto.contains(QStringLiteral("Rolamento rígido de esferas 6205-2RS (vedado)")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Filme PVC")));
    // The item: 2 x 100,00 plus 10 % IPI; totals: 200 + IPI 20 + freight 15.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("3001\\s+Rolamento.*ACME\\s+100,0000\\s+10\\s+0,00\\s+220,00"))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total USD:\\s+235,00"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Sub Total:\\s+200,00"))));
    // The requisition behind it, with the unified chart's label.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Solicitação:\\s+%1 / 77").arg(ano))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Obj. Custo:\\s+110 - Desossa"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Conta Contábil:\\s+3105 - Manutenção"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Solicitante:\\s+Maria Oliveira"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Observação:\\s+Parada programada"))));
    // Spare parts have special conditions: printed, no electronic approval.
    EXPECT_TRUE(texto.contains(QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1 - A nota fiscal deve citar o número desta ordem de compra.")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Aprovado eletronicamente por:")));
    // The observation on one line, its line feed turned into a blank.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Observação:\\s+Entregar na doca 3 antes das 10h"))));
    // The tax numbers through the configured mask.
    EXPECT_TRUE(texto.contains(QStringLiteral("03.456.789/0001-12")));
    EXPECT_TRUE(texto.contains(QStringLiteral("12.345.678/0001-90")));

    // With the company's country 5860 no requisition is printed.
    executa(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET CODIGO_PAIS_EMPRESA = 5860"));
    const QString paraguai = pdfDasOrdens({{ano, 30}});
    EXPECT_FALSE(paraguai.contains(QStringLiteral("Solicitação:")));
    EXPECT_FALSE(paraguai.contains(QStringLiteral("Desossa")));
    EXPECT_TRUE(paraguai.contains(QStringLiteral("Total USD:")));
}

TEST_F(DocumentoTest, AnOrderWithoutConditionsShowsTheElectronicApproval)
{
    // Demo order 5 (boxes, no special limit printing conditions) was approved
    // by GERENTE in the workflow; an order in guarani totals in "GS".
    executa(QStringLiteral("INSERT INTO KOLVA_FIN.INDICE (CODIGO_INDICE, DESCRICAO_MOEDA, CIFRA) VALUES (9, 'GUARANI', 'Gs')"));
    executa(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET CODIGO_INDICE = 9 WHERE ANO_ORDEM_COMPRA = :A "
                           "AND NUMERO_ORDEM_COMPRA = 5"),
            {ano});
    const QString texto = pdfDasOrdens({{ano, 5}});
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Aprovado eletronicamente por:\\s+Maria Oliveira \\(GERENTE\\) - "))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Comprador\\(a\\):\\s+João da Silva"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total GS:\\s+900,00"))));
    // The general block still heads the closing, with no conditions under it.
    EXPECT_TRUE(texto.contains(QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("A nota fiscal deve citar")));
    // Both requisitions of the boxes, the one without observation has no line for it.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Solicitação:\\s+%1 / 37").arg(ano))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Solicitação:\\s+%1 / 38").arg(ano))));
    EXPECT_EQ(texto.count(QStringLiteral("Observação:")), 1) << texto.toStdString();
    // The instalment and the page footer.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Data Vencimento\\s+Valor Parcela"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}\\s+900,00"))));
    EXPECT_TRUE(texto.contains(QStringLiteral("Quenvora Software")));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Emissão \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\n"))));
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Usuário\\s+KOLVA"))));
}

TEST_F(DocumentoTest, EveryOrderOnItsOwnPageMarkedOncePerRendering)
{
    criaOrdem(ano, 31, 500);
    item(ano, 31, 1002, 4, 12.3, true);
    item(ano, 31, 2001, 1, 980, true);
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET CODIGO_UNIDADE_MEDIDA = 'BB' WHERE CODIGO_MATERIAL = 2001 "
                           "AND NUMERO_ORDEM_COMPRA = 31"));
    criaOrdem(ano, 32, 501);
    const QString texto = pdfDasOrdens({{ano, 31}, {ano, 32}});
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2) << texto.toStdString();
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("%1/31").arg(ano)));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("%1/32").arg(ano)));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("%1/31").arg(ano)));
    // Three items of order 31: the sequence restarts with each order.
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("\\n\\s*3\\s+1\\s+BB\\s+2001"))));
    EXPECT_TRUE(paginas[1].contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+10\\s+UN\\s+1001"))));
    // Order 31 mixes units: no total quantity; order 32, all in one unit, has
    // its own whatever the other order holds.
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Quantidade Total:")));
    EXPECT_TRUE(paginas[1].contains(QRegularExpression(QStringLiteral("Quantidade Total:\\s+10\\s+UN")))) << paginas[1].toStdString();
    EXPECT_EQ(marcadas, (QStringList{QStringLiteral("%1/31").arg(ano), QStringLiteral("%1/32").arg(ano)}));
    // A second rendering marks each again, once.
    doc->prepara();
    EXPECT_EQ(marcadas.size(), 4);
    EXPECT_EQ(marcadas.count(QStringLiteral("%1/31").arg(ano)), 2);
}

// Two orders printed together, each in a unit of its own: each shows its
// total quantity in its unit.
TEST_F(DocumentoTest, EachOrderInOneUnitShowsItsOwnTotalQuantity)
{
    criaOrdem(ano, 31, 500);
    item(ano, 31, 3001, 4, 80, true);
    criaOrdem(ano, 32, 501);
    item(ano, 32, 1002, 5, 12.3, true);
    executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET CODIGO_UNIDADE_MEDIDA = 'CX' WHERE NUMERO_ORDEM_COMPRA = 32"));
    const QStringList paginas = pdfDasOrdens({{ano, 31}, {ano, 32}}).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("Quantidade Total:\\s+14\\s+UN")))) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[1].contains(QRegularExpression(QStringLiteral("Quantidade Total:\\s+15\\s+CX")))) << paginas[1].toStdString();
}

// Under the unified chart of accounts a requisition for stock prints the
// ledger account its material is kept in: the stock account of the group's
// row for the requisition's company, else for a branch of it, else for any
// company; with the accounts not kept per company, the group's own. Other
// requisitions, and every one outside the unified chart, print their
// commitment.
TEST_F(DocumentoTest, ARequisitionForStockPrintsItsLedgerAccountUnderTheUnifiedChart)
{
    criaOrdem(ano, 33, 500); // boxes (10/1)
    item(ano, 33, 1002, 5, 12.3, true);  // films (10/2)
    item(ano, 33, 2001, 2, 90, true);    // sanitizers (20/1)
    item(ano, 33, 3001, 1, 100, true);   // spare parts (30/1)
    const struct {
        int numero, material;
        const char *tipo;
    } solicitacoes[] = {{81, 1001, "E"}, {82, 1002, "E"}, {83, 2001, "E"}, {84, 3001, "A"}};
    for (const auto &r : solicitacoes)
        executa(QStringLiteral("INSERT INTO KOLVA_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, "
                               "CODIGO_MATERIAL, QUANTIDADE, TIPO_APLICACAO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, "
                               "USUARIO_SOLICITANTE, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) "
                               "VALUES (:A, :N, 1, :M, 1, :T, 110, :E, 'KOLVA', :A2, 33)"),
                {ano, r.numero, r.material, QString::fromLatin1(r.tipo), r.material == 3001 ? 3105 : 3201, ano});
    // The text printed after each requisition's account caption, in order.
    auto contas = [&](const QString &rotulo) {
        const QString texto = pdfDasOrdens({{ano, 33}});
        QStringList achadas;
        const QRegularExpression linha(rotulo + QStringLiteral("\\s+(\\S[^\\n]*?)( {2,}|\\n|$)"));
        for (auto it = linha.globalMatch(texto); it.hasNext();)
            achadas << it.next().captured(1);
        return achadas;
    };
    const struct {
        const char *caso;
        int planoUnificado, grupoContas;
        const char *rotulo;
        QStringList esperadas;
    } casos[] = {
        {"per company", 1, 1, "Conta Contábil:",
         {"1141 - Estoque de material de embalagem", "1142 - Estoque de embalagens da filial",
          "1149 - Estoque de materiais diversos", "3105 - Manutenção de máquinas e equipamentos"}},
        {"group's own", 1, 0, "Conta Contábil:",
         {"1149 - Estoque de materiais diversos", "1149 - Estoque de materiais diversos",
          "1149 - Estoque de materiais diversos", "3105 - Manutenção de máquinas e equipamentos"}},
        {"commitments", 0, 1, "Empenho:",
         {"3201 - Material de embalagem", "3201 - Material de embalagem", "3201 - Material de embalagem",
          "3105 - Manutenção de máquinas e equipamentos"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        executa(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET PLANO_CONTAS_UNIFICADO = :P, UTILIZA_GRUPO_CONTAS = :G"),
                {c.planoUnificado, c.grupoContas});
        EXPECT_EQ(contas(QString::fromUtf8(c.rotulo)), c.esperadas);
    }
}

TEST_F(DocumentoTest, CrossedYearsAndNumbersPrintOnlyThePairsGiven)
{
    // Ticked: (last year, 40) and (this year, 41). Also approved but not
    // ticked: (this year, 40) and (last year, 41), which the cross product
    // of the two numbers and two years would take in.
    for (const auto &[a, n] : QList<QPair<int, int>>{{ano - 1, 40}, {ano, 41}, {ano, 40}, {ano - 1, 41}})
        criaOrdem(a, n, 501);
    const QString texto = pdfDasOrdens({{ano - 1, 40}, {ano, 41}});
    EXPECT_EQ(texto.split(u'\f', Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("%1/40").arg(ano - 1)));
    EXPECT_TRUE(texto.contains(QStringLiteral("%1/41").arg(ano)));
    EXPECT_FALSE(texto.contains(QStringLiteral("%1/40").arg(ano)));
    EXPECT_FALSE(texto.contains(QStringLiteral("%1/41").arg(ano - 1)));
    EXPECT_EQ(marcadas, (QStringList{QStringLiteral("%1/40").arg(ano - 1), QStringLiteral("%1/41").arg(ano)}));
}

// The document is laid out on Arial's widths; a machine without a face of
// those widths prints it in a wider stand-in. Whatever face prints it, every
// text stays whole inside its box and a long product name goes on in its own
// column instead of under the brand.
class DocumentoFonteTest : public DocumentoTest, public ::testing::WithParamInterface<const char *> {
protected:
    // The face is chosen before the document is built and measured: Qt keeps
    // a font it has resolved for the process, so each face runs in a process
    // of its own (as CTest runs every case).
    void SetUp() override
    {
        if (*GetParam())
            QFont::insertSubstitution(QStringLiteral("Arial"), QString::fromLatin1(GetParam()));
        DocumentoTest::SetUp();
    }
};

TEST_P(DocumentoFonteTest, EveryTextPrintsWholeInItsBox)
{
    const QString nome = QStringLiteral("Rolamento rígido de esferas 6205-2RS (vedado) com graxa para alta temperatura, "
                                        "embalagem individual");
    criaOrdem(ano, 30, 500, 2);
    executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = 30"), {ano});
    item(ano, 30, 3001, 2, 100, true, 10);
    executa(QStringLiteral("UPDATE KOLVA_MAT.NOME_MATERIAL SET NOME = :N WHERE CODIGO_FORNECEDOR = 500 AND CODIGO_MATERIAL = 3001"),
            {nome});
    executa(QStringLiteral("INSERT INTO KOLVA_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, "
                           "CODIGO_MATERIAL, QUANTIDADE, TIPO_APLICACAO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, OBSERVACAO, "
                           "USUARIO_SOLICITANTE, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) "
                           "VALUES (:A, 77, 1, 3001, 2, 'A', 110, 3105, 'Parada programada', 'GERENTE', :A2, 30)"),
            {ano, ano});
    const QString texto = pdfDasOrdens({{ano, 30}});
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Conta Contábil:\\s+3105 - Manutenção")))) << texto.toStdString();

    const kolva::report::Document &documento = doc->prepara();
    ASSERT_EQ(documento.pageCount(), 1);
    QList<kolva::report::TextRun> textos;
    for (const auto &item : documento.pages.front().items)
        if (const auto *t = std::get_if<kolva::report::TextRun>(&item); t && !t->text.isEmpty())
            textos << *t;
    auto achado = [&](const QString &t) {
        for (const auto &r : textos)
            if (r.text == t)
                return r;
        ADD_FAILURE() << "not printed: " << t.toStdString();
        return kolva::report::TextRun{};
    };
    QStringList cortados;
    for (const auto &r : textos)
        if (kolva::report::textWidth(r.text, r.font) > r.rect.width() + 0.5)
            cortados << QStringLiteral("%1 (%2 > %3)").arg(r.text).arg(kolva::report::textWidth(r.text, r.font)).arg(r.rect.width());
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
    // Nor cut at the bottom: every box is a line of its font high (the bold
    // total lost the tail of its decimal comma).
    QStringList baixos;
    for (const auto &r : textos)
        if (kolva::report::lineHeight(r.font) > r.rect.height() + 0.01)
            baixos << QStringLiteral("%1 (%2 > %3)").arg(r.text).arg(kolva::report::lineHeight(r.font)).arg(r.rect.height());
    EXPECT_TRUE(baixos.isEmpty()) << baixos.join(u'\n').toStdString();

    // The name whole, line after line in the column of "PRODUTO", left of "MARCA".
    const kolva::report::TextRun produto = achado(QStringLiteral("PRODUTO"));
    const kolva::report::TextRun marca = achado(QStringLiteral("MARCA"));
    QStringList linhas;
    for (const auto &r : textos)
        if (qAbs(r.rect.left() - produto.rect.left()) < 0.01 && r.rect.top() > produto.rect.top()) {
            linhas << r.text;
            EXPECT_LE(r.rect.right(), marca.rect.left()) << r.text.toStdString();
        }
    EXPECT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas.join(u' '), nome);
    // The requisition below the whole name, its captions apart from their values.
    const kolva::report::TextRun solicitacao = achado(QStringLiteral("Solicitação:"));
    const kolva::report::TextRun conta = achado(QStringLiteral("Conta Contábil:"));
    for (const auto &r : textos) {
        if (linhas.contains(r.text)) {
            EXPECT_LE(r.rect.bottom(), solicitacao.rect.top() + 0.01) << r.text.toStdString();
        }
    }
    EXPECT_LE(conta.rect.right(), achado(QStringLiteral("3105 - Manutenção de máquinas e equipamentos")).rect.left());
}

// The machine's own face for Arial, and DejaVu Sans, a good deal wider.
INSTANTIATE_TEST_SUITE_P(Faces, DocumentoFonteTest, ::testing::Values("", "DejaVu Sans"));
