// The DrelvaNorte transit guide: twelve items a page from line 11, the
// memo's text followed by " X" pairs printed as at most eight lines under
// "OBS:", and a footer whose origin establishment moves with the page break
// that prints it.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/MemoExibido.h"
#include "printing/midsize/RegrasComuns.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.primeiraLinha = 11;
    l.linhasPorPagina = 12;
    l.regua = Regua{74, 9};
    l.observacao.tipo = TipoObservacao::LinhasMemo;
    l.observacao.largura = 74;
    l.observacao.colunaRotulo = 9;
    l.observacao.coluna = 13;
    l.observacao.flags = FlagsData;

    l.itens = {
        {0, 9, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 97, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }},
        {0, 110, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
    const auto temOrigem = [](bool noLaco) {
        return [noLaco](const Impressao &p) {
            return (p.rodape == Rodape::Itens) == noLaco && !p.campo("ESTABELECIMENTO_ORIGEM").isEmpty();
        };
    };
    l.rodape = {
        {24, 22, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {24, 52, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {24, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {24, 96, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10); }},
        {24, 116, Temperatura},
        {26, 86, [](const Impressao &p) { return p.campo("REMETENTE"); }},
        {27, 86, [](const Impressao &p) { return p.consignatario; }},
        // A break inside the item loop prints the origin at 24, the others at 30.
        {28, 24, [](const Impressao &p) { return p.campo("ESTABELECIMENTO_ORIGEM"); }, FlagsCorpo, temOrigem(true)},
        {28, 30, [](const Impressao &p) { return p.campo("ESTABELECIMENTO_ORIGEM"); }, FlagsCorpo, temOrigem(false)},
        {28, 86, [](const Impressao &p) { return p.campo("EMBARCADOR"); }},
        {29, 28, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }},
        {29, 86, [](const Impressao &p) { return p.campo("DESTINO"); }},
        {30, 30, HoraLacre},
        {30, 86, [](const Impressao &p) { return p.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + p.campo("SIF"); }},
        {31, 61, Vias},
    };
    CelulasData(l.rodape, 34, 78, 88, 128, [](const Impressao &) { return rtl::Clock::today(); }, false);

    l.inicio = [](Impressao &p) { p.consignatario = p.campo("CONSIGNATARIO"); };
    l.observacaoPropria = [](Impressao &p) {
        // The memo padded with " X" pairs, at most eight of its lines. The
        // operator's text comes back when the print ends.
        TMemo &memo = p.form->Memo1();
        memo.setText(Apara(memo.Text()) + core::RepeteTexto(QStringLiteral(" X"), 584));
        MantemLinhasExibidas(memo, 8);
        ImprimeLinhasMemo(p);
    };
    return l;
}

} // namespace

void ImprimeGuiaTransitoDrelvaNorte(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
