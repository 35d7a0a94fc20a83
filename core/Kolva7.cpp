// The second line's twins of the shared routines.
#include "core/Kolva7.h"
#include "core/KolvaDetail.h"

namespace kolva::core::xe {

// Gives the second line the shared routines under its own namespace, each on the session passed
// in. Most calls go straight to the host line's function; the two lookups and the configuration
// read enter the detail routines with their own flag or type map.
QImage BuscaLogotipoEmpresa(db::Session &s) { return core::BuscaLogotipoEmpresa(s); }

QString BuscaUsuarioBanco(db::Session &s) { return core::BuscaUsuarioBanco(s); }

QVariant BuscaCampo(db::Session &s, const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor)
{
    // The final `true` changes two things together: how the value is bound and that the result is
    // text.
    return detail::buscaCampo(s, tabela, campo, campoChave, condicao, valor, true);
}

std::unique_ptr<db::Params> BuscaRegistro(db::Session &s, const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor)
{
    return detail::buscaRegistro(s, tabela, campos, campoChave, condicao, valor, db::TypeMap::Narrowed);
}

QVariant BuscaConfiguracao(db::Session &s, const QString &campo)
{
    // Shares the per-thread statement text with the host line; only the map applied to the value
    // differs.
    return detail::buscaConfiguracao(s, campo, db::TypeMap::Narrowed);
}

QVariant BuscaEmpresaAtual(db::Session &s) { return core::BuscaEmpresaAtual(s); }

double ProximoSequencial(db::Session &s, const QString &sequence) { return core::ProximoSequencial(s, sequence); }

QDateTime BuscaDataHoraServidor(db::Session &s) { return core::BuscaDataHoraServidor(s); }

bool RegistroAlterado(const db::DataSet *mTable) { return core::RegistroAlterado(mTable); }

void ApagaClausulaIn(db::Session &s, int chave) { core::ApagaClausulaIn(s, chave); }

// No type check is needed ahead of this call: the session is already at hand, and the detail
// routine refuses a bad type before it executes anything.
void InsereClausulaIn(db::Session &s, int chave, const QVariant &valor) { detail::insereClausulaIn(s, chave, valor); }

} // namespace kolva::core::xe
