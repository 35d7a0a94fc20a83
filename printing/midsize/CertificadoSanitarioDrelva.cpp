// The Drelva sanitary certificate: twelve items a page from line 11, the
// totals in every footer, up to three observation lines of the memo after
// the ruler, today's date; sender and shipper by the plant-city rule.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "platform/rtl/Clock.h"

namespace kolva::printing {

using namespace medio;

namespace {

Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.primeiraLinha = 11;
    l.linhasPorPagina = 12;
    l.continua = Continua{Continua::Linha::UltimoItem, 0, 124};
    l.regua = Regua{73, 9};
    l.observacao.tipo = TipoObservacao::Fixa;
    l.observacao.largura = 126;
    l.observacao.coluna = 9;
    // The length test uses the trimmed memo, the pieces are cut from it as it is.
    l.observacao.texto = [](const Impressao &p) { return p.form->Memo1().Text(); };

    l.itens = {
        {0, 9, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 97, [](const Impressao &p) { return CelulaNumero(p.campoNumero("QUANTIDADE"), QStringLiteral(",0.00"), 10); }},
        {0, 110, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
    l.rodape = {
        {24, 22, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {24, 52, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {24, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {24, 97, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10); }},
        {24, 116, Temperatura},
        {26, 86, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtRemetente, p.remetente); }},
        {27, 86, [](const Impressao &p) { return p.consignatario; }},
        {28, 86, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtEmbarcador, p.embarcador); }},
        {29, 29, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }},
        {29, 86, [](const Impressao &p) { return p.campo("DESTINO"); }},
        {30, 30, HoraLacre},
        {30, 86, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }},
        {31, 61, Vias},
    };
    CelulasData(l.rodape, 34, 76, 86, 126, [](const Impressao &) { return rtl::Clock::today(); }, false);

    l.inicio = [](Impressao &p) {
        p.consignatario = p.campo("CONSIGNATARIO");
        RegraRemetenteCidade(p, p.campo("REMETENTE"), p.campo("EMBARCADOR"));
    };
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioDrelva(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
