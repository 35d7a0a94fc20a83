// The Quorlin transit guide: one document per invoice of the orders selected
// in the host's grid (its own item query, a new page at every invoice),
// fifteen items a page from line 12, the footer on lines 27 to 39; the
// observation is the memo followed by " X" pairs, ten memo lines of which at
// most five pieces are printed under "OBS:".
#include "printing/midsize/ConsultaNotas.h"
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

constexpr int Pedaco = 126;
constexpr int PrimeiroAlemDosPedacos = 631; // five pieces of 126

// The memo's lines under "OBS:": the memo padded with " X" pairs and kept to
// its first ten lines (on the print's copy: the operator's text comes back
// when the print ends); each line advances a line of the page, the first five
// carry a piece of 126 characters of the padded text.
void observacao(Impressao &p)
{
    TMemo &memo = p.form->Memo1();
    if (!memo.Text().isEmpty())
        memo.setText(Apara(memo.Text()) + core::RepeteTexto(QStringLiteral(" X"), 2016));
    MantemLinhasExibidas(memo, 10);

    const QString texto = memo.Text();
    const qsizetype linhas = memo.LinhasExibidas().size();
    int posicao = 1;
    for (qsizetype i = 0; i < linhas; ++i) {
        if (p.paginaCheia())
            QuebraPagina(p, *p.layout, Rodape::Observacao);
        if (i == 0 || p.C == p.F)
            p.imprime(p.C, 5, QStringLiteral("OBS:"));
        if (posicao < PrimeiroAlemDosPedacos)
            p.imprime(p.C, 9, p.substituiQuebraLinha(Apara(texto.mid(posicao - 1, Pedaco))), FlagsData);
        posicao += Pedaco;
        ++p.C;
    }
}

Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.primeiraLinha = 12;
    l.linhasPorPagina = 15;
    l.quebraPorNota = true;
    l.regua = Regua{74, 5};

    l.itens = {
        {0, 5, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 96, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }},
        {0, 115, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
    const auto temOrigem = [](const Impressao &p) { return !p.campo("ESTABELECIMENTO_ORIGEM").isEmpty(); };
    l.rodape = {
        {27, 18, NotaDoRodape},
        {27, 58, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {27, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {27, 96, [](const Impressao &p) { return CelulaQuantidade(p.totalQuantidade); }},
        {27, 122, Temperatura},
        {29, 28, [](const Impressao &p) { return p.campo("PONTO_EMBARQUE"); }},
        {29, 84, [](const Impressao &p) { return p.remetente; }},
        {31, 28, [](const Impressao &) { return QStringLiteral("CARIMBO OFICIAL"); }},
        {31, 84, [](const Impressao &p) { return p.consignatario; }},
        {32, 35, [](const Impressao &p) { return p.campo("ESTABELECIMENTO_ORIGEM"); }, FlagsCorpo, temOrigem},
        {32, 35, [](const Impressao &p) { return QStringLiteral("S.I.F ") + p.campo("SIF"); }, FlagsCorpo,
         [temOrigem](const Impressao &p) { return !temOrigem(p); }},
        {32, 86, [](const Impressao &p) { return p.embarcador; }},
        {34, 33, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }},
        {34, 84, [](const Impressao &p) { return p.campo("DESTINO"); }},
        {35, 35, HoraLacre},
        {35, 84, [](const Impressao &p) { return p.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + p.campo("SIF"); }},
        {37, 74, Vias},
    };
    CelulasData(l.rodape, 39, 98, 110, 128, [](const Impressao &) { return rtl::Clock::today(); }, true);

    l.preparaDados = [](Impressao &p) {
        ListaPedidosSelecionados(*p.form);
        SubstituiSqlRelatorio(*p.form, SqlItensNotas(false));
    };
    l.inicio = [](Impressao &p) {
        p.consignatario = p.campo("CONSIGNATARIO");
        RegraRemetenteCidade(p, p.campo("REMETENTE"), p.campo("EMBARCADOR"));
    };
    l.observacaoPropria = observacao;
    return l;
}

} // namespace

void ImprimeGuiaTransitoQuorlin(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
