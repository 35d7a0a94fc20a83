// The fields of a return line read as numbers, amounts and dates: what each
// accepts, and the refusal naming the line and the text for what it does not.
#include "banking/SlipErrors.h"
#include "banking/cnab/Campos.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using kolva::banking::DataHora;
using kolva::banking::ErroCobranca;
using kolva::banking::cnab::inteiroDecimal;
using kolva::banking::cnab::LinhaRetorno;

namespace {

TEST(CamposRetorno, DecimalIntegers)
{
    constexpr long long maior = std::numeric_limits<long long>::max();
    // Leading blanks and one sign are accepted, trailing or inner blanks are not. One above the
    // largest value gives no number instead of wrapping round, and so do an empty text, blanks
    // alone and a sign alone.
    const std::pair<const char *, std::optional<long long>> casos[] = {
        {"0", 0},
        {"0000000012345", 12345},
        {"   42", 42},
        {"+7", 7},
        {"-7", -7},
        {"  -0012", -12},
        {"9223372036854775807", maior},
        {"-9223372036854775807", -maior},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"00000X0000000", std::nullopt},
        {"--1", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic digit is no decimal digit here
    };
    for (const auto &[texto, esperado] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(inteiroDecimal(QString::fromUtf8(texto)), esperado);
    }
}

// A line with the text at position 1 and a tail, so fields are read in place.
LinhaRetorno linha(const char *texto) { return LinhaRetorno(QString::fromUtf8(texto) + QStringLiteral("|resto"), 7); }

// Runs the reader and returns the refusal's message, or a marker that equals none of the expected
// messages. Exceptions of another type pass through and fail the test.
QString recusa(const auto &ler)
{
    try {
        ler();
    } catch (const ErroCobranca &e) {
        return e.mensagem();
    }
    return QStringLiteral("(accepted)");
}

TEST(CamposRetorno, NumbersAndAmountsInPlace)
{
    // Position 1, width 13. The tail after the field would spoil the number if one character too
    // many were read.
    EXPECT_EQ(linha("0000000012345").inteiro(1, 13), 12345);
    // The trimmed readers drop the blanks after the number, which inteiroDecimal refuses.
    EXPECT_EQ(linha("  12  ").inteiroAparado(1, 6), 12);
    // The last two digits are cents: 12345 is 123.45.
    EXPECT_EQ(linha("0000000012345").valor(1, 13), kolva::rtl::Currency::fromDecimalString(QStringLiteral("123.45")));
    EXPECT_EQ(linha("         1000").valorAparado(1, 13), kolva::rtl::Currency::fromDecimalString(QStringLiteral("10.00")));
    EXPECT_EQ(recusa([] { linha("00000X0000000").valor(1, 13); }),
              QStringLiteral("Linha 7: '00000X0000000' não é um valor inteiro válido"));
    EXPECT_EQ(recusa([] { linha("  1 2 ").inteiroAparado(1, 6); }), QStringLiteral("Linha 7: '1 2' não é um valor inteiro válido"));
    // A field wholly past the end of the line reads as empty text and is refused like one.
    EXPECT_EQ(recusa([] { linha("").inteiro(900, 3); }), QStringLiteral("Linha 7: '' não é um valor inteiro válido"));
}

TEST(CamposRetorno, Dates)
{
    struct Caso {
        const char *texto;
        int largura;
        // Chooses the reader that takes a field of zeros and blanks, even mixed, as no date.
        bool ouVazia;
        QDate esperada;  // invalid: no date
        // Null when the text must be accepted.
        const char *recusa;
    };
    // Two-digit years turn at 70: 69 is 2069 and 70 is 1970. Unlike the plain integers, dates take
    // no sign, so '+15012' is refused as a number. Digits that form no day, such as 31/02 or the
    // year 0000, get the other message. The reader that allows an empty date still refuses a
    // half-filled one such as '1501 4'.
    const Caso casos[] = {
        {"150124", 6, false, QDate(2024, 1, 15), nullptr},
        {"311269", 6, false, QDate(2069, 12, 31), nullptr},
        {"010170", 6, false, QDate(1970, 1, 1), nullptr},
        {"29022024", 8, false, QDate(2024, 2, 29), nullptr},
        {"01010001", 8, false, QDate(1, 1, 1), nullptr},
        {"000000", 6, true, QDate(), nullptr},
        {"      ", 6, true, QDate(), nullptr},
        {"0 0 0 0 ", 8, true, QDate(), nullptr},
        {"310224", 6, false, QDate(), "Linha 7: '310224' não é uma data válida"},
        {"000000", 6, false, QDate(), "Linha 7: '000000' não é uma data válida"},
        {"29022023", 8, true, QDate(), "Linha 7: '29022023' não é uma data válida"},
        {"01010000", 8, false, QDate(), "Linha 7: '01010000' não é uma data válida"},
        {"1501 4", 6, true, QDate(), "Linha 7: '1501 4' não é um valor inteiro válido"},
        {"+15012", 6, false, QDate(), "Linha 7: '+15012' não é um valor inteiro válido"},
        {"1501202X", 8, false, QDate(), "Linha 7: '1501202X' não é um valor inteiro válido"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const LinhaRetorno l = linha(c.texto);
        const auto ler = [&] {
            if (c.largura == 6)
                return c.ouVazia ? l.data6OuVazia(1) : l.data6(1);
            return c.ouVazia ? l.data8OuVazia(1) : l.data8(1);
        };
        // An accepted empty field must equal a DataHora made from an invalid QDate, which is how
        // the table writes no date.
        if (c.recusa)
            EXPECT_EQ(recusa(ler), QString::fromUtf8(c.recusa));
        else
            EXPECT_EQ(ler(), DataHora(c.esperada));
    }
    // At the end of the line a date field is shorter than its width.
    EXPECT_EQ(recusa([] { LinhaRetorno(QStringLiteral("x1501"), 3).data6(2); }),
              QStringLiteral("Linha 3: '1501' não é um valor inteiro válido"));
}

} // namespace
