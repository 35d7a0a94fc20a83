// The technical sheet's rules without a database: blocks per layout, the
// height of a text block, the nutritional fold, revision lines, photo formats.
#include "exportorders/impressao/RegrasFichaTecnica.h"

#include <gtest/gtest.h>

using namespace kolva::exportorders;

// The height is a count of printed rows times the height of one row. A line takes its length
// divided by 150, rounded up, and the rows of the lines are added: "abc" followed by 300
// characters gives 1 + 2 rows, so 3 * 0.1667.
TEST(RegrasFichaTecnica, MemoHeightCountsEachLineRoundedUp)
{
    struct Caso {
        QString texto;
        double altura;
    };
    const QList<Caso> casos = {
        {QString(400, u'x'), 3 * 0.1667},                            // 400 / 150 = 2.67 -> 3 lines
        {QString(150, u'x'), 0.1667},                                // exactly one line
        {QString(151, u'x'), 2 * 0.1667},
        {QString(), 0},
        {QStringLiteral("abc\n\ndef"), 2 * 0.1667},                  // an empty line counts nothing
        {QStringLiteral("abc\r\n") + QString(300, u'y'), 3 * 0.1667}, // CR LF splits too
        {QStringLiteral("abc\n"), 0.1667},                           // a final break opens no line
    };
    for (const Caso &c : casos)
        EXPECT_NEAR(retornaTamanhoMemo(c.texto, 150, 0.1667), c.altura, 1e-9) << c.texto.left(20).toStdString();
    // A width of 0 characters leaves nothing to divide by, so the call must throw instead of
    // returning a height.
    EXPECT_THROW(retornaTamanhoMemo(QStringLiteral("x"), 0, 0.1667), std::invalid_argument);
}

TEST(RegrasFichaTecnica, NutritionalRowsFoldIntoTwoColumns)
{
    // Item i carries its own place in both description and quantity, so a check can tell from
    // either one which input row landed in a cell.
    auto itens = [](int n) {
        QList<ItemNutricional> l;
        for (int i = 1; i <= n; ++i)
            l << ItemNutricional{QStringLiteral("item %1").arg(i), i, i * 10};
        return l;
    };
    // Five rows: half = 2.5 rounded to 3; rows 4 and 5 on the right of lines 1 and 2.
    const QList<LinhaNutricional> cinco = dobraNutricional(itens(5));
    ASSERT_EQ(cinco.size(), 3);
    EXPECT_EQ(cinco[0].esquerda.descricao.toString(), QStringLiteral("item 1"));
    EXPECT_EQ(cinco[0].direita.descricao.toString(), QStringLiteral("item 4"));
    EXPECT_EQ(cinco[1].direita.descricao.toString(), QStringLiteral("item 5"));
    EXPECT_EQ(cinco[2].esquerda.descricao.toString(), QStringLiteral("item 3"));
    // With an odd count the last line has no partner: temDireita is false and the right item keeps
    // null values, so code that prints the line can test the flag.
    EXPECT_FALSE(cinco[2].temDireita);
    EXPECT_TRUE(cinco[2].direita.descricao.isNull());
    EXPECT_EQ(cinco[2].linha, 3);

    const QList<LinhaNutricional> quatro = dobraNutricional(itens(4));
    ASSERT_EQ(quatro.size(), 2);
    EXPECT_EQ(quatro[1].direita.quantidade.toInt(), 4);
    EXPECT_EQ(dobraNutricional(itens(1)).size(), 1);
    EXPECT_TRUE(dobraNutricional({}).isEmpty());
}

TEST(RegrasFichaTecnica, LayoutBlocksFollowTheTable)
{
    struct Caso {
        char layout;
        bool produto, idiomas, nutricional, materiais, revisao;
    };
    const QList<Caso> casos = {
        {'C', true, false, true, false, false},
        {'E', false, true, false, false, false},
        {'F', true, false, true, true, false},
        {'P', true, false, true, true, true},
    };
    for (const Caso &c : casos) {
        const BlocosFicha b = blocosDoLayout(QChar::fromLatin1(c.layout));
        EXPECT_EQ(b.produto, c.produto) << c.layout;
        EXPECT_EQ(b.idiomas, c.idiomas) << c.layout;
        EXPECT_EQ(b.nutricional, c.nutricional) << c.layout;
        EXPECT_EQ(b.materiais, c.materiais) << c.layout;
        EXPECT_EQ(b.revisao, c.revisao) << c.layout;
        // The list of queries must agree with the flags: a block switched on without its query
        // would have no data to print. The secondary packaging images do not depend on a flag and
        // are asked for by the four layouts.
        EXPECT_EQ(b.consultas.contains(QStringLiteral("Q_DescricaoIdiomas")), c.idiomas) << c.layout;
        EXPECT_EQ(b.consultas.contains(QStringLiteral("Q_InformacaoNutricional")), c.nutricional) << c.layout;
        EXPECT_EQ(b.consultas.contains(QStringLiteral("Q_EmbalagemPrimaria")), c.materiais) << c.layout;
        EXPECT_EQ(b.consultas.contains(QStringLiteral("Q_Revisao")), c.revisao) << c.layout;
        EXPECT_TRUE(b.consultas.contains(QStringLiteral("Q_ImagensEmbalagemSecundaria"))) << c.layout;
    }
    // Index 4 does give the letter I, but that letter has no blocks here, so a caller must deal
    // with it before asking for them.
    EXPECT_THROW(blocosDoLayout(u'I'), std::invalid_argument);
    EXPECT_EQ(letraDoLayout(0), u'C');
    EXPECT_EQ(letraDoLayout(4), u'I');
    EXPECT_THROW(letraDoLayout(5), std::out_of_range);
}

TEST(RegrasFichaTecnica, RevisionLinesStartWithTheInclusion)
{
    // The inclusion line takes index 0 even when there are no revisions, so real revisions start
    // at index 1.
    const QList<LinhaRevisao> nenhuma = linhasRevisao({});
    ASSERT_EQ(nenhuma.size(), 1);
    EXPECT_EQ(nenhuma[0].numero, QStringLiteral("000"));
    EXPECT_EQ(nenhuma[0].descritivo, QStringLiteral("INCLUSÃO"));

    // The three rows numbered 12 become one line. Their texts join as "Caixa nova,etiqueta,
    // palete,", where the last comma comes from the null text and survives as the final ";".
    const QList<LinhaRevisao> duas =
        linhasRevisao({{1, QStringLiteral("Nova tabela")}, {12, QStringLiteral("Caixa nova")},
                       {12, QStringLiteral("etiqueta, palete")}, {12, QString()}});
    ASSERT_EQ(duas.size(), 3);
    EXPECT_EQ(duas[1].numero, QStringLiteral("001"));
    EXPECT_EQ(duas[1].descritivo, QStringLiteral("Nova tabela"));
    EXPECT_EQ(duas[2].numero, QStringLiteral("012"));
    // Joined by commas, commas turned into ";" and ";;" into ";".
    EXPECT_EQ(duas[2].descritivo, QStringLiteral("Caixa nova;etiqueta; palete;"));
    // A null number reads like the inclusion, "000".
    EXPECT_EQ(numeroRevisao(QVariant()), QStringLiteral("000"));
}

TEST(RegrasFichaTecnica, PhotoFormatFollowsTheExtension)
{
    // The case of the extension is ignored, and both an unlisted extension and a name without one
    // fall back to METAFILE.
    const QList<QPair<QString, QString>> casos = {
        {QStringLiteral("foto.JPEG"), QStringLiteral("JPEG")}, {QStringLiteral("foto.jpeg"), QStringLiteral("JPEG")},
        {QStringLiteral("foto.Jpg"), QStringLiteral("JPEG")},  {QStringLiteral("foto.png"), QStringLiteral("PNG")},
        {QStringLiteral("a.bmp"), QStringLiteral("BMP")},      {QStringLiteral("a.gif"), QStringLiteral("GIF")},
        {QStringLiteral("a.ico"), QStringLiteral("ICO")},      {QStringLiteral("foto.tiff"), QStringLiteral("METAFILE")},
        {QStringLiteral("foto"), QStringLiteral("METAFILE")},
    };
    for (const auto &[nome, formato] : casos)
        EXPECT_EQ(formatoFoto(nome), formato) << nome.toStdString();
}
