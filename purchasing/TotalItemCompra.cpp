/*
 * Computes a purchase item's total and IPI, and checks amounts distributed over cost rows against
 * that total; nothing here keeps state.
 */
#include "purchasing/TotalItemCompra.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatFloat.h"
#include "purchasing/Arredondamento.h"

namespace kolva::purchasing {

TotalItem calculaTotalItem(const ValoresItem &v)
{
    TotalItem t;
    const double subtotal = arredondaAritmetico(v.quantidade * v.valorUnitario);
    if (v.tipoIpi == QLatin1String("P")) {
        t.valorIpi = arredondaAritmetico(v.ipi * subtotal / 100);
        t.percentualIpi = v.ipi;
    } else {
        t.valorIpi = v.ipi;
        // IPI of 50 on a subtotal of 200 gives 25 percent; the test for 0 avoids the division.
        t.percentualIpi = subtotal == 0 ? 0 : arredondaAritmetico(v.ipi / subtotal * 100);
    }
    t.valorTotal = arredondaAritmetico(subtotal + v.acrescimo - v.desconto);
    return t;
}

std::optional<QString> divergenciaDistribuicao(double valorTotalItem, double somaDistribuida)
{
    const double soma = arredondaCentavos(somaDistribuida);
    // Compared as Currency, so binary noise in the doubles cannot raise a false divergence.
    if (rtl::Currency::fromDouble(soma) == rtl::Currency::fromDouble(valorTotalItem))
        return std::nullopt;
    return QStringLiteral("Valor da distribuição divergente!\nValor do Item: ")
           + rtl::FormatFloat(QStringLiteral("##,###,###,##0.00"), valorTotalItem)
           + QStringLiteral(" , Valor distribuido: ") + rtl::FormatFloat(QStringLiteral("###,###,##0.00"), soma);
}

bool ultrapassaADistribuir(double aDistribuir, double valor, double valorAntigo)
{
    // Raising a row from 100 to 130 with 25 left compares 30 with 25 and returns true.
    return rtl::Currency::fromDouble(arredondaCentavosPar(valor - valorAntigo))
           > rtl::Currency::fromDouble(arredondaCentavosPar(aDistribuir));
}

} // namespace kolva::purchasing
