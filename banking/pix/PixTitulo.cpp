/*
 * Creates, cancels and looks up PIX charges and locations for a slip and leaves the outcome in
 * t.QRCodePix. Unless EmissaoQrCode.Gerar is 1, an entry point contacts nobody. Otherwise it
 * copies the settings into a TConfiguracaoPix and a TCobranca and passes them to a routine, which
 * builds its own ClientePix when the bank is needed. The copies must be taken before TXID is
 * cleared, because the routines still read the old id. A refusal by the bank comes back as text or
 * only reaches the log; exceptions leave the Gerar functions, while the two lookups turn them into
 * text.
 */
#include "banking/pix/PixTitulo.h"

#include "banking/pix/BrCode.h"
#include "banking/pix/EndPointsPix.h"
#include "banking/pix/PixCDPSPItau.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace kolva::banking {
namespace {

// Copies of the slip's PIX settings that the routines read.
struct TConfiguracaoPix {
    QString ChavePIX, RecebedorNome, RecebedorCEP, RecebedorCidade, RecebedorUF;
    int Ambiente = 0;
    int TimeOut = 0;
    double CodigoBanco = 0;
    QString ClientID, ClientSecret, ArqChavePrivada, ArqCertificado;
};

struct TCobranca {
    QString CompradorDocumento, CompradorNome;
    DataHora Vencimento;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    QString QR_TXID, QR_IDLOCATION, QR_LOCATION;
};

// An empty QrCode is how a routine says it has no payload; CriaCobrancaImediataPix then makes a
// new charge.
struct TDadosQrCode {
    QString idLocation, Location, QrCode, IdTX;
};

// The list is positional and has to follow the declaration order of TConfiguracaoPix: swapping two
// neighbouring strings would still compile and put, say, the city in the state field.
TConfiguracaoPix configuracaoDe(const TEmissaoQrCode &e)
{
    return {e.ChavePIX, e.RecebedorNome, e.RecebedorCEP, e.RecebedorCidade, e.RecebedorUF, e.Ambiente, e.TimeOut,
            e.CodigoBanco, e.ClientID, e.ClientSecret, e.ArqChavePrivada, e.ArqCertificado};
}

TCobranca cobrancaDe(const TEmissaoQrCode &e)
{
    TCobranca c;
    c.CompradorDocumento = e.CompradorDocumento;
    c.CompradorNome = e.CompradorNome;
    c.Vencimento = e.Vencimento;
    c.DiasPagarAposVenc = e.DiasPagarAposVenc;
    c.ValorOriginal = e.ValorOriginal;
    c.MultaModaliade = e.MultaModaliade;
    c.MultaValorPerc = e.MultaValorPerc;
    c.JurosModaliade = e.JurosModaliade;
    c.JurosValorPerc = e.JurosValorPerc;
    c.DescontoModaliade = e.DescontoModaliade;
    c.DescontoValorPerc = e.DescontoValorPerc;
    c.TempoExpiracao = e.TempoExpiracao;
    c.AlterarValor = e.AlterarValor;
    c.QR_TXID = e.TXID;
    c.QR_IDLOCATION = e.idLocation;
    c.QR_LOCATION = e.Location;
    return c;
}

// Real value times 10,000, rounded to the nearest, halves to even.
Currency moeda(double valor)
{
    // 12.34 becomes raw 123400. Rounding, not a bare cast, absorbs the small binary error of the
    // product, which truncation could turn into one unit less. Percentages go through here too:
    // 2.5 becomes 25000.
    return Currency::fromRaw(static_cast<int64_t>(std::nearbyint(valor * 10000.0)));
}

// The client and the provider of one operation.
struct ClientePix {
    // The address of psp is handed to cliente, so a ClientePix must stay where it was built: a
    // copy or move would leave the pointer on the old psp.
    TPixCDLoc cliente;
    TPixCDPSPItau psp;
    // Stays false for a bank code other than 341; the routines test it before they use psp.
    bool configurado = false;

    ClientePix(const TConfiguracaoPix &c, const ConfiguracaoEstacaoPix &estacao) : psp(estacao.itau)
    {
        cliente.ArqLOG = estacao.arquivoLog;
        cliente.NivelLog = estacao.nivelLog;
        cliente.Recebedor.setNome(c.RecebedorNome);
        cliente.Recebedor.setCEP(c.RecebedorCEP);
        cliente.Recebedor.setCidade(c.RecebedorCidade);
        cliente.Recebedor.setUF(c.RecebedorUF);
        if (c.CodigoBanco == 341) {
            cliente.setPSP(&psp);
            psp.setChavePIX(c.ChavePIX);
            psp.setClientID(c.ClientID);
            psp.setClientSecret(c.ClientSecret);
            psp.setArquivoChavePrivada(c.ArqChavePrivada);
            psp.setArquivoCertificado(c.ArqCertificado);
            if (!estacao.pfx.isEmpty())
                psp.setArquivoPFX(estacao.pfx);
            if (!estacao.senhaPfx.isEmpty())
                psp.setSenhaPFX(estacao.senhaPfx);
            psp.ArquivoCA = estacao.arquivoCA;
            configurado = true;
        }
        cliente.Ambiente = c.Ambiente == 1   ? TCbxPixCDAmbienteLoc::ambProducao
                           : c.Ambiente == 2 ? TCbxPixCDAmbienteLoc::ambPreProducao
                                             : TCbxPixCDAmbienteLoc::ambTeste;
        cliente.TimeOut = c.TimeOut;
    }

    // A failed answer, in words, into the log.
    QString registrarFalha(const QString &operacao, const TCbxPIXProblema &p)
    {
        // With all parts present the text reads "Cobrança imediata falhou: HTTP 400 - title -
        // detail". Status 0, empty parts and a detail equal to the title are left out. It is also
        // returned, so that callers can pass it on in erro.
        QString texto = QStringLiteral("%1 falhou").arg(operacao);
        if (p.status != 0)
            texto += QStringLiteral(": HTTP %1").arg(p.status);
        if (!p.title.isEmpty())
            texto += QStringLiteral(" - ") + p.title;
        if (!p.detail.isEmpty() && p.detail != p.title)
            texto += QStringLiteral(" - ") + p.detail;
        cliente.RegistrarLog(texto, 1);
        return texto;
    }
};

// A blank name means a charge without a debtor, and the document is then ignored. With a name the
// document is required and cut down to its digits: up to 11 go to cpf, more go to cnpj, so a
// punctuated CPF of 14 characters still counts as 11.
void preencherDevedor(TCbxPIXDevedor &devedor, const TCobranca &c)
{
    const QString nome = c.CompradorNome.trimmed();
    if (nome.isEmpty())
        return;
    devedor.nome = nome;
    QString doc = c.CompradorDocumento;
    doc.removeIf([](QChar ch) { return ch < u'0' || ch > u'9'; });
    if (doc.isEmpty())
        throw ECbxPixException(
            QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
    if (doc.size() <= 11)
        devedor.cpf = doc;
    else
        devedor.cnpj = doc;
}

QString locationDa(const QJsonObject &cob)
{
    const QString l = cob.value(QStringLiteral("location")).toString();
    return l.isEmpty() ? cob.value(QStringLiteral("loc")).toObject().value(QStringLiteral("location")).toString() : l;
}

QString idLocationDa(const QJsonObject &cob)
{
    const QJsonValue id = cob.value(QStringLiteral("loc")).toObject().value(QStringLiteral("id"));
    if (id.isString())
        return id.toString();
    // Formatted as an integer, since a double printed with the default six digits would turn
    // 1234567 into 1.23457e+06.
    return id.isDouble() ? QString::number(id.toInteger()) : QString();
}

// What a created charge yields. An answer without its location, or with a
// payload whose CRC is wrong, would print a QR code nobody can pay: refused.
TDadosQrCode resultadoCriado(ClientePix &p, const QJsonObject &cob, const QString &txId)
{
    TDadosQrCode r;
    r.QrCode = cob.value(QStringLiteral("pixCopiaECola")).toString().trimmed();
    r.Location = locationDa(cob).trimmed();
    r.idLocation = idLocationDa(cob);
    r.IdTX = txId;
    if (r.Location.isEmpty())
        p.psp.Levantar<ECbxPixException>(
            QStringLiteral("O banco respondeu à cobrança %1 sem a location; nenhum QR Code foi gerado").arg(txId));
    // The bank's own payload is optional: one that is present must pass the CRC, and an absent one
    // is built from the location below.
    if (!r.QrCode.isEmpty() && !CrcBrCodeValido(r.QrCode))
        p.psp.Levantar<ECbxPixException>(
            QStringLiteral("O copia e cola PIX que o banco devolveu para a cobrança %1 tem o CRC errado; "
                           "nenhum QR Code foi gerado")
                .arg(txId));
    if (r.QrCode.isEmpty())
        r.QrCode = p.cliente.GerarQRCodeDinamico(r.Location, QString(), Currency());
    return r;
}

// Rebuilds the code of a charge that is still active from the values stored in the slip. If the id
// or location is missing, or building raises a PIX error, QrCode stays empty and the caller
// creates a new charge.
TDadosQrCode MontaQrCodeCobrancaAtiva(ClientePix &p, const TCobranca &c)
{
    TDadosQrCode r;
    if (c.QR_TXID.isEmpty() || c.QR_LOCATION.isEmpty())
        return r;
    r.Location = c.QR_LOCATION;
    r.idLocation = c.QR_IDLOCATION;
    r.IdTX = c.QR_TXID;
    try {
        r.QrCode = p.cliente.GerarQRCodeDinamico(c.QR_LOCATION, c.QR_TXID, Currency());
    } catch (const ECbxPixException &) {
        r.QrCode.clear();
    }
    return r;
}

TDadosQrCode CriaCobrancaImediataPix(const TConfiguracaoPix &cfg, const TCobranca &c,
                                     const ConfiguracaoEstacaoPix &estacao, QString &erro)
{
    ClientePix p(cfg, estacao);
    if (!p.configurado)
        return {};
    TCbxPixEndPointCob &ep = p.psp.epCob();
    ep.Clear();
    TCbxPIXCobSolicitada &s = ep.CobSolicitada;
    s.chave = p.psp.ChavePIX();
    s.expiracao = c.TempoExpiracao;
    s.solicitacaoPagador.clear();
    preencherDevedor(s.devedor, c);
    s.original = moeda(c.ValorOriginal);
    s.alterarValor = c.AlterarValor;

    TDadosQrCode r;
    // Reusing an active charge avoids a second one for the same slip. A failed lookup is not
    // reported here; it just leads to a new charge.
    if (!c.QR_TXID.isEmpty() && ep.ConsultarCobrancaImediata(c.QR_TXID, 0) &&
        ep.CobCompleta.Status() == TCbxPIXStatusCobranca::stcATIVA)
        r = MontaQrCodeCobrancaAtiva(p, c);
    if (r.QrCode.isEmpty()) {
        // Drops the location and ids of the old charge, so a failed creation returns an empty
        // result rather than stale data beside the error.
        r = TDadosQrCode();
        const QString txId = GerarTxId();
        if (ep.CriarCobrancaImediata(txId))
            r = resultadoCriado(p, ep.CobGerada.Dados, txId);
        else
            erro = p.registrarFalha(QStringLiteral("Cobrança imediata"), ep.Problema);
    }
    return r;
}

TDadosQrCode CriaCobrancaPix(const TConfiguracaoPix &cfg, const TCobranca &c, const ConfiguracaoEstacaoPix &estacao,
                             QString &erro)
{
    ClientePix p(cfg, estacao);
    if (!p.configurado)
        return {};
    TCbxPixEndPointCobV &ep = p.psp.epCobV();
    ep.Clear();
    TCbxPIXCobVSolicitada &s = ep.CobVSolicitada;
    s.chave = p.psp.ChavePIX();
    s.dataDeVencimento = c.Vencimento.data();
    s.validadeAposVencimento = c.DiasPagarAposVenc;
    preencherDevedor(s.devedor, c);
    s.original = moeda(c.ValorOriginal);
    s.multa = {c.MultaModaliade, moeda(c.MultaValorPerc)};
    s.juros = {c.JurosModaliade, moeda(c.JurosValorPerc)};
    s.desconto.modalidade = c.DescontoModaliade;
    // Types 1 and 2 hold until a date, so they go as one dated entry that ends on the due date:
    // type 2 with 5.0 gives the due date and raw 50000. Other types carry only a value.
    if (c.DescontoModaliade == 1 || c.DescontoModaliade == 2)
        s.descontoDataFixa.append({c.Vencimento.data(), moeda(c.DescontoValorPerc)});
    else
        s.desconto.valorPerc = moeda(c.DescontoValorPerc);
    const QString txId = GerarTxId();
    if (!ep.CriarCobranca(txId)) {
        erro = p.registrarFalha(QStringLiteral("Cobrança com vencimento"), ep.Problema);
        return {};
    }
    return resultadoCriado(p, ep.CobVGerada.Dados, txId);
}

// True when the charge was removed or there was none to remove; false when the bank has no
// provider here or refuses. Removal is a revision that, after Clear, sets nothing but the status.
bool CancelaCobrancaPix(const TConfiguracaoPix &cfg, const TCobranca &c, const ConfiguracaoEstacaoPix &estacao)
{
    if (c.QR_TXID.isEmpty())
        return true;
    ClientePix p(cfg, estacao);
    if (!p.configurado)
        return false;
    TCbxPixEndPointCobV &ep = p.psp.epCobV();
    ep.Clear();
    ep.CobVRevisada.status = TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    if (ep.RevisarCobranca(c.QR_TXID))
        return true;
    p.registrarFalha(QStringLiteral("Remoção da cobrança %1").arg(c.QR_TXID), ep.Problema);
    return false;
}

// Fills the payment record from the consulted charge; the error text of a
// failed consultation goes to `erro`.
bool ConsultaCobrancaImediataPix(const TConfiguracaoPix &cfg, const TCobranca &c, TPagamentoPix &pagamento,
                                 TCbxPIXCobCompleta &copia, QString &erro, const ConfiguracaoEstacaoPix &estacao)
{
    if (c.QR_TXID.isEmpty())
        return true;
    ClientePix p(cfg, estacao);
    if (!p.configurado)
        return false;
    TCbxPixEndPointCob &ep = p.psp.epCob();
    const bool ok = ep.ConsultarCobrancaImediata(c.QR_TXID, 0);
    if (!ok)
        erro = p.registrarFalha(QStringLiteral("Consulta da cobrança %1").arg(c.QR_TXID), ep.Problema);
    // A failed lookup does not stop here: status, JSON and copia are still filled from whatever
    // CobCompleta holds, and the return value tells the caller about the failure.
    const TCbxPIXCobCompleta &cob = ep.CobCompleta;
    // Reset first, so that an unpaid charge cannot keep the value or id of an earlier lookup.
    pagamento.Valor = 0;
    pagamento.endToEndId.clear();
    pagamento.Status = cob.Status();
    pagamento.Retorno = cob.AsJSON().toUtf8();
    const QJsonArray pix = cob.Dados.value(QStringLiteral("pix")).toArray();
    if (pagamento.Status == TCbxPIXStatusCobranca::stcCONCLUIDA && !pix.isEmpty()) {
        const QJsonObject primeiro = pix.first().toObject();
        try {
            // "12.34" becomes raw 123400 and then 12.34 again. Text that cannot be parsed gives 0,
            // with the concluded status kept.
            pagamento.Valor = double(Currency::fromDecimalString(primeiro.value(QStringLiteral("valor")).toString())
                                         .raw()) /
                              10000.0;
        } catch (const std::exception &) {
            pagamento.Valor = 0;
        }
        pagamento.endToEndId = primeiro.value(QStringLiteral("endToEndId")).toString();
        // The bank's time is converted to the local zone: 12:00Z reads 09:00 at UTC-3. An
        // unreadable one gives a default DataHora.
        const QDateTime horario =
            QDateTime::fromString(primeiro.value(QStringLiteral("horario")).toString(), Qt::ISODateWithMs);
        pagamento.DataHora = horario.isValid() ? DataHora(horario.toLocalTime()) : DataHora();
    }
    copia = cob;
    return ok;
}

TDadosQrCode CriaLocationPix(const TConfiguracaoPix &cfg, const ConfiguracaoEstacaoPix &estacao)
{
    ClientePix p(cfg, estacao);
    if (!p.configurado)
        return {};
    TCbxPixEndPointLoc &ep = p.psp.epLoc();
    ep.Clear();
    // A refusal is only logged: this routine has no erro parameter, so the caller sees an empty
    // result.
    if (!ep.CriarLocation(GerarTxId())) {
        p.registrarFalha(QStringLiteral("Criação de location"), ep.Problema);
        return {};
    }
    if (ep.LocCompleta.location.trimmed().isEmpty())
        p.psp.Levantar<ECbxPixException>(QStringLiteral(
            "O banco respondeu à criação da location %1 sem a URL; nenhum QR Code foi gerado").arg(ep.LocCompleta.id));
    TDadosQrCode r;
    r.QrCode = ep.CopiaECola.trimmed();
    if (r.QrCode.isEmpty())
        r.QrCode = p.cliente.GerarQRCodeDinamico(ep.LocCompleta.location, QString(), Currency());
    r.idLocation = QString::number(ep.LocCompleta.id);
    r.Location = ep.LocCompleta.location;
    r.IdTX = ep.LocCompleta.txId;
    return r;
}

TDadosQrCode ConsultaLocationPix(const TConfiguracaoPix &cfg, const TCobranca &c, QString &erro,
                                 const ConfiguracaoEstacaoPix &estacao)
{
    ClientePix p(cfg, estacao);
    if (!p.configurado)
        return {};
    TCbxPixEndPointLoc &ep = p.psp.epLoc();
    ep.Clear();
    if (!ep.ConsultarLocation(c.QR_IDLOCATION)) {
        erro = p.registrarFalha(QStringLiteral("Consulta da location %1").arg(c.QR_IDLOCATION), ep.Problema);
        return {};
    }
    TDadosQrCode r;
    r.QrCode = p.cliente.GerarQRCodeDinamico(ep.LocCompleta.location, QString(), Currency());
    r.idLocation = QString::number(ep.LocCompleta.id);
    r.Location = ep.LocCompleta.location;
    r.IdTX = ep.LocCompleta.txId;
    return r;
}

// Works offline: no ClientePix is built, so the bank code plays no part, and the payload comes
// from the receiver's data and the stored location. If the location or its id is missing, the
// result is empty.
TDadosQrCode MontaQrCodeLocation(const TConfiguracaoPix &cfg, const TCobranca &c)
{
    TDadosQrCode r;
    if (c.QR_IDLOCATION.isEmpty() || c.QR_LOCATION.isEmpty())
        return r;
    r.Location = c.QR_LOCATION;
    r.idLocation = c.QR_IDLOCATION;
    r.IdTX = c.QR_TXID;
    DadosBrCode d;
    d.nome = cfg.RecebedorNome;
    d.cidade = cfg.RecebedorCidade;
    d.cep = cfg.RecebedorCEP;
    r.QrCode = MontarBrCodeDinamico(d, c.QR_LOCATION);
    return r;
}

// Overwrites the four fields even with empty values, so an empty result also clears the old id and
// location.
void copiar(TQrCodePIX &destino, const TDadosQrCode &r)
{
    destino.idLocation = r.idLocation;
    destino.Location = r.Location;
    destino.QrCode = r.QrCode;
    destino.IdTX = r.IdTX;
}

QString mensagemDe(const std::exception &e)
{
    if (const auto *c = dynamic_cast<const ErroCobranca *>(&e))
        return c->mensagem();
    return QString::fromUtf8(e.what());
}

// " 12 " passes; empty text, "0", "-3", letters and numbers too large for 64 bits do not.
bool idLocationPositivo(const QString &id)
{
    bool ok = false;
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return ok && n > 0;
}

} // namespace

// Returns the bank's refusal as text, or empty text when there was none. The id of the charge ends
// up in t.QRCodePix.IdTX, while EmissaoQrCode.TXID is left empty.
QString GerarCobrancaImediataPix(TslTitulo &t, const ConfiguracaoEstacaoPix &estacao)
{
    if (t.EmissaoQrCode.Gerar != 1) {
        t.QRCodePix = TQrCodePIX();
        return QString();
    }
    const TConfiguracaoPix cfg = configuracaoDe(t.EmissaoQrCode);
    const TCobranca c = cobrancaDe(t.EmissaoQrCode);
    // Cleared before the exchange, so an exception leaves no old code to print.
    t.QRCodePix.QrCode.clear();
    t.EmissaoQrCode.TXID.clear();
    QString erro;
    copiar(t.QRCodePix, CriaCobrancaImediataPix(cfg, c, estacao, erro));
    return erro;
}

QString GerarCobrancaPix(TslTitulo &t, const ConfiguracaoEstacaoPix &estacao)
{
    if (t.EmissaoQrCode.Gerar != 1) {
        t.QRCodePix = TQrCodePIX();
        return QString();
    }
    const TConfiguracaoPix cfg = configuracaoDe(t.EmissaoQrCode);
    const TCobranca c = cobrancaDe(t.EmissaoQrCode);
    if (!t.EmissaoQrCode.TXID.isEmpty()) {
        try {
            // Removal comes first, so that the slip does not end up with two payable charges.
            CancelaCobrancaPix(cfg, c, estacao);
        } catch (const std::exception &) {
            // the new charge goes ahead whatever became of the old one
        }
    }
    t.EmissaoQrCode.TXID.clear();
    QString erro;
    copiar(t.QRCodePix, CriaCobrancaPix(cfg, c, estacao, erro));
    return erro;
}

// With no location id it asks the bank for a new location; with one it rebuilds the code from the
// stored data and contacts nobody.
void GerarLocationPix(TslTitulo &t, const ConfiguracaoEstacaoPix &estacao)
{
    if (t.EmissaoQrCode.Gerar != 1) {
        t.QRCodePix = TQrCodePIX();
        return;
    }
    const TConfiguracaoPix cfg = configuracaoDe(t.EmissaoQrCode);
    const TCobranca c = cobrancaDe(t.EmissaoQrCode);
    // Set up front so that the id survives when the rebuilt result brings none; that is why the
    // fields below are assigned one by one. The creation branch overwrites it through copiar.
    t.QRCodePix.IdTX = t.EmissaoQrCode.TXID;
    if (t.EmissaoQrCode.idLocation.trimmed().isEmpty()) {
        t.EmissaoQrCode.TXID.clear();
        copiar(t.QRCodePix, CriaLocationPix(cfg, estacao));
        return;
    }
    const TDadosQrCode r = MontaQrCodeLocation(cfg, c);
    t.QRCodePix.QrCode = r.QrCode;
    t.QRCodePix.idLocation = r.idLocation;
    t.QRCodePix.Location = r.Location;
    if (!r.IdTX.trimmed().isEmpty())
        t.QRCodePix.IdTX = r.IdTX;
}

// A failed lookup does not raise: its text is returned instead. A location id that is not a
// positive number only clears the code and gives no error.
QString ConsultarLocation(TslTitulo &t, const ConfiguracaoEstacaoPix &estacao)
{
    if (t.EmissaoQrCode.Gerar != 1)
        return QString();
    QString erro;
    try {
        t.QRCodePix.QrCode.clear();
        if (idLocationPositivo(t.EmissaoQrCode.idLocation)) {
            const TConfiguracaoPix cfg = configuracaoDe(t.EmissaoQrCode);
            const TCobranca c = cobrancaDe(t.EmissaoQrCode);
            t.EmissaoQrCode.TXID.clear();
            copiar(t.QRCodePix, ConsultaLocationPix(cfg, c, erro, estacao));
        }
    } catch (const std::exception &e) {
        erro = mensagemDe(e);
    }
    return erro;
}

// Works in two steps: the location lookup yields the charge id, and the charge lookup then yields
// the payment. The result is never null; on a failure Erro has the text and the other fields keep
// what was filled so far.
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TslTitulo &t, const ConfiguracaoEstacaoPix &estacao)
{
    auto resultado = std::make_unique<TConsultaImediata>();
    if (t.EmissaoQrCode.Gerar != 1)
        return resultado;
    try {
        t.QRCodePix.QrCode.clear();
        QString idTxConsultado;
        // Without a valid location id, the IdTX already in t.QRCodePix is used for the second
        // step.
        if (idLocationPositivo(t.EmissaoQrCode.idLocation)) {
            const TConfiguracaoPix cfg = configuracaoDe(t.EmissaoQrCode);
            const TCobranca c = cobrancaDe(t.EmissaoQrCode);
            t.EmissaoQrCode.TXID.clear();
            const TDadosQrCode r = ConsultaLocationPix(cfg, c, resultado->Erro, estacao);
            copiar(t.QRCodePix, r);
            idTxConsultado = r.IdTX;
        }
        resultado->QrCodePIX = t.QRCodePix;
        resultado->ConsultaJson = idTxConsultado;
        // A failed location lookup blanks IdTX through copiar, so this step is skipped and Erro
        // keeps the location's message.
        if (!t.QRCodePix.IdTX.isEmpty()) {
            // Written to the slip before the copies are taken, since cobrancaDe reads QR_TXID from
            // it.
            t.EmissaoQrCode.TXID = t.QRCodePix.IdTX;
            const TConfiguracaoPix cfg = configuracaoDe(t.EmissaoQrCode);
            const TCobranca c = cobrancaDe(t.EmissaoQrCode);
            QString erro;
            ConsultaCobrancaImediataPix(cfg, c, resultado->DadosPagamento, resultado->CobCompleta, erro, estacao);
            if (!erro.isEmpty())
                resultado->Erro = erro;
            resultado->RetornoJson = resultado->CobCompleta.AsJSON();
        }
    } catch (const std::exception &e) {
        resultado->Erro = mensagemDe(e);
    }
    return resultado;
}

} // namespace kolva::banking
