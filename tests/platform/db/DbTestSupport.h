/*
 * Gives the database tests a temporary folder, sessions on it and a small table of orders.
 * DbFixture makes the folder and opens sessions, createOrders fills KOLVA_VEN.ORDEM, and
 * OrdersFixture joins the two and keeps one session. A derived SetUp has to call its base first,
 * since the folder must be checked and the session opened before they are used.
 */
#pragma once
#include "platform/db/Session.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kolva::db::test {

// A database folder in a temporary directory, removed afterwards.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::shared_ptr<Session> openSession(const QString &user = QStringLiteral("tester"))
    {
        backend::ConnectOptions options;
        options.location = dir.path();
        options.user = user;
        options.busyTimeoutMs = 2000;
        return Session::open(options);
    }

    // Held in the base class, so it is destroyed after the sessions that derived fixtures keep,
    // and the files are closed before the folder is removed.
    QTemporaryDir dir;
};

inline qlonglong count(Session &s, const QString &sql) { return s.scalar(sql).toLongLong(); }

} // namespace kolva::db::test

namespace kolva::db::test {

// Three orders in KOLVA_VEN.ORDEM.
inline void createOrders(Session &session)
{
    session.executeScript(QStringLiteral(
        "CREATE TABLE KOLVA_VEN.ORDEM (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER(12,2),\n"
        "  EMISSAO DATE, ALTERADO TIMESTAMP, FOTO BLOB, OBS CLOB);\n"
        "INSERT INTO KOLVA_VEN.ORDEM VALUES (1, 'São Paulo', 10.5, '2024-01-31', '2024-01-31 10:20:30', NULL, NULL);\n"
        "INSERT INTO KOLVA_VEN.ORDEM VALUES (2, 'santos', 20, '2024-02-29', NULL, NULL, 'texto');\n"
        "INSERT INTO KOLVA_VEN.ORDEM VALUES (3, 'Campinas', NULL, NULL, NULL, NULL, NULL);\n"));
}

// The three orders on a session of a temporary folder.
class OrdersFixture : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        session = openSession();
        createOrders(*session);
    }

    // Lists the stored orders by key, as in "1:São Paulo 2:santos". It reads the table through the
    // session, so changes that a query still caches do not show.
    QString names()
    {
        QStringList out;
        Params none;
        auto st = session->prepare(QStringLiteral("SELECT ID || ':' || COALESCE(NOME, '-') FROM KOLVA_VEN.ORDEM ORDER BY ID"));
        while (st->step())
            out << st->columnText(0);
        return out.join(u' ');
    }

    std::shared_ptr<Session> session;
};

} // namespace kolva::db::test
