#pragma once
// Finance functions of the enterprise database (registered by
// registerRoutines; each is callable and usable inside SQL). Amounts are
// summed in fixed point and come back rounded to cents.
//   KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO(id_movimento, id_contrato)
//       what the contract can still bind: its VALOR minus its other movements
//       (each counted in the contract's currency, VALOR_MOEDA_CONTRATO, or
//       VALOR when that is not set); null for an unknown contract
//   KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_INVOICE_FINANC(id_movimento, id_invoice, data)
//       the invoice's value not yet bound by its other movements dated on or
//       before `data`; null for an unknown invoice
//   KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO(id_invoice, id_movimento)
//       the invoice's value not yet bound by any of its other movements
//   KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE(id_invoice)
//       the invoice's value in the order's currency, as these balances take
//       it: the order's items (quantity x unit price) shared equally among the
//       order's invoices
//   KOLVA_FIN.PKG_RECEBIMENTO_FATURA.VALOR_RECEBIMENTO_MOEDA(id_recebimento_fatura)
//       the receipt's VALOR x TAXA, in the national currency
//   KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(sequencial_titulo_pagar)
//       the sum of the title's payments (VALOR_LIQUIDO of its transactions)
//   KOLVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(sequencial_titulo_pagar)
//       the title's VALOR in the national currency (at today's quotation of
//       its index when that is not the national currency) minus VALOR_PAGO
//   KOLVA_VEN.PKG_INVOICE.RATEIO_DESPESAS_INVOICE(id_invoice, codigo_conta_contabil, sequencial_nota_entrada)
//       the note's cost on the account shared equally among the invoices the
//       note is linked to; null when the note is not linked to the invoice
#include "platform/db/Session.h"

namespace kolva::enterprise {

void registerFinanceiroRoutines(db::RoutineRegistry &registry);

} // namespace kolva::enterprise
