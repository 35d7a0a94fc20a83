#pragma once
// Routines and SQL functions of the purchase side (registered by registerRoutines):
//   KOLVA.DATA_SERVIDOR()                                the server's date (no time)
//   KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO(empresa, data)
//                                                        next working day: weekends and the
//                                                        company's KOLVA_FIN.FERIADO skipped
//   KOLVA_MAT.F_CONDICAO_PAGAMENTO(ano, numero)          condition and instalments as text
//   KOLVA.FORMATA_CNPJ(texto)                            CNPJ / CPF with its punctuation
//   KOLVA_VEN.PKG_ORDEM_VENDA.VALIDA_PRE_PAGTO_FATURAMENTO(id_ordem_venda)
//                                                        the company's export parameter, 0 or 1
//   KOLVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(conta)     1 when the ledger account has children
//   KOLVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_COMPRA(tabela, item)   (procedure)
//                                                        the item's cost rows replaced by the
//                                                        table's percentage split of its total
#include "platform/db/Session.h"

namespace kolva::enterprise {

void registerPurchaseRoutines(db::RoutineRegistry &registry);

} // namespace kolva::enterprise
