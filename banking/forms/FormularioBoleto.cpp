#include "banking/forms/FormularioBoleto.h"

#include "banking/forms/DesenhoSecoes.h"

#include <stdexcept>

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
