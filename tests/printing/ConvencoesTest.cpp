// Print conventions, the edible pre-check and the entry-lot stamp.
#include "PrintingFixture.h"

#include "platform/rtl/SilentAbort.h"
#include "printing/common/CarimboLote.h"
#include "printing/common/Convencoes.h"

using namespace printing_test;
using namespace kolva::printing;

namespace {

TEST(CelulaNumero, WeightAndQuantityInPtBrRightAlignedNeverCut)
{
    struct {
        QString got, want;
    } casos[] = {
        {CelulaPeso(1234.5), QStringLiteral("      1.234,500")},
        {CelulaPeso(0), QStringLiteral("          0,000")},
        {CelulaPeso(0.0005), QStringLiteral("          0,001")},           // half away from zero
        {CelulaPeso(999999999.999), QStringLiteral("999.999.999,999")},    // exactly 15
        {CelulaPeso(1234567890.5), QStringLiteral("1.234.567.890,500")},   // wider: printed whole
        {CelulaQuantidade(10), QStringLiteral("    10,00")},
        {CelulaQuantidade(1.005), QStringLiteral("     1,01")},
        {CelulaQuantidade(1234567.5), QStringLiteral("1.234.567,50")},
        {CelulaNumero(12.5, QStringLiteral(",0.000"), 9), QStringLiteral("   12,500")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.got, c.want);
}

TEST(PartesDaData, DayMonthNameAndYear)
{
    const PartesData p = PartesDaData(QDate(2025, 3, 4));
    EXPECT_EQ(p.dia, QStringLiteral("04"));
    EXPECT_EQ(p.mes, QStringLiteral("Março"));
    EXPECT_EQ(p.ano, QStringLiteral("25"));
    EXPECT_EQ(PartesDaData(QDate(2031, 12, 31), true).ano, QStringLiteral("2031"));
    EXPECT_EQ(PartesDaData(QDate(2031, 12, 31)).mes, QStringLiteral("Dezembro"));
}

// The parts kept from the last call are given only for the same date and
// year width: each call of this run of changing requests gets its own.
TEST(PartesDaData, EachCallGetsThePartsOfItsOwnDateAndYearWidth)
{
    struct Caso {
        QDate data;
        bool anoQuatroDigitos;
        const char *dia;
        const char *mes;
        const char *ano;
    };
    const Caso casos[] = {
        {QDate(2025, 3, 4), false, "04", "Março", "25"},
        {QDate(2025, 3, 4), false, "04", "Março", "25"},
        {QDate(2025, 3, 4), true, "04", "Março", "2025"},
        {QDate(2025, 3, 4), false, "04", "Março", "25"},
        {QDate(2025, 4, 4), false, "04", "Abril", "25"},
        {QDate(2125, 4, 4), false, "04", "Abril", "25"},
        {QDate(2125, 4, 4), true, "04", "Abril", "2125"},
        {QDate(2125, 4, 5), true, "05", "Abril", "2125"},
        {QDate(2025, 3, 4), false, "04", "Março", "25"},
    };
    for (const Caso &c : casos) {
        const PartesData p = PartesDaData(c.data, c.anoQuatroDigitos);
        EXPECT_EQ(p.dia, QString::fromUtf8(c.dia)) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.mes, QString::fromUtf8(c.mes)) << c.data.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.ano, QString::fromUtf8(c.ano)) << c.data.toString(Qt::ISODate).toStdString();
    }
}

TEST(BlocoObservacao, ExactWidthGivesOneLineWithoutFiller)
{
    // "OBS: " plus 127 characters: 132 in all.
    const QString texto = QString(127, u'a');
    const QStringList pedacos = BlocoObservacao({texto, QString(), QString()}, QString(), 132);
    ASSERT_EQ(pedacos.size(), 1);
    EXPECT_EQ(pedacos[0], QStringLiteral("OBS: ") + texto);
}

TEST(BlocoObservacao, OneCharacterMoreGivesASecondLinePaddedWithStars)
{
    const QString texto = QString(127, u'a') + u'Z';
    const QStringList pedacos = BlocoObservacao({texto, QString(), QString()}, QString(), 132);
    ASSERT_EQ(pedacos.size(), 2);
    EXPECT_EQ(pedacos[0], QStringLiteral("OBS: ") + QString(127, u'a'));
    EXPECT_EQ(pedacos[1], QStringLiteral("Z") + QString(131, u'*'));
}

TEST(BlocoObservacao, TrimsJoinsAndRemovesLineBreaks)
{
    // Each text trimmed, joined with the separator, line breaks joined by one blank.
    EXPECT_EQ(BlocoObservacao({QStringLiteral("  GERAL "), QStringLiteral("linha 1\r\nlinha 2\r\n"),
                               QStringLiteral("\tpedido ")},
                              QString(), 40),
              QStringList{QStringLiteral("OBS: GERALlinha 1 linha 2pedido") + QString(9, u'*')});
    EXPECT_EQ(BlocoObservacao({QStringLiteral("A"), QStringLiteral("B"), QString()}, QStringLiteral(" "), 10),
              QStringList{QStringLiteral("OBS: A B**")});
    // Accented characters count as one each.
    EXPECT_EQ(BlocoObservacao({QStringLiteral("ção"), QString(), QString()}, QString(), 8),
              QStringList{QStringLiteral("OBS: ção")});
}

TEST(BlocoObservacao, AllBlankGivesNoLine)
{
    EXPECT_TRUE(BlocoObservacao({QStringLiteral("  "), QStringLiteral("\r\n\r\n"), QString()}, QString(), 132).isEmpty());
}

TEST_F(PrintingTest, PreCheckEdibleWinsOverInedible)
{
    addOrder(10, 1, {2, 1, 3});
    addOrder(11, 1, {2});
    addOrder(12, 1, {3});
    addOrder(13, 1, {1});
    struct {
        std::vector<int> pedidos;
        int esperado;
    } casos[] = {
        {{10}, 1},      // mixed on one order
        {{11, 13}, 1},  // mixed over two orders
        {{11}, 0},
        {{12}, 0},      // kind not set counts as 0
        {{13}, 1},
    };
    for (const auto &c : casos) {
        selectOrders(c.pedidos);
        EXPECT_EQ(VerificaComestivel(8641), c.esperado);
    }
    EXPECT_TRUE(scripted.messages().empty());
}

TEST_F(PrintingTest, PreCheckWithoutProductShowsOneErrorBoxAndAbortsSilently)
{
    addOrder(10, 1, {1});
    addOrder(20, 1, {});
    selectOrders({20}); // an order without product; order 10 is not listed
    EXPECT_THROW(VerificaComestivel(8641), rtl::SilentAbort);
    const auto messages = scripted.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Não há produtos para imprimir!"));
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages[0].buttons, ui::Buttons::Ok);
}

class CarimboTest : public PrintingTest {
protected:
    void SetUp() override
    {
        PrintingTest::SetUp();
        addOrder(10, 1, {1});
        addOrder(11, 1, {1});
        addOrder(12, 1, {1});
        addOrder(20, 2, {1});
        addLot(1, 10, QStringLiteral("1234"));
        addLot(2, 10, QStringLiteral("555"));   // another plant's lot on an order of company 1
        addLot(3, 11, QStringLiteral("1234"));
        addLot(4, 12, QStringLiteral("1234"));  // order not selected
        addLot(5, 20, QStringLiteral("555"));   // company 2's own lot
        addLot(6, 20, QStringLiteral("1234"));  // company 1's number on company 2's order
    }
};

TEST_F(CarimboTest, OwnLotsOfSelectedOrdersGetKindAndNumber)
{
    selectOrders({10, 11, 20});
    auto f = form({Linha{}});
    f->AdrockRadioGroup1().setItemIndex(0);
    f->NumeroDocumentoLote = 1234;
    EXPECT_EQ(CarimbaLotesEntrada(*f), 3);
    EXPECT_EQ(lot(1), QStringLiteral("G/1234"));
    EXPECT_EQ(lot(2), QStringLiteral("X/1"));
    EXPECT_EQ(lot(3), QStringLiteral("G/1234"));
    EXPECT_EQ(lot(4), QStringLiteral("X/1"));
    EXPECT_EQ(lot(5), QStringLiteral("G/1234"));
    EXPECT_EQ(lot(6), QStringLiteral("X/1"));
}

TEST_F(CarimboTest, CertificateKindsStampCAndAReprintOverwrites)
{
    selectOrders({11});
    auto f = form({Linha{}});
    f->AdrockRadioGroup1().setItemIndex(2);
    f->NumeroDocumentoLote = 50;
    CarimbaLotesEntrada(*f);
    EXPECT_EQ(lot(3), QStringLiteral("C/50"));
    f->AdrockRadioGroup1().setItemIndex(1);
    f->NumeroDocumentoLote = 51;
    CarimbaLotesEntrada(*f);
    EXPECT_EQ(lot(3), QStringLiteral("C/51"));
    EXPECT_EQ(lot(1), QStringLiteral("X/1"));
}

TEST_F(CarimboTest, RunsInTheHostsTransactionAndCommitsNothing)
{
    selectOrders({10});
    auto f = form({Linha{}});
    f->NumeroDocumentoLote = 9;
    session->startTransaction();
    CarimbaLotesEntrada(*f);
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(lot(1), QStringLiteral("C/9"));
    session->rollback();
    EXPECT_EQ(lot(1), QStringLiteral("X/1"));
}

// The per-row variant of the full-page layouts: the lots of the current
// report row's order and product only, whatever key 0 lists.
TEST_F(CarimboTest, RowVariantStampsTheOwnLotsOfTheRowsOrderAndProduct)
{
    // Order 10 gets a second item of product 2 with an own lot (7) and a lot
    // of another plant (8).
    exec("INSERT INTO KOLVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
         "VALUES (70, 10, 2)");
    exec("INSERT INTO KOLVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (70, 70)");
    exec("INSERT INTO KOLVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF, TIPO_DOCUMENTO, "
         "NUMERO_DOCUMENTO) VALUES (7, 70, '1234', 'X', 1), (8, 70, '555', 'X', 1)");
    selectOrders({11}); // key 0 plays no part in this variant

    auto f = form({});
    auto linhas = std::make_unique<db::MemTable>();
    linhas->addField(QStringLiteral("SEQUENCIAL_PEDIDO"), db::FieldType::Float);
    linhas->addField(QStringLiteral("SEQUENCIAL_PRODUTO"), db::FieldType::Float);
    linhas->open();
    for (auto [pedido, produto] : {std::pair{10.0, 2.0}, std::pair{20.0, 1.0}}) {
        linhas->append();
        linhas->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setValue(pedido);
        linhas->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(produto);
        linhas->post();
    }
    linhas->first();
    f->setQ_Relatorio(std::move(linhas));
    f->AdrockRadioGroup1().setItemIndex(0);
    f->NumeroDocumentoLote = 4321;

    // Row 1: order 10, product 2.
    EXPECT_EQ(CarimbaLotesEntradaLinha(*f), 1);
    EXPECT_EQ(lot(7), QStringLiteral("G/4321"));
    EXPECT_EQ(lot(8), QStringLiteral("X/1"));  // another plant's lot
    EXPECT_EQ(lot(1), QStringLiteral("X/1"));  // same order, product 1
    EXPECT_EQ(lot(3), QStringLiteral("X/1"));  // the order listed under key 0
    // Row 2: order 20 of company 2, product 1: only its own plant's lot.
    f->Q_Relatorio().next();
    f->AdrockRadioGroup1().setItemIndex(1);
    EXPECT_EQ(CarimbaLotesEntradaLinha(*f), 1);
    EXPECT_EQ(lot(5), QStringLiteral("C/4321"));
    EXPECT_EQ(lot(6), QStringLiteral("X/1"));
}

TEST_F(CarimboTest, DatabaseErrorReachesTheCaller)
{
    selectOrders({10});
    exec("DROP TABLE KOLVA_VEN.ITEM_PEDIDO_LOTE");
    auto f = form({Linha{}});
    EXPECT_ANY_THROW(CarimbaLotesEntrada(*f));
    EXPECT_EQ(lot(1), QStringLiteral("X/1"));
}

} // namespace
