/*
 * Releases a container for shipping or for invoicing and undoes the release, behind two entry
 * points that ask the user first. A filled SEQUENCIAL_PEDIDO marks a released container, and it
 * decides whether an entry point offers the release (libera) or the undo (desfaz). liberaExpedicao
 * reads the container again from the database before deciding and reports failures in its own
 * boxes; liberaFaturamento decides on the loaded row and lets exceptions reach its caller. Both
 * save an order in edit before a routine of the database runs.
 */
#include "exportorders/containers/LiberacaoContainer.h"

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

namespace kolva::exportorders {

namespace {

// An empty string that is not null counts as a value here, so callers that must refuse blanks test
// for them as well.
bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QString numeroContainer(db::Query &c)
{
    return c.fieldByName(QStringLiteral("NUMERO_CONTAINER")).asString();
}

// The undo: the routine and the container's post, whose rules may refuse
// it, as one piece of work: refused, the container stays released in the
// database and on the screen (its row back out of edit), as it was loaded.
void desfaz(const ContextoLiberacao &ctx)
{
    db::Query &c = ctx.containers();
    try {
        // The routine's work and the post stand or fall together: an exception from either leaves
        // the lambda and reaches the catch below.
        ctx.sessao().atomically([&] {
            ctx.sessao().call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.DESFAZER_LIBERAR_EXPED_FAT"),
                              {c.fieldByName(QStringLiteral("ID_CONTAINER")).value()});
            c.edit();
            // With this field empty, estadoLiberacao takes the row as not released, so the buttons
            // offer the release again.
            c.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).clear();
            c.post();
        });
    } catch (...) {
        // A failure of the routine comes before edit() and leaves the row in Browse, with nothing
        // to cancel; a refused post leaves it in edit.
        if (c.state() != db::DataSetState::Browse)
            c.cancel();
        // The buttons are set before the rethrow, so they are already right when the caller shows
        // its box.
        ctx.aplicaEstado();
        throw;
    }
    ctx.aplicaEstado();
}

// The text of a failure for the release's own boxes: the message of a
// database error without its statement; a refusal already told by its own
// box (a silent abort) as the operation cancelled.
QString textoDaFalha(const std::exception &e)
{
    // Tested first, because the user has already seen the reason in another box and needs no
    // second explanation.
    if (dynamic_cast<const rtl::SilentAbort *>(&e))
        return QStringLiteral("Operação cancelada.");
    if (const auto *erro = dynamic_cast<const db::DbError *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

// `expedicao` is 1 for shipping and 0 for invoicing; the same routine serves both.
void libera(const ContextoLiberacao &ctx, int expedicao)
{
    db::Query &c = ctx.containers();
    ctx.sessao().call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO"),
                      {c.fieldByName(QStringLiteral("ID_INVOICE")).value(),
                       c.fieldByName(QStringLiteral("ID_CONTAINER")).value(), expedicao});
    // The key is kept before the reopening, which reads the routine's changes but may leave
    // another row current. aplicaEstado comes last, since it has to see the located container.
    const QVariant id = c.fieldByName(QStringLiteral("ID_CONTAINER")).value();
    ctx.reabreContainers();
    c.locate(QStringLiteral("ID_CONTAINER"), id);
    ctx.aplicaEstado();
}

} // namespace

// Works from its arguments alone, so it serves loaded and freshly read values alike. `desfazer`
// changes only the hints; whether a button is enabled depends on the stuffing type, the start of
// the expedition and the note number.
EstadoLiberacao estadoLiberacao(bool containersAbertos, const QVariant &tipoEstufagem, const QVariant &iniciouExpedicao,
                                const QVariant &numeroNota, const QVariant &sequencialPedido)
{
    EstadoLiberacao e;
    e.desfazer = !nulo(sequencialPedido);
    e.dicaExpedicao = e.desfazer ? QStringLiteral("Desfazer liberação para expedição") : QStringLiteral("Liberar para expedição");
    e.dicaFaturamento = e.desfazer ? QStringLiteral("Desfazer liberação para o Faturamento")
                                   : QStringLiteral("Liberar para o Faturamento");
    // Only the first letter counts, in either case: "l" enables shipping alone, "T" invoicing
    // alone and "A" both, if the other conditions hold.
    const QString letra = tipoEstufagem.toString().left(1).toUpper();
    // A null count disables shipping, and so does any count other than 0: with type "L", 0 enables
    // the button and 3 disables it.
    e.expedicao = containersAbertos && (letra == QLatin1String("L") || letra == QLatin1String("A"))
                  && !nulo(iniciouExpedicao) && iniciouExpedicao.toDouble() == 0;
    // Once there is a note number, invoicing can be neither released nor undone from the button.
    e.faturamento = containersAbertos && (letra == QLatin1String("T") || letra == QLatin1String("A")) && nulo(numeroNota);
    return e;
}

void liberaExpedicao(const ContextoLiberacao &ctx)
{
    db::Query &c = ctx.containers();
    // 1. The container as it is now in the database.
    db::Params p;
    p.add(QStringLiteral("ID")).setValue(c.fieldByName(QStringLiteral("ID_CONTAINER")).value());
    db::Query atual;
    // The deleter does nothing because the session is only borrowed; a normal shared_ptr would
    // destroy it at the end of this function.
    atual.setSession(std::shared_ptr<db::Session>(&ctx.sessao(), [](db::Session *) {}));
    // For a container not yet released, SEQUENCIAL_PEDIDO is null and matches no item, so
    // INICIOU_EXPEDICAO is 0 and not null. That 0 is what lets estadoLiberacao enable the first
    // release.
    atual.sql() << QStringLiteral(
        "/*PROG #7313*/ SELECT C.TIPO_ESTUFAGEM, C.SEQUENCIAL_PEDIDO,\n"
        "  CASE WHEN C.SEQUENCIAL_PEDIDO IS NULL THEN NULL ELSE SUBSTR(KOLVA_VEN_NOTAS_PEDIDO(C.SEQUENCIAL_PEDIDO), 1, 100) END"
        " AS NUMERO_NOTA,\n"
        "  (SELECT COUNT(*) FROM KOLVA_VEN.ITEM_PEDIDO_LOTE L JOIN KOLVA_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = "
        "L.SEQUENCIAL_ITEM_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO) AS INICIOU_EXPEDICAO\n"
        "FROM KOLVA_VEN.CONTAINER C WHERE C.ID_CONTAINER = :ID");
    atual.paramByName(QStringLiteral("ID")).setValue(c.fieldByName(QStringLiteral("ID_CONTAINER")).value());
    atual.open();
    EstadoLiberacao estado;
    QVariant pedido = 0;
    if (!atual.isEmpty()) {
        estado = estadoLiberacao(c.active(), atual.fieldByName(QStringLiteral("TIPO_ESTUFAGEM")).value(),
                                 atual.fieldByName(QStringLiteral("INICIOU_EXPEDICAO")).value(),
                                 atual.fieldByName(QStringLiteral("NUMERO_NOTA")).value(),
                                 atual.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value());
        // Null becomes 0, so the single test on `pedido` below tells a release from an undo.
        const QVariant lido = atual.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value();
        pedido = nulo(lido) ? QVariant(0) : lido;
    }
    // Shown before the return below, so that a button enabled from old data is corrected even when
    // nothing else happens.
    ctx.mostraEstado(estado);
    // 2. Not releasable (or gone): nothing more.
    if (!estado.expedicao)
        return;
    // 3. The routines see the saved header.
    if (ctx.ordemEmEdicao())
        ctx.gravaOrdem();
    // Chosen by the value just read, not by the loaded row, which may be out of date if the
    // container was released or undone elsewhere.
    if (pedido.toDouble() != 0) {
        if (ui::ask(QStringLiteral("Deseja cancelar a liberação da expedição do container %1 ?").arg(numeroContainer(c)))
            == ui::Result::Yes) {
            // desfaz has already restored the row and the buttons when it throws, so only the
            // message is left to do here.
            try {
                desfaz(ctx);
                ui::showInformation(QStringLiteral("Cancelado a liberação da expedição com sucesso !"));
            } catch (const std::exception &e) {
                ui::showError(QStringLiteral("Problemas ao cancelar a liberação da expedição!\n%1").arg(textoDaFalha(e)));
            }
        }
    } else if (ui::ask(QStringLiteral("Deseja liberar para expedição o container %1 ?").arg(numeroContainer(c)))
               == ui::Result::Yes) {
        try {
            libera(ctx, 1);
            ui::showInformation(QStringLiteral("Liberado para expedição com sucesso !"));
        } catch (const std::exception &e) {
            ui::showError(QStringLiteral("Problemas ao Liberar o Container para expedição !\n%1").arg(textoDaFalha(e)));
        }
    }
    // Also reached after a "no" or a reported failure, but not when the container was not
    // releasable.
    ctx.habilitaMoeda();
}

void liberaFaturamento(const ContextoLiberacao &ctx)
{
    db::Query &c = ctx.containers();
    if (ctx.ordemEmEdicao())
        ctx.gravaOrdem();
    // The loaded row decides here, without a new read of the container.
    if (c.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).isNull()) {
        if (ui::ask(QStringLiteral("Deseja liberar para o faturamento o container %1 ?").arg(numeroContainer(c)))
            == ui::Result::Yes) {
            db::Query &inv = ctx.invoices();
            const QVariant porto = inv.fieldByName(QStringLiteral("PORTO_ORIGEM")).value();
            // A port of blanks only counts as missing, like a null one.
            if (nulo(porto) || porto.toString().trimmed().isEmpty()) {
                const QString modo = inv.fieldByName(QStringLiteral("MODO_TRANSPORTE")).asString();
                // The warning names the place by transport mode: "M" asks for "Porto Origem", "A"
                // for "Aeroporto Origem", any other value for "Local de Embarque".
                const QString local = modo == QLatin1String("M")   ? QStringLiteral("Porto Origem")
                                      : modo == QLatin1String("A") ? QStringLiteral("Aeroporto Origem")
                                                                   : QStringLiteral("Local de Embarque");
                ui::showWarning(QStringLiteral("Antes de liberar o container para o faturamento, é necessário informar o %1 "
                                               "da invoice!")
                                    .arg(local));
                // Leaves before libera, so the container stays unreleased; habilitaMoeda is
                // skipped too.
                throw rtl::SilentAbort();
            }
            libera(ctx, 0);
            ui::showInformation(QStringLiteral("Liberado para o faturamento com sucesso !"));
        }
    } else if (ui::ask(QStringLiteral("Deseja cancelar a liberação do faturamento do container %1 ?").arg(numeroContainer(c)))
               == ui::Result::Yes) {
        // No catch here: if the undo is refused, the exception goes on to the caller, and neither
        // the success box nor habilitaMoeda is reached.
        desfaz(ctx);
        ui::showInformation(QStringLiteral("Cancelado a liberação do faturamento com sucesso !"));
    }
    ctx.habilitaMoeda();
}

} // namespace kolva::exportorders
