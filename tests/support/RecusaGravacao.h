#pragma once
// A database rule that refuses a write with a message (a trigger), written
// for the engine the test runs on: how a test makes a save fail in the
// database itself.
#include "platform/db/Session.h"
#include "tests/support/EngineDatabase.h"

namespace kolva::test {

// Refuses `momento` ("BEFORE UPDATE", "AFTER INSERT", ...) on `esquema`.`tabela`
// with `mensagem`, for every row or for the rows where `condicao` (on NEW)
// holds. `nome` names the rule for retiraRecusa.
inline void recusaGravacao(db::Session &session, Engine engine, const QString &esquema, const QString &tabela,
                           const QString &nome, const QString &momento, const QString &mensagem,
                           const QString &condicao = QString())
{
    if (engine == Engine::SQLite) {
        session.execute(QStringLiteral("CREATE TRIGGER %1.%2 %3 ON %4 %5 BEGIN SELECT RAISE(ABORT, '%6'); END")
                            .arg(esquema, nome, momento, tabela,
                                 condicao.isEmpty() ? QString() : QStringLiteral("WHEN ") + condicao, mensagem));
        return;
    }
    session.executeScript(QStringLiteral("CREATE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS "
                                         "$f$ BEGIN RAISE EXCEPTION '%3'; END $f$;\n"
                                         "CREATE TRIGGER %2 %4 ON %1.%5 FOR EACH ROW %6 EXECUTE FUNCTION %1.%2();")
                              .arg(esquema, nome, mensagem, momento, tabela,
                                   condicao.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condicao)));
}

// Takes a rule of recusaGravacao away.
inline void retiraRecusa(db::Session &session, Engine engine, const QString &esquema, const QString &tabela,
                         const QString &nome)
{
    if (engine == Engine::SQLite) {
        session.execute(QStringLiteral("DROP TRIGGER %1.%2").arg(esquema, nome));
        return;
    }
    session.executeScript(QStringLiteral("DROP TRIGGER %2 ON %1.%3;\nDROP FUNCTION %1.%2();").arg(esquema, nome, tabela));
}

} // namespace kolva::test
