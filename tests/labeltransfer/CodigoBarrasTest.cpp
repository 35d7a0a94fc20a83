#include "labeltransfer/CodigoBarras.h"

#include <gtest/gtest.h>

using namespace kolva::labeltransfer;
using S = NumeroCaixa::Situacao;

TEST(CodigoBarras, BoxNumberByPositionLengthAndPlantCode)
{
    const struct {
        const char *leitura;
        ItemCodigoBarras caixa, fabrica;
        bool imprimeEmpresa;
        S situacao;
        const char *numero;
    } casos[] = {
        // the box number from position 5, 8 characters
        {"0101123456789999", {5, 8}, {13, 3}, false, S::Lido, "12345678"},
        // the plant code that follows belongs to the box number when printed
        {"0101123456789999", {5, 8}, {13, 3}, true, S::Lido, "12345678999"},
        // blanks around the code do not count
        {"  0101123456789999 ", {5, 8}, {0, 0}, false, S::Lido, "12345678"},
        // from the first character
        {"87654321", {1, 8}, {0, 0}, false, S::Lido, "87654321"},
        // a read of 10 characters cannot hold 8 from position 5: ignored
        {"0101123456", {5, 8}, {0, 0}, false, S::Curto, "123456"},
        // the plant code makes it too short as well
        {"010112345678", {5, 8}, {13, 3}, true, S::Curto, "12345678"},
        // no plant code item: nothing is added
        {"0101123456789999", {5, 8}, {0, 0}, true, S::Lido, "12345678"},
        // a layout without a box number item gives no box
        {"0101123456789999", {0, 0}, {13, 3}, false, S::Invalido, ""},
        {"0101123456789999", {0, 8}, {0, 0}, false, S::Invalido, ""},
        {"0101123456789999", {5, 0}, {0, 0}, false, S::Invalido, ""},
    };
    for (const auto &c : casos) {
        const NumeroCaixa n = numeroCaixaDe(QString::fromLatin1(c.leitura), c.caixa, c.fabrica, c.imprimeEmpresa);
        EXPECT_EQ(n.situacao, c.situacao) << c.leitura;
        if (c.situacao != S::Invalido) {
            EXPECT_EQ(n.numero, QString::fromLatin1(c.numero)) << c.leitura;
        }
    }
}

TEST(CodigoBarras, PalletCodes)
{
    const struct {
        const char *leitura;
        bool pallet;
        bool valido;
        qint64 numero;
    } casos[] = {
        {"P00000000000042", true, true, 42},
        {"p00000000000042", true, true, 42}, // lower case, leading zeros
        {"P12345678901234", true, true, 12345678901234},
        {"P123456789012345", true, true, 12345678901234}, // 14 characters at most
        {"P7", true, true, 7},
        {"PABC", true, false, 0},
        {"P12X4", true, false, 0},
        {"P", true, false, 0},
        {"0P123", false, false, 0},
    };
    for (const auto &c : casos) {
        const QString leitura = QString::fromLatin1(c.leitura);
        EXPECT_EQ(ehCodigoPallet(leitura), c.pallet) << c.leitura;
        qint64 n = -1;
        EXPECT_EQ(numeroPalletDe(leitura, &n), c.valido) << c.leitura;
        if (c.valido) {
            EXPECT_EQ(n, c.numero) << c.leitura;
        }
    }
}
