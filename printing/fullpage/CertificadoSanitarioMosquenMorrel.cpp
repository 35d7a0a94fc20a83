#include "printing/fullpage/FluxoPaginaInteira.h"
#include "printing/fullpage/PaginaInteira.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

// A few cells move three columns right in some footer blocks: the consignee
// ("DIVERSOS" or the resolved one) in the final block of the inedible page,
// the destination ("DIVERSOS" or the row's) in the final block of the edible
// page, and the seal in that block and in the inedible page's item-loop
// breaks.
Posicao posicao(const Impressao &p, Rodape tipo, Campo campo, Posicao pos)
{
    const bool final = tipo == Rodape::Final;
    switch (campo) {
    case Consignatario:
        if (final && !p.comestivel() && p.form.edit_consignatario().Text().isEmpty())
            pos.coluna = 115;
        break;
    case Destino:
        if (final && p.comestivel() && p.form.edit_destino().Text().isEmpty())
            pos.coluna = 115;
        break;
    case Lacre:
        if ((final && p.comestivel()) || (tipo == Rodape::QuebraItens && !p.comestivel()))
            pos.coluna = 115;
        break;
    default:
        break;
    }
    return pos;
}

Layout criaLayout()
{
    Layout l;
    l.nome = "Certificado Sanitário Mosquen Morrel";
    l.programa = 6111;
    l.passes = MesmaGeometria({20, 16, 8, 77, 100, 130,
        {{{38, 30}, {38, 60}, {38, 77}, {38, 100}, {38, 132}, {40, 37}, {40, 110}, {42, 37}, {42, 112}, {44, 40},
          {44, 112}, {46, 34}, {46, 112}, {48, 49}, {48, 112}, {50, 90}, {53, 64}, {53, 101}, {53, 117}, {53, 150}}}});
    l.passes[int(Passe::NaoComestivel)].rodape[Temperatura] = {38, 130};
    l.passes[int(Passe::NaoComestivel)].rodape[Local] = {53, 62};
    l.corteConsignatario = 36;
    l.horaLacreVazia = QStringLiteral("XXXXXX");
    l.anoQuatroDigitos = false;
    l.posicao = posicao;
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioMosquenMorrel(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
