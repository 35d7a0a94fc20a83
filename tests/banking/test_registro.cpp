/*
 * Checks how bank classes are found, by class name or by three-digit code, and which error text a
 * caller gets when a class or an operation is absent. Calls on TslBanco and TslTitulo take no
 * registry argument: they depend on the one RegistroBancos::atual() returns, which a
 * RegistroBancosEmUso object switches for as long as it lives. The fixture therefore puts its own
 * registry in force, with one bank offering the slip operations, one a name only and one
 * everything but a name. Tests that need other banks build a local registry and either nest a
 * second guard over it or query it directly.
 */
#include "BancosDeTeste.h"

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;

namespace {

// Raises ErroCobranca and checks its message.
template <typename F>
void esperarErro(F &&f, const QString &mensagem)
{
    // ADD_FAILURE is reached only when f returns normally, so a call that does not throw is
    // reported with the text that was expected. An exception of another type is not caught here
    // and fails the test through gtest.
    try {
        f();
        ADD_FAILURE() << "expected: " << qPrintable(mensagem);
    } catch (const ErroCobranca &e) {
        EXPECT_EQ(e.mensagem(), mensagem);
    }
}

class Registro : public ::testing::Test {
protected:
    Registro()
    {
        registro.registrar(u"TslBanco341"_s, std::make_shared<Banco341>(), operacoesDeBoleto());
        // A bank with a name only: no check digit, no barcode.
        registro.registrar(u"TslBanco998"_s, std::make_shared<BancoLivre>(u" Só o nome"_s),
                           OperacaoBanco::GetNomeBanco);
        // A bank without a name.
        registro.registrar(u"TslBanco997"_s, std::make_shared<BancoLivre>(),
                           OperacoesBanco::todas().sem(OperacaoBanco::GetNomeBanco));
    }

    // Must stay declared before emUso: members are built in declaration order and destroyed in
    // reverse, so the registry exists before it is put in force and is still there when the guard
    // restores the previous one.
    RegistroBancos registro;
    RegistroBancosEmUso emUso{registro};
};

TEST_F(Registro, LocalizaPorNomeDeClasseEOperacaoPorNome)
{
    ASSERT_NE(registro.localizar(u"TslBanco341"_s), nullptr);
    EXPECT_EQ(registro.localizar(u"TslBanco341"_s), registro.localizarCodigo(u"341"_s));
    EXPECT_EQ(registro.localizar(u"tslbanco341"_s), nullptr);
    EXPECT_EQ(registro.localizarCodigo(u"999"_s), nullptr);
    // The names come back in registration order: 998 stands before 997, so a sorted container
    // would break this.
    EXPECT_EQ(registro.nomes(), (QStringList{u"TslBanco341"_s, u"TslBanco998"_s, u"TslBanco997"_s}));

    const char16_t *nomes[] = {u"GetNomeBanco", u"CalcularDigitoNossoNumero", u"GetCampoLivreCodigoBarra",
                               u"FormatarBoleto", u"GerarRemessa", u"LerRetorno"};
    for (const char16_t *n : nomes) {
        const auto op = operacaoPorNome(QString::fromUtf16(n));
        ASSERT_TRUE(op.has_value()) << QString::fromUtf16(n).toStdString();
        EXPECT_EQ(nomeOperacao(*op), QString::fromUtf16(n));
    }
    // An unknown name gives an empty optional instead of an error, and so does a known name in the
    // wrong case.
    EXPECT_FALSE(operacaoPorNome(u"DataJuliano"_s).has_value());
    EXPECT_FALSE(operacaoPorNome(u"getnomebanco"_s).has_value());

    // The layouts skip a missing class or operation.
    EXPECT_NE(registro.classeCom(u"341"_s, OperacaoBanco::GetCampoLivreCodigoBarra), nullptr);
    // Null covers both cases, a class without the operation (341) and no class at all (999),
    // whereas exigir throws for either.
    EXPECT_EQ(registro.classeCom(u"341"_s, OperacaoBanco::FormatarBoleto), nullptr);
    EXPECT_EQ(registro.classeCom(u"999"_s, OperacaoBanco::FormatarBoleto), nullptr);
}

TEST_F(Registro, RegistroRecusaNomeRepetidoOuVazio)
{
    EXPECT_THROW(registro.registrar(u"TslBanco341"_s, std::make_shared<Banco341>()), ErroCobranca);
    EXPECT_THROW(registro.registrar(QString(), std::make_shared<Banco341>()), ErroCobranca);
    EXPECT_THROW(registro.registrar(u"TslBanco001"_s, nullptr), ErroCobranca);
    // The refused calls leave nothing behind: the count is still the three banks of the fixture.
    EXPECT_EQ(registro.nomes().size(), 3);
}

TEST_F(Registro, NomeDoBanco)
{
    TslBanco b;
    b.setCodigo(u"341"_s);
    EXPECT_EQ(b.Nome(), u"Banco Itaú S.A."_s);
    b.setCodigo(u"998"_s);
    EXPECT_EQ(b.Nome(), u" Só o nome"_s);  // returned unchanged, leading blank included
    b.setCodigo(u"999"_s);
    esperarErro([&] { b.Nome(); }, u"O banco 999 não está disponível"_s);
    // A cleared code is written as 000 in the message, so the text never has a gap where the
    // number belongs.
    b.setCodigo(QString());
    esperarErro([&] { b.Nome(); }, u"O banco 000 não está disponível"_s);
    // Bank 997 has a class but was registered without GetNomeBanco, hence a text about the name
    // and not about the bank.
    b.setCodigo(u"997"_s);
    esperarErro([&] { b.Nome(); }, u"O nome do banco 997 não está disponível"_s);
}

TEST_F(Registro, DigitoNossoNumeroMensagens)
{
    TslTitulo t;
    preencherExemplo341(t);
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), u"0"_s);
    EXPECT_EQ(t.DigitoNossoNumero(), u"0"_s);

    // Two texts are told apart from here on: 999 has no class, so slips as a whole are
    // unavailable, while 998 has a class that lacks just this operation.
    t.Cedente.ContaBancaria.Banco.setCodigo(u"999"_s);
    esperarErro([&] { t.CalcularDigitoNossoNumero(); }, u"Os boletos para o banco 999 não estão disponíveis"_s);
    // Bank 229 has no class and is named 237.
    t.Cedente.ContaBancaria.Banco.setCodigo(u"229"_s);
    esperarErro([&] { t.CalcularDigitoNossoNumero(); }, u"Os boletos para o banco 237 não estão disponíveis"_s);
    t.Cedente.ContaBancaria.Banco.setCodigo(u"998"_s);
    esperarErro([&] { t.CalcularDigitoNossoNumero(); },
                u"O cálculo do dígito do nosso número para o banco 998 não está disponível"_s);
}

TEST_F(Registro, Banco229ComClasseUsaAClasse229ENomeia237)
{
    RegistroBancos r;
    r.registrar(u"TslBanco229"_s, std::make_shared<BancoLivre>(), OperacaoBanco::GetNomeBanco);
    // Takes over from the fixture's guard until the end of the test, so 229 is looked up in r,
    // where it has a class. Lookup uses the real code 229; the replacement by 237 shows up in the
    // slip's messages only.
    RegistroBancosEmUso uso(r);
    TslTitulo t;
    t.Cedente.ContaBancaria.Banco.setCodigo(u"229"_s);
    esperarErro([&] { t.CalcularDigitoNossoNumero(); },
                u"O cálculo do dígito do nosso número para o banco 237 não está disponível"_s);
    esperarErro([&] { t.CodigoBarra(); },
                u"A geração de código de barras para títulos do banco 237 não está disponível"_s);
    // The bank object itself still names its own code.
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), u"Banco Livre"_s);
}

TEST_F(Registro, ErroDoBancoChegaAoChamadorEAProximaChamadaFunciona)
{
    TslTitulo t;
    t.Cedente.ContaBancaria.Banco.setCodigo(u"997"_s);
    t.NossoNumero = u"X"_s;
    esperarErro([&] { t.CalcularDigitoNossoNumero(); }, u"Nosso número recusado pelo banco"_s);
    t.NossoNumero = u"341"_s;
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), u"7"_s);
}

TEST_F(Registro, ChamadaDeOperacaoRegistradaSemImplementacaoFalhaComMensagemClara)
{
    RegistroBancos r;
    // Registered as offering every operation though it has only three.
    r.registrar(u"TslBanco996"_s, std::make_shared<BancoLivre>());
    // exigir goes by the operations declared at registration, so it hands the class over without
    // complaint. The failure comes later, from the call itself, and must still be an ErroCobranca.
    const TslClasseBanco &c = r.exigir(u"996"_s, OperacaoBanco::FormatarBoleto, mensagens::CodigoBarra);
    TslTitulo t;
    QString a, b, cc, d, e;
    EXPECT_THROW(c.FormatarBoleto(t, a, b, cc, d, e), ErroCobranca);
}

TEST(RegistroBancosEmUso, RestauraORegistroAnterior)
{
    // No fixture here, so the registry in force at the start is the module's own. The addresses
    // are compared because it is the identity of the registry that matters, not its contents.
    const RegistroBancos *modulo = &RegistroBancos::atual();
    EXPECT_EQ(modulo, &RegistroBancos::doModulo());
    {
        RegistroBancos a;
        RegistroBancosEmUso usoA(a);
        EXPECT_EQ(&RegistroBancos::atual(), &a);
        {
            RegistroBancos b;
            // Guards nest like a stack: leaving this block must bring back a, the registry in
            // force when usoB was made, and not jump straight to the module's.
            RegistroBancosEmUso usoB(b);
            EXPECT_EQ(&RegistroBancos::atual(), &b);
        }
        EXPECT_EQ(&RegistroBancos::atual(), &a);
    }
    EXPECT_EQ(&RegistroBancos::atual(), modulo);
}

TEST(MensagensDasChamadas, TextosDoLoteERetorno)
{
    RegistroBancos r;
    r.registrar(u"TslBanco998"_s, std::make_shared<BancoLivre>(), OperacaoBanco::GetNomeBanco);
    // exigir is called on r itself, so no guard is needed. Without a class (999) the two file
    // operations share one text; with a class lacking the operation (998) each has its own.
    esperarErro([&] { r.exigir(u"999"_s, OperacaoBanco::GerarRemessa, mensagens::Remessa); },
                u"Processamento de arquivos remessa / retorno para o banco 999 não está disponível"_s);
    esperarErro([&] { r.exigir(u"998"_s, OperacaoBanco::GerarRemessa, mensagens::Remessa); },
                u"A geração de arquivo remessa para o banco 998 não está disponível"_s);
    esperarErro([&] { r.exigir(u"999"_s, OperacaoBanco::LerRetorno, mensagens::Retorno); },
                u"Processamento de arquivos remessa / retorno para o banco 999 não está disponível"_s);
    esperarErro([&] { r.exigir(u"998"_s, OperacaoBanco::LerRetorno, mensagens::Retorno); },
                u"O processamento de arquivo retorno do banco 998 não está disponível"_s);
}

} // namespace
