// The Velkir, Ostrel and Dusken transit guides: ruler-flow layouts whose data
// block is one of the host form's own print blocks. Velkir and Ostrel pick
// their block by the company's print switches at every page end; Dusken adds
// the order's certificate observation to the memo while it prints and holds
// nine rows a page, with its block on every page.
#include "printing/compact/LayoutsCompactos.h"
#include "printing/compact/RegrasCelulas.h"

namespace kolva::printing {

using namespace compacto;

namespace {

// The switches of Q_Verifica_Imprime_Dados, read as numbers at each page end:
// IMPRIME_DADOS_CERTIFICADO 1 with SOMA_FRETE_NOTA 0 takes the certificate
// data block in place of the guide's own.
bool blocoDadosCertificado(TF_CertificadoInspecao &form)
{
    db::DataSet &verifica = form.Q_Verifica_Imprime_Dados();
    return verifica.fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).asFloat() == 1
           && verifica.fieldByName(QStringLiteral("SOMA_FRETE_NOTA")).asFloat() == 0;
}

Acao rodapePelaRegra(void (TF_CertificadoInspecao::*proprio)())
{
    return [proprio](Impressao &p) {
        if (blocoDadosCertificado(p.form))
            p.form.ImprimeRodapeDadosCertificado();
        else
            (p.form.*proprio)();
    };
}

QString consignatarioGuardado(const Impressao &p) { return p.consignatario; }
QString primeiroDestino(const Impressao &p) { return p.primeiroDestino; }

// The geometry and cells the three guides share, at their own columns.
LayoutRegua guia(int primeiraLinha, int linhasItens, int descricao, int peso, int quantidade, int natureza,
                 int colunaRegua)
{
    LayoutRegua l;
    l.primeiraLinha = primeiraLinha;
    l.linhasItens = linhasItens;
    l.itens = celulasItem(descricao, peso, quantidade, natureza, natureza);
    l.colunaRegua = colunaRegua;
    l.larguraRegua = 73;
    l.observacao = ObservacaoRegua::LinhasMemo;
    l.colunaObservacao = 6;
    l.consignatarioImpresso = consignatarioGuardado;
    l.destinoImpresso = primeiroDestino;
    return l;
}

LayoutRegua criaVelkir()
{
    LayoutRegua l = guia(11, 12, 10, 68, 92, 108, 8);
    l.inicio = [](Impressao &p) { p.consignatario = p.primeiroConsignatario; };
    l.rodape = rodapePelaRegra(&TF_CertificadoInspecao::ImprimeRodapeVelkir);
    return l;
}

LayoutRegua criaOstrel()
{
    LayoutRegua l = guia(13, 9, 10, 71, 92, 108, 8);
    // The consignee edit's text (untrimmed) when it holds more than blanks.
    l.inicio = [](Impressao &p) {
        const QString edit = p.form.edit_consignatario().Text();
        p.consignatario = Apara(edit).isEmpty() ? p.primeiroConsignatario : edit;
    };
    l.rodape = rodapePelaRegra(&TF_CertificadoInspecao::ImprimeRodapeOstrel);
    return l;
}

LayoutRegua criaDusken()
{
    // Nine rows from line 15: the rows its closing ruler takes as a full
    // page; the data block starts on line 27.
    LayoutRegua l = guia(15, 9, 7, 80, 101, 117, 6);
    l.inicio = [](Impressao &p) {
        const QString edit = Apara(p.form.edit_consignatario().Text());
        p.consignatario = edit.isEmpty() ? p.primeiroConsignatario : edit;
        // The first row's order observation follows the operator's text in
        // the memo for this print (the flow puts the memo back afterwards).
        const QString observacao = p.campo("OBSERVACAO_CERTIFICADO");
        if (!Apara(observacao).isEmpty()) {
            TMemo &memo = p.form.Memo1();
            memo.setText(Apara(Apara(memo.Text()) + u' ' + observacao));
        }
    };
    l.rodape = [](Impressao &p) { p.form.ImprimeRodapeDusken(); };
    return l;
}

} // namespace

const LayoutRegua &LayoutGuiaTransitoVelkir()
{
    static const LayoutRegua layout = criaVelkir();
    return layout;
}

const LayoutRegua &LayoutGuiaTransitoOstrel()
{
    static const LayoutRegua layout = criaOstrel();
    return layout;
}

const LayoutRegua &LayoutGuiaTransitoDusken()
{
    static const LayoutRegua layout = criaDusken();
    return layout;
}

void ImprimeGuiaTransitoVelkir(TF_CertificadoInspecao **Form)
{
    ImprimeRegua(FormularioDoHost(Form), LayoutGuiaTransitoVelkir());
}

void ImprimeGuiaTransitoOstrel(TF_CertificadoInspecao **Form)
{
    ImprimeRegua(FormularioDoHost(Form), LayoutGuiaTransitoOstrel());
}

void ImprimeGuiaTransitoDusken(TF_CertificadoInspecao **Form)
{
    ImprimeRegua(FormularioDoHost(Form), LayoutGuiaTransitoDusken());
}

} // namespace kolva::printing
