/*
 * Collects the datasets that a form shows or its workspace context holds, orders them by
 * master-detail depth, and then tests, posts or cancels their open edits. The list is taken once,
 * in the constructor, by walking the widget tree; a dataset linked to the form afterwards is not
 * in it. The same walk is used again when a post is refused, to find the widget to bring into
 * view.
 */
#include "framework/EdicoesPendentes.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/WorkspaceContext.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <map>

namespace kolva::framework {

namespace {

bool emEdicao(const db::DataSet *d)
{
    return d && (d->state() == db::DataSetState::Edit || d->state() == db::DataSetState::Insert);
}

db::DataSet *conjuntoDe(const db::DataSource *s)
{
    return s ? s->dataSet() : nullptr;
}

// Each dataset a widget shows, with the least depth it has among masters
// and details there (a level grid's level).
using Achado = std::function<void(QWidget *, db::DataSet *, int)>;

// Visits a widget before its children and may report the same dataset many times, or a null one;
// the callbacks sort that out.
void percorre(QWidget *w, const Achado &achou)
{
    if (auto *g = qobject_cast<ui::DbGrid *>(w); g && g->dataModel())
        achou(w, conjuntoDe(g->dataModel()->dataSource()), 0);
    if (auto *g = qobject_cast<ui::LevelGrid *>(w)) {
        for (int i = 0; i < g->levelCount(); ++i)
            achou(w, conjuntoDe(g->level(i).source), i);
    }
    for (auto *link : w->findChildren<ui::DataFieldLink *>(Qt::FindDirectChildrenOnly))
        achou(w, conjuntoDe(link->dataSource()), 0);
    for (QObject *o : w->children()) {
        auto *filho = qobject_cast<QWidget *>(o);
        if (filho && !filho->isWindow()) // another form opened from this one keeps its own edits
            percorre(filho, achou);
    }
}

// How many masters stand above a query (its master source's chain).
int profundidade(const db::DataSet *d)
{
    // A query without a master gives 0, one whose master has a master gives 2. The cap of 16 ends
    // the walk if the master sources form a loop.
    int n = 0;
    for (auto *q = dynamic_cast<const db::Query *>(d); q && q->masterSource() && n < 16; ++n)
        q = dynamic_cast<const db::Query *>(conjuntoDe(q->masterSource()));
    return n;
}

} // namespace

EdicoesPendentes::EdicoesPendentes(QWidget &form, const db::DataSet *registro, db::WorkspaceContext *contexto)
    : m_form(&form)
{
    std::map<db::DataSet *, int> nivel;
    // A dataset found several times is listed once but keeps its greatest depth: seen at 0 through
    // a field control and at 1 in a level grid, it sorts as 1.
    auto junta = [&](db::DataSet *d, int n) {
        if (!d || d == registro)
            return;
        if (nivel.find(d) == nivel.end())
            m_conjuntos.push_back(d);
        int &atual = nivel[d];
        atual = std::max({atual, n, profundidade(d)});
    };
    percorre(&form, [&](QWidget *, db::DataSet *d, int n) { junta(d, n); });
    if (contexto) {
        for (const QString &nome : contexto->queryNames())
            junta(contexto->findQuery(nome), 0);
    }
    // Masters must be posted before the rows that hang on them. Datasets of equal depth keep the
    // order in which they were found.
    std::stable_sort(m_conjuntos.begin(), m_conjuntos.end(),
                     [&](db::DataSet *a, db::DataSet *b) { return nivel[a] < nivel[b]; });
}

bool EdicoesPendentes::alguma(const std::function<bool(const db::DataSet *)> &alterado) const
{
    for (db::DataSet *d : m_conjuntos) {
        if (d->state() == db::DataSetState::Insert && d->modified())
            return true;
        if (d->state() == db::DataSetState::Edit && alterado(d))
            return true;
    }
    return false;
}

void EdicoesPendentes::posta(const std::function<bool(const db::DataSet *)> &alterado)
{
    for (db::DataSet *d : m_conjuntos) {
        if (!emEdicao(d))
            continue;
        // An insert has no earlier values to compare with, so its modified flag decides; an edit
        // is judged by the caller's test.
        const bool mudou = d->state() == db::DataSetState::Insert ? d->modified() : alterado(d);
        if (!mudou) {
            d->cancel();
            continue;
        }
        try {
            d->post();
        } catch (...) {
            // The person sees where the refused values are; the rule has
            // said why (its message, or the error raised again).
            if (m_form)
                mostra(*m_form, d);
            // Datasets earlier in the list have already been posted by now, and nothing here takes
            // that back.
            throw;
        }
    }
}

void EdicoesPendentes::cancela()
{
    for (db::DataSet *d : m_conjuntos) {
        if (emEdicao(d))
            d->cancel();
    }
}

bool EdicoesPendentes::mostra(QWidget &form, const db::DataSet *dataSet)
{
    QWidget *alvo = nullptr;
    percorre(&form, [&](QWidget *w, db::DataSet *d, int) {
        if (!alvo && d == dataSet)
            alvo = w;
    });
    if (!alvo)
        return false;
    std::vector<std::pair<QTabWidget *, QWidget *>> paginas;
    // Qt keeps a tab page inside a stacked widget owned by the tab widget, hence the two steps up.
    // Inserting at the front lists the outermost tabs first.
    for (QWidget *w = alvo; w && w != &form; w = w->parentWidget()) {
        auto *pilha = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (auto *abas = pilha ? qobject_cast<QTabWidget *>(pilha->parentWidget()) : nullptr)
            paginas.insert(paginas.begin(), {abas, w});
    }
    for (auto &[abas, pagina] : paginas)
        abas->setCurrentWidget(pagina);
    if (auto *g = qobject_cast<ui::LevelGrid *>(alvo))
        g->view()->setFocus();
    else
        alvo->setFocus();
    return true;
}

} // namespace kolva::framework
