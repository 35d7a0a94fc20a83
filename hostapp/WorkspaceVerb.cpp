#include "hostapp/WorkspaceVerb.h"

#include "host/kolvaexp.h"
#include "hostapp/HostOptions.h"

#include <QApplication>
#include <QWidget>

#include <stdexcept>

namespace kolva::hostapp {

int runWorkspaceVerb(const QStringList &args, bool batch, const std::function<void *(const char *)> &exportByName)
{
    bool modal = false;
    for (const QString &a : args) {
        if (a != QLatin1String("--modal"))
            throw UsageError(QStringLiteral("Argumento desconhecido do verbo workspace: %1\n"
                                            "Uso: kolva-host workspace [--modal]")
                                 .arg(a)
                                 .toStdString());
        modal = true;
    }
    if (batch)
        throw UsageError("O verbo workspace abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.");
    auto abre = reinterpret_cast<OrdemVendaExportacaoProc>(exportByName("Ex_F_OrdemVendaExportacao"));
    if (!abre)
        throw std::runtime_error("O módulo não tem a exportação Ex_F_OrdemVendaExportacao.");
    abre(nullptr, modal);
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
