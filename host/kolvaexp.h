#pragma once
// Public interface of the export-order module libkolvaexp.so, for hosts.
//
// Calling order: create the QApplication, dlopen the library, call DBSync once
// with the host's open database handle, call the other exports any number of
// times, call LibExit last and dlclose.
//
// Failures of an export reach the host as C++ exceptions (host and module are
// built by the same toolchain and share the platform libraries): a
// kolva::db::DbError for database failures, kolva::rtl::SilentAbort after the
// module already showed its message, std::exception for anything else.
#include <memory>

namespace kolva::db { class Session; }
namespace kolva::printing {
class TF_CertificadoInspecao;
class TF_CertificadoInspecaoAvulsa;
}

// The host's open database: the session the module's datasets will use, and
// the database-engine session it belongs to. The module works only in the
// engine session "Default"; a handle of another one is refused.
struct KolvaDatabaseHandle {
    std::shared_ptr<kolva::db::Session> session;
    const char *engineSession = "Default";
};

// One export: ordinal, name and address.
struct KolvaExport {
    int ordinal;
    const char *name;
    void *address;
};

extern "C" {

// Ordinal 43. Attaches the module to the host's database session. The first
// and third arguments are ignored.
void DBSync(void *reserved, KolvaDatabaseHandle *Handle, void *reserved2);

// Ordinal 4. Opens the export order list: modal (after checking that the
// workstation clock is within 3 hours of the database server's; the form is
// freed when it closes) or not (shown, and returns at once). The first
// argument is ignored.
void Ex_F_OrdemVendaExportacao(void *reserved, bool Modal);

// Ordinal 44. Frees the module's global objects; call it last, before dlclose.
void LibExit();

// Ordinal 17. Prints the Mosquen Dusken transit guide from the host's print form.
void ex_ImpressaoGuiaTransitoMosquenDusken(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 18. Prints the Mosquen Selvaro transit guide from the host's print form.
void ex_impressao_guia_transito_mosquen_selvaro(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 19. Prints the Mosquen transit guide from the host's print form.
void ex_impressao_guia_transito_mosquen(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 23. Prints the Kelvado transit guide from the host's print form.
void ex_impressao_guia_transito_kelvado(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 28. Prints the Pelmira sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_pelmira(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 30. Prints the Corvesa sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_corvesa(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 34. Prints the Mosquen Dusken sanitary certificate from the host's print form.
void ex_ImpressaoCertificadoSanitarioMosquenDusken(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 35. Prints the Mosquen Morrel sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_mosquen_morrel(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 36. Prints the Mosquen Selvaro sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_mosquen_selvaro(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 37. Prints the Mosquen sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_mosquen(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 38. Prints the Pevrio sanitary certificate from the host's print
// form; Form is the address of the host's variable that holds the form.
void ex_impressao_certificado_sanitario_pevrio(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 5. Prints the Lumbra sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_lumbra_alimentos(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 6. Prints the Lumbra transit guide from the host's print form.
void ex_impressao_guia_transito_lumbra_alimentos(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 7. Prints the Harvel sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_harvel(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 8. Prints the Harvel transit guide from the host's print form.
void ex_impressao_guia_transito_harvel(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 10. Prints the Marquen transit guide from the host's print form.
void ex_impressao_guia_transito_marquen(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 21. Prints the Pevrio transit guide from the host's print form.
void ex_ImpressaoGuiaTransitoPevrio(kolva::printing::TF_CertificadoInspecao **Form);

// Ordinal 29. Prints the Marquen sanitary certificate from the host's print form.
void ex_impressao_certificado_sanitario_marquen(kolva::printing::TF_CertificadoInspecao **Form);

// The ruler-flow compact layouts, each with its ordinal; Form as above.
void ex_impressao_guia_transito_ostrel(kolva::printing::TF_CertificadoInspecao **Form);         // 9
void ex_impressao_guia_transito_dusken(kolva::printing::TF_CertificadoInspecao **Form);         // 11
void ex_impressao_guia_transito_velkir_fenwary(kolva::printing::TF_CertificadoInspecao **Form); // 12
void ex_ImpressaoGuiaTransitoVelkir(kolva::printing::TF_CertificadoInspecao **Form);            // 13
void ex_impressao_certificado_sanitario_ostrel(kolva::printing::TF_CertificadoInspecao **Form); // 27

// The mid-size layouts, each with its ordinal; Form as above.
void ex_impressao_guia_transito_tarvel_para(kolva::printing::TF_CertificadoInspecao **Form);         // 14
void ex_impressao_guia_transito_tarvel(kolva::printing::TF_CertificadoInspecao **Form);              // 15
void ex_impressao_certificado_sanitario_tarvel_para(kolva::printing::TF_CertificadoInspecao **Form); // 32
void ex_impressao_certificado_sanitario_tarvel(kolva::printing::TF_CertificadoInspecao **Form);      // 33
void ex_impressao_guia_transito_tolvane(kolva::printing::TF_CertificadoInspecao **Form);             // 16
void ex_impressao_guia_transito_brandol(kolva::printing::TF_CertificadoInspecao **Form);             // 20
void ex_impressao_guia_transito_drelvanorte(kolva::printing::TF_CertificadoInspecao **Form);         // 24
void ex_impressao_guia_transito_drelva(kolva::printing::TF_CertificadoInspecao **Form);              // 25
void ex_impressao_certificado_sanitario_sandrel(kolva::printing::TF_CertificadoInspecao **Form);     // 31
void ex_impressao_certificado_sanitario_drelva(kolva::printing::TF_CertificadoInspecao **Form);      // 41

// The query-replacing layouts (one document per invoice of the listed orders).
void ex_impressao_guia_transito_quorlinbeef(kolva::printing::TF_CertificadoInspecao **Form);         // 22
void ex_impressao_certificado_sanitario_quorlin(kolva::printing::TF_CertificadoInspecao **Form);     // 39
void ex_impressao_certificado_sanitario_drelvanorte(kolva::printing::TF_CertificadoInspecao **Form); // 40

// The standalone documents, from the host's standalone print form.
void ex_impressao_guia_transito_avulso_quorlin(kolva::printing::TF_CertificadoInspecaoAvulsa **Form);         // 26
void ex_impressao_certificado_sanitario_avulso_quorlin(kolva::printing::TF_CertificadoInspecaoAvulsa **Form); // 42

// The table of every export that this build provides; `count` receives its
// length.
const KolvaExport *kolva_export_table(int *count);

// Entry points for the host program's own verbs (not exports of the
// enterprise application; not in the table).
// The direct purchase order list on the module's own connection, modal; with
// ordemVenda >= 0 the purchase orders of that export order.
void kolva_host_purchases(double ordemVenda);

// The print of export order `ordem` (with its products' technical sheets when
// `fichas`) written to the PDF file `arquivo` (UTF-8); a null `arquivo` opens
// the print dialog instead. Returns the pages written (0 for the dialog), or
// -1 when the order does not exist.
int kolva_host_order_print(double ordem, bool fichas, const char *arquivo);

} // extern "C"

using DBSyncProc = void (*)(void *, KolvaDatabaseHandle *, void *);
using OrdemVendaExportacaoProc = void (*)(void *, bool);
using LibExitProc = void (*)();
using ExportTableProc = const KolvaExport *(*)(int *);
using HostPurchasesProc = void (*)(double);
using HostOrderPrintProc = int (*)(double, bool, const char *);
