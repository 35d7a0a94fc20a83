#pragma once
// The end points of the PIX API the client uses: locations ("/loc"),
// immediate charges ("/cob") and charges with due date ("/cobv"). Each call
// returns True on the expected answer; otherwise `Problema` holds the bank's
// problem or the HTTP status, text and raw answer.
#include "banking/PixDados.h"
#include "banking/pix/SchemasPix.h"

#include <QString>

namespace kolva::banking {

class TPixCDPSP;

// Transaction ids are 26 to 35 letters and digits; location ids are digits.
bool TxIdValido(const QString &txId);
bool IdLocationValido(const QString &id);
// A new transaction id of 32 letters and digits.
QString GerarTxId();

class TCbxPixEndPoint {
public:
    TCbxPixEndPoint(TPixCDPSP *psp, const QString &endPoint);
    virtual ~TCbxPixEndPoint() = default;
    TCbxPIXProblema Problema;
    const QString EndPoint;
    virtual void Clear() { Problema.Clear(); }

protected:
    // One request to this end point; `caminho` are the path parameters,
    // `corpo` a JSON body (null: none), `revisao` above 0 goes on the
    // query. True on the expected code.
    bool Enviar(const QByteArray &metodo, const QStringList &caminho, const QByteArray &corpo, int esperado,
                QByteArray &resposta, int revisao = 0);
    // One request on a charge of this end point ("/cob/{txid}" and the
    // like): the id is checked, the answer goes to `destino`.
    bool EnviarCobranca(const char *operacao, const QByteArray &metodo, const QString &txId, const QByteArray &corpo,
                        int esperado, TCbxPIXCobCompleta &destino, int revisao = 0);
    // A refused id: nothing is sent, the problem says why.
    bool Recusar(const QString &detalhe);
    TPixCDPSP *m_psp;
};

class TCbxPixEndPointLoc : public TCbxPixEndPoint {
public:
    explicit TCbxPixEndPointLoc(TPixCDPSP *psp);
    TCbxPIXLocationCobSolicitada LocSolicitada;
    TCbxPIXLocationCompleta LocCompleta;
    QString CopiaECola;
    void Clear() override;
    // POST "/loc"; True on 201. The transaction id only goes to the log.
    bool CriarLocation(const QString &txId);
    // GET "/loc/{id}"; True on 200.
    bool ConsultarLocation(const QString &idLocation);
};

class TCbxPixEndPointCob : public TCbxPixEndPoint {
public:
    explicit TCbxPixEndPointCob(TPixCDPSP *psp);
    TCbxPIXCobSolicitada CobSolicitada;
    TCbxPIXCobRevisada CobRevisada;
    TCbxPIXCobCompleta CobGerada;    // answer of a creation or revision
    TCbxPIXCobCompleta CobCompleta;  // answer of a consultation
    void Clear() override;
    // PUT "/cob/{txid}" (POST "/cob" without an id); True on 201.
    bool CriarCobrancaImediata(const QString &txId);
    // GET "/cob/{txid}"; True on 200.
    bool ConsultarCobrancaImediata(const QString &txId, int revisao = 0);
    // PATCH "/cob/{txid}"; True on 200.
    bool RevisarCobrancaImediata(const QString &txId);
};

class TCbxPixEndPointCobV : public TCbxPixEndPoint {
public:
    explicit TCbxPixEndPointCobV(TPixCDPSP *psp);
    TCbxPIXCobVSolicitada CobVSolicitada;
    TCbxPIXCobRevisada CobVRevisada;
    TCbxPIXCobCompleta CobVGerada;
    TCbxPIXCobCompleta CobVCompleta;
    void Clear() override;
    // PUT "/cobv/{txid}"; True on 201.
    bool CriarCobranca(const QString &txId);
    // GET "/cobv/{txid}"; True on 200.
    bool ConsultarCobranca(const QString &txId, int revisao = 0);
    // PATCH "/cobv/{txid}"; True on 200.
    bool RevisarCobranca(const QString &txId);
};

} // namespace kolva::banking
