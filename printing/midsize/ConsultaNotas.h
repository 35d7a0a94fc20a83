#pragma once
// The report queries that some layouts put in the place of the host's: the
// products of the listed orders (the Drelva guide) and the items of every
// invoice of the listed orders (the query-replacing layouts), and the list
// of the orders selected in the host's grid.
#include "printing/hostform/CertificadoInspecao.h"

#include <QStringList>

namespace kolva::printing::medio {

// One row per product and certificate part of the listed orders' invoices
// (status G or I), the invoice range "first a last" in NOTAS, consignee and
// destination folded to "DIVERSOS" when the product went to several clients;
// ordered by product code.
QStringList SqlProdutosPedidos();

// One row per invoice, product and certificate part of the listed orders'
// invoices (status G or I), ordered by invoice and product code. With
// `comObservacao` the rows also carry the order's OBSERVACAO_CERTIFICADO and
// the invoice's item count QTDE_ITEM_NOTA.
QStringList SqlItensNotas(bool comObservacao);

// Closes Q_Relatorio, gives it the statement and opens it. Q_Relatorio must
// be a query of the database.
void SubstituiSqlRelatorio(TF_CertificadoInspecao &form, const QStringList &sql);

// Lists under key 0 of KOLVA.CLAUSULA_IN the order of every row selected in
// DBGrid2 (Q_Pedidos' SEQUENCIAL_PEDIDO), leaving Q_Pedidos where it was.
void ListaPedidosSelecionados(TF_CertificadoInspecao &form);

} // namespace kolva::printing::medio
