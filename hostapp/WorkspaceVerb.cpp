/*
 * Opens the list through the module's export and, when it is not modal, runs Qt's event loop so
 * that the host outlives the call.
 */
#include "hostapp/WorkspaceVerb.h"

#include "host/kolvaexp.h"
#include "hostapp/HostOptions.h"
#include "hostapp/VerbArgs.h"

#include <QApplication>
#include <QWidget>

#include <stdexcept>

namespace kolva::hostapp {

int runWorkspaceVerb(const QStringList &args, bool batch, const std::function<void *(const char *)> &exportByName)
{
    const bool modal = parseWorkspaceArgs(args, batch);
    // The export comes back as an untyped address; the cast must match its real signature.
    auto abre = reinterpret_cast<OrdemVendaExportacaoProc>(exportByName("Ex_F_OrdemVendaExportacao"));
    if (!abre)
        throw std::runtime_error("O módulo não tem a exportação Ex_F_OrdemVendaExportacao.");
    abre(nullptr, modal);
    // With no visible window, no closing window would end exec().
    if (!modal && !QApplication::topLevelWidgets().isEmpty()) {
        bool aberta = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            aberta = aberta || w->isVisible();
        if (aberta)
            QApplication::exec(); // until the last window closes
    }
    return 0;
}

} // namespace kolva::hostapp
