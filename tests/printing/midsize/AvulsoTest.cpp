// The standalone Quorlin guide and certificate on the standalone print form:
// the items typed on the form, the footer of its edits with the page totals,
// the observation and the "X" lines. Expected pages are written from the
// layouts' placement tables.
#include "MidsizeFixture.h"

#include "printing/hostform/CertificadoInspecaoAvulsaMemoria.h"

using namespace midsize_test;

namespace {

// The standalone form prints without accents: its designed sender
// "VELKIR EXPORT. DE ALIM. E LOGÍSTICA LTDA." and "Março" print as below.
const QString Velkir = QStringLiteral("VELKIR EXPORT. DE ALIM. E LOGISTICA LTDA.");
// The filler of an unused item line. Its 126 characters are also the width to which the last
// observation line is padded with "X" in the tests below.
const QString LinhaX = QString(126, u'X');

Cells itens(int first, int last, int line, bool guia) { return itensQuorlin(first, last, line, guia); }

// Both ends are included: 12 to 26 gives the guide's 15 lines. If first is greater than last the
// result is empty.
Cells linhasX(int first, int last, int column)
{
    Cells c;
    for (int l = first; l <= last; ++l)
        c.emplace_back(l, column, LinhaX);
    return c;
}

// The footers with the form's designed edits (invoice, consignee,
// destination and seal left empty).
Cells rodapeGuia(const QString &totalPeso, const QString &totalVolume)
{
    // The tests compare whole pages, so a cell missing here or one too many fails them. Labels
    // print even when their edit is empty, which is why "PLACA: " keeps its trailing blank and " /
    // S.I.F. 8216" starts with one. The totals are parameters because each page prints its own.
    return {
        {27, 58, QStringLiteral("1")},
        {27, 76, totalPeso},
        {27, 96, qtde(totalVolume)},
        {27, 122, QStringLiteral("0 GRAUS")},
        {29, 28, QStringLiteral("DRAVENNA - SP")},
        {29, 84, Velkir},
        {31, 28, QStringLiteral("CARIMBO OFICIAL")},
        {32, 35, QStringLiteral("S.I.F. 8216")},
        {32, 86, Velkir},
        {34, 33, QStringLiteral("PLACA: ")},
        {35, 35, QStringLiteral("00:00:00")},
        {35, 84, QStringLiteral(" / S.I.F. 8216")},
        {37, 74, QStringLiteral("03")},
        {39, 72, QStringLiteral("Campo Grande - MS")},
        {39, 98, QStringLiteral("14")},
        {39, 110, QStringLiteral("Marco")},
        {39, 128, QStringLiteral("2025")},
    };
}

// The certificate's counterpart of rodapeGuia, compared just as strictly. It has fewer cells: no
// shipping point, no stamp text and no city. Its year has two digits where the guide prints four.
Cells rodapeCertificado(const QString &totalPeso, const QString &totalVolume)
{
    return {
        {24, 52, QStringLiteral("1")},
        {24, 76, totalPeso},
        {24, 97, qtde(totalVolume, 10)},
        {24, 116, QStringLiteral("0 GRAUS")},
        {26, 86, Velkir},
        {28, 36, QStringLiteral("S.I.F. 8216")},
        {28, 86, Velkir},
        {29, 29, QStringLiteral("PLACA: ")},
        {30, 30, QStringLiteral("00:00:00")},
        {30, 86, QStringLiteral(" / S.I.F. 8216")},
        {31, 61, QStringLiteral("03")},
        {34, 76, QStringLiteral("14")},
        {34, 86, QStringLiteral("Marco")},
        {34, 126, QStringLiteral("25")},
    };
}

class AvulsoTest : public PrintingTest {
protected:
    // The company row supplies the city in the guide's footer. The report is opened last, so a
    // test can set up the form and print at once. A second print in the same test has to open it
    // again, because imprime ends it.
    void SetUp() override
    {
        PrintingTest::SetUp();
        auto empresa = std::make_unique<db::MemTable>();
        empresa->addField(QStringLiteral("DESCRICAO_CIDADE"), db::FieldType::String, 80);
        empresa->open();
        empresa->append();
        empresa->fieldByName(QStringLiteral("DESCRICAO_CIDADE")).setValue(QStringLiteral("Campo Grande - MS"));
        empresa->post();
        f.setQ_Empresa(std::move(empresa));
        itensDigitados(0);
        f.RDprint1().openReport();
    }

    // The items as the form's grid shows them: ITEM 1 to ITEM n.
    void itensDigitados(int n)
    {
        // Each call builds a fresh table and hands its ownership to the form. A test can therefore
        // call this after SetUp has installed the empty one, without rows piling up.
        auto t = std::make_unique<db::MemTable>();
        t->addField(QStringLiteral("DESCRICAO"), db::FieldType::String, 100);
        t->addField(QStringLiteral("PESO"), db::FieldType::Float);
        t->addField(QStringLiteral("VOLUME"), db::FieldType::Float);
        t->addField(QStringLiteral("NATUREZA"), db::FieldType::String, 30);
        t->open();
        for (int i = 1; i <= n; ++i) {
            t->append();
            t->fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("ITEM %1").arg(i));
            // The half kilo makes the weight total depend on the number of rows too. Items 1 to 12
            // give 100 x 78 + 12 x 0.5 = 7806, and their volumes add up to 78.
            t->fieldByName(QStringLiteral("PESO")).setValue(100.0 * i + 0.5);
            t->fieldByName(QStringLiteral("VOLUME")).setValue(double(i));
            t->fieldByName(QStringLiteral("NATUREZA")).setValue(QStringLiteral("CAIXA"));
            t->post();
        }
        f.setQ_Certificado_Avulsa(std::move(t));
    }

    // The layouts take the address of a form pointer, hence the local variable. The returned
    // reference points into the form's printer, so a test should finish its checks on one document
    // before it prints again.
    const print::PrintDocument &imprime(void (*layout)(TF_CertificadoInspecaoAvulsa **))
    {
        TF_CertificadoInspecaoAvulsa *variavel = &f;
        layout(&variavel);
        f.RDprint1().endReport();
        return f.RDprint1().document();
    }
    const print::PrintDocument &guia() { return imprime(ImprimeGuiaTransitoAvulsoQuorlin); }
    const print::PrintDocument &certificado() { return imprime(ImprimeCertificadoSanitarioAvulsoQuorlin); }

    CertificadoInspecaoAvulsaMemoria f;
};

TEST_F(AvulsoTest, NoItemsFillTheItemAreaWithXLines)
{
    const auto &g = guia();
    ASSERT_EQ(g.pageCount, 1);
    EXPECT_EQ(pagina(g, 1), ordenadas(linhasX(12, 26, 5) + rodapeGuia(peso("0,000"), QStringLiteral("0,00"))));
    EXPECT_EQ(flagsEm(g, 1, 12, 5), 64);
    EXPECT_EQ(flagsEm(g, 1, 39, 110), 16);

    // imprime ended the report that SetUp opened, so it is opened again for the second layout. All
    // checks on g stand above this line because both prints share one printer.
    f.RDprint1().openReport();
    const auto &c = certificado();
    ASSERT_EQ(c.pageCount, 1);
    EXPECT_EQ(pagina(c, 1), ordenadas(linhasX(11, 22, 9) + rodapeCertificado(peso("0,000"), QStringLiteral("0,00"))));
}

TEST_F(AvulsoTest, GuideOfSixteenItemsGoesOnWithoutContinua)
{
    itensDigitados(16);
    const auto &doc = guia();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 15, 12, true) + rodapeGuia(peso("12.007,500"), QStringLiteral("120,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(16, 16, 12, true) + Cells{{13, 5, QString(74, u'*')}} + linhasX(14, 26, 5) +
                                        rodapeGuia(peso("1.600,500"), QStringLiteral("16,00"))));
    EXPECT_EQ(flagsEm(doc, 2, 13, 5), 16);
}

// The boundary case: a page that is exactly full starts no second one when there is no
// observation. There is no line left for the ruler, and none is expected.
TEST_F(AvulsoTest, GuideOfOneFullPageAndNoMemoEndsOnThatPage)
{
    itensDigitados(15);
    const auto &doc = guia();
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 15, 12, true) + rodapeGuia(peso("12.007,500"), QStringLiteral("120,00"))));
}

TEST_F(AvulsoTest, GuideObservationOpensWithObsAndEndsInX)
{
    itensDigitados(2);
    f.Memo1().setText(QStringLiteral("  UM\nDOIS\r\nTRES "));
    const auto &doc = guia();
    ASSERT_EQ(doc.pageCount, 1);
    // The memo loses its outer blanks, and each line break, "\n" or "\r\n", turns into two blanks.
    // The result has 18 characters with the "OBS:" prefix, so 108 "X" complete the line.
    const QString obs = QStringLiteral("OBS:UM  DOIS  TRES");
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 2, 12, true) + Cells{{14, 5, QString(74, u'*')}, {15, 5, obs + QString(126 - obs.size(), u'X')}} +
                                        linhasX(16, 26, 5) + rodapeGuia(peso("301,000"), QStringLiteral("3,00"))));
}

TEST_F(AvulsoTest, CertificateOfSixteenItemsContinuesAndEndsWithTheObservation)
{
    itensDigitados(16);
    f.Memo1().setText(QStringLiteral("CARNE\nRESFRIADA"));
    const auto &doc = certificado();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11, false) + Cells{{22, 124, QStringLiteral("CONTINUA...")}} +
                                        rodapeCertificado(peso("7.806,000"), QStringLiteral("78,00"))));
    const QString obs = QStringLiteral("CARNE  RESFRIADA");
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(13, 16, 11, false) + Cells{{15, 9, QString(73, u'*')}, {16, 9, obs + QString(126 - obs.size(), u'X')}} +
                                        linhasX(17, 22, 9) + rodapeCertificado(peso("5.802,000"), QStringLiteral("58,00"))));
}

// One item over the limit is enough for a second page, and the ruler then closes the list even
// though no observation follows. The second page's totals are those of item 13 alone: 1.300,500
// and 13,00.
TEST_F(AvulsoTest, CertificateOfThirteenItemsBreaksAfterTwelve)
{
    itensDigitados(13);
    const auto &doc = certificado();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11, false) + Cells{{22, 124, QStringLiteral("CONTINUA...")}} +
                                        rodapeCertificado(peso("7.806,000"), QStringLiteral("78,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(13, 13, 11, false) + Cells{{12, 9, QString(73, u'*')}} + linhasX(13, 22, 9) +
                                        rodapeCertificado(peso("1.300,500"), QStringLiteral("13,00"))));
}

TEST_F(AvulsoTest, CertificateFullPageAndAMemoPutsTheObservationOnPageTwo)
{
    itensDigitados(12);
    f.Memo1().setText(QStringLiteral("X"));
    f.Edit8().setText(QStringLiteral("4567"));
    f.Edit2().setText(QStringLiteral("CLIENTE DIGITADO"));
    const auto &doc = certificado();
    ASSERT_EQ(doc.pageCount, 2);
    // These two cells are absent from rodapeCertificado because their edits are empty by default.
    // They are expected on both pages, since the footer is printed again in full on page 2, where
    // no item is left and the totals are zero.
    const Cells digitados = {{24, 22, QStringLiteral("4567")}, {27, 86, QStringLiteral("CLIENTE DIGITADO")}};
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11, false) + Cells{{22, 124, QStringLiteral("CONTINUA...")}} + digitados +
                                        rodapeCertificado(peso("7.806,000"), QStringLiteral("78,00"))));
    // No ruler on the new page; the one-letter memo is filled up with "X".
    EXPECT_EQ(pagina(doc, 2), ordenadas(linhasX(11, 22, 9) + digitados + rodapeCertificado(peso("0,000"), QStringLiteral("0,00"))));
}

// Accents typed on the form or held by the items are removed from what
// prints; "º" is no accent and stays.
TEST_F(AvulsoTest, AccentsAreRemovedFromEveryPrintedText)
{
    itensDigitados(0);
    // itensDigitados writes plain ASCII only, so this test builds its own row with accents in both
    // text fields.
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("DESCRICAO"), db::FieldType::String, 100);
    t->addField(QStringLiteral("PESO"), db::FieldType::Float);
    t->addField(QStringLiteral("VOLUME"), db::FieldType::Float);
    t->addField(QStringLiteral("NATUREZA"), db::FieldType::String, 30);
    t->open();
    t->append();
    t->fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("CONTRAFILÉ BOVINO CONGELADO"));
    t->fieldByName(QStringLiteral("PESO")).setValue(10.0);
    t->fieldByName(QStringLiteral("VOLUME")).setValue(1.0);
    t->fieldByName(QStringLiteral("NATUREZA")).setValue(QStringLiteral("CAIXA TÉRMICA"));
    t->post();
    f.setQ_Certificado_Avulsa(std::move(t));
    f.Edit2().setText(QStringLiteral("AÇOUGUE SÃO JOÃO Nº 1"));
    const auto &g = guia();
    QStringList textos;
    for (const auto &c : g.cells)
        textos << c.text;
    // The separator keeps a search from matching across two neighbouring cells.
    const QString tudo = textos.join(u'|');
    EXPECT_TRUE(tudo.contains(QStringLiteral("CONTRAFILE BOVINO CONGELADO"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("CAIXA TERMICA")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("ACOUGUE SAO JOAO Nº 1")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("LOGISTICA")));
    // The searches above cover chosen texts. This loop covers each character printed, so an accent
    // left anywhere on the page, the footer included, fails the test.
    for (const QChar ch : tudo)
        EXPECT_TRUE(ch.unicode() < 0x80 || ch == u'º') << QString(ch).toStdString();
}

// The item statement of the standalone form over the work table.
TEST_F(AvulsoTest, ItemQueryReadsTheWorkTableWithTheProductsDescriptions)
{
    // Each product shows another source of the printed description: 201 has a certificate
    // description, which wins over its own; 202 has none but gets a composition row below; 203 has
    // neither and keeps DESCRICAO.
    exec("INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_CERTIFICADO, NATUREZA_VOLUME) "
         "VALUES (201, 1, 'ACEM FATURADO', 'ACEM CERTIFICADO', 'CAIXA'), (202, 2, 'MIUDO', NULL, 'SACO'), "
         "(203, 3, 'SEBO', NULL, 'TAMBOR')");
    exec("INSERT INTO KOLVA_VEN.COMPOSICAO_CERTIFICADO (SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL) "
         "VALUES (202, 'MIUDO COMPOSTO', 1, 100)");
    exec("INSERT INTO KOLVA_VEN.TEMP_CERTIFICADO_AVULSA (SEQUENCIAL_PRODUTO, PESO, VOLUME, NATUREZA) VALUES "
         "(201, 1500.25, 60, 'CAIXA'), (202, 300, 12, 'SACO'), (203, 80, 2, 'TAMBOR')");
    auto q = std::make_unique<db::Query>(dataBase);
    // The statement comes as a list of lines, which are added to the query one by one before it is
    // opened.
    for (const QString &linha : SqlCertificadoAvulsa())
        q->sql() << linha;
    q->open();
    QStringList got;
    for (; !q->eof(); q->next())
        got << q->fieldByName(QStringLiteral("DESCRICAO")).asString() + u'|' +
                   QString::number(q->fieldByName(QStringLiteral("PESO")).asFloat()) + u'|' +
                   QString::number(q->fieldByName(QStringLiteral("VOLUME")).asFloat()) + u'|' +
                   q->fieldByName(QStringLiteral("NATUREZA")).asString();
    // The rows are compared in sorted order, so the test does not depend on the order in which the
    // statement returns them.
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("ACEM CERTIFICADO|1500.25|60|CAIXA"), QStringLiteral("MIUDO COMPOSTO|300|12|SACO"),
                                QStringLiteral("SEBO|80|2|TAMBOR")}));
    // The layout prints what the statement gives.
    f.setQ_Certificado_Avulsa(std::move(q));
    // The loop above left the query at its end, so these totals come out only if the rows are read
    // again from the first. The weights give 1500.25 + 300 + 80 = 1880.25 and the volumes 60 + 12
    // + 2 = 74.
    Pages p(guia());
    EXPECT_EQ(p.at(1, 27, 76), peso("1.880,250"));
    EXPECT_EQ(p.at(1, 27, 96), qtde("74,00"));
}

} // namespace
