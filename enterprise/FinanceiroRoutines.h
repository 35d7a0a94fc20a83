#pragma once
// Finance functions of the enterprise database (registered by
// registerRoutines; each is callable and usable inside SQL). Amounts are
// summed in fixed point and come back rounded to cents.
//   KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_CONTRATO(id_movimento, id_contrato)
//       what the contract can still bind: its VALOR minus its other movements
//       (each counted in the contract's currency, VALOR_MOEDA_CONTRATO, or
//       VALOR when that is not set); null for an unknown contract
//   KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_APLICACAO(id_invoice, id_movimento)
//       what the invoice still has to bind leaving that movement out: the
//       invoice editor's "Saldo a Aplicar", so the movement editor's "Saldo
//       Financeiro Invoice" agrees with it. With V = VALOR_INVOICE, A the
//       invoice's advances (ADIANTAMENTO = 1), B its applications and P its
//       commission percentage (0 when TIPO_COMISSAO is 'S', "Sem Comissão"):
//           (V - A) - (V - A) x P / 100 - B
//       computed exactly and rounded to cents once. E.g. V 10,450.00, advance 5,000.00,
//       1.5 %, applications 5,000.00: 5,450.00 - 81.75 - 5,000.00 = 368.25.
//       Null for an unknown invoice.
//   KOLVA_FIN.PKG_MOVIMENTO_CONTRATO_CAMBIO.RETORNA_SALDO_INVOICE_FINANC(id_movimento, id_invoice, data)
//       the same balance counting only the movements (binding date, else
//       creation date) on or before `data` (all of them when it is null)
//   KOLVA_VEN.PKG_INVOICE.VALOR_INVOICE(id_invoice)
//       the invoice's value in the order's currency, the one definition the
//       invoice list (its VALOR_MOEDA_VENDA) and the balances above read:
//       over its containers' product lines, quantity x VALOR rounded to cents
//       per line, the quantity being the shipped weight cut to two decimals
//       for weight lines ('P'), the shipped units for the others, the ordered
//       QUANTIDADE when nothing was shipped; 0 without lines, null for an
//       unknown invoice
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
