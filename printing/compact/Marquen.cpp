// The Marquen sanitary certificate and transit guide: no edible pre-check, a
// fixed page of 22 item lines from line 15, a validity line under each item
// when asked for, the observation from Memo1 alone in lines of 150
// characters, and a footer on lines 38 to 51 that shows only the weight
// total. The twins differ in the page-break test of the item loop, where
// "CONTINUA..." goes at that break, the quantity width and Q_SIF's refresh.
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

#include "core/text/Rotinas.h"

namespace kolva::printing {

using namespace compacto;
using F = TF_CertificadoInspecao;

namespace {

constexpr int Largura = 150;

// The validity line: C moves one line down and the trimmed text, padded with
// "*" to 150 characters (never cut), is printed there.
void linhaValidade(Impressao &p)
{
    const QString validade = Apara(p.campo("producao_validade_produto"));
    if (validade.isEmpty() || !p.form.CheckBox1().Checked())
        return;
    ++p.linha;
    p.form.RDprint1().ImpF(p.linha, 7, validade + core::RepeteCaractere(u'*', Largura - int(validade.size())),
                           FlagsCorpo, print::NoColour);
}

Layout criaLayout(bool certificado)
{
    Layout l;
    l.primeiraLinha[0] = 15;
    l.linhasItens[0] = 22;
    l.colunaContinua = 135;
    l.colunaObservacao = 7;
    l.larguraObservacao = Largura;
    // The guide's item loop holds 21 rows; the certificate marks a break on
    // the last line its latest item used.
    l.margemQuebraItens = certificado ? 0 : 1;
    l.continuaNaUltimaLinhaItem = certificado;
    l.textosObservacao = [](const Impressao &p) { return QStringList{p.form.Memo1().Text()}; };
    l.inicio = [](Impressao &p) { GuardaValoresDoFormulario(p); };
    l.aposItem = linhaValidade;

    const int larguraQuantidade = certificado ? 12 : 9;
    l.itens = {
        celula(0, 7, [](const Impressao &p) { return p.campo("DESCRICAO"); }),
        celula(0, 93, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }),
        celula(0, 113,
               [larguraQuantidade](const Impressao &p) {
                   return CelulaNumero(p.campoNumero("QUANTIDADE"), QStringLiteral(",0.00"), larguraQuantidade);
               }),
        celula(0, 130, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }),
    };

    l.rodape = {
        celula(38, 20, [](const Impressao &p) { return editOuCampo(p.form.edit_notas().Text(), p, "NOTAS"); }),
        celula(38, 78, [](const Impressao &p) { return p.form.edSerie().Text(); }),
        celula(38, 93, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }),
        celula(38, 130, temperatura),
        celula(41, 29, [](const Impressao &p) { return transferenciaCampo(p, &F::edtPontoEmbarque, "PONTO_EMBARQUE"); }),
        celula(41, 96, [](const Impressao &p) { return transferencia(p, &F::edtRemetente, p.remetente); }),
        celula(42, 28, [](const Impressao &p) { return transferenciaCampo(p, &F::edtMarca, "MARCA"); }),
        celula(42, 98, [](const Impressao &p) { return editOu(p.form.edit_consignatario().Text(), p.consignatario); }),
        celula(43, 35,
               [](const Impressao &p) {
                   if (p.form.CheckBox2().Checked())
                       return p.form.edtEstabelecimentoOrigem().Text();
                   return metodoC() ? origemOuMarcaSif(p) : QString();
               }),
    };
    if (!certificado)
        l.rodape.push_back(acao(reabreSif));
    const std::vector<Celula> resto = {
        celula(43, 95, [](const Impressao &p) { return transferencia(p, &F::edtEmbarcador, p.embarcador); }),
        celula(44, 28, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }),
        celula(44, 93, [](const Impressao &p) { return editOuCampo(p.form.edit_destino().Text(), p, "DESTINO"); }),
        celula(45, 43, horaLacre, temHoraLacre),
        celula(46, 25, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }),
        celula(47, 94, vias, temVias),
        celula(51, 67, [](const Impressao &p) { return core::AlinhaDireita(p.campo("CIDADE"), 24); }, {}, FlagsData),
    };
    l.rodape.insert(l.rodape.end(), resto.begin(), resto.end());
    for (Celula &c : linhaData(51, 115, 124, 152, DataDoLayout::Documento, true))
        l.rodape.push_back(std::move(c));

    l.consignatarioImpresso = [](const Impressao &p) { return p.consignatario; };
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    return l;
}

} // namespace

const Layout &LayoutCertificadoSanitarioMarquen()
{
    static const Layout layout = criaLayout(true);
    return layout;
}

const Layout &LayoutGuiaTransitoMarquen()
{
    static const Layout layout = criaLayout(false);
    return layout;
}

void ImprimeCertificadoSanitarioMarquen(TF_CertificadoInspecao **Form)
{
    Imprime(FormularioDoHost(Form), LayoutCertificadoSanitarioMarquen());
}

void ImprimeGuiaTransitoMarquen(TF_CertificadoInspecao **Form)
{
    Imprime(FormularioDoHost(Form), LayoutGuiaTransitoMarquen());
}

} // namespace kolva::printing
