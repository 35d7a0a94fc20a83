// The host print form's two module methods.
#include "PrintingFixture.h"

using namespace printing_test;

namespace {

struct VerificaCase {
    const char *name;
    const char *metodo;           // calculo_faturamento; nullptr = null value
    QString impressoConsignatario, impressoDestino;
    QString anteriorConsignatario, anteriorDestino; // as the host left them
    QString linhaConsignatario, linhaDestino;       // current report row
    int contador;
    bool jaVerificado, imprimeDiversosAntes;
    // expected
    QString esperadoAnteriorConsignatario, esperadoAnteriorDestino;
    bool esperadoImprimeDiversos;
};

class VerificaConsignatarioDestinoTest : public PrintingTest,
                                         public ::testing::WithParamInterface<VerificaCase> {};

TEST_P(VerificaConsignatarioDestinoTest, DecidesDiversosOnce)
{
    const VerificaCase &c = GetParam();
    setMetodo(c.metodo ? QString::fromLatin1(c.metodo) : QString());
    Linha linha;
    linha.consignatario = c.linhaConsignatario;
    linha.destino = c.linhaDestino;
    auto f = form({linha});
    f->ConsignatarioImpresso = c.impressoConsignatario;
    f->DestinoImpresso = c.impressoDestino;
    f->ConsignatarioAnterior = c.anteriorConsignatario;
    f->DestinoAnterior = c.anteriorDestino;
    f->ContadorDiversos = c.contador;
    f->DiversosVerificado = c.jaVerificado;
    f->ImprimeDiversos = c.imprimeDiversosAntes;

    f->VerificaConsignatarioDestino();

    EXPECT_EQ(f->ConsignatarioAnterior, c.esperadoAnteriorConsignatario);
    EXPECT_EQ(f->DestinoAnterior, c.esperadoAnteriorDestino);
    EXPECT_EQ(f->ConsignatarioAtual, c.linhaConsignatario);
    EXPECT_EQ(f->DestinoAtual, c.linhaDestino);
    EXPECT_EQ(f->ImprimeDiversos, c.esperadoImprimeDiversos);
    EXPECT_TRUE(f->DiversosVerificado);
}

const QString A = QStringLiteral("A"), B = QStringLiteral("B"), X = QStringLiteral("X"), Y = QStringLiteral("Y");

INSTANTIATE_TEST_SUITE_P(
    Casos, VerificaConsignatarioDestinoTest,
    ::testing::Values(
        // METODO_C: the printed values become the previous ones; both differ.
        VerificaCase{"metodoC_ambosDiferem", "METODO_C", A, X, {}, {}, B, Y, 2, false, false, A, X, true},
        // Only the consignee differs.
        VerificaCase{"metodoC_soConsignatario", "METODO_C", A, X, {}, {}, B, X, 2, false, false, A, X, false},
        // Comparison is case-sensitive.
        VerificaCase{"metodoC_caixa", "METODO_C", A, X, {}, {}, QStringLiteral("a"), QStringLiteral("x"), 2, false,
                     false, A, X, true},
        // Another method keeps the previous fields as the host left them
        // (empty in a new form): non-empty current values count as different.
        VerificaCase{"outroMetodo_vazios", "METODO_A", A, X, {}, {}, B, Y, 2, false, false, {}, {}, true},
        VerificaCase{"outroMetodo_iguais", "METODO_A", A, X, B, Y, B, Y, 3, false, false, B, Y, false},
        VerificaCase{"metodoNulo", nullptr, A, X, {}, {}, B, Y, 2, false, false, {}, {}, true},
        // Fewer than two for the host's count: never DIVERSOS.
        VerificaCase{"contadorUm", "METODO_C", A, X, {}, {}, B, Y, 1, false, false, A, X, false},
        // Already decided: the fields move on, the decision stays.
        VerificaCase{"jaVerificadoMantemVerdadeiro", "METODO_C", A, X, {}, {}, A, X, 2, true, true, A, X, true},
        VerificaCase{"jaVerificadoMantemFalso", "METODO_C", A, X, {}, {}, B, Y, 2, true, false, A, X, false}),
    [](const ::testing::TestParamInfo<VerificaCase> &info) { return std::string(info.param.name); });

TEST_F(PrintingTest, VerificaConsignatarioDestinoDecisionStaysForLaterRows)
{
    setMetodo(QStringLiteral("METODO_C"));
    Linha l1, l2;
    l1.consignatario = B;
    l1.destino = Y;
    l2.consignatario = A;
    l2.destino = X;
    auto f = form({l1, l2});
    f->ConsignatarioImpresso = A;
    f->DestinoImpresso = X;
    f->ContadorDiversos = 2;
    f->VerificaConsignatarioDestino();
    EXPECT_TRUE(f->ImprimeDiversos);
    f->Q_Relatorio().next();
    f->VerificaConsignatarioDestino();
    EXPECT_TRUE(f->ImprimeDiversos);
    EXPECT_EQ(f->ConsignatarioAtual, A);
    // At the end of data the last row stays current.
    f->Q_Relatorio().next();
    ASSERT_TRUE(f->Q_Relatorio().eof());
    f->VerificaConsignatarioDestino();
    EXPECT_EQ(f->DestinoAtual, X);
}

TEST_F(PrintingTest, VerificaConsignatarioDestinoLetsDatabaseErrorsThrough)
{
    exec("DROP TABLE KOLVA.CONFIG_KOLVA");
    auto f = form({Linha{}});
    EXPECT_ANY_THROW(f->VerificaConsignatarioDestino());
    EXPECT_FALSE(f->DiversosVerificado);
}

TEST(SubstituiQuebraLinha, ReplacesBreaksWithinTheTrimmedLength)
{
    printing::CertificadoInspecaoMemoria f;
    struct {
        QString in, out;
    } casos[] = {
        {QStringLiteral("A\r\nB"), QStringLiteral("A  B")},
        {QStringLiteral("A\nB\n"), QStringLiteral("A B\n")},          // the trailing break lies past the trimmed length
        {QStringLiteral("\n\nA\rB"), QStringLiteral("  A\rB")},      // leading breaks count: the scan stops before the CR
        {QString(), QString()},
        {QStringLiteral("   "), QStringLiteral("   ")},
        {QStringLiteral("Linha um\r\nLinha dois"), QStringLiteral("Linha um  Linha dois")},
    };
    for (const auto &c : casos) {
        const QString r = f.SubstituiQuebraLinha(c.in);
        EXPECT_EQ(r, c.out) << c.in.toStdString();
        EXPECT_EQ(r.size(), c.in.size());
    }
}

TEST(TMemo, TextJoinsTheLinesWithCrLfAndSetTextSplitsAnyBreak)
{
    printing::TMemo memo;
    memo.setText(QStringLiteral("um\r\ndois\nTrês\r"));
    EXPECT_EQ(memo.Lines(), (QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("Três")}));
    // No break after the last line unless the person typed one (an empty last line).
    EXPECT_EQ(memo.Text(), QStringLiteral("um\r\ndois\r\nTrês"));
    memo.setLines({QStringLiteral("um"), QString()});
    EXPECT_EQ(memo.Text(), QStringLiteral("um\r\n"));
    memo.setText(QString());
    EXPECT_TRUE(memo.Lines().isEmpty());
    EXPECT_EQ(memo.Text(), QString());
}

} // namespace
