// The streaming JSON reader: what it reports for well-formed text, and where
// it stops on text that is not JSON.
#include "banking/cli/EventosJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kolva::banking::cli;

namespace {

// Writes every event as a short token, so a whole walk compares as one text.
class Gravador final : public EventosJson {
public:
    // Each token ends in a space, the last one too, so an expected text does the same. Tokens add
    // up for as long as the object lives, so each reading gets a new one.
    std::string trilha;
    void nulo() override { trilha += "null "; }
    void logico(bool v) override { trilha += v ? "true " : "false "; }
    // Value and raw text are both kept because they can differ: -0 has the value 0 and the raw
    // text -0, and gives i0(-0).
    void inteiro(std::int64_t v, std::string_view bruto) override
    {
        trilha += "i" + std::to_string(v) + "(" + std::string(bruto) + ") ";
    }
    void real(double v, std::string_view bruto) override
    {
        trilha += "r" + std::to_string(v) + "(" + std::string(bruto) + ") ";
    }
    void texto(std::string_view v) override { trilha += "\"" + std::string(v) + "\" "; }
    void inicioObjeto() override { trilha += "{ "; }
    void chave(std::string_view k) override { trilha += std::string(k) + ": "; }
    void fimObjeto() override { trilha += "} "; }
    void inicioLista() override { trilha += "[ "; }
    void fimLista() override { trilha += "] "; }
};

// The text handed over `pedaco` bytes at a time.
FonteJson emPedacos(std::string_view texto, qsizetype pedaco)
{
    // The view is captured, not the text, so the text must outlive the source. The count in lidos
    // is not reset, so each reading needs a source of its own.
    return [texto, pedaco, lidos = size_t(0)](char *destino, qsizetype tamanho) mutable {
        // At most the piece, the room the reader offers and what is left. Once all is handed over
        // n is 0, which tells the end: a text of 4 bytes in pieces of 3 gives 3, 1 and then 0.
        const size_t n = std::min({size_t(pedaco), size_t(tamanho), texto.size() - lidos});
        texto.copy(destino, n, lidos);
        lidos += n;
        return qsizetype(n);
    };
}

// Sizes of the pieces a streamed text comes in: single bytes put every
// token across pieces.
constexpr qsizetype kPedacos[] = {1, 2, 3, 5, 8, 4096};

} // namespace

TEST(EventosJson, WellFormedTextGivesEveryValueInOrder)
{
    struct Caso {
        const char *json;
        const char *trilha;
    };
    const Caso casos[] = {
        {R"({"a": [1, -2.5e1, "x", true, false, null], "b": {}})",
         R"({ a: [ i1(1) r-25.000000(-2.5e1) "x" true false null ] b: { } } )"},
        {" \n\t[ [], {\"k\" : [ {} ] } ] \r\n", R"([ [ ] { k: [ { } ] } ] )"},
        {R"("a\"b\\c\/d\n\t\u00e9\ud83d\ude00")", "\"a\"b\\c/d\n\t\xC3\xA9\xF0\x9F\x98\x80\" "},
        {"\"São João\"", "\"São João\" "},
        {"[0, -0, 12345678901234567890]", "[ i0(0) i0(-0) r12345678901234567168.000000(12345678901234567890) ] "},
        {"  42  ", "i42(42) "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.json);
        Gravador g;
        // The result -1 means that the whole text was read; another number is the offset of the
        // byte where the reading stopped.
        EXPECT_EQ(lerJson(QByteArrayView(c.json), g), -1);
        EXPECT_EQ(g.trilha, c.trilha);
        for (qsizetype pedaco : kPedacos) {
            SCOPED_TRACE(pedaco);
            Gravador s;
            EXPECT_EQ(lerJson(emPedacos(c.json, pedaco), s), -1);
            EXPECT_EQ(s.trilha, c.trilha);
        }
    }
}

TEST(EventosJson, TextThatIsNotJsonStopsAtTheFaultyByte)
{
    struct Caso {
        const char *json;
        qsizetype posicao;
    };
    // Offsets count bytes from 0. A wrong byte is reported where it stands, the 1 of [01] at 2. A
    // misspelt word is reported at its first letter, 1 in [tru]. A high surrogate without its low
    // half is reported where that half should begin, 8, and a low one alone at its backslash, 2. A
    // text cut short gives its length: 5 for the one that ends in abc.
    const Caso casos[] = {
        {R"({"a": })", 6},        {R"([1, 2,])", 6},      {R"({"a" 1})", 5},     {R"({a: 1})", 1},
        {R"([01])", 2},           {R"([1.])", 3},         {R"([1e])", 3},        {R"([-])", 2},
        {R"(["a\x"])", 4},        {"[\"a\nb\"]", 3},      {R"(["\u12G4"])", 6},  {R"(["\ud83d"])", 8},
        {R"(["\ude00"])", 2},     {R"([tru])", 1},        {R"({} {})", 3},       {R"([1 2])", 3},
        {R"({"a": 1)", 7},        {R"(["abc)", 5},        {"", 0},               {R"([1}])", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.json);
        Gravador g;
        EXPECT_EQ(lerJson(QByteArrayView(c.json), g), c.posicao);
        for (qsizetype pedaco : kPedacos) {
            SCOPED_TRACE(pedaco);
            Gravador s;
            EXPECT_EQ(lerJson(emPedacos(c.json, pedaco), s), c.posicao);
            EXPECT_EQ(s.trilha, g.trilha);  // the same values before the fault
        }
    }
}

TEST(EventosJson, NumbersBeyondADoubleAreInfiniteOrZeroNeverAnotherNumber)
{
    // from_chars leaves such a number as it found it (0): 1e999 was read as 0.
    const std::string json = "[1e999, -1e999, 1e-999, -1e-999, 1" + std::string(400, '0') + ", 0." + std::string(400, '0')
                             + "1, 0.00000001E320, 1e308]";
    // The exponent alone does not decide: 0.00000001E320 is 10 to the 312th, above the largest
    // double (about 1.8e308), while 1e308 still fits. A zero keeps its sign, as -1e-999 shows.
    const std::string trilha = "[ rinf(1e999) r-inf(-1e999) r0.000000(1e-999) r-0.000000(-1e-999) rinf(1" + std::string(400, '0')
                               + ") r0.000000(0." + std::string(400, '0') + "1) rinf(0.00000001E320) r"
                               + std::to_string(1e308) + "(1e308) ] ";
    Gravador g;
    EXPECT_EQ(lerJson(QByteArrayView(json.data(), qsizetype(json.size())), g), -1);
    EXPECT_EQ(g.trilha, trilha);
    for (qsizetype pedaco : kPedacos) {
        SCOPED_TRACE(pedaco);
        Gravador s;
        EXPECT_EQ(lerJson(emPedacos(json, pedaco), s), -1);
        EXPECT_EQ(s.trilha, trilha);
    }
}

TEST(EventosJson, AByteOrderMarkBeforeTheTextIsPassedOver)
{
    // The mark counts in the offsets: alone it is a text that ends at 3 without a value. Only the
    // three whole bytes at the very start are passed over; two of them stop the reading at 0, and
    // a mark after "[1, " stops it at 4.
    struct Caso {
        const char *json;
        qsizetype posicao;
        const char *trilha;
    } casos[] = {
        {"\xEF\xBB\xBF[1]", -1, "[ i1(1) ] "},
        {"\xEF\xBB\xBF", 3, ""},
        {"\xEF\xBB[1]", 0, ""},
        {"[1, \xEF\xBB\xBF" "2]", 4, "[ i1(1) "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.json);
        Gravador g;
        EXPECT_EQ(lerJson(QByteArrayView(c.json), g), c.posicao);
        EXPECT_EQ(g.trilha, c.trilha);
        for (qsizetype pedaco : kPedacos) {
            Gravador s;
            EXPECT_EQ(lerJson(emPedacos(c.json, pedaco), s), c.posicao);
            EXPECT_EQ(s.trilha, c.trilha);
        }
    }
}

// A string or a number longer than the bound is handed over by its start and
// not held further; at the bound it is read as any other.
TEST(EventosJson, ATokenLongerThanTheBoundGoesToTheHandlerByItsStart)
{
    class Limite final : public EventosJson {
    public:
        std::string trilha;
        void nulo() override {}
        void logico(bool) override {}
        void inteiro(std::int64_t, std::string_view b) override { trilha += "n" + std::string(b) + " "; }
        void real(double, std::string_view b) override { trilha += "n" + std::string(b) + " "; }
        void texto(std::string_view v) override { trilha += "s" + std::string(v) + " "; }
        void inicioObjeto() override {}
        void chave(std::string_view k) override { trilha += "k" + std::string(k) + " "; }
        void fimObjeto() override {}
        void inicioLista() override {}
        void fimLista() override {}
        void longoDemais(std::string_view inicio, Longo tipo) override
        {
            trilha += (tipo == Longo::Chave ? "LK" : tipo == Longo::Texto ? "LS" : "LN") + std::string(inicio) + " ";
        }
    };
    struct Caso {
        std::string json;
        qsizetype posicao;
        std::string trilha;
    } casos[] = {
        {R"(["12345678", 12345678, -1234567])", -1, "s12345678 n12345678 n-1234567 "},
        {R"(["123456789"])", 11, "LS123456789 "},
        {R"(["1234\n6789"])", 11, "LS1234\\n678 "},
        {R"({"123456789": 1})", 11, "LK123456789 "},
        {R"([1, 123456789])", 13, "n1 LN123456789 "},
        {R"([1.2345678e1])", 10, "LN1.2345678 "},
        {"[\"" + std::string(100000, 'x') + "\"]", 11, "LSxxxxxxxxx "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.json.substr(0, 40));
        Limite g;
        // With a bound of 8 the handler gets 9 bytes, enough to know that the token is too long,
        // and the offset is just past them: a string whose text starts at 2 stops at 11. The bytes
        // are raw, so the two of an escape \n count as two and stay undecoded. A minus sign counts
        // as well: -1234567 is exactly 8.
        EXPECT_EQ(lerJson(QByteArrayView(c.json.data(), qsizetype(c.json.size())), g, 8), c.posicao);
        EXPECT_EQ(g.trilha, c.trilha);
        for (qsizetype pedaco : kPedacos) {
            SCOPED_TRACE(pedaco);
            Limite s;
            EXPECT_EQ(lerJson(emPedacos(c.json, pedaco), s, 8), c.posicao);
            EXPECT_EQ(s.trilha, c.trilha);
        }
    }
}

TEST(EventosJson, TokensLongerThanThePieceHeldComeWhole)
{
    // Strings and a number of megabytes, plain and with escapes, and a fault
    // right after them: the same values and the same place as the whole text.
    const std::string plano(2'500'000, 'a');
    std::string escapado;
    // Each round adds 11 bytes of JSON, 3.3 MB in all, with escapes that fall at changing places
    // against the ends of the pieces.
    for (int i = 0; i < 300'000; ++i)
        escapado += "abc\\n\\u00e9";
    const std::string numero = "1" + std::string(3000, '0');
    const std::string casos[] = {
        "[\"" + plano + "\", \"" + escapado + "\", " + numero + "]",
        "{\"" + plano + "\": [\"" + escapado + "\"], \"x\": " + numero + " 1}",
    };
    for (const std::string &json : casos) {
        Gravador g;
        const qsizetype esperado = lerJson(QByteArrayView(json.data(), qsizetype(json.size())), g);
        // The pieces go from far smaller than a token to 4 MiB, which holds any one of these
        // tokens but not the whole text.
        for (qsizetype pedaco : {qsizetype(7), qsizetype(65536), qsizetype(1) << 22}) {
            SCOPED_TRACE(pedaco);
            Gravador s;
            EXPECT_EQ(lerJson(emPedacos(json, pedaco), s), esperado);
            EXPECT_EQ(s.trilha, g.trilha);
        }
    }
}

TEST(EventosJson, ASourceThatFailsStopsTheReading)
{
    struct Falha {};
    int chamadas = 0;
    // The first call gives one byte and the second throws. The exception must reach the caller as
    // it is, after the event of the byte already read.
    const FonteJson fonte = [&](char *destino, qsizetype) -> qsizetype {
        if (++chamadas > 1)
            throw Falha{};
        destino[0] = '[';
        return 1;
    };
    Gravador g;
    EXPECT_THROW(lerJson(fonte, g), Falha);
    EXPECT_EQ(g.trilha, "[ ");
}
