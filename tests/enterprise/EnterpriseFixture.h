/*
 * Gives each parameterised test a new database and an open session on it. SetUp creates the
 * database, makes sure the KOLVA role exists on PostgreSQL, and only then builds the demo schema
 * through the session; TearDown runs the other way round. Tests use the shared `session`, or
 * open() for a second connection, possibly as another user.
 */
#pragma once
#include "enterprise/Enterprise.h"
#include "tests/support/EngineDatabase.h"

#include <gtest/gtest.h>

// A fresh stand-in database with the demo data, on each engine: a temporary
// folder for SQLite, a database of the test server for PostgreSQL.
class EnterpriseTest : public ::testing::TestWithParam<kolva::test::Engine> {
protected:
    void SetUp() override
    {
        db = std::make_unique<kolva::test::EngineDatabase>(GetParam());
        if (GetParam() == kolva::test::Engine::PostgreSQL)
            db->ensureRole(QStringLiteral("KOLVA"));
        session = kolva::enterprise::createDatabase(db->location());
    }
    void TearDown() override
    {
        // The session goes first, so that no connection is still open when its database is
        // removed.
        session.reset();
        db.reset();
    }
    std::shared_ptr<kolva::db::Session> open(const QString &user = QStringLiteral("KOLVA"))
    {
        if (GetParam() == kolva::test::Engine::PostgreSQL)
            db->ensureRole(user);
        return kolva::enterprise::openSession(db->location(), user);
    }
    QVariant scalar(kolva::db::Session &s, const QString &sql, const QVariantList &values = {})
    {
        kolva::db::Params params;
        params.parse(sql);
        // Values are matched by position to the parameters that parse() found, so they must be
        // given in that order.
        for (int i = 0; i < values.size(); ++i)
            params[i].setValue(values[i]);
        return s.scalar(sql, params);
    }

    std::unique_ptr<kolva::test::EngineDatabase> db;
    std::shared_ptr<kolva::db::Session> session;
};

#define KOLVA_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, kolva::test::allEngines(), kolva::test::engineName)
