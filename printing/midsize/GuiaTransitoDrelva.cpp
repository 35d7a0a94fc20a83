// The Drelva transit guide: one row per product of the listed orders (its
// own report query), fifteen a page from line 12; the observation, opened by
// a line of "*", fills the foot of every page's item area and the last
// page's free lines end in "X".
#include "printing/midsize/ConsultaNotas.h"
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

// The star line, the padding, the cutting and the line count all use this width. Since the stars
// fill exactly one line, "Obs:" opens the second one.
constexpr int Largura = 126;

// The observation text: a line of "*", then "Obs:" and the memo.
void preparaObservacao(Impressao &p)
{
    // Also called again after each printed block, because linhaObservacao eats the text. An empty
    // memo gives a count of 0 although the stars and "Obs:" are still stored; aposItem relies on
    // that 0 to do nothing.
    const QString memo = Apara(p.form->Memo1().Text());
    p.observacao = core::RepeteTexto(QStringLiteral("*"), Largura) + QStringLiteral("Obs:") + memo;
    // Division rounded up: a memo of 100 characters makes 126 + 4 + 100 = 230, and (230 + 125) /
    // 126 gives 2 lines.
    p.linhasObservacao = memo.isEmpty() ? 0 : int((p.observacao.size() + Largura - 1) / Largura);
}

// One observation line: the next 126 characters, the last ones filled up
// with "X".
void linhaObservacao(Impressao &p)
{
    // Of those 230 characters the second call finds 104 and adds 22 "X". An already empty text
    // becomes a full line of "X", which observacaoPropria uses to fill free lines.
    if (p.observacao.size() < Largura)
        p.observacao += core::RepeteTexto(QStringLiteral("X"), Largura - int(p.observacao.size()));
    p.imprime(p.C, 5, p.substituiQuebraLinha(Apara(p.observacao.left(Largura))));
    // After the padding at least 126 characters are there, so the last piece leaves an empty
    // string and a loop on the size comes to an end.
    p.observacao.remove(0, Largura);
    ++p.C;
}

bool memoVazio(const Impressao &p) { return Apara(p.form->Memo1().Text()).isEmpty(); }

Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.primeiraLinha = 12;
    l.linhasPorPagina = 15;

    l.itens = {
        {0, 5, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 96, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }},
        {0, 115, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
    l.rodape = {
        {27, 18, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {27, 58, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {27, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {27, 96, [](const Impressao &p) { return CelulaQuantidade(p.totalQuantidade); }},
        {27, 122, Temperatura},
        {29, 28, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtPontoEmbarque, p.campo("PONTO_EMBARQUE")); }},
        {29, 84, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtRemetente, p.remetente); }},
        {31, 28, [](const Impressao &) { return QStringLiteral("CARIMBO OFICIAL"); }},
        {31, 84, [](const Impressao &p) { return p.consignatario; }},
        {32, 35, [](const Impressao &p) {
             // Without an establishment the fallback is built from the inspection number: SIF "12"
             // gives "S.I.F 12".
             const QString origem = p.campo("ESTABELECIMENTO_ORIGEM");
             return Desdobramento(p, &TF_CertificadoInspecao::edtEstabelecimentoOrigem,
                                  !origem.isEmpty() ? origem : QStringLiteral("S.I.F ") + p.campo("SIF"));
         }},
        {32, 86, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtEmbarcador, p.embarcador); }},
        {34, 33, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }},
        {34, 84, [](const Impressao &p) { return p.campo("DESTINO"); }},
        {35, 35, HoraLacre},
        {35, 84, [](const Impressao &p) { return p.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + p.campo("SIF"); }},
        {37, 74, Vias, FlagsCorpo, [](const Impressao &p) { return p.form->edVias().Value() > 0; }},
        {39, 72, [](const Impressao &p) { return p.campo("CIDADE"); }},
    };
    CelulasData(l.rodape, 39, 98, 110, 128, [](const Impressao &p) { return p.dataEmissao; }, true);

    // Sets the text and line count that aposItem compares after each item, and puts this guide's
    // own query in place of the report's.
    l.preparaDados = [](Impressao &p) {
        preparaObservacao(p);
        SubstituiSqlRelatorio(*p.form, SqlProdutosPedidos());
    };
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        p.consignatario = Preenchido(f.edit_consignatario().Text(), p.campo("CONSIGNATARIO"));
        p.dataEmissao = DataDoEdit(f.edit_data_emissao()).value_or(rtl::Clock::today());
        // The sender and shipper go through this rule instead of being assigned here, while the
        // footer reads them as p.remetente and p.embarcador.
        RegraRemetenteCidade(p, Preenchido(f.edit_remetente().Text(), p.campo("REMETENTE")),
                             Preenchido(f.edit_embarcador().Text(), p.campo("EMBARCADOR")));
    };
    // The observation block fills the last lines of the item area; the next
    // item opens a new page.
    l.aposItem = [](Impressao &p) {
        // With N at 15 and two observation lines this holds when C - F is 13; the two lines
        // printed then raise C by two, and C - F equals N. The test is an equality, so it relies
        // on C rising one step at a time.
        if (p.linhasObservacao <= 0 || p.C - p.F != p.N - p.linhasObservacao)
            return;
        while (p.observacao.size() > 1)
            linhaObservacao(p);
        // The loop has used up the text, so it is rebuilt for the block of the next page.
        preparaObservacao(p);
    };
    l.fechamento = [](Impressao &p) {
        // Only for a guide without observation: one line of 74 asterisks closes the items,
        // provided the page has room and C has moved away from F.
        if (memoVazio(p) && !p.paginaCheia() && p.C != p.F) {
            p.imprime(p.C, 5, core::RepeteCaractere(u'*', 74), FlagsData);
            ++p.C;
        }
    };
    // linhaObservacao never changes the memo, so what ends this loop is the page filling up as C
    // rises. Once the text is used up, the remaining lines are all "X".
    l.observacaoPropria = [](Impressao &p) {
        while (Apara(p.form->Memo1().Text()).size() >= 2 && !p.paginaCheia())
            linhaObservacao(p);
    };
    return l;
}

} // namespace

void ImprimeGuiaTransitoDrelva(TF_CertificadoInspecao **Form)
{
    // One layout for all prints; the text and counters that change live in the Impressao, not
    // here.
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
