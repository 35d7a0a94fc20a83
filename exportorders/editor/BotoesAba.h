#pragma once
// The buttons of an order editor's tab and the popup of its grid: each popup
// item presses its button (while the button is enabled) and has its key.
#include <QKeySequence>
#include <initializer_list>
#include <vector>

class QAction;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace kolva::exportorders {

// A tool button of the tab, added to its row of buttons.
QToolButton *botaoDaAba(QWidget *aba, QHBoxLayout *linha, const char *nome, const char *texto, const char *dica);

struct ItemPopup {
    const char *nome;
    const char *texto;
    QKeySequence tecla;
    QToolButton *botao;
};
// The grid's context menu made of the items, in order; returns the actions.
std::vector<QAction *> popupDosBotoes(QWidget *grade, std::initializer_list<ItemPopup> itens);

} // namespace kolva::exportorders
