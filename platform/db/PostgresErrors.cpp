/*
 * Turns a failed libpq result or connection attempt into a DbError with a message for the user,
 * keeping the server's own text as its detail. Failed statements are told apart by SQLSTATE, while
 * failed connections have no result to carry one and are told apart by the words of the message.
 * Both builders copy what they need, so the caller may free the result or connection afterwards.
 */
#include "platform/db/PostgresErrors.h"

namespace kolva::db::backend::pg {

QString sqlState(const PGresult *result)
{
    // The field is null for a result that is not an error or whose error arose in the client, so
    // an empty code is normal.
    const char *code = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return code ? QString::fromLatin1(code) : QString();
}

DbError statementError(const QString &what, const QString &sql, const PGresult *result, PGconn *conn)
{
    const QString code = sqlState(result);
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a result or a primary message, the connection's last error is used. It must
    // therefore be read before another command replaces it.
    const QString backendMessage = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    QString message = what;
    // Specific codes are tested before the lost connection. 57014, a cancelled statement, does not
    // start with 57P and so is not taken for one. The connection's status catches losses that come
    // without a code, and anything unmatched keeps the caller's text.
    if (code == QLatin1String("40001"))
        message = QStringLiteral("A gravação conflitou com a de outra estação de trabalho e foi desfeita. "
                                 "Nada desta operação foi gravado: tente de novo.");
    else if (code == QLatin1String("40P01"))
        message = QStringLiteral("Esta operação e a de outra estação de trabalho esperavam uma pela outra; "
                                 "esta foi desfeita e nada dela foi gravado. Tente de novo.");
    else if (code == QLatin1String("55P03") || code == QLatin1String("57014"))
        message = QStringLiteral("Outra estação de trabalho está alterando estes registros e não os liberou a tempo. "
                                 "Tente de novo em instantes.");
    else if (code == QLatin1String("22003"))
        message = QStringLiteral("Um número é grande demais para o campo em que seria gravado e não foi gravado. "
                                 "Corrija o valor e tente de novo.");
    else if (code == QLatin1String("22001"))
        message = QStringLiteral("Um texto é longo demais para o campo em que seria gravado e não foi gravado. "
                                 "Encurte o texto e tente de novo.");
    else if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P"))
             || PQstatus(conn) != CONNECTION_OK)
        message = QStringLiteral("A conexão com o servidor de banco de dados foi perdida. "
                                 "Verifique a rede e entre no sistema de novo.");
    // The detail reads like "22001: value too long", or is the bare message when there is no code.
    DbError error(message, sql, code.isEmpty() ? backendMessage : code + QStringLiteral(": ") + backendMessage);
    // Only these two codes are marked as conflicts; a lock wait that ran out is not, though its
    // message also suggests trying again.
    if (code == QLatin1String("40001") || code == QLatin1String("40P01"))
        error.markConflict();
    return error;
}

DbError connectError(PGconn *conn, const QString &server, const QString &user)
{
    const QString text = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("sem memória");
    const QString lower = text.toLower();
    // Both parts of the role test are needed, because a missing database also says "does not
    // exist" and has its own message below.
    if (lower.contains(QLatin1String("password authentication failed")) || lower.contains(QLatin1String("no password supplied"))
        || (lower.contains(QLatin1String("role \"")) && lower.contains(QLatin1String("does not exist")))
        || lower.contains(QLatin1String("authentication failed")))
        return DbError(QStringLiteral("Usuário ou senha inválidos: o servidor de banco de dados %1 recusou o acesso de \"%2\".")
                           .arg(server, user),
                       QString(), text);
    if (lower.contains(QLatin1String("database \"")) && lower.contains(QLatin1String("does not exist")))
        return DbError(QStringLiteral("O banco de dados informado não existe no servidor %1.").arg(server), QString(), text);
    return DbError(QStringLiteral("Não foi possível conectar ao servidor de banco de dados %1. "
                                  "Verifique se o servidor está ligado e acessível por esta estação de trabalho.")
                       .arg(server),
                   QString(), text);
}

} // namespace kolva::db::backend::pg
