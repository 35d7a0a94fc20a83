#pragma once
// The second line's twins of the shared routines, on the module's own
// connection (pass its session). Same statements as the host line's, with two
// differences: BuscaCampo binds the value typed and returns the first column
// as text (null when no row), and InsereClausulaIn binds the value typed (as
// the host line here does too). Column types follow the second line's map.

#include "core/Kolva.h"

namespace kolva::core::xe {

QImage BuscaLogotipoEmpresa(db::Session &s);
QString BuscaUsuarioBanco(db::Session &s);
QVariant BuscaCampo(db::Session &s, const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor);
std::unique_ptr<db::Params> BuscaRegistro(db::Session &s, const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor);
QVariant BuscaConfiguracao(db::Session &s, const QString &campo);
QVariant BuscaEmpresaAtual(db::Session &s);
double ProximoSequencial(db::Session &s, const QString &sequence);
QDateTime BuscaDataHoraServidor(db::Session &s);
bool RegistroAlterado(const db::DataSet *mTable);
void ApagaClausulaIn(db::Session &s, int chave);
void InsereClausulaIn(db::Session &s, int chave, const QVariant &valor);

} // namespace kolva::core::xe
