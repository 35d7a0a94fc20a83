#pragma once
// The three rounding rules of the purchase screens, each written once:
//
//   arredondaCentavos   the database's ROUND(x, 2): half away from zero on the
//                       decimal value (1.005 -> 1.01). Order totals and the
//                       instalment split use it.
//   arredondaAritmetico the item dialog's classic arithmetic on binary doubles:
//                       trunc(x / 0.01 + 0.5) * 0.01 (minus one half for a
//                       negative value). The double nearest 1.005 lies below it,
//                       so 1.005 gives 1.00 while 0.125 gives 0.13: item totals
//                       keep the results the users' figures were made with.
//   arredondaCentavosPar cents with halves to the even cent, on the decimal
//                       value (0.125 -> 0.12, 0.135 -> 0.14). The cost-line
//                       check compares what is left to distribute with it.
namespace kolva::purchasing {

double arredondaCentavos(double valor);
double arredondaAritmetico(double valor);
double arredondaCentavosPar(double valor);

} // namespace kolva::purchasing
