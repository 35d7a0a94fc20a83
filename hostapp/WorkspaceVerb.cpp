#include "hostapp/WorkspaceVerb.h"

#include "host/kolvaexp.h"

#include <QApplication>
#include <QWidget>

namespace kolva::hostapp {

int runWorkspaceVerb(const QStringList &args, bool batch, const std::function<void *(const char *)> &exportByName,
                     QTextStream &out)
{
    bool modal = false;
    for (const QString &a : args) {
        if (a != QLatin1String("--modal")) {
            out << "Argumento desconhecido do verbo workspace: " << a << "\nUso: kolva-host workspace [--modal]\n";
            return 2;
        }
        modal = true;
    }
    if (batch) {
        out << "O verbo workspace abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.\n";
        return 2;
    }
    auto abre = reinterpret_cast<OrdemVendaExportacaoProc>(exportByName("Ex_F_OrdemVendaExportacao"));
    if (!abre) {
        out << "O módulo não tem a exportação Ex_F_OrdemVendaExportacao.\n";
        return 1;
    }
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
