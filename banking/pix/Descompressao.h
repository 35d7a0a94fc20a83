#pragma once
#include <QByteArray>

namespace kolva::banking {

#include <QtGlobal>

// Inflates a body that begins with a gzip, zlib or zip (first entry, stored
// or deflated) signature; any other body, or one that does not inflate,
// comes back unchanged. Inflating stops past `limite` bytes: the result is
// then empty and `*excedeu` (when given) true.
QByteArray DescomprimirSeNecessario(const QByteArray &dados, qsizetype limite = 16 * 1024 * 1024,
                                    bool *excedeu = nullptr);

} // namespace kolva::banking
