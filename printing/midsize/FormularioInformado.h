#pragma once
#include <stdexcept>

namespace kolva::printing::medio {

// The form a print export hands over; refuses a missing one.
template <typename Form>
Form &FormularioInformado(Form **variavel)
{
    if (!variavel || !*variavel)
        throw std::invalid_argument("Formulário de impressão não informado.");
    return **variavel;
}

} // namespace kolva::printing::medio
