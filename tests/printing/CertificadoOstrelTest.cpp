// The Ostrel sanitary certificate: ten rows a page, its markers, the closing
// ruler, the three memo pieces and the host form's certificate block. The
// captures are typed from the layout's and the block's placement tables.
#include "ReguaFixture.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

// The four cells of "ITEM i" at the certificate's columns moved by a base:
// weight ",0.000" in 15, quantity ",0.00" in 12 (typed, pt-BR separators).
QStringList item(int linha, int i, int base = 0)
{
    const int quilos = 100 * i;
    const QString peso = quilos >= 1000 ? QStringLiteral("%1.%2,000").arg(quilos / 1000).arg(quilos % 1000, 3, 10, QChar(u'0'))
                                        : QStringLiteral("%1,000").arg(quilos);
    return {QStringLiteral("%1 %2 |ITEM %3|").arg(linha).arg(base + 20).arg(i),
            QStringLiteral("%1 %2 |%3|").arg(linha).arg(base + 98).arg(peso.rightJustified(15)),
            QStringLiteral("%1 %2 |%3|").arg(linha).arg(base + 117).arg(QStringLiteral("%1,00").arg(i).rightJustified(12)),
            QStringLiteral("%1 %2 |CAIXA|").arg(linha).arg(base + 137)};
}

QStringList itens(int primeiraLinha, int de, int ate, int base = 0)
{
    QStringList out;
    for (int i = de; i <= ate; ++i)
        out += item(primeiraLinha + i - de, i, base);
    return out;
}

// The certificate block without the billing method and without switch 1,
// with the host's totals 0, on a page whose current row has DEST `destino`.
QStringList bloco(int destino)
{
    return esperado(R"(
23 77 |          0,000|
23 97 |      0,00|
23 30 |100 a 105|
23 60 |0|
23 113 |0 GRAUS|
25 15 |OBS GERAL|/72
27 33 |BOA VISTA|
27 103 |CONS HOST|
28 52 | 1234|
29 35 |CAMINHAO ABC1D23|
29 96 |DEST %1|
30 100 |L-77|
34 55 |Campo Grande - MS|/16
34 94 |03|/16
34 106 |Fevereiro|/16
34 135 |2025|/16
)")
        .replaceInStrings(QStringLiteral("%1"), QString::number(destino));
}

class CertificadoOstrelTest : public ReguaTest {
protected:
    std::unique_ptr<CertificadoInspecaoMemoria> certificado(int linhas, const QStringList &memo = {})
    {
        auto f = hostForm(rows(linhas));
        f->ConsignatarioAnterior = QStringLiteral("CONS HOST");
        f->edObsGeral().setText(QStringLiteral("OBS GERAL"));
        f->Memo1().setLines(memo);
        print(*f, ex_impressao_certificado_sanitario_ostrel);
        return f;
    }
};

TEST_F(CertificadoOstrelTest, TenRowsOnePageFinishedWithoutRuler)
{
    auto f = certificado(10);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(captura(doc, 1), itens(12, 1, 10) + QStringList{QStringLiteral("21 140 |FINALIZADO   |")} + bloco(10));
    EXPECT_EQ(Pages(doc).refused(), 0);
}

// When the closing ruler has to break the page, "FINALIZADO   " is left
// out: the page closes with its block and "CONTINUA..." only.
TEST_F(CertificadoOstrelTest, TenRowsAndAMemoContinueWithoutFinishedMarker)
{
    auto f = certificado(10, {QStringLiteral("MEMO DO CERTIFICADO")});
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(captura(doc, 1), itens(12, 1, 10) + bloco(10) + QStringList{QStringLiteral("21 140 |CONTINUA...|")});
    // The new page starts on line 12 with no ruler.
    EXPECT_EQ(captura(doc, 2), QStringList{QStringLiteral("12 15 |MEMO DO CERTIFICADO|")} + bloco(10));
    for (const print::PrintCell &c : doc.cells)
        EXPECT_NE(c.text, QStringLiteral("FINALIZADO   ")) << c.page << " " << c.line;
    // The certificate leaves the memo alone.
    EXPECT_EQ(f->Memo1().Lines(), QStringList{QStringLiteral("MEMO DO CERTIFICADO")});
}

TEST_F(CertificadoOstrelTest, ElevenRowsFinishOnPageTwoUnderTheRuler)
{
    auto f = certificado(11);
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(captura(doc, 1), itens(12, 1, 10) + bloco(11) + QStringList{QStringLiteral("21 140 |CONTINUA...|")});
    const QStringList pagina2 = item(12, 11)
                                + QStringList{QStringLiteral("12 140 |FINALIZADO   |"),
                                              QStringLiteral("13 15 |%1|/16").arg(QString(89, u'*'))}
                                + bloco(11);
    EXPECT_EQ(captura(doc, 2), pagina2);
    EXPECT_EQ(f->TotalPesoImpresso, 1100);
}

TEST_F(CertificadoOstrelTest, ThreePiecesOfTheMemoAtTheBaseOfMetodoC)
{
    setMetodo(QStringLiteral("METODO_C"));
    const QString a(100, u'a'), b(190, u'b');
    // The memo's text is "a…a CR LF b…b CR LF": 294 characters.
    auto f = certificado(5, {a, b});
    const auto &doc = f->RDprint1().document();
    ASSERT_EQ(doc.pageCount, 1);
    const QStringList esperadas = itens(12, 1, 5, -10)
                                  + QStringList{QStringLiteral("17 5 |%1|/16").arg(QString(89, u'*')),
                                                // 1-126: the line break turned into two blanks
                                                QStringLiteral("18 5 |%1  %2|").arg(a, QString(24, u'b')),
                                                QStringLiteral("19 5 |%1|").arg(QString(126, u'b')),
                                                // 253-294, trimmed of its final CR LF
                                                QStringLiteral("20 5 |%1|").arg(QString(40, u'b'))};
    EXPECT_EQ(captura(doc, 1, 12, 21), esperadas);
    EXPECT_EQ(captura(doc, 1, 22, 22),
              esperado("22 80 |Totais|\n22 88 |      1.500,000|\n22 107 |       15,00|"));
    EXPECT_EQ(f->Memo1().Lines(), (QStringList{a, b}));
}

TEST_F(CertificadoOstrelTest, PieceCountFollowsTheTrimmedLength)
{
    // Trimmed lengths 1, 2, 126, 127, 252, 253 and 400 give 0, 1, 1, 2, 2,
    // 3 and 3 pieces (nothing past the 378th character).
    const std::pair<int, int> casos[] = {{1, 0}, {2, 1}, {126, 1}, {127, 2}, {252, 2}, {253, 3}, {400, 3}};
    for (const auto &[tamanho, pedacos] : casos) {
        SCOPED_TRACE(tamanho);
        auto f = certificado(1, {QString(tamanho, u'x')});
        Pages p(f->RDprint1().document());
        EXPECT_EQ(p.at(1, 13, 15), QString(89, u'*')); // the ruler: the memo has a line
        int impressos = 0;
        for (int linha = 14; linha <= 21; ++linha)
            impressos += p.has(1, linha, 15);
        EXPECT_EQ(impressos, pedacos);
        if (pedacos == 3) {
            EXPECT_EQ(p.at(1, 16, 15), QString(tamanho == 253 ? 1 : 126, u'x'));
        }
    }
}

} // namespace
