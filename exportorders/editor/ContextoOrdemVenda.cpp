/*
 * Supplies the shared data context of the export-order screens. The constructor looks up the
 * host's database by name first, so no context comes to exist without it, and then takes the
 * companies dataset by its name. MainTable is set from outside; until then passaRegrasDaOrdem does
 * nothing.
 */
#include "exportorders/editor/ContextoOrdemVenda.h"

#include "core/Kolva.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace kolva::exportorders {

db::Database &baseDoHost()
{
    db::Database *base = db::Database::find(QStringLiteral("Data_Base"));
    if (!base)
        throw db::DbError(QStringLiteral("Banco de dados \"Data_Base\" não conectado"));
    return *base;
}

ContextoOrdemVenda::ContextoOrdemVenda() : WorkspaceContext(baseDoHost())
{
    Q_Empresa = &query(QStringLiteral("Q_Empresa"));
}

void ContextoOrdemVenda::passaRegrasDaOrdem()
{
    if (!MainTable)
        return;
    const db::DataSetState estado = MainTable->state();
    if (estado == db::DataSetState::Insert || (estado == db::DataSetState::Edit && core::RegistroAlterado(MainTable))) {
        MainTable->post();
        MainTable->edit();
    }
}

QVariant ContextoOrdemVenda::empresa(const char *coluna) const
{
    // A missing, closed or empty companies dataset gives a null value, so the company may be asked
    // for before one is chosen.
    if (!Q_Empresa || !Q_Empresa->active() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->fieldByName(QLatin1String(coluna)).value();
}

QVariant ContextoOrdemVenda::empresaEscolhida() const
{
    return empresa("CODIGO_EMPRESA");
}

} // namespace kolva::exportorders
