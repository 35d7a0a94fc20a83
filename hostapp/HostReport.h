#pragma once
#include <QString>

namespace kolva::hostapp {

// Shows a message as the enterprise application would: a message box, or a
// line on standard error in batch mode.
void showError(const QString &message, bool batch);

} // namespace kolva::hostapp
