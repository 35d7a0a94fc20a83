#pragma once
// The data the export-order screens share, apart from their widgets: the
// list's order record and its chosen company. The order editor and its
// dialogs read the order through it; a test can fill it without the list.
#include <QVariant>

namespace kolva::db { class DataSource; class Query; }

namespace kolva::exportorders {

struct ContextoOrdemVenda {
    db::Query *MainTable = nullptr;       // the order record (cached updates)
    db::DataSource *DS_MainTable = nullptr;
    db::Query *Q_Empresa = nullptr;       // the companies; its current row is the chosen one

    // The chosen company's code (null when none) and a column of its row.
    QVariant empresaEscolhida() const;
    QVariant empresa(const char *coluna) const;
};

} // namespace kolva::exportorders
