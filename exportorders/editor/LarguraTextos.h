#pragma once
// Texts of the order row and the widths of their columns: the order's text
// controls let a person type no more than the column keeps, and a save of a
// text that came in longer by another way (a standard text copied, a
// proforma's address) is refused with a message naming the field, before
// anything is written.
#include <QString>

class QWidget;

namespace kolva::db { class DataSet; class Field; }

namespace kolva::exportorders {

// The width in characters of a text column the order writes (0: none known,
// or not a written text column).
int larguraTexto(const db::Field &campo);

// Gives every text control under `raiz` bound to a written text column of
// `ordem` that column's width as its typing limit.
void limitaTextosDaOrdem(QWidget *raiz, const db::DataSet &ordem);

// The first written text of the current row longer than its column: its
// message ("" when every text fits).
QString textoMaiorQueColuna(const db::DataSet &ordem);

} // namespace kolva::exportorders
