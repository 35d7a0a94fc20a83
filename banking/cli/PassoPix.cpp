/*
 * Fills the gaps in a slip's PIX settings, asks for its charge and turns the outcome into text to
 * print or an ErroCobranca. The slip is changed in place: completar writes to its EmissaoQrCode,
 * and the charge is then read back from its QRCodePix. A slip that asks for no charge, or is of
 * another bank, yields empty text.
 */
#include "banking/cli/PassoPix.h"

#include "banking/SlipErrors.h"
#include "banking/pix/PixTitulo.h"

namespace kolva::banking::cli {
namespace {

// The slip's own data where the PIX settings leave a gap.
void completar(TslTitulo &t, const ConfiguracaoEstacaoPix &estacao)
{
    TEmissaoQrCode &q = t.EmissaoQrCode;
    if (q.CodigoBanco == 0)
        q.CodigoBanco = t.Cedente.ContaBancaria.Banco.Codigo().toDouble();
    if (!q.Vencimento.definida())
        q.Vencimento = t.DataVencimento;
    if (q.ValorOriginal == 0)
        q.ValorOriginal = t.ValorDocumento.toDouble();
    // Name and document go together: a name given by the batch keeps the batch's document, even an
    // empty one, so two payers are never mixed.
    if (q.CompradorNome.isEmpty()) {
        q.CompradorNome = t.Sacado.Nome;
        q.CompradorDocumento = t.Sacado.NumeroCPFCGC;
    }
    if (q.ClientID.isEmpty())
        q.ClientID = estacao.clientId;
    if (q.ClientSecret.isEmpty())
        q.ClientSecret = estacao.clientSecret;
    if (q.ArqCertificado.isEmpty())
        q.ArqCertificado = estacao.certificado;
    if (q.ArqChavePrivada.isEmpty())
        q.ArqChavePrivada = estacao.chavePrivada;
    bool ok = false;
    // Unlike the fields above, this replaces what the batch gave: "2" over a batch's 1 leaves 2.
    // Unset or non-integer text changes nothing.
    const int ambiente = qEnvironmentVariable("KOLVA_PIX_AMBIENTE").toInt(&ok);
    if (ok)
        q.Ambiente = ambiente;
}

// Production needs the API and security hosts; the sandbox, the portal.
bool enderecoConfigurado(int ambiente, const EnderecosItau &e)
{
    return ambiente == 1 ? !e.apiPix.isEmpty() && !e.seguranca.isEmpty() : !e.portal.isEmpty();
}

} // namespace

bool pixConfigurado(const ConfiguracaoEstacaoPix &estacao)
{
    return !estacao.itau.apiPix.isEmpty() || !estacao.itau.seguranca.isEmpty() || !estacao.itau.portal.isEmpty();
}

QString executarPassoPix(TslTitulo &t, int indice, const ConfiguracaoEstacaoPix &estacao)
{
    if (t.EmissaoQrCode.Gerar != 1)
        return QString();
    // Comes before the two checks below, which read the bank code and environment it may fill in.
    completar(t, estacao);
    if (t.EmissaoQrCode.CodigoBanco != 341)
        return QString();
    // Returned as text, not thrown, so the rest of the batch goes on.
    if (!enderecoConfigurado(t.EmissaoQrCode.Ambiente, estacao.itau))
        return QStringLiteral("Título %1: PIX não gerado: endereço da API PIX do banco 341 não configurado"
                              " (KOLVA_PIX_ITAU_API, KOLVA_PIX_ITAU_SEGURANCA, KOLVA_PIX_ITAU_PORTAL)\n")
            .arg(indice + 1);
    const QString onde = QStringLiteral("título %1 (nosso número %2): ").arg(indice + 1).arg(t.NossoNumero);
    QString recusa;
    try {
        recusa = GerarCobrancaPix(t, estacao);
    } catch (const ErroCobranca &e) {
        throw ErroCobranca(onde + QStringLiteral("PIX: ") + e.mensagem());
    }
    // The QR code text decides success; recusa only adds the reason.
    if (t.QRCodePix.QrCode.isEmpty()) {
        QString mensagem = onde + QStringLiteral("o banco não criou a cobrança PIX");
        if (!recusa.isEmpty())
            mensagem += QStringLiteral(": ") + recusa;
        if (!estacao.arquivoLog.isEmpty())
            mensagem += QStringLiteral(" (detalhes em %1)").arg(estacao.arquivoLog);
        throw ErroCobranca(mensagem);
    }
    // The three texts go in one arg call, so a "%1" inside them is not substituted.
    return QStringLiteral("Título %1: cobrança PIX %2, location %3\nPIX copia e cola  : %4\n")
        .arg(indice + 1)
        .arg(t.QRCodePix.IdTX, t.QRCodePix.Location, t.QRCodePix.QrCode);
}

} // namespace kolva::banking::cli
