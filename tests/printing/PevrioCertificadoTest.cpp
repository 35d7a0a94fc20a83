// The Pevrio sanitary certificate on the compact flow. Every expected line,
// column and text below is taken from the layout's placement table.
#include "PrintingFixture.h"

#include "platform/db/DbError.h"
#include "platform/rtl/SilentAbort.h"
#include "printing/compact/CertificadoSanitarioPevrio.h"

using namespace printing_test;
using namespace kolva::printing;

extern "C" void ex_impressao_certificado_sanitario_pevrio(kolva::printing::TF_CertificadoInspecao **Form);

namespace {

const QString Stars132 = QString(132, u'*');

class PevrioTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        addOrder(10, 1, {1}); // edible
        addOrder(11, 1, {2}); // inedible
        addOrder(20, 1, {});  // no product
        addLot(1, 10, QStringLiteral("1234"));
        addLot(2, 10, QStringLiteral("555"));
        addLot(3, 11, QStringLiteral("1234"));
        addLot(4, 20, QStringLiteral("1234"));
    }

    // Rows "ITEM i" with the given weight and quantity per row number.
    static std::vector<Linha> rows(int n, double pesoBase, double qtdeBase)
    {
        std::vector<Linha> out;
        for (int i = 1; i <= n; ++i) {
            Linha l;
            l.descricao = QStringLiteral("ITEM %1").arg(i);
            l.peso = pesoBase * i + (pesoBase >= 1000 ? 0.5 : 0);
            l.quantidade = qtdeBase * i;
            l.destino = QStringLiteral("DEST %1").arg(i);
            l.consignatario = QStringLiteral("CONS %1").arg(i);
            out.push_back(l);
        }
        return out;
    }

    void print(printing::CertificadoInspecaoMemoria &f)
    {
        TF_CertificadoInspecao *variavel = &f;
        ex_impressao_certificado_sanitario_pevrio(&variavel);
        f.RDprint1().endReport();
    }
};

TEST_F(PevrioTest, EdibleTenRowsFitOnePageWithFooter)
{
    selectOrders({10});
    auto f = form(rows(10, 1000, 10));
    print(*f);
    Pages p(f->RDprint1().document());

    EXPECT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.refused(), 0);
    // Item rows on lines 15 to 24.
    EXPECT_EQ(p.at(1, 15, 4), QStringLiteral("ITEM 1"));
    EXPECT_EQ(p.at(1, 15, 72), QStringLiteral("      1.000,500"));
    EXPECT_EQ(p.at(1, 15, 92), QStringLiteral("    10,00"));
    EXPECT_EQ(p.at(1, 15, 109), QStringLiteral("CAIXA"));
    EXPECT_EQ(p.flags(1, 15, 72), 64);
    EXPECT_EQ(p.at(1, 24, 4), QStringLiteral("ITEM 10"));
    EXPECT_EQ(p.at(1, 24, 72), QStringLiteral("     10.000,500"));
    EXPECT_EQ(p.at(1, 24, 92), QStringLiteral("   100,00"));
    EXPECT_TRUE(p.line(1, 14).empty());
    // No filler, no continuation.
    EXPECT_FALSE(p.has(1, 25, 124));

    // Footer: totals of the page (weight ",0.000" in 15, quantity ",0.000" in 9).
    const std::vector<std::pair<int, QString>> linha25 = {
        {22, QStringLiteral("100 a 105")},
        {55, QStringLiteral("0")},
        {72, QStringLiteral("     55.005,000")},
        {92, QStringLiteral("  550,000")},
        {109, QStringLiteral("0 GRAUS")},
    };
    EXPECT_EQ(p.line(1, 25), linha25);
    // Edible transport block.
    EXPECT_EQ(p.at(1, 27, 33), QStringLiteral("CAMPO GRANDE - MS"));
    EXPECT_EQ(p.at(1, 28, 33), QStringLiteral("BOA VISTA"));
    EXPECT_EQ(p.at(1, 29, 33), QStringLiteral("BOA VISTA - S.I.F 1234"));
    EXPECT_EQ(p.at(1, 30, 33), QStringLiteral("RODOVIARIO - ABC1D23"));
    EXPECT_FALSE(p.has(1, 31, 33)); // no sealing time
    EXPECT_EQ(p.at(1, 31, 89), QStringLiteral("L-77"));
    EXPECT_EQ(p.at(1, 27, 89), QStringLiteral("REMETENTE LTDA"));
    EXPECT_EQ(p.at(1, 28, 89), QStringLiteral("CONS 1"));
    EXPECT_EQ(p.at(1, 29, 89), QStringLiteral("EMBARCADOR LTDA"));
    EXPECT_EQ(p.at(1, 30, 89), QStringLiteral("DEST 10")); // the last row is current at the end
    EXPECT_EQ(p.at(1, 33, 71), QStringLiteral("00"));      // copies 0 still print when edible
    EXPECT_EQ(p.at(1, 35, 62), QStringLiteral("            Campo Grande - MS,"));
    EXPECT_EQ(p.at(1, 35, 94), QStringLiteral("14"));
    EXPECT_EQ(p.at(1, 35, 107), QStringLiteral("Março"));
    EXPECT_EQ(p.at(1, 35, 130), QStringLiteral("25"));
    EXPECT_EQ(p.flags(1, 35, 107), 16);
    EXPECT_EQ(p.flags(1, 31, 89), 64);
    // 40 item cells and 19 footer cells.
    EXPECT_EQ(p.cellCount(1), 59);
}

TEST_F(PevrioTest, EdibleTenRowsAndObservationContinueOnASecondPage)
{
    selectOrders({10});
    auto f = form(rows(10, 1000, 10));
    f->edObsGeral().setText(QStringLiteral("CARGA LACRADA"));
    int newPages = 0;
    f->RDprint1().setOnNewPage([&](int page) { EXPECT_EQ(page, 2); ++newPages; });
    print(*f);
    Pages p(f->RDprint1().document());

    EXPECT_EQ(p.pageCount(), 2);
    EXPECT_EQ(newPages, 1);
    EXPECT_EQ(p.at(1, 25, 72), QStringLiteral("     55.005,000"));
    EXPECT_EQ(p.at(1, 25, 124), QStringLiteral("CONTINUA..."));
    EXPECT_EQ(p.flags(1, 25, 124), 64);
    // Page 2: the observation from the first item line, then filler to line 24.
    EXPECT_EQ(p.at(2, 15, 4), QStringLiteral("OBS: CARGA LACRADA") + QString(114, u'*'));
    for (int line = 16; line <= 24; ++line)
        EXPECT_EQ(p.at(2, line, 4), Stars132) << line;
    EXPECT_TRUE(p.line(2, 14).empty());
    // A page of observation lines only shows zero totals.
    EXPECT_EQ(p.at(2, 25, 72), QStringLiteral("          0,000"));
    EXPECT_EQ(p.at(2, 25, 92), QStringLiteral("    0,000"));
    EXPECT_FALSE(p.has(2, 25, 124));
    EXPECT_EQ(p.at(2, 35, 94), QStringLiteral("14"));
    EXPECT_EQ(p.at(2, 27, 89), QStringLiteral("REMETENTE LTDA"));
}

TEST_F(PevrioTest, InedibleThirteenRowsBreakAfterTwelve)
{
    selectOrders({11});
    auto f = form(rows(13, 100, 1));
    print(*f);
    Pages p(f->RDprint1().document());

    EXPECT_EQ(p.pageCount(), 2);
    EXPECT_EQ(p.refused(), 0);
    // Page 1: rows on lines 12 to 23 at the inedible columns.
    EXPECT_EQ(p.at(1, 12, 4), QStringLiteral("ITEM 1"));
    EXPECT_EQ(p.at(1, 12, 76), QStringLiteral("        100,000"));
    EXPECT_EQ(p.at(1, 12, 96), QStringLiteral("     1,00"));
    EXPECT_EQ(p.at(1, 12, 113), QStringLiteral("CAIXA"));
    EXPECT_EQ(p.at(1, 23, 4), QStringLiteral("ITEM 12"));
    EXPECT_FALSE(p.has(1, 12, 72));
    EXPECT_TRUE(p.line(1, 24).empty()); // the footer first moves one line down
    // Footer of page 1 from line 25: totals of rows 1 to 12.
    EXPECT_EQ(p.at(1, 25, 22), QStringLiteral("100 a 105"));
    EXPECT_EQ(p.at(1, 25, 76), QStringLiteral("      7.800,000"));
    EXPECT_EQ(p.at(1, 25, 96), QStringLiteral("   78,000"));
    EXPECT_EQ(p.at(1, 25, 113), QStringLiteral("0 GRAUS"));
    EXPECT_EQ(p.at(1, 25, 124), QStringLiteral("CONTINUA..."));
    // At the break the first row of the next page is current.
    EXPECT_EQ(p.at(1, 30, 89), QStringLiteral("DEST 13"));
    EXPECT_EQ(p.at(1, 28, 89), QStringLiteral("CONS 1"));
    // No transport block, copies or city when not edible; the date moves.
    EXPECT_TRUE(p.line(1, 27) == (std::vector<std::pair<int, QString>>{{89, QStringLiteral("REMETENTE LTDA")}}));
    EXPECT_FALSE(p.has(1, 33, 71));
    EXPECT_FALSE(p.has(1, 35, 62));
    EXPECT_EQ(p.at(1, 35, 75), QStringLiteral("14"));
    EXPECT_EQ(p.at(1, 35, 103), QStringLiteral("Março"));
    EXPECT_EQ(p.at(1, 35, 121), QStringLiteral("25"));

    // Page 2: row 13 on line 12, filler on 13 to 23, footer with its totals.
    EXPECT_EQ(p.at(2, 12, 4), QStringLiteral("ITEM 13"));
    EXPECT_EQ(p.at(2, 12, 76), QStringLiteral("      1.300,000"));
    for (int line = 13; line <= 23; ++line)
        EXPECT_EQ(p.at(2, line, 4), Stars132) << line;
    EXPECT_TRUE(p.line(2, 24).empty());
    EXPECT_EQ(p.at(2, 25, 76), QStringLiteral("      1.300,000"));
    EXPECT_EQ(p.at(2, 25, 96), QStringLiteral("   13,000"));
    EXPECT_FALSE(p.has(2, 25, 124));

    // Write-back: the first row's consignee and destination, the last page's totals.
    EXPECT_EQ(f->ConsignatarioImpresso, QStringLiteral("CONS 1"));
    EXPECT_EQ(f->DestinoImpresso, QStringLiteral("DEST 1"));
    EXPECT_DOUBLE_EQ(f->TotalQuantidadeImpressa, 13);
    EXPECT_DOUBLE_EQ(f->TotalPesoImpresso, 1300);
    EXPECT_EQ(f->ConsignatarioAtual, QStringLiteral("CONS 13"));
    EXPECT_EQ(f->DestinoAtual, QStringLiteral("DEST 13"));
    EXPECT_TRUE(f->DiversosVerificado);
    EXPECT_TRUE(f->Q_Relatorio().eof());
}

TEST_F(PevrioTest, WriteBackAfterEveryRowFeedsVerificaConsignatarioDestino)
{
    // Under METODO_C the previous values are the printed ones, which are the
    // first row's; the first call sees row 2, so DIVERSOS is decided true.
    setMetodo(QStringLiteral("METODO_C"));
    selectOrders({10});
    auto f = form(rows(3, 10, 1));
    f->ContadorDiversos = 2;
    print(*f);
    EXPECT_TRUE(f->ImprimeDiversos);
    EXPECT_EQ(f->ConsignatarioAnterior, QStringLiteral("CONS 1"));
    EXPECT_EQ(f->DestinoAnterior, QStringLiteral("DEST 1"));
    EXPECT_DOUBLE_EQ(f->TotalQuantidadeImpressa, 6);
    EXPECT_DOUBLE_EQ(f->TotalPesoImpresso, 60);
    // The footer does not print DIVERSOS.
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.at(1, 28, 89), QStringLiteral("CONS 1"));
    EXPECT_EQ(p.at(1, 30, 89), QStringLiteral("DEST 3"));
}

TEST_F(PevrioTest, MixedProductsPrintTheEdibleGeometry)
{
    addOrder(12, 1, {2, 1});
    for (const std::vector<int> &pedidos : {std::vector<int>{12}, std::vector<int>{11, 10}}) {
        selectOrders(pedidos);
        auto f = form(rows(1, 10, 1));
        print(*f);
        Pages p(f->RDprint1().document());
        EXPECT_EQ(p.at(1, 15, 4), QStringLiteral("ITEM 1"));
        EXPECT_EQ(p.at(1, 15, 72), QStringLiteral("         10,000"));
        EXPECT_FALSE(p.has(1, 12, 4));
    }
}

TEST_F(PevrioTest, NoProductShowsOneBoxAbortsAndTouchesNothing)
{
    selectOrders({20});
    auto f = form(rows(2, 10, 1));
    EXPECT_THROW(print(*f), rtl::SilentAbort);
    const auto messages = scripted.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Não há produtos para imprimir!"));
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(f->RDprint1().document().cells.isEmpty());
    EXPECT_EQ(f->RDprint1().document().pageCount, 1);
    EXPECT_EQ(lot(4), QStringLiteral("X/1"));
    EXPECT_TRUE(f->ConsignatarioImpresso.isEmpty());
}

TEST_F(PevrioTest, StampsOwnLotsOnceWithTheDocument)
{
    selectOrders({10, 11});
    auto f = form(rows(2, 10, 1));
    f->NumeroDocumentoLote = 777;
    print(*f);
    EXPECT_EQ(lot(1), QStringLiteral("C/777"));
    EXPECT_EQ(lot(2), QStringLiteral("X/1")); // another plant's lot
    EXPECT_EQ(lot(3), QStringLiteral("C/777"));
    EXPECT_EQ(lot(4), QStringLiteral("X/1")); // order not listed

    // A guide reprint overwrites.
    auto g = form(rows(2, 10, 1));
    g->AdrockRadioGroup1().setItemIndex(0);
    g->NumeroDocumentoLote = 778;
    print(*g);
    EXPECT_EQ(lot(1), QStringLiteral("G/778"));
    EXPECT_EQ(lot(3), QStringLiteral("G/778"));
}

TEST_F(PevrioTest, EmptyReportStampsNothingButPrintsFillerAndFooter)
{
    selectOrders({10});
    auto f = form({});
    f->NumeroDocumentoLote = 5;
    print(*f);
    Pages p(f->RDprint1().document());
    EXPECT_EQ(lot(1), QStringLiteral("X/1"));
    EXPECT_EQ(p.pageCount(), 1);
    for (int line = 15; line <= 24; ++line)
        EXPECT_EQ(p.at(1, line, 4), Stars132) << line;
    EXPECT_EQ(p.at(1, 25, 72), QStringLiteral("          0,000"));
    EXPECT_EQ(p.at(1, 25, 55), QStringLiteral("0"));
    EXPECT_FALSE(p.has(1, 28, 89)); // no consignee to print
    EXPECT_EQ(p.at(1, 30, 33), QStringLiteral("RODOVIARIO - "));
}

TEST_F(PevrioTest, TransferSplitTickedPrintsTheEditsEvenWhenEmpty)
{
    selectOrders({10});
    auto f = form(rows(1, 10, 1));
    f->CheckBox2().setChecked(true);
    f->edtMarca().setText(QStringLiteral("MARCA SPLIT"));
    f->edtRemetente().setText(QStringLiteral("REM SPLIT"));
    print(*f);
    Pages p(f->RDprint1().document());
    EXPECT_FALSE(p.has(1, 27, 33)); // edtPontoEmbarque empty: the row's value is not used
    EXPECT_EQ(p.at(1, 28, 33), QStringLiteral("MARCA SPLIT"));
    EXPECT_FALSE(p.has(1, 29, 33));
    EXPECT_EQ(p.at(1, 27, 89), QStringLiteral("REM SPLIT"));
    EXPECT_FALSE(p.has(1, 29, 89));
    EXPECT_EQ(p.at(1, 30, 33), QStringLiteral("RODOVIARIO - ABC1D23"));
}

TEST_F(PevrioTest, EditsOverrideRowValuesInTheFooter)
{
    selectOrders({10});
    std::vector<Linha> linhas = rows(1, 10, 1);
    linhas[0].origem = QStringLiteral("ESTAB ORIGEM");
    auto f = form(linhas);
    f->edit_notas().setText(QStringLiteral("NF 9"));
    f->edSerie().setText(QStringLiteral("2"));
    f->edGrau1().setText(QStringLiteral("-18"));
    f->edit_consignatario().setText(QStringLiteral("OUTRO CONSIG"));
    f->edit_destino().setText(QStringLiteral("OUTRO DEST"));
    f->AdrockDateTimeEdit3().setTime(QTime(14, 5, 9));
    f->edVias().setValue(3);
    print(*f);
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.at(1, 25, 22), QStringLiteral("NF 9"));
    EXPECT_EQ(p.at(1, 25, 55), QStringLiteral("2"));
    EXPECT_EQ(p.at(1, 25, 109), QStringLiteral("-18 GRAUS"));
    EXPECT_EQ(p.at(1, 28, 89), QStringLiteral("OUTRO CONSIG"));
    EXPECT_EQ(p.at(1, 30, 89), QStringLiteral("OUTRO DEST"));
    EXPECT_EQ(p.at(1, 29, 33), QStringLiteral("ESTAB ORIGEM"));
    EXPECT_EQ(p.at(1, 31, 33), QStringLiteral("14:05:09"));
    EXPECT_EQ(p.at(1, 33, 71), QStringLiteral("03"));
    // The write-back keeps the first row's consignee, not the edit.
    EXPECT_EQ(f->ConsignatarioImpresso, QStringLiteral("CONS 1"));
}

TEST_F(PevrioTest, ObservationOf133CharactersTakesTwoLines)
{
    selectOrders({10});
    auto f = form(rows(1, 10, 1));
    // "OBS: " + 64 + 64 = 133 characters; the memo's break becomes nothing
    // since the pieces are trimmed and joined with nothing between them.
    f->edObsGeral().setText(QString(64, u'g'));
    f->Memo1().setText(QString(63, u'm') + QStringLiteral("\r\n"));
    f->DBMemo1().setText(QStringLiteral("Z"));
    print(*f);
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.at(1, 16, 4), QStringLiteral("OBS: ") + QString(64, u'g') + QString(63, u'm'));
    EXPECT_EQ(p.at(1, 17, 4), QStringLiteral("Z") + QString(131, u'*'));
    EXPECT_EQ(p.at(1, 18, 4), Stars132);
    EXPECT_EQ(p.pageCount(), 1);
}

TEST_F(PevrioTest, ALaterPrintErrorKeepsTheStamp)
{
    selectOrders({10});
    auto f = form(rows(1, 10, 1));
    auto broken = std::make_unique<db::Query>(dataBase);
    broken->sql() << "SELECT SIF FROM KOLVA_PCP.TABELA_INEXISTENTE";
    f->setQ_SIF(std::move(broken));
    f->NumeroDocumentoLote = 31;
    EXPECT_THROW(print(*f), db::DbError);
    EXPECT_EQ(lot(1), QStringLiteral("C/31"));
    Pages p(f->RDprint1().document());
    EXPECT_EQ(p.at(1, 15, 4), QStringLiteral("ITEM 1"));
    EXPECT_FALSE(p.has(1, 29, 89)); // the footer stopped at Q_SIF
}

TEST_F(PevrioTest, PrintComponentRefusalsDoNotStopThePage)
{
    // A narrower page refuses the cells that start past its last column
    // (#09, to the error event) and prints the rest.
    selectOrders({10});
    auto f = form(rows(1, 10, 1));
    f->RDprint1().setTamanhoQteColunas(100);
    QStringList errors;
    f->RDprint1().setOnError([&](const print::PrintError &e) { errors << e.message; });
    print(*f);
    Pages p(f->RDprint1().document());
    EXPECT_TRUE(errors.contains(QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 15, Coluna 109")));
    EXPECT_TRUE(errors.contains(QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha 35, Coluna 130")));
    EXPECT_EQ(p.at(1, 15, 92), QStringLiteral("     1,00"));
    EXPECT_EQ(p.at(1, 35, 94), QStringLiteral("14"));
    EXPECT_TRUE(scripted.messages().empty());
}

} // namespace
