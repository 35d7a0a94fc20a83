#pragma once
#include <QStringList>
#include <functional>

namespace kolva::hostapp {

// The "workspace" verb: opens the export order list through the module's
// export Ex_F_OrdemVendaExportacao, as the enterprise application does.
// Without --modal the list is shown non-modally and the host runs its event
// loop until the window closes; with --modal the export's own loop runs.
// Needs a display (refused in batch mode). `exportByName` finds the export.
// A bad argument or batch mode raises UsageError; a module without the export
// raises std::runtime_error (the host reports both on standard error or in a
// message box).
int runWorkspaceVerb(const QStringList &args, bool batch, const std::function<void *(const char *)> &exportByName);

} // namespace kolva::hostapp
