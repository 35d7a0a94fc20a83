#include "banking/forms/FormularioBoleto.h"

#include "banking/forms/DesenhoSecoes.h"
#include "platform/report/Units.h"

#include <QFontMetricsF>

#include <stdexcept>
#include <utility>
#include <vector>

namespace kolva::banking::forms {

using report::Band;
using report::BandKind;

QString sufixo(Secao secao)
{
    switch (secao) {
    case Secao::Entrega:
        return QStringLiteral("Entrega");
    case Secao::Recibo:
        return QString();
    case Secao::Registro:
        return QStringLiteral("2");
    case Secao::Compensacao:
        return QStringLiteral("3");
    }
    return {};
}

namespace {

struct Alturas {
    double entrega, recibo, registro, compensacao;
};

Alturas alturas(Modelo modelo)
{
    switch (modelo) {
    case Modelo::Padrao:
        return {187, 367, 339, 378};
    case Modelo::SemRegistro:
        return {187, 388, 339, 378};
    case Modelo::Caixa:
        return {187, 390, 339, 380};
    case Modelo::Banestes:
        return {187, 367, 339, 378};
    }
    return {187, 367, 339, 378};
}

} // namespace

namespace {

// What a font's letters take above and below a text box's top: its ascent,
// and how far its lowest letters reach below the baseline, with a quarter of
// a point to spare for the smoothing of their edges. Measured once per font.
struct Medidas {
    double subida, descida;
};

Medidas medidas(const QFont &fonte)
{
    // A form uses a handful of fonts: a short list compared with ==, which
    // costs far less than a font's key text.
    static thread_local std::vector<std::pair<QFont, Medidas>> conhecidas;
    for (const auto &[conhecida, m] : conhecidas)
        if (conhecida == fonte)
            return m;
    const QFontMetricsF fm(fonte, report::measureDevice());
    const Medidas m{fm.ascent(), fm.tightBoundingRect(QStringLiteral("gjpqyç,")).bottom() + 0.25};
    if (conhecidas.size() < 64)
        conhecidas.emplace_back(fonte, m);
    return m;
}

} // namespace

void FormularioBoleto::assentarTextos()
{
    std::vector<const report::Shape *> reguas;
    for (Band *faixa : bands()) {
        reguas.clear();
        for (const auto &outro : faixa->components()) {
            const auto *regua = dynamic_cast<const report::Shape *>(outro.get());
            if (regua && regua->kind() == report::Shape::Kind::HorizontalLine && regua->isVisible())
                reguas.push_back(regua);
        }
        for (const auto &componente : faixa->components()) {
            auto *texto = dynamic_cast<report::Label *>(componente.get());
            if (!texto || texto->wordWrap())
                continue;
            // Where the lowest letters may reach: the box's bottom, or the
            // top of a rule drawn across the box below its top.
            const double topo = texto->top();
            const double base = texto->top() + texto->height();
            double fundo = base;
            for (const report::Shape *regua : reguas)
                if (regua->left() < texto->left() + texto->width() && regua->left() + regua->width() > texto->left()
                    && regua->top() > topo && regua->top() < fundo)
                    fundo = regua->top();
            const Medidas m = medidas(texto->font());
            const double excesso = topo + m.subida + m.descida - fundo;
            if (excesso <= 0)
                continue;
            texto->setGeometry(texto->left(), topo - excesso, texto->width(), base - (topo - excesso));
        }
    }
}

FormularioBoleto::FormularioBoleto(Modelo modelo)
    : m_modelo(modelo)
{
    // A4 portrait; the four sections are 718 wide from the left margin.
    setMargins(QMarginsF(10, 5, 10, 0));
    setPrintIfEmpty(true);
    const Alturas a = alturas(modelo);
    Band &entrega = addBand(BandKind::Title, QString::fromLatin1(kFaixaEntrega), a.entrega);
    Band &recibo = addBand(BandKind::SubDetail, QString::fromLatin1(kFaixaRecibo), a.recibo);
    Band &registro = addBand(BandKind::SubDetail, QString::fromLatin1(kFaixaRegistro), a.registro);
    Band &compensacao = addBand(BandKind::Summary, QString::fromLatin1(kFaixaCompensacao), a.compensacao);
    // The compensation section is cut from the foot of the page: it always
    // prints there, whichever sections come before it.
    compensacao.setAlignToBottom(true);
    desenharEntrega(*this, entrega);
    desenharSecao(*this, recibo, Secao::Recibo);
    desenharSecao(*this, registro, Secao::Registro);
    desenharSecao(*this, compensacao, Secao::Compensacao);
}

template <class T>
T &FormularioBoleto::exigir(const QString &nome) const
{
    if (T *c = find<T>(nome))
        return *c;
    throw std::logic_error(("O formulário do boleto não tem o componente " + nome).toStdString());
}

report::Label &FormularioBoleto::label(const QString &nome) const { return exigir<report::Label>(nome); }
report::Memo &FormularioBoleto::memo(const QString &nome) const { return exigir<report::Memo>(nome); }
report::Image &FormularioBoleto::imagem(const QString &nome) const { return exigir<report::Image>(nome); }

Band &FormularioBoleto::faixa(const QString &nome) const
{
    if (Band *b = bandByName(nome))
        return *b;
    throw std::logic_error(("O formulário do boleto não tem a faixa " + nome).toStdString());
}

Band &FormularioBoleto::faixa(Secao secao) const
{
    switch (secao) {
    case Secao::Entrega:
        return faixa(QString::fromLatin1(kFaixaEntrega));
    case Secao::Recibo:
        return faixa(QString::fromLatin1(kFaixaRecibo));
    case Secao::Registro:
        return faixa(QString::fromLatin1(kFaixaRegistro));
    case Secao::Compensacao:
        break;
    }
    return faixa(QString::fromLatin1(kFaixaCompensacao));
}

void FormularioBoleto::trazerParaFrente(report::Component &componente)
{
    for (Band *b : bands())
        if (b->component(componente.name()) == &componente)
            b->bringToFront(&componente);
}

void FormularioBoleto::enviarParaTras(report::Component &componente)
{
    for (Band *b : bands())
        if (b->component(componente.name()) == &componente)
            b->sendToBack(&componente);
}

TBoleto::TBoleto() : FormularioBoleto(Modelo::Padrao) {}
TBoletoSemRegistro::TBoletoSemRegistro() : FormularioBoleto(Modelo::SemRegistro) {}
TBoleto104::TBoleto104() : FormularioBoleto(Modelo::Caixa) {}
TBoleto021::TBoleto021() : FormularioBoleto(Modelo::Banestes) {}

} // namespace kolva::banking::forms
