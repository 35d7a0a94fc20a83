#include "printing/fullpage/FluxoPaginaInteira.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

Layout criaLayout()
{
    Layout l;
    l.nome = "Guia de Trânsito Kelvado";
    // The coordinates carry the form's column shift of -7. The date line
    // falls on line 49 of the 48-line page and prints there as it is.
    l.passes = MesmaGeometria({17, 14, 1, 68, 86, 108,
        {{{33, 18}, {33, 41}, {33, 68}, {33, 86}, {33, 115}, {36, 22}, {36, 83}, {38, 22}, {38, 83}, {40, 32},
          {40, 83}, {42, 25}, {42, 83}, {44, 42}, {44, 83}, {46, 81}, {49, 33}, {49, 73}, {49, 83}, {49, 123}}}});
    l.larguraObservacao = 131;
    l.emissaoVazia = EmissaoVazia::PrimeiraLinha;
    // 48 lines of 136 columns at 17 characters an inch, set before anything else.
    l.pagina = ConfiguracaoPagina{48, 136, 1, 3, true};
    return l;
}

} // namespace

void ImprimeGuiaTransitoKelvado(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
