#pragma once
// Internals shared by the routines of both lines.
#include "platform/db/Backend.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/db/Types.h"

#include <QVariant>
#include <memory>

namespace kolva::core::detail {

// The value of one result column in the type its declared type maps to
// (expressions by the stored value's kind); an invalid variant for null.
QVariant valorColuna(db::backend::Statement &st, int coluna, db::TypeMap mapa, db::FieldType *tipo = nullptr);

// A value as the field that holds it shows it: numbers with a decimal comma,
// dates "dd/mm/yyyy", date-times with the time; empty for null.
QString textoDoValor(const QVariant &valor);

// The lookup statement "SELECT <lista> FROM <tabela> WHERE <chave> = :1" and,
// when a condition is given, "AND (<condicao>)" on a second line. The names
// are checked before the text is built.
QString sqlBusca(const QString &tabela, const QString &lista, const QString &campoChave, const QString &condicao);

// Binds the lookup value: as text (the host line) or typed (the second line).
// Dates are always bound as dates: the stand-in does not read Oracle's date texts.
void bindBusca(db::backend::Statement &st, const QVariant &valor, bool comoTexto);

// The column InsereClausulaIn writes for a value, or empty for a refused type.
QString colunaClausulaIn(const QVariant &valor);
void insereClausulaIn(db::Session &s, int chave, const QVariant &valor);

QVariant buscaCampo(db::Session &s, const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor, bool segundaLinha);

std::unique_ptr<db::Params> buscaRegistro(db::Session &s, const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor, db::TypeMap mapa);
QVariant buscaConfiguracao(db::Session &s, const QString &campo, db::TypeMap mapa);

} // namespace kolva::core::detail
