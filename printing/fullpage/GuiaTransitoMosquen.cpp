#include "printing/fullpage/GuiaTransito.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

Layout criaLayout()
{
    Layout l;
    l.nome = "Guia de Trânsito Mosquen";
    // Footer fields in block order: notes, series, weight and quantity totals,
    // temperature, shipping point, sender, brand, consignee, origin, shipper,
    // plates, destination, sealing time, seal, copies, place, day, month, year.
    l.passes[int(Passe::Comestivel)] = {17, 18, 8, 80, 103, 122,
        {{{36, 30}, {36, 60}, {36, 80}, {36, 103}, {36, 122}, {38, 37}, {38, 107}, {40, 37}, {40, 107}, {42, 49},
          {42, 107}, {44, 37}, {44, 107}, {47, 49}, {47, 107}, {49, 104}, {51, 64}, {51, 101}, {51, 115}, {51, 150}}}};
    l.passes[int(Passe::NaoComestivel)] = {17, 17, 8, 80, 103, 122,
        {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 107}, {39, 37}, {39, 107}, {42, 49},
          {42, 107}, {44, 36}, {44, 107}, {46, 49}, {46, 107}, {48, 104}, {50, 64}, {50, 101}, {50, 115}, {50, 150}}}};
    l.posicao = AnoDoFechamentoComestivel;
    return l;
}

} // namespace

void ImprimeGuiaTransitoMosquen(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
