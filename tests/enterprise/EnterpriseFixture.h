#pragma once
#include "enterprise/Enterprise.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh stand-in database with the demo data in a temporary folder.
class EnterpriseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        session = kolva::enterprise::createDatabase(dir.path());
    }
    std::shared_ptr<kolva::db::Session> open(const QString &user = QStringLiteral("KOLVA"))
    {
        return kolva::enterprise::openSession(dir.path(), user);
    }
    QVariant scalar(kolva::db::Session &s, const QString &sql, const QVariantList &values = {})
    {
        kolva::db::Params params;
        params.parse(sql);
        for (int i = 0; i < values.size(); ++i)
            params[i].setValue(values[i]);
        return s.scalar(sql, params);
    }

    QTemporaryDir dir;
    std::shared_ptr<kolva::db::Session> session;
};
