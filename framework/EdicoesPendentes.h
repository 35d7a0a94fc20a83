#pragma once
// The edits a person left pending in a record editor: a row typed in a grid
// (the new-item row included) or a field of a detail dataset, not yet
// posted because the row was not left. Before the editor saves, before
// "Novo" and at the close prompt they count like the editor's own record.
//
//   EdicoesPendentes pendentes(form, MainTable, contexto);  // contexto may be null
//   if (pendentes.alguma(alterado)) ... ask "Dados alterados" ...
//   pendentes.posta();      // a refusal shows its grid and row and rethrows
//   pendentes.cancela();    // "Não" at the prompt
//
// The datasets are those the form's data-aware controls and grids show (in
// every tab; other forms opened from it are not looked into) and those of
// the editor's workspace context, each once, masters before their details.
// The editor's own record (MainTable) is left to the editor's save.
#include <QPointer>
#include <functional>
#include <vector>

#include <QWidget>

namespace kolva::db { class DataSet; class WorkspaceContext; }

namespace kolva::framework {

class EdicoesPendentes {
public:
    EdicoesPendentes(QWidget &form, const db::DataSet *registro, db::WorkspaceContext *contexto);

    // The datasets looked at, masters first.
    const std::vector<db::DataSet *> &conjuntos() const { return m_conjuntos; }
    // Whether a dataset holds a change: an insert with a typed value, or an
    // edit whose values differ from what was read (`alterado` tells).
    bool alguma(const std::function<bool(const db::DataSet *)> &alterado) const;
    // Posts every dataset in insert or edit, masters first; an edit or an
    // insert that changed nothing is cancelled instead. When a post is
    // refused the control or grid that shows the dataset is brought to view
    // (its tab made current) and focused, on the row in edit, and the
    // refusal is raised again: nothing after it is posted.
    void posta(const std::function<bool(const db::DataSet *)> &alterado);
    // Drops every pending edit.
    void cancela();

    // Shows and focuses the control or grid of `form` that shows `dataSet`
    // (false when none does).
    static bool mostra(QWidget &form, const db::DataSet *dataSet);

private:
    QPointer<QWidget> m_form;
    std::vector<db::DataSet *> m_conjuntos;
};

} // namespace kolva::framework
