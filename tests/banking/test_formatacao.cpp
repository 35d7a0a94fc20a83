#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace Qt::StringLiterals;

namespace {

struct CasoCampo {
    QString texto;
    int largura;
    bool esquerda;
    QChar preenchimento;
    QString esperado;
};

TEST(FormatarCampo, Tabela)
{
    const CasoCampo casos[] = {
        {u"1"_s, 3, false, u'0', u"001"_s},
        {u"12345"_s, 3, false, u'0', u"345"_s},
        {u"12345"_s, 3, true, u' ', u"123"_s},
        {u"São José"_s, 10, true, u' ', u"SAO JOSE  "_s},
        {u"ab"_s, 4, true, u'*', u"AB  "_s},                 // fill falls back to a blank
        {u"pça. são joão"_s, 13, true, u' ', u"PCA. SAO JOAO"_s},
        {u""_s, 3, false, u'0', u"000"_s},
        {u""_s, 3, true, u' ', u"   "_s},
        {u"abc"_s, 0, true, u' ', u""_s},
        {u"abc"_s, 0, false, u'0', u""_s},
        {u"abc"_s, -2, false, u'0', u""_s},
        {u"x"_s, 3, false, u'a', u"AAX"_s},                  // a letter fill is upper-cased too
        {u"  \t7\n "_s, 3, false, u'0', u"007"_s},           // blanks and controls trimmed
        {u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ"_s, 24, true, u' ', u"AAAAACEEEEIIIINOOOOOUUUU"_s},
        {u"àçõü"_s, 4, true, u' ', u"ACOU"_s},
        {u"ÅÆÐ×Øªº°"_s, 8, true, u'0', u"        "_s},        // no fold: blanks inside the text
        {u"1ª"_s, 4, false, u'0', u"001 "_s},
        {u"a😀b"_s, 3, true, u' ', u"A B"_s},                // a character outside the BMP is one character
        {u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"_s, 31, true, u' ', u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"_s},
        {u"a?b"_s, 3, true, u' ', u"A B"_s},                  // "?" is not in the kept set
        {u"abcdefgh"_s, 5, false, u' ', u"DEFGH"_s},          // plain ASCII cut from the left
        {u"a\tb"_s, 3, true, u' ', u"A B"_s},                 // a control inside becomes a blank
        {u"abcdĀfgh"_s, 8, true, u' ', u"ABCD FGH"_s},       // U+0100 among ASCII is no ASCII
        {u"abcdefgé"_s, 8, true, u' ', u"ABCDEFGE"_s},
        {u"abcdeé"_s, 6, false, u'0', u"ABCDEE"_s},
    };
    for (const CasoCampo &c : casos) {
        const QString r = FormatarCampo(c.texto, c.largura, c.esquerda, c.preenchimento);
        EXPECT_EQ(r, c.esperado) << qPrintable(c.texto) << " width " << c.largura;
        EXPECT_EQ(r.size(), std::max(c.largura, 0)) << qPrintable(c.texto);
    }
}

TEST(FormatarComMascara, Tabela)
{
    struct Caso { QString mascara; QString valor; QString esperado; };
    const Caso casos[] = {
        {u"!000\\.000\\.000\\-00;0; "_s, u"12345678901"_s, u"123.456.789-01"_s},
        {u"!00\\.000\\.000\\/0000\\-00;0; "_s, u"12345678000199"_s, u"12.345.678/0001-99"_s},
        {u"00000-000;0; "_s, u"01310100"_s, u"01310-100"_s},
        {u"#####\\-##;0; "_s, u"01310100"_s, u"01310-100"_s},
        {u"!00\\.000\\.000\\/0000\\-00;0; "_s, u"12345678901"_s, u"  . 12.345/6789-01"_s},
        // Left fill with a short value: missing positions become blanks.
        {u"00000-000;0; "_s, u"013"_s, u"013  -   "_s},
        // Right fill keeps extra leading characters at the front.
        {u"!000\\-00;0; "_s, u"9912345"_s, u"99123-45"_s},
        // A position takes any character, digit or not.
        {u"00000-000;0; "_s, u"AB-CDEFG"_s, u"AB-CD-EFG"_s},
        // The blank character comes from the third field.
        {u"000-000;0;_"_s, u"12"_s, u"12_-___"_s},
        {u"000-000;0; "_s, u""_s, u"   -   "_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatarComMascara(c.mascara, c.valor), c.esperado) << qPrintable(c.mascara) << " / "
                                                                      << qPrintable(c.valor);
}

TEST(RemoverZerosEsquerda, Tabela)
{
    const std::pair<QString, QString> casos[] = {
        {u"000"_s, u""_s},     {u"00-12"_s, u"-12"_s}, {u"0001230"_s, u"1230"_s},
        {u""_s, u""_s},        {u" 0 7"_s, u"7"_s},    {u"ab5c"_s, u"5c"_s},
        {u"123"_s, u"123"_s},
    };
    for (const auto &[texto, esperado] : casos)
        EXPECT_EQ(RemoverZerosEsquerda(texto), esperado) << qPrintable(texto);
}

TEST(Modulo10, Tabela)
{
    const std::pair<QString, QString> casos[] = {
        {u""_s, u"0"_s},
        {u"0"_s, u"0"_s},
        {u"5"_s, u"9"_s},        // 5*2 = 10 counts 1+0 = 1
        {u"9"_s, u"1"_s},        // 18 counts 1+8 = 9
        {u"341910912"_s, u"3"_s},
        {u"3456780005"_s, u"6"_s},
        {u"7123457000"_s, u"1"_s},
        {u"00571234510912345678"_s, u"0"_s},
        {QString(60, u'9'), u"0"_s}, // long input: 30*(9+9) = 540
    };
    for (const auto &[d, esperado] : casos)
        EXPECT_EQ(Modulo10(d), esperado) << qPrintable(d);
}

TEST(Modulo11, TabelaBaseEResto)
{
    struct Caso { QString digitos; int base; bool resto; QString esperado; };
    const Caso casos[] = {
        {u"001"_s, 9, false, u"9"_s},
        {u"341"_s, 9, false, u"7"_s},
        {u"237"_s, 9, false, u"2"_s},
        {u"104"_s, 9, false, u"0"_s},
        {u""_s, 9, false, u"0"_s},
        {u""_s, 9, true, u"0"_s},
        {u"0900000000001"_s, 7, true, u"10"_s},   // a remainder of two characters
        {u"9"_s, 9, true, u"7"_s},               // 18 mod 11
        {u"9"_s, 9, false, u"4"_s},
        {u"6"_s, 9, false, u"0"_s},              // 12 mod 11 = 1 -> 0
        // Nine ones: weights 2..9 and then 2 again, 46 mod 11 = 2.
        {u"111111111"_s, 9, true, u"2"_s},
        {u"111111111"_s, 9, false, u"9"_s},
        // Base below 2: every digit weighs 2.
        {u"111"_s, 1, true, u"6"_s},
        {u"111"_s, 0, true, u"6"_s},
        // Base 3: weights 2,3,2,3 from the right.
        {u"1111"_s, 3, true, u"10"_s},
        // Base 10 reaches weight 10 before starting again.
        // Base 10: the 9th digit from the right weighs 10, the 10th weighs 2 again.
        {u"100000000"_s, 10, true, u"10"_s},
        {u"1000000000"_s, 10, true, u"2"_s},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(Modulo11(c.digitos, c.base, c.resto), c.esperado)
            << qPrintable(c.digitos) << " base " << c.base << " resto " << c.resto;
    }
    EXPECT_EQ(Modulo11Base9(u"341"_s), u"7"_s);
    EXPECT_EQ(Modulo11Base9(u""_s), u"0"_s);
}

TEST(Modulo11Alternativo, MapeiaRestosZeroEUm)
{
    // "6": 12 mod 11 = 1 -> 0; "11": 2+3 = 5 -> 6; "": 0 -> 1; "0900000000001" base 7: 10 -> 1.
    EXPECT_EQ(Modulo11Alternativo(u"6"_s, 9, false), u"0"_s);
    EXPECT_EQ(Modulo11Alternativo(u"11"_s, 9, false), u"6"_s);
    EXPECT_EQ(Modulo11Alternativo(u""_s, 9, false), u"1"_s);
    EXPECT_EQ(Modulo11Alternativo(u"0900000000001"_s, 7, false), u"1"_s);
    EXPECT_EQ(Modulo11Alternativo(u"0900000000001"_s, 7, true), u"10"_s);
    EXPECT_EQ(Modulo11Alternativo(u"12345678"_s, 9, false), u"9"_s);
    // Where the ordinary form gives 0 for remainder 0, this one gives 1.
    EXPECT_EQ(Modulo11(u"0"_s, 9, false), u"0"_s);
    EXPECT_EQ(Modulo11Alternativo(u"0"_s, 9, false), u"1"_s);
}

TEST(Modulo10Pesos1973, PesosDaEsquerdaESemComplemento)
{
    // Agency 0123, contract 12 1234567 8, number 1234567: 21 digits, sum mod 10 = 1.
    EXPECT_EQ(Modulo10Pesos1973(u"012312123456781234567"_s), u"1"_s);
    EXPECT_EQ(Modulo10Pesos1973(u""_s), u"0"_s);
    EXPECT_EQ(Modulo10Pesos1973(u"9"_s), u"0"_s);      // first weight is 0
    EXPECT_EQ(Modulo10Pesos1973(u"01"_s), u"1"_s);
    EXPECT_EQ(Modulo10Pesos1973(u"001"_s), u"9"_s);
    EXPECT_EQ(Modulo10Pesos1973(u"0001"_s), u"7"_s);
    EXPECT_EQ(Modulo10Pesos1973(u"00001"_s), u"3"_s);
    EXPECT_EQ(Modulo10Pesos1973(u"000001"_s), u"1"_s);
    EXPECT_EQ(Modulo10Pesos1973(QString(20, u'0') + u'1'), u"3"_s);  // 21st weight is 3
    EXPECT_THROW(Modulo10Pesos1973(QString(22, u'0')), ErroConversao);
}

TEST(CheckDigits, CaracterNaoDigitoFalhaComErroDeConversao)
{
    const QString invalidos[] = {u"12 3"_s, u"12a"_s, u"1-2"_s, u"١٢"_s /* Arabic-Indic digits */};
    for (const QString &s : invalidos) {
        EXPECT_THROW(Modulo10(s), ErroConversao) << qPrintable(s);
        EXPECT_THROW(Modulo11(s, 9, false), ErroConversao) << qPrintable(s);
        EXPECT_THROW(Modulo11Alternativo(s, 9, true), ErroConversao) << qPrintable(s);
        EXPECT_THROW(Modulo10Pesos1973(s), ErroConversao) << qPrintable(s);
    }
    try {
        Modulo10(u"1a"_s);
        FAIL() << "expected a conversion error";
    } catch (const ErroConversao &e) {
        EXPECT_EQ(e.mensagem(), u"'a' não é um valor inteiro válido"_s);
    }
}

TEST(CalcularFatorVencimento, Tabela)
{
    const std::pair<QDate, QString> casos[] = {
        {QDate(2000, 7, 3), u"1000"_s},
        {QDate(2024, 1, 15), u"9596"_s},
        {QDate(2025, 2, 21), u"9999"_s},
        {QDate(2025, 2, 22), u"1000"_s},
        {QDate(2025, 3, 1), u"1007"_s},
        {QDate(2049, 10, 13), u"9999"_s},
        // After 9999 the factor starts at 1000 again, on every rollover.
        {QDate(2049, 10, 14), u"1000"_s},
        {QDate(2049, 10, 15), u"1001"_s},
        {QDate(2074, 6, 4), u"9999"_s},
        {QDate(2074, 6, 5), u"1000"_s},
        {QDate(1997, 10, 7), u"0"_s},
        {QDate(1997, 10, 8), u"1"_s},
    };
    for (const auto &[data, esperado] : casos)
        EXPECT_EQ(CalcularFatorVencimento(data), esperado) << qPrintable(data.toString(Qt::ISODate));
}

TEST(CalcularFatorVencimento, FracaoDoDiaECortadaEDataNaoDefinidaDaZero)
{
    EXPECT_EQ(CalcularFatorVencimento(QDateTime(QDate(2024, 1, 15), QTime(23, 59))), u"9596"_s);
    EXPECT_EQ(CalcularFatorVencimento(DataHora()), u"0"_s);
    EXPECT_EQ(CalcularFatorVencimento(DataHora::deDias(0)), u"0"_s);
}

} // namespace
