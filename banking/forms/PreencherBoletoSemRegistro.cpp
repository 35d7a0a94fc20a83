// The unregistered-collection form of bank 399 (CNR).
#include "banking/BankRegistry.h"
#include "banking/forms/Layouts.h"
#include "banking/forms/Logotipos.h"
#include "banking/forms/PreenchimentoComum.h"

namespace kolva::banking::forms {
namespace {

// Lives only during one PreencherBoletoSemRegistro call, since it refers to that call's title and
// prepared data.
struct Contexto {
    TslTitulo &t;
    const DadosBoleto &d;
    bool cnr;  // bank 399 without registration
};

// Sets the bank name, at most one logo, the name's font and the place-of-payment texts. Unlike the
// standard header it leaves the name caption in place beside a logo, so the caption built further
// down contains the bank's name.
void cabecalho(TBoletoSemRegistro &f, Secao s, const Contexto &c)
{
    const QString &codigo = c.d.codigo;
    const QString sfx = sufixo(s);
    report::Label &nome = f.label(QStringLiteral("txtNomeBanco") + sfx);
    nome.setCaption(c.d.nomeBanco);

    report::Image &padrao = f.imagem(nomeImagemPadrao(s));
    // The model is passed because the image names can differ between forms; the "Real" image must
    // be looked up by this form's spelling.
    report::Image &real = f.imagem(nomeImagemLogotipo(QStringLiteral("Real"), s, Modelo::SemRegistro));
    // Both pictures are emptied first, so a bank that is neither 399 nor 356 ends up with no logo.
    padrao.clear();
    real.clear();
    if (codigo == u"399")
        padrao.setPicture(logotipo(QStringLiteral("Padrao")));
    else if (codigo == u"356")
        real.setPicture(logotipo(QStringLiteral("Real")));

    if (codigo == u"033") {
        nome.setFontSize(15);
    } else if (codigo == u"004") {
        // Bank 748 gets the bold Arial font in every section, but 594 only in the compensation
        // section. Elsewhere 594 falls to the last branch, which changes the size to 10 and leaves
        // the typeface alone.
        nome.setFontSize(8);
    } else if (codigo == u"748" || (codigo == u"594" && s == Secao::Compensacao)) {
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPointSizeF(10);
        fonte.setBold(true);
        nome.setFont(fonte);
    } else if (codigo != u"399" && codigo != u"356") {
        nome.setFontSize(10);
    }

    f.label(QStringLiteral("lblLocalPagamento") + sfx)
        .setCaption(legendaLocalPagamento(codigo, c.t.Cedente.ContaBancaria.BancoCorrespondente, nome.caption()));
    // No rule of its own for bank 208 here, and 094 is "094-1" in every section.
    f.label(QStringLiteral("txtCodigoBanco") + sfx).setCaption(codigoBancoImpresso(c.t, codigo, false, false));
    f.label(QStringLiteral("txtLocalPagamento") + sfx).setCaption(textoLocalPagamento(c.t, codigo));
}

// Correspondent 707 is tested first, so its addition replaces the CNPJ and appears in the delivery
// band too. Otherwise the CNPJ follows the name outside the delivery band, and only when the
// issuer has a number; with none, the name stands alone.
QString nomeCedente(const TslTitulo &t, bool entrega)
{
    const TslCedente &ced = t.Cedente;
    const QString nome = maiusculas(ced.Nome);
    if (ced.ContaBancaria.BancoCorrespondente == u"707")
        return nome + QStringLiteral(" / BANCO DAYCOVAL S.A");
    if (!entrega && !ced.NumeroCPFCGC.isEmpty())
        return nome + QStringLiteral("      CNPJ: ") + ced.NumeroCPFCGC;
    return nome;
}

void secao(TBoletoSemRegistro &f, Secao s, const Contexto &c)
{
    const TslTitulo &t = c.t;
    cabecalho(f, s, c);
    definir(f, QStringLiteral("txtDataVencimento"), s, dataImpressa(t.DataVencimento));
    definir(f, QStringLiteral("txtParcela"), s, t.Parcela);
    if (s == Secao::Recibo) {
        f.label(QStringLiteral("txtCedenteRuaNumeroComplementoBairro")).setCaption(t.Cedente.Endereco.Rua);
        f.label(QStringLiteral("txtCedenteCEPEstado")).setCaption(t.Cedente.Endereco.Complemento);
    }
    // The flag is false because this function fills only the sections outside the delivery band.
    definir(f, QStringLiteral("txtNomeCedente"), s, nomeCedente(t, false));
    definir(f, QStringLiteral("txtAgenciaCodigoCedente"), s, c.d.textos.agenciaCodigoCedente);
    f.label(QStringLiteral("lblInstrucoes") + sufixo(s)).setCaption(legendaInstrucoes(t));
    const bool hsbc = c.d.codigo == u"399";
    camposDocumento(f, s, t, c.d, hsbc ? QStringLiteral("PD") : c.d.textos.especieDocumento,
                    hsbc ? QStringLiteral("REAL") : QStringLiteral("R$"));
    // This must come after camposDocumento, which has just filled these three fields; clearing
    // them earlier would let the values return. Document kind, acceptance and processing date are
    // therefore blank on an unregistered slip of bank 399.
    if (c.cnr) {
        definir(f, QStringLiteral("txtEspecieDocumento"), s, QString());
        definir(f, QStringLiteral("txtAceite"), s, QString());
        definir(f, QStringLiteral("txtDataProcessamento"), s, QString());
    }
    instrucoes(f, s, c.d.instrucoes);
    carteiraEValores(f, s,
                     c.d.codigo == u"033" && c.d.textos.carteira == u"101" ? QStringLiteral("RCR") : c.d.textos.carteira,
                     t);
    pagador(f, s, t);
    // The write-off code repeats the slip number, except on an unregistered slip of bank 399,
    // where it stays empty.
    definir(f, QStringLiteral("txtCodigoBaixa"), s, c.cnr ? QString() : c.d.textos.nossoNumero);
    if (s != Secao::Registro)
        avalista(f, s, t);
    if (s == Secao::Compensacao)
        codigoDeBarras(f, c.d);
}

} // namespace

// Works out once whether the slip is an unregistered one of bank 399, since that choice affects
// the branch text, the slip number and several fields. The data is prepared before the context and
// the title, which both read it.
void PreencherBoletoSemRegistro(TslTitulo &t, TBoletoSemRegistro &f)
{
    const TslContaBancaria &conta = t.Cedente.ContaBancaria;
    const QString codigo = codigoBanco3(conta.Banco.Codigo());
    // Both conditions are needed: an unregistered slip of another bank is filled by the ordinary
    // rules here, and so is a registered slip of bank 399.
    const bool cnr = codigo == u"399" && t.CobrancaRegistrada == 0;
    // Without registration the slip number prints as stored, never with a digit.
    const QString agencia = cnr ? t.Cedente.CodigoCedente : conta.CodigoAgencia + u'/' + t.Cedente.CodigoCedente;
    // The third argument is true for ordinary slips and false for the unregistered ones of bank
    // 399, in step with the rule above.
    const DadosBoleto d = prepararDados(t, agencia, !cnr, RegrasInstrucao{false, 2});
    const Contexto c{t, d, cnr};

    f.setTitle(QStringLiteral("Cobrança - ") + t.NumeroDocumento + QStringLiteral(" - ") + d.nomeBanco
               + QStringLiteral(" - Sacado: ") + t.Sacado.Nome);

    // The delivery band gets only the header and its own short set of fields, with the issuer's
    // name free of the CNPJ.
    preencherSecoes(
        f, t,
        [&] {
            cabecalho(f, Secao::Entrega, c);
            camposEntrega(f, t, d, nomeCedente(t, true),
                          codigo == u"399" ? QStringLiteral("REAL") : QStringLiteral("R$"));
        },
        [&](Secao s) { secao(f, s, c); });
}

} // namespace kolva::banking::forms
