#pragma once
#include <QTextStream>

namespace kolva::hostapp {

// The "check" verb: prints the parameters the module loaded (passwords
// masked) and its interface language.
int runCheckVerb(QTextStream &out);

} // namespace kolva::hostapp
