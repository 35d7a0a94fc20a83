// The DrelvaNorte and Quorlin sanitary certificates: one document per invoice
// of the listed orders (their own item query, a new page at every invoice),
// twelve items a page from line 11 and the footer on lines 24 to 34.
// DrelvaNorte lists the orders selected in the host's grid and closes with
// the ruler and up to three observation lines; Quorlin keeps the host's list
// and prints its observation block inside the item area of every invoice.
#include "printing/midsize/ConsultaNotas.h"
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "core/Kolva.h"
#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

constexpr int Largura = 126;

// What both certificates print: the item row and the footer without the
// sender, shipper, date and the quantity total, whose places differ.
Layout baseCertificado()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.primeiraLinha = 11;
    l.linhasPorPagina = 12;
    l.quebraPorNota = true;
    l.itens = {
        {0, 9, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 76, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 97, [](const Impressao &p) { return CelulaNumero(p.campoNumero("QUANTIDADE"), QStringLiteral(",0.00"), 10); }},
        {0, 110, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
    l.rodape = {
        {24, 22, NotaDoRodape},
        {24, 52, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {24, 76, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {24, 116, Temperatura},
        {27, 86, [](const Impressao &p) { return p.consignatario; }},
        {29, 29, [](const Impressao &p) { return p.campo("MEIO_TRANSPORTE"); }},
        {29, 86, [](const Impressao &p) { return p.campo("DESTINO"); }},
        {30, 30, HoraLacre},
        {30, 86, [](const Impressao &p) { return p.campo("NUMERO_LACRE"); }},
        {31, 61, Vias},
    };
    return l;
}

QString nomeEmpresa(const Impressao &p)
{
    return p.form->Q_Empresa().fieldByName(QStringLiteral("NOME_EMPRESA")).asString();
}

Layout criaDrelvaNorte()
{
    Layout l = baseCertificado();
    l.continua = Continua{Continua::Linha::UltimoItem, 0, 124};
    l.regua = Regua{73, 9};
    l.observacao.tipo = TipoObservacao::Fixa;
    l.observacao.largura = Largura;
    l.observacao.coluna = 9;
    // The length test uses the trimmed memo, the pieces are cut from it as it is.
    l.observacao.texto = [](const Impressao &p) { return p.form->Memo1().Text(); };
    l.rodape.push_back({24, 96, [](const Impressao &p) {
                            return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10);
                        }});
    l.rodape.push_back({26, 86, [](const Impressao &p) { return p.campo("REMETENTE"); }});
    l.rodape.push_back({28, 86, nomeEmpresa});
    // The footer that closes the item block also names the company at 30.
    l.rodape.push_back({28, 30, nomeEmpresa, FlagsCorpo, [](const Impressao &p) { return p.rodape == Rodape::Fechamento; }});
    CelulasData(l.rodape, 34, 76, 86, 126, [](const Impressao &) { return rtl::Clock::today(); }, false);

    l.preparaDados = [](Impressao &p) {
        ListaPedidosSelecionados(*p.form);
        SubstituiSqlRelatorio(*p.form, SqlItensNotas(false));
    };
    l.inicio = [](Impressao &p) { p.consignatario = p.campo("CONSIGNATARIO"); };
    return l;
}

// Quorlin: the operator's memo and the order's observation of the current
// row, trimmed.
QString observacaoQuorlin(const Impressao &p)
{
    return Apara(p.form->Memo1().Text() + u' ' + p.campo("OBSERVACAO_CERTIFICADO"));
}

// The observation block after an item: a line of "*", "Obs:" and the text in
// lines of 126 characters, the last filled up with "X", then lines of "X"
// to the end of the item area. Its size is worked out from the invoice's own
// row; a text longer than the page continues on the next one.
void blocoQuorlin(Impressao &p)
{
    const QString observacao = observacaoQuorlin(p);
    if (observacao.isEmpty())
        return;
    QString t = core::RepeteTexto(QStringLiteral("*"), Largura) + QStringLiteral("Obs:") + observacao;
    const int k = int((t.size() + Largura - 1) / Largura);
    const bool ultimoDaNota = p.itensNota == p.itens().fieldByName(QStringLiteral("QTDE_ITEM_NOTA")).asInteger();
    if (p.C - p.F != p.N - k && !ultimoDaNota)
        return;
    while (t.size() > 1 || !p.paginaCheia()) {
        if (p.paginaCheia())
            QuebraPagina(p, *p.layout, Rodape::Observacao);
        if (t.size() < Largura)
            t += core::RepeteTexto(QStringLiteral("X"), Largura - int(t.size()));
        p.imprime(p.C, 9, p.substituiQuebraLinha(Apara(t.left(Largura))));
        t.remove(0, Largura);
        ++p.C;
    }
}

Layout criaQuorlin()
{
    Layout l = baseCertificado();
    l.continua = Continua{Continua::Linha::Fixa, 23, 124};
    l.rodape.push_back({24, 97, [](const Impressao &p) {
                            return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10);
                        }});
    l.rodape.push_back({26, 86, [](const Impressao &p) { return p.remetente; }});
    l.rodape.push_back({28, 86, [](const Impressao &p) { return p.embarcador; }});
    CelulasData(l.rodape, 34, 76, 86, 126, [](const Impressao &p) { return p.dataEmissao; }, false);

    l.preparaDados = [](Impressao &p) { SubstituiSqlRelatorio(*p.form, SqlItensNotas(true)); };
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        p.consignatario = Preenchido(f.edit_consignatario().Text(), p.campo("CONSIGNATARIO"));
        RegraRemetenteCidade(p, Preenchido(f.edit_remetente().Text(), p.campo("REMETENTE")),
                             Preenchido(f.edit_embarcador().Text(), p.campo("EMBARCADOR")));
        p.dataEmissao = DataDoEdit(f.edit_data_emissao()).value_or(core::BuscaDataHoraServidor().date());
    };
    l.aposItem = blocoQuorlin;
    // Without an observation the item block closes with a line of "*".
    l.fechamento = [](Impressao &p) {
        if (observacaoQuorlin(p).isEmpty() && !p.paginaCheia() && p.C != p.F) {
            p.imprime(p.C, 9, core::RepeteCaractere(u'*', Largura));
            ++p.C;
        }
    };
    return l;
}

} // namespace

void ImprimeCertificadoSanitarioDrelvaNorte(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaDrelvaNorte();
    Imprime(FormularioInformado(Form), layout);
}

void ImprimeCertificadoSanitarioQuorlin(TF_CertificadoInspecao **Form)
{
    static const Layout layout = criaQuorlin();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
