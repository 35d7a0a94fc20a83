// The Tolvane transit guide: ten items a page from line 14, the brand line
// with the client's inspection number, transfer-split edits that replace a
// footer text only when filled, the memo's lines cut to 72 characters.
#include "printing/midsize/FluxoMedio.h"
#include "printing/midsize/FormularioInformado.h"
#include "printing/midsize/Layouts.h"
#include "printing/midsize/RegrasComuns.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing {

using namespace medio;

namespace {

// With CheckBox2 ticked, the split edit's text when it is not empty.
QString seDesdobrado(const Impressao &p, TEdit &(TF_CertificadoInspecao::*edit)(), const QString &senao)
{
    // The edit is chosen by a pointer to its accessor, so one helper serves all the split edits.
    // The text is compared untrimmed, which means an edit holding only blanks counts as filled.
    const QString texto = (p.form->*edit)().Text();
    // The condition covers both tests: with the box unticked a filled edit is ignored, and with it
    // ticked an empty edit still leaves the normal text.
    return p.form->CheckBox2().Checked() && !texto.isEmpty() ? texto : senao;
}

Layout criaLayout()
{
    Layout l;
    l.componente = Componente::RDprint2;
    l.fontePadrao = 3;
    l.primeiraLinha = 14;
    l.linhasPorPagina = 10;
    l.regua = Regua{74, 6};
    l.observacao.tipo = TipoObservacao::LinhasMemo;
    l.observacao.largura = 72;
    l.observacao.justifica = false;
    l.observacao.colunaRotulo = 6;
    l.observacao.coluna = 12;

    l.itens = {
        {0, 6, [](const Impressao &p) { return p.campo("DESCRICAO"); }},
        {0, 70, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }},
        {0, 90, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }},
        {0, 110, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
    l.rodape = {
        {24, 25, [](const Impressao &p) { return p.campo("NOTAS"); }},
        {24, 52, [](const Impressao &p) { return p.form->edSerie().Text(); }},
        {24, 70, [](const Impressao &p) { return CelulaPeso(p.totalPeso); }},
        {24, 90, [](const Impressao &p) { return CelulaQuantidade(p.totalQuantidade); }},
        {24, 110, [](const Impressao &p) { return QStringLiteral("Temp.: ") + Temperatura(p); }},
        {27, 31, [](const Impressao &p) {
             // The cut comes after the choice, so the edit's text and the field are both held to
             // 21 characters.
             return seDesdobrado(p, &TF_CertificadoInspecao::edtPontoEmbarque, p.campo("PONTO_EMBARQUE")).left(21);
         }},
        {27, 90, [](const Impressao &p) { return seDesdobrado(p, &TF_CertificadoInspecao::edtRemetente, p.campo("REMETENTE")); }},
        {28, 25, [](const Impressao &p) {
             // The edit replaces the whole brand line, inspection number included, so an operator
             // who fills it must type the number too.
             return seDesdobrado(p, &TF_CertificadoInspecao::edtMarca, QStringLiteral("TOLVANE - S.I.F.: 4613"));
         }},
        {28, 90, [](const Impressao &p) { return p.consignatario; }},
        {29, 35, [](const Impressao &p) {
             return seDesdobrado(p, &TF_CertificadoInspecao::edtEstabelecimentoOrigem, p.campo("ESTABELECIMENTO_ORIGEM"));
         }},
        {29, 90, [](const Impressao &p) { return seDesdobrado(p, &TF_CertificadoInspecao::edtEmbarcador, p.campo("EMBARCADOR")); }},
        {30, 50, [](const Impressao &p) { return p.campo("PLACA_VEICULO"); }},
        {30, 90, [](const Impressao &p) { return p.campo("DESTINO"); }},
        {31, 39, HoraLacre, FlagsCorpo, TemHoraLacre},
        {31, 90, [](const Impressao &p) { return p.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + p.campo("SIF"); }},
        {32, 80, [](const Impressao &p) { return TextoExibido(p.form->edVias()); }},
        {35, 33, [](const Impressao &p) {
             // The city comes from the company query, not from the printed row. Right alignment in
             // 30 makes names end at the same column: one of 9 characters gets 21 blanks in front.
             return core::AlinhaDireita(p.form->Q_Empresa().fieldByName(QStringLiteral("CIDADE")).asString(), 30);
         }, FlagsData},
    };
    // Reads p.dataEmissao when the cell prints, so the value set in inicio is the one that
    // appears.
    CelulasData(l.rodape, 35, 88, 99, 126, [](const Impressao &p) { return p.dataEmissao; }, false);

    // Only the consignee and the date are stored on p; the sender and shipper cells read their
    // fields from the row directly.
    l.inicio = [](Impressao &p) {
        TF_CertificadoInspecao &f = *p.form;
        p.consignatario = p.campo("CONSIGNATARIO");
        const QString obs = p.campo("OBSERVACAO_CERTIFICADO");
        // A blank observation leaves the memo untouched. Otherwise memo "A" and observation "B"
        // become "A B", and with an empty memo just "B".
        if (!Apara(obs).isEmpty())
            f.Memo1().setText(Apara(Apara(f.Memo1().Text()) + u' ' + obs));
        // Once the billing-date function answers, the first row's issue date.
        const DataFaturamento d = BuscaDataFaturamento(p.itens().fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger());
        // Only the kind of answer matters here, d.data is not printed. A failure gives today;
        // every other answer, even one without a date, gives the row's DATA_EMISSAO.
        p.dataEmissao = d.resposta == DataFaturamento::Resposta::Falha
                            ? rtl::Clock::today()
                            : p.itens().fieldByName(QStringLiteral("DATA_EMISSAO")).asDate();
    };
    return l;
}

} // namespace

void ImprimeGuiaTransitoTolvane(TF_CertificadoInspecao **Form)
{
    // Shared by all prints after the first call. That works because the lambdas take the form and
    // the row from the Impressao they are given.
    static const Layout layout = criaLayout();
    Imprime(FormularioInformado(Form), layout);
}

} // namespace kolva::printing
