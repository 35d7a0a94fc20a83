#pragma once
// The PIX client: the receiver of the payments, the automation data, the
// proxy, the time-out, the API environment and the log; it builds static and
// dynamic BR Code payloads and talks to a bank through its linked provider.
#include "banking/pix/Recebedor.h"
#include "platform/rtl/Currency.h"

#include <QString>
#include <functional>

namespace kolva::banking {

// The time limit of an exchange with the bank when none is set (TimeOut 0).
inline constexpr int kTimeOutPadraoPixMs = 30000;

class TPixCDPSP;

enum class TCbxPixCDAmbienteLoc { ambTeste, ambProducao, ambPreProducao };

class TPixCDLoc {
public:
    TPixCDLoc() = default;
    ~TPixCDLoc();
    TPixCDLoc(const TPixCDLoc &) = delete;
    TPixCDLoc &operator=(const TPixCDLoc &) = delete;

    TCbxPixRecebedor Recebedor;
    TCbxPixDadosAutomacao DadosAutomacao;
    TCbxHttpProxy Proxy;
    int TimeOut = 90000;  // milliseconds for the HTTP exchange; 0: kTimeOutPadraoPixMs
    TCbxPixCDAmbienteLoc Ambiente = TCbxPixCDAmbienteLoc::ambTeste;
    QString ArqLOG;       // empty: no log file
    int NivelLog = 1;     // 1 to 4
    // Sees each log line first; setting Tratado keeps it out of the file.
    std::function<void(const QString &linha, bool &tratado)> QuandoGravarLog;

    TPixCDPSP *PSP() const { return m_psp; }
    // Links both ways; the previous provider is unlinked.
    void setPSP(TPixCDPSP *psp);

    void RegistrarLog(const QString &linha, int nivel) const;

    // Static payload with the provider's key; raises without a provider.
    QString GerarQRCodeEstatico(kolva::rtl::Currency valor, const QString &infoAdicional, const QString &txId);
    QString GerarQRCodeEstatico(const QString &chave, kolva::rtl::Currency valor, const QString &infoAdicional,
                                const QString &txId);
    // Dynamic payload for a location URL; the transaction id only goes to the log.
    QString GerarQRCodeDinamico(const QString &location, const QString &txId, kolva::rtl::Currency valor);

private:
    friend class TPixCDPSP;
    [[noreturn]] void levantar(const QString &mensagem) const;
    QString verificarRecebedor() const;
    TPixCDPSP *m_psp = nullptr;
};

} // namespace kolva::banking
