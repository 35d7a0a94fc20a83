#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace kolva::enterprise {

// Splits an SQL script into its statements: ';' ends a statement unless it
// stands inside a quoted text, a quoted name or a comment. Comments are
// dropped, statements come back trimmed and without the ';'; a statement that
// held only comments is left out. The ';'s inside a CREATE TRIGGER's
// BEGIN ... END body stay in the trigger's statement.
QStringList splitSqlScript(const QString &script);

// "CREATE SEQUENCE S.NAME [START WITH n]" and "ALTER SEQUENCE S.NAME RESTART WITH n".
// The stand-in keeps its sequences in the data layer, so the loader turns these
// two statements into calls instead of sending them to the backend.
struct SequenceStatement {
    enum Kind { Create, Restart } kind = Create;
    QString name;       // schema-qualified, upper-cased
    qint64 start = 1;   // first value handed out
};
std::optional<SequenceStatement> parseSequenceStatement(const QString &statement);

} // namespace kolva::enterprise
