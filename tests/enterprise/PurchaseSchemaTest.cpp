// The purchase side of the stand-in: the situation of a purchase order in
// V_ORDEM_COMPRA_DIRETA, the view seen by every session, and the routines.
#include "EnterpriseFixture.h"

#include "platform/rtl/Clock.h"

#include <QDate>

namespace {

// One order of 2030 (number 900) with its items and deliveries; "today" is
// 2030-06-15.
struct CasoSituacao {
    // Only labels a failure message; the table logic never reads it.
    const char *nome;
    // Applied by an UPDATE on top of the inserted baseline (WORKFLOW 0, ENVIADA 0, forecast
    // 2030-06-20), so a case lists just the columns in which it differs.
    const char *colunas;     // SET list for KOLVA_MAT.ORDEM_COMPRA
    const char *itens;       // "QUANTIDADE:QUANTIDADE_RECEBIDA,..." or ""
    bool entregue;           // a delivery row
    bool processoCompra;     // KOLVA_MAT.PROCESSO_COMPRA holds a row
    const char *esperada;
};

// Rebuilds order 900 from nothing for each situation case and reads back what the view says of it.
// The remaining tests use only the inherited session and the demo rows.
class PurchaseSchemaTest : public EnterpriseTest {
protected:
    // The clock set by situacao() is static and outlives the fixture, so without this reset the
    // following tests would still run in June 2030.
    void TearDown() override { kolva::rtl::Clock::reset(); }

    // Returns the view's SITUACAO_COMPRA for the order described by c. The order of steps matters:
    // clear, insert the baseline, apply the case's columns, add items and delivery, and only then
    // query.
    QString situacao(const CasoSituacao &c)
    {
        // The view compares the delivery forecast with the current day, so the clock must be fixed
        // before the SELECT at the end.
        kolva::rtl::Clock::setNow(QDateTime(QDate(2030, 6, 15), QTime(10, 0)));
        // All cases run in one session with the same keys, so rows of the previous case would
        // collide with the new ones or change its result.
        session->execute(QStringLiteral("DELETE FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = 2030"));
        session->execute(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE ANO_ORDEM_COMPRA = 2030"));
        session->execute(QStringLiteral("DELETE FROM KOLVA_MAT.ORDEM_COMPRA_ENTREGUE WHERE ANO_ORDEM_COMPRA = 2030"));
        // Emptied without a year filter, since the case turns on whether the table holds a row at
        // all.
        session->execute(QStringLiteral("DELETE FROM KOLVA_MAT.PROCESSO_COMPRA"));
        if (c.processoCompra)
            session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.PROCESSO_COMPRA (ID_PROCESSO_COMPRA) VALUES (1)"));
        session->execute(QStringLiteral(
            "INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, "
            "CODIGO_EMPRESA, WORKFLOW, ENVIADA, PREVISAO_ENTREGA) VALUES (2030, 900, 900, 1, 0, 0, '2030-06-20')"));
        session->execute(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET %1 WHERE ANO_ORDEM_COMPRA = 2030")
                             .arg(QLatin1String(c.colunas)));
        // The same number serves as ID_ITEM_COMPRA and CODIGO_MATERIAL, counting up from 9000 so
        // the items of one order stay distinct.
        int id = 9000;
        // "10:0,5:5" makes two items, one of 10 with nothing received and one of 5 fully received.
        // SkipEmptyParts makes "" yield no item instead of one blank item.
        for (const QString &item : QString::fromLatin1(c.itens).split(u',', Qt::SkipEmptyParts)) {
            // The first arg() fills both %1 marks with the id, and the two-string arg() then fills
            // %2 and %3 together. For "10:4" the row becomes (9000, 2030, 900, 9000, 10, 4).
            session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, "
                                            "NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA) "
                                            "VALUES (%1, 2030, 900, %1, %2, %3)")
                                 .arg(id++).arg(item.section(u':', 0, 0), item.section(u':', 1, 1)));
        }
        if (c.entregue)
            session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, "
                                            "ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES (900, 2030, 900)"));
        return session->scalar(QStringLiteral("SELECT SITUACAO_COMPRA FROM KOLVA_MAT.V_ORDEM_COMPRA_DIRETA "
                                              "WHERE ANO_ORDEM_COMPRA = 2030 AND NUMERO_ORDEM_COMPRA = 900"))
            .toString();
    }
};

} // namespace

// Several cases satisfy more than one condition, so the expected texts also pin the order in which
// the view tests its rules.
TEST_P(PurchaseSchemaTest, SituationIsTheFirstRuleThatHolds)
{
    if (GetParam() == kolva::test::Engine::PostgreSQL)
        GTEST_SKIP() << "the cases are dated by the program's clock, which a server's own clock does not follow";
    // Neighbouring cases mark the boundaries. With DATA_BAIXA set, full receipt still gives
    // "Recebimento Integral", while one item at 10:0 gives "Baixadas". A forecast of 06-14 is late
    // on 06-15, but a forecast of 06-15 is not.
    const CasoSituacao casos[] = {
        {"baixada com item não recebido", "ENVIADA = 1, DATA_BAIXA = '2030-06-01'", "10:0,5:5", false, true, "Baixadas"},
        {"baixada com tudo recebido", "ENVIADA = 1, DATA_BAIXA = '2030-06-01'", "10:10", false, true, "Recebimento Integral"},
        {"enviada, tudo recebido", "ENVIADA = 1", "10:10,4:4", true, true, "Recebimento Integral"},
        {"enviada, parte recebida com entrega", "ENVIADA = 1", "10:4", true, true, "Recebimento Parcial"},
        {"enviada, previsão passada", "ENVIADA = 1, PREVISAO_ENTREGA = '2030-06-14'", "10:0", false, true,
         "Recebimento em Atraso"},
        {"enviada, previsão hoje", "ENVIADA = 1, PREVISAO_ENTREGA = '2030-06-15'", "10:0", false, true,
         "Aguardando Recebimento"},
        {"reprovada", "WORKFLOW = 1, APROVADO = 'N'", "10:0", false, true, "Reprovado"},
        {"aprovada e não enviada", "APROVADO = 'S'", "10:0", false, true, "Aprovado"},
        {"no workflow", "WORKFLOW = 1", "10:0", false, true, "Liberado Aprovação"},
        {"em edição", "WORKFLOW = 0", "10:0", false, true, "Pendente"},
        {"em edição sem processo de compra", "WORKFLOW = 0", "10:0", false, false, "Baixadas"},
        {"sem workflow informado", "WORKFLOW = NULL", "", false, true, "Baixadas"},
    };
    for (const CasoSituacao &c : casos)
        EXPECT_EQ(situacao(c), QString::fromUtf8(c.esperada)) << c.nome;
}

TEST_P(PurchaseSchemaTest, ViewJoinsDescriptionsOfOtherSchemasInEverySession)
{
    // A session opened later sees the view too, with the company, currency and
    // carrier of other schemas.
    auto outra = open();
    // The demo orders are looked up under the current year, so the year is computed rather than
    // written as a constant.
    const int ano = QDate::currentDate().year();
    // Joining with || makes the whole text null if any part is null, so one comparison covers
    // every joined description.
    const QString sql = QStringLiteral(
        "SELECT RAZAO_SOCIAL_EMPRESA || '|' || CIFRA || '|' || RAZAO_SOCIAL_TRANSPORTADORA || '|' || "
        "RAZAO_SOCIAL_FORNECEDOR || '|' || ORIGEM_DESCRICAO || '|' || SITUACAO_COMPRA "
        "FROM KOLVA_MAT.V_ORDEM_COMPRA_DIRETA WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = 3");
    EXPECT_EQ(scalar(*outra, sql, {ano}).toString(),
              QStringLiteral("Frigorífico Boa Vista Ltda|R$|Transportes Rodoviários Pantanal Ltda|"
                             "Despachos Aduaneiros Santos Ltda|Ordem Venda|Aguardando Recebimento"));
    // The demo orders, in their situations.
    QStringList situacoes;
    for (int n = 1; n <= 6; ++n)
        situacoes << scalar(*outra, QStringLiteral("SELECT SITUACAO_COMPRA FROM KOLVA_MAT.V_ORDEM_COMPRA_DIRETA "
                                                   "WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N"),
                            {ano, n}).toString();
    EXPECT_EQ(situacoes, QStringList({QStringLiteral("Pendente"), QStringLiteral("Liberado Aprovação"),
                                      QStringLiteral("Aguardando Recebimento"), QStringLiteral("Reprovado"),
                                      QStringLiteral("Recebimento Parcial"), QStringLiteral("Pendente")}));
}

TEST_P(PurchaseSchemaTest, DueDateMovesPastWeekendsAndTheCompanysHolidays)
{
    // A null CODIGO_EMPRESA makes the holiday count for every company; the 18th is a holiday for
    // company 3 alone.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.FERIADO (DATA, CODIGO_EMPRESA, DESCRICAO) VALUES "
                                    "('2030-06-17', NULL, 'Feriado nacional'), ('2030-06-18', 3, 'Feriado municipal')"));
    const QString rotina = QStringLiteral("KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO");
    // 2030-06-15 is a Saturday. For company 1 the 16th is Sunday and the 17th a holiday, which
    // leads to the 18th; company 3 skips that day too and lands on the 19th.
    struct { int empresa; QDate dia, esperado; } casos[] = {
        {1, QDate(2030, 6, 14), QDate(2030, 6, 14)}, // a Friday stays
        {1, QDate(2030, 6, 15), QDate(2030, 6, 18)}, // Saturday -> past Sunday and the national holiday
        {3, QDate(2030, 6, 15), QDate(2030, 6, 19)}, // company 3 also has the 18th off
        {1, QDate(2030, 6, 18), QDate(2030, 6, 18)},
    };
    for (const auto &c : casos)
        EXPECT_EQ(session->call(rotina, {c.empresa, c.dia}).toDate(), c.esperado) << c.empresa << " " << c.dia.toString(Qt::ISODate).toStdString();
    // A null date comes back as null instead of raising an error.
    EXPECT_TRUE(session->call(rotina, {1, QVariant()}).isNull());
}

TEST_P(PurchaseSchemaTest, TaxNumberFormatAndPaymentConditionText)
{
    // The digit count picks the mask: 14 digits take the company form, 11 the personal one, and
    // text that fits neither is returned unchanged.
    const QString formata = QStringLiteral("KOLVA.FORMATA_CNPJ");
    EXPECT_EQ(session->call(formata, {QStringLiteral("22333444000166")}).toString(), QStringLiteral("22.333.444/0001-66"));
    EXPECT_EQ(session->call(formata, {QStringLiteral("12345678909")}).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(session->call(formata, {QStringLiteral("ABC-1")}).toString(), QStringLiteral("ABC-1"));
    // Inside SQL the function goes by its underscored name, and here it takes its argument from a
    // column of another schema.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT KOLVA_FORMATA_CNPJ(CNPJ) FROM KOLVA_VEN.TRANSPORTADORA")).toString(),
              QStringLiteral("22.333.444/0001-66"));

    const int ano = QDate::currentDate().year();
    const QString texto = session->call(QStringLiteral("KOLVA_MAT.F_CONDICAO_PAGAMENTO"), {ano, 1}).toString();
    // Only the beginning and the end of the text are pinned. The amount uses a dot for thousands
    // and a comma for decimals.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("30 dias - "))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral(": 3.480,00"))) << texto.toStdString();
    EXPECT_TRUE(session->call(QStringLiteral("KOLVA_MAT.F_CONDICAO_PAGAMENTO"), {ano, 999}).isNull());
}

KOLVA_ON_BOTH_ENGINES(PurchaseSchemaTest);
