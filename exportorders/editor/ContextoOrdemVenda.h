#pragma once
// The data the export-order screens share, apart from their widgets: the
// list's order record, the companies with the chosen one, and the datasets of
// the order editor (Q_Invoice, Q_Produto, ...), owned here by their names so a
// dialog reads another screen's data through the context. Every query runs on
// the host's session ("Data_Base").
#include "platform/db/WorkspaceContext.h"

#include <QVariant>

namespace kolva::db { class Database; class DataSet; class DataSource; class Query; }

namespace kolva::exportorders {

// The host's database "Data_Base" (DbError when it is not attached).
db::Database &baseDoHost();

class ContextoOrdemVenda : public db::WorkspaceContext {
public:
    // On the host's database "Data_Base" (DbError when it is not attached).
    ContextoOrdemVenda();

    db::Query *MainTable = nullptr;       // the order record: in the list, query("MainTable") (cached updates)
    db::DataSource *DS_MainTable = nullptr;
    db::Query *Q_Empresa = nullptr;       // the companies; its current row is the chosen one
    db::DataSet *cdsSemanas = nullptr;    // the weeks of a year (NUMERO_SEMANA, SEMANA), the list's

    // A new or changed order passes its post rules (a refusal is raised);
    // the change stays in the list's cache and the order back in edit. An
    // order as stored is left alone: looking changes nothing.
    void passaRegrasDaOrdem();

    // The chosen company's code (null when none) and a column of its row.
    QVariant empresaEscolhida() const;
    QVariant empresa(const char *coluna) const;
};

} // namespace kolva::exportorders
