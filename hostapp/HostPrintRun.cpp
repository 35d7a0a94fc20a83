#include "hostapp/HostPrintRun.h"

#include "hostapp/HostPrintForm.h"
#include "hostapp/PrintFormFile.h"
#include "platform/db/Session.h"

#include <QScopeGuard>

namespace kolva::hostapp {

namespace {

using PrintExportProc = void (*)(printing::TF_CertificadoInspecao **);

qint64 stampedLots(db::Session &session, int number)
{
    db::Params params;
    params.add(QStringLiteral("NUMERO")).setAsInteger(number);
    return session.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA LE"
        "  JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"
        "  JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
        " WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)"
        "   AND LE.NUMERO_DOCUMENTO = :NUMERO"), params).toLongLong();
}

} // namespace

HostPrintResult runHostPrint(const std::shared_ptr<db::Session> &session, void *exportAddress,
                             const HostPrintRequest &request,
                             const std::function<void(const print::PrintDocument &)> &write, bool keep,
                             const std::function<void()> &place)
{
    // The order list under key 0 is written with the print: a preview leaves
    // no trace either.
    session->startTransaction();
    auto undo = qScopeGuard([&] {
        if (session->inTransaction())
            session->rollback();
    });
    auto form = buildHostPrintForm(session, request.load, request.orders);
    applyPrintForm(request.formValues, *form);
    if (request.kind)
        form->AdrockRadioGroup1().setItemIndex(*request.kind);
    if (request.document)
        form->NumeroDocumentoLote = int(*request.document);

    // The report is open on both components, as the layout prints on the one
    // of its own; the document is the one that received the cells.
    form->RDprint1().openReport();
    form->RDprint2().openReport();
    printing::TF_CertificadoInspecao *variavel = form.get();
    reinterpret_cast<PrintExportProc>(exportAddress)(&variavel);
    form->RDprint1().endReport();
    form->RDprint2().endReport();

    HostPrintResult result;
    result.document =
        form->RDprint2().document().cells.empty() ? form->RDprint1().document() : form->RDprint2().document();
    result.documentNumber = form->NumeroDocumentoLote;
    if (write)
        write(result.document);
    if (!keep)
        return result; // the guard rolls the print back
    session->commit();
    undo.dismiss();
    if (place)
        place();
    result.stampedLots = stampedLots(*session, result.documentNumber);
    return result;
}

} // namespace kolva::hostapp
