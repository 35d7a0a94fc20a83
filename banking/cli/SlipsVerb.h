#pragma once
// The host program's "slips" verb: stands in for the screens that use the
// slip components. It reads a batch of slips from a JSON file (fields named
// as the slip model's properties), prints each slip's barcode and typed line,
// writes the remittance file of the chosen layout, the slips as one PDF and
// as pictures, reads a return file into slips and prints the batch's text
// report.
#include <QStringList>
#include <QTextStream>

namespace kolva::banking::cli {

// args: the verb's own arguments (a leading "slips" is accepted and skipped).
//   --batch FILE.json           the batch of slips
//   --remessa OUT               write the remittance file OUT (needs --batch)
//   --layout cnab400|cnab240    layout of the remittance (default: the batch's)
//   --retorno FILE              read a return file into slips and print the report
//   --pdf OUT.pdf               write the slip forms, the pages of every slip in turn
//   --png DIR                   write each slip's picture and compensation section
//                               (boleto-001.png, ficha-001.png, ...)
//   --report                    print the text report of the JSON batch
// Returns 0 on success, 1 when the input is refused (message on `err`,
// naming the file and, where there is one, the line), 2 on bad usage.
int runSlipsVerb(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace kolva::banking::cli
