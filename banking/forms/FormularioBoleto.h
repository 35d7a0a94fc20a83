#pragma once
#include "platform/report/Report.h"

#include <QString>

namespace kolva::banking::forms {

// The four slip forms: one A4 page of a banded report with the delivery band
// (title), the payer's receipt and the registration copy (sub-details) and
// the compensation section (summary, at the foot of the page).
enum class Modelo {
    Padrao,       // TBoleto: every bank without a form of its own
    SemRegistro,  // TBoletoSemRegistro: bank 399 without registration
    Caixa,        // TBoleto104
    Banestes,     // TBoleto021
};

// The sections of a slip form and the suffix of their value components.
enum class Secao { Entrega, Recibo, Registro, Compensacao };

QString sufixo(Secao secao);

// A slip form: the report with its designed bands and components, found by
// the names the layouts fill. Created empty (design texts only) by the
// constructors of the four forms below.
class FormularioBoleto : public report::Report {
public:
    explicit FormularioBoleto(Modelo modelo);

    Modelo modelo() const { return m_modelo; }

    // Components by name; a name the form lacks is a programming error
    // (std::logic_error).
    report::Label &label(const QString &nome) const;
    report::Memo &memo(const QString &nome) const;
    report::Image &imagem(const QString &nome) const;
    report::Band &faixa(const QString &nome) const;
    report::Band &faixa(Secao secao) const;

    // Every one-line text whose lowest letters would reach below its box,
    // or into a rule drawn across it, gets its box grown upwards by as much,
    // its bottom kept: the forms were drawn for Arial's metrics, and the face
    // that stands for it here has a larger ascent, so its baseline, put at
    // the box's top plus the ascent, would push the descent of a "g" out of
    // the box, which clips it, and the typed line's dots and an amount's
    // comma under the rule beneath them. The text rises by just that much,
    // so accents stay clear of the rule above. Run on a filled form before
    // it is shown, printed or drawn.
    void assentarTextos();

    // Z-order within the component's band.
    void trazerParaFrente(report::Component &componente);
    void enviarParaTras(report::Component &componente);

    // Printer this form prints on; empty for the system's default printer.
    QString impressora;

private:
    template <class T>
    T &exigir(const QString &nome) const;

    Modelo m_modelo;
};

class TBoleto : public FormularioBoleto {
public:
    TBoleto();
};

class TBoletoSemRegistro : public FormularioBoleto {
public:
    TBoletoSemRegistro();
};

class TBoleto104 : public FormularioBoleto {
public:
    TBoleto104();
};

class TBoleto021 : public FormularioBoleto {
public:
    TBoleto021();
};

// Names of the band of each section.
inline constexpr const char *kFaixaEntrega = "QRBandComprovanteEntrega";
inline constexpr const char *kFaixaRecibo = "QRSubDetail1";
inline constexpr const char *kFaixaRegistro = "QRFichaRegistro";
inline constexpr const char *kFaixaCompensacao = "bandDetalhe";

} // namespace kolva::banking::forms
