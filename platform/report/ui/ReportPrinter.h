#pragma once
#include "platform/report/DisplayList.h"

class QPrinter;

namespace kolva::report {

// Prints the document's pages on the printer, each page with its own size
// and orientation; the printer's page range (from/to), when set, limits the
// pages. Throws std::runtime_error when the printer cannot be started.
void printDocument(const Document &document, QPrinter &printer);

} // namespace kolva::report
