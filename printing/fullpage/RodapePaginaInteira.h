#pragma once
// The footer block of the full-page flow: twenty fields at the positions of
// the pass, printed in field order at the end of every page.
#include "printing/fullpage/FluxoPaginaInteira.h"

namespace kolva::printing::paginainteira {

// The text of a footer field, or std::nullopt when the field is not printed
// (temperature "0", copies 0 or less, no sealing time).
std::optional<QString> TextoRodape(const Impressao &p, Rodape tipo, Campo campo);

// Prints the block with the page totals and the report's current row.
void ImprimeRodape(const Impressao &p, Rodape tipo);

} // namespace kolva::printing::paginainteira
