#pragma once
#include "banking/Titulo.h"
#include "banking/forms/FormularioBoleto.h"

namespace kolva::banking::forms {

// The layouts: each fills a freshly created form of its kind from the slip
// (captions, pictures, fonts, positions, visibility, z-order, enabled
// sections and the report title); nothing is printed. A failure leaves the
// form as far as it was filled; the checks and the bank's name come before
// anything is written. The slip changes only in ChaveASBACE (barcode of
// bank 021).

// Standard form: every bank but 104 and 021 (and 399 without registration).
void PreencherBoleto(TslTitulo &titulo, TBoleto &form);
// Unregistered collection of bank 399.
void PreencherBoletoSemRegistro(TslTitulo &titulo, TBoletoSemRegistro &form);
void PreencherBoleto104(TslTitulo &titulo, TBoleto104 &form);
void PreencherBoleto021(TslTitulo &titulo, TBoleto021 &form);

} // namespace kolva::banking::forms
