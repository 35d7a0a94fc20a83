#pragma once
// The three statements of the advanced search of the export order list: the
// company's orders, their invoices, or their containers, for the situation
// 'A' (open), 'F' (closed) or 'AB' (both). Parameters codigo_empresa and
// Situacao, always bound; the column aliases are the captions of the grid.
#include <QString>

namespace kolva::exportorders {

enum class OrigemLocaliza { OrdemVenda, Invoice, Container };

QString sqlLocaliza(OrigemLocaliza origem);

} // namespace kolva::exportorders
