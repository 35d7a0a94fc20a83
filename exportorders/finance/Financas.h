#pragma once
// Small pieces the finance screens of an export order share: money
// products computed on the decimal values (1000 x 5.1234 is 5123.40, not a
// binary neighbour), the edit-state test and the refusal of a save.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kolva::db { class DataSet; class Field; }

namespace kolva::exportorders {

// a x b on the decimal values of a and b (each taken with up to eight
// decimals); null operands count as 0. The result is the double nearest to
// the exact product.
double produtoDecimal(const QVariant &a, const QVariant &b);
// A value in cents, rounded half away from zero on its decimal value.
qint64 centavos(const QVariant &valor);

bool emEdicao(const db::DataSet &d);
// Puts the dataset into edit unless it is already editing or inserting.
void garanteEdicao(db::DataSet &d);
// Shows the error box and abandons the action (SilentAbort).
[[noreturn]] void recusa(const QString &texto);
// Shows the warning box and abandons the action.
[[noreturn]] void recusaAviso(const QString &texto);

// The global search over `sql` (bound parameters); a chosen row's result
// column is written into the dataset's field (the record put into edit).
// False when the person cancelled.
bool escolheNaPesquisa(db::DataSet &d, const char *campo, const QString &sql, const QVariantMap &parametros, int colunaResultado,
                       int colunaBusca);

// "Pronto", "ACC" or "ACE" for a contract's operation code.
QString textoOperacao(const QString &operacao);
// The outgoing note as the movement screens show it:
// "NF: 15300 Serie: 1 Valor: US$ 1.234,50" (empty without a note).
QString descricaoNota(const QVariant &nota, const QVariant &serie, const QVariant &cifra, const QVariant &valor);

} // namespace kolva::exportorders
