#include "host/kolvaexp.h"

#include <iterator>

namespace {

// Every export this build provides, with the original's ordinals. An entry is
// added only together with the routine behind it.
const KolvaExport kExports[] = {
    {38, "ex_impressao_certificado_sanitario_pevrio", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_pevrio)},
    {43, "DBSync", reinterpret_cast<void *>(&DBSync)},
    {44, "LibExit", reinterpret_cast<void *>(&LibExit)},
};

} // namespace

extern "C" const KolvaExport *kolva_export_table(int *count)
{
    if (count)
        *count = int(std::size(kExports));
    return kExports;
}
