/*
 * Describes one certificate as data: a Layout holding line counts, columns and small functions
 * that supply the text of each cell. The shared compacto::Imprime receives it with the host's form
 * and does the printing. The layout is built once and reused, so its functions capture nothing and
 * take all the data of a print from the Impressao passed to them. Paired values give the edible
 * geometry first and the inedible one second.
 */
#include "printing/compact/CertificadoSanitarioPevrio.h"
#include "printing/compact/RegrasCelulas.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"


namespace kolva::printing {

using compacto::Celula;
using compacto::Impressao;
using compacto::Layout;
using namespace compacto;

namespace {

// Condition attached to the footer cells meant for edible products only.
bool comestivel(const Impressao &p) { return p.comestivelSim(); }

Layout criaLayout()
{
    Layout l;
    l.programa = 8641;
    l.geometriaPorComestivel = true;
    // [0] edible, [1] not edible.
    l.linhasItens[0] = 10;
    // The two geometries meet at the same footer line: 15 + 10 + 0 and 12 + 12 + 1 both give 25,
    // the first line used in l.rodape. Changing a row count or first line calls for a matching
    // change to avancoRodape.
    l.linhasItens[1] = 12;
    l.primeiraLinha[0] = 15;
    l.primeiraLinha[1] = 12;
    l.avancoRodape[0] = 0;
    l.avancoRodape[1] = 1;
    l.colunaContinua = 124;
    l.colunaObservacao = 4;
    l.larguraObservacao = 132;
    l.separadorObservacao = QString();

    // Each entry holds a line, the column pair and the text function. Description keeps column 4
    // in both geometries; the other columns sit 4 further right when not edible.
    l.itens = {
        {0, {4, 4}, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, {72, 76}, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, {92, 96}, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }},
        {0, {109, 113}, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };

    // Entries are not sorted by line: 31 is followed by 27, and an action without text stands
    // among the cells. Cells with equal column pairs ignore the geometry.
    l.rodape = {
        {25, {22, 22}, [](const Impressao &p) { return editOuCampo(p.form.edit_notas().Text(), p, "NOTAS"); }},
        {25, {55, 55}, [](const Impressao &p) { return p.form.edSerie().Text(); }},
        {25, {72, 76}, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        // The page's quantity total has three decimals, unlike the item rows.
        {25, {92, 96}, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.000"), 9); }},
        {25, {109, 113}, temperatura},
        {27, {33, 33}, [](const Impressao &p) { return transferenciaCampo(p, &TF_CertificadoInspecao::edtPontoEmbarque, "PONTO_EMBARQUE"); },
         FlagsCorpo, comestivel},
        {28, {33, 33}, [](const Impressao &p) { return transferenciaCampo(p, &TF_CertificadoInspecao::edtMarca, "MARCA"); },
         FlagsCorpo, comestivel},
        {29, {33, 33},
         [](const Impressao &p) {
             // origemOuMarcaSif(p) is an argument, so it is evaluated on each call, whatever
             // transferencia then chooses.
             return transferencia(p, &TF_CertificadoInspecao::edtEstabelecimentoOrigem, origemOuMarcaSif(p));
         },
         FlagsCorpo, comestivel},
        {30, {33, 33}, [](const Impressao &p) { return QStringLiteral("RODOVIARIO - ") + p.campo("PLACA_VEICULO"); },
         FlagsCorpo, comestivel},
        {31, {33, 33}, horaLacre, FlagsCorpo, temHoraLacre},
        {31, {89, 89}, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }},
        {27, {89, 89}, [](const Impressao &p) { return transferenciaCampo(p, &TF_CertificadoInspecao::edtRemetente, "REMETENTE"); }},
        {28, {89, 89},
         [](const Impressao &p) {
             // Text typed on the form wins; otherwise the first consignee kept by the print run is
             // used, not the current row's field.
             const QString edit = p.form.edit_consignatario().Text();
             return !edit.isEmpty() ? edit : p.primeiroConsignatario;
         }},
        // Q_SIF is closed and reopened here; nothing of it is printed.
        acao(reabreSif),
        {29, {89, 89}, [](const Impressao &p) { return transferenciaCampo(p, &TF_CertificadoInspecao::edtEmbarcador, "EMBARCADOR"); }},
        {30, {89, 89}, [](const Impressao &p) { return editOuCampo(p.form.edit_destino().Text(), p, "DESTINO"); }},
        {33, {71, 71}, vias, FlagsCorpo, comestivel},
        {35, {62, 62},
         [](const Impressao &p) {
             // The comma is added before aligning, so it stays attached to the city name. Starting
             // at column 62 with a width of 30, the cell ends at column 91, clear of the day at
             // 94.
             return core::AlinhaDireita(
                 p.form.Q_Empresa().fieldByName(QStringLiteral("CIDADE")).asString() + u',', 30);
         },
         FlagsCorpo, comestivel},
        {35, {94, 75}, [](const Impressao &) { return PartesDaData(rtl::Clock::today()).dia; }, FlagsData},
        {35, {107, 103}, [](const Impressao &) { return PartesDaData(rtl::Clock::today()).mes; }, FlagsData},
        {35, {130, 121}, [](const Impressao &) { return PartesDaData(rtl::Clock::today()).ano; }, FlagsData},
    };

    // Both hand over the first values kept by the run, even where a footer cell prints text typed
    // into the form's edits.
    l.consignatarioImpresso = [](const Impressao &p) { return p.primeiroConsignatario; };
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    return l;
}

} // namespace

const Layout &LayoutCertificadoSanitarioPevrio()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The date cells ask the clock when they are evaluated, so keeping the layout
    // does not freeze the date.
    static const Layout layout = criaLayout();
    return layout;
}

void ImprimeCertificadoSanitarioPevrio(TF_CertificadoInspecao **Form)
{
    // The host passes a pointer to its form pointer; FormularioDoHost turns it into the form that
    // Imprime works on.
    compacto::Imprime(FormularioDoHost(Form), LayoutCertificadoSanitarioPevrio());
}

} // namespace kolva::printing
