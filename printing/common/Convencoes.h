#pragma once
// Conventions the guide and certificate layouts share: number cells, the
// date line, the observation block of the compact layouts and the edible
// pre-check.
#include "printing/hostform/Apara.h"
#include "printing/hostform/Celulas.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kolva::printing {

// The observation block of the compact layouts: the texts trimmed and joined
// with `separador`, line breaks removed, "OBS: " in front when anything is
// left, cut from the front into pieces of `largura` characters, the last one
// padded with "*" to the width. No piece when the texts are all blank.
QStringList BlocoObservacao(const QStringList &textos, const QString &separador, int largura);

// The edible pre-check: the kind of the products on the notes of the orders
// listed under key 0 of KOLVA.CLAUSULA_IN, read on "Data_Base". Returns 1 when
// any of them is edible, otherwise the kind found (0 for none set). With no
// product it shows "Não há produtos para imprimir!" as an error box and
// throws the silent abort. `programa` is the layout's program number, carried
// in the statement's comment.
int VerificaComestivel(int programa);

} // namespace kolva::printing
