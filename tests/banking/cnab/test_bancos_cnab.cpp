// The registry that gives banks 341, 653 and 104 their remittance and return.
#include "tests/banking/cnab/FixturesCnab.h"

#include "banking/cnab/BancosCnab.h"

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;

namespace {

TEST(BancosCnab, SameClassesInTheSameOrderWithFilesForTheThreeBanks)
{
    const RegistroBancos &modulo = RegistroBancos::doModulo();
    const RegistroBancos &comCnab = cnab::registroDoModuloComCnab();
    // Fatal on a mismatch, because the loop looks up each of these names in both registries and
    // dereferences the result without a null test.
    ASSERT_EQ(comCnab.nomes(), modulo.nomes());
    for (const QString &nome : comCnab.nomes()) {
        SCOPED_TRACE(nome.toStdString());
        const bool cnab = nome == u"TslBanco341" || nome == u"TslBanco653" || nome == u"TslBanco104";
        const EntradaBanco *e = comCnab.localizar(nome);
        // A bank has the operation if it is one of the three or if the module's registry already
        // gave it, so adding CNAB takes nothing away from the others.
        EXPECT_EQ(e->possui(OperacaoBanco::GerarRemessa),
                  cnab || modulo.localizar(nome)->possui(OperacaoBanco::GerarRemessa));
        EXPECT_EQ(e->possui(OperacaoBanco::LerRetorno),
                  cnab || modulo.localizar(nome)->possui(OperacaoBanco::LerRetorno));
        if (cnab) {
            EXPECT_TRUE(e->possui(OperacaoBanco::GerarRemessa));
            EXPECT_TRUE(e->possui(OperacaoBanco::LerRetorno));
        } else {
            // Compares the class pointers themselves: a bank outside the three must keep the
            // module's own object, not an equal one.
            EXPECT_EQ(e->classe, modulo.localizar(nome)->classe);
        }
    }
}

TEST(BancosCnab, WrappedClassKeepsTheSlipOperations)
{
    const auto *modulo = RegistroBancos::doModulo().localizarCodigo(QStringLiteral("341"));
    const auto *comCnab = cnab::registroDoModuloComCnab().localizarCodigo(QStringLiteral("341"));
    TslTitulo t;
    titulo341(t);
    EXPECT_EQ(comCnab->classe->GetNomeBanco(), QStringLiteral("Banco Itaú S.A."));
    EXPECT_EQ(comCnab->classe->CalcularDigitoNossoNumero(t), modulo->classe->CalcularDigitoNossoNumero(t));
    // Reads as 109, 12345678, a 0, 0057, 12345, 7 and 000: 25 characters.
    EXPECT_EQ(comCnab->classe->GetCampoLivreCodigoBarra(t), QStringLiteral("1091234567800057123457000"));
    QString a, b, c, d, e;
    QString a2, b2, c2, d2, e2;
    comCnab->classe->FormatarBoleto(t, a, b, c, d, e);
    modulo->classe->FormatarBoleto(t, a2, b2, c2, d2, e2);
    EXPECT_EQ(QStringList({a, b, c, d, e}), QStringList({a2, b2, c2, d2, e2}));
}

TEST(BancosCnab, BatchUsesARegistryATestPutInPlace)
{
    RegistroBancos vazio;
    // Needs a name so that it lives until the check below; a temporary would be gone by then. The
    // check is by address, since another empty registry would not do.
    RegistroBancosEmUso emUso(vazio);
    EXPECT_EQ(&cnab::registroDaCobranca(), &vazio);
}

} // namespace
