#pragma once
#include "banking/forms/FormularioBoleto.h"

#include <QImage>
#include <QStringList>

namespace kolva::banking::forms {

// The bank words of the logo images of the standard form, in design order
// (one image per word and section: "imgNomeBanco" + word + suffix).
const QStringList &palavrasLogotipo();

// The picture of a logo image: a small badge with the bank's short name,
// drawn for this module ("Padrao" is the default picture of every section,
// "Caixa" and "Banestes" those of the two bank forms). Pictures are made
// once and shared.
QImage logotipo(const QString &palavra);

// The name of a bank word's logo image in a section of the standard form,
// with the spellings the form has always used; empty when the section has
// no image for that word (the delivery band has no Daycoval nor Fibra).
QString nomeImagemLogotipo(const QString &palavra, Secao secao, Modelo modelo = Modelo::Padrao);

// The default logo image of a section ("imgNomeBanco", "imgNomeBanco2",
// "imgNomeBanco03", "imgNomeBancoEntrega").
QString nomeImagemPadrao(Secao secao);

} // namespace kolva::banking::forms
