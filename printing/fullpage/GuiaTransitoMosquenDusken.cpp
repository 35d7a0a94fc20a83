/*
 * Prints one transit guide by running a constant record, built on the first call, through the
 * shared flow; the passes share one geometry, so only the year hook tells them apart.
 */
#include "printing/fullpage/GuiaTransito.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

Layout criaLayout()
{
    Layout l;
    l.nome = "Guia de Trânsito Mosquen Dusken";
    l.programa = 8273;
    l.programaTipoProduto = 8273;
    l.passes = MesmaGeometria({16, 18, 8, 80, 103, 122,
        {{{35, 30}, {35, 60}, {35, 80}, {35, 103}, {35, 122}, {37, 37}, {37, 106}, {39, 37}, {39, 106}, {41, 49},
          {41, 106}, {43, 36}, {43, 106}, {45, 49}, {45, 106}, {47, 99}, {50, 64}, {50, 101}, {50, 115}, {50, 150}}}});
    l.posicao = AnoDoFechamentoComestivel;
    return l;
}

} // namespace

void ImprimeGuiaTransitoMosquenDusken(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
