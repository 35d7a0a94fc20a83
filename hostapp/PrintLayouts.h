#pragma once
// The guide and certificate layouts the host's print form offers: the
// module's print exports that print from the host form, with the name a
// clerk knows them by.
#include <QString>
#include <vector>

namespace kolva::hostapp {

struct PrintLayout {
    const char *exportName;
    const char *client;
    bool guide; // a transit guide (else a sanitary certificate)

    // "Guia de Trânsito - Pevrio", "Certificado Sanitário - Marquen".
    QString title() const;
};

const std::vector<PrintLayout> &printLayouts();

} // namespace kolva::hostapp
