/*
 * Passes the parsed export order number, or -1 when none was given, to the module's entry point.
 */
#include "hostapp/PurchasesVerb.h"

#include "hostapp/HostOptions.h"
#include "hostapp/VerbArgs.h"

namespace kolva::hostapp {

int runPurchasesVerb(const QStringList &args, bool batch, const std::function<HostPurchasesProc()> &entry)
{
    entry()(double(parsePurchasesArgs(args, batch)));
    return 0;
}

} // namespace kolva::hostapp
