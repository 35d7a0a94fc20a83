/*
 * Holds the fixed table of print layouts and turns an entry into the text a user reads. An entry
 * pairs an export name with a client name and a guide flag; title() reads the last two, while the
 * export name is plain data here. The table is built once and never changed afterwards, so its
 * entries can be read at any time without an order of calls.
 */
#include "hostapp/PrintLayouts.h"

namespace kolva::hostapp {

// The client name alone is not unique, since several clients have both a certificate and a guide;
// the prefix chosen from the flag tells the two apart.
QString PrintLayout::title() const
{
    return (guide ? QStringLiteral("Guia de Trânsito - ") : QStringLiteral("Certificado Sanitário - ")) +
           QString::fromUtf8(client);
}

// Returns a reference to the one shared table, so references and pointers to its entries stay good
// until the program's static objects are destroyed.
const std::vector<PrintLayout> &printLayouts()
{
    // Built on the first call. Certificates come first, then guides, and the flag must agree with
    // the kind of document the export prints, because title() looks at nothing else.
    static const std::vector<PrintLayout> layouts = {
        {"ex_impressao_certificado_sanitario_corvesa", "Corvesa", false},
        {"ex_impressao_certificado_sanitario_drelva", "Drelva", false},
        {"ex_impressao_certificado_sanitario_drelvanorte", "DrelvaNorte", false},
        {"ex_impressao_certificado_sanitario_harvel", "Harvel", false},
        {"ex_impressao_certificado_sanitario_lumbra_alimentos", "Lumbra Alimentos", false},
        {"ex_impressao_certificado_sanitario_marquen", "Marquen", false},
        {"ex_impressao_certificado_sanitario_mosquen", "Mosquen", false},
        {"ex_ImpressaoCertificadoSanitarioMosquenDusken", "Mosquen Dusken", false},
        {"ex_impressao_certificado_sanitario_mosquen_morrel", "Mosquen Morrel", false},
        {"ex_impressao_certificado_sanitario_mosquen_selvaro", "Mosquen Selvaro", false},
        {"ex_impressao_certificado_sanitario_ostrel", "Ostrel", false},
        {"ex_impressao_certificado_sanitario_pelmira", "Pelmira", false},
        {"ex_impressao_certificado_sanitario_pevrio", "Pevrio", false},
        {"ex_impressao_certificado_sanitario_quorlin", "Quorlin", false},
        {"ex_impressao_certificado_sanitario_sandrel", "Sandrel", false},
        {"ex_impressao_certificado_sanitario_tarvel", "Tarvel", false},
        {"ex_impressao_certificado_sanitario_tarvel_para", "Tarvel Para", false},
        {"ex_impressao_guia_transito_brandol", "Brandol", true},
        {"ex_impressao_guia_transito_drelva", "Drelva", true},
        {"ex_impressao_guia_transito_drelvanorte", "DrelvaNorte", true},
        {"ex_impressao_guia_transito_dusken", "Dusken", true},
        {"ex_impressao_guia_transito_harvel", "Harvel", true},
        {"ex_impressao_guia_transito_kelvado", "Kelvado", true},
        {"ex_impressao_guia_transito_lumbra_alimentos", "Lumbra Alimentos", true},
        {"ex_impressao_guia_transito_marquen", "Marquen", true},
        {"ex_impressao_guia_transito_mosquen", "Mosquen", true},
        {"ex_ImpressaoGuiaTransitoMosquenDusken", "Mosquen Dusken", true},
        {"ex_impressao_guia_transito_mosquen_selvaro", "Mosquen Selvaro", true},
        {"ex_impressao_guia_transito_ostrel", "Ostrel", true},
        {"ex_ImpressaoGuiaTransitoPevrio", "Pevrio", true},
        {"ex_impressao_guia_transito_quorlinbeef", "Quorlin Beef", true},
        {"ex_impressao_guia_transito_tarvel", "Tarvel", true},
        {"ex_impressao_guia_transito_tarvel_para", "Tarvel Para", true},
        {"ex_impressao_guia_transito_tolvane", "Tolvane", true},
        {"ex_ImpressaoGuiaTransitoVelkir", "Velkir", true},
        {"ex_impressao_guia_transito_velkir_fenwary", "Velkir Fenwary", true},
    };
    return layouts;
}

} // namespace kolva::hostapp
