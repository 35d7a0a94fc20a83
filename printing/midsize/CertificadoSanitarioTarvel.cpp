// The Tarvel and Tarvel_Para sanitary certificates: items from line 15, the
// observation of the memo and the order below the ruler, then a temperature
// line; Tarvel prints its totals only in the final footer.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "core/text/Rotinas.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

// Columns and lines that differ between the two certificates.
struct Posicoes {
    // Selects which of the host form's two print components receives the page: Imprime reads it to
    // take RDprint1 or RDprint2.
    Componente componente;
    int N;
    int continua;
    int regua, observacao;
    // The weight and quantity columns serve both the item cells and the footer totals, so a change
    // here keeps the sums under their figures.
    int colDescricao, colPeso, colQuantidade, colNatureza;
    int lNotas, cNotas, cSerie;
    int lRemetente, lConsignatario, lOrigem, cOrigem, lPlaca, cPlaca, lHora;
    int cTextos; // sender, consignee, shipper, destination, seal
    int lData, cDia, cMes, cAno;
    // Decides more than positions: how the observation is cut, which footers carry totals, whether
    // the three extra footer cells exist, and two or four digits in the year.
    bool tarvel;
};

constexpr Posicoes Tarvel{.componente = Componente::RDprint1, .N = 10, .continua = 124, .regua = 6, .observacao = 6,
                          .colDescricao = 6, .colPeso = 68, .colQuantidade = 92, .colNatureza = 110,
                          .lNotas = 25, .cNotas = 22, .cSerie = 52,
                          .lRemetente = 27, .lConsignatario = 28, .lOrigem = 29, .cOrigem = 35, .lPlaca = 30,
                          .cPlaca = 52, .lHora = 31, .cTextos = 90,
                          .lData = 35, .cDia = 92, .cMes = 102, .cAno = 132, .tarvel = true};
constexpr Posicoes TarvelPara{.componente = Componente::RDprint2, .N = 14, .continua = 122, .regua = 4, .observacao = 4,
                              .colDescricao = 4, .colPeso = 66, .colQuantidade = 85, .colNatureza = 108,
                              .lNotas = 30, .cNotas = 23, .cSerie = 53,
                              .lRemetente = 32, .lConsignatario = 33, .lOrigem = 34, .cOrigem = 36, .lPlaca = 35,
                              .cPlaca = 50, .lHora = 36, .cTextos = 88,
                              .lData = 40, .cDia = 75, .cMes = 98, .cAno = 125, .tarvel = false};

// The tables are built before any print exists, so the cells receive the Impressao as an argument
// and read form, row and totals only when they are drawn.
Layout criaLayout(const Posicoes &x)
{
    Layout l;
    l.componente = x.componente;
    l.fontePadrao = 3;
    l.primeiraLinha = 15;
    l.linhasPorPagina = x.N;
    l.continua = Continua{Continua::Linha::UltimoItem, 0, x.continua};
    l.regua = Regua{73, x.regua};
    // Pedacos prints as many 126-character lines as the text needs; Fixa stops after three, so
    // Tarvel_Para shows at most 378 characters.
    l.observacao.tipo = x.tarvel ? TipoObservacao::Pedacos : TipoObservacao::Fixa;
    l.observacao.largura = 126;
    l.observacao.coluna = x.observacao;
    l.observacao.texto = [](const Impressao &p) { return p.observacao; };
    l.colunaTemperatura = x.observacao;
    // With an empty observation and a full page the ruler is skipped, so no page is opened just
    // for it.
    if (!x.tarvel) // Tarvel_Para tests the observation text, not the memo's lines
        l.fechaItens = [](const Impressao &p) { return !p.observacao.isEmpty() || !p.paginaCheia(); };

    l.itens = {
        {0, x.colDescricao, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, x.colPeso, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, x.colQuantidade, [](const Impressao &p) { return CelulaNumero(p.campoNumero("QUANTIDADE"), QStringLiteral(",0.00"), 10); }},
        {0, x.colNatureza, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };

    const bool tarvel = x.tarvel;
    // Tarvel_Para prints the sums in each page's footer, before QuebraPagina sets them back to 0.
    auto comTotais = [tarvel](const Impressao &p) { return !tarvel || p.rodape == Rodape::Final; };
    auto &r = l.rodape;
    r = {
        {x.lNotas, x.cNotas, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {x.lNotas, x.cSerie, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {x.lNotas, x.colPeso, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }, FlagsCorpo, comTotais},
        {x.lNotas, x.colQuantidade, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10); },
         FlagsCorpo, comTotais},
        {x.lRemetente, x.cTextos, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtRemetente, p.remetente); }},
        {x.lConsignatario, x.cTextos, [](const Impressao &p) { return p.consignatario; }},
    };
    if (tarvel)
        r.push_back({28, 28, [](const Impressao &p) {
                         return Desdobramento(p, &TF_CertificadoInspecao::edtMarca,
                                              p.campo("NOME_FANTASIA") + QStringLiteral(" - S.I.F.: ") + p.campo("SIF_EMPRESA"));
                     }});
    r.push_back({x.lOrigem, x.cOrigem, [](const Impressao &p) {
                     return Desdobramento(p, &TF_CertificadoInspecao::edtEstabelecimentoOrigem, p.campo("ESTABELECIMENTO_ORIGEM"));
                 }});
    r.push_back({x.lOrigem, x.cTextos, [](const Impressao &p) { return Desdobramento(p, &TF_CertificadoInspecao::edtEmbarcador, p.embarcador); }});
    r.push_back({x.lPlaca, x.cPlaca, [](const Impressao &p) { return p.campo("PLACA_VEICULO"); }});
    r.push_back({x.lPlaca, x.cTextos, [](const Impressao &p) { return p.campo("DESTINO"); }});
    r.push_back({x.lHora, 35, HoraLacre, FlagsCorpo, TemHoraLacre});
    r.push_back({x.lHora, x.cTextos, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }});
    if (tarvel) {
        // Placed without font, so the flags value 0 is not used; the cell is skipped unless the
        // number of copies is above 0.
        r.push_back({33, 71, Vias, 0, [](const Impressao &p) { return p.form->edVias().Value() > 0; }, true});
        r.push_back({35, 54, [](const Impressao &p) {
                         return Desdobramento(p, &TF_CertificadoInspecao::edtPontoEmbarque, p.campo("PONTO_EMBARQUE")).left(21);
                     }, FlagsData});
    }
    // The date is read from dataEmissao when the footer prints, after the start hook has set it.
    // Tarvel gets a two-digit year, Tarvel_Para four digits.
    CelulasData(r, x.lData, x.cDia, x.cMes, x.cAno, [](const Impressao &p) { return p.dataEmissao; }, !tarvel);

    // Runs once, with the first item row current. The texts stored here stay the same on all
    // pages, while footer cells that call p.campo follow the row the dataset stands on.
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        const QString sif = p.campo("SIF_EMPRESA") + QStringLiteral(" - ");
        // The inspection number is put in front of a typed sender too: SIF_EMPRESA 123 gives "123
        // - " followed by the edit's text or, if that is blank, by REMETENTE.
        p.remetente = sif + Preenchido(f.edit_remetente().Text(), p.campo("REMETENTE"));
        // Unlike the sender, the consignee gets no prefix and a typed text is stored trimmed.
        p.consignatario = Apara(f.edit_consignatario().Text()).isEmpty() ? p.campo("CONSIGNATARIO")
                                                                          : Apara(f.edit_consignatario().Text());
        // A blank shipper edit falls back to REMETENTE, the same column as the sender.
        p.embarcador = sif + Preenchido(f.edit_embarcador().Text(), p.campo("REMETENTE"));
        // The column is read even when the edit holds a date, because value_or evaluates its
        // argument first; the item dataset must therefore have data_emissao.
        p.dataEmissao = DataDoEdit(f.edit_data_emissao()).value_or(
            p.itens().fieldByName(QStringLiteral("data_emissao")).asDate());
        // The trim comes after the joining, so the separating blank disappears when the memo or
        // the order's text is empty and the result is then truly empty, which the ruler condition
        // relies on.
        p.observacao = Apara(f.Memo1().Text() + u' '
                             + f.Q_Pedidos().fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).asString());
    };
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioTarvel(TF_CertificadoInspecao **Form)
{
    // Built on the first call and reused. This works because the layout holds no state of a print;
    // that lives in the Impressao made for each call.
    static const Layout layout = criaLayout(Tarvel);
    Imprime(FormularioInformado(Form), layout);
}

void ImprimeCertificadoSanitarioTarvelPara(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaLayout(TarvelPara);
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
