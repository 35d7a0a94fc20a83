#pragma once
// kolva-host's print verb:
//
//   kolva-host [options] print EXPORT [--load N] [--orders A,B,...] [--document N]
//              [--kind 0|1|2] [--out FILE.pdf] [--capture FILE] [--escp FILE]
//
// Builds the host print form for the selected orders of a load of the demo
// database (all the load's orders unless --orders names some of them), lists
// them under key 0 of KOLVA.CLAUSULA_IN, opens the report on RDprint1, calls
// the export, ends the report and writes the PDF, the capture or the ESC/P
// bytes; with none of those it writes the page grid to `out`. --kind is the
// document radio group (0 guide, 1 certificate, 2 additional certificate;
// default 1), --document the number stamped on the lots (default 1).
#include "hostapp/HostOptions.h"

#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>

namespace kolva::db { class Session; }

namespace kolva::hostapp {

// The export's address by name, nullptr when the module lacks it.
using ExportLookup = std::function<void *(const QString &name)>;

// Returns 0 when the document was printed. Errors of the arguments are thrown
// as std::invalid_argument; what the export raises (the silent abort after
// its message among them) goes to the caller. In batch mode the module's
// message boxes are written to standard error.
// Reads and checks the verb's arguments and the form file they name, as
// runPrintVerb does first; throws UsageError or std::invalid_argument.
void checkPrintArgs(const QStringList &args);

int runPrintVerb(const HostOptions &options, const std::shared_ptr<db::Session> &session,
                 const ExportLookup &exportByName, QTextStream &out);

} // namespace kolva::hostapp
