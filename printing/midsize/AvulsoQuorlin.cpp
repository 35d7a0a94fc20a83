// The standalone Quorlin transit guide and sanitary certificate: the items
// typed on the standalone print form, one a row, every page closed by a
// footer of the form's edits with the page's totals, the free rows of the
// item area filled with the observation and lines of "X".
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

constexpr int Largura = 126;

// What the two documents differ in besides their cells.
struct Variante {
    int coluna;          // text column of the items, the ruler and the observation
    bool comRotulo;      // the observation opens with "OBS:"
    qsizetype resto;     // the observation goes on while more than this is left
};

// The observation on the rows left in the item area: the text, then "X" up
// to 126 characters a line and to the last row of the area.
void observacao(Impressao &p, const Variante &v)
{
    const QString memo = Apara(p.avulsa->Memo1().Text());
    QString t = v.comRotulo && !memo.isEmpty() ? QStringLiteral("OBS:") + memo : memo;
    if (p.paginaCheia())
        return;
    while (t.size() > v.resto || !p.paginaCheia()) {
        if (p.paginaCheia())
            QuebraPagina(p, *p.layout, Rodape::Observacao);
        if (t.size() < Largura)
            t += core::RepeteTexto(QStringLiteral("X"), Largura - int(t.size()));
        p.imprime(p.C, v.coluna, p.substituiQuebraLinha(Apara(t.left(Largura))));
        t.remove(0, Largura);
        ++p.C;
    }
}

QString edit(const Impressao &p, TEdit &(TF_CertificadoInspecaoAvulsa::*e)()) { return (p.avulsa->*e)().Text(); }

template <TEdit &(TF_CertificadoInspecaoAvulsa::*E)()>
QString texto(const Impressao &p)
{
    return edit(p, E);
}

using F = TF_CertificadoInspecaoAvulsa;

QString temperatura(const Impressao &p) { return edit(p, &F::Edit10) + u' ' + edit(p, &F::Edit11); }
QString lacre(const Impressao &p) { return edit(p, &F::Edit6) + QStringLiteral(" / ") + edit(p, &F::Edit14); }

Layout base(const Variante &v, int primeiraLinha, int linhasPorPagina, int reguaTamanho)
{
    Layout l;
    l.componente = Componente::RDprint1;
    l.primeiraLinha = primeiraLinha;
    l.linhasPorPagina = linhasPorPagina;
    l.campoQuantidade = "VOLUME";
    l.regua = Regua{reguaTamanho, v.coluna};
    l.observacaoPropria = [v](Impressao &p) { observacao(p, v); };
    return l;
}

Layout criaGuia()
{
    const Variante v{5, true, 0};
    Layout l = base(v, 12, 15, 74);
    l.itens = {
        {0, 5, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 96, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("VOLUME")); }},
        {0, 115, [](const Impressao &p) { return p.campo("NATUREZA"); }},
    };
    l.rodape = {
        {27, 18, texto<&F::Edit8>},
        {27, 58, texto<&F::Edit9>},
        {27, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {27, 96, [](const Impressao &p) { return CelulaQuantidade(p.totalQuantidade); }},
        {27, 122, temperatura},
        {29, 28, texto<&F::Edit12>},
        {29, 84, texto<&F::Edit13>},
        {31, 28, [](const Impressao &) { return QStringLiteral("CARIMBO OFICIAL"); }},
        {31, 84, texto<&F::Edit2>},
        {32, 35, texto<&F::Edit14>},
        {32, 86, texto<&F::Edit15>},
        {34, 33, texto<&F::Edit3>},
        {34, 84, texto<&F::Edit4>},
        {35, 35, texto<&F::Edit5>},
        {35, 84, lacre},
        {37, 74, texto<&F::Edit7>},
        {39, 72, [](const Impressao &p) {
             return p.avulsa->Q_Empresa().fieldByName(QStringLiteral("DESCRICAO_CIDADE")).asString();
         }},
    };
    CelulasData(l.rodape, 39, 98, 110, 128, [](const Impressao &) { return rtl::Clock::today(); }, true);
    return l;
}

Layout criaCertificado()
{
    const Variante v{9, false, 1};
    Layout l = base(v, 11, 12, 73);
    l.continua = Continua{Continua::Linha::UltimoItem, 0, 124};
    l.itens = {
        {0, 9, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 97, [](const Impressao &p) { return CelulaNumero(p.campoNumero("VOLUME"), QStringLiteral(",0.00"), 10); }},
        {0, 110, [](const Impressao &p) { return p.campo("NATUREZA"); }},
    };
    l.rodape = {
        {24, 22, texto<&F::Edit8>},
        {24, 52, texto<&F::Edit9>},
        {24, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {24, 97, [](const Impressao &p) { return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10); }},
        {24, 116, temperatura},
        {26, 86, texto<&F::Edit13>},
        {27, 86, texto<&F::Edit2>},
        {28, 36, texto<&F::Edit14>},
        {28, 86, texto<&F::Edit15>},
        {29, 29, texto<&F::Edit3>},
        {29, 86, texto<&F::Edit4>},
        {30, 30, texto<&F::Edit5>},
        {30, 86, lacre},
        {31, 61, texto<&F::Edit7>},
    };
    CelulasData(l.rodape, 34, 76, 86, 126, [](const Impressao &) { return rtl::Clock::today(); }, false);
    return l;
}

} // namespace

void ImprimeGuiaTransitoAvulsoQuorlin(TF_CertificadoInspecaoAvulsa **Form)
{
    static const Layout layout = criaGuia();
    Imprime(FormularioInformado(Form), layout);
}

void ImprimeCertificadoSanitarioAvulsoQuorlin(TF_CertificadoInspecaoAvulsa **Form)
{
    static const Layout layout = criaCertificado();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
