#pragma once
// The host print form's values from a JSON file (kolva-host print --form),
// set on the form. The keys, and how each value is read and checked, are in
// PrintFormValues.h.
#include "hostapp/PrintFormValues.h"

#include <QJsonObject>

namespace kolva::printing { class TF_CertificadoInspecao; }

namespace kolva::hostapp {

// Sets the form's members from the object; checks every key before it sets
// anything, so a refused file leaves the form as it was.
void applyPrintForm(const QJsonObject &values, printing::TF_CertificadoInspecao &form);

} // namespace kolva::hostapp
