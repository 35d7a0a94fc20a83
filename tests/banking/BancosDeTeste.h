#pragma once
// Small bank classes for tests and benchmarks: they follow the published rules
// of their banks only as far as the slip core's tests need.
#include "banking/BankRegistry.h"
#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"
#include "banking/Titulo.h"

namespace kolva::banking::teste {

inline QString campo(const QString &valor, int largura)
{
    return FormatarCampo(valor, largura, false, QLatin1Char('0'));
}

// Bank 341: check digit modulo 10 over agency, account, portfolio and number;
// free field portfolio + number + digit + agency + account + digit + "000".
class Banco341 : public TslClasseBanco {
public:
    QString GetNomeBanco() const override { return QStringLiteral("Banco Itaú S.A."); }
    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        const auto &c = t.Cedente.ContaBancaria;
        return Modulo10(campo(c.CodigoAgencia, 4) + campo(c.NumeroConta, 5) + campo(t.Carteira, 3)
                        + campo(t.NossoNumero, 8));
    }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        const auto &c = t.Cedente.ContaBancaria;
        const QString agenciaConta = campo(c.CodigoAgencia, 4) + campo(c.NumeroConta, 5);
        return campo(t.Carteira, 3) + campo(t.NossoNumero, 8) + t.CalcularDigitoNossoNumero()
               + agenciaConta + Modulo10(agenciaConta) + QStringLiteral("000");
    }
};

// A bank whose free field is whatever the slip's NossoNumero holds (lets a
// test feed a wrong length or a letter), and whose digit fails on "X".
class BancoLivre : public TslClasseBanco {
public:
    explicit BancoLivre(QString nome = QStringLiteral("Banco Livre")) : m_nome(std::move(nome)) {}
    QString GetNomeBanco() const override { return m_nome; }
    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        if (t.NossoNumero == u"X")
            throw ErroCobranca(QStringLiteral("Nosso número recusado pelo banco"));
        return Modulo11(t.NossoNumero, 9, false);
    }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override { return t.NossoNumero; }

private:
    QString m_nome;
};

// The operations a slip uses, without remittance and return.
inline OperacoesBanco operacoesDeBoleto()
{
    return OperacaoBanco::GetNomeBanco | OperacaoBanco::CalcularDigitoNossoNumero
           | OperacaoBanco::GetCampoLivreCodigoBarra;
}

// The worked example slip of bank 341: agency 0057, account 12345, portfolio
// 109, number 12345678, due 15/01/2024, amount 123,45.
inline void preencherExemplo341(TslTitulo &t)
{
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
    t.Carteira = QStringLiteral("109");
    t.NossoNumero = QStringLiteral("12345678");
    t.DataVencimento = QDate(2024, 1, 15);
    t.ValorDocumento = kolva::rtl::Currency::fromDecimalString(QStringLiteral("123.45"));
}

} // namespace kolva::banking::teste
