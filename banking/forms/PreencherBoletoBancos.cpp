// The forms of banks 104 (Caixa) and 021 (Banestes): the standard layout's
// twins, written into the components of the bank's own form.
#include "banking/BankRegistry.h"
#include "banking/forms/Layouts.h"
#include "banking/forms/Logotipos.h"
#include "banking/forms/PreenchimentoComum.h"

namespace kolva::banking::forms {
namespace {

// Joins the stored code and digit as they are, with none of the per-bank exceptions of
// codigoBancoImpresso.
QString codigoComDigito(const TslTitulo &t)
{
    const TslBanco &banco = t.Cedente.ContaBancaria.Banco;
    return banco.Codigo() + u'-' + banco.Digito();
}

// The flag only adds a full stop to the "Sacador/Avalista" wording. The other wording is the same
// for both values.
QString legendaInstrucoes104(const TslTitulo &t, bool comPonto)
{
    if (t.Cedente.ContaBancaria.BoletoResponsabilidade == u"S")
        return comPonto ? QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista.)")
                        : QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    return QStringLiteral("Instruções (Texto de Responsabilidade do Beneficiário)");
}

// The steps both forms share, per section.
void secaoBanco(FormularioBoleto &f, Secao s, TslTitulo &t, const DadosBoleto &d)
{
    // This one flag separates the two forms: any model other than Caixa takes the bank 021 path
    // throughout.
    const bool caixa = f.modelo() == Modelo::Caixa;
    const QString sfx = sufixo(s);
    if (caixa) {
        // The compensation image of the Caixa form is "imgNomeBanco3", without the zero of the
        // standard form's "imgNomeBanco03", so nomeImagemPadrao cannot supply it.
        f.imagem(s == Secao::Compensacao ? QStringLiteral("imgNomeBanco3") : nomeImagemPadrao(s))
            .setPicture(logotipo(QStringLiteral("Caixa")));
        f.label(QStringLiteral("txtNomeBanco") + sfx).setCaption(QString());
    }
    definir(f, QStringLiteral("txtCodigoBanco"), s, codigoComDigito(t));
    definir(f, QStringLiteral("txtLocalPagamento"), s, maiusculas(t.LocalPagamento));
    definir(f, QStringLiteral("txtDataVencimento"), s, dataImpressa(t.DataVencimento));
    // The delivery band stops here, after the bank code, place of payment and due date. Address,
    // instructions, charges and payer lines belong to the other sections only.
    if (s == Secao::Entrega) {
        camposEntrega(f, t, d, caixa ? nomeCedenteImpresso(t, false) : maiusculas(t.Cedente.Nome),
                      QStringLiteral("R$"));
        return;
    }

    // The Caixa form uses the full issuer name, with its correspondent additions, in each section.
    // Bank 021 uses it on the registration copy only and prints the plain upper-case name
    // elsewhere.
    const bool nomeCompleto = caixa || s == Secao::Registro;
    definir(f, QStringLiteral("txtNomeCedente"), s,
            nomeCompleto ? nomeCedenteImpresso(t, true) : maiusculas(t.Cedente.Nome));
    // On bank 021 the compensation section is laid out without the issuer's address even when the
    // slip has one.
    enderecoCedente(f, s, t, !caixa && s == Secao::Compensacao);
    definir(f, QStringLiteral("txtAgenciaCodigoCedente"), s, d.textos.agenciaCodigoCedente);
    f.label(QStringLiteral("lblInstrucoes") + sfx)
        .setCaption(caixa ? legendaInstrucoes104(t, s == Secao::Registro) : legendaInstrucoes(t));
    camposDocumento(f, s, t, d, d.textos.especieDocumento, QStringLiteral("R$"));
    instrucoes(f, s, d.instrucoes);
    carteiraEValores(f, s, d.textos.carteira, t);
    pagador(f, s, t);
    definir(f, QStringLiteral("txtCodigoBaixa"), s, d.textos.nossoNumero);
    if (s != Secao::Registro)
        avalista(f, s, t);
    if (!caixa) {
        const QString cip = s == Secao::Registro ? QStringLiteral("txtCip2")
                            : s == Secao::Compensacao ? QStringLiteral("txtCIP3")
                                                      : QStringLiteral("txtCIP");
        f.label(cip).setCaption(d.textos.cip);
        // The label's suffix is the section's enum value, not sufixo(s), so changing the numbering
        // of Secao would change which label is looked up.
        f.label(QStringLiteral("txtChaveASBACE") + QString::number(int(s)))
            .setCaption(QStringLiteral("CHAVE ASBACE: ") + t.ChaveASBACE);
        if (s == Secao::Recibo)
            linhaDigitavelRecibo(f, t, d);
    }
}

// Shared by both banks; the form's model and the instruction rules are all that differ between the
// two entry points.
void preencher(TslTitulo &t, FormularioBoleto &f, const RegrasInstrucao &regras)
{
    const TslContaBancaria &conta = t.Cedente.ContaBancaria;
    // The barcode is built here, before any section: on bank 021 it sets the
    // slip's ASBACE key, which every section prints.
    const DadosBoleto d = prepararDados(t, conta.CodigoAgencia + u'/' + t.Cedente.CodigoCedente, true, regras);

    f.setTitle(QStringLiteral(" Cobrança - ") + t.NumeroDocumento + QStringLiteral("  ") + d.nomeBanco
               + QStringLiteral(" - Sacado: ") + t.Sacado.Nome);
    preencherSecoes(
        f, t, [&] { secaoBanco(f, Secao::Entrega, t, d); }, [&](Secao s) { secaoBanco(f, s, t, d); });

    // The barcode is written once, after the sections, because its components have fixed names and
    // do not depend on the section being filled.
    codigoDeBarras(f, d);
    // The Caixa form has one more label for the typed line, which gets the same text as the
    // compensation section's.
    if (f.modelo() == Modelo::Caixa)
        f.label(QStringLiteral("txtLinhaDigitavel4")).setCaption(d.codigoBarra.LinhaDigitavel());
}

} // namespace

void PreencherBoleto104(TslTitulo &t, TBoleto104 &f)
{
    preencher(t, f, RegrasInstrucao{false, 3});
}

void PreencherBoleto021(TslTitulo &t, TBoleto021 &f)
{
    preencher(t, f, RegrasInstrucao{false, 0});
}

} // namespace kolva::banking::forms
