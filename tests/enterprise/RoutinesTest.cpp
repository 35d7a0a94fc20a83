/*
 * Exercises the enterprise database through sessions: its tables, stored routines, sequences,
 * session-private state and the bulk order generator. Most tests use the fixture's session on a
 * database with demo rows and open further sessions when they need another user or must show that
 * state is not shared. Routines are reached in two ways, by dotted name through call() and by
 * underscored name inside a SELECT, and many tests check both. The closing test compares the two
 * ways for a long list of functions, taking the arguments from the data itself. Expected values
 * lean on the demo rows, so changing those rows means changing the numbers here.
 */
#include "EnterpriseFixture.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"

using kolva::db::Session;

namespace {
// Dotted names are for call(); within SQL text the same routine is written
// KOLVA_PKG_KOLVA_GET_EMPRESA.
const QString kGetEmpresa = QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA");
const QString kSetEmpresa = QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA");
}

TEST_P(EnterpriseTest, SchemaHoldsTheTablesTheScreensRead)
{
    // COUNT(*) succeeds on an empty table as well, so this loop proves that each table exists and
    // can be read, not that it holds rows.
    const char *tables[] = {
        "KOLVA.CONFIG_KOLVA", "KOLVA.CLAUSULA_IN", "KOLVA.KOLVA_SESSION", "KOLVA.NOTIFICACAO",
        "KOLVA.NOTIFICACAO_ANEXO", "KOLVA.USUARIO_DIREITO", "KOLVA.USUARIO_EMPRESA", "KOLVA.TRADUCAO_ERRO",
        "KOLVA_FIS.EMPRESA", "KOLVA_FIS.FILIAL", "KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO",
        "KOLVA_VEN.ENTIDADE", "KOLVA_VEN.ORDEM_VENDA", "KOLVA_VEN.PARAMETRO_EXPORTACAO",
        "KOLVA_FIN.INDICE", "KOLVA_FIN.COTACAO_INDICE", "KOLVA_MAT.NOTA_SAIDA", "KOLVA_RH.FUNCIONARIO",
    };
    for (const char *t : tables) {
        // Adds the table name to a failure, which would otherwise point at the same line for every
        // pass of the loop.
        SCOPED_TRACE(t);
        EXPECT_NO_THROW(session->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
    }
    // The configuration table must hold exactly one row. Other tests select FROM it to have an
    // expression evaluated once.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CONFIG_KOLVA")).toInt(), 1);
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT CALCULO_FATURAMENTO FROM KOLVA.CONFIG_KOLVA")).toString(),
              QStringLiteral("METODO_C"));
    // Accents survive the round trip through the script and the files.
    EXPECT_EQ(scalar(*session, QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :C"),
                     {2}).toString(),
              QStringLiteral("Frigorífico Boa Vista Ltda - Filial São Paulo"));
}

TEST_P(EnterpriseTest, CreatingTwiceInTheSameDatabaseIsRefused)
{
    // Aims at the location the fixture has already filled, so the call must throw before it
    // changes anything; the count below would differ from 1 if the configuration row were lost or
    // doubled.
    EXPECT_THROW(kolva::enterprise::createDatabase(db->location()), kolva::db::DbError);
    // Nothing was touched: the demo rows are all there.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CONFIG_KOLVA")).toInt(), 1);
}

TEST_P(EnterpriseTest, EmptyDatabaseWithoutDemo)
{
    // A second database of the same engine, because the fixture's own one already has its schema
    // and demo rows.
    kolva::test::EngineDatabase other(GetParam());
    // On PostgreSQL the KOLVA role is put in place before createDatabase() runs; the other engine
    // skips this step.
    if (GetParam() == kolva::test::Engine::PostgreSQL)
        other.ensureRole(QStringLiteral("KOLVA"));
    kolva::enterprise::CreateOptions options;
    options.demoData = false;
    auto s = kolva::enterprise::createDatabase(other.location(), options);
    EXPECT_EQ(s->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.EMPRESA")).toInt(), 0);
    // Without demo orders the sequence starts at 1, whereas with them it starts at 1000.
    EXPECT_EQ(s->nextValue(QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA")), 1);
}

// Two sessions on one database hold different companies at the same time, and a change in one must
// not show in the other.
TEST_P(EnterpriseTest, CompanyIsPerSession)
{
    auto other = open();
    // Must come before the first SET_EMPRESA, since it pins that an unset company reads as null
    // and not as 0.
    EXPECT_TRUE(session->call(kGetEmpresa).isNull()); // nothing set yet
    session->call(kSetEmpresa, {1});
    other->call(kSetEmpresa, {3.0}); // bound as a float, as the connect block does
    EXPECT_EQ(session->call(kGetEmpresa).toLongLong(), 1);
    EXPECT_EQ(other->call(kGetEmpresa).toLongLong(), 3);
    // Inside SQL, in select lists and conditions.
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT KOLVA_PKG_KOLVA_GET_EMPRESA()")).toLongLong(), 1);
    // The function is evaluated inside the WHERE clause for the session that runs the statement,
    // so this one finds company 3 while the first session still has 1.
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_FIS.EMPRESA "
                                           "WHERE CODIGO_EMPRESA = KOLVA_PKG_KOLVA_GET_EMPRESA()")).toString(),
              QStringLiteral("Comercial Exportadora Pampa S.A."));
    // A second call replaces the session's earlier company.
    session->call(kSetEmpresa, {2});
    EXPECT_EQ(session->call(kGetEmpresa).toLongLong(), 2);
    EXPECT_EQ(other->call(kGetEmpresa).toLongLong(), 3);
    // Text that is no number and a missing argument both raise DbError.
    EXPECT_THROW(session->call(kSetEmpresa, {QStringLiteral("abc")}), kolva::db::DbError);
    EXPECT_THROW(session->call(kSetEmpresa, {}), kolva::db::DbError);
}

TEST_P(EnterpriseTest, RightsFollowTheSessionUserAndTheTable)
{
    // Opened in lower case, yet it gets the restricted rights of its user, so the case of the name
    // does not matter here.
    auto consulta = open(QStringLiteral("consulta"));
    // This user has no rights row, which makes the routines return null rather than 0 or 1.
    auto semLinha = open(QStringLiteral("VISITANTE"));
    struct Case { const char *routine; const char *column; };
    const Case cases[] = {
        {"KOLVA.PKG_KOLVA.GET_NO_INSERT", "NO_INSERT"},
        {"KOLVA.PKG_KOLVA.GET_NO_UPDATE", "NO_UPDATE"},
        {"KOLVA.PKG_KOLVA.GET_NO_DELETE", "NO_DELETE"},
    };
    // The value is a prohibition: 1 forbids the action, 0 allows it. Each pass covers a user with
    // the flag clear, one with it set and one without a row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.routine);
        const QString routine = QLatin1String(c.routine);
        EXPECT_EQ(session->call(routine).toInt(), 0);
        EXPECT_EQ(consulta->call(routine).toInt(), 1);
        EXPECT_TRUE(semLinha->call(routine).isNull());
        // As the screens ask: wrapped so that null counts as allowed.
        const QString sql = QStringLiteral("SELECT COALESCE(%1(), 0)")
                                .arg(kolva::db::RoutineRegistry::flattenedName(routine));
        // COALESCE turns the null of the user without a row into 0, while a stored 1 passes
        // through unchanged.
        EXPECT_EQ(semLinha->scalar(sql).toInt(), 0);
        EXPECT_EQ(consulta->scalar(sql).toInt(), 1);

        // The switch: a change of the rights row shows at the next call.
        session->execute(QStringLiteral("UPDATE KOLVA.USUARIO_DIREITO SET %1 = 1 WHERE USUARIO = 'KOLVA'")
                             .arg(QLatin1String(c.column)));
        EXPECT_EQ(session->call(routine).toInt(), 1);
        // Put back to 0 so that the next pass, and the check after the loop, start with no right
        // withdrawn.
        session->execute(QStringLiteral("UPDATE KOLVA.USUARIO_DIREITO SET %1 = 0 WHERE USUARIO = 'KOLVA'")
                             .arg(QLatin1String(c.column)));
        EXPECT_EQ(session->call(routine).toInt(), 0);
    }
    // Only the switched right changes.
    session->execute(QStringLiteral("UPDATE KOLVA.USUARIO_DIREITO SET NO_DELETE = 1 WHERE USUARIO = 'KOLVA'"));
    // NO_DELETE was just set to 1 while NO_INSERT stays 0, which shows that each routine reads its
    // own column.
    EXPECT_EQ(session->call(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_INSERT")).toInt(), 0);
    EXPECT_EQ(session->call(QStringLiteral("KOLVA.PKG_KOLVA.GET_NO_DELETE")).toInt(), 1);
}

TEST_P(EnterpriseTest, NlsParametersAreSetForTheCallingSessionOnly)
{
    auto other = open();
    session->call(QStringLiteral("KOLVA.SET_NLS_PARAMETERS"));
    // The routine leaves its settings as values held by the session object, where they are read
    // back by key.
    EXPECT_EQ(session->value(QLatin1String(kolva::enterprise::kNlsDateFormatKey)).toString(),
              QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(session->value(QLatin1String(kolva::enterprise::kNlsNumericCharactersKey)).toString(),
              QStringLiteral(",."));
    // An invalid QVariant means that the key was never set in this session, which is stricter than
    // finding it empty.
    EXPECT_FALSE(other->value(QLatin1String(kolva::enterprise::kNlsDateFormatKey)).isValid());
}

TEST_P(EnterpriseTest, ErrorMessagesAreTranslated)
{
    // Adds a text that extends the general "UNIQUE constraint failed", so that an ORDEM_VENDA
    // error matches two registered texts at once.
    session->execute(QStringLiteral(
        "INSERT INTO KOLVA.TRADUCAO_ERRO (TEXTO_ERRO, MENSAGEM) VALUES "
        "('UNIQUE constraint failed: ORDEM_VENDA', 'Ordem de venda já cadastrada.')"));
    const QString sql = QStringLiteral("SELECT KOLVA_PKG_ERRO_MENSAGEM_ERRO(:1) mensagem");
    struct Case { QVariant in; QVariant out; };
    // An error containing a registered text is replaced by that text's message. One that contains
    // none, or differs in upper and lower case, is returned as it came.
    const Case cases[] = {
        {QStringLiteral("UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"),
         QStringLiteral("Registro já cadastrado. Por favor verifique.")},
        // The longer registered text wins.
        {QStringLiteral("UNIQUE constraint failed: ORDEM_VENDA.ID_ORDEM_VENDA"),
         QStringLiteral("Ordem de venda já cadastrada.")},
        {QStringLiteral("Falha qualquer sem tradução"), QStringLiteral("Falha qualquer sem tradução")},
        {QStringLiteral("unique constraint failed"), QStringLiteral("unique constraint failed")}, // case counts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(scalar(*session, sql, {c.in}).toString(), c.out.toString());
        // The routine name is in lower case on purpose: the lookup of names ignores case, although
        // the matching of error texts does not.
        EXPECT_EQ(session->call(QStringLiteral("kolva.pkg_erro.mensagem_erro"), {c.in}).toString(),
                  c.out.toString());
    }
    // A null error text gives null, not an empty message.
    EXPECT_TRUE(session->call(QStringLiteral("KOLVA.PKG_ERRO.MENSAGEM_ERRO"), {QVariant()}).isNull());
}

TEST_P(EnterpriseTest, CompanyPermissionPerUser)
{
    auto consulta = open(QStringLiteral("CONSULTA"));
    // The inner ORDER BY settles the order in which the codes are joined, so the result can be
    // compared as one string.
    const QString list = QStringLiteral(
        "SELECT GROUP_CONCAT(CODIGO_EMPRESA) FROM (SELECT CODIGO_EMPRESA FROM KOLVA_FIS.EMPRESA "
        "WHERE KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ORDER BY CODIGO_EMPRESA) AS E");
    EXPECT_EQ(session->scalar(list).toString(), QStringLiteral("1,2,3"));
    EXPECT_EQ(consulta->scalar(list).toString(), QStringLiteral("1"));
    EXPECT_EQ(consulta->call(QStringLiteral("KOLVA.PERMISSAO_EMPRESA"), {1}).toInt(), 1);
    EXPECT_EQ(consulta->call(QStringLiteral("KOLVA.PERMISSAO_EMPRESA"), {3}).toInt(), 0);
    // An unknown company and a null one both yield 0, so a caller can compare with 1 without
    // handling null.
    EXPECT_EQ(consulta->call(QStringLiteral("KOLVA.PERMISSAO_EMPRESA"), {99}).toInt(), 0);
    EXPECT_EQ(consulta->call(QStringLiteral("KOLVA.PERMISSAO_EMPRESA"), {QVariant()}).toInt(), 0);
}

TEST_P(EnterpriseTest, SessionTablesArePrivate)
{
    auto other = open();
    // Runs the same check on both session tables. The row goes in through one session, which must
    // count 1 while the session opened beforehand counts 0.
    for (const char *table : {"KOLVA.CLAUSULA_IN", "KOLVA.KOLVA_SESSION"}) {
        SCOPED_TRACE(table);
        const QString t = QLatin1String(table);
        // The two tables have different columns, so each needs its own INSERT.
        if (t == QStringLiteral("KOLVA.CLAUSULA_IN"))
            session->execute(QStringLiteral("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)"));
        else
            session->execute(QStringLiteral(
                "INSERT INTO KOLVA.KOLVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*PASSWORD', 'x', 1)"));
        EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 1);
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0);
    }
    // Nothing of a session table reaches the schema's file.
    auto third = open();
    // This session was opened after the insert, so it would see the row if it had been stored in
    // the shared schema.
    EXPECT_EQ(third->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA.KOLVA_SESSION")).toInt(), 0);
}

TEST_P(EnterpriseTest, SequencesStartPastTheDemoRows)
{
    // The value the very first nextValue() must return on a database with demo rows.
    struct Case { const char *seq; qint64 first; };
    const Case cases[] = {
        {"KOLVA_VEN.SQ_ORDEM_VENDA", 1000},
        {"KOLVA_MAT.SQ_NOTA_SAIDA", 100},
        {"KOLVA.SQ_NOTIFICACAO", 1},
        {"KOLVA.SQ_NOTIFICACAO_ANEXO", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seq);
        EXPECT_EQ(session->nextValue(QLatin1String(c.seq)), c.first);
        // A second call shows that the sequence advances by one and does not merely report its
        // start.
        EXPECT_EQ(session->nextValue(QLatin1String(c.seq)), c.first + 1);
    }
    // An unknown sequence raises an error; it is not created on first use.
    EXPECT_THROW(session->nextValue(QStringLiteral("KOLVA.SQ_NAO_EXISTE")), kolva::db::DbError);
}

TEST_P(EnterpriseTest, IndexRateOnLatestQuotationNotAfterTheDate)
{
    // Quotations of index 2: 2024-03-01 4.9712, 03-04 4.9480, 03-05 4.9551.
    struct Case { qint64 indice; QDate data; QVariant valor; };
    // A date before the first quotation and an index without quotations both have no rate,
    // expressed as a null QVariant. 2024-03-03 is a Sunday, so the latest earlier quotation is
    // that of Friday the 1st, 4.9712.
    const Case cases[] = {
        {2, QDate(2024, 2, 29), QVariant()},
        {2, QDate(2024, 3, 1), 4.9712},
        {2, QDate(2024, 3, 3), 4.9712}, // the weekend takes Friday's rate
        {2, QDate(2024, 3, 4), 4.9480},
        {2, QDate(2024, 12, 31), 4.9551},
        {99, QDate(2024, 3, 4), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        // The rate is fetched by a direct call and from within a SELECT, and both must agree with
        // the table.
        const QVariant byCall = session->call(QStringLiteral("KOLVA_FIN.VALOR_INDICE"), {c.indice, c.data});
        const QVariant bySql = scalar(*session, QStringLiteral("SELECT KOLVA_FIN_VALOR_INDICE(:I, :D) VALOR"),
                                      {c.indice, c.data});
        if (c.valor.isNull()) {
            EXPECT_TRUE(byCall.isNull());
            EXPECT_TRUE(bySql.isNull());
        } else {
            EXPECT_DOUBLE_EQ(byCall.toDouble(), c.valor.toDouble());
            EXPECT_DOUBLE_EQ(bySql.toDouble(), c.valor.toDouble());
        }
    }
    // A date-time counts its day; a date column feeds the function inside SQL.
    EXPECT_DOUBLE_EQ(session->call(QStringLiteral("KOLVA_FIN.VALOR_INDICE"),
                                   {2, QDateTime(QDate(2024, 3, 4), QTime(23, 59))}).toDouble(), 4.9480);
    // The emission date is handed over straight from the column; the expected 4.9551 is the rate
    // in force from 2024-03-05 on.
    EXPECT_DOUBLE_EQ(session->scalar(QStringLiteral(
        "SELECT KOLVA_FIN_VALOR_INDICE(2, DATA_EMISSAO) FROM KOLVA_MAT.NOTA_SAIDA WHERE NOTA_SAIDA = 15240"))
                         .toDouble(), 4.9551);
    // With a null date there is no day to look up, so the result is null.
    EXPECT_TRUE(session->call(QStringLiteral("KOLVA_FIN.VALOR_INDICE"), {2, QVariant()}).isNull());
}

TEST_P(EnterpriseTest, IndexRateCountsQuotationsWrittenWithATimeByTheirDay)
{
    // Quotations written as date-times (at midnight, and at 15:30) belong to their day.
    const struct { QDateTime quando; double valor; } cotacoes[] = {
        {QDateTime(QDate(2024, 3, 6), QTime(0, 0)), 5.01},
        {QDateTime(QDate(2024, 3, 8), QTime(15, 30)), 5.08},
    };
    // The date-times are bound as parameters, so they are stored with their time in the form the
    // database layer gives them.
    for (const auto &c : cotacoes)
        scalar(*session, QStringLiteral("INSERT INTO KOLVA_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA_COTACAO, VALOR) "
                                        "VALUES (2, :D, :V)"), {c.quando, c.valor});
    // The 7th has no quotation and takes 5.01 from the 6th. The 8th must give 5.08 although its
    // quotation is of 15:30: compared as moments, a plain date means midnight, and the result
    // would fall back to 5.01.
    const struct { QDate data; double valor; } cases[] = {
        {QDate(2024, 3, 5), 4.9551},
        {QDate(2024, 3, 6), 5.01},
        {QDate(2024, 3, 7), 5.01},
        {QDate(2024, 3, 8), 5.08},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(session->call(QStringLiteral("KOLVA_FIN.VALOR_INDICE"), {2, c.data}).toDouble(), c.valor);
    }
}

TEST_P(EnterpriseTest, InvoiceNumbersOfASalesOrder)
{
    struct Case { qint64 pedido; QVariant notas; };
    // An order without invoices and an order number that does not exist both give null.
    const Case cases[] = {
        {7001, QStringLiteral("15230, 15231")},
        {7002, QStringLiteral("15240")},
        {7003, QVariant()},
        {12345, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pedido);
        const QVariant byCall = session->call(QStringLiteral("KOLVA_VEN.NOTAS_PEDIDO"), {c.pedido});
        const QVariant bySql = scalar(*session, QStringLiteral("SELECT KOLVA_VEN_NOTAS_PEDIDO(:P)"), {c.pedido});
        // Nullness is compared separately because toString() turns null and an empty string into
        // the same text.
        EXPECT_EQ(byCall.isNull(), c.notas.isNull());
        EXPECT_EQ(bySql.isNull(), c.notas.isNull());
        EXPECT_EQ(byCall.toString(), c.notas.toString());
        EXPECT_EQ(bySql.toString(), c.notas.toString());
    }
    // Notes added later show up, in number order.
    session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
                                    "SEQUENCIAL_PEDIDO) VALUES (50, 15100, 7002)"));
    EXPECT_EQ(session->call(QStringLiteral("KOLVA_VEN.NOTAS_PEDIDO"), {7002}).toString(),
              QStringLiteral("15100, 15240"));
}

TEST_P(EnterpriseTest, GeneratorSpreadsOrdersOverExportCompanies)
{
    // The demo orders are counted first, so the later check does not depend on how many there are.
    const int before = session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA")).toInt();
    // The return value is the number of orders created.
    EXPECT_EQ(kolva::enterprise::generateExportOrders(*session, 100000), 100000);
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA")).toInt(), before + 100000);
    // Only companies with export parameters (1 and 3) get orders, evenly.
    EXPECT_EQ(session->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA >= 1000 AND CODIGO_EMPRESA = 1")).toInt(),
              50000);
    EXPECT_EQ(session->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA >= 1000 AND CODIGO_EMPRESA = 3")).toInt(),
              50000);
    // Every order points at rows that exist.
    EXPECT_EQ(session->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA O LEFT JOIN KOLVA_FIN.CLIENTE C "
        "ON C.CODIGO_CLIENTE = O.CODIGO_CLIENTE WHERE C.CODIGO_CLIENTE IS NULL")).toInt(), 0);
    // The sequence moved past the new keys.
    EXPECT_EQ(session->nextValue(QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA")), 101000);
    // Asking for no orders is valid and creates none.
    EXPECT_EQ(kolva::enterprise::generateExportOrders(*session, 0), 0);
}

// A plain TEST with no engine parameter: it builds its own database in a temporary directory
// instead of using the fixture.
TEST(EnterpriseGenerator, NeedsTheDemoData)
{
    // Declared before the session so that it is destroyed after it; the directory is removed only
    // once the session has gone.
    QTemporaryDir dir;
    kolva::enterprise::CreateOptions options;
    options.demoData = false;
    auto s = kolva::enterprise::createDatabase(dir.path(), options);
    // With no demo rows there are no companies or customers to hang orders on, so the generator
    // throws instead of returning 0.
    EXPECT_THROW(kolva::enterprise::generateExportOrders(*s, 10), kolva::db::DbError);
}

// A TEST_P runs only once its suite is instantiated. The test further down belongs to the same
// suite and is covered too, since googletest expands the parameters when it initialises, not at
// this point in the file.
KOLVA_ON_BOTH_ENGINES(EnterpriseTest);

namespace {

// One form for a value of either kind of function: dates as ISO text,
// numbers to four decimals.
QString comparable(const QVariant &v)
{
    // The marker keeps null apart from an empty string, which the comparison would otherwise treat
    // as equal.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("(nulo)");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // A date-time at midnight is cut to its day, so 2030-06-03 00:00 and the plain date
        // 2030-06-03 compare as equal. Other times keep their seconds.
        return v.toDateTime().time() == QTime(0, 0) ? v.toDateTime().date().toString(Qt::ISODate)
                                                    : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Int:
    case QMetaType::LongLong:
    // Whole and real numbers share one form: 1 and 1.0 both become "1.0000", and differences
    // beyond the fourth decimal mostly vanish.
    case QMetaType::Double: return QString::number(v.toDouble(), 'f', 4);
    default: return v.toString();
    }
}

} // namespace

// Every function that statements call inside their SQL gives, inside SQL,
// what the routine of the same name gives when called: on a server the SQL
// one is the server's own function, written apart from the routine.
TEST_P(EnterpriseTest, FunctionsInsideSqlGiveWhatTheirRoutinesGive)
{
    // Set first because GET_EMPRESA would otherwise return null on both sides and the comparison
    // would show little.
    session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
    // Holidays of all companies and of company 1 only, on a Monday and a Friday.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.FERIADO (DATA, CODIGO_EMPRESA) VALUES ('2030-06-03', NULL)"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.FERIADO (DATA, CODIGO_EMPRESA) VALUES ('2030-06-07', 1)"));
    // Pairs a routine with a query that yields its arguments, so the calls follow the data instead
    // of a fixed list.
    struct Case {
        const char *function;
        const char *arguments; // a query: one call per row, its columns the arguments
    };
    // Several queries add a key with no match, such as -1 or 999, to cover the not-found path. The
    // date added for VENCIMENTO_PRORROGADO, 2030-06-01, is a Saturday followed by a Sunday and the
    // Monday holiday, so company 3 has to reach the 4th.
    const Case cases[] = {
        {"KOLVA.PKG_KOLVA.GET_EMPRESA", "SELECT 1 FROM KOLVA.CONFIG_KOLVA"},
        {"KOLVA.PKG_KOLVA.GET_NO_INSERT", "SELECT 1 FROM KOLVA.CONFIG_KOLVA"},
        {"KOLVA.PKG_ERRO.MENSAGEM_ERRO", "SELECT 'ORA-00001: ' || TEXTO_ERRO || ' (KOLVA)' FROM KOLVA.TRADUCAO_ERRO "
                                         "UNION ALL SELECT 'texto sem tradução'"},
        {"KOLVA.PERMISSAO_EMPRESA", "SELECT CODIGO_EMPRESA FROM KOLVA_FIS.EMPRESA UNION ALL SELECT 999"},
        {"KOLVA_FIN.VALOR_INDICE", "SELECT DISTINCT I.CODIGO_INDICE, C.DATA_COTACAO FROM KOLVA_FIN.COTACAO_INDICE I, "
                                   "KOLVA_FIN.COTACAO_INDICE C"},
        {"KOLVA_VEN.NOTAS_PEDIDO", "SELECT DISTINCT SEQUENCIAL_PEDIDO FROM KOLVA_MAT.NOTA_SAIDA UNION ALL SELECT -1"},
        {"KOLVA_VEN.PRODUTOS_ORDEM_VENDA", "SELECT ID_ORDEM_VENDA FROM KOLVA_VEN.ORDEM_VENDA"},
        {"KOLVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO", "SELECT CODIGO_EMPRESA FROM KOLVA_FIS.EMPRESA"},
        {"KOLVA_FRO.DESCRICAO_EQUIPAMENTO", "SELECT CODIGO_EQUIPAMENTO FROM KOLVA_FRO.EQUIPAMENTO UNION ALL SELECT -1"},
        {"KOLVA_VEN.PESO_BRUTO_PRODUTO", "SELECT SEQUENCIAL_PRODUTO, 10.5, 1 FROM KOLVA_VEN.PRODUTO"},
        {"KOLVA.DATA_SERVIDOR", "SELECT 1 FROM KOLVA.CONFIG_KOLVA"},
        {"KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO", "SELECT E.CODIGO_EMPRESA, F.DATA FROM KOLVA_FIS.EMPRESA E, "
                                                           "KOLVA_FIN.FERIADO F UNION ALL SELECT 3, '2030-06-01'"},
        {"KOLVA_MAT.F_CONDICAO_PAGAMENTO", "SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KOLVA_MAT.ORDEM_COMPRA"},
        {"KOLVA.FORMATA_CNPJ", "SELECT CNPJ FROM KOLVA_FIS.EMPRESA UNION ALL SELECT '123.456.789-01' UNION ALL SELECT 'x1'"},
        {"KOLVA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO", "SELECT ID_ORDEM_VENDA FROM KOLVA_VEN.ORDEM_VENDA"},
        {"KOLVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", "SELECT CODIGO_CONTA_CONTABIL FROM KOLVA_FIS.CONTA_CONTABIL"},
        {"KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE", "SELECT ID_INVOICE FROM KOLVA_VEN.INVOICE UNION ALL SELECT -1"},
        {"KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO",
         "SELECT COALESCE(M.ID_MOVIMENTO_CONTRATO_CAMBIO, 0), C.ID_CONTRATO_CAMBIO FROM KOLVA_FIN.CONTRATO_CAMBIO C "
         "LEFT JOIN KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M ON M.ID_CONTRATO_CAMBIO = C.ID_CONTRATO_CAMBIO"},
        {"KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_INVOICE_FINANC",
         "SELECT COALESCE(M.ID_MOVIMENTO_CONTRATO_CAMBIO, 0), I.ID_INVOICE, I.DATA_INVOICE FROM KOLVA_VEN.INVOICE I "
         "LEFT JOIN KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M ON M.ID_INVOICE = I.ID_INVOICE"},
        {"KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO",
         "SELECT I.ID_INVOICE, COALESCE(M.ID_MOVIMENTO_CONTRATO_CAMBIO, 0) FROM KOLVA_VEN.INVOICE I "
         "LEFT JOIN KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M ON M.ID_INVOICE = I.ID_INVOICE"},
        {"KOLVA_FIN.PKG_RECEBIMENTO_FATURA.VALOR_RECEBIMENTO_MOEDA", "SELECT ID_RECEBIMENTO_FATURA FROM KOLVA_FIN.RECEBIMENTO_FATURA"},
        {"KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO", "SELECT SEQUENCIAL_TITULO FROM KOLVA_FIN.TITULO_PAGAR"},
        {"KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO", "SELECT SEQUENCIAL_TITULO FROM KOLVA_FIN.TITULO_PAGAR"},
        {"KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE",
         "SELECT I.ID_INVOICE, C.CODIGO_CONTA_CONTABIL, N.SEQUENCIAL_NOTA_ENTRADA FROM KOLVA_VEN.INVOICE I, "
         "KOLVA_MAT.NOTA_ENTRADA_INVOICE N, KOLVA_MAT.NOTA_ENTRADA_CUSTO C "
         "WHERE C.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.function);
        const QString name = QString::fromLatin1(c.function);
        auto rows = session->prepare(QString::fromLatin1(c.arguments));
        // All rows are read before the first function is tried, so the list can be checked for
        // emptiness and replaced below.
        QList<QVariantList> calls;
        while (rows->step()) {
            QVariantList args;
            for (int i = 0; i < rows->columnCount(); ++i) {
                // Arguments take the type of the column's value. Text that reads as a valid date
                // is passed as a QDate, so the literal '2030-06-01' arrives as a date while
                // '123.456.789-01' stays text.
                const QDate d = rows->columnDate(i);
                if (rows->columnKind(i) == kolva::db::backend::ValueKind::Text && d.isValid())
                    args << d;
                else if (rows->columnKind(i) == kolva::db::backend::ValueKind::Integer)
                    args << qlonglong(rows->columnInteger(i));
                else if (rows->columnKind(i) == kolva::db::backend::ValueKind::Real)
                    args << rows->columnDouble(i);
                else
                    args << (rows->columnKind(i) == kolva::db::backend::ValueKind::Null ? QVariant() : QVariant(rows->columnText(i)));
            }
            calls << args;
        }
        // A case without rows would pass without comparing anything. ASSERT ends the whole test
        // here, so the cases after it are not tried either.
        ASSERT_FALSE(calls.isEmpty()) << "no arguments to try";
        // These routines take no arguments. Their "SELECT 1" row serves only to pass the check
        // above and is replaced here by a single call with an empty list.
        if (QString::fromLatin1(c.function) == QLatin1String("KOLVA.PKG_KOLVA.GET_EMPRESA")
            || QString::fromLatin1(c.function).startsWith(QLatin1String("KOLVA.PKG_KOLVA.GET_NO"))
            || QString::fromLatin1(c.function) == QLatin1String("KOLVA.DATA_SERVIDOR"))
            calls = {QVariantList()};
        for (const QVariantList &args : calls) {
            QStringList marks;
            kolva::db::Params params;
            // Names and values are built in step, :A0 for the first argument, :A1 for the second,
            // so the order of the columns is the order of the parameters.
            for (int i = 0; i < args.size(); ++i) {
                marks << QStringLiteral(":A%1").arg(i);
                params.add(QStringLiteral("A%1").arg(i)).setValue(args.at(i));
            }
            // Two arguments for KOLVA_FIN.VALOR_INDICE give "SELECT KOLVA_FIN_VALOR_INDICE(:A0,
            // :A1) FROM KOLVA.CONFIG_KOLVA". That table has one row, so the function is evaluated
            // once.
            const QString sql = QStringLiteral("SELECT %1(%2) FROM KOLVA.CONFIG_KOLVA")
                                    .arg(kolva::db::RoutineRegistry::flattenedName(name), marks.join(QStringLiteral(", ")));
            // The two results are compared with each other and not with a fixed value. EXPECT lets
            // the remaining argument rows run, and the arguments are printed to identify the one
            // that differs.
            EXPECT_EQ(comparable(session->scalar(sql, params)).toStdString(), comparable(session->call(name, args)).toStdString())
                << QVariant(args).toStringList().join(u',').toStdString();
        }
    }
}
