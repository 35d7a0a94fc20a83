/*
 * Builds PIX codes, takes them apart again with the TLV reader and compares the fields, so a slip
 * in either the builder or the reader shows up. Fields 26 and 62 hold TLV lists of their own and
 * need a second pass through the same helper. The checksum is also compared with one computed by
 * python3, which must be on the path. The remaining tests cover what goes into a code: key types,
 * the receiver's cleaned data, the limits on URLs and references, and the messages raised when
 * something is refused.
 */
#include "banking/pix/BrCode.h"
#include "banking/pix/PixCDLoc.h"
#include "banking/pix/PixCDPSP.h"
#include "banking/pix/PixErros.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>

using namespace kolva::banking;
using kolva::rtl::Currency;
using namespace Qt::StringLiterals;

namespace {

// The map sorts by id and keeps the last of any repeated id, so checks on field order call
// LerCamposTlv directly. A missing id reads as an empty string through value(), which is why
// absence is tested with contains().
QMap<QString, QString> campos(const QString &tlv)
{
    QMap<QString, QString> m;
    for (const auto &[id, valor] : LerCamposTlv(tlv))
        m.insert(id, valor);
    return m;
}

// The CRC field closes the code and covers everything before its value.
void esperarCrcValido(const QString &payload)
{
    // Eight characters are the whole CRC field: id 63, length 04 and four hexadecimal digits. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(payload.size(), 8);
    EXPECT_EQ(payload.right(8).left(4), u"6304"_s);
    // Only the last four characters are left out, so the CRC also covers its own id and length,
    // "6304".
    EXPECT_EQ(payload.right(4), CRC16Pix(payload.left(payload.size() - 4).toUtf8()));
}

// CRC-16/CCITT-FALSE of the bytes as python3's binascii computes it: a
// reference that shares nothing with the code under test.
QString crcDoPython(const QByteArray &bytes)
{
    QProcess p;
    // %04X gives upper-case digits padded to four, the same form the code carries; 0xFFFF is the
    // starting value of this CRC variant.
    p.start(u"python3"_s, {u"-c"_s, u"import binascii,sys; print('%04X' % binascii.crc_hqx(sys.stdin.buffer.read(), 0xFFFF))"_s});
    p.write(bytes);
    // The script reads to the end of its input, so it would not answer while the channel stayed
    // open.
    p.closeWriteChannel();
    // An empty result cannot equal a four-digit CRC, so a python3 that hangs fails the comparison
    // instead of passing unnoticed.
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

TEST(BrCode, CrcDaSequenciaDeReferencia)
{
    // 29B1 is the published check value of CRC-16/CCITT-FALSE for these nine digits. With no bytes
    // at all the starting value FFFF comes out unchanged.
    EXPECT_EQ(CRC16Pix("123456789"), u"29B1"_s);
    EXPECT_EQ(CRC16Pix(""), u"FFFF"_s);
}

TEST(BrCode, EstaticoLidoDeVoltaCampoACampo)
{
    DadosBrCode d;
    d.nome = u"Frigorífico São João"_s;
    d.cidade = u"São Paulo"_s;
    d.cep = u"01310-100"_s;
    d.valor = Currency::fromDecimalString(u"10.5"_s);
    const QString p = MontarBrCodeEstatico(d, u"pix@kolva.com.br"_s, u"Pedido 12"_s, u"PEDIDO12"_s);
    esperarCrcValido(p);
    const auto c = campos(p);
    EXPECT_EQ(LerCamposTlv(p).front().first, u"00"_s);
    EXPECT_EQ(c.value(u"00"_s), u"01"_s);
    // The static code has no field 01, while the dynamic one carries "12" there.
    EXPECT_FALSE(c.contains(u"01"_s));
    const auto conta = campos(c.value(u"26"_s));
    EXPECT_EQ(conta.value(u"00"_s), u"br.gov.bcb.pix"_s);
    EXPECT_EQ(conta.value(u"01"_s), u"pix@kolva.com.br"_s);
    EXPECT_EQ(conta.value(u"02"_s), u"Pedido 12"_s);
    EXPECT_EQ(c.value(u"52"_s), u"0000"_s);
    EXPECT_EQ(c.value(u"53"_s), u"986"_s);
    // The amount is written with two decimals and a point, so 10.5 becomes 10.50.
    EXPECT_EQ(c.value(u"54"_s), u"10.50"_s);
    EXPECT_EQ(c.value(u"58"_s), u"BR"_s);
    EXPECT_EQ(c.value(u"59"_s), u"Frigorifico Sao Joao"_s);
    EXPECT_EQ(c.value(u"60"_s), u"Sao Paulo"_s);
    EXPECT_EQ(c.value(u"61"_s), u"01310100"_s);
    EXPECT_EQ(campos(c.value(u"62"_s)).value(u"05"_s), u"PEDIDO12"_s);
    EXPECT_EQ(LerCamposTlv(p).back().first, u"63"_s);
}

TEST(BrCode, DinamicoLevaOEnderecoSemEsquemaEReferenciaFixa)
{
    DadosBrCode d;
    d.nome = u"Kolva"_s;
    d.cidade = u"Curitiba"_s;
    const QString p = MontarBrCodeDinamico(d, u"https://pix.banco.test/qr/v2/9d36b84f"_s);
    esperarCrcValido(p);
    const auto c = campos(p);
    EXPECT_EQ(c.value(u"01"_s), u"12"_s);
    const auto conta = campos(c.value(u"26"_s));
    EXPECT_EQ(conta.value(u"00"_s), u"br.gov.bcb.pix"_s);
    EXPECT_EQ(conta.value(u"25"_s), u"pix.banco.test/qr/v2/9d36b84f"_s);
    EXPECT_FALSE(conta.contains(u"01"_s));
    EXPECT_FALSE(c.contains(u"54"_s));  // amount 0: left out
    EXPECT_FALSE(c.contains(u"61"_s));  // no postal code
    EXPECT_EQ(campos(c.value(u"62"_s)).value(u"05"_s), u"***"_s);

    // The third decimal is rounded, not cut: 1234.567 gives 1234.57. The URL here has no scheme to
    // begin with, which is accepted as well.
    d.valor = Currency::fromDecimalString(u"1234.567"_s);
    EXPECT_EQ(campos(MontarBrCodeDinamico(d, u"pix.banco.test/x"_s)).value(u"54"_s), u"1234.57"_s);
}

TEST(BrCode, CrcSobreOsBytesUtf8QueOQrCodeLeva)
{
    DadosBrCode d;
    d.nome = u"Kolva"_s;
    d.cidade = u"Curitiba"_s;
    // The characters ~, _ and % must come back as they went in; an escape such as %20 is neither
    // decoded nor encoded again.
    const QString url = u"pix.banco.test/qr/v2/cobranca-ce~_%20"_s;
    const QString p = MontarBrCodeDinamico(d, url);
    EXPECT_EQ(campos(campos(p).value(u"26"_s)).value(u"25"_s), url);
    EXPECT_EQ(p.right(4), crcDoPython(p.chopped(4).toUtf8()));
    EXPECT_TRUE(CrcBrCodeValido(p));
    // Any change to the payload or to its CRC breaks it.
    EXPECT_FALSE(CrcBrCodeValido(p.chopped(1) + (p.endsWith(u'0') ? u'1' : u'0')));
    // The replacement has the same length, so the field structure stays intact and only the
    // checksum can reveal the change.
    EXPECT_FALSE(CrcBrCodeValido(QString(p).replace(u"Kolva"_s, u"Kolvb"_s)));
    // Cutting eight characters removes the whole CRC field, and a code without one is not valid.
    EXPECT_FALSE(CrcBrCodeValido(p.chopped(8)));
    EXPECT_FALSE(CrcBrCodeValido(QString()));
}

TEST(BrCode, UrlQueNaoCabeNoCodigoERecusada)
{
    DadosBrCode d;
    d.nome = u"Kolva"_s;
    d.cidade = u"Curitiba"_s;
    // The prefix has 21 characters, so 56 letters bring the URL to 77. That is what field 26 can
    // hold within its 99: the identifier br.gov.bcb.pix takes 4 + 14 = 18, the URL's own id and
    // length take 4, and 99 - 18 - 4 = 77.
    const QString cabe = u"pix.banco.test/qr/v2/"_s + QString(77 - 21, u'a');
    ASSERT_EQ(cabe.size(), 77);
    // The scheme is not carried, so it does not count.
    EXPECT_EQ(campos(campos(MontarBrCodeDinamico(d, u"https://"_s + cabe)).value(u"26"_s)).value(u"25"_s), cabe);
    try {
        MontarBrCodeDinamico(d, cabe + u'b');
        ADD_FAILURE() << "a URL de 78 caracteres foi aceita";
    } catch (const ECbxPixException &e) {
        // The message must give the actual length as well as the limit, so the user can tell how
        // much is too much.
        EXPECT_TRUE(e.mensagem().contains(u"78 caracteres"_s)) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(u"máximo 77"_s)) << e.mensagem().toStdString();
    }
    // Nor is one with a letter outside the code's character set (printable
    // ASCII), however short: its field length would count characters, its
    // readers bytes.
    for (const QString &fora : {u"pix.banco.test/qr/v2/cobrança-ação-1"_s, u"pix.banco.test/qr/é"_s,
                                u"pix.banco.test/qr/v2/\u00a0x"_s, u"pix.banco.test/qr/v2/\tx"_s}) {
        // The no-break space and the tab are here because they are easy to miss by eye; the
        // message ends with the refused URL exactly as it was given.
        try {
            MontarBrCodeDinamico(d, fora);
            ADD_FAILURE() << "aceita: " << fora.toStdString();
        } catch (const ECbxPixException &e) {
            EXPECT_TRUE(e.mensagem().contains(u"fora dos que o QR Code PIX comporta"_s)) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().endsWith(fora)) << e.mensagem().toStdString();
        }
    }
    // Nor is a code without any URL: it points nowhere.
    EXPECT_THROW(MontarBrCodeDinamico(d, u"  "_s), ECbxPixException);
    // Once the scheme is dropped nothing is left, so this counts as an empty URL.
    EXPECT_THROW(MontarBrCodeDinamico(d, u"https://"_s), ECbxPixException);
}

TEST(BrCode, ReferenciaDoCodigoEstatico)
{
    DadosBrCode d;
    d.nome = u"Kolva"_s;
    d.cidade = u"Curitiba"_s;
    // A reference of up to 25 letters and digits is kept. Anything else is replaced whole by
    // "***", never shortened or stripped, since an altered reference would no longer match the
    // caller's: 26 characters, a hyphen or a space are each enough.
    const std::pair<QString, QString> casos[] = {
        {u""_s, u"***"_s},
        {u"ABC123"_s, u"ABC123"_s},
        {u"A234567890123456789012345"_s, u"A234567890123456789012345"_s},  // 25
        {u"A2345678901234567890123456"_s, u"***"_s},                       // 26
        {u"PED-12"_s, u"***"_s},
        {u"PEDIDO 12"_s, u"***"_s},
    };
    for (const auto &[txid, referencia] : casos) {
        const QString p = MontarBrCodeEstatico(d, u"+5541999998888"_s, QString(), txid);
        EXPECT_EQ(campos(campos(p).value(u"62"_s)).value(u"05"_s), referencia) << txid.toStdString();
    }
}

TEST(BrCode, InformacaoAdicionalCabeNaContaDe99)
{
    DadosBrCode d;
    d.nome = u"Kolva"_s;
    d.cidade = u"Curitiba"_s;
    // The key has priority over the additional text. The identifier takes 18 characters and the
    // 36-character key takes 40 with its id and length, which leaves 41; less 4 for the text's own
    // id and length, 37 of the 80 letters fit.
    const QString p = MontarBrCodeEstatico(d, u"123e4567-e89b-12d3-a456-426614174000"_s, QString(80, u'x'), QString());
    esperarCrcValido(p);
    const QString conta = campos(p).value(u"26"_s);
    EXPECT_EQ(conta.size(), 99);
    EXPECT_EQ(campos(conta).value(u"01"_s), u"123e4567-e89b-12d3-a456-426614174000"_s);
}

TEST(BrCode, TipoDaChave)
{
    // The form of the key alone decides its type, and near misses must give tchNenhuma. Eleven
    // equal digits satisfy the CPF check-digit sum and still have to be refused. 41999998888
    // without the plus sign has the length of a CPF, but its check digits do not match;
    // +554199999888 is one digit short.
    const std::pair<QString, TCbxPIXTipoChave> casos[] = {
        {u"52998224725"_s, TCbxPIXTipoChave::tchCPF},
        {u"52998224726"_s, TCbxPIXTipoChave::tchNenhuma},  // wrong check digit
        {u"11111111111"_s, TCbxPIXTipoChave::tchNenhuma},
        {u"11222333000181"_s, TCbxPIXTipoChave::tchCNPJ},
        {u"11222333000182"_s, TCbxPIXTipoChave::tchNenhuma},
        {u"financeiro@kolva.com.br"_s, TCbxPIXTipoChave::tchEmail},
        {u"financeiro@kolva"_s, TCbxPIXTipoChave::tchNenhuma},
        {u"+5541999998888"_s, TCbxPIXTipoChave::tchCelular},
        {u"+554199999888"_s, TCbxPIXTipoChave::tchNenhuma},
        {u"41999998888"_s, TCbxPIXTipoChave::tchNenhuma},
        {u"123e4567-e89b-12d3-a456-426614174000"_s, TCbxPIXTipoChave::tchAleatoria},
        {u"123e4567e89b12d3a456426614174000"_s, TCbxPIXTipoChave::tchNenhuma},
        {u""_s, TCbxPIXTipoChave::tchNenhuma},
    };
    for (const auto &[chave, tipo] : casos)
        EXPECT_EQ(DetectarTipoChave(chave), tipo) << chave.toStdString();
}

TEST(BrCode, RecebedorLimpoECortado)
{
    TCbxPixRecebedor r;
    // Outer blanks go and accents are dropped before the cut at 25 characters, which falls inside
    // "Conceicao". The city is cut at 15 in the same way.
    r.setNome(u"  Frigorífico Ação Conceição do Araguaia Ltda  "_s);  // 40+ characters
    EXPECT_EQ(r.Nome(), u"Frigorifico Acao Conceica"_s);
    r.setCidade(u"São José dos Pinhais"_s);  // 20
    EXPECT_EQ(r.Cidade(), u"Sao Jose dos Pi"_s);
    // Control characters vanish without leaving a space, so the two words run together.
    r.setNome(u"Kol\tva\r\nLtda\u0007"_s);
    EXPECT_EQ(r.Nome(), u"KolvaLtda"_s);
    // The euro sign has no plain letter to fall back on and becomes a space, which makes three in
    // a row with its neighbours.
    r.setNome(u"Preço € 10"_s);
    EXPECT_EQ(r.Nome(), u"Preco   10"_s);
    r.setCEP(u"80.010-000"_s);
    EXPECT_EQ(r.CEP(), u"80010000"_s);

    r.setUF(u" PR "_s);
    EXPECT_EQ(r.UF(), u"PR"_s);
    // A refused state must leave the earlier value in place, as the next check confirms.
    EXPECT_THROW(r.setUF(u"XX"_s), ECbxPixException);
    EXPECT_EQ(r.UF(), u"PR"_s);

    // Zero is accepted although the message names only 0100-9999; 99 and 10000 are the closest
    // values outside the range.
    for (int mcc : {0, 100, 9999})
        EXPECT_NO_THROW(r.setCodCategoriaComerciante(mcc)) << mcc;
    for (int mcc : {99, 10000, -1}) {
        try {
            r.setCodCategoriaComerciante(mcc);
            ADD_FAILURE() << mcc;
        } catch (const ECbxPixException &e) {
            EXPECT_EQ(e.mensagem(), u"MCC fora da Faixa, 0100-9999"_s);
        }
    }
    r.setCodCategoriaComerciante(5812);
    // The fields are filled by position: name, city, postal code, category, amount. A change in
    // their order in DadosBrCode has to be followed here.
    DadosBrCode d{r.Nome(), u"X"_s, QString(), r.CodCategoriaComerciante(), Currency()};
    EXPECT_EQ(campos(MontarBrCodeDinamico(d, u"a.b/c"_s)).value(u"52"_s), u"5812"_s);
}

TEST(BrCode, MensagensDoClienteUmaPorLinha)
{
    TPixCDLoc cliente;
    // The problems are gathered and reported together, in the order name, city, key, each line
    // ending in CR LF. A missing key and a malformed one have different texts.
    const struct {
        QString nome, cidade, chave, mensagem;
    } casos[] = {
        {u""_s, u""_s, u"pix@kolva.com.br"_s, u"Nome do Recebedor não informado\r\nCidade do Recebedor não informada\r\n"_s},
        {u"Kolva"_s, u""_s, u""_s, u"Cidade do Recebedor não informada\r\nChave Pix não informada\r\n"_s},
        {u"Kolva"_s, u"Curitiba"_s, u"chave-ruim"_s, u"Chave Pix inválida\r\n"_s},
    };
    for (const auto &c : casos) {
        // One client serves all the cases, so name and city are set each time to keep values from
        // the previous case out.
        cliente.Recebedor.setNome(c.nome);
        cliente.Recebedor.setCidade(c.cidade);
        try {
            cliente.GerarQRCodeEstatico(c.chave, Currency(), QString(), QString());
            ADD_FAILURE() << c.mensagem.toStdString();
        } catch (const ECbxPixException &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
    }
    // The dynamic code checks name and city only.
    cliente.Recebedor.setNome(u"Kolva"_s);
    cliente.Recebedor.setCidade(u"Curitiba"_s);
    // "000201" is the opening field: id 00, length 02, value 01.
    EXPECT_TRUE(cliente.GerarQRCodeDinamico(u"https://a.b/c"_s, QString(), Currency()).startsWith(u"000201"_s));
    // Without a provider the static code that takes the provider's key refuses.
    try {
        // This overload starts with the amount and has no key parameter, unlike the one called in
        // the loop above.
        cliente.GerarQRCodeEstatico(Currency(), QString(), QString());
        ADD_FAILURE();
    } catch (const ECbxPixException &e) {
        EXPECT_EQ(e.mensagem(), u"Componente CbxPSP não atribuido"_s);
    }
}

} // namespace
