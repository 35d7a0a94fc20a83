// The Harvel and Lumbra sanitary certificates: the Pevrio certificate's flow
// with one geometry, the consignee, sender, shipper and issue date worked out
// from the form's edits at the start, the observation texts joined with one
// blank, and the copies printed only when above zero.
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

namespace kolva::printing {

using namespace compacto;
using F = TF_CertificadoInspecao;

namespace {

// The columns and lines that differ between the two certificates.
struct Coordenadas {
    // The initialisers below fill this struct by position and nearly all its members are int, so
    // moving or inserting a member shifts the later values without a compile error. Each
    // two-element array is a {line, column} pair, the order in which the footer lambda em reads
    // it.
    int programa, linhasItens, primeiraLinha, avancoRodape;
    int colunaTexto, larguraObservacao, larguraConsignatario;
    int peso, quantidade, natureza;
    int notas[2], serie[2], pesoTotal[2], quantidadeTotal[2], temperatura[2];
    int pontoEmbarque[2], marca[2], origem[2], transporte[2], hora[2], lacre[2];
    int remetente[2], consignatario[2], embarcador[2], destino[2], vias[2];
    int linhaData, dia, mes, ano;
};

// Fills only index 0 of the per-geometry arrays: neither geometriaPorComestivel nor
// escolheVariante is set, so Impressao::variante stays 0 and the pre-check's value does not change
// the geometry.
Layout criaLayout(const Coordenadas &k)
{
    Layout l;
    l.programa = k.programa;
    l.linhasItens[0] = k.linhasItens;
    l.primeiraLinha[0] = k.primeiraLinha;
    l.avancoRodape[0] = k.avancoRodape;
    l.colunaContinua = 125;
    l.colunaObservacao = k.colunaTexto;
    l.larguraObservacao = k.larguraObservacao;
    l.separadorObservacao = QStringLiteral(" ");
    // Copied to a local so that the lambdas below hold an int by value; the layout outlives this
    // call and must not depend on the parameter k.
    const int corte = k.larguraConsignatario;
    l.inicio = [corte](Impressao &p) { GuardaValoresDoFormulario(p, corte); };

    l.itens = celulasItem(k.colunaTexto, k.peso, k.quantidade, k.natureza, k.natureza);
    auto em = [](const int (&lc)[2], Texto t, Condicao c = {}) { return celula(lc[0], lc[1], std::move(t), std::move(c)); };
    l.rodape = {
        em(k.notas, [](const Impressao &p) { return editOuCampo(p.form.edit_notas().Text(), p, "NOTAS"); }),
        em(k.serie, [](const Impressao &p) { return p.form.edSerie().Text(); }),
        em(k.pesoTotal, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }),
        em(k.quantidadeTotal, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.000"), 9); }),
        em(k.temperatura, temperatura),
        em(k.pontoEmbarque, [](const Impressao &p) { return transferenciaCampo(p, &F::edtPontoEmbarque, "PONTO_EMBARQUE"); }),
        em(k.marca, [](const Impressao &p) { return transferenciaCampo(p, &F::edtMarca, "MARCA"); }),
        em(k.origem, [](const Impressao &p) { return transferencia(p, &F::edtEstabelecimentoOrigem, origemOuMarcaSif(p)); }),
        em(k.transporte, [](const Impressao &p) { return QStringLiteral("RODOVIARIO - ") + p.campo("PLACA_VEICULO"); }),
        em(k.hora, horaLacre, temHoraLacre),
        em(k.lacre, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }),
        em(k.remetente, [](const Impressao &p) { return transferencia(p, &F::edtRemetente, p.remetente); }),
        em(k.consignatario,
           [corte](const Impressao &p) {
               // The edit is read again at footer time, so it gets the same cut as the start value
               // kept in p.consignatario: 34 characters for Lumbra, the whole text for Harvel,
               // whose width is 0.
               const QString edit = p.form.edit_consignatario().Text();
               return editOu(corte > 0 ? edit.left(corte) : edit, p.consignatario);
           }),
        em(k.embarcador, [](const Impressao &p) { return transferencia(p, &F::edtEmbarcador, p.embarcador); }),
        em(k.destino, [](const Impressao &p) { return editOuCampo(p.form.edit_destino().Text(), p, "DESTINO"); }),
        em(k.vias, vias, temVias),
    };
    // Appended last because the table's order is the print order. DataDoLayout::Documento goes
    // with the start hook above, which fills p.dataDocumento.
    for (Celula &c : linhaData(k.linhaData, k.dia, k.mes, k.ano, DataDoLayout::Documento))
        l.rodape.push_back(std::move(c));

    // The form gets the start consignee, which may come from the edit, but the destination of the
    // first report row even when edit_destino holds another text; only the footer cell looks at
    // that edit.
    l.consignatarioImpresso = [](const Impressao &p) { return p.consignatario; };
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    return l;
}

const Coordenadas Harvel = {
    8936, 10, 14, 1, 5, 132, 0, 78, 95, 111,
    {24, 20}, {24, 54}, {24, 78}, {24, 95}, {24, 111},
    {26, 25}, {27, 24}, {28, 28}, {29, 25}, {30, 29}, {30, 93},
    {26, 93}, {27, 94}, {28, 93}, {29, 92}, {31, 61},
    33, 95, 105, 134,
};

// The footer adds one line before its first row and one after it.
const Coordenadas Lumbra = {
    8992, 11, 12, 2, 7, 130, 34, 75, 95, 120,
    {24, 25}, {24, 55}, {24, 75}, {24, 95}, {24, 120},
    {26, 25}, {27, 23}, {28, 32}, {29, 25}, {30, 32}, {30, 87},
    {26, 87}, {27, 89}, {28, 88}, {29, 84}, {31, 64},
    34, 87, 95, 132,
};

} // namespace

const Layout &LayoutCertificadoSanitarioHarvel()
{
    // Built on the first call and shared by later prints, so the lambdas in it may keep no state
    // of a single print; what varies comes in through Impressao.
    static const Layout layout = criaLayout(Harvel);
    return layout;
}

const Layout &LayoutCertificadoSanitarioLumbraAlimentos()
{
    static const Layout layout = criaLayout(Lumbra);
    return layout;
}

void ImprimeCertificadoSanitarioHarvel(TF_CertificadoInspecao **Form)
{
    // The layout is passed by reference and kept as a reference during the run, which its static
    // storage allows.
    Imprime(FormularioDoHost(Form), LayoutCertificadoSanitarioHarvel());
}

void ImprimeCertificadoSanitarioLumbraAlimentos(TF_CertificadoInspecao **Form)
{
    Imprime(FormularioDoHost(Form), LayoutCertificadoSanitarioLumbraAlimentos());
}

} // namespace kolva::printing
