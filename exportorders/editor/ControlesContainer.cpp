/*
 * Builds the bound edits, search buttons and grid columns of the order's dialogs, and opens the
 * global search. botaoDePesquisa stores the button in a property of its edit and teclaF3 reads it
 * back, so the two agree on that property's name. The dialog passed as filter must call teclaF3
 * from its event filter, or F3 does nothing.
 */
#include "exportorders/editor/ControlesContainer.h"

#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/GridColumn.h"

#include <QKeyEvent>
#include <QToolButton>

namespace kolva::exportorders {

ui::DbEdit *editDoCampo(QWidget *pai, const char *nome, db::DataSource *ds, const char *campo, bool somenteLeitura)
{
    auto *e = new ui::DbEdit(pai);
    e->setObjectName(QLatin1String(nome));
    ui::bindField(e, ds, QLatin1String(campo));
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QToolButton *botaoDePesquisa(QWidget *pai, const char *nome, QWidget *edit, QObject *filtro)
{
    QToolButton *b = ui::makeSpeedButton(pai, QLatin1String(nome), QStringLiteral("..."), QStringLiteral("Pesquisa (F3)"));
    // Stored as a plain QObject pointer; teclaF3 asks for exactly this type before casting it to a
    // button.
    edit->setProperty("botaoF3", QVariant::fromValue<QObject *>(b));
    edit->installEventFilter(filtro);
    return b;
}

bool teclaF3(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F3)
        return false;
    auto *b = qobject_cast<QToolButton *>(watched->property("botaoF3").value<QObject *>());
    if (!b)
        return false;
    // With a disabled button the key still counts as handled, so F3 goes no further and nothing is
    // clicked.
    if (b->isEnabled())
        b->click();
    return true;
}

ui::GridColumn colunaDaGrade(const char *campo, const char *titulo, const char *formato, bool somenteLeitura)
{
    ui::GridColumn c;
    c.fieldName = QLatin1String(campo);
    c.caption = QString::fromUtf8(titulo);
    c.displayFormat = QLatin1String(formato);
    c.readOnly = somenteLeitura;
    // Any non-empty format marks the column as numeric; without one the column keeps its default
    // alignment.
    if (*formato)
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

QVariant pesquisaGlobal(const QString &sql, const QVariantMap &parametros, int resultado)
{
    if (!framework::F_PesquisaGlobal5)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    return framework::F_PesquisaGlobal5->Open(sql, parametros, resultado, 2, 1, framework::pgWordSearch, QString());
}

} // namespace kolva::exportorders
