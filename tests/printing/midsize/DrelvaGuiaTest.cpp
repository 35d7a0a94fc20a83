// The Drelva transit guide on its own report query over the stand-in
// database: the rows of the listed orders' invoices and its observation.
#include "MidsizeFixture.h"

using namespace midsize_test;

namespace {

class DrelvaGuiaTest : public MidsizeTest {
protected:
    void SetUp() override
    {
        MidsizeTest::SetUp();
        exec("INSERT INTO KOLVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF) VALUES "
             "(7, 'CLIENTE A', 'SANTOS', 'SP'), (8, 'CLIENTE B', 'RECIFE', 'PE')");
        exec("INSERT INTO KOLVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (3, 'CAMINHAO BAU')");
        exec("INSERT INTO KOLVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, NUMERO_LACRE, DATA_SAIDA, CODIGO_VEICULO, PLACA_VEICULO) "
             "VALUES (1, 'L-1', '2025-03-14T08:30:00', 3, 'ABC1D23')");
        exec("INSERT INTO KOLVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO) VALUES (10, 1, 1), (11, 1, 1)");
        exec("INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, NATUREZA_VOLUME, CODIGO_PRODUTO, DESCRICAO_CERTIFICADO) "
             "VALUES (21, 'CORTE FATURADO', 'CAIXA', 1, 'CORTE CERTIFICADO'), (22, 'MIUDO', 'SACO', 2, NULL), "
             "(23, 'SEBO', 'TAMBOR', 3, NULL)");
        exec("INSERT INTO KOLVA_VEN.COMPOSICAO_CERTIFICADO (SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL) VALUES "
             "(22, 'MIUDO PARTE A', 1, 60), (22, 'MIUDO PARTE B', 2, 40)");
        // Two issued notes of two clients; a cancelled one that never prints.
        exec("INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_EMPRESA, SEQUENCIAL_PEDIDO, "
             "CODIGO_CLIENTE, DATA_EMISSAO, SITUACAO, SEQUENCIAL_ROMANEIO) VALUES "
             "(1, 5001, 1, 10, 7, '2025-03-10', 'G', 1), (2, 5002, 1, 10, 8, '2025-03-10', 'I', 1), "
             "(3, 5003, 1, 11, 8, '2025-03-10', 'C', 1)");
        exec("INSERT INTO KOLVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, "
             "QUANTIDADE, PESO) VALUES (1, 1, 21, 2, 100), (2, 2, 21, 3, 150), (3, 1, 22, 4, 200), (4, 3, 23, 9, 900)");
        selectOrders({10, 11});
        auto q = std::make_unique<db::Query>(dataBase);
        q->sql() << "SELECT 1 X";
        f->setQ_Relatorio(std::move(q));
    }
};

TEST_F(DrelvaGuiaTest, ProductsOfTheListedOrdersWithTheObservationAndXLines)
{
    f->Memo1().setText(QString(100, u'M'));
    const auto &doc = imprime(ImprimeGuiaTransitoDrelva, f->RDprint2());
    ASSERT_EQ(doc.pageCount, 1);
    Pages p(doc);
    // Product 1 of both notes of order 10, summed, to two clients; product 2 as its two parts.
    EXPECT_EQ(p.at(1, 12, 5), QStringLiteral("CORTE CERTIFICADO"));
    EXPECT_EQ(p.at(1, 12, 76), peso("250,000"));
    EXPECT_EQ(p.at(1, 12, 96), qtde("5,00"));
    EXPECT_EQ(p.at(1, 12, 115), QStringLiteral("CAIXA"));
    const QSet<QString> partes = {p.at(1, 13, 5) + u'|' + p.at(1, 13, 76) + u'|' + p.at(1, 13, 96),
                                  p.at(1, 14, 5) + u'|' + p.at(1, 14, 76) + u'|' + p.at(1, 14, 96)};
    EXPECT_EQ(partes, (QSet<QString>{QStringLiteral("MIUDO PARTE A|") + peso("120,000") + u'|' + qtde("4,00"),
                                     QStringLiteral("MIUDO PARTE B|") + peso("80,000") + u'|' + qtde("8,00")}));
    EXPECT_FALSE(p.has(1, 15, 115)); // the cancelled note's product
    // No ruler with a memo; the observation, then "X" lines to line 26.
    EXPECT_EQ(p.at(1, 15, 5), QString(126, u'*'));
    EXPECT_EQ(p.at(1, 16, 5), QStringLiteral("Obs:") + QString(100, u'M') + QString(22, u'X'));
    for (int line = 17; line <= 26; ++line)
        EXPECT_EQ(p.at(1, line, 5), QString(126, u'X')) << line;
    // Footer of the last row (product 2): the invoice range and its client.
    EXPECT_EQ(p.at(1, 27, 18), QStringLiteral("5001 a 5002"));
    EXPECT_EQ(p.at(1, 27, 76), peso("450,000"));
    EXPECT_EQ(p.at(1, 34, 33), QStringLiteral("CAMINHAO BAU PLACA: ABC1D23"));
    EXPECT_EQ(p.at(1, 34, 84), QStringLiteral("SANTOS - SP"));
    EXPECT_EQ(p.at(1, 31, 84), QStringLiteral("DIVERSOS")); // the first row's consignee
    EXPECT_EQ(p.at(1, 29, 84), QStringLiteral("Frigorífico Um"));
    EXPECT_EQ(p.at(1, 32, 35), QStringLiteral("S.I.F 1234"));
    EXPECT_EQ(p.at(1, 39, 128), QStringLiteral("2025"));
}

TEST_F(DrelvaGuiaTest, EmptyMemoClosesWithTheRuler)
{
    const auto &doc = imprime(ImprimeGuiaTransitoDrelva, f->RDprint2());
    Pages p(doc);
    EXPECT_EQ(p.at(1, 15, 5), QString(74, u'*'));
    EXPECT_EQ(flagsEm(doc, 1, 15, 5), 16);
    EXPECT_FALSE(p.has(1, 16, 5));
}

} // namespace
