// The VelkirFenwary transit guide: the Velkir guide's ruler flow (12 rows
// from line 11) with a footer of its own: the Velkir block's cells at other
// places, sender, shipper, consignee and date kept once per print, the
// print's own page totals, copies only when above zero, never "DIVERSOS".
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

#include "core/text/Rotinas.h"

namespace kolva::printing {

using namespace compacto;
using F = TF_CertificadoInspecao;

namespace {

// These conditions ask metodoC() at each print, not when the table is built, because the table is
// built only once. Twin cells carry opposite conditions, so one of the two prints.
bool comMetodoC(const Impressao &) { return metodoC(); }
bool semMetodoC(const Impressao &) { return !metodoC(); }
// Joins the copies test with the method, so the copies go to column 55 or column 59, or nowhere
// when temVias is false.
bool viasComMetodoC(const Impressao &p) { return temVias(p) && metodoC(); }
bool viasSemMetodoC(const Impressao &p) { return temVias(p) && !metodoC(); }

QString linhaObservacao(const Impressao &p, int indice)
{
    const QStringList linhas = LinhasObservacaoCertificado(p.form);
    return indice < linhas.size() ? linhas.at(indice) : QString();
}

std::vector<Celula> rodape()
{
    std::vector<Celula> r = {
        // Under METODO_C the page totals are the form's printed totals: those
        // of the last page that had rows, on a page of observation lines only.
        acao([](Impressao &p) {
            if (!metodoC())
                return;
            // ImprimeItem writes the form's totals after every row, while a page break clears only
            // those in p. If the last rows total 500 in weight and the memo runs on to a new page,
            // p.totalPeso is 0 there and becomes 500 again.
            p.totalQuantidade = p.form.TotalQuantidadeImpressa;
            p.totalPeso = p.form.TotalPesoImpresso;
        }),
        celula(24, 20, [](const Impressao &p) { return editOuCampo(p.form.edit_notas().Text(), p, "NOTAS"); }),
        celula(24, 50, [](const Impressao &p) { return p.form.edSerie().Text(); }),
        celula(24, 68, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }),
        celula(24, 91, [](const Impressao &p) { return CelulaQuantidade(p.totalQuantidade); }),
        celula(24, 107, temperatura),
        celula(26, 21, [](const Impressao &p) { return transferenciaCampo(p, &F::edtPontoEmbarque, "PONTO_EMBARQUE"); }),
        celula(26, 84, [](const Impressao &p) { return transferencia(p, &F::edtRemetente, p.remetente); }),
        celula(27, 20, [](const Impressao &p) { return transferenciaCampo(p, &F::edtMarca, "MARCA"); }),
        celula(27, 85, [](const Impressao &p) { return editOu(p.form.edit_consignatario().Text(), p.consignatario); }),
        celula(28, 22,
               [](const Impressao &p) {
                   // Under METODO_C the fallback is empty, and the next cell prints "S.I.F." on
                   // this line at column 28.
                   return transferencia(p, &F::edtEstabelecimentoOrigem, metodoC() ? QString() : origemOuMarcaSif(p));
               }),
        celula(28, 28, [](const Impressao &) { return QStringLiteral("S.I.F."); }, comMetodoC),
        acao([](Impressao &p) {
            // An action and not a text cell, because ImprimeListaSif works on the form itself.
            // METODO_C also decides the separator: a blank, otherwise a comma.
            if (metodoC())
                ImprimeListaSif(p.form, QStringLiteral(" "), 33, 28);
            else
                ImprimeListaSif(p.form, QStringLiteral(","), 47, 28);
        }),
        celula(28, 84, [](const Impressao &p) { return transferencia(p, &F::edtEmbarcador, p.embarcador); }),
        celula(29, 20, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }),
        celula(29, 79, [](const Impressao &p) { return editOuCampo(p.form.edit_destino().Text(), p, "DESTINO"); }),
        celula(30, 83, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }),
        celula(30, 31, horaLacre, temHoraLacre),
        celula(31, 55, vias, viasComMetodoC),
        celula(31, 59, vias, viasSemMetodoC),
        celula(32, 10, [](const Impressao &p) { return linhaObservacao(p, 0); }, comMetodoC),
        celula(33, 10, [](const Impressao &p) { return linhaObservacao(p, 1); }, comMetodoC),
    };
    // The date line (flags 16): under METODO_C on line 34 with a two-digit
    // year; otherwise on line 35 with the four-digit year a line below.
    auto cidade = [](const Impressao &p) { return core::AlinhaDireita(p.campo("CIDADE"), 24); };
    // The helper lambdas are captured by value because the cells outlive this function. The date
    // is split anew for each part, with the flag choosing the four-digit year when METODO_C is
    // off.
    auto data = [](const Impressao &p) { return PartesDaData(p.dataDocumento, !metodoC()); };
    auto dia = [data](const Impressao &p) { return data(p).dia; };
    auto mes = [data](const Impressao &p) { return data(p).mes; };
    auto ano = [data](const Impressao &p) { return data(p).ano; };
    const std::vector<Celula> linhaData = {
        celula(34, 20, cidade, comMetodoC, FlagsData), celula(34, 70, dia, comMetodoC, FlagsData),
        celula(34, 90, mes, comMetodoC, FlagsData),    celula(34, 115, ano, comMetodoC, FlagsData),
        celula(35, 40, cidade, semMetodoC, FlagsData), celula(35, 81, dia, semMetodoC, FlagsData),
        celula(35, 91, mes, semMetodoC, FlagsData),    celula(36, 120, ano, semMetodoC, FlagsData),
    };
    r.insert(r.end(), linhaData.begin(), linhaData.end());
    return r;
}

LayoutRegua criaLayout()
{
    LayoutRegua l;
    l.primeiraLinha = 11;
    l.linhasItens = 12;
    // No width is passed, so the consignee is kept whole. The footer and the write-back both rely
    // on the values this hook stores.
    l.inicio = [](Impressao &p) { GuardaValoresDoFormulario(p); };
    l.itens = celulasItem(2, 68, 92, 108, 108);
    // colunaContinua, colunaFinalizado and colunaBase keep their defaults, so this guide prints no
    // "CONTINUA..." or "FINALIZADO" marker and its columns are not shifted.
    l.colunaRegua = 2;
    l.larguraRegua = 76;
    l.observacao = ObservacaoRegua::LinhasMemo;
    l.colunaObservacao = 6;
    l.consignatarioImpresso = [](const Impressao &p) { return p.consignatario; };
    l.destinoImpresso = [](const Impressao &p) { return p.primeiroDestino; };
    // The table is built once and held by the lambda. Its text cells all have fixed lines, so the
    // p.linha passed here moves none of them.
    l.rodape = [tabela = rodape()](Impressao &p) { ImprimeCelulas(p, tabela, p.linha); };
    return l;
}

} // namespace

const LayoutRegua &LayoutGuiaTransitoVelkirFenwary()
{
    // Initialised on the first call and then shared; ImprimeRegua keeps only a reference to it
    // while printing.
    static const LayoutRegua layout = criaLayout();
    return layout;
}

void ImprimeGuiaTransitoVelkirFenwary(TF_CertificadoInspecao **Form)
{
    ImprimeRegua(FormularioDoHost(Form), LayoutGuiaTransitoVelkirFenwary());
}

} // namespace kolva::printing
