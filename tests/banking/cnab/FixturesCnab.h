/*
 * Fills slips with a fixed issuer, payer and amounts, and lays texts at fixed columns of a line,
 * so tests can compare written records column by column and feed hand-made ones to the readers.
 * The two slip builders set the issuer, then the shared payer, then the slip's own fields; they
 * assign only what they name, so anything else stays as the caller's slip had it. Expected strings
 * in the tests repeat these values, padded or in capitals, so a change here has to be carried
 * there too.
 */
#pragma once
// Slips and hand-made file lines shared by the CNAB, batch and slips-verb tests.
#include "banking/Titulo.h"
#include "banking/batch/Cobranca.h"

#include <QDate>
#include <QString>

#include <ostream>

// Readable QString in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace kolva::banking::teste {

// A line of `tamanho` blanks in which texts are put at 1-based positions.
class LinhaFixa {
public:
    explicit LinhaFixa(int tamanho) : m_texto(tamanho, QLatin1Char(' ')) {}
    LinhaFixa &em(int pos, const QString &texto)
    {
        // Positions count from 1 as in the bank layouts and QString from 0, hence the minus 1. As
        // many characters go out as come in, so the length holds as long as the text ends inside
        // the line; past the end the line would grow. A later text overwrites an earlier one.
        m_texto.replace(pos - 1, texto.size(), texto);
        return *this;
    }
    // Decoded before it is placed, so an accented letter takes one column and not its two UTF-8
    // bytes.
    LinhaFixa &em(int pos, const char *texto) { return em(pos, QString::fromUtf8(texto)); }
    QString texto() const { return m_texto; }
    // Lets a chain of em calls on a temporary be returned or passed as a QString.
    operator QString() const { return m_texto; }  // NOLINT

private:
    QString m_texto;
};

inline QString brancos(int n) { return QString(n, QLatin1Char(' ')); }
inline QString zeros(int n) { return QString(n, QLatin1Char('0')); }
// The amount is given as text with a decimal point, so 0.07 is not first rounded to a double.
inline kolva::rtl::Currency reais(const char *texto) { return kolva::rtl::Currency::fromDecimalString(QString::fromLatin1(texto)); }

// Issuer of bank 341: agency 0057, account 12345-7, a company with accents in its name.
inline void cedente341(TslTitulo &t, const QString &banco = QStringLiteral("341"))
{
    // The accents matter: the remittance tests expect this name in plain capitals.
    t.Cedente.Nome = QStringLiteral("Frigorífico São João Ltda");
    t.Cedente.TipoInscricao = TTipoInscricao::tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.ContaBancaria.Banco.setCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0057");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("12345");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("7");
}

inline void sacadoPadrao(TslTitulo &t)
{
    t.Sacado.Nome = QStringLiteral("José da Silva");
    t.Sacado.TipoInscricao = TTipoInscricao::tiPessoaFisica;
    // Eleven digits, which the 240-column payer record pads with zeros to fifteen.
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678901");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("100");
    t.Sacado.Endereco.Complemento = QStringLiteral("Apto 2");
    t.Sacado.Endereco.Bairro = QStringLiteral("Centro");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
}

// The slip of the golden 341 files: 123,45 due 15/01/2024, interest 0,50.
inline void titulo341(TslTitulo &t)
{
    cedente341(t);
    sacadoPadrao(t);
    t.SeuNumero = QStringLiteral("FAT-001");
    t.NossoNumero = QStringLiteral("12345678");
    t.Carteira = QStringLiteral("109");
    t.NumeroDocumento = QStringLiteral("NF123");
    t.DataVencimento = QDate(2024, 1, 15);
    t.DataDocumento = QDate(2024, 1, 2);
    t.ValorDocumento = reais("123.45");
    t.ValorMoraJuros = reais("0.50");
    t.EspecieDocumento = TEspecieDocumento::edDuplicataMercantil;
    t.AceiteDocumento = TAceiteDocumento::adNao;
}

// Issuer of bank 104: agency 1234-5, account 123456-0, issuer code 654321.
inline void cedente104(TslTitulo &t)
{
    t.Cedente.Nome = QStringLiteral("Frigorífico São João Ltda");
    t.Cedente.TipoInscricao = TTipoInscricao::tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.CodigoCedente = QStringLiteral("654321");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("104"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("1234");
    t.Cedente.ContaBancaria.DigitoAgencia = QStringLiteral("5");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("123456");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("0");
}

// The slip of the golden 104 files.
inline void titulo104(TslTitulo &t)
{
    cedente104(t);
    sacadoPadrao(t);
    t.SeuNumero = QStringLiteral("4455");
    // Ten digits, one fewer than the P record's field, so the padding zero shows in the tests.
    t.NossoNumero = QStringLiteral("1234567891");
    t.Carteira = QStringLiteral("1");
    t.DataVencimento = QDate(2024, 1, 15);
    t.DataDocumento = QDate(2024, 1, 2);
    t.ValorDocumento = reais("1500.00");
    t.EspecieDocumento = TEspecieDocumento::edDuplicataMercantil;
    t.EmissaoBoleto = TEmissaoBoleto::ebClienteEmite;
}

} // namespace kolva::banking::teste
