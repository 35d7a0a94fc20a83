#pragma once
// The guides that print only the first lines a memo shows (Quorlin and
// DrelvaNorte) keep them in one pass over the memo's text.
#include "printing/hostform/CertificadoInspecao.h"

namespace kolva::printing {

// Deletes the memo's shown lines after the first `maximo`, as deleting the
// last shown line while there are more does (TMemo::ApagaLinhaExibida): the
// shown lines become the memo's lines once any is deleted, and a memo that
// shows no more than `maximo` lines is left as it is.
void MantemLinhasExibidas(TMemo &memo, int maximo);

} // namespace kolva::printing
