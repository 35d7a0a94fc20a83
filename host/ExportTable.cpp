/*
 * Ties the ordinal and name of each exported routine to its address in one constant table, which
 * kolva_export_table hands out. The ordinals run from 4 to 44 without a gap or a repeat, with the
 * print routines in the middle and DBSync and LibExit, which set the module up and tear it down,
 * at the end. Each name string repeats the spelling of its function, including the mixed letter
 * case of some. The cast to void * drops the signature, so whoever calls through an entry must
 * cast the address back to the exact type declared for that routine.
 */
#include "host/kolvaexp.h"

#include <iterator>

namespace {

// Every export this build provides, with the original's ordinals. An entry is
// added only together with the routine behind it.
const KolvaExport kExports[] = {
    {4, "Ex_F_OrdemVendaExportacao", reinterpret_cast<void *>(&Ex_F_OrdemVendaExportacao)},
    {5, "ex_impressao_certificado_sanitario_lumbra_alimentos", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_lumbra_alimentos)},
    {6, "ex_impressao_guia_transito_lumbra_alimentos", reinterpret_cast<void *>(&ex_impressao_guia_transito_lumbra_alimentos)},
    {7, "ex_impressao_certificado_sanitario_harvel", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_harvel)},
    {8, "ex_impressao_guia_transito_harvel", reinterpret_cast<void *>(&ex_impressao_guia_transito_harvel)},
    {9, "ex_impressao_guia_transito_ostrel", reinterpret_cast<void *>(&ex_impressao_guia_transito_ostrel)},
    {10, "ex_impressao_guia_transito_marquen", reinterpret_cast<void *>(&ex_impressao_guia_transito_marquen)},
    {11, "ex_impressao_guia_transito_dusken", reinterpret_cast<void *>(&ex_impressao_guia_transito_dusken)},
    {12, "ex_impressao_guia_transito_velkir_fenwary", reinterpret_cast<void *>(&ex_impressao_guia_transito_velkir_fenwary)},
    {13, "ex_ImpressaoGuiaTransitoVelkir", reinterpret_cast<void *>(&ex_ImpressaoGuiaTransitoVelkir)},
    {14, "ex_impressao_guia_transito_tarvel_para", reinterpret_cast<void *>(&ex_impressao_guia_transito_tarvel_para)},
    {15, "ex_impressao_guia_transito_tarvel", reinterpret_cast<void *>(&ex_impressao_guia_transito_tarvel)},
    {16, "ex_impressao_guia_transito_tolvane", reinterpret_cast<void *>(&ex_impressao_guia_transito_tolvane)},
    {17, "ex_ImpressaoGuiaTransitoMosquenDusken", reinterpret_cast<void *>(&ex_ImpressaoGuiaTransitoMosquenDusken)},
    {18, "ex_impressao_guia_transito_mosquen_selvaro", reinterpret_cast<void *>(&ex_impressao_guia_transito_mosquen_selvaro)},
    {19, "ex_impressao_guia_transito_mosquen", reinterpret_cast<void *>(&ex_impressao_guia_transito_mosquen)},
    {20, "ex_impressao_guia_transito_brandol", reinterpret_cast<void *>(&ex_impressao_guia_transito_brandol)},
    {21, "ex_ImpressaoGuiaTransitoPevrio", reinterpret_cast<void *>(&ex_ImpressaoGuiaTransitoPevrio)},
    {22, "ex_impressao_guia_transito_quorlinbeef", reinterpret_cast<void *>(&ex_impressao_guia_transito_quorlinbeef)},
    {23, "ex_impressao_guia_transito_kelvado", reinterpret_cast<void *>(&ex_impressao_guia_transito_kelvado)},
    {24, "ex_impressao_guia_transito_drelvanorte", reinterpret_cast<void *>(&ex_impressao_guia_transito_drelvanorte)},
    {25, "ex_impressao_guia_transito_drelva", reinterpret_cast<void *>(&ex_impressao_guia_transito_drelva)},
    {26, "ex_impressao_guia_transito_avulso_quorlin", reinterpret_cast<void *>(&ex_impressao_guia_transito_avulso_quorlin)},
    {27, "ex_impressao_certificado_sanitario_ostrel", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_ostrel)},
    {28, "ex_impressao_certificado_sanitario_pelmira", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_pelmira)},
    {29, "ex_impressao_certificado_sanitario_marquen", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_marquen)},
    {30, "ex_impressao_certificado_sanitario_corvesa", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_corvesa)},
    {31, "ex_impressao_certificado_sanitario_sandrel", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_sandrel)},
    {32, "ex_impressao_certificado_sanitario_tarvel_para", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_tarvel_para)},
    {33, "ex_impressao_certificado_sanitario_tarvel", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_tarvel)},
    {34, "ex_ImpressaoCertificadoSanitarioMosquenDusken", reinterpret_cast<void *>(&ex_ImpressaoCertificadoSanitarioMosquenDusken)},
    {35, "ex_impressao_certificado_sanitario_mosquen_morrel", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_mosquen_morrel)},
    {36, "ex_impressao_certificado_sanitario_mosquen_selvaro", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_mosquen_selvaro)},
    {37, "ex_impressao_certificado_sanitario_mosquen", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_mosquen)},
    {38, "ex_impressao_certificado_sanitario_pevrio", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_pevrio)},
    {39, "ex_impressao_certificado_sanitario_quorlin", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_quorlin)},
    {40, "ex_impressao_certificado_sanitario_drelvanorte", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_drelvanorte)},
    {41, "ex_impressao_certificado_sanitario_drelva", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_drelva)},
    {42, "ex_impressao_certificado_sanitario_avulso_quorlin", reinterpret_cast<void *>(&ex_impressao_certificado_sanitario_avulso_quorlin)},
    {43, "DBSync", reinterpret_cast<void *>(&DBSync)},
    {44, "LibExit", reinterpret_cast<void *>(&LibExit)},
};

} // namespace

// Gives the caller the table itself, not a copy: the array has static storage, so the pointer must
// not be freed and holds only while the module stays loaded. No closing entry marks the end, so a
// loop has to stop at the count, which is 41 here, with the last entry at index 40. The C linkage
// keeps the function's name unmangled, so it can be looked up as plain text.
extern "C" const KolvaExport *kolva_export_table(int *count)
{
    // A null count is accepted and skipped, for a caller that wants only the pointer. std::size
    // takes the length from the array's type, so a row added to the table is counted without a
    // change here.
    if (count)
        *count = int(std::size(kExports));
    // The position in the array is not the ordinal: index 0 holds ordinal 4 and index 39 holds
    // ordinal 43. A lookup should compare the ordinal stored in each entry, which also keeps
    // working if a gap appears in the numbering.
    return kExports;
}
