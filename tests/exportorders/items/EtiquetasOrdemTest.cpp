// The produced box labels of an order (Q_EtqOv) on the demo order 107, and
// marking a production line.
#include "FrameworkFixture.h"

#include "exportorders/items/EtiquetasOrdem.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <map>

using namespace kolva;
using namespace kolva::exportorders;

// Runs the label query of an order against the demo database and checks its rows, weights and
// marks. SetUp prepares etq with upd and opens order 107, so each test starts from a freshly read
// list without marks. Tests change data with session->execute and call abre again to see it, move
// the current row with vaiPara, and compare whole sets of marks through marcas. The current row
// matters, because marcaLinhaProducao takes the line to mark from it.
class EtiquetasOrdemTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        etq.setDatabaseName(QStringLiteral("Data_Base"));
        // Has to come before abre, which sets the ID_ORDEM_VENDA parameter; nothing else here
        // gives the query its statement.
        preparaEtiquetasOrdem(etq, upd);
        abre(107);
    }
    // Closing first drops the rows of the earlier order, together with their marks, so the list is
    // read again from the database even when the same order is asked for.
    void abre(int ordem)
    {
        etq.close();
        etq.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(ordem);
        etq.open();
    }
    QString s(const char *campo) { return etq.fieldByName(QLatin1String(campo)).asString(); }
    double d(const char *campo) { return etq.fieldByName(QLatin1String(campo)).asFloat(); }
    // Lot -> mark, for every row.
    std::map<int, int> marcas()
    {
        std::map<int, int> m;
        // The scan below moves the current row, and callers check or use that row afterwards, so
        // it is saved here and restored after the loop.
        const db::Bookmark b = etq.bookmark();
        for (etq.first(); !etq.eof(); etq.next())
            m[int(d("ID_LOTE_ENTRADA"))] = int(d("SELECIONADO"));
        etq.gotoBookmark(b);
        return m;
    }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on with whatever row is current.
    void vaiPara(int lote) { ASSERT_TRUE(etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), lote)) << lote; }

    db::Query etq;
    db::UpdateSql upd;
};

TEST_F(EtiquetasOrdemTest, ListsTheOrdersBoxesOfTheFourWaysByLineThenDate)
{
    // Lines in text order: the boxes without a line first; within a line by production date.
    QStringList linhas;
    QMap<QString, int> porLinha;
    QString linhaAntes, dataAntes;
    for (etq.first(); !etq.eof(); etq.next()) {
        // A line that came back after another one would be added to linhas a second time, so the
        // comparison after the loop also proves that the boxes of a line stand together.
        if (s("LINHA_PRODUCAO") != linhaAntes) {
            linhas << s("LINHA_PRODUCAO");
            dataAntes.clear();
        } else {
            // ISO text sorts like the dates themselves (2024-01-31 before 2024-02-01); day-first
            // text would not.
            EXPECT_LE(dataAntes, etq.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDate().toString(Qt::ISODate));
        }
        linhaAntes = s("LINHA_PRODUCAO");
        dataAntes = etq.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDate().toString(Qt::ISODate);
        ++porLinha[linhaAntes];
        EXPECT_EQ(d("SELECIONADO"), 0);
    }
    EXPECT_EQ(linhas, (QStringList{"0 - SEM LINHA PRODUCAO", "1 - DESOSSA 1", "2 - DESOSSA 2", "3 - CORTES ESPECIAIS"}));
    EXPECT_EQ(porLinha.value("0 - SEM LINHA PRODUCAO"), 2);
    EXPECT_EQ(porLinha.value("1 - DESOSSA 1"), 8);
    EXPECT_EQ(porLinha.value("2 - DESOSSA 2"), 8);
    EXPECT_EQ(porLinha.value("3 - CORTES ESPECIAIS"), 3);
    // 2 + 8 + 8 + 3 boxes, so no row falls outside the four lines.
    EXPECT_EQ(etq.recordCount(), 21);

    struct Caso {
        int lote;
        const char *tipo;
        int empresa;
        int linha;
        const char *produto;
    };
    const Caso casos[] = {
        {1001, "OP", 1, 1, "1001 - CONTRAFILÉ BOVINO CONGELADO"},   // the order on the lot
        {1013, "ITEM", 1, 2, "1009 - COSTELA BOVINA CONGELADA"},    // on the schedule item
        {1017, "OP", 2, 3, "1010 - LAGARTO BOVINO CONGELADO"},      // on the schedule, company 2's line
        {1020, "OP", 1, 0, "1001 - CONTRAFILÉ BOVINO CONGELADO"},   // no line: the storage's company
    };
    for (const Caso &c : casos) {
        vaiPara(c.lote);
        EXPECT_EQ(s("TIPO"), QLatin1String(c.tipo)) << c.lote;
        EXPECT_EQ(d("ID_ORDEM_VENDA"), 107) << c.lote;
        EXPECT_EQ(d("CODIGO_EMPRESA"), c.empresa) << c.lote;
        EXPECT_EQ(d("ID_LINHA_PRODUCAO"), c.linha) << c.lote;
        // The product names have accents, so they are read as UTF-8; the plain codes above can go
        // through QLatin1String.
        EXPECT_EQ(s("PRODUTO"), QString::fromUtf8(c.produto)) << c.lote;
        EXPECT_FALSE(s("NUMERO_CAIXA").isEmpty());
    }
    // Shipped, cancelled and served boxes are not the order's to list.
    for (int lote : {1022, 1023, 1024, 1031})
        EXPECT_FALSE(etq.locate(QStringLiteral("ID_LOTE_ENTRADA"), lote)) << lote;
}

TEST_F(EtiquetasOrdemTest, GrossWeightIsNetPlusWeighedTareOrTheProductsBoxWeight)
{
    vaiPara(1004); // tare weighed with the box: 1.25
    EXPECT_NEAR(d("PESO_BRUTO"), d("PESO_LIQUIDO") + 1.25, 1e-9);
    vaiPara(1001); // no tare: the product's empty box, 0.9
    EXPECT_NEAR(d("PESO_BRUTO"), d("PESO_LIQUIDO") + 0.9, 1e-9);
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PRODUTO SET TARA_EMBALAGEM = NULL WHERE SEQUENCIAL_PRODUTO = 1"));
    abre(107);
    vaiPara(1001); // a product without box weight: the net weight
    EXPECT_NEAR(d("PESO_BRUTO"), d("PESO_LIQUIDO"), 1e-9);
    EXPECT_NEAR(d("PECAS"), 9, 1e-9);
}

// Lot 1013 reaches order 107 through the schedule item, as type ITEM. An order written on the lot
// itself wins over that: 107 goes from 21 boxes to 20, and 111 lists the lot as OP.
TEST_F(EtiquetasOrdemTest, ABoxMovedToAnotherOrderLeavesTheListAndJoinsTheOther)
{
    session->execute(QStringLiteral("UPDATE KOLVA_PCP.LOTE_ENTRADA SET ID_ORDEM_VENDA = 111 WHERE ID_LOTE_ENTRADA = 1013"));
    abre(107);
    EXPECT_EQ(etq.recordCount(), 20);
    abre(111);
    EXPECT_EQ(etq.recordCount(), 3);
    vaiPara(1013);
    EXPECT_EQ(s("TIPO"), QStringLiteral("OP"));
    EXPECT_EQ(d("ID_ORDEM_VENDA"), 111);
}

TEST_F(EtiquetasOrdemTest, MarkingALineTouchesOnlyThatLineAndKeepsTheCurrentRow)
{
    vaiPara(1014); // line 2
    marcaLinhaProducao(etq, Marcacao::Marcar);
    EXPECT_EQ(d("ID_LOTE_ENTRADA"), 1014);
    for (const auto &[lote, marca] : marcas()) {
        const bool linha2 = (lote >= 1009 && lote <= 1016);
        EXPECT_EQ(marca, linha2 ? 1 : 0) << lote;
    }
    vaiPara(1020); // the boxes without a line form one line of their own
    marcaLinhaProducao(etq, Marcacao::Marcar);
    EXPECT_EQ(marcas().at(1020), 1);
    EXPECT_EQ(marcas().at(1021), 1);
    vaiPara(1010);
    marcaLinhaProducao(etq, Marcacao::Desmarcar);
    for (const auto &[lote, marca] : marcas())
        EXPECT_EQ(marca, lote == 1020 || lote == 1021 ? 1 : 0) << lote;
}

TEST_F(EtiquetasOrdemTest, InvertingTwiceLeavesEveryMarkAsItWas)
{
    // A mixed line: some boxes ticked by hand.
    for (int lote : {1001, 1003, 1008, 1017}) {
        vaiPara(lote);
        etq.edit();
        etq.fieldByName(QStringLiteral("SELECIONADO")).setAsInteger(1);
        etq.post();
    }
    const auto antes = marcas();
    // The current box is an unticked one among ticked ones: each box is inverted from its own
    // mark, not set to the opposite of the current row's.
    vaiPara(1002);
    marcaLinhaProducao(etq, Marcacao::Inverter);
    const auto invertidas = marcas();
    for (const auto &[lote, marca] : antes)
        EXPECT_EQ(invertidas.at(lote), lote <= 1008 ? 1 - marca : marca) << lote;
    marcaLinhaProducao(etq, Marcacao::Inverter);
    EXPECT_EQ(marcas(), antes);
}

TEST_F(EtiquetasOrdemTest, MarksNeverReachTheDatabaseAndReopeningClearsThem)
{
    vaiPara(1001);
    marcaLinhaProducao(etq, Marcacao::Marcar);
    etq.applyUpdates(); // the update object holds no statements
    etq.commitUpdates();
    // Counts only lots that carry the order themselves, so it need not match the 21 rows listed,
    // some of which come through the schedule.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_ORDEM_VENDA = 107")), 17);
    abre(107);
    for (const auto &[lote, marca] : marcas())
        EXPECT_EQ(marca, 0) << lote;
}

TEST_F(EtiquetasOrdemTest, AnEmptyOrClosedListIsLeftAlone)
{
    abre(102); // in the production plan, nothing produced yet
    ASSERT_TRUE(etq.isEmpty());
    for (Marcacao m : {Marcacao::Marcar, Marcacao::Desmarcar, Marcacao::Inverter})
        marcaLinhaProducao(etq, m);
    EXPECT_TRUE(etq.isEmpty());
    // Marking an empty list must not create a row or leave a pending change.
    EXPECT_FALSE(etq.updatesPending());
    etq.close();
    EXPECT_NO_THROW(marcaLinhaProducao(etq, Marcacao::Marcar));
}
