#include "printing/fullpage/FluxoPaginaInteira.h"
#include "printing/fullpage/PaginaInteira.h"

#include "platform/rtl/Clock.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

// The page-break footers of the edible pass follow the company's switch;
// its closing footer and every footer of the inedible pass show the issue
// date.
QDate dataRodape(const Impressao &p, Rodape tipo)
{
    if (p.comestivel() && tipo != Rodape::Final && !p.imprimeDadosCertificado())
        return rtl::Clock::today();
    return p.emissao;
}

Layout criaLayout()
{
    Layout l;
    l.nome = "Certificado Sanitário Pelmira";
    l.programa = 8165;
    l.passes[int(Passe::Comestivel)] = {20, 16, 8, 80, 103, 122,
        {{{37, 30}, {37, 60}, {37, 80}, {37, 103}, {37, 122}, {40, 37}, {40, 106}, {41, 37}, {41, 110}, {43, 49},
          {43, 110}, {44, 36}, {44, 106}, {44, 49}, {45, 106}, {47, 88}, {53, 64}, {53, 101}, {53, 115}, {53, 150}}}};
    // The temperature shares line 39 with the shipping point and the sender.
    l.passes[int(Passe::NaoComestivel)] = {24, 11, 8, 78, 100, 119,
        {{{36, 30}, {36, 60}, {36, 78}, {36, 100}, {39, 120}, {39, 37}, {39, 106}, {41, 37}, {41, 106}, {43, 49},
          {43, 106}, {45, 36}, {45, 106}, {45, 49}, {47, 110}, {50, 88}, {53, 52}, {53, 86}, {53, 105}, {53, 140}}}};
    l.campoPlacas = "PLACA_VEICULO";
    l.emissaoVazia = EmissaoVazia::PrimeiraLinha;
    l.aparaMemo = false;
    l.usaEdtSif = false;
    l.remetenteFixo = QStringLiteral("FRIGORIFICO PELMIRA LTDA");
    // 57 lines of 155 columns at 20 characters an inch, once the order has products.
    l.pagina = ConfiguracaoPagina{57, 155, 1, 4, false};
    l.dataRodape = dataRodape;
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioPelmira(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
