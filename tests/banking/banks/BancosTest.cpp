// The 34 bank classes, reached through the module's bank registry as the slip
// core reaches them: names, remittance and return, check digits, free fields,
// barcodes and slip texts.
#include "banking/BankRegistry.h"
#include "banking/LoteTitulos.h"
#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"
#include "banking/Titulo.h"
#include "banking/banks/Banco021.h"
#include "banking/banks/Banco399.h"
#include "platform/rtl/Clock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <vector>
#include <memory>

using namespace kolva::banking;
using namespace kolva::banking::banks;
using namespace Qt::Literals::StringLiterals;

namespace {

// Looks the class up by bank code in the module's registry. The reference belongs to the registry,
// so callers must not keep it beyond that. A code without an entry throws, so a mistyped code ends
// the test with a message naming it instead of dereferencing null.
const TslClasseBanco &banco(const QString &codigo)
{
    const EntradaBanco *e = RegistroBancos::doModulo().localizarCodigo(codigo);
    if (!e)
        throw std::runtime_error("no class for bank " + codigo.toStdString());
    return *e->classe;
}

// A slip with every field the bank rules read filled with digits.
std::unique_ptr<TslTitulo> tituloTipico(const QString &codigoBanco)
{
    auto t = std::make_unique<TslTitulo>();
    auto &c = t->Cedente;
    auto &a = c.ContaBancaria;
    a.Banco.setCodigo(codigoBanco);
    a.CodigoAgencia = u"1234"_s;
    a.DigitoAgencia = u"5"_s;
    a.PostoAgencia = u"01"_s;
    a.NumeroConta = u"12345"_s;
    a.DigitoConta = u"6"_s;
    a.TipoConta = u"01"_s;
    a.TipoContrato = u"12"_s;
    a.NumeroContrato = u"1234567"_s;
    a.DigitoContrato = u"8"_s;
    // The blanks on both sides tell the bank-use rules apart: a trimming bank prints "12", a bank
    // that copies the text prints " 12 ", and a bank that widens it prints "0000012".
    a.UsoBanco = u" 12 "_s;
    // With the flag at 1, banks 001 and 756 print the check digit after the slip number.
    // PrintDigitFlagOnlyFor001And756 clears it to see the digit go.
    a.ImprimirDigitoBoleto = 1;
    c.CodigoCedente = u"123456"_s;
    c.DigitoCodigoCedente = u"7"_s;
    // Seven characters on purpose: this length selects bank 001's layout with a 17-digit slip
    // number. Lengths 6 and 8 give the other layout, tested in Bank001AgreementOfSevenCharacters.
    c.CodigoConvenio = u"1234567"_s;
    c.CodigoEmpresaBanco = u"87654321"_s;
    t->NossoNumero = u"1234567"_s;
    t->Carteira = u"1"_s;
    t->Parcela = u"1"_s;
    t->DataJuliana = u"0234"_s;
    t->EspecieDocumento = TEspecieDocumento::edDuplicataMercantil;
    // Due date and amount fix the 14 digits after the barcode's check digit. 15 January 2024 is
    // 9596 days after 7 October 1997, and 123.45 becomes 0000012345 in cents, which gives
    // 95960000012345.
    t->DataVencimento = QDate(2024, 1, 15);
    t->ValorDocumento = kolva::rtl::Currency::fromDecimalString(u"123.45"_s);
    return t;
}

// For tests that set their own inputs. Only the bank code is filled, so each test must set the
// fields its bank's rule reads, and nothing from the typical slip can hide a missing one.
std::unique_ptr<TslTitulo> tituloVazio(const QString &codigoBanco)
{
    auto t = std::make_unique<TslTitulo>();
    t->Cedente.ContaBancaria.Banco.setCodigo(codigoBanco);
    return t;
}

// The five texts that FormatarBoleto receives and may overwrite. The defaults are markers: a
// marker that survives in the result proves that the bank left that text alone, while an empty
// string proves that it wrote one.
struct Textos {
    QString agencia = u"AG"_s, nosso = u"NN"_s, carteira = u"CART"_s, especie = u"ESP"_s, uso = u"USO"_s;
};

// Takes the texts by value, lets the bank of the slip change that copy and returns it. If the bank
// throws, the copy is lost with the exception, so a test about partly written texts has to call
// FormatarBoleto itself.
Textos formatar(const TslTitulo &t, Textos x = {})
{
    banco(t.Cedente.ContaBancaria.Banco.Codigo())
        .FormatarBoleto(t, x.agencia, x.nosso, x.carteira, x.especie, x.uso);
    return x;
}

// Written here independently of the library: the barcode's general check digit.
int digitoGeral(const QString &codigo44)
{
    // Drops index 4, the position of the check digit itself, leaving the 43 digits that it covers.
    const QString corpo = codigo44.left(4) + codigo44.mid(5);
    int soma = 0, peso = 2;
    for (qsizetype i = corpo.size() - 1; i >= 0; --i) {
        soma += (corpo[i].unicode() - '0') * peso;
        // Weights run 2 to 9 from the right and then start again at 2.
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one position, so both become 1.
    // For the bank 341 example the weighted sum is 819, the remainder is 5 and the digit is 6.
    const int d = 11 - soma % 11;
    return (d == 0 || d > 9) ? 1 : d;
}

// Compares with '0' to '9' directly because QChar::isDigit also accepts digits of other scripts.
// An empty string passes, so the length has to be checked separately.
bool soDigitos(const QString &s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Fixture for tests that set the module's clock. The reset runs after a failed assertion too.
// Without it, the fixed date would carry over into later tests in the same process, and the
// year-dependent digits of banks 237 and 208 would depend on test order.
class ComRelogio : public ::testing::Test {
protected:
    void TearDown() override { kolva::rtl::Clock::reset(); }
};

} // namespace

// ---- The bank table ---------------------------------------------------------

TEST(TabelaBancos, RegistryHoldsTheThirtyFourClassesInRegistrationOrder)
{
    // The list is compared in order, so moving a registration fails this test just as adding or
    // removing one does.
    const QStringList esperado = {
        u"TslBanco707"_s, u"TslBanco237"_s, u"TslBanco001"_s, u"TslBanco004"_s, u"TslBanco275"_s,
        u"TslBanco356"_s, u"TslBanco033"_s, u"TslBanco341"_s, u"TslBanco453"_s, u"TslBanco422"_s,
        u"TslBanco399"_s, u"TslBanco479"_s, u"TslBanco409"_s, u"TslBanco347"_s, u"TslBanco653"_s,
        u"TslBanco745"_s, u"TslBanco748"_s, u"TslBanco756"_s, u"TslBanco104"_s, u"TslBanco246"_s,
        u"TslBanco212"_s, u"TslBanco643"_s, u"TslBanco224"_s, u"TslBanco021"_s, u"TslBanco604"_s,
        u"TslBanco329"_s, u"TslBanco457"_s, u"TslBanco094"_s, u"TslBanco274"_s, u"TslBanco594"_s,
        u"TslBanco133"_s, u"TslBanco336"_s, u"TslBanco208"_s, u"TslBanco637"_s};
    EXPECT_EQ(RegistroBancos::doModulo().nomes(), esperado);
    // A code without a class must give null rather than some fallback entry. The helper banco()
    // relies on that to detect an unknown code.
    EXPECT_EQ(RegistroBancos::doModulo().localizarCodigo(u"229"_s), nullptr);
}

namespace {
// The three ways a bank answers a request for remittance or return files: Recusa throws a message
// naming the bank, Nenhum returns false without throwing, and Cnab has no such operation
// registered, so the test must not call it.
enum class Arq { Recusa, Nenhum, Cnab };
// One row per bank. The two messages are set for Recusa rows and null in the others, where the
// test does not read them. A new row of kind Recusa needs both.
struct LinhaEsperada {
    const char16_t *codigo;
    const char16_t *nome;
    Arq arquivos;
    const char16_t *recusaRemessa;
    const char16_t *recusaRetorno;
};

// Names and messages are compared whole, blanks included. Bank 212's name starts with a blank,
// which is why its messages show two blanks after the hyphen.
const LinhaEsperada kTabela[] = {
    {u"001", u"Banco do Brasil SA", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA",
     u"Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA"},
    {u"004", u"BANCO DO NORDESTE", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 004 - BANCO DO NORDESTE",
     u"Processamento de arquivo retorno não está disponível para o banco 004 - BANCO DO NORDESTE"},
    {u"021", u"BANESTES", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 021 - BANESTES",
     u"Processamento de arquivo retorno não está disponível para o banco 021 - BANESTES"},
    {u"033", u"Santander", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 033 - Santander",
     u"Processamento de arquivo retorno não está disponível para o banco 033 - Santander"},
    {u"094", u"Banco FINAXIS", Arq::Nenhum, nullptr, nullptr},
    {u"104", u"Caixa Econ. Federal", Arq::Cnab, nullptr, nullptr},
    {u"133", u"CRESOL", Arq::Nenhum, nullptr, nullptr},
    {u"208", u"BTG Pactual", Arq::Nenhum, nullptr, nullptr},
    {u"212", u" Banco Original S/A", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 212 -  Banco Original S/A",
     u"Processamento de arquivo retorno não está disponível para o banco 212 -  Banco Original S/A"},
    {u"224", u"BANCO FIBRA", Arq::Nenhum, nullptr, nullptr},
    {u"237", u"BRADESCO S.A.", Arq::Nenhum, nullptr, nullptr},
    {u"246", u"ABC do Brasil", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 246 - ABC do Brasil",
     u"Processamento de arquivo retorno não está disponível para o banco 246 - ABC do Brasil"},
    {u"274", u"Banco BMP", Arq::Nenhum, nullptr, nullptr},
    {u"275", u"Banco Real S.A.", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 356 - Banco Real S.A.",
     u"Processamento de arquivo retorno não está disponível para o banco 356 - Banco Real S.A."},
    {u"329", u"QI SCD", Arq::Nenhum, nullptr, nullptr},
    {u"336", u"C6 BANK", Arq::Nenhum, nullptr, nullptr},
    {u"341", u"Banco Itaú S.A.", Arq::Cnab, nullptr, nullptr},
    {u"347", u"SUDAMERIS", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 347 - SUDAMERIS",
     u"Processamento de arquivo remessa não está disponível para o banco 347 - SUDAMERIS"},
    {u"356", u"Banco Real ABN AMRO", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 356 - Banco Real ABN AMRO",
     u"Processamento de arquivo retorno não está disponível para o banco 356 - Banco Real ABN AMRO"},
    {u"399", u"HSBC", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 399 - HSBC",
     u"Processamento de arquivo retorno não está disponível para o banco 399 - HSBC"},
    {u"409", u"UNIBANCO", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 409 - UNIBANCO",
     u"Processamento de arquivo retorno não está disponível para o banco 409 - UNIBANCO"},
    {u"422", u"Banco Safra", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 422 - Banco Safra",
     u"Processamento de arquivo retorno não está disponível para o banco 422 - Banco Safra"},
    {u"453", u"BANCO RURAL", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 453 - BANCO RURAL",
     u"Processamento de arquivo retorno não está disponível para o banco 453 - BANCO RURAL"},
    {u"457", u"UY3", Arq::Nenhum, nullptr, nullptr},
    {u"479", u"Bank Boston", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 479 - Bank Boston",
     u"Processamento de arquivo retorno não está disponível para o banco 479 - Bank Boston"},
    {u"594", u"ASA SCD.", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 594 - ASA SCD.",
     u"Processamento de arquivo retorno não está disponível para o banco 594 - ASA SCD."},
    {u"604", u"BANCO INDUSTRIAL DO BRASIL", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL",
     u"Processamento de arquivo remessa não está disponível para o banco 604 - BANCO INDUSTRIAL DO BRASIL"},
    {u"637", u"Banco Sofisa S.A.", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 637 - Banco Sofisa S.A.",
     u"Processamento de arquivo retorno não está disponível para o banco 637 - Banco Sofisa S.A."},
    {u"643", u"Banco Pine S/A", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 643 - Banco Pine S/A",
     u"Processamento de arquivo retorno não está disponível para o banco 643 - Banco Pine S/A"},
    {u"653", u"Banco Indusval S. A. - Voiter", Arq::Cnab, nullptr, nullptr},
    {u"707", u"DAYCOVAL", Arq::Nenhum, nullptr, nullptr},
    {u"745", u"CITIBANK", Arq::Recusa,
     u"Geração de arquivo remessa não está disponível para o banco 745 - CITIBANK",
     u"Processamento de arquivo retorno não está disponível para o banco 745 - CITIBANK"},
    {u"748", u"SICREDI", Arq::Nenhum, nullptr, nullptr},
    {u"756", u"SICOOB", Arq::Nenhum, nullptr, nullptr},
};

// Runs the call and returns the text of the ErroCobranca it throws. If nothing is thrown, the
// fixed text in parentheses comes back. It matches no expected message, so the failure output
// shows plainly that the refusal did not happen. Exceptions that are not an ErroCobranca pass
// through to the test framework.
QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroCobranca &e) {
        return e.mensagem();
    }
    return u"(no exception)"_s;
}
} // namespace

TEST(TabelaBancos, NameAndAnswerToRemittanceAndReturnPerBank)
{
    // Ties the table to the number of registered classes. A bank missing from the table would
    // otherwise go unnoticed, because the loop visits only the rows that exist.
    ASSERT_EQ(std::size(kTabela), 34u);
    // A batch without slips is enough: the refusing banks must throw and the others return false
    // whatever the batch holds.
    DadosCobranca lote;
    DadosCobranca *semLote = &lote;
    for (const LinhaEsperada &l : kTabela) {
        const QString codigo = QString::fromUtf16(l.codigo);
        SCOPED_TRACE(codigo.toStdString());
        const EntradaBanco *e = RegistroBancos::doModulo().localizarCodigo(codigo);
        // Asserted, not merely expected, because the next lines dereference the entry.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->classe->GetNomeBanco(), QString::fromUtf16(l.nome));
        QStringList linhas;
        switch (l.arquivos) {
        case Arq::Recusa:
            // The operation counts as available even though it refuses: the registry says that a
            // method exists, and the method itself gives the bank's message. Callers must
            // therefore be ready for both answers.
            ASSERT_TRUE(e->possui(OperacaoBanco::GerarRemessa));
            EXPECT_EQ(mensagemDe([&] { e->classe->GerarRemessa(*semLote, linhas); }),
                      QString::fromUtf16(l.recusaRemessa));
            EXPECT_EQ(mensagemDe([&] { e->classe->LerRetorno(*semLote, QStringList{u"x"_s}); }),
                      QString::fromUtf16(l.recusaRetorno));
            // A refusal must leave the output list empty, so that a caller who catches the error
            // cannot save half a file.
            EXPECT_TRUE(linhas.isEmpty());
            break;
        case Arq::Nenhum:
            ASSERT_TRUE(e->possui(OperacaoBanco::GerarRemessa));
            // False without an exception is the whole answer of these banks. A caller that waits
            // only for an exception would take it for success.
            EXPECT_FALSE(e->classe->GerarRemessa(*semLote, linhas));
            EXPECT_FALSE(e->classe->LerRetorno(*semLote, QStringList{u"x"_s}));
            EXPECT_TRUE(linhas.isEmpty());
            break;
        case Arq::Cnab:
            // Their CNAB files come with the batch; until then the registry
            // reports the operations as not available.
            EXPECT_FALSE(e->possui(OperacaoBanco::GerarRemessa));
            EXPECT_FALSE(e->possui(OperacaoBanco::LerRetorno));
            break;
        }
        // These four operations are required of every bank, including the Cnab rows, because the
        // slip core needs them to print a slip and build its barcode.
        for (OperacaoBanco op : {OperacaoBanco::GetNomeBanco, OperacaoBanco::CalcularDigitoNossoNumero,
                                 OperacaoBanco::GetCampoLivreCodigoBarra, OperacaoBanco::FormatarBoleto})
            EXPECT_TRUE(e->possui(op));
    }
}

// Reads the name through the account's bank object instead of the class. The second setCodigo on
// the same object shows that the name follows the current code and is not kept from the first
// lookup.
TEST(TabelaBancos, BankNameThroughTheAccountKeepsTheLeadingBlank)
{
    TslBanco b;
    b.setCodigo(u"212"_s);
    EXPECT_EQ(b.Nome(), u" Banco Original S/A"_s);
    b.setCodigo(u"341"_s);
    EXPECT_EQ(b.Nome(), u"Banco Itaú S.A."_s);
}

// ---- Worked examples ----------------------------------------------------------

TEST(ExemplosResolvidos, Bank341DigitFreeFieldBarcodeAndTypedLine)
{
    auto t = tituloVazio(u"341"_s);
    t->Cedente.ContaBancaria.CodigoAgencia = u"0057"_s;
    t->Cedente.ContaBancaria.NumeroConta = u"12345"_s;
    t->Carteira = u"109"_s;
    t->NossoNumero = u"12345678"_s;
    t->DataVencimento = QDate(2024, 1, 15);
    t->ValorDocumento = kolva::rtl::Currency::fromDecimalString(u"123.45"_s);
    // Modulo 10 over agency, account, portfolio and number, 0057 12345 109 12345678, with weights
    // 2 and 1 from the right and the digits of each product added. The sum is 80, so the digit is
    // 0.
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"0"_s);
    // Reads as 109, 12345678, digit 0, agency 0057, account 12345, digit 7 and 000. The 7 is
    // worked out from agency and account (sum 23) and is not taken from DigitoConta, which is
    // empty here.
    EXPECT_EQ(banco(u"341"_s).GetCampoLivreCodigoBarra(*t), u"1091234567800057123457000"_s);
    const TslCobCodBar cb = t->CodigoBarra();
    EXPECT_EQ(cb.Codigo, u"34196959600000123451091234567800057123457000"_s);
    // The typed line cuts the free field into 5, 10 and 10 digits and adds a modulo 10 digit to
    // each block. The first block is 3419 plus 10912 with sum 37, hence digit 3. The barcode's
    // check digit 6 follows alone, then due factor and amount.
    EXPECT_EQ(cb.LinhaDigitavel(), u"34191.09123 34567.800056 71234.570001 6 95960000012345"_s);
}

TEST(ExemplosResolvidos, Bank237WithoutCorrespondent)
{
    auto t = tituloVazio(u"237"_s);
    t->Cedente.ContaBancaria.CodigoAgencia = u"1234"_s;
    t->Cedente.ContaBancaria.NumeroConta = u"98765"_s;
    t->Carteira = u"9"_s;
    t->NossoNumero = u"1"_s;
    // Portfolio 09 and the number on 11 positions, weights 2 to 7 from the right: 1×2 + 9×7 = 65,
    // remainder 10, digit 1.
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"1"_s);
    // Agency 1234, portfolio 09, number 00000000001, account 0098765 and a closing 0. The slip
    // digit is not part of this free field.
    EXPECT_EQ(banco(u"237"_s).GetCampoLivreCodigoBarra(*t), u"1234090000000000100987650"_s);
}

// The 17-digit number is not copied in one piece. 14000000000000123 splits into 1, 4, 000, 000 and
// 000000123, and the free field holds issuer code and digit 1234567, then 000, 1, 000, 4,
// 000000123 and a digit of its own.
TEST(ExemplosResolvidos, Bank104SpreadsTheSlipNumber)
{
    auto t = tituloVazio(u"104"_s);
    t->Cedente.CodigoCedente = u"123456"_s;
    t->Cedente.DigitoCodigoCedente = u"7"_s;
    t->NossoNumero = u"14000000000000123"_s;
    // Weights 2 to 9 over the whole number give the sum 54, remainder 10, digit 1. The free
    // field's last digit is also 1, but comes from another calculation: its first 24 digits give
    // the sum 175, which also leaves 10.
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"1"_s);
    EXPECT_EQ(banco(u"104"_s).GetCampoLivreCodigoBarra(*t), u"1234567000100040000001231"_s);
}

TEST(ExemplosResolvidos, Bank021TwoDigitsAndAsbaceKey)
{
    auto t = tituloVazio(u"021"_s);
    t->Cedente.ContaBancaria.NumeroConta = u"1234567890"_s;
    t->Cedente.ContaBancaria.DigitoConta = u"1"_s;
    t->NossoNumero = u"123"_s;
    // This bank uses two digits. For 123 the first sum is 3×2 + 2×3 + 1×4 = 16, remainder 5, digit
    // 6. The second runs over 1236: 34, remainder 1, which becomes 0.
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"60"_s);
    // Number on 8 positions, account with digit on 11, a 4, the bank code 021 and then the two
    // ASBACE digits 98. These differ from the slip number's own digits 60.
    EXPECT_EQ(banco(u"021"_s).GetCampoLivreCodigoBarra(*t), u"0000012312345678901402198"_s);
    t->ValorDocumento = kolva::rtl::Currency::fromDecimalString(u"10"_s);
    t->DataVencimento = QDate(2024, 1, 15);
    // Called for its side effect: building the barcode stores the free field in the slip's
    // ChaveASBACE. Amount and due date are set just before because the barcode contains them.
    t->CodigoBarra();
    EXPECT_EQ(t->ChaveASBACE, u"0000012312345678901402198"_s);
}

// The second digit is modulo 11 over the key plus the first digit. Remainder 1 would give 10,
// which has no single digit, so the first digit is raised by one and the sum is taken again.
TEST(ExemplosResolvidos, Bank021SecondDigitRemainderOneMovesTheFirstOn)
{
    auto t = tituloVazio(u"021"_s);
    t->Cedente.ContaBancaria.NumeroConta = u"1234567890"_s;
    t->Cedente.ContaBancaria.DigitoConta = u"1"_s;

    // 10: the first digit 5 leaves remainder 1, so it becomes 6 and the second 8.
    t->NossoNumero = u"10"_s;
    // The 23 digits of the key: number 00000010, account with digit 12345678901, then 4 and 021.
    // With first digit 5 the weighted sum is 254, remainder 1. With 6 it is 256, remainder 3, so
    // the second digit is 8.
    const QString k10 = u"00000010123456789014021"_s;
    EXPECT_EQ(CalcularPrimeiroDigitoAsbace(k10), 5);
    EXPECT_EQ(CalcularDigitosAsbace(k10), u"68"_s);
    EXPECT_EQ(banco(u"021"_s).GetCampoLivreCodigoBarra(*t), k10 + u"68"_s);

    // 16: the first digit 9 leaves remainder 1 and wraps to 0.
    t->NossoNumero = u"16"_s;
    const QString k16 = u"00000016123456789014021"_s;
    EXPECT_EQ(CalcularPrimeiroDigitoAsbace(k16), 9);
    // CalcularSegundoDigitoAsbace changes this argument, so callers must read the first digit
    // after the call, not before. With 9 the sum is 298, remainder 1. The digit wraps to 0, the
    // sum becomes 280, the remainder 5 and the second digit 6.
    int d1 = 9;
    EXPECT_EQ(CalcularSegundoDigitoAsbace(k16, d1), 6);
    EXPECT_EQ(d1, 0);
    EXPECT_EQ(banco(u"021"_s).GetCampoLivreCodigoBarra(*t), k16 + u"06"_s);
}

TEST(ExemplosResolvidos, Bank756WeightsAndInstalment)
{
    auto t = tituloVazio(u"756"_s);
    t->Cedente.ContaBancaria.CodigoAgencia = u"3069"_s;
    t->Cedente.CodigoCedente = u"12345"_s;
    t->Cedente.DigitoCodigoCedente = u"6"_s;
    t->NossoNumero = u"1"_s;
    t->Carteira = u"1"_s;
    t->Parcela = u"1"_s;
    // Weights 3, 1, 9, 7 repeat from the left over agency 3069, issuer code with digit 0000123456
    // and number 0000001. The sum is 210, remainder 1, which gives digit 0.
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"0"_s);
    // Portfolio 1, agency 3069, 01, issuer code with digit 0123456, number 0000001, digit 0 and
    // instalment 100. The instalment "1" is filled with zeros on the right, not on the left.
    EXPECT_EQ(banco(u"756"_s).GetCampoLivreCodigoBarra(*t), u"1306901012345600000010100"_s);
}

TEST(ExemplosResolvidos, Banks453And422And409)
{
    auto t453 = tituloVazio(u"453"_s);
    t453->Cedente.ContaBancaria.CodigoAgencia = u"0123"_s;
    t453->Cedente.ContaBancaria.TipoContrato = u"12"_s;
    t453->Cedente.ContaBancaria.NumeroContrato = u"1234567"_s;
    t453->Cedente.ContaBancaria.DigitoContrato = u"8"_s;
    t453->NossoNumero = u"1234567"_s;
    // The helper returns the remainder, not the check digit. Agency, contract type, contract
    // number, its digit and the slip number give the weighted sum 341, remainder 1. The slip's
    // digit is 10 − 1 = 9, as the next line expects.
    EXPECT_EQ(Modulo10Pesos1973(u"012312123456781234567"_s), u"1"_s);
    EXPECT_EQ(t453->CalcularDigitoNossoNumero(), u"9"_s);

    auto t422 = tituloVazio(u"422"_s);
    t422->NossoNumero = u"12345678"_s;
    // Weights 2 to 9 from the right give the sum 156, remainder 2, digit 9. Banks 237 and 208 put
    // this same digit inside their free field when the correspondent is 422.
    EXPECT_EQ(t422->CalcularDigitoNossoNumero(), u"9"_s);

    auto t409 = tituloVazio(u"409"_s);
    t409->NossoNumero = u"1234567890"_s;
    t409->DataVencimento = QDate(2024, 1, 15);
    t409->Cedente.ContaBancaria.CodigoAgencia = u"1234"_s;
    t409->Cedente.ContaBancaria.DigitoAgencia = u"5"_s;
    EXPECT_EQ(t409->CalcularDigitoNossoNumero(), u"0"_s);
    // Starts with 04 and the due date as yymmdd, 240115, so this bank's free field changes with
    // the due date. Then come agency and digit 12345, the number, its digit 0 and a last digit 7.
    EXPECT_EQ(banco(u"409"_s).GetCampoLivreCodigoBarra(*t409), u"0424011512345123456789007"_s);
    // The final 7 is a second check digit over 1, the number and its first digit: 112345678900 has
    // the sum 257, remainder 4, digit 7. The same 7 closes the free field.
    EXPECT_EQ(formatar(*t409).nosso, u"1/12345678900/7"_s);
}

// ---- Every bank: check digit, free field, barcode -----------------------------

namespace {
// Expected results for the typical slip. The digit is text because it need not be one numeral:
// bank 021 gives two, and rule P can give a letter. Bank 341's field, for instance, reads 001,
// 01234567, digit 5, agency 1234, account 12345, digit 1 and 000.
struct DigitoECampo {
    const char16_t *codigo;
    const char16_t *digito;
    const char16_t *campoLivre;
};
// The typical slip of tituloTipico, worked out by hand from each bank's rule.
const DigitoECampo kDigitosECampos[] = {
    {u"001", u"9", u"0000000000000000123456701"}, {u"004", u"9", u"1234001234561234567901000"},
    {u"021", u"97", u"0123456700000123456402170"}, {u"033", u"9", u"9012345600000123456790001"},
    {u"094", u"9", u"0000001234560001234567013"}, {u"104", u"9", u"1234567000000000012345671"},
    {u"133", u"8", u"1234010000123456700123450"}, {u"208", u"8", u"1234010000123456700123450"},
    {u"212", u"8", u"1234001123456700012345678"}, {u"224", u"8", u"1234001123456700012345678"},
    {u"237", u"8", u"1234010000123456700123450"}, {u"246", u"8", u"1234001123456700012345678"},
    {u"274", u"8", u"1234010000123456700123450"}, {u"275", u"0", u"1234001234560000001234567"},
    {u"329", u"8", u"1234010000123456700123450"}, {u"336", u"9", u"0000001234560001234567013"},
    {u"341", u"5", u"0010123456751234123451000"}, {u"347", u"9", u"1234012345610000001234567"},
    {u"356", u"0", u"1234001234500000001234567"}, {u"399", u"4", u"0001234567412341234506001"},
    {u"409", u"9", u"0424011512345000123456792"}, {u"422", u"9", u"7012340001234570123456792"},
    {u"453", u"2", u"0234121234567812345672000"}, {u"457", u"8", u"1234010000123456700123450"},
    {u"479", u"9", u"0001234560000000123456798"}, {u"594", u"8", u"1234001123456700012345678"},
    {u"604", u"8", u"1234001123456700012345678"}, {u"637", u"8", u"1234001123456700012345678"},
    {u"643", u"8", u"1234001123456700012345678"}, {u"653", u"4", u"3000001234567876543210000"},
    {u"707", u"8", u"1234001123456700012345678"}, {u"745", u"9", u"3001001234567000012345679"},
    {u"748", u"1", u"1101234567112340123456106"}, {u"756", u"3", u"1123401123456712345673100"},
};
} // namespace

TEST(TodosOsBancos, CheckDigitFreeFieldAndVerifiedBarcode)
{
    ASSERT_EQ(std::size(kDigitosECampos), 34u);
    for (const DigitoECampo &d : kDigitosECampos) {
        const QString codigo = QString::fromUtf16(d.codigo);
        SCOPED_TRACE(codigo.toStdString());
        auto t = tituloTipico(codigo);
        EXPECT_EQ(t->CalcularDigitoNossoNumero(), QString::fromUtf16(d.digito));
        const QString campo = banco(codigo).GetCampoLivreCodigoBarra(*t);
        EXPECT_EQ(campo, QString::fromUtf16(d.campoLivre));
        // A free field must have exactly 25 characters: together with the 19 digits before it, it
        // makes the 44 of the barcode.
        EXPECT_EQ(campo.size(), 25);

        const QString cb = t->CodigoBarra().Codigo;
        // Length and digits are asserted first because the slices below and digitoGeral need 44
        // ASCII digits to mean anything.
        ASSERT_EQ(cb.size(), 44);
        ASSERT_TRUE(soDigitos(cb));
        // Positions 0 to 2 hold the bank code and position 3 the currency digit 9. The check digit
        // at position 4 is compared last, against a calculation that shares no code with the
        // library.
        EXPECT_EQ(cb.left(4), codigo + u"9"_s);
        EXPECT_EQ(cb.mid(5, 14), u"95960000012345"_s);
        EXPECT_EQ(cb.mid(19), campo);
        EXPECT_EQ(cb.mid(4, 1).toInt(), digitoGeral(cb));
    }
}

// ---- Slip texts -----------------------------------------------------------------

namespace {
// How to read the rows: "CART" in the result means that the bank did not touch the portfolio text,
// as with 399 and 745. An empty kind, as with 275 and 399, means that the bank replaced the
// default with nothing. Trailing blanks such as "1  " are padding and belong to the result.
struct TextosEsperados {
    const char16_t *codigo;
    const char16_t *agencia, *nosso, *carteira, *especie, *uso;
};
// FormatarBoleto of the typical slip, entered with the defaults of Textos
// ("AG", "NN", "CART", "ESP", "USO"); UsoBanco is " 12 ".
const TextosEsperados kTextos[] = {
    {u"001", u"1234-5/00123456-7", u"00000000001234567-9", u"01", u"DM", u"12"},
    {u"004", u"1234-5/0123456-7", u"1234567-9", u"01", u"DM", u"12"},
    {u"021", u"1234/00000123456-7", u"01234567-97", u"01", u"DM", u"12"},
    {u"033", u"1234/0123456", u"1234567-9", u"001", u"DM", u"12"},
    {u"094", u"1234-5/0123456-7", u"0001234567-9", u"01", u"DM", u"0000012"},
    {u"104", u"1234/123456-7", u"00000000001234567-9", u"1 ", u"DM", u"12"},
    {u"133", u"1234-5/0123456-7", u"01/00001234567-8", u"01", u"DM", u" 12 "},
    {u"208", u"1234-5/0123456-7", u"01/00001234567-8", u"01", u"DM", u" 12 "},
    {u"212", u"01234/001234567", u"12345/001/0001234567-8", u"001", u"DM", u"12"},
    {u"224", u"1234/0001234567", u"1234/001/0001234567-8", u"001", u"DM", u" 12 "},
    {u"237", u"1234-5/0123456-7", u"01/00001234567-8", u"01", u"DM", u" 12 "},
    {u"246", u"01234/001234567", u"12345/001/0001234567-8", u"001", u"DM", u"12"},
    {u"274", u"1234-5/0123456-7", u"01/00001234567-8", u"01", u"DM", u" 12 "},
    {u"275", u"1234/0012345-6", u"000000001234567-0", u"1", u"", u"12"},
    {u"329", u"1234/0123456-7", u"00001234567-8", u"001", u"DM", u"0000012"},
    {u"336", u"1234-5/0123456-7", u"00100012345679", u"001", u"DM", u" 12 "},
    {u"341", u"1234/23456-7", u"001/01234567-5", u"001", u"DM", u"12"},
    {u"347", u"1234.0123456.1", u"0000001234567", u"1 ", u"01", u"12"},
    {u"356", u"1234/0012345-0", u"1234567", u"01", u"DM", u"12"},
    {u"399", u"1234/12345-06", u"0001234567-4", u"CART", u"", u"12"},
    {u"409", u"1234-5/123456-7", u"1/00012345679/2", u"1  ", u"DM", u"12"},
    {u"422", u"01234/00123456-7", u"01234567-9", u"01", u"DM", u"12"},
    {u"453", u"1234 01.0012345-6", u"1234567-2", u"CV", u"DM", u"0000000012"},
    {u"457", u"1234-5/0123456-7", u"01/00001234567-8", u"01", u"DM", u" 12 "},
    {u"479", u"1234/123456", u"       1234567-9", u"1  ", u"DM", u"12"},
    {u"594", u"1234/0123456-7", u"00001234567-8", u"001", u"DM", u"0000012"},
    {u"604", u"12345/001234567", u"12345/001/0001234567-8", u"001", u"DM", u"12"},
    {u"637", u"1234/01234567", u"1234/001/0001234567-8", u"001", u"DM", u"0000012"},
    {u"643", u"1234/0123456", u"1234/001/00012345678", u"001", u"DM", u" 12 "},
    {u"653", u"1234/000123456-7", u"01234567", u"001", u"DM", u"12"},
    {u"707", u"1234-5/0123456-7", u"12345/001/0001234567-8", u"001", u"DM", u" 12 "},
    {u"745", u"1234/001234567", u"0001234567-9", u"CART", u"DM", u"12"},
    {u"748", u"1234.01.23456", u"12/034567-1", u"001", u"DM", u"0000012"},
    {u"756", u"1234/1234567", u"1234567-3", u"1", u"DM", u"12"},
};
} // namespace

TEST(FormatarBoleto, TypicalSlipPerBank)
{
    ASSERT_EQ(std::size(kTextos), 34u);
    for (const TextosEsperados &e : kTextos) {
        const QString codigo = QString::fromUtf16(e.codigo);
        SCOPED_TRACE(codigo.toStdString());
        // Each bank gets a new slip and new default texts, so that nothing written for one bank
        // can carry over to the next.
        const Textos x = formatar(*tituloTipico(codigo));
        EXPECT_EQ(x.agencia, QString::fromUtf16(e.agencia));
        EXPECT_EQ(x.nosso, QString::fromUtf16(e.nosso));
        EXPECT_EQ(x.carteira, QString::fromUtf16(e.carteira));
        EXPECT_EQ(x.especie, QString::fromUtf16(e.especie));
        EXPECT_EQ(x.uso, QString::fromUtf16(e.uso));
    }
}

// The layout depends on the correspondent bank and, without one, on NossoNumeroRegraPadrao. Both
// are changed on the same slip, so the steps build on each other and their order matters.
TEST(FormatarBoleto, Bank237ThreeCases)
{
    auto t = tituloVazio(u"237"_s);
    auto &a = t->Cedente.ContaBancaria;
    a.CodigoAgencia = u"1234"_s;
    a.DigitoAgencia = u"5"_s;
    t->Cedente.CodigoCedente = u"123456789"_s; // 9 characters: W is 9
    t->Cedente.DigitoCodigoCedente = u"0"_s;
    t->Carteira = u"9"_s;
    t->NossoNumero = u"12345678901"_s;
    // Taken from the library on purpose: the value is tested elsewhere, and here only the place
    // where the digit is printed counts. It stays valid below because portfolio and number do not
    // change.
    const QString dv = t->CalcularDigitoNossoNumero();

    // 1. No correspondent, standard rule 1.
    a.NossoNumeroRegraPadrao = 1;
    a.UsoBanco = u"12"_s;
    Textos x = formatar(*t);
    EXPECT_EQ(x.agencia, u"1234-5/123456789-0"_s);
    // Rule 1 widens the portfolio to three digits and splits the 11-digit number after its fourth,
    // so 12345678901 prints as 1234/5678901.
    EXPECT_EQ(x.nosso, u"009/1234/5678901-"_s + dv);
    EXPECT_EQ(x.carteira, u"009"_s);
    EXPECT_EQ(x.especie, u"DM"_s);
    EXPECT_EQ(x.uso, u"0000012"_s);
    a.UsoBanco = u"   "_s;
    EXPECT_EQ(formatar(*t).uso, u"USO"_s); // blank bank-use keeps the layout's default

    // 3. No correspondent, standard rule 0.
    a.NossoNumeroRegraPadrao = 0;
    a.UsoBanco = u" 7 "_s;
    x = formatar(*t);
    EXPECT_EQ(x.nosso, u"09/12345678901-"_s + dv);
    EXPECT_EQ(x.carteira, u"09"_s);
    // Rule 0 copies the bank-use text with its blanks, whereas rule 1 above widens it to seven
    // digits.
    EXPECT_EQ(x.uso, u" 7 "_s);

    // 3. A correspondent other than 422 ignores the standard rule.
    a.NossoNumeroRegraPadrao = 1;
    a.BancoCorrespondente = u"707"_s;
    EXPECT_EQ(formatar(*t).nosso, u"09/12345678901-"_s + dv);
}

// With correspondent 422 the current two-digit year is part of the number. The same slip,
// recalculated after New Year, gets another digit, another free field and another printed number.
// The two clock settings lie two minutes apart to show that the year alone makes the difference.
TEST_F(ComRelogio, Bank237Correspondent422ReadsTheYearOfNow)
{
    auto t = tituloVazio(u"237"_s);
    auto &a = t->Cedente.ContaBancaria;
    a.CodigoAgencia = u"1234"_s;
    a.NumeroConta = u"98765"_s;
    a.BancoCorrespondente = u"422"_s;
    t->Carteira = u"9"_s;
    t->NossoNumero = u"12345678"_s; // ALT digit 9 (the bank 422 example)

    kolva::rtl::Clock::setNow(QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
    // Digits 09 24 12345678 9 under rule P: remainder 5, digit 6.
    const QString dv24 = t->CalcularDigitoNossoNumero();
    EXPECT_EQ(dv24, u"6"_s);
    // Agency 1234, portfolio 09, year 24, number 12345678 with its digit 9, account 0098765 and 0.
    // Year and extra digit take three of the eleven number positions, so eight digits are left for
    // the slip number itself.
    EXPECT_EQ(banco(u"237"_s).GetCampoLivreCodigoBarra(*t), u"1234092412345678900987650"_s);
    Textos x = formatar(*t);
    EXPECT_EQ(x.nosso, u"09/24123456789-6"_s);
    EXPECT_EQ(x.carteira, u"09"_s);
    // The slip has no bank-use text yet, and this correspondent fills in its own default instead
    // of keeping the caller's. A text set by the issuer replaces it, trimmed, as the last line of
    // this test shows.
    EXPECT_EQ(x.uso, u"CIP130"_s);

    kolva::rtl::Clock::setNow(QDateTime(QDate(2025, 1, 1), QTime(0, 1)));
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"1"_s);
    EXPECT_EQ(banco(u"237"_s).GetCampoLivreCodigoBarra(*t), u"1234092512345678900987650"_s);
    a.UsoBanco = u" ABC "_s;
    x = formatar(*t);
    EXPECT_EQ(x.nosso, u"09/25123456789-1"_s);
    EXPECT_EQ(x.uso, u"ABC"_s);
}

// Bank 208 must give the same digits and free field as bank 237 for the same inputs, year
// included. The numbers are those of the bank 237 test, so a change to one class that misses the
// other is caught.
TEST_F(ComRelogio, Bank208Correspondent422ReadsTheYearOfNow)
{
    auto t = tituloVazio(u"208"_s);
    auto &a = t->Cedente.ContaBancaria;
    a.CodigoAgencia = u"1234"_s;
    a.NumeroConta = u"98765"_s;
    a.BancoCorrespondente = u"422"_s;
    t->Carteira = u"9"_s;
    t->NossoNumero = u"12345678"_s;
    kolva::rtl::Clock::setNow(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"6"_s);
    EXPECT_EQ(banco(u"208"_s).GetCampoLivreCodigoBarra(*t), u"1234092412345678900987650"_s);
    kolva::rtl::Clock::setNow(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"1"_s);
}

TEST(FormatarBoleto, Bank399RegisteredAndUnregistered)
{
    auto t = tituloTipico(u"399"_s);
    // An unregistered slip leaves four of the texts as the caller passed them. Only the kind is
    // cleared, so the caller's defaults are what gets printed.
    t->CobrancaRegistrada = 0;
    Textos x = formatar(*t);
    EXPECT_EQ(x.agencia, u"AG"_s);
    EXPECT_EQ(x.nosso, u"NN"_s);
    EXPECT_EQ(x.carteira, u"CART"_s);
    EXPECT_EQ(x.especie, u""_s);
    EXPECT_EQ(x.uso, u"USO"_s);

    t->CobrancaRegistrada = 1;
    t->Cedente.ContaBancaria.DigitoConta = u"7"_s;
    // Correspondent 637 prints the account digit with the length it has and pads the account to
    // fill the rest: 012345-7 for one character, 12345-78 for two. Without it, one character
    // becomes two, as in 12345-06 of the typical slip.
    t->Cedente.ContaBancaria.BancoCorrespondente = u"637"_s;
    x = formatar(*t);
    EXPECT_EQ(x.agencia, u"1234/012345-7"_s);
    EXPECT_EQ(x.nosso, u"0001234567-4"_s);
    EXPECT_EQ(x.carteira, u"CART"_s);
    EXPECT_EQ(x.especie, u""_s);
    EXPECT_EQ(x.uso, u"12"_s);
    t->Cedente.ContaBancaria.DigitoConta = u"78"_s;
    EXPECT_EQ(formatar(*t).agencia, u"1234/12345-78"_s);
}

// The three banks treat a kind they have no text for differently. Banks 104 and 347 write an empty
// text, while bank 745 leaves the caller's text, seen here as "ESP". Bank 347 uses numeric codes
// instead of abbreviations.
TEST(FormatarBoleto, KindTextsOf104And347And745)
{
    using enum TEspecieDocumento;
    struct Caso {
        TEspecieDocumento especie;
        const char16_t *b104, *b347, *b745;
    };
    const Caso casos[] = {
        {edAluguel, u"", u"", u"ESP"},
        {edApoliceSeguro, u"AP", u"", u"ESP"},
        {edCheque, u"CH", u"", u"ESP"},
        {edContrato, u"", u"", u"ESP"},
        {edContribuicaoConfederativa, u"", u"", u"ESP"},
        {edCosseguros, u"", u"", u"ESP"},
        {edDividaAtivaEstado, u"", u"", u"ESP"},
        {edDividaAtivaMunicipio, u"", u"", u"ESP"},
        {edDividaAtivaUniao, u"", u"", u"ESP"},
        {edDuplicataMercantil, u"DM", u"01", u"DM"},
        {edDuplicataMercantialIndicacao, u"DMI", u"01", u"DMI"},
        {edDuplicataRural, u"DR", u"", u"ESP"},
        {edDuplicataServico, u"DS", u"08", u"ESP"},
        {edDuplicataServicoIndicacao, u"DSI", u"08", u"ESP"},
        {edFatura, u"FAT", u"", u"ESP"},
        {edLetraCambio, u"LC", u"", u"ESP"},
        {edMensalidadeEscolar, u"ME", u"", u"ESP"},
        {edNotaCreditoComercial, u"NCC", u"", u"ESP"},
        {edNotaCreditoExportacao, u"NCE", u"", u"ESP"},
        {edNotaCreditoIndustrial, u"NCI", u"", u"ESP"},
        {edNotaCreditoRural, u"NCR", u"", u"ESP"},
        {edNotaDebito, u"ND", u"", u"ESP"},
        {edNotaPromissoria, u"NP", u"", u"ESP"},
        {edNotaPromissoriaRural, u"NPR", u"", u"ESP"},
        {edNotaSeguro, u"NS", u"03", u"ESP"},
        {edOutros, u"", u"", u"ESP"},
        {edParcelaConsorcio, u"PC", u"", u"ESP"},
        {edRecibo, u"RC", u"05", u"ESP"},
        {edTriplicataMercantil, u"TM", u"", u"ESP"},
        {edTriplicataServico, u"TS", u"", u"ESP"},
        {edWarrant, u"", u"", u"ESP"},
    };
    // Keeps the list at its full length, so that a row lost in an edit is noticed.
    ASSERT_EQ(std::size(casos), 31u);
    auto t104 = tituloTipico(u"104"_s);
    auto t347 = tituloTipico(u"347"_s);
    auto t745 = tituloTipico(u"745"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.especie));
        // The same three slips are reused for each kind. That works because formatar starts from
        // new default texts on every call and only the kind changes between calls.
        t104->EspecieDocumento = t347->EspecieDocumento = t745->EspecieDocumento = c.especie;
        EXPECT_EQ(formatar(*t104).especie, QString::fromUtf16(c.b104));
        EXPECT_EQ(formatar(*t347).especie, QString::fromUtf16(c.b347));
        EXPECT_EQ(formatar(*t745).especie, QString::fromUtf16(c.b745));
    }
}

TEST(FormatarBoleto, BankUseTextForms)
{
    // U7 banks keep the default for an empty or blank text and widen "12".
    for (const QString &codigo : {u"094"_s, u"329"_s, u"594"_s, u"637"_s, u"748"_s}) {
        SCOPED_TRACE(codigo.toStdString());
        auto t = tituloTipico(codigo);
        t->Cedente.ContaBancaria.UsoBanco = QString();
        EXPECT_EQ(formatar(*t).uso, u"USO"_s);
        t->Cedente.ContaBancaria.UsoBanco = u"  "_s;
        EXPECT_EQ(formatar(*t).uso, u"USO"_s);
        t->Cedente.ContaBancaria.UsoBanco = u"12"_s;
        EXPECT_EQ(formatar(*t).uso, u"0000012"_s);
    }
    // Trimmed and unchanged forms replace the default even when empty.
    auto t001 = tituloTipico(u"001"_s);
    t001->Cedente.ContaBancaria.UsoBanco = QString();
    // Empty is a real answer here: a bank that trims or copies overwrites the default even with
    // nothing, unlike the banks in the loop above.
    EXPECT_EQ(formatar(*t001).uso, u""_s);
    auto t643 = tituloTipico(u"643"_s);
    t643->Cedente.ContaBancaria.UsoBanco = u"\t x "_s;
    // The tab and the blanks must survive, which shows that bank 643 copies the text and does not
    // trim it.
    EXPECT_EQ(formatar(*t643).uso, u"\t x "_s);
    auto t453 = tituloTipico(u"453"_s);
    t453->Cedente.ContaBancaria.UsoBanco = QString();
    // Bank 453 pads to ten digits without testing for an empty text, so nothing becomes ten zeros.
    EXPECT_EQ(formatar(*t453).uso, u"0000000000"_s);
}

// With the flag at 0, banks 001 and 756 drop the hyphen and digit. Bank 004 serves as the control:
// it prints 1234567-9 whatever the flag says.
TEST(FormatarBoleto, PrintDigitFlagOnlyFor001And756)
{
    auto t001 = tituloTipico(u"001"_s);
    auto t756 = tituloTipico(u"756"_s);
    auto t004 = tituloTipico(u"004"_s);
    for (auto *t : {t001.get(), t756.get(), t004.get()})
        t->Cedente.ContaBancaria.ImprimirDigitoBoleto = 0;
    EXPECT_EQ(formatar(*t001).nosso, u"00000000001234567"_s);
    EXPECT_EQ(formatar(*t756).nosso, u"1234567"_s);
    EXPECT_EQ(formatar(*t004).nosso, u"1234567-9"_s);
}

// The issuer code is padded with zeros to seven positions, but a longer code is printed whole and
// never cut. So 12345 becomes 0012345, while the nine digits of 123456789 all stay.
TEST(FormatarBoleto, IssuerCodeWidthW)
{
    auto t = tituloTipico(u"133"_s);
    t->Cedente.CodigoCedente = u"123456789"_s;
    EXPECT_EQ(formatar(*t).agencia, u"1234-5/123456789-7"_s);
    t->Cedente.CodigoCedente = u"12345"_s;
    EXPECT_EQ(formatar(*t).agencia, u"1234-5/0012345-7"_s);
}

TEST(FormatarBoleto, Bank409PadsTheAgencyWithBlanks)
{
    auto t = tituloTipico(u"409"_s);
    t->Cedente.ContaBancaria.CodigoAgencia = u"12"_s;
    // Two blanks, not zeros, fill the four agency positions, so text comparisons with this bank
    // must keep leading blanks.
    EXPECT_EQ(formatar(*t).agencia, u"  12-5/123456-7"_s);
}

// FormatarBoleto must calculate everything that can fail before it writes to its arguments.
// Otherwise a caller that catches the error would print a slip with some texts of the bank and
// some defaults.
TEST(FormatarBoleto, FailingCheckDigitLeavesTheTextsUnchanged)
{
    auto t = tituloTipico(u"237"_s);
    t->Carteira = u"A9"_s;
    Textos x;
    EXPECT_THROW(x = formatar(*t), ErroConversao);
    // Called directly because formatar would lose its copy of the texts when the exception passes.
    // Here the strings outlive the call and can be compared, all five joined into one.
    const TslClasseBanco &b = banco(u"237"_s);
    QString ag = u"AG"_s, nn = u"NN"_s, cart = u"CART"_s, esp = u"ESP"_s, uso = u"USO"_s;
    EXPECT_THROW(b.FormatarBoleto(*t, ag, nn, cart, esp, uso), ErroConversao);
    EXPECT_EQ(ag + nn + cart + esp + uso, u"AGNNCARTESPUSO"_s);
    // The next call on the same bank works.
    t->Carteira = u"9"_s;
    EXPECT_NO_THROW(formatar(*t));
}

// ---- Check digits and free fields: edge cases ---------------------------------------

TEST(CasosDeBorda, Bank001AgreementOfSevenCharacters)
{
    // The typical slip has an agreement of seven characters, so the free field is 000000, the
    // number on 17 positions and 01.
    auto t = tituloTipico(u"001"_s);
    EXPECT_EQ(banco(u"001"_s).GetCampoLivreCodigoBarra(*t), u"0000000000000000123456701"_s);
    for (const QString &conv : {u"123456"_s, u"12345678"_s}) {
        t->Cedente.CodigoConvenio = conv;
        EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"9"_s);
        // With any length tried here other than seven, the number shrinks to 11 positions,
        // 00001234567, and the agency 1234 and 00123456 come in before the final 01. The printed
        // number shrinks to the same width.
        EXPECT_EQ(banco(u"001"_s).GetCampoLivreCodigoBarra(*t), u"0000123456712340012345601"_s);
        EXPECT_EQ(formatar(*t).nosso, u"00001234567-9"_s);
    }
}

TEST(CasosDeBorda, Bank033SlipNumberOfEightCharacters)
{
    auto t = tituloTipico(u"033"_s);
    t->NossoNumero = u"12345678"_s;
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"9"_s);
    EXPECT_EQ(banco(u"033"_s).GetCampoLivreCodigoBarra(*t), u"9012345600001234567890001"_s);
    // Eight characters print on twelve positions, whereas the seven of the typical slip print
    // without padding as 1234567-9.
    EXPECT_EQ(formatar(*t).nosso, u"000012345678-9"_s);
    t->Cedente.CodigoCedente = u"12345678"_s;
    EXPECT_EQ(formatar(*t).agencia, u"1234/012345678"_s);
}

// Modulo 11 with weights 2 to 7, where remainder 1 gives the letter P and remainder 0 gives 0.
// With portfolio 09, number 2 has the sum 4 + 63 = 67, remainder 1, hence P. Number 7 has 14 + 63
// = 77, remainder 0, hence 0.
TEST(CasosDeBorda, RuleP)
{
    auto t = tituloVazio(u"237"_s);
    t->Carteira = u"9"_s;
    struct Caso { const char16_t *nosso, *digito; };
    for (const Caso c : {Caso{u"2", u"P"}, Caso{u"16", u"P"}, Caso{u"7", u"0"}, Caso{u"10", u"0"}, Caso{u"1", u"1"}}) {
        t->NossoNumero = QString::fromUtf16(c.nosso);
        EXPECT_EQ(t->CalcularDigitoNossoNumero(), QString::fromUtf16(c.digito)) << t->NossoNumero.toStdString();
    }
    // Bank 336 writes the same rule over portfolio:3 + number:10.
    auto t336 = tituloVazio(u"336"_s);
    t336->Carteira = u"9"_s;
    t336->NossoNumero = u"15"_s;
    // The last argument true asks for the bare remainder, so "1" is not yet the digit. The sum is
    // 5×2 + 1×3 + 9×6 = 67, and the bank turns remainder 1 into P on the next line.
    EXPECT_EQ(Modulo11(u"0090000000015"_s, 7, true), u"1"_s);
    EXPECT_EQ(t336->CalcularDigitoNossoNumero(), u"P"_s);
}

// Only the last position depends on the print type: 3 by default and 4 with type 1. The 24 digits
// before it stay the same.
TEST(CasosDeBorda, Bank336PrintTypeEndsTheFreeField)
{
    auto t = tituloTipico(u"336"_s);
    EXPECT_TRUE(banco(u"336"_s).GetCampoLivreCodigoBarra(*t).endsWith(u'3'));
    t->TipoImpressaoBoleto = 1;
    EXPECT_EQ(banco(u"336"_s).GetCampoLivreCodigoBarra(*t), u"0000001234560001234567014"_s);
}

// The instalment fills three positions from the left: empty gives 000, "1" gives 100 and "12"
// gives 120.
TEST(CasosDeBorda, Bank756InstalmentAndClientCode)
{
    auto t = tituloTipico(u"756"_s);
    const TslClasseBanco &b = banco(u"756"_s);
    t->Parcela = QString();
    EXPECT_TRUE(b.GetCampoLivreCodigoBarra(*t).endsWith(u"000"_s));
    t->Parcela = u"12"_s;
    EXPECT_TRUE(b.GetCampoLivreCodigoBarra(*t).endsWith(u"120"_s));
    t->Cedente.CodigoCedente = u"000123"_s;
    EXPECT_EQ(b.GetCampoLivreCodigoBarra(*t).mid(7, 6), u"000123"_s);
    // The text joins code and digit without a hyphen and keeps the code's leading zeros: 000123
    // and 7 print as 0001237.
    EXPECT_EQ(formatar(*t).agencia, u"1234/0001237"_s);
    t->Cedente.CodigoCedente = u"12345678"_s;
    // Of a longer code the free field keeps the last six digits, so 12345678 becomes 345678.
    EXPECT_EQ(b.GetCampoLivreCodigoBarra(*t).mid(7, 6), u"345678"_s);
}

TEST(CasosDeBorda, Bank399Unregistered)
{
    auto t = tituloTipico(u"399"_s);
    t->CobrancaRegistrada = 0;
    t->NossoNumero = u"1234567890123456"_s;
    t->DataJuliana = u"234"_s;
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"5"_s); // base 9 over the number unchanged
    // Issuer code 0123456, the number without its last three digits, 1234567890123, the Julian
    // date padded to 0234 and a final 2. The check digit above still covers all sixteen digits,
    // including the three left out here.
    EXPECT_EQ(banco(u"399"_s).GetCampoLivreCodigoBarra(*t), u"0123456123456789012302342"_s);
    t->NossoNumero = u"123"_s;
    // A number of only three digits leaves thirteen zeros. The free field is still produced at
    // this level; the slip core is what refuses it, as SlipNumberMessagesSayWhatIsWrong shows.
    EXPECT_EQ(banco(u"399"_s).GetCampoLivreCodigoBarra(*t), u"0123456000000000000002342"_s);
}

TEST(CasosDeBorda, Bank399RegisteredAccountDigit)
{
    auto t = tituloTipico(u"399"_s);
    const TslClasseBanco &b = banco(u"399"_s);
    t->Cedente.ContaBancaria.DigitoConta = u"7"_s;
    // Account and digit take seven positions. The digit is padded first, so 12345 and 7 give
    // 1234507.
    EXPECT_EQ(b.GetCampoLivreCodigoBarra(*t), u"0001234567412341234507001"_s);
    // Correspondent 637 takes the digit as it is: one character widens the account.
    t->Cedente.ContaBancaria.BancoCorrespondente = u"637"_s;
    EXPECT_EQ(b.GetCampoLivreCodigoBarra(*t), u"0001234567412340123457001"_s);
    t->Cedente.ContaBancaria.DigitoConta = u"78"_s;
    EXPECT_EQ(b.GetCampoLivreCodigoBarra(*t), u"0001234567412341234578001"_s);
}

// An issuer code of zeros counts as missing, just like an empty one. The account number 12345 then
// takes its place in both the check digit and the free field, so both inputs must give the same
// results.
TEST(CasosDeBorda, Bank748IssuerCodeOfZerosUsesTheAccount)
{
    for (const QString &cod : {u"00000"_s, QString()}) {
        auto t = tituloTipico(u"748"_s);
        t->Cedente.CodigoCedente = cod;
        EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"0"_s);
        EXPECT_EQ(banco(u"748"_s).GetCampoLivreCodigoBarra(*t), u"1101234567012340112345100"_s);
    }
}

TEST(CasosDeBorda, Bank104IssuerCodeOfSevenPositions)
{
    auto t = tituloTipico(u"104"_s);
    t->Cedente.Cedente7posicoes = true;
    t->Cedente.CodigoCedente = u"1234567"_s;
    t->Cedente.DigitoCodigoCedente = u"9"_s;
    t->NossoNumero = u"14000000000000123"_s;
    // The seventh digit of the code takes the position that the code's check digit has in the
    // six-digit layout. The digit 9 is therefore left out of the free field and appears only in
    // the printed agency text.
    EXPECT_EQ(banco(u"104"_s).GetCampoLivreCodigoBarra(*t), u"1234567000100040000001231"_s);
    EXPECT_EQ(formatar(*t).agencia, u"1234/1234567-9"_s);
}

// Modulo 11 where the two special remainders are mapped to digits: 0 gives 1 and 1 gives 0. Number
// 14 has the sum 4×2 + 1×3 = 11, remainder 0; number 6 has 12, remainder 1.
TEST(CasosDeBorda, Bank422AlternativeMapping)
{
    auto t = tituloVazio(u"422"_s);
    t->NossoNumero = u"14"_s; // remainder 0
    EXPECT_EQ(Modulo11(u"00000014"_s, 9, true), u"0"_s);
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"1"_s);
    t->NossoNumero = u"6"_s; // remainder 1
    EXPECT_EQ(Modulo11(u"00000006"_s, 9, true), u"1"_s);
    EXPECT_EQ(t->CalcularDigitoNossoNumero(), u"0"_s);
}

// Each row spoils one field that the bank's check digit reads, with a letter, an inner blank or a
// hyphen. The error must surface, since counting such a character as zero would give a digit that
// looks valid.
TEST(CasosDeBorda, NonDigitFailsWithTheConversionError)
{
    struct Caso { const char16_t *codigo; void (*estragar)(TslTitulo &); };
    const Caso casos[] = {
        {u"237", [](TslTitulo &t) { t.Carteira = u"A1"_s; }},
        {u"341", [](TslTitulo &t) { t.Cedente.ContaBancaria.NumeroConta = u"12 45"_s; }},
        {u"756", [](TslTitulo &t) { t.Cedente.CodigoCedente = u"12-45"_s; }},
        {u"453", [](TslTitulo &t) { t.Cedente.ContaBancaria.TipoContrato = u"X"_s; }},
    };
    for (const Caso &c : casos) {
        auto t = tituloTipico(QString::fromUtf16(c.codigo));
        c.estragar(*t);
        EXPECT_THROW(t->CalcularDigitoNossoNumero(), ErroConversao) << QString::fromUtf16(c.codigo).toStdString();
    }
    // A bank that computes no digit over the portfolio passes letters through.
    auto t = tituloTipico(u"004"_s);
    t->Carteira = u"ab"_s;
    EXPECT_EQ(formatar(*t).carteira, u"AB"_s);
    // The two portfolio positions before the final 000 hold AB, so letters are raised to upper
    // case here as in the printed text.
    EXPECT_EQ(banco(u"004"_s).GetCampoLivreCodigoBarra(*t), u"12340012345612345679AB000"_s);
    // ... and the slip core refuses to build a barcode from them.
    EXPECT_THROW(t->CodigoBarra(), ErroCobranca);
}

// Day of the year followed by the last digit of the year, as one integer. 31 December 2024 is day
// 366, so 3664. 1 January 2025 gives 1 and 5, so 15; leading zeros are lost and must be padded by
// the user of the value. An invalid date gives 0.
TEST(CasosDeBorda, HsbcJulianDate)
{
    EXPECT_EQ(DataJuliano(QDate(2024, 12, 31)), 3664);
    EXPECT_EQ(DataJuliano(QDate(2025, 1, 1)), 15);
    EXPECT_EQ(DataJuliano(QDate()), 0);
}

// ---- A slip number the barcode would cut ---------------------------------------

namespace {
// The first significant digit of a number of digits changed (9 to 1, else + 1).
QString outroPrimeiroDigito(QString numero)
{
    for (QChar &c : numero)
        if (c != u'0' && c.isDigit()) {
            c = c == u'9' ? u'1' : QChar(char16_t(c.unicode() + 1));
            break;
        }
    return numero;
}
} // namespace

// Every bank, and every variant that moves the number in its free field: the
// barcode is refused exactly when changing the number's first significant
// digit leaves the free field as it was (the number would be paid as another).
TEST(TodosOsBancos, SlipNumberTheFreeFieldWouldCutIsRefused)
{
    // A bank with one change applied to the typical slip. The name appears only in the failure
    // trace, where it tells apart several variants of the same bank.
    struct Variante {
        QString codigo;
        std::function<void(TslTitulo &)> ajustar;
        const char *nome;
    };
    std::vector<Variante> variantes;
    for (const DigitoECampo &d : kDigitosECampos)
        variantes.push_back({QString::fromUtf16(d.codigo), [](TslTitulo &) {}, "typical"});
    variantes.push_back({u"001"_s, [](TslTitulo &t) { t.Cedente.CodigoConvenio = u"123456"_s; }, "agreement of 6"});
    variantes.push_back({u"399"_s, [](TslTitulo &t) { t.CobrancaRegistrada = 0; }, "unregistered"});
    variantes.push_back({u"748"_s, [](TslTitulo &t) { t.CobrancaRegistrada = 0; }, "unregistered"});
    for (const char16_t *correspondente : {u"422", u"229", u"707", u"320"})
        for (const char16_t *codigo : {u"237", u"208"})
            variantes.push_back({QString::fromUtf16(codigo),
                                 [correspondente](TslTitulo &t) {
                                     // The pointer is captured by value: the loop variable is gone
                                     // when the function runs, but the string literal it points to
                                     // lives as long as the program.
                                     t.Cedente.ContaBancaria.BancoCorrespondente = QString::fromUtf16(correspondente);
                                 },
                                 "correspondent"});

    // Longer than the widest number position in the table, so cutting is reached for every bank.
    // It starts with 9, and each prefix of it keeps that first digit, the one that a too narrow
    // field loses first.
    const QString digitos = u"98765432109876543210987"_s;
    int recusados = 0;
    int aceitos = 0;
    for (const Variante &v : variantes) {
        // Leading zeros and blanks must not count as digits: "000" in front of a number that fits
        // may not cause a refusal.
        for (const QString &prefixo : {QString(), u"000"_s, u" 0"_s}) {
            for (qsizetype n = 1; n <= digitos.size(); ++n) {
                auto t = tituloTipico(v.codigo);
                v.ajustar(*t);
                const QString numero = prefixo + digitos.left(n);
                SCOPED_TRACE(v.codigo.toStdString() + " " + v.nome + " [" + numero.toStdString() + "]");
                t->NossoNumero = numero;
                const TslClasseBanco &b = banco(v.codigo);
                const QString campo = b.GetCampoLivreCodigoBarra(*t);
                t->NossoNumero = outroPrimeiroDigito(numero);
                // The expected answer comes from the free field itself and not from a table of
                // widths, so a bank whose layout changes needs no new entry here.
                const bool cortado = b.GetCampoLivreCodigoBarra(*t) == campo;
                // The original number must be back before the barcode is asked for; otherwise the
                // refusal and its message would be about the changed number.
                t->NossoNumero = numero;
                if (cortado) {
                    const QString erro = mensagemDe([&] { t->CodigoBarra(); });
                    // The message quotes the number without outer blanks but with its leading
                    // zeros, hence trimmed and nothing more.
                    EXPECT_TRUE(erro.startsWith(u"o nosso número "_s + numero.trimmed() + u" tem dígitos de"_s))
                        << erro.toStdString();
                    ++recusados;
                } else {
                    EXPECT_EQ(t->CodigoBarra().Codigo.mid(19), campo);
                    ++aceitos;
                }
                EXPECT_EQ(t->NossoNumero, numero);  // the slip as it was
            }
        }
    }
    // Both answers were seen (the table reaches past every bank's width).
    EXPECT_GT(recusados, 0);
    EXPECT_GT(aceitos, 0);
}

TEST(TodosOsBancos, SlipNumberMessagesSayWhatIsWrong)
{
    auto t = tituloTipico(u"341"_s);
    // Nine digits for eight positions. The message must name the number, the bank and how many
    // digits fit, because the user has to correct the number from it.
    t->NossoNumero = u"123456789"_s;
    EXPECT_EQ(mensagemDe([&] { t->CodigoBarra(); }),
              u"o nosso número 123456789 tem dígitos demais para o código de barras do banco 341 (cabem 8)"_s);
    t->NossoNumero = u"0012345678"_s;  // leading zeros are no digits of the number
    // Offset 22 is the start of the free field at 19 plus three positions of portfolio. Ten
    // characters are accepted, since only eight are significant.
    EXPECT_EQ(t->CodigoBarra().Codigo.mid(22, 8), u"12345678"_s);

    // Unregistered 399 drops the number's last three digits: "123" leaves nothing.
    auto h = tituloTipico(u"399"_s);
    h->CobrancaRegistrada = 0;
    h->NossoNumero = u"123"_s;
    EXPECT_EQ(mensagemDe([&] { h->CodigoBarra(); }),
              u"o nosso número 123 tem dígitos de menos para o código de barras do banco 399, que deixa de fora os "
              u"seus 3 últimos dígitos"_s);
    h->NossoNumero = u"1000"_s;
    // Offset 26 skips the seven positions of the issuer code. 1000 loses its last three digits and
    // leaves 1, the smallest number that this layout accepts.
    EXPECT_EQ(h->CodigoBarra().Codigo.mid(26, 13), u"0000000000001"_s);
    // Seventeen digits leave fourteen after the last three are dropped, one more than the thirteen
    // positions hold. The limit in the message counts these positions, not the digits of the
    // number as typed.
    h->NossoNumero = u"12345678901234567"_s;
    EXPECT_EQ(mensagemDe([&] { h->CodigoBarra(); }),
              u"o nosso número 12345678901234567 tem dígitos demais para o código de barras do banco 399 (cabem 13)"_s);
}
