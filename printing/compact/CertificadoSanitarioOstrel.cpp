// The Ostrel sanitary certificate: ten rows a page from line 12 on the ruler
// flow, "CONTINUA..." on the last item line at a page break, "FINALIZADO   "
// there after a long list, up to three 126-character pieces of the memo, and
// the host form's certificate block on every page. Every column moves 10 to
// the left under the billing method METODO_C (decided once at the start).
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

namespace kolva::printing {

using namespace compacto;

namespace {

LayoutRegua criaLayout()
{
    LayoutRegua l;
    l.primeiraLinha = 12;
    l.linhasItens = 10;
    l.colunaBase = [](const Impressao &) { return metodoC() ? -10 : 0; };
    l.itens = {
        celula(0, 20, [](const Impressao &p) { return p.campo("DESCRICAO"); }),
        celula(0, 98, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }),
        celula(0, 117,
               [](const Impressao &p) { return CelulaNumero(p.campoNumero("QUANTIDADE"), QStringLiteral(",0.00"), 12); }),
        celula(0, 137, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }),
    };
    l.consignatarioImpresso = [](const Impressao &p) { return p.primeiroConsignatario; };
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    l.rodape = [](Impressao &p) { p.form.ImprimeRodapeCertificadoOstrel(); };
    l.colunaContinua = 140;
    l.colunaFinalizado = 140;
    l.colunaRegua = 15;
    l.larguraRegua = 89;
    l.observacao = ObservacaoRegua::PedacosMemo;
    l.colunaObservacao = 15;
    return l;
}

} // namespace

const LayoutRegua &LayoutCertificadoSanitarioOstrel()
{
    static const LayoutRegua layout = criaLayout();
    return layout;
}

void ImprimeCertificadoSanitarioOstrel(TF_CertificadoInspecao **Form)
{
    ImprimeRegua(FormularioDoHost(Form), LayoutCertificadoSanitarioOstrel());
}

} // namespace kolva::printing
