#pragma once
// The box-label transfer dialog of the export order editor: moves produced
// labels of the origin order (the editor's label dataset Q_EtqOv) to another
// export order, by a number of labels, by net weight or the ticked labels, in
// one transaction; or opens the reading screen that moves boxes one read at
// a time with the serial barcode reader.
//
//   TF_OrdemVendaExportacaoTransferenciaEtq dlg(*Q_EtqOv, editor);
//   dlg.vIdOrdemVendaOrigem = idOrdem;
//   dlg.showModal();
#include "labeltransfer/ConsultasEtiquetas.h"
#include "framework/BaseForms.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kolva::db { class Query; class Session; }

namespace kolva::labeltransfer {

class TF_OrdemVendaLeituraEtiquetas;
class TransferenciaLotes;
struct ResultadoTransferencia;

class TF_OrdemVendaExportacaoTransferenciaEtq : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // Criteria of rgCriterio, in the order of its items.
    enum Criterio { QuantidadeEtiquetas = 0, PesoLiquido = 1, Selecionadas = 2, LerEtiqueta = 3 };

    // etiquetas: the order editor's Q_EtqOv (ID_LOTE_ENTRADA, CODIGO_EMPRESA,
    // CODIGO_PRODUTO, PESO_LIQUIDO, SELECIONADO), on the host's session.
    explicit TF_OrdemVendaExportacaoTransferenciaEtq(db::Query &etiquetas, QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoTransferenciaEtq() override;

    double vIdOrdemVendaOrigem = 0;
    double QuantidadeCaixas = 0;
    double PesoCaixas = 0;

    QLineEdit *edtOrdemVenda;
    QToolButton *psqOrdemVenda;
    QLabel *lblOVDestino;
    QLineEdit *edtProduto;
    QToolButton *psqProduto;
    QLabel *lblProduto;
    QGroupBox *rgCriterio;
    QButtonGroup *criterios;
    QWidget *pnlQtdEtq;
    QLineEdit *edtQtdEtq;
    QWidget *pnlPesoEtq;
    QLineEdit *edtPesoEtq;
    QToolButton *B_Transferencia;

    // The transfer's own statements (TransferenciaLotes owns them).
    db::Query *Q_ExecutaTransferencia;
    db::Query *Q_VerificaTransfEmpresa;
    db::Query *Q_VerficaProdtoOVDestino;
    db::Query *Q_ValidaFormaPgtoOvDestino;
    db::Query *Q_ValidaValorAdiantamento;
    db::Query *Q_ValidaValorAdPago;

    // Makes the reading screen of "Ler Etiqueta" (the real serial port
    // unless a test gives another maker).
    std::function<std::unique_ptr<TF_OrdemVendaLeituraEtiquetas>()> criaLeitura;

    int criterio() const;
    void setCriterio(int criterio);

    void B_TransferenciaClick();
    void psqOrdemVendaClick();
    void psqProdutoClick();
    void edtOrdemVendaExit();
    void edtProdutoExit();
    void edtQtdEtqExit();
    void edtPesoEtqExit();
    void rgCriterioClick();

protected:
    void FormShow() override;

private:
    db::Session &sessao() const;
    [[noreturn]] void recusa(const QString &texto, QWidget *foco = nullptr);
    void validaDestino(double destino);
    void lerEtiquetas(double destino);
    void transfere(double destino);
    QString resumo(double destino, const ResultadoTransferencia &r) const;

    db::Query &m_etiquetas;
    ConsultasEtiquetas m_queries;
    std::unique_ptr<TransferenciaLotes> m_transferencia; // the data work of "Transferir"
};

} // namespace kolva::labeltransfer
