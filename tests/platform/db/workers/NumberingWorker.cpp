// A program of its own that adds numbered rows as a save of an invoice does:
// in one transaction it reads the last number and writes the next. Several
// of them run on one database folder at once in the tests.
// Usage: numbering-worker FOLDER ROUNDS WAIT_MS [both]
// With "both", each round also writes its number into KOLVA_FIN.NUMERADO (a
// second schema file) in the same transaction.
// Prints each failure on standard error; the exit status is the number of
// failed rounds (capped at 100).
#include "platform/db/DbError.h"
#include "platform/db/Session.h"

#include <QCoreApplication>
#include <QTextStream>
#include <unistd.h>

using namespace kolva::db;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && !(args.size() == 5 && args.at(4) == QLatin1String("both")))
        return 101;
    const bool bothFiles = args.size() == 5;
    backend::ConnectOptions options;
    options.location = args.at(1);
    options.user = QStringLiteral("worker");
    options.busyTimeoutMs = args.at(3).toInt();
    QTextStream err(stderr);
    int failures = 0;
    try {
        const auto session = Session::open(options);
        const int rounds = args.at(2).toInt();
        for (int round = 0; round < rounds; ++round) {
            try {
                session->startTransaction();
                const qlonglong last =
                    session->scalar(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM KOLVA_VEN.NUMERADO")).toLongLong();
                Params params;
                params.parse(QStringLiteral(":NUMERO :PID"));
                params.byName(QStringLiteral("NUMERO")).setValue(last + 1);
                params.byName(QStringLiteral("PID")).setValue(qlonglong(::getpid()));
                session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.NUMERADO (NUMERO, PID) VALUES (:NUMERO, :PID)"),
                                 params);
                if (bothFiles)
                    session->execute(
                        QStringLiteral("INSERT INTO KOLVA_FIN.NUMERADO (NUMERO, PID) VALUES (:NUMERO, :PID)"), params);
                session->commit();
            } catch (const DbError &e) {
                if (session->inTransaction())
                    session->rollback();
                err << e.what() << '\n';
                ++failures;
            }
        }
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 100;
    }
    return failures > 100 ? 100 : failures;
}
