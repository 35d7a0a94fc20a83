/*
 * Checks that dates are kept in one stored form, so that a Database attached to a session and a
 * Connection opened on the same folder find each other's rows. write() and found() take either of
 * them as their source and go through a Query. The later tests set the layout number kept in
 * SQLite's user_version: an older file is converted when it opens and a newer one is refused.
 */
#include "DbTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <sqlite3.h>

using namespace kolva::db;
using namespace kolva::db::test;

namespace {

class DateStorageTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        host.attach(session);
        line.setParams({"Database=" + dir.path(), "User_Name=compras"});
        line.open();
    }
    void TearDown() override { line.close(); host.detach(); }

    // Writes EMISSAO and ALTERADO of a new order through a query of the line.
    void write(SessionSource &through, int id, const QDate &day)
    {
        Query q;
        q.setLine(through);
        // No order has key 0, so the query opens empty and only supplies the fields for the
        // append. With no UpdateSql set, the table name tells post() where to insert.
        q.sql().setText("SELECT ID, EMISSAO, ALTERADO FROM KOLVA_VEN.ORDEM WHERE ID = 0");
        q.setUpdateTableName("KOLVA_VEN.ORDEM");
        q.open();
        q.append();
        q.fieldByName("ID").setAsInteger(id);
        q.fieldByName("EMISSAO").setAsDateTime(QDateTime(day, QTime(0, 0)));
        q.fieldByName("ALTERADO").setAsDateTime(QDateTime(day, QTime(0, 0)));
        q.post();
    }
    int found(SessionSource &through, const QDate &day, const QString &column)
    {
        Query q;
        q.setLine(through);
        q.sql().setText(QStringLiteral("SELECT ID FROM KOLVA_VEN.ORDEM WHERE %1 = :d ORDER BY ID").arg(column));
        q.paramByName("d").setAsDate(day);
        q.open();
        return q.isEmpty() ? 0 : int(q.fieldByName("ID").asInteger());
    }

    Database host{"Data_Base_Datas"};
    Connection line;
};

} // namespace

TEST_F(DateStorageTest, ADateWrittenByEachLineIsFoundByTheOther)
{
    const QDate day(2024, 5, 1);
    write(host, 10, day);
    write(line, 11, day.addDays(1));
    for (const char *column : {"EMISSAO", "ALTERADO"}) {
        EXPECT_EQ(found(line, day, column), 10) << column;
        EXPECT_EQ(found(host, day.addDays(1), column), 11) << column;
    }
    // A time of day stays a date-time and sorts after the plain date.
    session->execute("UPDATE KOLVA_VEN.ORDEM SET ALTERADO = '2024-05-01 08:00:00' WHERE ID = 10");
    // Texts compare character by character: '2024-05-01 08:00:00' is longer than its prefix
    // '2024-05-01' and so greater, and still below '2024-05-02'. Order 11, at exactly
    // '2024-05-02', stays out.
    EXPECT_EQ(count(*session, "SELECT COUNT(*) FROM KOLVA_VEN.ORDEM WHERE ALTERADO > '2024-05-01' "
                              "AND ALTERADO < '2024-05-02'"), 1);
}

TEST_F(DateStorageTest, AFileOfThePreviousLayoutIsConvertedOnce)
{
    line.close();
    host.detach();
    session.reset();
    // Rewind the file to the previous layout with the second line's old form.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/kolva_ven.db").toUtf8().constData(), &raw), SQLITE_OK);
    // Writing past the data layer keeps the 00:00:00 in EMISSAO, and user_version 0 marks the file
    // as not yet converted.
    ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO ORDEM (ID, EMISSAO, ALTERADO) VALUES (20, '2024-06-03 00:00:00', "
                                "'2024-06-03 09:15:00'); PRAGMA user_version = 0;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    session = openSession();
    host.attach(session);
    // The search by plain date finds the row only if the midnight part was removed; the 09:15 in
    // ALTERADO must remain.
    EXPECT_EQ(found(host, QDate(2024, 6, 3), "EMISSAO"), 20);
    EXPECT_EQ(session->scalar("SELECT ALTERADO FROM KOLVA_VEN.ORDEM WHERE ID = 20").toString(), "2024-06-03 09:15:00");
    EXPECT_EQ(session->scalar("PRAGMA KOLVA_VEN.user_version").toInt(), 1);
}

TEST_F(DateStorageTest, AFileOfANewerLayoutIsRefusedWithAMessage)
{
    // The current layout is 1, so 9 stands for the file of a newer program.
    session->execute("PRAGMA KOLVA_FIN.user_version = 9");
    try {
        openSession();
        FAIL() << "opened a newer layout";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("KOLVA_FIN")) << e.what();
    }
}
