#pragma once
// The reading screen of the box-label transfer: each code read by the serial
// barcode reader (or typed in manual mode) is a box, decoded by the barcode
// layout of its length, or a pallet ("P" followed by its number); it is
// checked against the origin order and written to the destination at once.
// Every refusal shows in the large message form, which closes itself after
// 3 seconds when the company's MENSAGEM_AUTOMATICA is 1.
//
//   TF_OrdemVendaLeituraEtiquetas leitura;            // real port
//   leitura.OrdemVendaOrigem = 101; leitura.OrdemVendaDestino = 102;
//   leitura.lblProduto->setText("1010-PICANHA");
//   leitura.setProdutoTransferencia([&] { return edtProduto->text(); });
//   leitura.showModal();
#include "labeltransfer/ConsultasEtiquetas.h"
#include "framework/DetailGrid.h"
#include "platform/serial/SerialDevice.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kolva::db { class Query; class Session; }
namespace kolva::serial { class BarcodeReader; }
namespace kolva::ui { class ButtonTimer; }

namespace kolva::labeltransfer {

class TF_ImpressaoEtiquetasMensagem;

class TF_OrdemVendaLeituraEtiquetas : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // Without a device, the reader uses the real serial port. The timer's
    // interval is injectable for tests (3000 ms on the screen).
    explicit TF_OrdemVendaLeituraEtiquetas(std::unique_ptr<serial::SerialDevice> porta = nullptr,
                                           QWidget *parent = nullptr, int intervaloTimer = 3000);
    ~TF_OrdemVendaLeituraEtiquetas() override;

    // ---- set by the opener before showing
    double OrdemVendaOrigem = 0;
    double OrdemVendaDestino = 0;
    // The transfer's product code (the transfer dialog's product edit), read
    // at every read.
    void setProdutoTransferencia(std::function<QString()> produto) { m_produto = std::move(produto); }

    // ---- state
    QString DadosEntrada;
    QString numero_caixa;
    QString numero_pallet;
    int tot_caixas = 0;

    // ---- controls
    QLabel *lblOrigem;
    QLabel *lblDestino;
    QLabel *lblProduto;
    QLabel *Label4;
    QLineEdit *EdtCodBar;
    QCheckBox *checkManual;
    QToolButton *B_Configurar;
    serial::BarcodeReader *ComPortLeitor;
    ui::ButtonTimer *Timer2;
    TF_ImpressaoEtiquetasMensagem *F_ImpressaoEtiquetasMensagem = nullptr;

    // ---- datasets
    db::Query *Q_ParametroLeitor;
    db::Query *Q_Parametros;
    db::Query *Q_ParametroCodigoBarras;
    db::Query *Q_LoteEntrada;
    db::Query *Q_BuscaPallet;

    // One read (the reader's packet, or the manual edit's text).
    void ComDataPacketLeitorPacket(const QString &leitura);
    void AcumulaCaixas(int ncx);
    void B_ConfiguraClick();
    void checkManualClick();
    void EdtCodBarExit();
    bool mensagemAutomatica() const;

    void FormShow() override;

private:
    db::Session &sessao() const;
    void abreLeitor();
    void mostraMensagem(const QString &texto);
    void leituraCaixa();
    void leituraPallet();
    void transfereCaixa();
    void transferePallet();
    void limpaBuffers();
    // The transfer's product as a number; shows the barcode message and
    // returns false when it is not one.
    bool produtoTransferencia(qint64 *codigo);
    QString descricaoOrdem(double id) const;

    ConsultasEtiquetas m_queries;
    std::function<QString()> m_produto;
    bool m_tratandoManual = false;
};

} // namespace kolva::labeltransfer
