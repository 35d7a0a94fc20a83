#pragma once
// Rules that several banks share, each written once.
#include "banking/banks/BancoTabelado.h"

namespace kolva::banking::banks {

inline const TslCedente &cedente(const TslTitulo &t) { return t.Cedente; }
inline const TslContaBancaria &conta(const TslTitulo &t) { return t.Cedente.ContaBancaria; }

// Banks 133, 274, 329, 457: rule P over portfolio:2 + slip number:11.
QString digitoCarteiraNosso11(const TslTitulo &t);
// Banks 133, 274, 329, 457 (and 208/237 without a special correspondent):
// agency:4 + portfolio:2 + slip number:11 + account:7 + "0".
QString campoLivreAgenciaCarteiraNossoConta(const TslTitulo &t);

// Banks 212, 224, 246, 594, 604, 637, 643, 707: M10 over agency:4 + portfolio:3 + slip number:10.
QString digitoAgenciaCarteiraNosso10(const TslTitulo &t);
// Same banks: agency:4 + portfolio:3 + agreement:7 + slip number:10 + that digit.
QString campoLivreAgenciaCarteiraConvenio(const TslTitulo &t);

// Banks 275 and 356: M10 over slip number:15 + agency:4 + account:7.
QString digitoNosso15AgenciaConta(const TslTitulo &t);

// Banks 208 and 237: check digit and free field by correspondent bank.
QString digitoBradesco(const TslTitulo &t);
QString campoLivreBradesco(const TslTitulo &t);
NossoNumeroNoCampoLivre posicaoBradesco(const TslTitulo &t);

// Agency text agency:4 + "-" + agency digit + "/" + issuer code:W + "-" + issuer digit
// (banks 094, 133, 208, 237, 274, 336, 457).
QString agenciaDigitoCedenteW(const TslTitulo &t);

// Banks 133, 208, 274, 457: agency text above; slip number portfolio:2 + "/" + slip number:11 + "-" + DV.
void agenciaCarteiraNosso11(const TslTitulo &t, const QString &dv, TextosBoleto &x);

// Banks 212 and 246: agency:5 + "/" + issuer code:8 + issuer digit; slip number
// agency:4 + agency digit:1 + "/" + portfolio:3 + "/" + slip number:10 + "-" + DV.
void agencia5Cedente8(const TslTitulo &t, const QString &dv, TextosBoleto &x);

// Banks 329 and 594: agency:4 + "/" + issuer code:W + "-" + issuer digit; slip
// number the first 11 characters made 11 digits + "-" + DV.
void cedenteWNosso11(const TslTitulo &t, const QString &dv, TextosBoleto &x);

// Banks 133, 274 and 457 share every rule; bank 208 differs only in its check
// digit and free field, which follow the correspondent bank.
class BancoCarteiraNosso11 : public BancoTabelado {
public:
    explicit BancoCarteiraNosso11(const QString &codigo) : BancoTabelado(codigo) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoCarteiraNosso11(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        return campoLivreAgenciaCarteiraNossoConta(t);
    }
    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {11}; }

protected:
    void textosProprios(const TslTitulo &t, TextosBoleto &x) const override
    {
        agenciaCarteiraNosso11(t, CalcularDigitoNossoNumero(t), x);
    }
};

// Banks 212, 224, 246, 594, 604, 637, 643 and 707: the check digit and the
// free field of agency, portfolio, agreement and slip number; each bank
// writes its own slip texts.
class BancoAgenciaCarteiraConvenio : public BancoTabelado {
public:
    explicit BancoAgenciaCarteiraConvenio(const QString &codigo) : BancoTabelado(codigo) {}

    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override { return digitoAgenciaCarteiraNosso10(t); }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return campoLivreAgenciaCarteiraConvenio(t); }
    NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &) const override { return {10}; }
};

} // namespace kolva::banking::banks
