// The Sandrel sanitary certificate: a page of its own size (44 lines of 94
// columns), ten items from line 12, most texts without font, no totals,
// "DIVERSOS" when the form decided so, and the company's billing date when
// no issue date is given.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

// Stands in for the consignee and the destination. The flag is read while printing, since the
// layout itself is built once and shared by later calls.
QString seDiversos(const Impressao &p, const QString &senao)
{
    return p.form->ImprimeDiversos ? QStringLiteral("DIVERSOS") : senao;
}

Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint1;
    l.linhasPagina = 44;
    l.colunasPagina = 94;
    l.fontePadrao = 1;
    l.primeiraLinha = 12;
    l.linhasPorPagina = 10;
    l.continua = Continua{Continua::Linha::AposUltimoItem, 0, 4, true};
    // 90 characters from column 3 end at column 92, inside the 94 of the page; the observation, 86
    // from column 4, ends at column 89.
    l.regua = Regua{90, 3, 0, true};
    // False only when the item area is full and there is no observation.
    l.fechaItens = [](const Impressao &p) { return !p.observacao.isEmpty() || !p.paginaCheia(); };
    l.observacao.tipo = TipoObservacao::Fixa;
    l.observacao.largura = 86;
    l.observacao.coluna = 4;
    l.observacao.semFonte = true;
    l.observacao.texto = [](const Impressao &p) { return p.observacao; };

    // The description is cut to 50 characters so that, from column 4, it ends at column 53, before
    // the weight at 55.
    l.itens = {
        {0, 4, [](const Impressao &p) { return p.campo("DESCRICAO").left(50); }},
        {0, 55, [](const Impressao &p) { return CelulaNumero(p.campoNumero("PESO"), QStringLiteral(",0.000"), 10); }, 0, {}, true},
        {0, 66, [](const Impressao &p) { return CelulaNumero(p.campoNumero("QUANTIDADE"), QStringLiteral(",0.00"), 7); }, 0, {}, true},
        {0, 78, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }, 0, {}, true},
    };
    // Builds a footer cell with the same trailing true that the item cells spell out. The
    // condition may be omitted; the cell for PONTO_EMBARQUE is written directly because it does
    // not take that flag.
    const auto semFonte = [](int linha, int coluna, Texto texto, Condicao condicao = {}) {
        return Celula{linha, coluna, std::move(texto), 0, std::move(condicao), true};
    };
    // Two cells carry a condition: the sealing time, and the number of copies, which is left blank
    // at zero.
    l.rodape = {
        semFonte(24, 12, [](const Impressao &p) { return p.campo("NOTAS"); }),
        semFonte(24, 45, [](const Impressao &p) { return p.form->edSerie().Text(); }),
        semFonte(24, 75, Temperatura),
        semFonte(26, 18, [](const Impressao &p) { return p.remetente; }),
        semFonte(26, 56, [](const Impressao &p) { return seDiversos(p, p.consignatario); }),
        semFonte(27, 17, [](const Impressao &p) { return QStringLiteral("SANDREL - SIF ") + p.campo("SIF"); }),
        semFonte(28, 23, [](const Impressao &) { return QStringLiteral("SANDREL"); }),
        semFonte(28, 56, [](const Impressao &p) { return p.form->Q_Empresa().fieldByName(QStringLiteral("NOME_EMPRESA")).asString(); }),
        semFonte(29, 18, [](const Impressao &p) { return p.campo("PLACA_VEICULO"); }),
        semFonte(29, 53, [](const Impressao &p) { return seDiversos(p, p.campo("DESTINO")); }),
        semFonte(30, 24, HoraLacre, TemHoraLacre),
        semFonte(31, 13, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }),
        semFonte(32, 55, [](const Impressao &p) { return TextoExibido(p.form->edVias()); },
                 [](const Impressao &p) { return p.form->edVias().Value() > 0; }),
        {34, 47, [](const Impressao &p) { return p.campo("PONTO_EMBARQUE").left(21); }},
    };
    CelulasData(l.rodape, 34, 66, 71, 89, [](const Impressao &p) { return p.dataEmissao; }, false, 0, true);

    // Fills the fields of p that the footer, fechaItens and the observation read later, so it has
    // to run before them.
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        // A typed date wins, and the billing date is then not looked up at all.
        if (const auto data = DataDoEdit(f.edit_data_emissao())) {
            p.dataEmissao = *data;
        } else {
            // The billing date; today when the function gives none or fails.
            const DataFaturamento d = BuscaDataFaturamento(p.itens().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
            p.dataEmissao = d.resposta == DataFaturamento::Resposta::Data ? d.data : rtl::Clock::today();
        }
        p.remetente = Preenchido(f.edit_remetente().Text(), p.campo("REMETENTE"));
        p.consignatario = Preenchido(f.edit_consignatario().Text(), p.campo("CONSIGNATARIO"));
        // The space keeps the two texts apart: "A" and "B" give "A B". With both empty only that
        // space is left, and trimming it is what lets fechaItens see an empty observation.
        p.observacao = Apara(f.Memo1().Text() + u' '
                             + f.Q_Pedidos().fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).asString());
    };
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioSandrel(TF_CertificadoInspecao **Form)
{
    // Built on the first call and reused by later ones, so the layout must hold nothing taken from
    // a particular form; its functions get that from the Impressao passed to them.
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
