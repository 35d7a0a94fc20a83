#pragma once
// A stand-in database with the demo data, attached as the host session's
// "Data_Base", and a scripted interaction service. The database is made in a
// temporary folder (SQLite); a suite that runs on both engines derives from
// OnEngines<its fixture> and takes the engine as its parameter:
//
//   class MyScreenTest : public OnEngines<FrameworkDbTest> {};
//   TEST_P(MyScreenTest, ...) { ... }
//   KOLVA_SCREENS_ON_BOTH_ENGINES(MyScreenTest);
#include "enterprise/Enterprise.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/DemoDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class FrameworkDbTest : public ::testing::Test {
protected:
    // The engine of this test's database.
    virtual kolva::test::Engine engine() const { return kolva::test::Engine::SQLite; }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        demo = std::make_unique<kolva::test::DemoDatabase>(engine(), dir.path());
        session = demo->session();
        database.attach(session);
    }
    void TearDown() override
    {
        kolva::ui::app().removeExceptionHandler();
        database.detach();
    }
    int count(const QString &sql) { return session->scalar(sql).toInt(); }
    // The database's folder or connection URI, as a login or --db takes it.
    QString location() const { return demo->location(); }

    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // A scratch folder; on SQLite the database's files are in it too.
    QTemporaryDir dir;
    std::unique_ptr<kolva::test::DemoDatabase> demo;
    std::shared_ptr<kolva::db::Session> session;
    kolva::db::Database database{QStringLiteral("Data_Base")};
    kolva::ui::ScriptedInteraction script;
    kolva::ui::ScopedInteraction scope{script};
};
