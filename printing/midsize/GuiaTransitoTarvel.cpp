// The Tarvel and Tarvel_Para transit guides: items from line 15, the memo's
// lines under "OBS:" after the ruler (the first row's order observation
// joined into the memo while the guide prints), totals and temperature in
// every footer.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

// Holds only what differs between the two guides. Members starting with l are footer lines and
// those starting with c are columns; positions written as plain numbers in criaLayout are common
// to both or belong to Tarvel alone.
struct Posicoes {
    int N;
    int margem; // text columns of the observation, the ruler and the items
    int colPeso, colQuantidade, colNatureza;
    // Width given to CelulaNumero for the total quantity in the footer; the item column does not
    // use it.
    int larguraQuantidadeRodape;
    int lNotas, cNotas, cSerie, cTemperatura;
    int lRemetente, lConsignatario, lEmbarcador, cEmbarcador, lPlaca, lHora;
    // Column shared by the sender, consignee, destination and seal texts; the shipper has its own,
    // cEmbarcador.
    int cTextos;
    int lData, cDia, cMes, cAno;
    uint16_t flagsObservacao;
    // Adds the brand, origin and boarding point cells, and inverts the last argument of
    // CelulasData.
    bool tarvel;
};

constexpr Posicoes Tarvel{.N = 10, .margem = 6, .colPeso = 70, .colQuantidade = 90, .colNatureza = 110,
                          .larguraQuantidadeRodape = 9,
                          .lNotas = 25, .cNotas = 22, .cSerie = 52, .cTemperatura = 110,
                          .lRemetente = 27, .lConsignatario = 28, .lEmbarcador = 29, .cEmbarcador = 90, .lPlaca = 30,
                          .lHora = 31, .cTextos = 90,
                          .lData = 35, .cDia = 91, .cMes = 103, .cAno = 132, .flagsObservacao = FlagsCorpo,
                          .tarvel = true};
constexpr Posicoes TarvelPara{.N = 14, .margem = 4, .colPeso = 66, .colQuantidade = 85, .colNatureza = 108,
                              .larguraQuantidadeRodape = 10,
                              .lNotas = 30, .cNotas = 23, .cSerie = 53, .cTemperatura = 108,
                              .lRemetente = 32, .lConsignatario = 33, .lEmbarcador = 34, .cEmbarcador = 90,
                              .lPlaca = 35, .lHora = 36, .cTextos = 88,
                              .lData = 40, .cDia = 75, .cMes = 98, .cAno = 125, .flagsObservacao = FlagsData,
                              .tarvel = false};

// x is read only while the layout is built. What a lambda needs later is captured by value, so the
// finished layout does not refer back to it.
Layout criaLayout(const Posicoes &x)
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.fontePadrao = 3;
    l.primeiraLinha = 15;
    l.linhasPorPagina = x.N;
    l.regua = Regua{74, x.margem};
    l.observacao.tipo = TipoObservacao::LinhasMemo;
    l.observacao.largura = 72;
    l.observacao.colunaRotulo = x.margem;
    // The text starts six columns right of the "OBS:" label: column 12 for Tarvel and 10 for
    // TarvelPara.
    l.observacao.coluna = x.margem + 6;
    l.observacao.flags = x.flagsObservacao;

    l.itens = {
        {0, x.margem, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, x.colPeso, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, x.colQuantidade, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }},
        {0, x.colNatureza, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };

    // Copied into a local so that the lambda below captures a plain int and not the reference x.
    const int larguraQuantidade = x.larguraQuantidadeRodape;
    auto &r = l.rodape;
    // This assignment replaces the whole list, so the push_back calls and CelulasData have to come
    // after it.
    r = {
        {x.lNotas, x.cNotas, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {x.lNotas, x.cSerie, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {x.lNotas, x.colPeso, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {x.lNotas, x.colQuantidade, [larguraQuantidade](const Impressao &p) {
             return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), larguraQuantidade);
         }},
        {x.lNotas, x.cTemperatura, [](const Impressao &p) { return QStringLiteral("Temp.: ") + Temperatura(p); }},
        {x.lRemetente, x.cTextos, [](const Impressao &p) {
             // The split edit is offered against a default of inspection number and sender, so
             // SIF_EMPRESA "12" and sender "A" give "12 - A".
             return Desdobramento(p, &TF_CertificadoInspecao::edtRemetente,
                                  p.campo("SIF_EMPRESA") + QStringLiteral(" - ") + p.remetente);
         }},
    };
    if (x.tarvel)
        r.push_back({28, 25, [](const Impressao &p) {
                         return Desdobramento(p, &TF_CertificadoInspecao::edtMarca,
                                              p.campo("NOME_FANTASIA") + QStringLiteral(" - S.I.F.: ") + p.campo("SIF_EMPRESA"));
                     }});
    r.push_back({x.lConsignatario, x.cTextos, [](const Impressao &p) { return p.consignatario; }});
    // Sits on the shipper's line, lEmbarcador being 29 for Tarvel, to the left of the shipper's
    // text.
    if (x.tarvel)
        r.push_back({29, 35, [](const Impressao &p) {
                         return Desdobramento(p, &TF_CertificadoInspecao::edtEstabelecimentoOrigem, p.campo("ESTABELECIMENTO_ORIGEM"));
                     }});
    r.push_back({x.lEmbarcador, x.cEmbarcador, [](const Impressao &p) {
                     return Desdobramento(p, &TF_CertificadoInspecao::edtEmbarcador,
                                          p.campo("SIF_EMPRESA") + QStringLiteral(" - ") + p.embarcador);
                 }});
    r.push_back({x.lPlaca, 50, [](const Impressao &p) { return p.campo("PLACA_VEICULO"); }});
    r.push_back({x.lPlaca, x.cTextos, [](const Impressao &p) { return p.campo("DESTINO"); }});
    // Printed only when TemHoraLacre holds, whereas the seal text on the same line has no
    // condition.
    r.push_back({x.lHora, 35, HoraLacre, FlagsCorpo, TemHoraLacre});
    r.push_back({x.lHora, x.cTextos, [](const Impressao &p) {
                     return p.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + p.campo("SIF");
                 }});
    if (x.tarvel)
        r.push_back({35, 54, [](const Impressao &p) {
                         return Desdobramento(p, &TF_CertificadoInspecao::edtPontoEmbarque, p.campo("PONTO_EMBARQUE")).left(21);
                     }, FlagsData});
    CelulasData(r, x.lData, x.cDia, x.cMes, x.cAno, [](const Impressao &p) { return p.dataEmissao; }, !x.tarvel);

    // The footer reads the names and the date from p, so they must be set here before a footer
    // prints.
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        p.consignatario = Preenchido(f.edit_consignatario().Text(), p.campo("CONSIGNATARIO"));
        p.remetente = Preenchido(f.edit_remetente().Text(), p.campo("REMETENTE"));
        p.embarcador = Preenchido(f.edit_embarcador().Text(), p.campo("EMBARCADOR"));
        // The date in the edit wins. The argument of value_or is evaluated in either case, so the
        // row's date field is read even when the edit has a date.
        p.dataEmissao = DataDoEdit(f.edit_data_emissao()).value_or(
            p.itens().fieldByName(QStringLiteral("data_emissao")).asDate());
        // The order observation joins the memo while the guide prints.
        const QString obs = p.campo("OBSERVACAO_CERTIFICADO");
        // The memo is trimmed before the join, so its trailing blanks do not add to the single
        // space in between; the outer Apara removes that space when the memo is empty.
        if (!Apara(obs).isEmpty())
            f.Memo1().setText(Apara(Apara(f.Memo1().Text()) + u' ' + obs));
    };
    return l;
}

} // namespace

void ImprimeGuiaTransitoTarvel(TF_CertificadoInspecao **Form)
{
    // Each of the two functions keeps its own static layout, built on its first call, so printing
    // one guide does not affect the positions of the other.
    static const Layout layout = criaLayout(Tarvel);
    Imprime(FormularioInformado(Form), layout);
}

void ImprimeGuiaTransitoTarvelPara(TF_CertificadoInspecao **Form)
{
    // Differs from the Tarvel print only in the positions handed over; the filling of names, date
    // and memo is the same code.
    static const Layout layout = criaLayout(TarvelPara);
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
