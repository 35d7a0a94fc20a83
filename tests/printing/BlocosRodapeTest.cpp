// The host form's five print blocks. Expected places and texts are typed
// from the blocks' placement tables.
#include "PrintingFixture.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

using Line = std::vector<std::pair<int, QString>>;
using Block = void (TF_CertificadoInspecao::*)();

// The tests call a block's method directly on a form, with no layout export around it, and then
// read the cells back from RDprint1's document. Whatever a layout would have prepared, such as the
// totals or the previous consignee, a test has to set by hand before the call.
class BlocosRodapeTest : public PrintingTest {
protected:
    // A form on one report row, RDprint1 160 columns wide, Q_SIF listing
    // the given numbers in that order.
    std::unique_ptr<CertificadoInspecaoMemoria> blockForm(const QStringList &sifs)
    {
        auto f = form({Linha{}});
        f->RDprint1().setTamanhoQteColunas(160);
        auto sif = std::make_unique<db::Query>(dataBase);
        QStringList selects;
        for (const QString &s : sifs)
            selects << QStringLiteral("SELECT '%1' SIF").arg(s);
        // The numbers 1234 and 567 give SELECT '1234' SIF UNION ALL SELECT '567' SIF; UNION ALL
        // keeps repeated numbers, which a plain UNION would merge. An empty list would join to an
        // empty statement, so a SELECT with a false condition stands in: it opens with the SIF
        // column and no row.
        sif->sql() << (selects.isEmpty() ? QStringLiteral("SELECT '1' SIF WHERE 1 = 0") : selects.join(QStringLiteral(" UNION ALL ")));
        sif->open();
        // The query is opened before it is moved into the form; after the move the local pointer
        // is null and must not be used.
        f->setQ_SIF(std::move(sif));
        auto verifica = std::make_unique<db::MemTable>();
        // Both fields are declared before the table opens, then one row is posted with both
        // switches at 0. That row is the one setSwitch edits later.
        verifica->addField(QStringLiteral("IMPRIME_DADOS_CERTIFICADO"), db::FieldType::Float);
        verifica->addField(QStringLiteral("SOMA_FRETE_NOTA"), db::FieldType::Float);
        verifica->open();
        verifica->append();
        verifica->fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).setValue(0.0);
        verifica->fieldByName(QStringLiteral("SOMA_FRETE_NOTA")).setValue(0.0);
        verifica->post();
        f->setQ_Verifica_Imprime_Dados(std::move(verifica));
        return f;
    }

    // Relies on the table still standing on the single row posted by blockForm, and has to run
    // before the block that reads the switch is printed.
    static void setSwitch(CertificadoInspecaoMemoria &f, double value)
    {
        db::DataSet &v = f.Q_Verifica_Imprime_Dados();
        v.edit();
        v.fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).setValue(value);
        v.post();
    }
};

TEST_F(BlocosRodapeTest, InspectionNumbersStepFiveColumnsAndTheShiftIsRestored)
{
    const QStringList sifs = {QStringLiteral("1234"), QStringLiteral("567"), QStringLiteral("89")};
    // The expected value is the whole line in column order, so an extra, missing or moved cell
    // fails as well as a wrong text. The member pointer lets one loop drive both blocks.
    struct Case {
        Block block;
        const char *metodo;
        int line;
        Line expected;
    } cases[] = {
        {&TF_CertificadoInspecao::ImprimeRodapeVelkir, "METODO_C", 26,
         {{45, "S.I.F."}, {50, " 1234"}, {55, " 567"}, {60, " 89"}, {97, "EMBARCADOR LTDA"}}},
        {&TF_CertificadoInspecao::ImprimeRodapeVelkir, "METODO_A", 26,
         {{39, "BOA VISTA - S.I.F 1234"}, {52, ",1234"}, {57, ",567"}, {62, ",89"}, {97, "EMBARCADOR LTDA"}}},
        {&TF_CertificadoInspecao::ImprimeRodapeOstrel, "METODO_C", 28,
         {{52, "S.I.F."}, {58, " 1234"}, {63, " 567"}, {68, " 89"}, {97, "EMBARCADOR LTDA"}}},
        {&TF_CertificadoInspecao::ImprimeRodapeOstrel, "METODO_A", 28,
         {{39, "BOA VISTA - S.I.F 1234"}, {52, ",1234"}, {57, ",567"}, {62, ",89"}, {97, "EMBARCADOR LTDA"}}},
    };
    for (const Case &c : cases) {
        setMetodo(QString::fromLatin1(c.metodo));
        // A fresh form for every case keeps the cells of one block out of the document of the
        // next.
        auto f = blockForm(sifs);
        (f.get()->*c.block)();
        Pages p(f->RDprint1().document());
        EXPECT_EQ(p.line(1, c.line), c.expected) << c.metodo << ' ' << c.line;
        // Inspection number i, counted from 0, lands 5 * i columns after the first: for Velkir
        // under METODO_C the third is at 50 + 2 * 5 = 60. The shipper at column 97 shows that the
        // stepping does not leak into later cells, and the shift must read 0 again afterwards.
        EXPECT_EQ(f->DeslocamentoColuna, 0);
    }
    // No number under METODO_C: only the label.
    setMetodo(QStringLiteral("METODO_C"));
    auto f = blockForm({});
    f->ImprimeRodapeVelkir();
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.line(1, 26), (Line{{45, "S.I.F."}, {97, "EMBARCADOR LTDA"}}));
}

// Prints the same block on two equal forms, one of them shifted, and compares cell by cell, so no
// placement table is needed here. A cell at column 45 has to turn up at 48, on the same line and
// with the same text.
TEST_F(BlocosRodapeTest, AShiftOfThreeMovesEveryCellOfEveryBlock)
{
    const Block blocks[] = {&TF_CertificadoInspecao::ImprimeRodapeVelkir, &TF_CertificadoInspecao::ImprimeRodapeOstrel,
                            &TF_CertificadoInspecao::ImprimeRodapeDadosCertificado,
                            &TF_CertificadoInspecao::ImprimeRodapeDusken,
                            &TF_CertificadoInspecao::ImprimeRodapeCertificadoOstrel};
    for (const char *metodo : {"METODO_C", "METODO_A"}) {
        setMetodo(QString::fromLatin1(metodo));
        for (Block block : blocks) {
            auto plain = blockForm({QStringLiteral("1234"), QStringLiteral("567")});
            auto shifted = blockForm({QStringLiteral("1234"), QStringLiteral("567")});
            shifted->DeslocamentoColuna = 3;
            (plain.get()->*block)();
            (shifted.get()->*block)();
            // A block must hand back the shift it was given, here 3; resetting it to 0 would pass
            // the test above but fail here.
            EXPECT_EQ(shifted->DeslocamentoColuna, 3);
            const auto &a = plain->RDprint1().document().cells;
            const auto &b = shifted->RDprint1().document().cells;
            // The loop indexes both lists by the size of the first, so a difference in size has to
            // stop the test. The lower bound after it keeps a block that prints next to nothing
            // from passing.
            ASSERT_EQ(a.size(), b.size()) << metodo;
            ASSERT_GT(a.size(), 10);
            for (qsizetype i = 0; i < a.size(); ++i) {
                EXPECT_EQ(b[i].line, a[i].line);
                EXPECT_EQ(b[i].column, a[i].column + 3) << a[i].text.toStdString();
                EXPECT_EQ(b[i].text, a[i].text);
            }
        }
    }
}

TEST_F(BlocosRodapeTest, DadosCertificadoPrintsTheRowValuesAndTheHostTotals)
{
    auto f = blockForm({QStringLiteral("1234")});
    f->CheckBox2().setChecked(true); // no split edit in this block
    f->edtMarca().setText(QStringLiteral("SPLIT"));
    f->ConsignatarioAnterior = QStringLiteral("CONS ANT");
    f->TotalPesoAnterior = 1234.5;
    f->TotalQuantidadeAnterior = 12;
    f->TotalPesoImpresso = 99; // not copied: this block always prints the host's values
    setMetodo(QStringLiteral("METODO_C"));
    f->ImprimeRodapeDadosCertificado();
    Pages p(f->RDprint1().document());
    // Weights are right-aligned in 15 characters with three decimals and quantities in 9 with two,
    // so 1234.5 becomes six blanks and 1.234,500.
    EXPECT_EQ(p.line(1, 22), (Line{{25, "100 a 105"}, {49, "0"}, {71, "      1.234,500"}, {92, "    12,00"}, {107, "0 GRAUS"}}));
    EXPECT_EQ(p.line(1, 25), (Line{{31, "CAMPO GRANDE - MS"}, {95, "REMETENTE LTDA"}}));
    EXPECT_EQ(p.line(1, 26), (Line{{31, "OSTREL"}, {95, "CONS ANT"}}));
    EXPECT_EQ(p.line(1, 28), (Line{{31, "OSTREL - S.I.F 1234"}, {95, "EMBARCADOR LTDA"}}));
    EXPECT_EQ(p.line(1, 29), (Line{{30, "CAMINHAO ABC1D23"}, {95, "SANTOS - SP"}}));
    EXPECT_EQ(p.line(1, 30), (Line{{40, "07:30"}}));
    EXPECT_EQ(p.line(1, 31), (Line{{96, "L-77 / S.I.F 1234"}}));
    EXPECT_EQ(p.line(1, 33), (Line{{71, "00"}}));
    EXPECT_EQ(p.line(1, 36), (Line{{48, "            Campo Grande"}, {92, "14"}, {104, "Março"}, {134, "25"}}));
    EXPECT_DOUBLE_EQ(f->TotalPesoAnterior, 1234.5);
}

TEST_F(BlocosRodapeTest, VelkirUnderMetodoCCopiesThePageTotalsAndPrintsTheObservation)
{
    setMetodo(QStringLiteral("METODO_C"));
    auto f = blockForm({});
    db::DataSet &r = f->Q_Relatorio();
    r.edit();
    // The text has 40 + 1 + 41 + 118 = 200 characters; two lines of 82 take 164, so the last 36
    // letters b do not print.
    r.fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).setValue(QString(40, u'a') + u'\n' + QString(41, u'a') + QString(118, u'b'));
    r.post();
    f->TotalPesoImpresso = 2000;
    f->TotalQuantidadeImpressa = 7;
    f->ImprimeDiversos = true;
    f->edit_destino().setText(QStringLiteral("DEST EDIT"));
    f->ImprimeRodapeVelkir();
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.at(1, 23, 71), QStringLiteral("      2.000,000"));
    EXPECT_EQ(p.at(1, 23, 92), QStringLiteral("     7,00"));
    // The printed total has been copied over the host's previous total, the opposite of
    // ImprimeRodapeDadosCertificado, which leaves it untouched.
    EXPECT_DOUBLE_EQ(f->TotalPesoAnterior, 2000);
    EXPECT_EQ(p.at(1, 25, 98), QStringLiteral("DIVERSOS"));  // no consignee edit
    EXPECT_EQ(p.at(1, 27, 92), QStringLiteral("DEST EDIT")); // the edit wins over DIVERSOS
    // Two lines of 82 characters; the break prints as a blank; the rest is lost.
    EXPECT_EQ(p.at(1, 30, 15), QString(40, u'a') + u' ' + QString(41, u'a'));
    EXPECT_EQ(p.at(1, 31, 15), QString(82, u'b'));
    EXPECT_EQ(p.line(1, 32), (Line{{25, "            Campo Grande"}, {77, "14"}, {95, "Março"}, {126, "2025"}}));
    // With edVias left alone this block still prints 00, whereas the certificate block in the next
    // test leaves its copies cell out.
    EXPECT_EQ(p.at(1, 29, 80), QStringLiteral("00"));
}

TEST_F(BlocosRodapeTest, OstrelCertificatePrintsTheCompanyNameTwiceWithSwitchOne)
{
    setMetodo(QStringLiteral("METODO_A"));
    for (double chave : {1.0, 0.0}) {
        auto f = blockForm({QStringLiteral("1234")});
        setSwitch(*f, chave);
        f->edObsGeral().setText(QStringLiteral("OBS GERAL"));
        f->ImprimeRodapeCertificadoOstrel();
        Pages p(f->RDprint1().document());
        EXPECT_EQ(p.at(1, 25, 15), QStringLiteral("OBS GERAL"));
        // Flag 8 alone; the component adds its default pitch (64).
        EXPECT_EQ(p.flags(1, 25, 15), 8 | 64);
        EXPECT_EQ(p.has(1, 26, 103), chave == 1);
        EXPECT_EQ(p.has(1, 28, 103), chave == 1);
        EXPECT_FALSE(p.has(1, 31, 87)); // no copies when edVias is 0
        // The row's issue date, four-digit year.
        if (chave == 1) {
            EXPECT_EQ(p.at(1, 26, 103), QStringLiteral("Frigorífico Um"));
            EXPECT_EQ(p.at(1, 29, 39), QStringLiteral("Rodoviário - CAMINHAO ABC1D23"));
            EXPECT_EQ(p.line(1, 34), (Line{{94, "03"}, {106, "Fevereiro"}, {135, "2025"}}));
        } else {
            EXPECT_EQ(p.at(1, 29, 35), QStringLiteral("CAMINHAO ABC1D23"));
            EXPECT_EQ(p.line(1, 34),
                      (Line{{55, "Campo Grande - MS"}, {94, "03"}, {106, "Fevereiro"}, {135, "2025"}}));
        }
    }
}

} // namespace
