/*
 * Builds slip barcodes from filled-in titles and checks the 44-digit code, its typed line and its
 * bar image against known results. The fixture puts a registry of test banks in use;
 * `CodigoBarra()` finds the bank there by its code and joins bank number, due-date factor, value
 * and the bank's 25-character free field around a general check digit. Failures must arrive as
 * `ErroCobranca`, and several cases also check that `ChaveASBACE` keeps its earlier text. The
 * typed-line and image tests need no title or registry and set `Codigo` directly.
 */
#include "BancosDeTeste.h"

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;
using kolva::rtl::Currency;

namespace {

// Reads as bank 341, then 9, check digit 6, factor 9596, value 0000012345 (123.45) and free field
// 1091234567800057123457000: 3 + 1 + 1 + 4 + 10 + 25 = 44 digits.
const QString kCodigo341 = u"34196959600000123451091234567800057123457000"_s;

class CodigoBarras : public ::testing::Test {
protected:
    CodigoBarras()
    {
        registro.registrar(u"TslBanco341"_s, std::make_shared<Banco341>(), operacoesDeBoleto());
        // Banks 021 and 990 share one class, so a difference between their results comes from the
        // bank code alone.
        registro.registrar(u"TslBanco021"_s, std::make_shared<BancoLivre>(), operacoesDeBoleto());
        registro.registrar(u"TslBanco990"_s, std::make_shared<BancoLivre>(), operacoesDeBoleto());
    }

    // A slip of the free bank 990 whose free field is `campoLivre`.
    static void preencherLivre(TslTitulo &t, const QString &campoLivre)
    {
        t.Cedente.ContaBancaria.Banco.setCodigo(u"990"_s);
        t.NossoNumero = campoLivre;
        t.DataVencimento = QDate(2024, 1, 15);
        t.ValorDocumento = Currency::fromInt(1);
    }

    // Must stay declared before `emUso`: members are destroyed in reverse order, so the registry
    // outlives the object that puts it in use.
    RegistroBancos registro;
    RegistroBancosEmUso emUso{registro};
};

TEST_F(CodigoBarras, ExemploDoBanco341)
{
    TslTitulo t;
    preencherExemplo341(t);
    const TslCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, kCodigo341);
    // The first block is 3419 with free-field digits 10912 and modulo 10 digit 3. The next two
    // take ten free-field digits each: 3456780005 with digit 6, 7123457000 with digit 1. The
    // general digit 6 and the factor with the value close the line.
    EXPECT_EQ(cb.LinhaDigitavel(), u"34191.09123 34567.800056 71234.570001 6 95960000012345"_s);
    EXPECT_EQ(cb.LinhaDigitavel().size(), 54);
    EXPECT_TRUE(t.ChaveASBACE.isEmpty());
}

TEST(CodigoBarrasDoModulo, ExemploDoBanco341ComAClasseRegistrada)
{
    // The module's own registry and its bank 341, no test bank in place.
    ASSERT_EQ(&RegistroBancos::atual(), &RegistroBancos::doModulo());
    TslTitulo t;
    preencherExemplo341(t);
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), u"0"_s);
    const TslCobCodBar cb = t.CodigoBarra();
    EXPECT_EQ(cb.Codigo, kCodigo341);
    EXPECT_EQ(cb.LinhaDigitavel(), u"34191.09123 34567.800056 71234.570001 6 95960000012345"_s);
}

TEST_F(CodigoBarras, FatorDeVencimentoNasPosicoes6a9)
{
    // The factor counts days from 1997-10-07, so 1998-01-01 is day 86 and is padded to 0086.
    const std::pair<DataHora, QString> casos[] = {
        {QDate(2025, 2, 21), u"9999"_s},
        {QDate(2025, 2, 22), u"1000"_s},
        {QDate(2049, 10, 14), u"1000"_s},  // second rollover: 1000 again, never 0000
        {DataHora(), u"0000"_s},           // no due date
        {QDate(1997, 10, 7), u"0000"_s},
        {QDate(1998, 1, 1), u"0086"_s},
    };
    for (const auto &[data, fator] : casos) {
        TslTitulo t;
        preencherExemplo341(t);
        t.DataVencimento = data;
        const QString codigo = t.CodigoBarra().Codigo;
        ASSERT_EQ(codigo.size(), 44);
        EXPECT_EQ(codigo.mid(5, 4), fator) << data.dias();
    }
}

TEST_F(CodigoBarras, VencimentoAnteriorA1997FalhaComMensagem)
{
    TslTitulo t;
    preencherExemplo341(t);
    // One day before the date that still gives 0000.
    t.DataVencimento = QDate(1997, 10, 6);
    try {
        t.CodigoBarra();
        FAIL() << "expected an error";
    } catch (const ErroCobranca &e) {
        EXPECT_TRUE(e.mensagem().contains(u"06/10/1997"_s)) << e.what();
    }
}

TEST_F(CodigoBarras, ValorEmCentavosComDezDigitos)
{
    struct Caso { const char16_t *valor; QString digitos; };
    // The value stands in cents at index 9, ten digits wide, so 99999999.99 fills the field
    // completely.
    const Caso casos[] = {
        {u"0", u"0000000000"_s},
        {u"0.005", u"0000000001"_s},   // half a cent rounds away from zero
        {u"0.0049", u"0000000000"_s},
        {u"99999999.99", u"9999999999"_s},
    };
    for (const Caso &c : casos) {
        TslTitulo t;
        preencherExemplo341(t);
        t.ValorDocumento = Currency::fromDecimalString(QString::fromUtf16(c.valor));
        EXPECT_EQ(t.CodigoBarra().Codigo.mid(9, 10), c.digitos) << QString::fromUtf16(c.valor).toStdString();
    }
}

TEST_F(CodigoBarras, ValorForaDoLimiteFalhaEmVezDeGerarCodigoLongo)
{
    // 100000000.00 is one cent above the largest value that fits: 10000000000 cents take eleven
    // digits. Negative values are refused from the first cent below zero.
    for (const char16_t *valor : {u"100000000.00", u"123456789012.00", u"-0.01", u"-10"}) {
        TslTitulo t;
        preencherExemplo341(t);
        t.ValorDocumento = Currency::fromDecimalString(QString::fromUtf16(valor));
        t.ChaveASBACE = u"antes"_s;
        EXPECT_THROW(t.CodigoBarra(), ErroCobranca) << QString::fromUtf16(valor).toStdString();
        EXPECT_EQ(t.ChaveASBACE, u"antes"_s);
    }
}

TEST_F(CodigoBarras, CampoLivreDeTamanhoErradoFalha)
{
    for (int tamanho : {0, 24, 26, 40}) {
        TslTitulo t;
        preencherLivre(t, QString(tamanho, u'7'));
        try {
            t.CodigoBarra();
            ADD_FAILURE() << "length " << tamanho;
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), u"O campo livre do código de barras do banco 990 tem %1 caracteres em vez de 25"_s
                                        .arg(tamanho));
        }
    }
    // The same title with 25 characters succeeds, which ties the failures above to the length
    // alone.
    TslTitulo t;
    preencherLivre(t, QString(25, u'7'));
    EXPECT_EQ(t.CodigoBarra().Codigo.size(), 44);
}

TEST_F(CodigoBarras, CampoLivreComNaoDigitoFalhaEDeixaOTituloComoEstava)
{
    TslTitulo t;
    // Exactly 25 characters, so the length is right and the letter is what makes the call fail.
    preencherLivre(t, u"12345678901234567890123A5"_s);
    t.ChaveASBACE = u"antes"_s;
    EXPECT_THROW(t.CodigoBarra(), ErroCobranca);
    EXPECT_EQ(t.ChaveASBACE, u"antes"_s);
}

TEST_F(CodigoBarras, DigitoGeralZeroViraUm)
{
    // Search free fields until the body's modulo 11 gives 0 (remainders 0,
    // 1 and 10): the digit must then be 1, and a code that gives another
    // digit must carry exactly that digit.
    bool viuUm = false;
    bool viuOutro = false;
    // With a value of 1.00, n = 0 gives a weighted sum of 340, remainder 10 and digit 1. For n = 1
    // the last digit adds 2: 342 leaves 1, modulo 11 gives 0 and the code must carry 1.
    for (int n = 0; n < 40 && !(viuUm && viuOutro); ++n) {
        TslTitulo t;
        const QString livre = FormatarCampo(QString::number(n), 25, false, u'0');
        preencherLivre(t, livre);
        const QString codigo = t.CodigoBarra().Codigo;
        // The check digit at index 4 is no part of its own sum; cutting it out leaves 43 digits.
        const QString corpo = codigo.left(4) + codigo.mid(5);
        const QString dv = Modulo11(corpo, 9, false);
        if (dv == u"0") {
            EXPECT_EQ(codigo.at(4), u'1') << qPrintable(codigo);
            viuUm = true;
        } else {
            EXPECT_EQ(QString(codigo.at(4)), dv) << qPrintable(codigo);
            viuOutro = true;
        }
    }
    // Without these two checks the test could pass after meeting only one of the branches.
    EXPECT_TRUE(viuUm);
    EXPECT_TRUE(viuOutro);
}

TEST_F(CodigoBarras, ChaveAsbaceSoParaOBanco021)
{
    const QString livre = u"0000012312345678901402198"_s;
    TslTitulo t;
    preencherLivre(t, livre);
    t.Cedente.ContaBancaria.Banco.setCodigo(u"21"_s);
    const QString codigo = t.CodigoBarra().Codigo;
    EXPECT_EQ(codigo.left(3), u"021"_s);
    EXPECT_EQ(codigo.mid(19), livre);
    EXPECT_EQ(t.ChaveASBACE, livre);

    // Any other bank clears it.
    t.Cedente.ContaBancaria.Banco.setCodigo(u"990"_s);
    // The same title is used again on purpose, so that a key left over from bank 021 would show.
    t.CodigoBarra();
    EXPECT_TRUE(t.ChaveASBACE.isEmpty());
}

TEST_F(CodigoBarras, BancoAusenteOuSemCodigoDeBarras)
{
    RegistroBancos r;
    // Bank 998 is found but offers only its name, which leads to a different message from that of
    // an unregistered bank.
    r.registrar(u"TslBanco998"_s, std::make_shared<BancoLivre>(), OperacaoBanco::GetNomeBanco);
    // Replaces the fixture's registry for this test; declared after `r` so that it is destroyed
    // first.
    RegistroBancosEmUso uso(r);
    struct Caso { QString codigo; QString mensagem; };
    const Caso casos[] = {
        {u"999"_s, u"Os boletos para o banco 999 não estão disponíveis"_s},
        {u"229"_s, u"Os boletos para o banco 237 não estão disponíveis"_s},
        {QString(), u"Os boletos para o banco 000 não estão disponíveis"_s},
        {u"998"_s, u"A geração de código de barras para títulos do banco 998 não está disponível"_s},
    };
    for (const Caso &c : casos) {
        TslTitulo t;
        preencherExemplo341(t);
        t.Cedente.ContaBancaria.Banco.setCodigo(c.codigo);
        t.ChaveASBACE = u"antes"_s;
        try {
            t.CodigoBarra();
            ADD_FAILURE() << qPrintable(c.codigo);
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        EXPECT_EQ(t.ChaveASBACE, u"antes"_s);
    }
}

TEST_F(CodigoBarras, Banco229EscritoComo237)
{
    RegistroBancos r;
    r.registrar(u"TslBanco229"_s, std::make_shared<BancoLivre>(), operacoesDeBoleto());
    RegistroBancosEmUso uso(r);
    TslTitulo t;
    preencherLivre(t, QString(25, u'1'));
    t.Cedente.ContaBancaria.Banco.setCodigo(u"229"_s);
    const QString codigo = t.CodigoBarra().Codigo;
    EXPECT_EQ(codigo.left(4), u"2379"_s);
    // The digit is computed over 2379, the number as written, and not over the 229 used to find
    // the bank.
    EXPECT_EQ(QString(codigo.at(4)), [&] {
        const QString d = Modulo11(codigo.left(4) + codigo.mid(5), 9, false);
        return d == u"0" ? u"1"_s : d;
    }());
}

TEST(LinhaDigitavel, CodigoCurtoOuComLetra)
{
    TslCobCodBar cb;
    // 3419 weighs 9*2 = 18 -> 9, then 1, 8 and 3: the sum 21 gives digit 9.
    cb.Codigo = u"3419"_s;
    // Fields from whatever stands at those positions; empty fields give digit 0.
    EXPECT_EQ(cb.LinhaDigitavel(), u"34199. 0. 0.  "_s);
    cb.Codigo = kCodigo341;
    // Index 25 falls in the second block, whose modulo 10 digit cannot be computed from a letter.
    cb.Codigo[25] = u'A';
    EXPECT_THROW(cb.LinhaDigitavel(), ErroConversao);
}

// Runs of equal pixels along one row: one run per element.
QList<int> larguras(const QImage &img, int y)
{
    QList<int> r;
    // `qGray` gives 0 to 255, so -1 makes the first pixel open a run before `r.last()` is used.
    int cor = -1;
    for (int x = 0; x < img.width(); ++x) {
        const int c = qGray(img.pixel(x, y));
        if (c != cor) {
            r.append(0);
            cor = c;
        }
        ++r.last();
    }
    return r;
}

TEST(ImagemBarras, GeometriaDe44Digitos)
{
    TslCobCodBar cb;
    cb.Codigo = kCodigo341;
    const QImage img = cb.Imagem();
    ASSERT_FALSE(img.isNull());
    // Each digit has two wide and three narrow elements, 2*3 + 3*1 = 9 pixels: 44*9 = 396, plus 4
    // for the start and 5 for the stop.
    EXPECT_EQ(img.width(), 405);
    EXPECT_EQ(img.height(), 50);
    const QList<int> elementos = larguras(img, 0);
    // 4 start elements, 44*5 = 220 for the digits and 3 for the stop.
    EXPECT_EQ(elementos.size(), 227);
    for (int w : elementos)
        EXPECT_TRUE(w == 1 || w == 3) << w;
    // Start pattern: four narrow elements, bar first and black.
    EXPECT_EQ(elementos.mid(0, 4), (QList<int>{1, 1, 1, 1}));
    EXPECT_EQ(qGray(img.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(img.pixel(1, 0)), 255);
    // Stop pattern "100": wide bar, narrow space, narrow bar.
    EXPECT_EQ(elementos.mid(224), (QList<int>{3, 1, 1}));
    EXPECT_EQ(qGray(img.pixel(404, 49)), 0);
    // Every row is the same.
    EXPECT_EQ(larguras(img, 49), elementos);
}

TEST(ImagemBarras, ParDeDigitosIntercalado)
{
    // "38": 3 = 11000 (bars), 8 = 10010 (spaces) -> 1 1 1 0 0 0 0 1 0 0.
    TslCobCodBar cb;
    cb.Codigo = u"38"_s;
    const QList<int> e = larguras(cb.Imagem(), 0);
    EXPECT_EQ(e, (QList<int>{1, 1, 1, 1, 3, 3, 3, 1, 1, 1, 1, 3, 1, 1, 3, 1, 1}));
}

TEST(ImagemBarras, ComprimentoImparGanhaZeroNaFrente)
{
    TslCobCodBar impar, par;
    impar.Codigo = u"123"_s;
    par.Codigo = u"0123"_s;
    EXPECT_EQ(impar.Imagem(), par.Imagem());
    // 43 digits become 44 with the leading zero, hence the full width of 405.
    impar.Codigo = kCodigo341.left(43);
    par.Codigo = u"0"_s + kCodigo341.left(43);
    EXPECT_EQ(impar.Imagem(), par.Imagem());
    EXPECT_EQ(impar.Imagem().width(), 405);
}

TEST(ImagemBarras, NaoDigitoDaImagemSemLargura)
{
    TslCobCodBar cb;
    cb.Codigo = kCodigo341;
    // A letter makes the image null without an exception, whereas the typed line throws.
    cb.Codigo[10] = u'x';
    const QImage img = cb.Imagem();
    EXPECT_EQ(img.width(), 0);
    EXPECT_TRUE(img.isNull());
}

} // namespace
