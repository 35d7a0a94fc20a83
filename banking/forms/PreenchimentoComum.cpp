/*
 * Writes the parts of a payment slip that several bank forms have in common and picks the wording
 * that varies by bank. The layouts call these functions section by section; most of them build a
 * component name from a base and the section's suffix, then set its caption. Values come from the
 * title and from data prepared beforehand, so nothing here computes a barcode or slip number.
 * Where a part is optional, the other branch blanks or hides it, so that the form does not keep
 * text from an earlier filling.
 */
#include "banking/forms/PreenchimentoComum.h"

namespace kolva::banking::forms {

// Base name and suffix must together match a label of the form, so a form whose label breaks the
// pattern needs its name written out by the caller.
void definir(FormularioBoleto &f, const QString &base, Secao s, const QString &texto)
{
    f.label(base + sufixo(s)).setCaption(texto);
}

void enderecoCedente(FormularioBoleto &f, Secao s, const TslTitulo &t, bool semEndereco)
{
    // Holds two arrangements: the first three tops apply when the address prints, the two ending
    // in "Sem" when it does not.
    struct Topos {
        double nome, endereco, legenda, nomeSem, legendaSem;
    };
    // Tops in the section's own coordinates.
    const Topos topos = s == Secao::Recibo     ? Topos{61, 74, 63, 71, 61}
                        : s == Secao::Registro ? Topos{59, 72, 61, 68, 59}
                                               : Topos{63, 76, 65, 72, 61};
    const QString sfx = sufixo(s);
    report::Label &nome = f.label(QStringLiteral("txtNomeCedente") + sfx);
    report::Label &endereco = f.label(QStringLiteral("txtEnderecoCedente") + sfx);
    report::Label &legenda = f.label(QStringLiteral("lblNomeCedente") + sfx);
    endereco.setTop(topos.endereco);
    // Both an allowed and a filled address are needed. An empty address gives the same arrangement
    // as a caller that forces it off.
    if (!semEndereco && !t.Cedente.EnderecoCedente.isEmpty()) {
        endereco.setCaption(t.Cedente.EnderecoCedente);
        endereco.setVisible(true);
        // Nearly level with its caption, the name starts further right, at 48; below the caption
        // it goes back to 8.
        nome.setLeft(48);
        nome.setTop(topos.nome);
        legenda.setTop(topos.legenda);
    } else {
        endereco.setCaption(QString());
        endereco.setVisible(false);
        // The hidden address label also goes behind the others, since the lowered name now
        // occupies part of its area.
        f.enviarParaTras(endereco);
        nome.setLeft(8);
        nome.setTop(topos.nomeSem);
        legenda.setTop(topos.legendaSem);
    }
}

// Document kind and currency come from the caller because bank 399 prints its own texts for them.
// A caller that wants some of these fields blank must clear them after this call.
void camposDocumento(FormularioBoleto &f, Secao s, const TslTitulo &t, const DadosBoleto &d, const QString &especie,
                     const QString &moeda)
{
    definir(f, QStringLiteral("txtDataDocumento"), s, dataImpressa(t.DataDocumento));
    definir(f, QStringLiteral("txtNumeroDocumento"), s, t.NumeroDocumento);
    definir(f, QStringLiteral("txtEspecieDocumento"), s, especie);
    // Only adSim prints "S"; any other acceptance value prints "N".
    definir(f, QStringLiteral("txtAceite"), s,
            t.AceiteDocumento == TAceiteDocumento::adSim ? QStringLiteral("S") : QStringLiteral("N"));
    definir(f, QStringLiteral("txtDataProcessamento"), s, d.hoje);
    definir(f, QStringLiteral("txtNossoNumero"), s, d.textos.nossoNumero);
    definir(f, QStringLiteral("txtUsoBanco"), s, d.textos.usoBanco);
    definir(f, QStringLiteral("txtEspecieMoeda"), s, moeda);
    // Quantity and unit value are emptied on purpose, so nothing left in the form appears beside
    // the document amount.
    definir(f, QStringLiteral("txtQuantidadeMoeda"), s, QString());
    definir(f, QStringLiteral("txtValorMoeda"), s, QString());
    // The document amount is formatted without the above-zero test that the charge amounts go
    // through.
    definir(f, QStringLiteral("txtValorDocumento"), s, valorImpresso(t.ValorDocumento));
}

void instrucoes(FormularioBoleto &f, Secao s, const QStringList &linhas)
{
    report::Memo &memo = f.memo(QStringLiteral("txtInstrucoes") + sufixo(s));
    memo.clear();
    memo.setLines(linhas);
}

// The portfolio is a parameter, not read from the prepared data, so that a caller can print a
// substitute such as "RCR".
void carteiraEValores(FormularioBoleto &f, Secao s, const QString &carteira, const TslTitulo &t)
{
    definir(f, QStringLiteral("txtCarteira"), s, carteira);
    definir(f, QStringLiteral("txtValorDescontoAbatimento"), s, valorSePositivo(t.DescontoAbatimento));
    definir(f, QStringLiteral("txtValorCobrado"), s, valorSePositivo(t.ValorCobrado));
    // Other credits go into the label ending in "MultaB"; the similar label without the "B" is one
    // of the two emptied below.
    definir(f, QStringLiteral("txtValorMoraMultaB"), s, valorSePositivo(t.ValorOutrosCreditos));
    definir(f, QStringLiteral("txtValorDescontoAbatimentoB"), s, QString());
    definir(f, QStringLiteral("txtValorMoraMulta"), s, QString());
}

void pagador(FormularioBoleto &f, Secao s, const TslTitulo &t)
{
    definir(f, QStringLiteral("txtSacadoNome"), s, maiusculas(t.Sacado.Nome));
    definir(f, QStringLiteral("txtSacadoCPFCGC"), s, documentoPagador(t.Sacado));
    definir(f, QStringLiteral("txtSacadoRuaNumeroComplemento"), s, ruaPagador(t.Sacado));
    definir(f, QStringLiteral("txtSacadoCEPBairroCidadeEstado"), s, cidadePagador(t.Sacado));
}

// Without a guarantor name the caption is emptied along with the name and tax number, so no
// heading stands over a blank line. The tax number depends on the name: alone, it is not printed.
void avalista(FormularioBoleto &f, Secao s, const TslTitulo &t)
{
    const QString sfx = sufixo(s);
    if (!t.SacadoAvalista.Nome.isEmpty()) {
        definir(f, QStringLiteral("txtSacadoAvalistaNome"), s, maiusculas(t.SacadoAvalista.Nome));
        definir(f, QStringLiteral("txtSacadoAvalistaCPFCGC"), s, documentoAvalista(t.SacadoAvalista));
    } else {
        f.label(QStringLiteral("lblSacadoAvalista") + sfx).setCaption(QString());
        definir(f, QStringLiteral("txtSacadoAvalistaNome"), s, QString());
        definir(f, QStringLiteral("txtSacadoAvalistaCPFCGC"), s, QString());
    }
}

// Takes no section because both component names are fixed. The typed line and the picture come
// from the same barcode object, so they stay consistent with each other.
void codigoDeBarras(FormularioBoleto &f, const DadosBoleto &d)
{
    f.label(QStringLiteral("txtLinhaDigitavel3")).setCaption(d.codigoBarra.LinhaDigitavel());
    f.imagem(QStringLiteral("imgCodigoBarras3")).setPicture(d.codigoBarra.Imagem());
}

// The issuer's name arrives ready made, since the forms differ in what they add to it. The band
// shows the payer's name only, without the tax number and address lines that pagador writes.
void camposEntrega(FormularioBoleto &f, const TslTitulo &t, const DadosBoleto &d, const QString &nomeCedente,
                   const QString &moeda)
{
    const Secao e = Secao::Entrega;
    definir(f, QStringLiteral("txtAgenciaCodigoCedente"), e, d.textos.agenciaCodigoCedente);
    definir(f, QStringLiteral("txtNumeroDocumento"), e, t.NumeroDocumento);
    definir(f, QStringLiteral("txtDataProcessamento"), e, d.hoje);
    definir(f, QStringLiteral("txtNossoNumero"), e, d.textos.nossoNumero);
    definir(f, QStringLiteral("txtDataVencimento"), e, dataImpressa(t.DataVencimento));
    definir(f, QStringLiteral("txtNomeCedente"), e, nomeCedente);
    definir(f, QStringLiteral("txtEspecieMoeda"), e, moeda);
    definir(f, QStringLiteral("txtValorDocumento"), e, valorImpresso(t.ValorDocumento));
    definir(f, QStringLiteral("txtSacadoNome"), e, maiusculas(t.Sacado.Nome));
}

// Switches between two states of the receipt's top line. Each branch sets all three labels,
// because turning one on without turning the others off would print them over each other.
void linhaDigitavelRecibo(FormularioBoleto &f, const TslTitulo &t, const DadosBoleto &d)
{
    report::Label &linha = f.label(QStringLiteral("txtLinhaDigitavel"));
    report::Label &reciboSacado = f.label(QStringLiteral("lblReciboSacado"));
    report::Label &reciboPagador = f.label(QStringLiteral("lblReciboPagador"));
    // Only the exact text "1" turns the typed line on; an empty setting or any other value leaves
    // the plain heading.
    if (t.Cedente.LinhaDigitavelRecibPagador == u"1") {
        linha.setCaption(d.codigoBarra.LinhaDigitavel());
        linha.setVisible(true);
        f.trazerParaFrente(linha);
        reciboSacado.setVisible(false);
        f.enviarParaTras(reciboSacado);
        reciboPagador.setVisible(true);
        reciboPagador.setCaption(QStringLiteral("Recibo Pagador"));
    } else {
        linha.setCaption(QString());
        linha.setVisible(false);
        f.enviarParaTras(linha);
        reciboSacado.setVisible(true);
        f.trazerParaFrente(reciboSacado);
        reciboPagador.setCaption(QString());
        reciboPagador.setVisible(false);
    }
}

// Banks with their own wording are tested first and the rest get the general sentence. The name
// passed in goes straight into it: "ASA" gives "(Pagável preferencialmente em qualquer Agência
// ASA)".
QString legendaLocalPagamento(const QString &codigo, const QString &correspondente, const QString &nomeBanco)
{
    if (codigo == u"341")
        return QStringLiteral("Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");
    if (codigo == u"399")
        return QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
    if (codigo == u"409")
        return QStringLiteral("Local de Pagamento:   Até o vencimento pagável em qualquer Banco.");
    // Bank 237 gets the bare caption only with correspondent 229 or 707; with any other, or none,
    // it takes the general sentence below.
    if (codigo == u"001" || codigo == u"329"
        || (codigo == u"237" && (correspondente == u"229" || correspondente == u"707")))
        return QStringLiteral("Local de Pagamento");
    return QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer Agência ") + nomeBanco + u')';
}

// The fixed codes are tested first and override the digit stored with the bank. Bank 237 depends
// on its correspondent: 229 prints "237-2" and 707 prints "237-4", while any other uses the stored
// digit.
QString codigoBancoImpresso(const TslTitulo &t, const QString &codigo, bool com208, bool entrega)
{
    const QString &correspondente = t.Cedente.ContaBancaria.BancoCorrespondente;
    if (codigo == u"237" && correspondente == u"229")
        return QStringLiteral("237-2");
    if (codigo == u"094")
        return entrega ? QStringLiteral("094-9") : QStringLiteral("094-1");
    if (codigo == u"237" && correspondente == u"707")
        return QStringLiteral("237-4");
    if (codigo == u"748")
        return QStringLiteral("748-X");
    if (codigo == u"329")
        return QStringLiteral("329-8");
    // When the caller turns this off, bank 208 falls through to its stored digit like any ordinary
    // bank.
    if (com208 && codigo == u"208")
        return QStringLiteral("208-1");
    // For a bank with no rule above, code "341" and stored digit "7" give "341-7".
    return codigo + u'-' + t.Cedente.ContaBancaria.Banco.Digito();
}

QString textoLocalPagamento(const TslTitulo &t, const QString &codigo)
{
    return codigo == u"409" ? t.LocalPagamento : maiusculas(t.LocalPagamento);
}

// Correspondent 707 adds its text whatever the flag says. The CNPJ needs three things together:
// the flag, correspondent 637 and a filled number; if one is missing, the plain upper-case name
// prints.
QString nomeCedenteImpresso(const TslTitulo &t, bool cnpj637)
{
    const TslCedente &ced = t.Cedente;
    const QString nome = maiusculas(ced.Nome);
    const QString &correspondente = ced.ContaBancaria.BancoCorrespondente;
    if (correspondente == u"707")
        return nome + QStringLiteral(" / BANCO DAYCOVAL S.A");
    if (cnpj637 && correspondente == u"637" && !ced.NumeroCPFCGC.isEmpty())
        return nome + QStringLiteral("      CNPJ: ") + ced.NumeroCPFCGC;
    return nome;
}

// Only "S" names the guarantor as responsible; an empty or different value names the issuer.
QString legendaInstrucoes(const TslTitulo &t)
{
    return t.Cedente.ContaBancaria.BoletoResponsabilidade == u"S"
               ? QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                "responsabilidade do Sacador/Avalista.)")
               : QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva "
                                "responsabilidade do beneficiário.)");
}

} // namespace kolva::banking::forms
