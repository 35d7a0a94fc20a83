#pragma once
// A customer table in a fresh database attached as "Data_Base", and the
// scripted interaction installed for the test. The database is SQLite in a
// temporary folder; a suite that runs on both engines derives from
// OnEngines<CustomerFixture> (tests/support/EngineDatabase.h); on the
// server its database upper-cases accented letters, as a plant's server does.
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/EngineDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kolva::test {

class CustomerFixture : public ::testing::Test {
protected:
    // The engine of this test's database.
    virtual Engine engine() const { return Engine::SQLite; }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        place = std::make_unique<EngineDatabase>(engine(), QString(), true);
        session = place->open();
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.CLIENTE (CODIGO NUMBER(6) PRIMARY KEY, NOME VARCHAR2(40),\n"
            "  CIDADE VARCHAR2(40), EMISSAO DATE, VALOR NUMBER(12,2));\n"
            "INSERT INTO KOLVA_VEN.CLIENTE VALUES (1, 'Açougue São João', 'São Paulo', '2023-12-31', 5);\n"
            "INSERT INTO KOLVA_VEN.CLIENTE VALUES (2, 'Frigorífico Boi Gordo', 'Campinas', '2024-01-01', 10.5);\n"
            "INSERT INTO KOLVA_VEN.CLIENTE VALUES (3, 'D''Ávila Carnes', 'Santos', '2024-06-15', 20);\n"
            "INSERT INTO KOLVA_VEN.CLIENTE VALUES (4, 'boi bravo', 'santos', '2024-12-31', 7);\n"
            "INSERT INTO KOLVA_VEN.CLIENTE VALUES (10, 'Carnes Boi Ltda', 'São Paulo', '2025-01-01', 100);\n"
            "INSERT INTO KOLVA_VEN.CLIENTE VALUES (12, 'Couros, Sebo e Cia', NULL, NULL, NULL);\n"));
        database.attach(session);
    }
    void TearDown() override { database.detach(); }

    // A scratch folder of the test.
    QTemporaryDir dir;
    std::unique_ptr<EngineDatabase> place;
    std::shared_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
};

} // namespace kolva::test
