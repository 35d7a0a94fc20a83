// The query-replacing layouts (DrelvaNorte and Quorlin certificates, Quorlin
// guide) on the stand-in database: their invoice item query, the order list
// under key 0, one document per invoice and the Quorlin observation block.
// Expected pages are written from the layouts' placement tables.
#include "MidsizeFixture.h"

#include "printing/midsize/ConsultaNotas.h"

using namespace midsize_test;

namespace {

// Product i of the fixture: "ITEM i", weight 100 * i + 0,5 and quantity i on
// its invoice, inspection number 77 (products 1 to 9) or 88.
QString sifProduto(int i) { return i < 10 ? QStringLiteral("77") : QStringLiteral("88"); }

// `n` characters of "X X X ...", starting with an X.
QString xs(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += i % 2 ? u' ' : u'X';
    return s;
}

Cells itens(int first, int last, int line, bool guia = false) { return itensQuorlin(first, last, line, guia); }

// What one invoice's footer shows of its own rows.
struct DaNota {
    QString numero = QStringLiteral("5001");
    QString remetente = QStringLiteral("Frigorífico Um");
    QString destino = QStringLiteral("SANTOS - SP");
    QString pontoEmbarque = QStringLiteral("Campo Grande - MS");
    QString origem = QStringLiteral("S.I.F 77");
    QString sif = QStringLiteral("77");
};

const QString Meio = QStringLiteral("CAMINHAO BAU PLACA: ABC1D23");
const QString Empresa = QStringLiteral("FRIGORIFICO UM LTDA"); // NOME_EMPRESA of Q_Empresa

// The certificates' footer (lines 24 to 34). DrelvaNorte: quantity total at
// 96, the row's sender, the company's name as shipper, today; Quorlin: 97,
// the worked-out sender and shipper, the issue date.
Cells rodapeCertificado(bool drelvaNorte, const DaNota &n, const QString &totalPeso, const QString &totalQtde,
                        const QString &dia = QStringLiteral("14"))
{
    return {
        {24, 22, n.numero},
        {24, 52, QStringLiteral("0")},
        {24, 76, totalPeso},
        {24, drelvaNorte ? 96 : 97, qtde(totalQtde, 10)},
        {24, 116, QStringLiteral("0 GRAUS")},
        {26, 86, drelvaNorte ? n.remetente : QStringLiteral("Frigorífico Um")},
        {27, 86, QStringLiteral("CLIENTE A")},
        {28, 86, drelvaNorte ? Empresa : QStringLiteral("Frigorífico Um")},
        {29, 29, Meio},
        {29, 86, n.destino},
        {30, 30, QStringLiteral("00:00:00")},
        {30, 86, QStringLiteral("L-1")},
        {31, 61, QStringLiteral("00")},
        {34, 76, dia},
        {34, 86, QStringLiteral("Março")},
        {34, 126, QStringLiteral("25")},
    };
}

// The Quorlin guide's footer (lines 27 to 39).
Cells rodapeGuia(const DaNota &n, const QString &totalPeso, const QString &totalQtde)
{
    return {
        {27, 18, n.numero},
        {27, 58, QStringLiteral("0")},
        {27, 76, totalPeso},
        {27, 96, qtde(totalQtde)},
        {27, 122, QStringLiteral("0 GRAUS")},
        {29, 28, n.pontoEmbarque},
        {29, 84, QStringLiteral("Frigorífico Um")},
        {31, 28, QStringLiteral("CARIMBO OFICIAL")},
        {31, 84, QStringLiteral("CLIENTE A")},
        {32, 35, n.origem},
        {32, 86, QStringLiteral("Frigorífico Um")},
        {34, 33, Meio},
        {34, 84, n.destino},
        {35, 35, QStringLiteral("00:00:00")},
        {35, 84, QStringLiteral("L-1 / S.I.F ") + n.sif},
        {37, 74, QStringLiteral("00")},
        {39, 98, QStringLiteral("14")},
        {39, 110, QStringLiteral("Março")},
        {39, 128, QStringLiteral("2025")},
    };
}

const DaNota NotaDois{QStringLiteral("5002"), QStringLiteral("Frigorífico Dois"), QStringLiteral("RECIFE - PE"),
                      QStringLiteral("Bauru - SP"), QStringLiteral("ESTAB DOIS"), QStringLiteral("88")};

class NotasTest : public MidsizeTest {
protected:
    void SetUp() override
    {
        MidsizeTest::SetUp();
        exec("UPDATE KOLVA_FIS.EMPRESA SET ESTABELECIMENTO_ORIGEM = 'ESTAB DOIS' WHERE CODIGO_EMPRESA = 2");
        exec("INSERT INTO KOLVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF) VALUES "
             "(7, 'CLIENTE A', 'SANTOS', 'SP'), (8, 'CLIENTE B', 'RECIFE', 'PE')");
        exec("INSERT INTO KOLVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (3, 'CAMINHAO BAU')");
        exec("INSERT INTO KOLVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_LACRE, DATA_SAIDA, CODIGO_VEICULO, PLACA_VEICULO) "
             "VALUES (1, 'L-1', '2025-03-14T08:30:00', 3, 'ABC1D23')");
        exec("INSERT INTO KOLVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO) VALUES "
             "(10, 1, 1), (11, 2, 1), (12, 1, 1)");
        for (int i = 1; i <= 20; ++i) {
            db::Params p;
            p.add(QStringLiteral("S")).setAsInteger(100 + i);
            p.add(QStringLiteral("C")).setAsInteger(i);
            p.add(QStringLiteral("D")).setAsString(QStringLiteral("ITEM %1").arg(i));
            p.add(QStringLiteral("SIF")).setAsString(sifProduto(i));
            session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                                            "DESCRICAO_CERTIFICADO, NATUREZA_VOLUME, SIF) "
                                            "VALUES (:S, :C, 'FATURADO', :D, 'CAIXA', :SIF)"),
                             p);
        }
        // The host's orders grid over Q_Pedidos: orders 10, 11 and 12.
        auto pedidos = std::make_unique<db::Query>(dataBase);
        pedidos->sql() << "SELECT SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO FROM KOLVA_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO";
        pedidos->open();
        f->setQ_Pedidos(std::move(pedidos));
        // Whatever the host chose for the report; the layouts replace it.
        auto q = std::make_unique<db::Query>(dataBase);
        q->sql() << "SELECT 1 X";
        f->setQ_Relatorio(std::move(q));
    }

    // An invoice of an order with one item line for each product first..last.
    void nota(int numero, int pedido, int cliente, int empresa, int first, int last, const char *situacao = "G")
    {
        db::Params p;
        p.add(QStringLiteral("N")).setAsInteger(numero);
        p.add(QStringLiteral("P")).setAsInteger(pedido);
        p.add(QStringLiteral("C")).setAsInteger(cliente);
        p.add(QStringLiteral("E")).setAsInteger(empresa);
        p.add(QStringLiteral("S")).setAsString(QString::fromLatin1(situacao));
        session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, "
                                        "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) "
                                        "VALUES (:N, :N, :E, :P, :C, '2025-03-10', :S, 1)"),
                         p);
        for (int i = first; i <= last; ++i) {
            db::Params q;
            q.add(QStringLiteral("I")).setAsInteger(numero * 100 + i);
            q.add(QStringLiteral("N")).setAsInteger(numero);
            q.add(QStringLiteral("PR")).setAsInteger(100 + i);
            q.add(QStringLiteral("Q")).setAsFloat(i);
            q.add(QStringLiteral("W")).setAsFloat(100.0 * i + 0.5);
            session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
                                            "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) "
                                            "VALUES (:I, :N, :PR, :Q, :W)"),
                             q);
        }
    }

    void observacaoPedido(int pedido, const QString &texto)
    {
        db::Params p;
        p.add(QStringLiteral("P")).setAsInteger(pedido);
        p.add(QStringLiteral("T")).setAsString(texto);
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PEDIDO SET OBSERVACAO_CERTIFICADO = :T WHERE SEQUENCIAL_PEDIDO = :P"), p);
    }

    // The orders listed under key 0, in order.
    std::vector<int> listados()
    {
        db::Query q(dataBase);
        q.sql() << "SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY NUMERO";
        q.open();
        std::vector<int> out;
        for (; !q.eof(); q.next())
            out.push_back(int(q.fieldByName(QStringLiteral("NUMERO")).asInteger()));
        return out;
    }

    const print::PrintDocument &drelvaNorte() { return imprime(ImprimeCertificadoSanitarioDrelvaNorte, f->RDprint2()); }
    const print::PrintDocument &quorlin() { return imprime(ImprimeCertificadoSanitarioQuorlin, f->RDprint2()); }
    const print::PrintDocument &guia() { return imprime(ImprimeGuiaTransitoQuorlin, f->RDprint2()); }
};

// ---- the invoice item query

TEST_F(NotasTest, ItemQueryGivesOneRowPerInvoiceAndProductPartOfTheListedOrders)
{
    exec("INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, NATUREZA_VOLUME, SIF) "
         "VALUES (150, 50, 'MIUDO FATURADO', 'SACO', '77')");
    exec("INSERT INTO KOLVA_VEN.COMPOSICAO_CERTIFICADO (SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL) VALUES "
         "(150, 'MIUDO PARTE A', 1, 60), (150, 'MIUDO PARTE B', 2, 40)");
    nota(5002, 11, 8, 2, 3, 3, "I");
    nota(5001, 10, 7, 1, 2, 2);
    exec("INSERT INTO KOLVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
         "QUANTIDADE, PESO) VALUES (9001, 5001, 150, 3, 500), (9002, 5001, 150, 1, 100)");
    nota(5003, 10, 7, 1, 4, 4, "C"); // cancelled: never printed
    nota(5004, 12, 7, 1, 5, 5);      // order not listed
    observacaoPedido(10, QStringLiteral("SEM OSSO"));
    selectOrders({10, 11});

    db::Query q(dataBase);
    for (const QString &linha : medio::SqlItensNotas(true))
        q.sql() << linha;
    q.open();
    QStringList got;
    for (; !q.eof(); q.next()) {
        auto c = [&](const char *n) { return q.fieldByName(QString::fromLatin1(n)).asString(); };
        auto n = [&](const char *n) { return QString::number(q.fieldByName(QString::fromLatin1(n)).asFloat()); };
        got << QStringList{n("NOTAS"), c("DESCRICAO"), n("PESO"), n("QUANTIDADE"), n("QTDE_ITEM_NOTA"), c("CONSIGNATARIO"),
                           c("DESTINO"), c("OBSERVACAO_CERTIFICADO"), c("NATUREZA_VOLUME")}
                   .join(u'|');
    }
    // Ordered by invoice and product code; the composed product as its two
    // parts (60 % and 40 % of the 600 kg, once and twice the 4 pieces).
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got.at(0), QStringLiteral("5001|ITEM 2|200.5|2|3|CLIENTE A|SANTOS - SP|SEM OSSO|CAIXA"));
    EXPECT_EQ((QSet<QString>{got.at(1), got.at(2)}),
              (QSet<QString>{QStringLiteral("5001|MIUDO PARTE A|360|4|3|CLIENTE A|SANTOS - SP|SEM OSSO|SACO"),
                             QStringLiteral("5001|MIUDO PARTE B|240|8|3|CLIENTE A|SANTOS - SP|SEM OSSO|SACO")}));
    EXPECT_EQ(got.at(3), QStringLiteral("5002|ITEM 3|300.5|3|1|CLIENTE B|RECIFE - PE||CAIXA"));
    // Without the observation the rows carry neither column.
    db::Query sem(dataBase);
    for (const QString &linha : medio::SqlItensNotas(false))
        sem.sql() << linha;
    sem.open();
    EXPECT_EQ(sem.recordCount(), 4);
    EXPECT_EQ(sem.findField(QStringLiteral("QTDE_ITEM_NOTA")), nullptr);
    EXPECT_EQ(sem.findField(QStringLiteral("OBSERVACAO_CERTIFICADO")), nullptr);
}

// ---- the order list under key 0

TEST_F(NotasTest, EachSelectedRowListsItsOwnOrder)
{
    nota(5001, 10, 7, 1, 1, 2);
    nota(5002, 11, 7, 2, 3, 3);
    nota(5003, 12, 7, 1, 4, 4);
    selectOrders({99});
    f->Q_Pedidos().setRecNo(2); // the grid's current row: order 11
    f->DBGrid2().setSelectedRows({1, 3});
    const auto &doc = drelvaNorte();
    EXPECT_EQ(listados(), (std::vector<int>{10, 12}));
    EXPECT_EQ(f->Q_Pedidos().recNo(), 2);
    // The invoices of orders 10 and 12 print, not order 11's.
    Pages p(doc);
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(p.at(1, 24, 22), QStringLiteral("5001"));
    EXPECT_EQ(p.at(2, 24, 22), QStringLiteral("5003"));
    EXPECT_EQ(p.at(2, 11, 9), QStringLiteral("ITEM 4"));
}

TEST_F(NotasTest, NoSelectedRowEmptiesTheListAndPrintsOneEmptyPage)
{
    nota(5001, 10, 7, 1, 1, 2);
    selectOrders({10});
    const auto &doc = guia();
    EXPECT_TRUE(listados().empty());
    ASSERT_EQ(doc.pageCount, 1);
    // No item, no ruler, no observation; the footer's row texts are empty.
    const Cells expected = {
        {27, 58, QStringLiteral("0")},
        {27, 76, peso("0,000")},
        {27, 96, qtde("0,00")},
        {27, 122, QStringLiteral("0 GRAUS")},
        {31, 28, QStringLiteral("CARIMBO OFICIAL")},
        {32, 35, QStringLiteral("S.I.F ")},
        {35, 35, QStringLiteral("00:00:00")},
        {35, 84, QStringLiteral(" / S.I.F ")},
        {37, 74, QStringLiteral("00")},
        {39, 98, QStringLiteral("14")},
        {39, 110, QStringLiteral("Março")},
        {39, 128, QStringLiteral("2025")},
    };
    EXPECT_EQ(pagina(doc, 1), ordenadas(expected));
}

TEST_F(NotasTest, QuorlinCertificateKeepsTheHostsList)
{
    nota(5001, 10, 7, 1, 1, 1);
    nota(5002, 11, 7, 2, 2, 2);
    selectOrders({11});
    f->DBGrid2().setSelectedRows({1});
    const auto &doc = quorlin();
    EXPECT_EQ(listados(), (std::vector<int>{11}));
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(Pages(doc).at(1, 24, 22), QStringLiteral("5002"));
}

// ---- the invoice break

TEST_F(NotasTest, DrelvaNorteInvoicesOfThreeAndTwoRowsEachWithItsOwnFooter)
{
    nota(5001, 10, 7, 1, 1, 3);
    nota(5002, 11, 8, 2, 10, 11);
    nota(5009, 10, 7, 1, 12, 12, "C");
    f->DBGrid2().setSelectedRows({1, 2});
    const auto &doc = drelvaNorte();
    ASSERT_EQ(doc.pageCount, 2);
    // Invoice 5001: its rows, its totals, its own destination and sender (not
    // the next invoice's), no "CONTINUA...", no ruler, no observation.
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 3, 11) + rodapeCertificado(true, {}, peso("601,500"), QStringLiteral("6,00"))));
    // Invoice 5002 from line 11, then the ruler.
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(10, 11, 11) + Cells{{13, 9, QString(73, u'*')}} +
                                        rodapeCertificado(true, NotaDois, peso("2.101,000"), QStringLiteral("21,00"))));
    EXPECT_EQ(flagsEm(doc, 2, 13, 9), 16);
}

TEST_F(NotasTest, DrelvaNorteFullInvoiceThenAnotherLeavesNoEmptyPage)
{
    nota(5001, 10, 7, 1, 1, 12);
    nota(5002, 11, 8, 2, 13, 13);
    f->DBGrid2().setSelectedRows({1, 2});
    const auto &doc = drelvaNorte();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11) + rodapeCertificado(true, {}, peso("7.806,000"), QStringLiteral("78,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(13, 13, 11) + Cells{{12, 9, QString(73, u'*')}} +
                                        rodapeCertificado(true, NotaDois, peso("1.300,500"), QStringLiteral("13,00"))));
}

TEST_F(NotasTest, DrelvaNorteTwelveItemsAndAMemoCloseWithTheCompanyAtColumn30)
{
    nota(5001, 10, 7, 1, 1, 12);
    f->DBGrid2().setSelectedRows({1});
    f->Memo1().setText(QString(130, u'M'));
    const auto &doc = drelvaNorte();
    ASSERT_EQ(doc.pageCount, 2);
    // The closing step's break: its footer also names the company at 28,30;
    // "CONTINUA..." on the last item's line.
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11) + Cells{{22, 124, QStringLiteral("CONTINUA...")}, {28, 30, Empresa}} +
                                        rodapeCertificado(true, {}, peso("7.806,000"), QStringLiteral("78,00"))));
    // Page 2: no ruler, the observation in pieces of 126, the final footer
    // with zero totals and without the column-30 cell.
    EXPECT_EQ(pagina(doc, 2), ordenadas(Cells{{11, 9, QString(126, u'M')}, {12, 9, QStringLiteral("MMMM")}} +
                                        rodapeCertificado(true, {}, peso("0,000"), QStringLiteral("0,00"))));
}

TEST_F(NotasTest, DrelvaNorteInvoiceOfThirteenItemsBreaksInsideTheInvoice)
{
    nota(5001, 10, 7, 1, 1, 13);
    f->DBGrid2().setSelectedRows({1});
    const auto &doc = drelvaNorte();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 12, 11) + Cells{{22, 124, QStringLiteral("CONTINUA...")}} +
                                        rodapeCertificado(true, {}, peso("7.806,000"), QStringLiteral("78,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(13, 13, 11) + Cells{{12, 9, QString(73, u'*')}} +
                                        rodapeCertificado(true, {}, peso("1.300,500"), QStringLiteral("13,00"))));
}

// ---- the Quorlin certificate's observation block

// The block of an observation of 10 characters (K = 2) from a line, down to
// line 22.
Cells bloco(int line, const QString &obs)
{
    Cells c = {{line, 9, QString(126, u'*')}, {line + 1, 9, QStringLiteral("Obs:") + obs + QString(122 - obs.size(), u'X')}};
    for (int l = line + 2; l <= 22; ++l)
        c.emplace_back(l, 9, QString(126, u'X'));
    return c;
}

TEST_F(NotasTest, QuorlinBlockAfterTheInvoicesLastItem)
{
    nota(5001, 10, 7, 1, 1, 3);
    observacaoPedido(10, QStringLiteral("DEZ LETRAS"));
    selectOrders({10});
    const auto &doc = quorlin();
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 3, 11) + bloco(14, QStringLiteral("DEZ LETRAS")) +
                                        rodapeCertificado(false, {}, peso("601,500"), QStringLiteral("6,00"))));
    EXPECT_EQ(flagsEm(doc, 1, 14, 9), 64);
}

TEST_F(NotasTest, QuorlinBlockClosesEveryPageOfTwelveItems)
{
    nota(5001, 10, 7, 1, 1, 12);
    observacaoPedido(10, QStringLiteral("DEZ LETRAS"));
    selectOrders({10});
    const auto &doc = quorlin();
    ASSERT_EQ(doc.pageCount, 2);
    // After the 10th item (C - F = 10 = 12 - K) the block takes lines 21 and
    // 22; the 11th item breaks the page with "CONTINUA..." on line 23.
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 10, 11) + bloco(21, QStringLiteral("DEZ LETRAS")) +
                                        Cells{{23, 124, QStringLiteral("CONTINUA...")}} +
                                        rodapeCertificado(false, {}, peso("5.505,000"), QStringLiteral("55,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(11, 12, 11) + bloco(13, QStringLiteral("DEZ LETRAS")) +
                                        rodapeCertificado(false, {}, peso("2.301,000"), QStringLiteral("23,00"))));
}

TEST_F(NotasTest, QuorlinBlockOfEachInvoiceCarriesItsOwnOrdersObservation)
{
    nota(5001, 10, 7, 1, 1, 2);
    nota(5002, 11, 8, 2, 10, 10);
    observacaoPedido(10, QStringLiteral("DEZ LETRAS"));
    // 250 characters: the "*" line and three more (K = 4).
    observacaoPedido(11, QString(250, u'B'));
    f->Memo1().setText(QStringLiteral("  "));
    selectOrders({10, 11});
    const auto &doc = quorlin();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 2, 11) + bloco(13, QStringLiteral("DEZ LETRAS")) +
                                        rodapeCertificado(false, {}, peso("301,000"), QStringLiteral("3,00"))));
    Cells pagina2 = itens(10, 10, 11) + Cells{{12, 9, QString(126, u'*')},
                                              {13, 9, QStringLiteral("Obs:") + QString(122, u'B')},
                                              {14, 9, QString(126, u'B')},
                                              {15, 9, QString(2, u'B') + QString(124, u'X')}};
    for (int l = 16; l <= 22; ++l)
        pagina2.emplace_back(l, 9, QString(126, u'X'));
    const DaNota n{QStringLiteral("5002"), QString(), QStringLiteral("RECIFE - PE")};
    EXPECT_EQ(pagina(doc, 2), ordenadas(pagina2 + rodapeCertificado(false, n, peso("1.000,500"), QStringLiteral("10,00"))));
}

TEST_F(NotasTest, QuorlinLongObservationBreaksThePageInsteadOfOverprintingTheFooter)
{
    nota(5001, 10, 7, 1, 1, 1);
    // "*" line, "Obs:" and 1,512 characters: 14 lines (K = 14).
    observacaoPedido(10, QString(1512, u'L'));
    selectOrders({10});
    const auto &doc = quorlin();
    ASSERT_EQ(doc.pageCount, 2);
    Cells pagina1 = itens(1, 1, 11) + Cells{{12, 9, QString(126, u'*')}, {13, 9, QStringLiteral("Obs:") + QString(122, u'L')}};
    for (int l = 14; l <= 22; ++l)
        pagina1.emplace_back(l, 9, QString(126, u'L'));
    pagina1.emplace_back(23, 124, QStringLiteral("CONTINUA..."));
    EXPECT_EQ(pagina(doc, 1), ordenadas(pagina1 + rodapeCertificado(false, {}, peso("100,500"), QStringLiteral("1,00"))));
    // 122 + 9 * 126 = 1,256 printed; 256 left: two lines and 4 characters.
    Cells pagina2 = {{11, 9, QString(126, u'L')}, {12, 9, QString(126, u'L')}, {13, 9, QString(4, u'L') + QString(122, u'X')}};
    for (int l = 14; l <= 22; ++l)
        pagina2.emplace_back(l, 9, QString(126, u'X'));
    EXPECT_EQ(pagina(doc, 2), ordenadas(pagina2 + rodapeCertificado(false, {}, peso("0,000"), QStringLiteral("0,00"))));
}

TEST_F(NotasTest, QuorlinWithoutObservationClosesWithARulerAndTheServerDate)
{
    nota(5001, 10, 7, 1, 1, 2);
    selectOrders({10});
    session->setServerClockOffset(3 * 24 * 3600); // the server is three days ahead
    const auto &doc = quorlin();
    ASSERT_EQ(doc.pageCount, 1);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 2, 11) + Cells{{13, 9, QString(126, u'*')}} +
                                        rodapeCertificado(false, {}, peso("301,000"), QStringLiteral("3,00"), QStringLiteral("17"))));
    EXPECT_EQ(flagsEm(doc, 1, 13, 9), 64);
}

TEST_F(NotasTest, QuorlinOverrideEditsAndIssueDate)
{
    nota(5001, 10, 7, 1, 1, 1);
    selectOrders({10});
    f->edit_consignatario().setText(QStringLiteral(" OUTRO CLIENTE "));
    f->edit_remetente().setText(QStringLiteral("REMETENTE DIGITADO"));
    f->edit_embarcador().setText(QStringLiteral("   "));
    f->edit_data_emissao().setDate(QDate(2024, 7, 2));
    Pages p(quorlin());
    EXPECT_EQ(p.at(1, 27, 86), QStringLiteral(" OUTRO CLIENTE "));
    EXPECT_EQ(p.at(1, 26, 86), QStringLiteral("REMETENTE DIGITADO"));
    EXPECT_EQ(p.at(1, 28, 86), QStringLiteral("Frigorífico Um")); // a blank edit does not count
    EXPECT_EQ(p.at(1, 34, 76), QStringLiteral("02"));
    EXPECT_EQ(p.at(1, 34, 86), QStringLiteral("Julho"));
    EXPECT_EQ(p.at(1, 34, 126), QStringLiteral("24"));
}

TEST_F(NotasTest, QuorlinPlantCitySenderWinsOverTheOverrideEdits)
{
    exec("UPDATE KOLVA_FIS.EMPRESA SET RAZAO_SOCIAL = 'ORSENDA' WHERE CODIGO_EMPRESA = 1");
    exec("INSERT INTO KOLVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'FRIGORIFICO TRES S.A.')");
    nota(5001, 10, 7, 1, 1, 1);
    selectOrders({10});
    f->edit_remetente().setText(QStringLiteral("REMETENTE DIGITADO"));
    f->edit_embarcador().setText(QStringLiteral("EMBARCADOR DIGITADO"));
    Pages p(quorlin());
    EXPECT_EQ(p.at(1, 26, 86), QStringLiteral("FRIGORIFICO TRES S.A."));
    EXPECT_EQ(p.at(1, 28, 86), QStringLiteral("FRIGORIFICO DRELVA LTDA"));
}

// ---- the Quorlin guide

// The five pieces of the memo "AB" padded with " X" pairs, as the memo of the
// form (72 characters a shown line) holds it: its first line is "AB" and 35
// pairs, the next ones 36 "X" between blanks (71 characters); the text joins
// them with CR LF, which print as two blanks.
const QStringList PedacosAB = {
    QStringLiteral("AB") + QString(QStringLiteral(" X")).repeated(35) + QStringLiteral("  ") + xs(51),
    xs(19) + QStringLiteral("  ") + xs(71) + QStringLiteral("  ") + xs(31),
    xs(39) + QStringLiteral("  ") + xs(71) + QStringLiteral("  ") + xs(11),
    xs(59) + QStringLiteral("  ") + xs(65),
    xs(5) + QStringLiteral("  ") + xs(71) + QStringLiteral("  ") + xs(45),
};

TEST_F(NotasTest, QuorlinGuideTwoInvoicesWithTheirOwnFooters)
{
    nota(5001, 10, 7, 1, 1, 3);
    nota(5002, 11, 8, 2, 10, 11);
    f->DBGrid2().setSelectedRows({1, 2});
    const auto &doc = guia();
    ASSERT_EQ(doc.pageCount, 2);
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 3, 12, true) + rodapeGuia({}, peso("601,500"), QStringLiteral("6,00"))));
    EXPECT_EQ(pagina(doc, 2), ordenadas(itens(10, 11, 12, true) + Cells{{14, 5, QString(74, u'*')}} +
                                        rodapeGuia(NotaDois, peso("2.101,000"), QStringLiteral("21,00"))));
}

TEST_F(NotasTest, QuorlinGuideMemoPaddedToTenLinesFivePieces)
{
    nota(5001, 10, 7, 1, 1, 2);
    f->DBGrid2().setSelectedRows({1});
    f->Memo1().setText(QStringLiteral("  AB  "));
    const auto &doc = guia();
    ASSERT_EQ(doc.pageCount, 1);
    Cells obs = {{15, 5, QStringLiteral("OBS:")}};
    for (int i = 0; i < 5; ++i)
        obs.emplace_back(15 + i, 9, PedacosAB.at(i));
    // Memo lines 6 to 10 only advance the line: the footer follows.
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 2, 12, true) + Cells{{14, 5, QString(74, u'*')}} + obs +
                                        rodapeGuia({}, peso("301,000"), QStringLiteral("3,00"))));
    EXPECT_EQ(flagsEm(doc, 1, 15, 9), 16);
    EXPECT_EQ(flagsEm(doc, 1, 15, 5), 64);
    // The operator's memo comes back: a second print shows the same page.
    EXPECT_EQ(f->Memo1().Lines(), QStringList{QStringLiteral("  AB  ")});
}

TEST_F(NotasTest, QuorlinGuideBlankMemoPrintsTheFillerAlone)
{
    nota(5001, 10, 7, 1, 1, 1);
    f->DBGrid2().setSelectedRows({1});
    f->Memo1().setText(QStringLiteral("   "));
    Pages p(guia());
    // The blank memo becomes the " X" pairs alone: a first shown line of 36
    // pairs, then lines of 71 characters; the piece is trimmed of its blank.
    EXPECT_EQ(p.at(1, 13, 5), QString(74, u'*'));
    EXPECT_EQ(p.at(1, 14, 5), QStringLiteral("OBS:"));
    EXPECT_EQ(p.at(1, 14, 9), xs(71) + QStringLiteral("  ") + xs(51));
    EXPECT_EQ(f->Memo1().Lines(), QStringList{QStringLiteral("   ")});
}

TEST_F(NotasTest, QuorlinGuideEmptyMemoHasNoObservation)
{
    nota(5001, 10, 7, 1, 1, 1);
    f->DBGrid2().setSelectedRows({1});
    const auto &doc = guia();
    EXPECT_EQ(pagina(doc, 1), ordenadas(itens(1, 1, 12, true) + Cells{{13, 5, QString(74, u'*')}} +
                                        rodapeGuia({}, peso("100,500"), QStringLiteral("1,00"))));
}

// 12 to 14 items, the ruler and a memo: the observation lines break the page
// when the item area is full (15 lines), never running into the footer.
class QuorlinGuiaObservacaoTest : public NotasTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuorlinGuiaObservacaoTest, ObservationAfterTwelveToFourteenItemsBreaksAtTheFooter)
{
    const int n = GetParam();
    nota(5001, 10, 7, 1, 1, n);
    f->DBGrid2().setSelectedRows({1});
    f->Memo1().setText(QStringLiteral("AB"));
    const auto &doc = guia();
    ASSERT_EQ(doc.pageCount, 2);
    const int regua = 12 + n;
    // The pieces printed on page 1: the lines after the ruler up to 26.
    const int naPagina1 = 26 - regua;
    Cells p1 = itens(1, n, 12, true) + Cells{{regua, 5, QString(74, u'*')}};
    if (naPagina1 > 0)
        p1.emplace_back(regua + 1, 5, QStringLiteral("OBS:"));
    for (int i = 0; i < naPagina1; ++i)
        p1.emplace_back(regua + 1 + i, 9, PedacosAB.at(i));
    const QString total = n == 12 ? peso("7.806,000") : n == 13 ? peso("9.106,500") : peso("10.507,000");
    const QString totalQtde = n == 12 ? QStringLiteral("78,00") : n == 13 ? QStringLiteral("91,00") : QStringLiteral("105,00");
    // The last row (product n) gives the footers' inspection number.
    DaNota ultima;
    ultima.origem = QStringLiteral("S.I.F 88");
    ultima.sif = QStringLiteral("88");
    EXPECT_EQ(pagina(doc, 1), ordenadas(p1 + rodapeGuia(ultima, total, totalQtde)));
    Cells p2 = {{12, 5, QStringLiteral("OBS:")}};
    for (int i = naPagina1; i < 5; ++i)
        p2.emplace_back(12 + i - naPagina1, 9, PedacosAB.at(i));
    EXPECT_EQ(pagina(doc, 2), ordenadas(p2 + rodapeGuia(ultima, peso("0,000"), QStringLiteral("0,00"))));
}

INSTANTIATE_TEST_SUITE_P(DozeATreze, QuorlinGuiaObservacaoTest, ::testing::Values(12, 13, 14));

} // namespace
