/*
 * Joins message, database text and statement into one string for what(), while the separate parts
 * stay available to callers.
 */
#include "platform/db/DbError.h"

namespace kolva::db {
namespace {
std::string compose(const QString &message, const QString &sql, const QString &backendMessage)
{
    QString text = message;
    // A message that already quotes the database's text doesn't get it a second time.
    if (!backendMessage.isEmpty() && !message.contains(backendMessage))
        text += QStringLiteral(": ") + backendMessage;
    if (!sql.isEmpty())
        text += QStringLiteral("\nSQL: ") + sql.trimmed();
    return text.toStdString();
}
} // namespace

DbError::DbError(const QString &message, const QString &sql, const QString &backendMessage)
    : std::runtime_error(compose(message, sql, backendMessage)),
      m_message(message), m_sql(sql), m_backendMessage(backendMessage)
{
}

QString DataInUseError::text()
{
    // Fixed text, static so that it can be had without building an error.
    return QStringLiteral("Outra estação de trabalho está usando estes dados neste momento. "
                          "Aguarde um instante e tente de novo.");
}

DataInUseError::DataInUseError() : DbError(text()) {}

} // namespace kolva::db
