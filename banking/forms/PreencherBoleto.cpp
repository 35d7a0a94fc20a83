// The standard slip form, for every bank without a form of its own.
#include "banking/BankRegistry.h"
#include "banking/forms/Layouts.h"
#include "banking/forms/Logotipos.h"
#include "banking/forms/PreenchimentoComum.h"
#include "banking/forms/QrCodePix.h"

#include <QHash>

namespace kolva::banking::forms {
namespace {

// Banks that print a logo in place of their name, by the logo's word.
QString palavraLogotipo(const QString &codigo)
{
    // Bank codes missing here, such as 399, 356 and 594, give an empty word, which the header
    // reads as "no logo of this kind" and then tries its own branches for those three codes.
    static const QHash<QString, QString> logos{
        {QStringLiteral("033"), QStringLiteral("Santander")}, {QStringLiteral("246"), QStringLiteral("ABC")},
        {QStringLiteral("212"), QStringLiteral("Original")},  {QStringLiteral("748"), QStringLiteral("Sicredi")},
        {QStringLiteral("341"), QStringLiteral("Itau")},      {QStringLiteral("653"), QStringLiteral("Voiter")},
        {QStringLiteral("707"), QStringLiteral("Daycoval")},  {QStringLiteral("224"), QStringLiteral("Fibra")},
        {QStringLiteral("756"), QStringLiteral("Sicoob")},    {QStringLiteral("643"), QStringLiteral("Pine")},
        {QStringLiteral("329"), QStringLiteral("QI")},        {QStringLiteral("604"), QStringLiteral("Industrial")},
        {QStringLiteral("457"), QStringLiteral("UY3")},       {QStringLiteral("094"), QStringLiteral("Finaxis")},
        {QStringLiteral("274"), QStringLiteral("BMP")},       {QStringLiteral("133"), QStringLiteral("Cresol")},
        {QStringLiteral("336"), QStringLiteral("C6Bank")},    {QStringLiteral("208"), QStringLiteral("BTG")},
        {QStringLiteral("637"), QStringLiteral("Sofisa")},
    };
    return logos.value(codigo);
}

// The logo images of a section, emptied; the name of the one for `palavra`.
void limparLogotipos(FormularioBoleto &f, Secao s)
{
    // Every logo of the section is emptied before one is set, so a form that was filled earlier
    // for another bank cannot show two logos at once.
    f.imagem(nomeImagemPadrao(s)).clear();
    // The default image is handled above. A word whose name comes back empty has no image in this
    // section and is skipped, because an empty name would match no component.
    for (const QString &palavra : palavrasLogotipo())
        if (const QString nome = nomeImagemLogotipo(palavra, s); !nome.isEmpty())
            f.imagem(nome).clear();
}

// Carries what each section needs. The title and the prepared data are held by reference, so a
// Contexto must not outlive the PreencherBoleto call that builds it.
struct Contexto {
    TslTitulo &t;
    const DadosBoleto &d;
    QString correspondente;
};

// Header steps 1 to 7 (the delivery band skips the QR code and the font of
// the place of payment).
void cabecalho(TBoleto &f, Secao s, const Contexto &c)
{
    const QString &codigo = c.d.codigo;
    const QString sfx = sufixo(s);
    const bool entrega = s == Secao::Entrega;
    // The reference is kept for the whole header because step 4 reads the caption back after the
    // branches below may have changed it.
    report::Label &nome = f.label(QStringLiteral("txtNomeBanco") + sfx);

    // 1-2. Name and logo.
    nome.setCaption(c.d.nomeBanco);
    limparLogotipos(f, s);
    const QString palavra = palavraLogotipo(codigo);
    // Four outcomes follow: a logo from the table, the default picture for 399, the "Real" picture
    // for 356, or the name as text. In the first the name caption is emptied; for 399 and 356 it
    // stays as set above.
    if (!palavra.isEmpty()) {
        nome.setCaption(QString());
        if (const QString img = nomeImagemLogotipo(palavra, s); !img.isEmpty()) {
            report::Image &logo = f.imagem(img);
            logo.setPicture(logotipo(palavra));
            // The logo is raised above its neighbours, since the name label and the other logo
            // images belong to the same section.
            f.trazerParaFrente(logo);
        }
    } else if (codigo == u"399") {
        f.imagem(nomeImagemPadrao(s)).setPicture(logotipo(QStringLiteral("Padrao")));
    } else if (codigo == u"356") {
        f.imagem(nomeImagemLogotipo(QStringLiteral("Real"), s)).setPicture(logotipo(QStringLiteral("Real")));
    } else if (codigo == u"594") {
        // Bank 594 replaces its full name with a short word in 19-point type. The font size must
        // be set before the height, because the height is worked out from the label's current
        // font.
        nome.setCaption(QStringLiteral("ASA"));
        nome.setFontSize(19);
        // The design's box is for the 10-point name: the word gets a box as
        // tall as its own line, and lets the section's rule show through.
        nome.setHeight(report::lineHeight(nome.font()));
        nome.setTransparent(true);
        f.trazerParaFrente(nome);
        // The top depends on the section: 4 on the receipt, 1 on the registration copy, and 5 on
        // both the delivery band and the compensation section.
        nome.setTop(s == Secao::Recibo ? 4 : s == Secao::Registro ? 1 : 5);
    } else {
        // Bank 004 gets the smaller size, 8; the remaining banks that print their name as text get
        // 10.
        nome.setFontSize(codigo == u"004" ? 8 : 10);
    }

    // 3. PIX QR code.
    if (!entrega) {
        report::Image &qr = f.imagem(QStringLiteral("ImgQRCode") + sfx);
        report::Memo &memo = f.memo(QStringLiteral("txtInstrucoes") + sfx);
        // The code prints only when generation is on and there is text to encode. Both branches
        // set picture, visibility, memo width and font, so the result does not depend on what the
        // form held before. With the code, the instruction memo shrinks from 502 to 368, giving up
        // 134 units of width, and its type drops from 7 to 6 points.
        if (c.t.EmissaoQrCode.Gerar == 1 && !c.t.QRCodePix.QrCode.isEmpty()) {
            qr.setPicture(imagemQrCode(c.t.QRCodePix.QrCode));
            qr.setVisible(true);
            memo.setWidth(368);
            memo.setFontSize(6);
        } else {
            qr.clear();
            qr.setVisible(false);
            memo.setWidth(502);
            memo.setFontSize(7);
        }
    }

    // 4-5. Place-of-payment caption and bank code.
    f.label(QStringLiteral("lblLocalPagamento") + sfx)
        .setCaption(legendaLocalPagamento(codigo, c.correspondente, nome.caption()));
    // Passing the band flag matters for bank 094 alone, which prints "094-9" in the delivery band
    // and "094-1" elsewhere.
    f.label(QStringLiteral("txtCodigoBanco") + sfx).setCaption(codigoBancoImpresso(c.t, codigo, true, entrega));

    // 6-7. Place of payment.
    report::Label &textoLocal = f.label(QStringLiteral("txtLocalPagamento") + sfx);
    // The delivery band keeps the font size its design gives the text; in the other sections bank
    // 001 gets 7 and the rest 8.
    if (!entrega)
        textoLocal.setFontSize(codigo == u"001" ? 7 : 8);
    textoLocal.setCaption(textoLocalPagamento(c.t, codigo));
}

// Fills the receipt, the registration copy or the compensation section. The delivery band does not
// come through here: it takes only the header and camposEntrega.
void secao(TBoleto &f, Secao s, const Contexto &c)
{
    const TslTitulo &t = c.t;
    const QString &codigo = c.d.codigo;
    const bool semRegistro = t.CobrancaRegistrada == 0;
    cabecalho(f, s, c);
    definir(f, QStringLiteral("txtDataVencimento"), s, dataImpressa(t.DataVencimento));
    definir(f, QStringLiteral("txtNomeCedente"), s, nomeCedenteImpresso(t, true));

    enderecoCedente(f, s, t);
    definir(f, QStringLiteral("txtAgenciaCodigoCedente"), s, c.d.textos.agenciaCodigoCedente);
    if (s == Secao::Recibo)
        linhaDigitavelRecibo(f, t, c.d);
    f.label(QStringLiteral("lblInstrucoes") + sufixo(s)).setCaption(legendaInstrucoes(t));
    // The three CIP labels are spelled differently ("txtCip2" against "txtCIP3"), so the name is
    // chosen whole instead of being built from a base and a suffix.
    const QString cip = s == Secao::Registro ? QStringLiteral("txtCip2")
                        : s == Secao::Compensacao ? QStringLiteral("txtCIP3")
                                                  : QStringLiteral("txtCIP");
    f.label(cip).setCaption(c.d.textos.cip);
    // Bank 399 prints fixed texts for document kind and currency, whatever the prepared data holds
    // for the kind.
    const bool hsbc = codigo == u"399";
    camposDocumento(f, s, t, c.d, hsbc ? QStringLiteral("PD") : c.d.textos.especieDocumento,
                    hsbc ? QStringLiteral("REAL") : QStringLiteral("R$"));
    instrucoes(f, s, c.d.instrucoes);

    // On an unregistered slip of bank 341 the portfolio and the amounts stay blank, and so do the
    // two captions for other deductions and additions. It replaces carteiraEValores entirely, so
    // amounts above zero are not printed either.
    if (codigo == u"341" && semRegistro) {
        for (const char *base : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado", "txtValorMoraMultaB",
                                 "txtValorDescontoAbatimentoB", "txtValorMoraMulta", "lblOutrasDeducoes",
                                 "lblOutrosAcrescimos"})
            definir(f, QString::fromLatin1(base), s, QString());
    } else {
        // Only the printed portfolio changes: for bank 033, "101" appears as "RCR", while the
        // prepared data keeps "101".
        carteiraEValores(f, s,
                         codigo == u"033" && c.d.textos.carteira == u"101" ? QStringLiteral("RCR")
                                                                            : c.d.textos.carteira,
                         t);
    }
    pagador(f, s, t);
    definir(f, QStringLiteral("txtCodigoBaixa"), s, hsbc && semRegistro ? QString() : c.d.textos.nossoNumero);
    if (s != Secao::Registro)
        avalista(f, s, t);
    // The barcode labels exist under fixed names of the compensation section, so one call while
    // that section is filled is enough.
    if (s == Secao::Compensacao)
        codigoDeBarras(f, c.d);
}

} // namespace

// Prepares the data once, sets the title, then lets preencherSecoes decide which sections to fill.
// Both callbacks capture locals by reference, which works because they run before this function
// returns.
void PreencherBoleto(TslTitulo &t, TBoleto &f)
{
    const TslContaBancaria &conta = t.Cedente.ContaBancaria;
    const QString codigo = codigoBanco3(conta.Banco.Codigo());
    // Bank 399 prints the issuer code alone. For the others, branch "1234" and issuer code "56789"
    // give "1234/56789".
    const QString agencia = codigo == u"399" ? t.Cedente.CodigoCedente
                                             : conta.CodigoAgencia + u'/' + t.Cedente.CodigoCedente;
    const DadosBoleto d = prepararDados(t, agencia, true, RegrasInstrucao{true, 3});
    const Contexto c{t, d, conta.BancoCorrespondente};

    f.setTitle(QStringLiteral(" Cobrança - ") + t.NumeroDocumento + QStringLiteral("  ") + d.nomeBanco
               + QStringLiteral(" - Sacado: ") + t.Sacado.Nome);

    preencherSecoes(
        f, t,
        [&] {
            cabecalho(f, Secao::Entrega, c);
            camposEntrega(f, t, d, nomeCedenteImpresso(t, false),
                          codigo == u"399" ? QStringLiteral("REAL") : QStringLiteral("R$"));
        },
        [&](Secao s) { secao(f, s, c); });
}

} // namespace kolva::banking::forms
