/*
 * Prints the Corvesa sanitary certificate from a table with separate geometry for the edible and
 * the inedible pass. The table is built once and handed to ImprimeMembro, together with two
 * callbacks that choose the shipper and the footer date from the print in progress.
 */
#include "printing/fullpage/FluxoPaginaInteira.h"
#include "printing/fullpage/PaginaInteira.h"

#include "platform/rtl/Clock.h"

namespace kolva::printing {

using namespace paginainteira;

namespace {

// In the inedible pass two companies ship under a fixed name.
std::optional<QString> embarcador(const Impressao &p)
{
    if (p.comestivel())
        return std::nullopt;
    // The company is read from the row as a double; comparing it with == is exact for small whole
    // codes. Other companies get nullopt, meaning no fixed name, as does the whole edible pass.
    const double empresa = p.numero("CODIGO_EMPRESA");
    if (empresa == 2)
        return QStringLiteral("FRIGORIFICO VARNOTH S/A");
    if (empresa == 6)
        return QStringLiteral("IND. COM. ALIM. QUELMAR LTDA");
    return std::nullopt;
}

// The issue date when the company prints its certificate data, else today.
QDate dataRodape(const Impressao &p, Rodape)
{
    // The footer kind is ignored, so page breaks and the final block carry the same date.
    return p.imprimeDadosCertificado() ? p.emissao : rtl::Clock::today();
}

Layout criaLayout()
{
    Layout l;
    l.nome = "Certificado Sanitário Corvesa";
    l.programa = 8159;
    // The coordinates carry the form's column shift of 4.
    l.passes[int(Passe::Comestivel)] = {18, 16, 12, 84, 107, 126,
        {{{35, 34}, {35, 64}, {35, 84}, {35, 107}, {35, 126}, {37, 41}, {37, 110}, {39, 41}, {39, 110}, {41, 53},
          {41, 110}, {43, 40}, {43, 110}, {45, 53}, {45, 110}, {47, 103}, {49, 57}, {49, 96}, {49, 112}, {49, 146}}}};
    l.passes[int(Passe::NaoComestivel)] = {18, 14, 12, 82, 104, 123,
        {{{34, 34}, {34, 64}, {34, 82}, {34, 104}, {34, 124}, {36, 41}, {36, 110}, {38, 41}, {38, 110}, {40, 53},
          {40, 110}, {42, 40}, {42, 110}, {45, 53}, {45, 110}, {47, 99}, {49, 66}, {49, 105}, {49, 119}, {49, 154}}}};
    l.emissaoVazia = EmissaoVazia::PrimeiraLinha;
    l.aparaMemo = false;
    l.embarcador = embarcador;
    l.dataRodape = dataRodape;
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioCorvesa(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    ImprimeMembro(Form, layout);
}

} // namespace kolva::printing
