#include "printing/fullpage/FluxoPaginaInteira.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

Layout criaLayout()
{
    Layout l;
    l.nome = "Certificado Sanitário Mosquen";
    l.programa = 6111;
    // Footer fields in block order: notes, series, weight and quantity totals,
    // temperature, shipping point, sender, brand, consignee, origin, shipper,
    // plates, destination, sealing time, seal, copies, place, day, month, year.
    l.passes[int(Passe::Comestivel)] = {16, 18, 8, 80, 103, 122,
        {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 106}, {39, 37}, {39, 106}, {41, 49},
          {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106}, {47, 99}, {50, 64}, {50, 101}, {50, 115}, {50, 150}}}};
    l.passes[int(Passe::NaoComestivel)] = {19, 14, 8, 78, 100, 119,
        {{{34, 30}, {34, 60}, {34, 78}, {34, 100}, {34, 120}, {36, 37}, {36, 106}, {38, 37}, {38, 106}, {40, 49},
          {40, 106}, {42, 36}, {42, 106}, {45, 49}, {45, 106}, {47, 95}, {49, 62}, {49, 101}, {49, 115}, {49, 150}}}};
    l.emissaoVazia = EmissaoVazia::PrimeiraLinha;
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioMosquen(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
