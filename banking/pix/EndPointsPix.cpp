/*
 * Turns charge and location operations into HTTP requests through a shared TPixCDPSP and keeps the
 * answers in the end point objects. The caller fills a request member, calls an operation, and
 * reads the answer member on true or Problema on false. Charge operations that name an id go
 * through EnviarCobranca, which checks it before Enviar does the exchange. A success code with an
 * unreadable body is raised as an exception instead of returning false, so callers need to handle
 * both.
 */
#include "banking/pix/EndPointsPix.h"

#include "banking/pix/PixCDPSP.h"
#include "banking/pix/PixErros.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace kolva::banking {

bool TxIdValido(const QString &txId)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{26,35}$"));
    return re.match(txId).hasMatch();
}

bool IdLocationValido(const QString &id)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,19}$"));
    return re.match(id).hasMatch();
}

// The 32 characters fall within the 26 to 35 that TxIdValido accepts. They come from the operating
// system's generator, and nothing here compares the id with earlier ones.
QString GerarTxId()
{
    static const char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    // The upper bound of bounded is exclusive, and the 1 taken off sizeof leaves out the closing
    // null: indexes run from 0 to 61.
    for (int i = 0; i < 32; ++i)
        s += QChar::fromLatin1(alfabeto[QRandomGenerator::system()->bounded(int(sizeof alfabeto - 1))]);
    return s;
}

namespace {

// Text that is no JSON object would give an empty object here; the callers use it after Enviar has
// returned true, when the answer is known to be an object.
QJsonObject lerObjeto(const QByteArray &resposta)
{
    return QJsonDocument::fromJson(resposta).object();
}

QByteArray comoTexto(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// The end point keeps a plain pointer and does not delete it, so the PSP must outlive it. Refusing
// null here is what lets the other methods use m_psp without a test.
TCbxPixEndPoint::TCbxPixEndPoint(TPixCDPSP *psp, const QString &endPoint) : EndPoint(endPoint), m_psp(psp)
{
    if (!psp)
        throw ECbxPixException(QStringLiteral("Componente CbxPSP não atribuido"));
}

// The parts of the request are set on the PSP's own HTTP state, so two end points on one PSP must
// not have requests under way at the same time. Problema is filled when the exchange fails or the
// code differs from the expected one: a 200 where 201 is expected counts as an error.
bool TCbxPixEndPoint::Enviar(const QByteArray &metodo, const QStringList &caminho, const QByteArray &corpo,
                             int esperado, QByteArray &resposta, int revisao)
{
    m_psp->PrepararHTTP();
    if (revisao > 0)
        m_psp->ParametrosConsulta().Add(QStringLiteral("revisao"), QString::number(revisao));
    // The test is for null, not for empty: a GET passes QByteArray() and sets no body or MIME
    // type.
    if (!corpo.isNull()) {
        // PrepararCorpo works on a copy, and what it leaves there is what gets sent; the caller's
        // body stays as it was.
        QByteArray c = corpo;
        m_psp->PrepararCorpo(metodo, EndPoint, c);
        m_psp->Http().corpo = c;
        m_psp->Http().tipoMime = "application/json";
    }
    m_psp->ParametrosCaminho() = caminho;
    int codigo = 0;
    const bool transmitido = m_psp->AcessarEndPoint(metodo, EndPoint, resposta, codigo);
    if (transmitido && codigo == esperado) {
        // A success whose body cannot be read is no success: nothing of it
        // (a location, a payload) may be taken for the bank's answer.
        QJsonParseError erro{};
        if (!QJsonDocument::fromJson(resposta, &erro).isObject())
            m_psp->Levantar<ECbxPixException>(
                QStringLiteral("A resposta do banco a %1 %2 (HTTP %3) não pôde ser lida: não é um objeto JSON")
                    .arg(QString::fromLatin1(metodo), (QStringList{EndPoint} + caminho).join(u'/'))
                    .arg(codigo));
        return true;
    }
    m_psp->TratarRetornoComErro(codigo, resposta, Problema);
    return false;
}

// Returns false so that callers can end with "return Recusar(...)". A refusal made here reaches
// the caller through the same Problema as an error from the bank.
bool TCbxPixEndPoint::Recusar(const QString &detalhe)
{
    Problema.Clear();
    Problema.title = QStringLiteral("Parâmetro inválido");
    Problema.detail = detalhe;
    m_psp->RegistrarLog(detalhe, 1);
    return false;
}

bool TCbxPixEndPoint::EnviarCobranca(const char *operacao, const QByteArray &metodo, const QString &txId,
                                     const QByteArray &corpo, int esperado, TCbxPIXCobCompleta &destino, int revisao)
{
    m_psp->RegistrarLog(QStringLiteral("%1( %2 )").arg(QString::fromLatin1(operacao), txId), 2);
    // Cleared before the id is checked, so a refused id or a failed request leaves no earlier
    // charge that could pass for the new answer. The request members are separate objects and keep
    // their contents for another try.
    destino.Clear();
    Problema.Clear();
    if (!TxIdValido(txId))
        return Recusar(QStringLiteral("TxId inválido: %1").arg(txId));
    QByteArray resposta;
    const bool ok = Enviar(metodo, {txId}, corpo, esperado, resposta, revisao);
    if (ok)
        destino.Dados = lerObjeto(resposta);
    return ok;
}

// ---- /loc ----

TCbxPixEndPointLoc::TCbxPixEndPointLoc(TPixCDPSP *psp) : TCbxPixEndPoint(psp, QStringLiteral("/loc")) {}

void TCbxPixEndPointLoc::Clear()
{
    TCbxPixEndPoint::Clear();
    LocSolicitada.Clear();
    LocCompleta.Clear();
    CopiaECola.clear();
}

bool TCbxPixEndPointLoc::CriarLocation(const QString &txId)
{
    m_psp->RegistrarLog(QStringLiteral("CriarLocation( %1 )").arg(txId), 2);
    QByteArray corpo = comoTexto(LocSolicitada.Json()).trimmed();
    // An object with no fields is "{}" in compact form, and taking the braces away leaves nothing;
    // the minimal body then goes in its place. One filled field is enough to send the object as it
    // is.
    if (QByteArray(corpo).replace('{', "").replace('}', "").trimmed().isEmpty())
        corpo = R"({"tipoCob" : "cob"})";
    LocCompleta.Clear();
    CopiaECola.clear();
    Problema.Clear();
    QByteArray resposta;
    if (!Enviar("POST", {}, corpo, 201, resposta))
        return false;
    LocCompleta.LerJson(lerObjeto(resposta));
    TPixCDLoc *cliente = m_psp->CbxPixCD();
    // The payload is an extra: it needs a client with the receiver's name and city, and without
    // them the call still returns true with CopiaECola empty. The blank id and zero amount leave
    // just the location to be encoded.
    if (CopiaECola.isEmpty() && cliente && !LocCompleta.location.isEmpty() && !cliente->Recebedor.Nome().isEmpty() &&
        !cliente->Recebedor.Cidade().isEmpty()) {
        try {
            CopiaECola = cliente->GerarQRCodeDinamico(LocCompleta.location, QString(), Currency());
        } catch (const ECbxPixException &) {
            // the location stands without its payload
        }
    }
    return true;
}

bool TCbxPixEndPointLoc::ConsultarLocation(const QString &idLocation)
{
    if (idLocation.isEmpty())
        return false;
    m_psp->RegistrarLog(QStringLiteral("ConsultarLocation( %1 )").arg(idLocation), 2);
    // This empties LocSolicitada too, so a request prepared earlier must be filled again before
    // the next CriarLocation.
    Clear();
    if (!IdLocationValido(idLocation))
        return Recusar(QStringLiteral("Id de location inválido: %1").arg(idLocation));
    QByteArray resposta;
    if (!Enviar("GET", {idLocation}, QByteArray(), 200, resposta))
        return false;
    LocCompleta.LerJson(lerObjeto(resposta));
    return true;
}

// ---- /cob ----

TCbxPixEndPointCob::TCbxPixEndPointCob(TPixCDPSP *psp) : TCbxPixEndPoint(psp, QStringLiteral("/cob")) {}

void TCbxPixEndPointCob::Clear()
{
    TCbxPixEndPoint::Clear();
    CobSolicitada.Clear();
    CobRevisada.Clear();
    CobGerada.Clear();
    CobCompleta.Clear();
}

bool TCbxPixEndPointCob::CriarCobrancaImediata(const QString &txId)
{
    // This case cannot go through EnviarCobranca, whose id check would refuse an empty id.
    if (txId.isEmpty()) {  // the bank gives the id
        m_psp->RegistrarLog(QStringLiteral("CriarCobrancaImediata( )"), 2);
        CobGerada.Clear();
        QByteArray resposta;
        const bool ok = Enviar("POST", {}, comoTexto(CobSolicitada.Json()), 201, resposta);
        if (ok)
            CobGerada.Dados = lerObjeto(resposta);
        return ok;
    }
    return EnviarCobranca("CriarCobrancaImediata", "PUT", txId, comoTexto(CobSolicitada.Json()), 201, CobGerada);
}

bool TCbxPixEndPointCob::ConsultarCobrancaImediata(const QString &txId, int revisao)
{
    // The answer goes to CobCompleta, so a consultation leaves the result of the last creation or
    // revision in CobGerada.
    return EnviarCobranca("ConsultarCobrancaImediata", "GET", txId, QByteArray(), 200, CobCompleta, revisao);
}

bool TCbxPixEndPointCob::RevisarCobrancaImediata(const QString &txId)
{
    // The revised charge replaces the created one in CobGerada.
    return EnviarCobranca("RevisarCobrancaImediata", "PATCH", txId, comoTexto(CobRevisada.Json()), 200, CobGerada);
}

// ---- /cobv ----

TCbxPixEndPointCobV::TCbxPixEndPointCobV(TPixCDPSP *psp) : TCbxPixEndPoint(psp, QStringLiteral("/cobv")) {}

void TCbxPixEndPointCobV::Clear()
{
    TCbxPixEndPoint::Clear();
    CobVSolicitada.Clear();
    CobVRevisada.Clear();
    CobVGerada.Clear();
    CobVCompleta.Clear();
}

bool TCbxPixEndPointCobV::CriarCobranca(const QString &txId)
{
    // Unlike an immediate charge, one with a due date needs the caller's id: an empty txId is
    // refused before anything is sent.
    return EnviarCobranca("CriarCobranca", "PUT", txId, comoTexto(CobVSolicitada.Json()), 201, CobVGerada);
}

bool TCbxPixEndPointCobV::ConsultarCobranca(const QString &txId, int revisao)
{
    return EnviarCobranca("ConsultarCobranca", "GET", txId, QByteArray(), 200, CobVCompleta, revisao);
}

bool TCbxPixEndPointCobV::RevisarCobranca(const QString &txId)
{
    return EnviarCobranca("RevisarCobranca", "PATCH", txId, comoTexto(CobVRevisada.Json()), 200, CobVGerada);
}

} // namespace kolva::banking
