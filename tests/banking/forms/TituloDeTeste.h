#pragma once
// A slip every bank of the module can lay out, and small readers of a
// filled form and of its pages.
#include "banking/Titulo.h"
#include "banking/forms/FormularioBoleto.h"
#include "platform/rtl/Clock.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <memory>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &texto, std::ostream *os) { *os << '"' << texto.toStdString() << '"'; }

namespace kolva::banking::teste {

inline std::unique_ptr<TslTitulo> tituloDoBanco(const QString &banco)
{
    auto t = std::make_unique<TslTitulo>();
    // Eight digits, or seven for the banks whose barcode holds no more.
    const bool sete = banco == u"004" || banco == u"453" || banco == u"756";
    t->NossoNumero = sete ? QStringLiteral("1234567") : QStringLiteral("12345678");
    t->Carteira = QStringLiteral("09");
    t->NumeroDocumento = QStringLiteral("NF123");
    t->DataVencimento = QDate(2026, 3, 15);
    t->DataDocumento = QDate(2026, 3, 2);
    t->ValorDocumento = rtl::Currency::fromDecimalString(QStringLiteral("1234.50"));
    t->DataJuliana = QStringLiteral("0746");
    TslCedente &c = t->Cedente;
    c.Nome = QStringLiteral("Frigorífico São João Ltda");
    c.RazaoSocial = QStringLiteral("Frigorífico São João Ltda");
    c.TipoInscricao = TTipoInscricao::tiPessoaJuridica;
    c.NumeroCPFCGC = QStringLiteral("12345678000199");
    c.CodigoCedente = QStringLiteral("12345");
    c.DigitoCodigoCedente = QStringLiteral("6");
    c.Endereco.Rua = QStringLiteral("Rodovia BR-153");
    c.Endereco.Numero = QStringLiteral("km 12");
    c.Endereco.CEP = QStringLiteral("74000000");
    c.Endereco.Bairro = QStringLiteral("Zona Rural");
    c.Endereco.Cidade = QStringLiteral("Goiânia");
    c.Endereco.Estado = QStringLiteral("GO");
    c.ContaBancaria.Banco.setCodigo(banco);
    c.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    c.ContaBancaria.NumeroConta = QStringLiteral("12345");
    c.ContaBancaria.DigitoConta = QStringLiteral("7");
    TslPessoa &s = t->Sacado;
    s.Nome = QStringLiteral("José da Silva");
    s.TipoInscricao = TTipoInscricao::tiPessoaFisica;
    s.NumeroCPFCGC = QStringLiteral("12345678901");
    s.Endereco.Rua = QStringLiteral("Rua das Flores");
    s.Endereco.Numero = QStringLiteral("100");
    s.Endereco.Complemento = QStringLiteral("Apto 2");
    s.Endereco.Bairro = QStringLiteral("Centro");
    s.Endereco.CEP = QStringLiteral("01310100");
    s.Endereco.Cidade = QStringLiteral("São Paulo");
    s.Endereco.Estado = QStringLiteral("SP");
    return t;
}

// A PIX copy-and-paste payload as a bank returns it.
inline const QString kPayloadPix = QStringLiteral(
    "00020101021226850014br.gov.bcb.pix2563qrpix.itau.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25520400005303"
    "9865802BR5913FRIGORIFICO SJ6007GOIANIA62070503***6304ABCD");

// Fixes "today" (the processing date) for a test.
class HojeFixo {
public:
    explicit HojeFixo(const QDateTime &agora = QDateTime(QDate(2026, 3, 2), QTime(14, 3, 5)))
    {
        rtl::Clock::setNow(agora);
    }
    ~HojeFixo() { rtl::Clock::reset(); }
};

inline QString legenda(const forms::FormularioBoleto &f, const QString &nome)
{
    return f.label(nome).caption();
}

} // namespace kolva::banking::teste
