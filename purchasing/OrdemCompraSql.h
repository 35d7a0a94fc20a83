#pragma once
// The SQL texts of the purchase order screens.
#include <QStringList>

namespace kolva::purchasing::sql {

// The list: the view's rows with the tick and two display texts, filtered by
// mode (:ORIGEM "C" company and period, "O" export order).
QStringList ordensCompra();
// The companies the user may use, with their default currency.
QStringList empresas();
// The company's materials and goods-receipt parameters.
QStringList parametros();
// The items of an order with their totals over all rows.
QStringList itensCompra();
// The instalments of an order with their total.
QStringList parcelas();
// The payment conditions offered for a supplier.
QStringList listaCondicoes();
// The receiving divergence items and the occurrence log of an order.
QStringList ocorrenciasItens();
QStringList historicoOcorrencias();

// Columns of the list that are shown but never written.
QStringList colunasSomenteLeitura();
// Columns of the items query that are never written.
QStringList colunasItemSomenteLeitura();

} // namespace kolva::purchasing::sql
