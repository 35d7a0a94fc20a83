/*
 * Checks the receiver's data and the key, builds static and dynamic payloads with the BrCode
 * functions, and logs the steps. The object and its PSP point at each other, and setPSP and the
 * destructor keep both ends in step. Log lines pass through RegistrarLog, which masks credentials
 * first, and refusals pass through levantar, which logs before it throws.
 */
#include "banking/pix/PixCDLoc.h"

#include "banking/pix/BrCode.h"
#include "banking/pix/LogPix.h"
#include "banking/pix/PixCDPSP.h"
#include "banking/pix/PixErros.h"

namespace kolva::banking {

TPixCDLoc::~TPixCDLoc()
{
    // Without this the PSP would keep a pointer to a destroyed client.
    if (m_psp)
        m_psp->m_cliente = nullptr;
}

void TPixCDLoc::setPSP(TPixCDPSP *psp)
{
    if (psp == m_psp)
        return;
    if (m_psp) {
        // Logged while m_psp still points at the old PSP, so that PSP still masks the line.
        RegistrarLog(QStringLiteral("Removendo PSP: %1, Nome: %2").arg(m_psp->NomeClasse(), m_psp->Name), 1);
        m_psp->m_cliente = nullptr;
    }
    // A PSP has one client at a time: taking it from another client clears that client's pointer,
    // or both would believe they own the link.
    if (psp && psp->m_cliente && psp->m_cliente != this)
        psp->m_cliente->m_psp = nullptr;
    m_psp = psp;
    if (psp) {
        psp->m_cliente = this;
        RegistrarLog(QStringLiteral("Atribuindo PSP: %1, Nome: %2").arg(psp->NomeClasse(), psp->Name), 1);
    } else {
        RegistrarLog(QStringLiteral("Atribuindo PSP: Nil"), 1);
    }
}

void TPixCDLoc::RegistrarLog(const QString &linha, int nivel) const
{
    const QString segura = m_psp ? m_psp->MascararSegredos(linha) : MascararCredenciais(linha);
    bool tratado = false;
    // The handler gets lines of any level, already masked. Setting `tratado` keeps the line out of
    // the file; otherwise NivelLog decides, so a level 2 line needs NivelLog 2 or more.
    if (QuandoGravarLog)
        QuandoGravarLog(segura, tratado);
    if (!tratado && NivelLog >= nivel && !ArqLOG.isEmpty())
        AnexarLinhaLog(ArqLOG, segura);
}

// Does not return: callers go on after it as if the check had passed.
void TPixCDLoc::levantar(const QString &mensagem) const
{
    RegistrarLog(QStringLiteral("ECbxPixException: ") + mensagem, 1);
    throw ECbxPixException(mensagem);
}

// Gathers the missing fields instead of stopping at the first, so one exception can name them
// together; empty means complete.
QString TPixCDLoc::verificarRecebedor() const
{
    QString erros;
    if (Recebedor.Nome().isEmpty())
        erros += QStringLiteral("Nome do Recebedor não informado\r\n");
    if (Recebedor.Cidade().isEmpty())
        erros += QStringLiteral("Cidade do Recebedor não informada\r\n");
    return erros;
}

namespace {

DadosBrCode dadosDo(const TCbxPixRecebedor &r, kolva::rtl::Currency valor)
{
    DadosBrCode d;
    d.nome = r.Nome();
    d.cidade = r.Cidade();
    d.cep = r.CEP();
    d.mcc = r.CodCategoriaComerciante();
    d.valor = valor;
    return d;
}

QString valorNoLog(kolva::rtl::Currency valor)
{
    return ValorPix(valor);
}

} // namespace

QString TPixCDLoc::GerarQRCodeEstatico(kolva::rtl::Currency valor, const QString &infoAdicional, const QString &txId)
{
    // The key comes from the PSP here; the overload that takes a key works without one.
    if (!m_psp)
        levantar(QStringLiteral("Componente CbxPSP não atribuido"));
    return GerarQRCodeEstatico(m_psp->ChavePIX(), valor, infoAdicional, txId);
}

QString TPixCDLoc::GerarQRCodeEstatico(const QString &chave, kolva::rtl::Currency valor,
                                       const QString &infoAdicional, const QString &txId)
{
    RegistrarLog(QStringLiteral("GerarQRCodeEstatico( %1, %2, %3, %4 )")
                     .arg(valorNoLog(valor), chave, infoAdicional, txId),
                 1);
    QString erros = verificarRecebedor();
    // A blank key is reported as missing and not also as invalid.
    if (chave.trimmed().isEmpty())
        erros += QStringLiteral("Chave Pix não informada\r\n");
    else if (DetectarTipoChave(chave) == TCbxPIXTipoChave::tchNenhuma)
        erros += QStringLiteral("Chave Pix inválida\r\n");
    if (!erros.isEmpty())
        levantar(erros);
    const QString payload = MontarBrCodeEstatico(dadosDo(Recebedor, valor), chave, infoAdicional, txId);
    RegistrarLog(QStringLiteral("   ") + payload, 1);
    return payload;
}

QString TPixCDLoc::GerarQRCodeDinamico(const QString &location, const QString &txId, kolva::rtl::Currency valor)
{
    QString linha = QStringLiteral("GerarQRCodeDinamico( ") + location;
    if (!txId.isEmpty())
        linha += QStringLiteral(", ") + txId;
    // A zero amount is left out of the log line, as it is from the payload.
    if (valor.raw() > 0)
        linha += QStringLiteral(", ") + valorNoLog(valor);
    RegistrarLog(linha + QStringLiteral(" )"), 1);
    if (const QString erros = verificarRecebedor(); !erros.isEmpty())
        levantar(erros);
    QString payload;
    try {
        payload = MontarBrCodeDinamico(dadosDo(Recebedor, valor), location);
    } catch (const ECbxPixException &e) {
        // Raised again through levantar so that a refused location, such as an empty one, is
        // logged like the other errors.
        levantar(e.mensagem());
    }
    RegistrarLog(QStringLiteral("   ") + payload, 1);
    return payload;
}

} // namespace kolva::banking
