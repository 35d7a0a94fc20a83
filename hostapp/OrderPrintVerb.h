#pragma once
#include <QStringList>
#include <QTextStream>

namespace kolva::hostapp {

// The "order-print" verb: the export order's print (the sales confirmation
// in the configured layout, and with --sheets the technical sheets of its
// products) written to a PDF file with --out, without a display; without
// --out the print dialog opens (needs a display).
int runOrderPrintVerb(const QStringList &args, bool batch, QTextStream &out);

} // namespace kolva::hostapp
