// The Brandol transit guide: nineteen items a page from line 19 with the
// volumes and packages of the rows, the consignment block in its own pitch,
// "DIVERSOS" when the form decided so, the company's billing date when no
// issue date is given; the "DIVERSOS" decision is cleared at the end.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

constexpr uint16_t FlagsConsignacao = print::FontFlag::Pitch20;

// The flag is read from the form each time a cell prints, so consignee and destination switch to
// "DIVERSOS" together. The fallback text is an argument and is worked out even when the flag is
// set.
QString seDiversos(const Impressao &p, const QString &senao)
{
    return p.form->ImprimeDiversos ? QStringLiteral("DIVERSOS") : senao;
}

// None of the lambdas keeps anything of a particular print: each receives the Impressao when it is
// called. That is what lets one layout serve every print, so keep print data out of the captures.
Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.fontePadrao = 3;
    l.linhasPagina = 68;
    l.configuracaoExtra = 1;
    l.primeiraLinha = 19;
    l.linhasPorPagina = 19;
    // The same field fills the item cell in column 95; change both names together.
    l.campoQuantidade = "NUMERO_VOLUMES";
    l.regua = Regua{78, 2};
    l.observacao.tipo = TipoObservacao::LinhasMemo;
    l.observacao.largura = 74;
    l.observacao.colunaRotulo = 4;
    l.observacao.coluna = 8;

    l.itens = {
        {0, 4, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 73, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 95, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("NUMERO_VOLUMES")); }},
        {0, 115, [](const Impressao &p) { return p.campo("EMBALAGEM"); }},
    };
    const auto consignacao = [](int linha, int coluna, Texto texto, Condicao condicao = {}) {
        return Celula{linha, coluna, std::move(texto), FlagsConsignacao, std::move(condicao)};
    };
    l.rodape = {
        {39, 19, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {39, 56, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {39, 73, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {39, 95, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10); }},
        consignacao(42, 23, [](const Impressao &p) { return p.campo("PONTO_EMBARQUE"); }),
        consignacao(42, 84, [](const Impressao &p) { return p.remetente; }),
        consignacao(44, 23, [](const Impressao &) { return QStringLiteral("BRANDOL"); }),
        consignacao(44, 88, [](const Impressao &p) { return seDiversos(p, p.consignatario); }),
        consignacao(46, 33, [](const Impressao &) { return QStringLiteral("S.I.F.: 4872"); }),
        consignacao(46, 88, [](const Impressao &p) { return p.embarcador; }),
        consignacao(48, 26, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }),
        consignacao(48, 84, [](const Impressao &p) { return seDiversos(p, p.campo("DESTINO")); }),
        consignacao(50, 23, HoraLacre, TemHoraLacre),
        consignacao(50, 84, [](const Impressao &p) { return p.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + p.campo("SIF"); },
                    [](const Impressao &p) { return !p.campo("NUMERO_LACRE").isEmpty(); }),
        {51, 71, Vias},
        {54, 66, [](const Impressao &p) { return p.campo("CIDADE").left(20); }},
    };
    // Must follow the assignment of l.rodape above, which replaces the whole list and would drop
    // date cells added earlier.
    CelulasData(l.rodape, 54, 97, 107, 127, [](const Impressao &p) { return p.dataEmissao; }, true, FlagsCorpo);

    // Fills the consignee, sender, shipper and date that the footer lambdas read from p, so it has
    // to run before a footer is printed.
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        p.consignatario = Preenchido(f.edit_consignatario().Text(), p.campo("CONSIGNATARIO"));
        p.remetente = Preenchido(f.edit_remetente().Text(), p.campo("REMETENTE"));
        p.embarcador = Preenchido(f.edit_embarcador().Text(), p.campo("EMBARCADOR"));
        if (const auto data = DataDoEdit(f.edit_data_emissao())) {
            p.dataEmissao = *data;
        } else {
            // Asked only when the edit yields no date. Any answer other than Data, a failure
            // included, falls back to today.
            const DataFaturamento d = BuscaDataFaturamento(p.itens().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
            p.dataEmissao = d.resposta == DataFaturamento::Resposta::Data ? d.data : rtl::Clock::today();
        }
        // The order observation joins the memo while the guide prints.
        const QString obs = p.campo("OBSERVACAO_CERTIFICADO");
        // The outer Apara works on the joined text, so an empty memo does not leave the joining
        // space in front of the observation.
        if (!Apara(obs).isEmpty())
            f.Memo1().setText(Apara(f.Memo1().Text() + u' ' + obs));
    };
    l.fim = [](Impressao &p) {
        // The next print decides "DIVERSOS" afresh.
        p.form->DiversosVerificado = false;
        // seDiversos needs this flag while the footer prints, so it is cleared here and not in
        // inicio. Left set, it could carry "DIVERSOS" into a later guide.
        p.form->ImprimeDiversos = false;
    };
    return l;
}

} // namespace

void ImprimeGuiaTransitoBrandol(TF_CertificadoInspecao **Form)
{
    // Built on the first call and reused afterwards. A missing form makes FormularioInformado
    // throw before Imprime is entered.
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
