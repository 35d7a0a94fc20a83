#pragma once
// The financial summary of an export order (forecast against received):
// the items' value, the advance the payment form asks, what the payment
// orders linked as advance and balance, and their debit and credit bank
// movements. Computed in fixed point (30 % of 10,000.00 is 3,000.00 and
// 7,000.00 exactly) and handed to the screens as a one-row dataset.
#include "platform/rtl/Currency.h"

#include <QVariant>

namespace kolva::db { class MemTable; class Session; }

namespace kolva::exportorders {

struct ResumoFinanceiro {
    rtl::Currency estimadoPrevisto, adtoPrevisto, adtoRecebido, saldoRecebidoOp, movDebito, movCredito;

    rtl::Currency saldoPrevisto() const { return estimadoPrevisto - adtoPrevisto; }
    rtl::Currency saldoRecebido() const { return estimadoPrevisto - adtoRecebido - saldoRecebidoOp; }
    rtl::Currency totalLiquido() const { return adtoRecebido + (estimadoPrevisto - adtoRecebido) - movDebito + movCredito; }
    rtl::Currency totalLiquidoOp() const { return adtoRecebido + saldoRecebidoOp - movDebito + movCredito; }
};

ResumoFinanceiro calculaResumoFinanceiro(db::Session &sessao, const QVariant &idOrdemVenda);

// Declares the ten columns (VALOR_ESTIMADO_PREVISTO ... VALOR_TOTAL_LIQUIDO_OP)
// of Q_ResumoFinanceiro, and fills its one row.
void preparaResumoFinanceiro(db::MemTable &tabela);
void preencheResumoFinanceiro(db::MemTable &tabela, const ResumoFinanceiro &r);

} // namespace kolva::exportorders
