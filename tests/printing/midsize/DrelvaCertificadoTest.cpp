// The Drelva sanitary certificate and the plant-city sender rule. Expected
// pages are written from the layout's placement table.
#include "MidsizeFixture.h"

#include "platform/db/DbError.h"

using namespace midsize_test;

namespace {

// The footer with the default rows' texts and the given totals.
Cells rodape(const QString &totalPeso, const QString &totalQtde, const Valores &row = linha(0))
{
    // The invoice, transport, destination and seal cells are taken from row, so a test can say
    // which data row the footer has to show. The other texts are fixed and hold for the default
    // rows and company data.
    auto t = [&](const char *c) { return row.at(QString::fromLatin1(c)).toString(); };
    return {
        {24, 22, t("NOTAS")},
        {24, 52, QStringLiteral("0")},
        {24, 76, totalPeso},
        {24, 97, totalQtde},
        {24, 116, QStringLiteral("0 GRAUS")},
        {26, 86, QStringLiteral("FRIGORIFICO UM")},
        {27, 86, QStringLiteral("CLIENTE ALFA")},
        {28, 86, QStringLiteral("EMBARCADORA UM")},
        {29, 29, t("MEIO_TRANSPORTE")},
        {29, 86, t("DESTINO")},
        {30, 30, QStringLiteral("00:00:00")},
        {30, 86, t("NUMERO_LACRE")},
        {31, 61, QStringLiteral("00")},
        {34, 76, QStringLiteral("14")},
        {34, 86, QStringLiteral("Março")},
        {34, 126, QStringLiteral("25")},
    };
}

Cells itens(int first, int last, int line)
{
    Cells c;
    for (int i = first; i <= last; ++i, ++line) {
        c.emplace_back(line, 9, QStringLiteral("ITEM %1").arg(i));
        c.emplace_back(line, 76, pesoItem(i));
        c.emplace_back(line, 97, qtde(QStringLiteral("%1,00").arg(i), 10));
        c.emplace_back(line, 110, QStringLiteral("CAIXA"));
    }
    return c;
}

class DrelvaCertificadoTest : public MidsizeTest {
protected:
    // This hides the base class's imprime, so the call must name MidsizeTest. The certificate
    // prints on RDprint2, and that is the printer whose document the tests read.
    const print::PrintDocument &imprime() { return MidsizeTest::imprime(ImprimeCertificadoSanitarioDrelva, f->RDprint2()); }
};

// The boundary case: twelve rows and no observation stay on one page, with neither a ruler nor
// "CONTINUA...".
TEST_F(DrelvaCertificadoTest, TwelveRowsAndNoMemoFillOnePage)
{
    rows(linhas(12));
    const auto &doc = imprime();
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11) + rodape(peso("7.806,000"), qtde("78,00", 10))));
    EXPECT_EQ(flagsEm(doc, 1, 34, 86), 16);
    EXPECT_EQ(flagsEm(doc, 1, 31, 61), 64);
}

TEST_F(DrelvaCertificadoTest, TwelveRowsAndAMemoPutOnlyTheObservationOnPageTwo)
{
    rows(linhas(12));
    f->Memo1().setText(QStringLiteral("CARGA LACRADA"));
    const auto &doc = imprime();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11) + rodape(peso("7.806,000"), qtde("78,00", 10))
                                        + Cells{{22, 124, QStringLiteral("CONTINUA...")}}));
    EXPECT_EQ(pagina(doc, 2), ordenadas(Cells{{11, 9, QStringLiteral("CARGA LACRADA")}}
                                        + rodape(peso("0,000"), qtde("0,00", 10))));
}

TEST_F(DrelvaCertificadoTest, ThirteenRowsTheFooterOfPageOneReadsTheRowThatOpensPageTwo)
{
    std::vector<Valores> r = linhas(12);
    // Row 13 differs from the others in each field the footer takes from a row. Both pages must
    // show its texts, because the rows have already moved on when page 1's footer prints. The
    // totals do not follow it: page 1 still sums items 1 to 12 only.
    const Valores ultima = linha(13, {{QStringLiteral("NOTAS"), QStringLiteral("5002")},
                                      {QStringLiteral("MEIO_TRANSPORTE"), QStringLiteral("CARRETA PLACA: XYZ9A87")},
                                      {QStringLiteral("DESTINO"), QStringLiteral("RIO GRANDE - RS")},
                                      {QStringLiteral("NUMERO_LACRE"), QStringLiteral("L-88")}});
    r.push_back(ultima);
    rows(r);
    const auto &doc = imprime();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11) + rodape(peso("7.806,000"), qtde("78,00", 10), ultima)
                                        + Cells{{22, 124, QStringLiteral("CONTINUA...")}}));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(13, 13, 11) + Cells{{12, 9, QString(73, u'*')}}
                                        + rodape(peso("1.300,500"), qtde("13,00", 10), ultima)));
    EXPECT_EQ(flagsEm(doc, 2, 12, 9), 16);
}

TEST_F(DrelvaCertificadoTest, PiecesAreCutFromTheUntrimmedMemo)
{
    rows(linhas(1));
    // Two empty lines before the text put four line-break characters in front of it. A piece of
    // 126 characters thus holds 122 of the text, all the A's and 22 B's, and the remaining 78 B's
    // go to the next line. Trimming before the cut would put 126 on the first line.
    const QString texto = QString(100, u'A') + QString(100, u'B');
    f->Memo1().setLines({QString(), QString(), texto});
    const auto &doc = imprime();
    // Items on 11, ruler on 12; the four line-break characters count in the cut.
    EXPECT_EQ(Pages(doc).at(1, 13, 9), texto.left(122));
    EXPECT_EQ(Pages(doc).at(1, 14, 9), texto.mid(122));
    EXPECT_FALSE(Pages(doc).has(1, 15, 9));
}

TEST_F(DrelvaCertificadoTest, PlantCitySenderRule)
{
    struct Caso {
        QString remetente;
        bool empresa3;
        bool desdobramento;
        QString esperadoRemetente, esperadoEmbarcador;
    };
    // The rule needs exactly "ORSENDA": other letter case or a trailing blank leaves the row's
    // sender and shipper as they are. If company 3 does not exist the sender comes out empty, yet
    // the shipper is still replaced. The split wins over the rule.
    const Caso casos[] = {
        {QStringLiteral("ORSENDA"), true, false, QStringLiteral("FRIGORIFICO TRES S.A."), QStringLiteral("FRIGORIFICO DRELVA LTDA")},
        {QStringLiteral("Orsenda"), true, false, QStringLiteral("Orsenda"), QStringLiteral("EMBARCADORA UM")},
        {QStringLiteral("ORSENDA "), true, false, QStringLiteral("ORSENDA "), QStringLiteral("EMBARCADORA UM")},
        {QStringLiteral("ORSENDA"), false, false, QString(), QStringLiteral("FRIGORIFICO DRELVA LTDA")},
        {QStringLiteral("ORSENDA"), true, true, QStringLiteral("SPLIT REM"), QStringLiteral("SPLIT EMB")},
    };
    for (const Caso &c : casos) {
        // Deleting first makes each case independent of the one before, and keeps the insert from
        // adding company 3 a second time.
        exec("DELETE FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 3");
        if (c.empresa3)
            exec("INSERT INTO KOLVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'FRIGORIFICO TRES S.A.')");
        // A new form for each case, so that no printed cells or settings carry over from the
        // previous one.
        novoFormulario();
        rows(linhas(1, {{QStringLiteral("REMETENTE"), c.remetente}}));
        f->CheckBox2().setChecked(c.desdobramento);
        // The split's edits are filled in all cases, while only the check box varies. A layout
        // that read them with the box off would print "SPLIT REM" and be caught.
        f->edtRemetente().setText(QStringLiteral("SPLIT REM"));
        f->edtEmbarcador().setText(QStringLiteral("SPLIT EMB"));
        Pages p(imprime());
        EXPECT_EQ(p.at(1, 26, 86), c.esperadoRemetente.isEmpty() ? QString() : c.esperadoRemetente) << c.remetente.toStdString();
        EXPECT_EQ(p.at(1, 28, 86), c.esperadoEmbarcador) << c.remetente.toStdString();
    }
}

TEST_F(DrelvaCertificadoTest, AFailingCompanyQueryStopsBeforeAnythingIsPrinted)
{
    // The sender must be "ORSENDA", since that is what makes the layout look up company 3. With
    // the table dropped, that lookup fails.
    rows(linhas(1, {{QStringLiteral("REMETENTE"), QStringLiteral("ORSENDA")}}));
    exec("DROP TABLE KOLVA_FIS.EMPRESA");
    TF_CertificadoInspecao *v = f.get();
    // The layout is called directly, so the expected exception can come only from it and not from
    // the steps that imprime adds. The empty cell list then shows that the lookup runs before the
    // first text is placed.
    EXPECT_THROW(ImprimeCertificadoSanitarioDrelva(&v), kolva::db::DbError);
    EXPECT_TRUE(f->RDprint2().document().cells.isEmpty());
}

} // namespace
