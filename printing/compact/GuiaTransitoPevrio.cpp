// The Pevrio transit guide: the Pevrio certificate's flow with one geometry
// for every product kind, the transport block and the copies always printed,
// and no company city.
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

namespace kolva::printing {

using namespace compacto;
using F = TF_CertificadoInspecao;

namespace {

// Sets no start hook, so the consignatario, remetente, embarcador and dataDocumento fields of
// Impressao stay empty. The cells below must take their values from the edits, the report or the
// first-row fields instead.
Layout criaLayout()
{
    Layout l;
    l.programa = 8637; // the pre-check only aborts; the geometry is fixed
    l.linhasItens[0] = 10;
    l.primeiraLinha[0] = 15;
    l.avancoRodape[0] = 1;
    l.colunaContinua = 125;
    l.colunaObservacao = 5;
    l.larguraObservacao = 132;

    l.itens = celulasItem(5, 77, 97, 114, 114);
    l.rodape = {
        celula(26, 20, [](const Impressao &p) { return editOuCampo(p.form.edit_notas().Text(), p, "NOTAS"); }),
        celula(26, 53, [](const Impressao &p) { return p.form.edSerie().Text(); }),
        celula(26, 77, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }),
        celula(26, 97, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.000"), 9); }),
        celula(26, 114, temperatura),
        celula(28, 34, [](const Impressao &p) { return transferenciaCampo(p, &F::edtPontoEmbarque, "PONTO_EMBARQUE"); }),
        celula(29, 34, [](const Impressao &p) { return transferenciaCampo(p, &F::edtMarca, "MARCA"); }),
        celula(30, 34, [](const Impressao &p) { return transferencia(p, &F::edtEstabelecimentoOrigem, origemOuMarcaSif(p)); }),
        celula(31, 34, [](const Impressao &p) { return QStringLiteral("RODOVIARIO - ") + p.campo("PLACA_VEICULO"); }),
        celula(32, 34, horaLacre, temHoraLacre),
        celula(32, 90, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }),
        celula(28, 90, [](const Impressao &p) { return transferenciaCampo(p, &F::edtRemetente, "REMETENTE"); }),
        celula(29, 90, [](const Impressao &p) { return editOu(p.form.edit_consignatario().Text(), p.primeiroConsignatario); }),
        acao(reabreSif),
        celula(30, 90, [](const Impressao &p) { return transferenciaCampo(p, &F::edtEmbarcador, "EMBARCADOR"); }),
        celula(31, 90, [](const Impressao &p) { return editOuCampo(p.form.edit_destino().Text(), p, "DESTINO"); }),
        celula(34, 70, vias),
    };
    // Uses today's date, not DataDoLayout::Documento, as no document date is kept for this layout.
    for (Celula &c : linhaData(36, 95, 108, 131, DataDoLayout::Hoje))
        l.rodape.push_back(std::move(c));

    // Returns the first row's consignee on every call, even when the edit holds another name for
    // the footer cell, so the value written back stays the same from row to row.
    l.consignatarioImpresso = [](const Impressao &p) { return p.primeiroConsignatario; };
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    return l;
}

} // namespace

const Layout &LayoutGuiaTransitoPevrio()
{
    // Built once and reused; the cells receive the form through Impressao at each print, so no
    // form is stored in the layout.
    static const Layout layout = criaLayout();
    return layout;
}

void ImprimeGuiaTransitoPevrio(TF_CertificadoInspecao **Form)
{
    Imprime(FormularioDoHost(Form), LayoutGuiaTransitoPevrio());
}

} // namespace kolva::printing
