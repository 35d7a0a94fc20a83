#pragma once
#include "banking/forms/FormularioBoleto.h"
#include "banking/forms/TextosBoleto.h"

namespace kolva::banking::forms {

// Steps the four layouts share, each writing one section's components
// (base name + the section's suffix).

// Sets the caption of base name + suffix.
void definir(FormularioBoleto &f, const QString &base, Secao s, const QString &texto);

// The issuer's address line under the name, and the positions of the name,
// the address and the "Beneficiário" caption that follow from it.
// `semEndereco` forces the arrangement without address.
void enderecoCedente(FormularioBoleto &f, Secao s, const TslTitulo &t, bool semEndereco = false);

// Document date and number, acceptance, processing date, slip number,
// bank use, currency, the empty quantity and value, the document amount.
void camposDocumento(FormularioBoleto &f, Secao s, const TslTitulo &t, const DadosBoleto &d, const QString &especie,
                     const QString &moeda);

// The instruction memo: emptied, then the lines.
void instrucoes(FormularioBoleto &f, Secao s, const QStringList &linhas);

// Portfolio and the three charge amounts printed only when above zero; the
// two amounts the slips never fill are emptied.
void carteiraEValores(FormularioBoleto &f, Secao s, const QString &carteira, const TslTitulo &t);

// Payer's name, tax number and address lines.
void pagador(FormularioBoleto &f, Secao s, const TslTitulo &t);

// Guarantor of the receipt and compensation sections.
void avalista(FormularioBoleto &f, Secao s, const TslTitulo &t);

// The typed line and barcode picture of the compensation section.
void codigoDeBarras(FormularioBoleto &f, const DadosBoleto &d);

// The delivery band's fields (after its header).
void camposEntrega(FormularioBoleto &f, const TslTitulo &t, const DadosBoleto &d, const QString &nomeCedente,
                   const QString &moeda);

// The typed line on the receipt, or the "Recibo do Pagador" heading alone.
void linhaDigitavelRecibo(FormularioBoleto &f, const TslTitulo &t, const DadosBoleto &d);

// The place-of-payment caption of a bank; `nomeBanco` is the section's
// bank-name label as the header left it.
QString legendaLocalPagamento(const QString &codigo, const QString &correspondente, const QString &nomeBanco);

// The bank code with its check digit as the header prints it. `com208`:
// bank 208 prints "208-1"; `entrega`: bank 094 prints "094-9" there.
QString codigoBancoImpresso(const TslTitulo &t, const QString &codigo, bool com208, bool entrega);

// The place of payment text: as typed for bank 409, upper case otherwise.
QString textoLocalPagamento(const TslTitulo &t, const QString &codigo);

// The issuer's name in upper case; correspondent 707 adds the Daycoval
// name, and with `cnpj637` correspondent 637 adds the issuer's CNPJ.
QString nomeCedenteImpresso(const TslTitulo &t, bool cnpj637);

// The instructions caption by who answers for the slip's texts.
QString legendaInstrucoes(const TslTitulo &t);

// The four sections in print order: the delivery band and the registration
// copy only when the slip asks for them (enabled and filled, or disabled and
// left alone), the receipt and the compensation section always.
template <class Entrega, class Demais>
void preencherSecoes(FormularioBoleto &f, const TslTitulo &t, Entrega entrega, Demais secao)
{
    const bool comEntrega = t.ImprimeComprovanteEntrega == TImprimeComprovanteEntrega::aSim;
    const bool comRegistro = t.ImprimeFichaRegistro == TImprimeFichaRegistro::tSim;
    f.faixa(Secao::Entrega).setEnabled(comEntrega);
    if (comEntrega)
        entrega();
    secao(Secao::Recibo);
    f.faixa(Secao::Registro).setEnabled(comRegistro);
    if (comRegistro)
        secao(Secao::Registro);
    secao(Secao::Compensacao);
}

} // namespace kolva::banking::forms
