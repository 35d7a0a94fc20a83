/*
 * Prints one transit guide by passing a constant record, built on the first call, to the shared
 * flow, with a hook that may move the year.
 */
#include "printing/fullpage/GuiaTransito.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

Layout criaLayout()
{
    Layout l;
    l.nome = "Guia de Trânsito Mosquen Selvaro";
    // One geometry for both passes but for the plates.
    const Geometria g = {17, 12, 8, 85, 106, 130,
        {{{29, 30}, {29, 60}, {29, 85}, {29, 106}, {29, 132}, {33, 37}, {33, 107}, {35, 37}, {35, 107}, {37, 40},
          {37, 107}, {39, 34}, {39, 107}, {41, 49}, {41, 107}, {43, 85}, {47, 64}, {47, 101}, {47, 117}, {47, 150}}}};
    l.passes = MesmaGeometria(g);
    // Moves the plates from column 34 to 37; set after the copy, which would overwrite it.
    l.passes[int(Passe::NaoComestivel)].rodape[Placas] = {39, 37};
    l.campoPlacas = "PLACA_VEICULO";
    l.posicao = AnoDoFechamentoComestivel;
    return l;
}

} // namespace

void ImprimeGuiaTransitoMosquenSelvaro(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
