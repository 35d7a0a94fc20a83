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
#include "platform/db/Session.h"

namespace kolva::enterprise {

void registerPurchaseRoutines(db::RoutineRegistry &registry);

} // namespace kolva::enterprise
