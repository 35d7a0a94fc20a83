/*
 * Reads one column from the current row of Q_Empresa, giving a null QVariant while that query is
 * missing, closed or empty.
 */
#include "exportorders/ContextoOrdemVenda.h"

#include "platform/db/Query.h"

namespace kolva::exportorders {

QVariant ContextoOrdemVenda::empresa(const char *coluna) const
{
    if (!Q_Empresa || !Q_Empresa->active() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->fieldByName(QLatin1String(coluna)).value();
}

QVariant ContextoOrdemVenda::empresaEscolhida() const
{
    return empresa("CODIGO_EMPRESA");
}

} // namespace kolva::exportorders
