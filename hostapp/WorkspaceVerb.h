#pragma once
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace kolva::hostapp {

// The "workspace" verb: opens the export order list through the module's
// export Ex_F_OrdemVendaExportacao, as the enterprise application does.
// Without --modal the list is shown non-modally and the host runs its event
// loop until the window closes; with --modal the export's own loop runs.
// Needs a display (refused in batch mode). `exportByName` finds the export.
int runWorkspaceVerb(const QStringList &args, bool batch, const std::function<void *(const char *)> &exportByName,
                     QTextStream &out);

} // namespace kolva::hostapp
