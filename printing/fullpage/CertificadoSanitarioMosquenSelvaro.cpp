/*
 * Prints one sanitary certificate: a record of constants, built on the first call and kept for
 * later ones, goes through ImprimeMembro to the shared flow.
 */
#include "printing/fullpage/FluxoPaginaInteira.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

Layout criaLayout()
{
    Layout l;
    l.nome = "Certificado Sanitário Mosquen Selvaro";
    l.programa = 6111;
    // One geometry for both passes but for the place of the date line.
    l.passes = MesmaGeometria({17, 12, 8, 85, 106, 130,
        {{{29, 30}, {29, 60}, {29, 85}, {29, 106}, {29, 132}, {33, 37}, {33, 106}, {35, 37}, {35, 106}, {37, 40},
          {37, 106}, {39, 34}, {39, 106}, {41, 49}, {41, 106}, {43, 85}, {47, 64}, {47, 101}, {47, 117}, {47, 150}}}});
    // Inedible prints start the place two columns further left, 62 instead of 64. This must follow
    // the assignment above, which fills both passes.
    l.passes[int(Passe::NaoComestivel)].rodape[Local] = {47, 62};
    l.campoPlacas = "PLACA_VEICULO";
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioMosquenSelvaro(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
