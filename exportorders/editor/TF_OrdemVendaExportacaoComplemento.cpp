/*
 * Builds a dialog of three address memos bound to the data source it is given, so edits go to that
 * source's row and no result is handed back. The constructor creates all three groups once;
 * mostraGrupo picks the one to show at each opening, and onClose flushes the memos.
 */
#include "exportorders/editor/TF_OrdemVendaExportacaoComplemento.h"

#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Interaction.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kolva::exportorders {

TF_OrdemVendaExportacaoComplemento::TF_OrdemVendaExportacaoComplemento(db::DataSource *ds, QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoComplemento"));
    setWindowTitle(QStringLiteral("Complemento Ordem Venda Exportação"));
    auto *layout = new QVBoxLayout(clientArea());
    // `memo` is a reference to the member pointer, so the helper sets the member itself and
    // returns the group for the other one.
    auto grupo = [&](const char *nome, const char *titulo, const char *nomeMemo, const char *campo, ui::DbMemo *&memo) {
        auto *g = new QGroupBox(QString::fromUtf8(titulo), clientArea());
        g->setObjectName(QLatin1String(nome));
        memo = new ui::DbMemo(g);
        memo->setObjectName(QLatin1String(nomeMemo));
        ui::bindField(memo, ds, QLatin1String(campo));
        (new QVBoxLayout(g))->addWidget(memo);
        layout->addWidget(g, 1);
        return g;
    };
    gbEnderecoNotificado = grupo("gbEnderecoNotificado", "Endereço Notificado", "mmoEnderecoNotificado",
                                 "ENDERECO_NOTIFICADO", mmoEnderecoNotificado);
    gbEnderecoImportador = grupo("gbEnderecoImportador", "Endereço Importador", "mmoEnderecoImportador",
                                 "ENDERECO_CLIENTE", mmoEnderecoImportador);
    gbEnderecoConsignatario = grupo("gbEnderecoConsignatario", "Endereço Consignatário", "mmoEnderecoConsignatario",
                                    "ENDERECO_CONSIGNATARIO", mmoEnderecoConsignatario);
    resize(560, 200);
}

void TF_OrdemVendaExportacaoComplemento::mostraGrupo(QGroupBox *grupo)
{
    // Groups are matched by pointer, so `grupo` must be one of these three and not null: its size
    // hint is read below.
    for (QGroupBox *g : {gbEnderecoNotificado, gbEnderecoImportador, gbEnderecoConsignatario})
        g->setVisible(g == grupo);
    // Worked out afresh at each opening, keeping the width: a hint of 120 gives a height of 185.
    resize(width(), grupo->sizeHint().height() + 65);
    ui::interaction().showModal(*this);
}

bool TF_OrdemVendaExportacaoComplemento::onClose()
{
    // What was typed in the memo that has the focus reaches the order.
    for (ui::DbMemo *m : {mmoEnderecoNotificado, mmoEnderecoImportador, mmoEnderecoConsignatario})
        m->updateRecord();
    // Comes after the flush, so the base class closes with the memos already written.
    return TF_Single_Form5::onClose();
}

} // namespace kolva::exportorders
