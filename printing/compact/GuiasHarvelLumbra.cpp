// The Harvel and Lumbra transit guides: no edible pre-check, the consignee,
// sender, shipper and document date worked out from the form's edits at the
// start, and footers without the billing method or the inspection numbers.
// The Harvel guide has a second page (first item line 16, 12 rows) when the
// host sets LinhaInicialAlternativa; the Lumbra guide prints one page either
// way.
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

#include "core/text/Rotinas.h"

namespace kolva::printing {

using namespace compacto;
using F = TF_CertificadoInspecao;

namespace {

// The footer's places (line, column).
struct Rodape {
    // Each pair is {line, column}, and the tables below fill them by position, so the order of
    // these fields is part of the data. All have the same type: swapping two of them still
    // compiles and prints texts in each other's place.
    int notas[2], serie[2], pesoTotal[2], quantidadeTotal[2], temperatura[2];
    int pontoEmbarque[2], remetente[2], consignatario[2], origem[2], embarcador[2];
    int destino[2], hora[2], lacre[2], vias[2], lugar[2], dia[2], mes[2], ano[2];
};

// The vector keeps the footer's order: the brand cells go in after the sender and the transport
// cells after the shipper. `k` is read only while the cells are built, since celula takes line and
// column as plain ints, so a caller may pass a local table for a layout that outlives it.
std::vector<Celula> criaRodape(const Rodape &k, std::vector<Celula> transporte, std::vector<Celula> marca,
                               Texto embarcador)
{
    auto em = [](const int (&lc)[2], Texto t, Condicao c = {}, uint16_t flags = FlagsCorpo) {
        return celula(lc[0], lc[1], std::move(t), std::move(c), flags);
    };
    std::vector<Celula> r = {
        em(k.notas, [](const Impressao &p) { return editOuCampo(p.form.edit_notas().Text(), p, "NOTAS"); }),
        em(k.serie, [](const Impressao &p) { return p.form.edSerie().Text(); }),
        em(k.pesoTotal, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }),
        em(k.quantidadeTotal, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.000"), 9); }),
        em(k.temperatura, temperatura),
        em(k.pontoEmbarque, [](const Impressao &p) { return transferenciaCampo(p, &F::edtPontoEmbarque, "PONTO_EMBARQUE"); }),
        em(k.remetente, [](const Impressao &p) { return transferencia(p, &F::edtRemetente, p.remetente); }),
    };
    for (Celula &c : marca)
        r.push_back(std::move(c));
    r.push_back(em(k.consignatario, [](const Impressao &p) { return editOu(p.form.edit_consignatario().Text(), p.consignatario); }));
    r.push_back(em(k.origem, [](const Impressao &p) { return transferencia(p, &F::edtEstabelecimentoOrigem, origemOuMarcaSif(p)); }));
    r.push_back(em(k.embarcador, std::move(embarcador)));
    for (Celula &c : transporte)
        r.push_back(std::move(c));
    r.push_back(em(k.destino, [](const Impressao &p) { return editOuCampo(p.form.edit_destino().Text(), p, "DESTINO"); }));
    r.push_back(em(k.hora, horaLacre, temHoraLacre));
    r.push_back(em(k.lacre, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }));
    r.push_back(em(k.vias, vias, temVias));
    r.push_back(em(k.lugar, [](const Impressao &p) { return core::AlinhaDireita(p.campo("CIDADE") + u',', 24); }, {},
                   FlagsData));
    // Only `dia` supplies the line; the lines given for `mes` and `ano` are not read. With {35,
    // 95}, {35, 108} and {35, 134} the call is linhaData(35, 95, 108, 134), so the date line is
    // moved through the pair of `dia`.
    for (Celula &c : linhaData(k.dia[0], k.dia[1], k.mes[1], k.ano[1], DataDoLayout::Documento))
        r.push_back(std::move(c));
    return r;
}

Texto transferenciaMarca() { return [](const Impressao &p) { return transferenciaCampo(p, &F::edtMarca, "MARCA"); }; }
Texto embarcadorGuardado() { return [](const Impressao &p) { return transferencia(p, &F::edtEmbarcador, p.embarcador); }; }
Texto rodoviarioPlaca() { return [](const Impressao &p) { return QStringLiteral("RODOVIARIO - ") + p.campo("PLACA_VEICULO"); }; }

Layout base(int colunaTexto, int largura)
{
    Layout l;
    l.colunaContinua = 125;
    l.colunaObservacao = colunaTexto;
    l.larguraObservacao = largura;
    l.inicio = [](Impressao &p) { GuardaValoresDoFormulario(p); };
    l.consignatarioImpresso = [](const Impressao &p) { return p.consignatario; };
    // This gives p.primeiroDestino, while the footer's destination cell shows edit_destino or the
    // current row's DESTINO, so the two can differ.
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    return l;
}

Layout criaHarvel()
{
    Layout l = base(8, 128);
    l.escolheVariante = [](const Impressao &p) { return p.form.LinhaInicialAlternativa != 0 ? 1 : 0; };
    l.primeiraLinha[0] = 15;
    l.linhasItens[0] = 9;
    l.primeiraLinha[1] = 16;
    l.linhasItens[1] = 12;
    // Both footers move the current line down twice: "CONTINUA..." on 26 or 30.
    l.avancoRodape[0] = l.avancoRodape[1] = 2;
    // Columns 70 and 90 come back in both footers, so that the totals stand under the weights and
    // quantities; the last column is 110 or 114 by variant, like the temperature below it. Change
    // them together.
    l.itens = celulasItem(8, 70, 90, 110, 114);

    const Rodape primeiro = {{25, 25}, {25, 57}, {25, 70}, {25, 90}, {25, 110}, {27, 32}, {27, 92},
                             {28, 97}, {29, 37}, {29, 95}, {30, 90}, {31, 39}, {31, 92}, {33, 78}, {35, 50},
                             {35, 95}, {35, 108}, {35, 134}};
    l.rodape = criaRodape(
        primeiro,
        {celula(30, 30, [](const Impressao &) { return QStringLiteral("RODOVIARIO"); }),
         celula(30, 55, [](const Impressao &p) { return p.embarcador; })},
        {celula(28, 30, transferenciaMarca())},
        [](const Impressao &p) { return transferenciaCampo(p, &F::edtEmbarcador, "EMBARCADOR"); });

    const Rodape segundo = {{29, 32}, {29, 63}, {29, 70}, {29, 90}, {29, 114}, {31, 27}, {31, 98},
                            {33, 103}, {35, 35}, {35, 102}, {37, 97}, {39, 36}, {39, 100}, {41, 75}, {49, 50},
                            {49, 92}, {49, 103}, {49, 134}};
    l.rodapeVariante = criaRodape(segundo, {celula(37, 28, rodoviarioPlaca())}, {celula(33, 26, transferenciaMarca())},
                                  embarcadorGuardado());
    return l;
}

Layout criaLumbra()
{
    Layout l = base(13, 125);
    l.primeiraLinha[0] = 12;
    l.linhasItens[0] = 12;
    l.itens = celulasItem(13, 75, 95, 119, 119);
    const Rodape k = {{24, 33}, {24, 64}, {24, 75}, {24, 95}, {24, 119}, {25, 36}, {25, 100},
                      {26, 104}, {27, 44}, {27, 102}, {28, 97}, {29, 45}, {29, 101}, {30, 87}, {33, 38},
                      {33, 84}, {33, 95}, {33, 132}};
    // The brand: the split edit at column 30, else the row's brand at 34.
    auto marcada = [](const Impressao &p) { return p.form.CheckBox2().Checked(); };
    auto naoMarcada = [](const Impressao &p) { return !p.form.CheckBox2().Checked(); };
    l.rodape = criaRodape(k, {celula(28, 36, rodoviarioPlaca())},
                          {celula(26, 30, [](const Impressao &p) { return p.form.edtMarca().Text(); }, marcada),
                           celula(26, 34, [](const Impressao &p) { return p.campo("MARCA"); }, naoMarcada)},
                          embarcadorGuardado());
    return l;
}

} // namespace

const Layout &LayoutGuiaTransitoHarvel()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Later prints share the table, so values of a single print belong in Impressao and not
    // here.
    static const Layout layout = criaHarvel();
    return layout;
}

const Layout &LayoutGuiaTransitoLumbraAlimentos()
{
    static const Layout layout = criaLumbra();
    return layout;
}

void ImprimeGuiaTransitoHarvel(TF_CertificadoInspecao **Form)
{
    Imprime(FormularioDoHost(Form), LayoutGuiaTransitoHarvel());
}

void ImprimeGuiaTransitoLumbraAlimentos(TF_CertificadoInspecao **Form)
{
    Imprime(FormularioDoHost(Form), LayoutGuiaTransitoLumbraAlimentos());
}

} // namespace kolva::printing
