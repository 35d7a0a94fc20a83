#pragma once
// A stand-in database in a temporary folder, attached as the host session's
// "Data_Base", and a scripted interaction service.
#include "enterprise/Enterprise.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class FrameworkDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        session = kolva::enterprise::createDatabase(dir.path());
        database.attach(session);
    }
    void TearDown() override
    {
        kolva::ui::app().removeExceptionHandler();
        database.detach();
    }
    int count(const QString &sql) { return session->scalar(sql).toInt(); }

    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    QTemporaryDir dir;
    std::shared_ptr<kolva::db::Session> session;
    kolva::db::Database database{QStringLiteral("Data_Base")};
    kolva::ui::ScriptedInteraction script;
    kolva::ui::ScopedInteraction scope{script};
};
