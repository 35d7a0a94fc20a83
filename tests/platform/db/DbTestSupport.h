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

    QTemporaryDir dir;
};

inline qlonglong count(Session &s, const QString &sql) { return s.scalar(sql).toLongLong(); }

} // namespace kolva::db::test
