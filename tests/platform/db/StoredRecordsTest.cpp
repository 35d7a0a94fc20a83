// Records read by a Query are kept compact and converted when a field reads
// them: every reader must give what the record's values give once the record
// is turned into values (the edit buffer), and those values must keep the
// types each field type always had.
#include "DbTestSupport.h"

#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/VectorState.h"

#include <QHash>

#include <cstdlib>

using namespace kolva::db;
using kolva::rtl::Currency;

namespace {

class StoredRecordsTest : public test::DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        session = openSession();
        q.setSession(session);
    }
    std::shared_ptr<Session> session;
    Query q;
};

// Every reader of a field, as text; an exception reads as its message.
QStringList readAll(Field &f)
{
    QStringList out;
    auto take = [&](const char *name, auto read) {
        try {
            out << QString::fromLatin1(name) + u'=' + read();
        } catch (const std::exception &e) {
            out << QString::fromLatin1(name) + QStringLiteral("!") + QString::fromUtf8(e.what());
        }
    };
    take("isNull", [&] { return QString::number(f.isNull()); });
    take("value", [&] {
        const QVariant v = f.value();
        return QString::fromLatin1(v.typeName() ? v.typeName() : "invalid") + u':' + v.toString() + u':'
               + QString::number(v.isNull());
    });
    take("asString", [&] { return f.asString() + u':' + QString::number(f.asString().isNull()); });
    take("asInteger", [&] { return QString::number(f.asInteger()); });
    take("asFloat", [&] { return QString::number(f.asFloat(), 'g', 17); });
    // Money holds integers up to about 9 x 10^14.
    if (!isIntegerType(f.dataType()) || std::llabs(f.asInteger()) < 900000000000000LL)
        take("asCurrency", [&] { return QString::number(f.asCurrency().raw()); });
    take("asDate", [&] { return f.asDate().toString(Qt::ISODate); });
    take("asDateTime", [&] { return f.asDateTime().toString(Qt::ISODateWithMs); });
    take("asBoolean", [&] { return QString::number(f.asBoolean()); });
    take("asBlob", [&] {
        const QByteArray b = f.asBlob();
        return QString::fromLatin1(b.toHex()) + u':' + QString::number(b.isNull());
    });
    take("oldValue", [&] { return f.oldValue().toString(); });
    return out;
}

class MixedValues : public StoredRecordsTest {
protected:
    void SetUp() override
    {
        StoredRecordsTest::SetUp();
        // Column affinities let some rows hold values of another kind than
        // the declared type (an integer in a REAL column, text in a BLOB).
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.MISTO (ID INTEGER PRIMARY KEY, TXT VARCHAR2(20), MEMO CLOB, INTEIRO INTEGER,\n"
            "  REAL NUMBER(12,2), FLAG BOOLEAN, DIA DATE, MOMENTO TIMESTAMP, BYTES BLOB, DINHEIRO NUMBER(12,4));\n"
            "INSERT INTO KOLVA_VEN.MISTO VALUES (1, 'São Paulo', 'memo', 42, 10.5, 1, '2024-02-29',\n"
            "  '2024-02-29 13:45:10', X'00FF', 12.3456);\n"
            "INSERT INTO KOLVA_VEN.MISTO VALUES (2, '', '', -7, 3, 0, '2023-02-29', '2024-03-01', X'', 7);\n"
            "INSERT INTO KOLVA_VEN.MISTO VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);\n"
            "INSERT INTO KOLVA_VEN.MISTO VALUES (4, 123, 4.5, 2.5, '1,5', 2.7, 20240131, 'lixo', 'abc', '7,25');\n"
            "INSERT INTO KOLVA_VEN.MISTO VALUES (5, 'x', 'y', 9007199254740993, -0.5, 0.2, '2024-01-01', NULL,\n"
            "  X'41', -3);\n"));
        q.addField(QStringLiteral("DINHEIRO"), FieldType::Currency);
        q.sql().setText(QStringLiteral("SELECT * FROM KOLVA_VEN.MISTO ORDER BY ID"));
        q.setCachedUpdates(true);
        q.open();
    }
};

TEST_F(MixedValues, EveryReaderGivesWhatTheRecordValuesGive)
{
    ASSERT_EQ(q.recordCount(), 5);
    int rows = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++rows;
        std::vector<QStringList> stored;
        for (int i = 0; i < q.fieldCount(); ++i)
            stored.push_back(readAll(q.field(i)));
        q.edit(); // the fields now read the record's values
        for (int i = 0; i < q.fieldCount(); ++i) {
            QStringList asValues = readAll(q.field(i));
            // In an edit the old value is the record as read: the same.
            EXPECT_EQ(stored[size_t(i)], asValues) << "record " << q.recNo() << " field "
                                                   << q.field(i).fieldName().toStdString();
        }
        q.cancel();
    }
    EXPECT_EQ(rows, 5);
}

TEST_F(MixedValues, ValuesKeepTheTypesOfTheirFields)
{
    struct Expected { int rec; const char *field; QVariant value; };
    const QByteArray emptyBlob(""); // empty, not null
    const Expected cases[] = {
        {1, "ID", qlonglong(1)},
        {1, "TXT", QString("São Paulo")},
        {1, "MEMO", QString("memo")},
        {1, "INTEIRO", qlonglong(42)},
        {1, "REAL", 10.5},
        {1, "FLAG", true},
        {1, "DIA", QDate(2024, 2, 29)},
        {1, "MOMENTO", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
        {1, "BYTES", QByteArray("\x00\xFF", 2)},
        {1, "DINHEIRO", QVariant::fromValue(Currency::fromRaw(123456))},
        {2, "TXT", QString("")},
        {2, "REAL", 3.0},               // an integer in a float field is a double
        {2, "FLAG", false},
        {2, "DIA", QVariant()},         // no such day
        {2, "MOMENTO", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {2, "BYTES", emptyBlob},
        {2, "DINHEIRO", QVariant::fromValue(Currency::fromInt(7))},
        {3, "TXT", QVariant()},
        {3, "DINHEIRO", QVariant()},
        {4, "TXT", QString("123")},
        {4, "MEMO", QString("4.5")},
        {4, "INTEIRO", qlonglong(3)},   // a real in an integer field is rounded
        {4, "REAL", 1.5},               // text with a decimal comma
        {4, "FLAG", true},
        {4, "DIA", QVariant()},         // a number is not a date
        {4, "MOMENTO", QVariant()},
        {4, "BYTES", QByteArray("abc")},
        {4, "DINHEIRO", QVariant::fromValue(Currency::fromInt(7))}, // the engine reads "7,25" as 7
        {5, "INTEIRO", qlonglong(9007199254740993LL)},
        {5, "REAL", -0.5},
        {5, "FLAG", false},             // 0.2 is read as the integer 0
        {5, "DINHEIRO", QVariant::fromValue(Currency::fromInt(-3))},
    };
    for (const Expected &c : cases) {
        q.setRecNo(c.rec);
        const QVariant v = q.fieldByName(QString::fromLatin1(c.field)).value();
        SCOPED_TRACE(std::to_string(c.rec) + " " + c.field);
        EXPECT_EQ(v.metaType(), c.value.metaType());
        EXPECT_EQ(v, c.value);
        if (c.value.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(v.toByteArray().isNull(), c.value.toByteArray().isNull());
        }
        if (c.value.typeId() == QMetaType::QString) {
            EXPECT_EQ(v.toString().isNull(), c.value.toString().isNull());
        }
    }
}

TEST_F(MixedValues, ChangesAreWrittenFromTheValuesAsRead)
{
    q.setRecNo(1);
    q.edit();
    q.fieldByName("TXT").setAsString(QStringLiteral("Santos"));
    q.post();
    EXPECT_EQ(q.fieldByName("TXT").oldValue(), QVariant(QString("São Paulo")));
    EXPECT_EQ(q.fieldByName("DIA").value(), QVariant(QDate(2024, 2, 29)));
    q.setRecNo(5);
    q.deleteRecord();
    q.setRecNo(2);
    q.cancelUpdates();
    EXPECT_EQ(q.recordCount(), 5);
    q.setRecNo(1);
    EXPECT_EQ(q.fieldByName("TXT").asString(), QStringLiteral("São Paulo"));
    q.last();
    EXPECT_EQ(q.fieldByName("INTEIRO").asInteger(), 9007199254740993LL);
}

TEST_F(StoredRecordsTest, ExpressionColumnsOfMixedKindsTakeOneType)
{
    q.sql().setText(QStringLiteral(
        "SELECT X, Y FROM (SELECT 1 AS X, 1 AS Y, 1 AS O UNION ALL SELECT 'abcd', 2.5, 2\n"
        "  UNION ALL SELECT 2.5, NULL, 3 UNION ALL SELECT NULL, 4, 4) ORDER BY O"));
    q.open();
    Field &x = q.fieldByName("X");
    Field &y = q.fieldByName("Y");
    EXPECT_EQ(x.dataType(), FieldType::String);
    EXPECT_EQ(x.size(), 4);
    EXPECT_EQ(y.dataType(), FieldType::Float);
    const QVariant xs[] = {QString("1"), QString("abcd"), QString("2,5"), QVariant()};
    const QVariant ys[] = {1.0, 2.5, QVariant(), 4.0};
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(x.value().metaType(), xs[i].metaType());
        EXPECT_EQ(x.value(), xs[i]);
        EXPECT_EQ(y.value().metaType(), ys[i].metaType());
        EXPECT_EQ(y.value(), ys[i]);
    }
    EXPECT_EQ(i, 4);
}

// A text expression column is as wide as its longest value in characters
// (UTF-16 units, as QString counts them), not in the bytes it is stored in.
TEST_F(StoredRecordsTest, TextExpressionColumnsAreAsWideAsTheirLongestValue)
{
    q.sql().setText(QString::fromUtf8("SELECT X || '' AS X, N + 0 AS N FROM (SELECT 'coração' AS X, 7 AS N\n"
                                      "  UNION ALL SELECT '😀😀😀😀', 8 UNION ALL SELECT NULL, NULL)"));
    q.open();
    Field &x = q.fieldByName("X");
    EXPECT_EQ(x.dataType(), FieldType::String);
    EXPECT_EQ(x.size(), 8);
    q.first();
    EXPECT_EQ(x.asString(), QString::fromUtf8("coração"));
    EXPECT_EQ(q.fieldByName("N").value(), QVariant(qlonglong(7)));
    q.next();
    EXPECT_EQ(x.asString(), QString::fromUtf8("😀😀😀😀"));
    q.next();
    EXPECT_TRUE(x.isNull());
    EXPECT_TRUE(q.fieldByName("N").isNull());
}

TEST_F(StoredRecordsTest, DatesAreReadByTheCalendar)
{
    session->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.DIAS (N INTEGER, TEXTO VARCHAR2(30), DIA DATE);"));
    const struct { const char *text; QDate expected; } cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)},
        {"2023-02-29", QDate()},
        {"1900-02-29", QDate()},
        {"2000-02-29", QDate(2000, 2, 29)},
        {"2024-12-31", QDate(2024, 12, 31)},
        {"2024-04-31", QDate()},
        {"2024-13-01", QDate()},
        {"2024-00-10", QDate()},
        {"2024-05-00", QDate()},
        {"2024-1-01", QDate()},
        {"0001-01-01", QDate(1, 1, 1)},
        {"0000-06-15", QDate()},
        {"1582-10-10", QDate(1582, 10, 10)},
        {"1970-01-01", QDate(1970, 1, 1)},
        {"9999-12-31", QDate(9999, 12, 31)},
        {"2024-03-01 10:00:00", QDate(2024, 3, 1)},
        {"20x4-03-01", QDate()},
        // The characters just past each end of the digits, at every place.
        {":024-03-01", QDate()},
        {"2/24-03-01", QDate()},
        {"20:4-03-01", QDate()},
        {"202?-03-01", QDate()},
        {"2024-:3-01", QDate()},
        {"2024-0:-01", QDate()},
        {"2024-03-/1", QDate()},
        {"2024-03-0:", QDate()},
    };
    int n = 0;
    for (const auto &c : cases) {
        Params p;
        p.add(QStringLiteral("N")).setValue(++n);
        p.add(QStringLiteral("T")).setValue(QString::fromLatin1(c.text));
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.DIAS VALUES (:N, :T, :T)"), p);
    }
    q.sql().setText(QStringLiteral("SELECT TEXTO, DIA FROM KOLVA_VEN.DIAS ORDER BY N"));
    q.open();
    ASSERT_EQ(q.recordCount(), n);
    int i = 0;
    for (q.first(); !q.eof(); q.next(), ++i) {
        SCOPED_TRACE(q.fieldByName("TEXTO").asString().toStdString());
        EXPECT_EQ(q.fieldByName("DIA").asDate(), cases[i].expected);
        EXPECT_EQ(q.fieldByName("DIA").isNull(), !cases[i].expected.isValid());
    }
}

TEST_F(StoredRecordsTest, LargeValuesAndManyRecordsReadBackAfterReopening)
{
    // Several thousand records span many blocks of the store; a large text
    // and blob take blocks of their own. Reopening reuses the store.
    session->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.GRANDE (N INTEGER, TEXTO CLOB, DADOS BLOB);"));
    const QString bigText = QString(30000, QChar(u'é')) + QStringLiteral("fim");
    QByteArray bigBlob(100000, '\0');
    for (int i = 0; i < bigBlob.size(); ++i)
        bigBlob[i] = char(i * 7);
    session->startTransaction();
    for (int n = 1; n <= 3000; ++n) {
        Params p;
        p.add(QStringLiteral("N")).setValue(n);
        p.add(QStringLiteral("T")).setValue(n == 1500 ? bigText : QStringLiteral("linha %1").arg(n));
        p.add(QStringLiteral("D")).setValue(n == 2999 ? bigBlob : QByteArray::number(n));
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.GRANDE VALUES (:N, :T, :D)"), p);
    }
    session->commit();
    q.sql().setText(QStringLiteral("SELECT N, TEXTO, DADOS FROM KOLVA_VEN.GRANDE ORDER BY N"));
    q.setCachedUpdates(true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        q.open();
        ASSERT_EQ(q.recordCount(), 3000);
        qint64 sum = 0;
        int bad = 0;
        for (q.first(); !q.eof(); q.next()) {
            const qint64 n = q.fieldByName("N").asInteger();
            sum += n;
            const QString expectedText = n == 1500 ? bigText : QStringLiteral("linha %1").arg(n);
            const QByteArray expectedBlob = n == 2999 ? bigBlob : QByteArray::number(n);
            if (q.fieldByName("TEXTO").asString() != expectedText || q.fieldByName("DADOS").asBlob() != expectedBlob)
                ++bad;
        }
        EXPECT_EQ(sum, 3000LL * 3001 / 2);
        EXPECT_EQ(bad, 0);
        // Records added after the load live beside the loaded ones.
        for (int i = 0; i < 1000; ++i) {
            q.append();
            q.fieldByName("N").setAsInteger(10000 + i);
            q.post();
        }
        EXPECT_EQ(q.recordCount(), 4000);
        q.cancelUpdates();
        EXPECT_EQ(q.recordCount(), 3000);
        q.setRecNo(1500);
        EXPECT_EQ(q.fieldByName("TEXTO").asString(), bigText);
        q.close();
    }
}

TEST_F(StoredRecordsTest, TextsAndBlobsOfEveryShortLengthReadBackWhole)
{
    // Values of every length up to a few hundred bytes, each byte different
    // from its neighbours and letters of two bytes at varying places, come
    // back from the store exactly (text decoded eight bytes at a time, with a
    // tail of any length).
    session->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.CURTOS (N INTEGER, TEXTO CLOB, DADOS BLOB);"));
    auto textOf = [](int bytes) {
        QString t;
        int used = 0;
        for (int i = 0; used < bytes; ++i) {
            if (bytes - used >= 2 && (i + bytes) % 5 == 0) {
                t += QChar(0xC0 + (i % 32)); // two bytes in UTF-8
                used += 2;
            } else {
                t += QChar(u'!' + (i * 7 + bytes) % 90);
                ++used;
            }
        }
        return t;
    };
    auto blobOf = [](int bytes) {
        QByteArray b(bytes, Qt::Uninitialized);
        for (int i = 0; i < bytes; ++i)
            b[i] = char((i * 37 + bytes * 11) & 0xFF);
        return b;
    };
    constexpr int Longest = 300;
    session->startTransaction();
    for (int n = 1; n <= Longest; ++n) {
        Params p;
        p.add(QStringLiteral("N")).setValue(n);
        p.add(QStringLiteral("T")).setValue(textOf(n));
        p.add(QStringLiteral("D")).setValue(blobOf(n));
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CURTOS VALUES (:N, :T, :D)"), p);
    }
    session->commit();
    q.sql().setText(QStringLiteral("SELECT N, TEXTO, DADOS FROM KOLVA_VEN.CURTOS ORDER BY N"));
    q.open();
    ASSERT_EQ(q.recordCount(), Longest);
    for (q.first(); !q.eof(); q.next()) {
        const int n = int(q.field(0).asInteger());
        EXPECT_EQ(q.field(1).asString(), textOf(n)) << n << " bytes";
        EXPECT_EQ(q.field(1).asString().toUtf8().size(), n);
        EXPECT_EQ(q.field(2).asBlob(), blobOf(n)) << n << " bytes";
    }
}

// A field decodes each text read from the store into the buffer of the
// text it gave last, when nobody holds that one any more. A text handed out
// must keep its value whatever is read after it: kept by the caller, changed
// by the caller, dropped at once, or followed by texts longer, shorter, null
// or beyond the short path's letters.
TEST_F(StoredRecordsTest, TextsHandedOutKeepTheirValuesWhileLaterRecordsAreRead)
{
    session->executeScript(QStringLiteral("CREATE TABLE KOLVA_VEN.TEXTOS (N INTEGER, TEXTO CLOB);"));
    const QStringList texts = {
        QStringLiteral("Produto número 1"),
        QStringLiteral("curto"),
        QStringLiteral("um texto bem mais comprido que os anteriores, com acentuação: ÇÃO"),
        QString(),
        QStringLiteral("x"),
        QStringLiteral("preço € 10 – “aspas”"), // letters of three bytes
        QStringLiteral("Picanha"),
        QString(1500, u'm'),                     // beyond the reused buffer
        QStringLiteral("Alcatra"),
        QStringLiteral("Fraldinha bovina"),
    };
    session->startTransaction();
    for (int n = 0; n < texts.size(); ++n) {
        Params p;
        p.add(QStringLiteral("N")).setValue(n);
        p.add(QStringLiteral("T")).setValue(texts[n].isNull() ? QVariant() : QVariant(texts[n]));
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.TEXTOS VALUES (:N, :T)"), p);
    }
    session->commit();
    q.sql().setText(QStringLiteral("SELECT N, TEXTO FROM KOLVA_VEN.TEXTOS ORDER BY N"));
    q.open();
    Field &texto = q.field(1);
    for (int round = 0; round < 2; ++round) {
        QStringList kept;
        QString changed;
        for (q.first(); !q.eof(); q.next()) {
            const int n = int(q.field(0).asInteger());
            EXPECT_EQ(texto.asString(), texts[n]) << n; // read and dropped at once
            if (n % 2 == 0)
                kept << texto.asString();
            if (n == 2) {
                changed = texto.asString();
                changed[0] = u'U';
            }
            EXPECT_EQ(texto.asString(), texts[n]) << n << " after the caller changed its copy";
        }
        ASSERT_EQ(kept.size(), (texts.size() + 1) / 2);
        for (int i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], texts[i * 2]) << "kept text of record " << i * 2 << ", round " << round;
        EXPECT_EQ(changed, QStringLiteral("U") + texts[2].mid(1));
    }
}

// A record read in bulk keeps its values in the store until it first
// changes; from then on they are kept aside. Through edit, cancel, post,
// delete, cancelling the cache, applying it and reading again, the record
// keeps its place, its bookmark, its values as read and its status, and the
// records around it are untouched.
TEST_F(StoredRecordsTest, ARecordReadInBulkKeepsItsPlaceBookmarkAndValuesThroughEveryChange)
{
    test::createOrders(*session);
    q.sql().setText(QStringLiteral("SELECT ID, NOME, VALOR, EMISSAO FROM KOLVA_VEN.ORDEM ORDER BY ID"));
    q.setUpdateTableName(QStringLiteral("KOLVA_VEN.ORDEM"));
    q.setKeyFields({QStringLiteral("ID")});
    q.setCachedUpdates(true);
    q.open();
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.valueAt(r, 0).toString() + u':' + q.valueAt(r, 1).toString() + u':' + q.valueAt(r, 2).toString();
        return out.join(u' ');
    };
    const QString asRead = QStringLiteral("1:São Paulo:10.5 2:santos:20 3:Campinas:");
    ASSERT_EQ(rows(), asRead);
    q.setRecNo(2);
    const Bookmark second = q.bookmark();
    Field &nome = q.fieldByName(QStringLiteral("NOME"));

    q.edit();
    nome.setAsString(QStringLiteral("Santos SP"));
    q.cancel();
    EXPECT_EQ(rows(), asRead);
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);

    q.edit();
    nome.setAsString(QStringLiteral("Santos SP"));
    q.post();
    EXPECT_EQ(rows(), QStringLiteral("1:São Paulo:10.5 2:Santos SP:20 3:Campinas:"));
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(nome.oldValue().toString(), QStringLiteral("santos"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("EMISSAO")).asDate(), QDate(2024, 2, 29));
    q.first();
    ASSERT_TRUE(q.bookmarkValid(second));
    q.gotoBookmark(second);
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(nome.asString(), QStringLiteral("Santos SP"));

    q.setRecNo(3);
    const Bookmark third = q.bookmark();
    q.deleteRecord();
    EXPECT_EQ(rows(), QStringLiteral("1:São Paulo:10.5 2:Santos SP:20"));
    EXPECT_FALSE(q.bookmarkValid(third));

    q.cancelUpdates();
    EXPECT_EQ(rows(), asRead);
    EXPECT_FALSE(q.updatesPending());
    ASSERT_TRUE(q.bookmarkValid(second));
    ASSERT_TRUE(q.bookmarkValid(third));
    q.gotoBookmark(third);
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);

    q.gotoBookmark(second);
    q.edit();
    nome.setAsString(QStringLiteral("Santos SP"));
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    EXPECT_EQ(q.updateStatus(), UpdateStatus::Unmodified);
    EXPECT_EQ(nome.oldValue().toString(), QStringLiteral("Santos SP"));
    EXPECT_EQ(session->scalar(QStringLiteral("SELECT NOME FROM KOLVA_VEN.ORDEM WHERE ID = 2")).toString(),
              QStringLiteral("Santos SP"));
    q.close();
    q.open();
    EXPECT_EQ(rows(), QStringLiteral("1:São Paulo:10.5 2:Santos SP:20 3:Campinas:"));
}

TEST_F(StoredRecordsTest, ReadingRowsLeavesTheUpperVectorHalvesClear)
{
    // Qt's hash tables leave the upper halves of the vector registers in use,
    // which slows every SSE instruction after them (the engine's included);
    // reading a query's rows clears them after the last such lookup.
    test::createOrders(*session);
    QHash<QString, int> table;
    table.insert(QStringLiteral("ORDEM"), 1);
    if (!kolva::rtl::upperVectorStateInUse())
        GTEST_SKIP() << "this processor cannot tell, or this Qt leaves nothing in use";
    q.sql().setText(QStringLiteral("SELECT ID, NOME, VALOR, EMISSAO FROM KOLVA_VEN.ORDEM ORDER BY ID"));
    q.open();
    EXPECT_FALSE(kolva::rtl::upperVectorStateInUse());
    EXPECT_EQ(q.recordCount(), 3);
}

// ---- reading a record without moving -------------------------------------

class ReadRecordTest : public test::OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        q.setSession(session);
        q.sql().setText(QStringLiteral("SELECT ID, NOME, VALOR FROM KOLVA_VEN.ORDEM ORDER BY ID"));
        q.beforeScroll = [this](DataSet &) { ++scrolls; };
        q.afterScroll = [this](DataSet &) { ++scrolls; };
        source.setDataSet(&q);
        QObject::connect(&source, &DataSource::dataSetScrolled, [this] { ++signals_; });
        QObject::connect(&source, &DataSource::stateChanged, [this] { ++signals_; });
        QObject::connect(&source, &DataSource::dataSetChanged, [this] { ++signals_; });
        q.open();
        q.setRecNo(2);
        scrolls = signals_ = 0;
    }
    Query q;
    DataSource source;
    int scrolls = 0;
    int signals_ = 0;
};

TEST_F(ReadRecordTest, ValueAtReadsAnyRecordWithoutMoving)
{
    const int nome = q.fieldByName("NOME").index(), valor = q.fieldByName("VALOR").index();
    EXPECT_EQ(q.valueAt(0, nome), QVariant(QString("São Paulo")));
    EXPECT_EQ(q.valueAt(1, valor), QVariant(20.0));
    EXPECT_FALSE(q.valueAt(2, valor).isValid());
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(q.fieldByName("NOME").asString(), QStringLiteral("santos"));
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(signals_, 0);
    EXPECT_THROW(q.valueAt(3, nome), DbError);
    EXPECT_THROW(q.valueAt(-1, nome), DbError);
    EXPECT_THROW(q.valueAt(0, q.fieldCount()), DbError);
    q.close();
    EXPECT_THROW(q.valueAt(0, nome), DbError);
}

TEST_F(ReadRecordTest, FieldsReadTheScopedRecordUntilTheScopeEnds)
{
    Field &nome = q.fieldByName("NOME");
    Field &valor = q.fieldByName("VALOR");
    {
        auto scope = q.readRecord(0);
        EXPECT_EQ(nome.asString(), QStringLiteral("São Paulo"));
        EXPECT_DOUBLE_EQ(valor.asFloat(), 10.5);
        EXPECT_EQ(valor.asString(), QStringLiteral("10,5"));
        {
            auto inner = q.readRecord(2);
            EXPECT_TRUE(valor.isNull());
        }
        EXPECT_EQ(nome.asString(), QStringLiteral("São Paulo"));
    }
    EXPECT_EQ(nome.asString(), QStringLiteral("santos"));
    EXPECT_EQ(q.recNo(), 2);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(signals_, 0);
    EXPECT_THROW((void)q.readRecord(3), DbError);
}

TEST_F(ReadRecordTest, AnUnpostedEditIsNotSeenAndFieldsCannotBeWrittenMeanwhile)
{
    q.setCachedUpdates(true);
    q.edit();
    Field &nome = q.fieldByName("NOME");
    nome.setAsString(QStringLiteral("Guarujá"));
    {
        auto scope = q.readRecord(1); // the record being edited, as stored
        EXPECT_EQ(nome.asString(), QStringLiteral("santos"));
        EXPECT_THROW(nome.setAsString(QStringLiteral("outro")), DbError);
    }
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(nome.asString(), QStringLiteral("Guarujá"));
    q.post();
    EXPECT_EQ(q.valueAt(1, nome.index()), QVariant(QString("Guarujá")));
}

TEST_F(ReadRecordTest, RecordsCountAmongThoseShown)
{
    q.setFilter([](DataSet &ds) { return !ds.fieldByName("VALOR").isNull(); });
    q.setFiltered(true);
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.valueAt(1, q.fieldByName("ID").index()), QVariant(qlonglong(2)));
    EXPECT_THROW(q.valueAt(2, 0), DbError);
}

} // namespace
