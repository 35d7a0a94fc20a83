/*
 * Checks the plain data types behind Pix payments and charge queries: what they hold when new,
 * whether copies are independent, and how the charge's JSON object is turned into a status and
 * into text. Nothing here contacts a service; the tests fill `Dados` by hand.
 */
#include "banking/Titulo.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <memory>

using namespace kolva::banking;
using namespace Qt::StringLiterals;

namespace {

TEST(PixDados, PagamentoEConsultaVazios)
{
    TPagamentoPix p;
    EXPECT_TRUE(p.endToEndId.isEmpty());
    EXPECT_EQ(p.Valor, 0.0);
    // A new payment has no date at all, so callers can tell it from one with a real date.
    EXPECT_FALSE(p.DataHora.definida());
    EXPECT_EQ(p.Status, TCbxPIXStatusCobranca::stcNENHUM);
    EXPECT_TRUE(p.Retorno.isEmpty());

    TConsultaImediata c;
    EXPECT_TRUE(c.ConsultaJson.isEmpty());
    EXPECT_TRUE(c.RetornoJson.isEmpty());
    EXPECT_TRUE(c.QrCodePIX.QrCode.isEmpty());
    EXPECT_EQ(c.CobCompleta.AsJSON(), u"{}"_s);
    EXPECT_EQ(c.CobCompleta.Status(), TCbxPIXStatusCobranca::stcNENHUM);
}

TEST(PixDados, DestruirAConsultaNaoTocaNoTitulo)
{
    TslTitulo t;
    t.QRCodePix.QrCode = u"000201payload"_s;
    t.QRCodePix.IdTX = u"tx1"_s;
    auto c = std::make_unique<TConsultaImediata>();
    // The assignment must copy the values: neither the change below nor the query's destruction
    // may reach the title.
    c->QrCodePIX = t.QRCodePix;
    c->QrCodePIX.QrCode = u"mudou"_s;
    c.reset();
    EXPECT_EQ(t.QRCodePix.QrCode, u"000201payload"_s);
    EXPECT_EQ(t.QRCodePix.IdTX, u"tx1"_s);
}

TEST(PixDados, StatusDaCobrancaConsultada)
{
    const std::pair<QString, TCbxPIXStatusCobranca> casos[] = {
        {u"ATIVA"_s, TCbxPIXStatusCobranca::stcATIVA},
        {u"CONCLUIDA"_s, TCbxPIXStatusCobranca::stcCONCLUIDA},
        {u"REMOVIDA_PELO_USUARIO_RECEBEDOR"_s, TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR},
        {u"REMOVIDA_PELO_PSP"_s, TCbxPIXStatusCobranca::stcREMOVIDA_PELO_PSP},
        {u"ativa"_s, TCbxPIXStatusCobranca::stcNENHUM},
        {u""_s, TCbxPIXStatusCobranca::stcNENHUM},
    };
    // Status names match by exact case, so \"ativa\" and an empty text both give stcNENHUM instead
    // of an error.
    for (const auto &[texto, status] : casos) {
        TCbxPIXCobCompleta cob;
        cob.Dados.insert(u"status"_s, texto);
        EXPECT_EQ(cob.Status(), status) << qPrintable(texto);
    }
    TCbxPIXCobCompleta cob;
    cob.Dados.insert(u"txid"_s, u"abc"_s);
    cob.Dados.insert(u"pix"_s, QJsonArray{QJsonObject{{u"endToEndId"_s, u"E1"_s}}});
    // The keys come out sorted: pix precedes txid although it was inserted later.
    EXPECT_EQ(cob.AsJSON(), uR"({"pix":[{"endToEndId":"E1"}],"txid":"abc"})"_s);
    cob.Clear();
    EXPECT_EQ(cob.AsJSON(), u"{}"_s);
}

} // namespace
