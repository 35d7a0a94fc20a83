#pragma once
class QWidget;

namespace kolva::framework {

// Makes the controls inside a container editable or not, nested containers
// included: plain and data-aware edits by their read-only switch; other edits,
// memos, buttons, radio groups, check boxes, date edits, lookup combos,
// spin boxes and library-style grids by their enabled switch. Anything else
// (plain combos, data grids, labels) is left alone.
void Ativa_Desativa_Controles(QWidget *container, bool habilita);

// Focuses a control, first showing the tab pages it sits on and focusing
// each parent on the way that can take the focus.
void FocaControle(QWidget *controle);

} // namespace kolva::framework
