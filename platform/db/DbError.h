#pragma once
#include <QString>
#include <stdexcept>

namespace kolva::db {

// Every failure of the data-access layer: a message, and when a statement was
// involved, its SQL text and the database's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &sql = QString(),
                     const QString &backendMessage = QString());

    // The server undid the transaction for a conflict with another session
    // (a deadlock, or a serialization failure): running the same work again
    // from its start may succeed.
    bool conflict() const { return m_conflict; }
    DbError &markConflict()
    {
        m_conflict = true;
        return *this;
    }

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    QString backendMessage() const { return m_backendMessage; }

private:
    QString m_message;
    QString m_sql;
    QString m_backendMessage;
    bool m_conflict = false;
};

// A lock another workstation (another program on the database) holds longer
// than the bounded wait: nothing was written, and the same action can simply
// be tried again.
class DataInUseError : public DbError {
public:
    DataInUseError();
    static QString text();
};

} // namespace kolva::db
