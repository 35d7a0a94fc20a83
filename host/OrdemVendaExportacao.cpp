/*
 * Opens the export order list for the host, modeless or modal. The server's time is read before
 * the mode is considered, so either mode needs a working database session, but only a modal call
 * compares it with the local clock.
 */
#include "host/kolvaexp.h"

#include "core/Kolva.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Interaction.h"

#include <QObject>

extern "C" void Ex_F_OrdemVendaExportacao(void *, bool Modal)
{
    using namespace kolva;
    auto *lista = new exportorders::TF_OrdemVendaExportacao();
    ui::app().adopt(lista);
    QDateTime servidor;
    try {
        servidor = core::BuscaDataHoraServidor(); // read in either mode: a dead connection fails here
    } catch (...) {
        delete lista;
        throw;
    }
    if (!Modal) {
        // The function keeps no hold on the form once it returns, so closing it must delete it.
        lista->setAttribute(Qt::WA_DeleteOnClose);
        lista->show();
        return;
    }
    // Three hours (0.125 day) either way pass; one second more does not.
    const QDateTime local = rtl::Clock::now();
    const qint64 tolerancia = 3 * 60 * 60;
    if (servidor.addSecs(-tolerancia) > local || servidor.addSecs(tolerancia) < local)
        ui::showWarning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        lista->showModal();
    delete lista;
}
