#pragma once
#include <QByteArray>

namespace kolva::banking {

// Inflates a body that begins with a gzip, zlib or zip (first entry, stored
// or deflated) signature; any other body, or one that does not inflate,
// comes back unchanged.
QByteArray DescomprimirSeNecessario(const QByteArray &dados);

} // namespace kolva::banking
