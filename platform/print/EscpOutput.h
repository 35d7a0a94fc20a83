#pragma once
#include "platform/print/PrintDocument.h"
#include <QByteArray>

namespace kolva::print {

struct EscpOptions {
    // Code page of the printer's character table; any name QStringDecoder
    // knows. Characters it cannot hold print as '?'.
    QByteArray codePage = "IBM850";
    // The printer's number for that code page in "assign character table"
    // (ESC ( t): 3 is PC850, 7 PC860 (Portuguese), 1 PC437. A negative value
    // sends no table selection and leaves the printer's own.
    int printerTableCode = 3;
};

// ESC/P bytes for a dot-matrix printer: 6 lines per inch, page length from
// TamanhoQteLinhas (when it fits the printer's 1..127), a form feed after
// every page. Each text run is placed with an absolute horizontal position
// (1/60 inch) on the default-pitch column grid, and printed with its pitch
// and styles. Overprints are resolved last-wins before printing; control
// characters in the texts are dropped. Lines below the page length are
// still printed.
QByteArray escpBytes(const PrintDocument &doc, const EscpOptions &options = {});

} // namespace kolva::print
