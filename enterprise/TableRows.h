#pragma once
// Row helpers shared by the stand-in's package routines: a table's columns,
// the keys of matching rows, rows read as maps, and copies of rows under new
// keys. Table and column names come from the routines themselves, never from
// input; every value is bound.
#include "platform/db/Session.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace kolva::enterprise {

// A shared pointer to a session the caller owns (queries take one).
std::shared_ptr<db::Session> semDono(db::Session &s);
// The columns of a table, in its order, upper case.
QStringList colunas(db::Session &s, const QString &tabela);
// The keys of the rows of a table that match one column, in key order.
QVariantList chaves(db::Session &s, const QString &tabela, const QString &chave, const QString &coluna,
                    const QVariant &valor);
// The rows of a statement with one bound parameter, each as column -> value.
std::vector<QVariantMap> consulta(db::Session &s, const QString &sql, const QVariant &valor);
// The rows of a table that match one column, each as column -> value, in `ordem`.
std::vector<QVariantMap> linhas(db::Session &s, const QString &tabela, const QString &coluna, const QVariant &valor,
                                const QString &ordem);
// Inserts one row with the values given (columns of the map).
void insereLinha(db::Session &s, const QString &tabela, const QVariantMap &valores);
// Copies one row of a table under a new key: every column as it is, except
// those given, which take the values given (bound).
void copiaLinha(db::Session &s, const QString &tabela, const QString &chave, const QVariant &origem,
                const QVariantMap &novos);
// The next value of a sequence.
QVariant proxima(db::Session &s, const char *sequencia);

} // namespace kolva::enterprise
