#pragma once
#include "host/kolvaexp.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace kolva::hostapp {

// The "order-print" verb: the export order's print (the sales confirmation
// in the configured layout, and with --sheets the technical sheets of its
// products) written to a PDF file with --out, without a display; without
// --out the print dialog opens (needs a display). The print runs in the
// loaded module, reached through `entry`.
int runOrderPrintVerb(const QStringList &args, bool batch, const std::function<HostOrderPrintProc()> &entry,
                      QTextStream &out);

} // namespace kolva::hostapp
