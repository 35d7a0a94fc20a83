#pragma once
// Small builders shared by the order's dialogs (items, containers, lines):
// a bound edit, a search button that F3 in its edit clicks, and the global search.
#include <QVariantMap>

class QEvent;
class QObject;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; }
namespace kolva::ui { class DbEdit; struct GridColumn; }

namespace kolva::exportorders {

ui::DbEdit *editDoCampo(QWidget *pai, const char *nome, db::DataSource *ds, const char *campo, bool somenteLeitura = false);
// A "..." button for the edit; `filtro` receives the edit's keys (call teclaF3 from its event filter).
QToolButton *botaoDePesquisa(QWidget *pai, const char *nome, QWidget *edit, QObject *filtro);
// F3 in an edit with a search button clicks the button when it is enabled; true when handled.
bool teclaF3(QObject *watched, QEvent *event);
// A grid column (numbers with a format are right-aligned).
ui::GridColumn colunaDaGrade(const char *campo, const char *titulo, const char *formato = "", bool somenteLeitura = true);
// The global search (word style, search column 2, operator 1); null when cancelled.
QVariant pesquisaGlobal(const QString &sql, const QVariantMap &parametros, int resultado);

} // namespace kolva::exportorders
