#pragma once
// "Mover Container..." and "Copiar Container...": OK/Cancel dialogs on the
// container that is current in the order editor. The destination is typed
// as an invoice number (or searched with F3) and must be one of this
// order's invoices. Moving into the invoice the container already belongs
// to is refused; a copy makes 1 to 9999 copies through PKG_CONTAINER.COPIAR.
#include "framework/BaseForms.h"

#include <QVariant>
#include <functional>

class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kolva::db { class Query; class Session; }

namespace kolva::exportorders {

// What both dialogs use of the order editor.
struct ContextoMoverCopiar {
    std::function<db::Session &()> sessao;
    std::function<QVariant()> idOrdem;
    std::function<db::Query &()> containers; // Q_Container (its current row is the one moved or copied)
    std::function<db::Query &()> invoices;   // Q_Invoice
    // Reopen the order editor's invoices, containers and container lines.
    std::function<void()> reabreInvoices = [] {};
    std::function<void()> reabreContainers = [] {};
    std::function<void()> reabreLinhas = [] {};
    std::function<void()> recalculaTotalInvoice = [] {};
};

class TF_OrdemVendaExportacaoDetalheMoverContainerBase : public framework::TFilter5 {
    Q_OBJECT
public:
    QLineEdit *edInvoice;
    QToolButton *b_invoice;

    void b_invoiceClick();

protected:
    TF_OrdemVendaExportacaoDetalheMoverContainerBase(ContextoMoverCopiar contexto, QWidget *parent);
    // The destination invoice of the typed number among this order's
    // invoices; refuses with "Invoice inválida !".
    QVariant invoiceDestino();
    void onShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    ContextoMoverCopiar m_contexto;
};

class TF_OrdemVendaExportacaoDetalheMoverContainer : public TF_OrdemVendaExportacaoDetalheMoverContainerBase {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacaoDetalheMoverContainer(ContextoMoverCopiar contexto, QWidget *parent = nullptr);
    void SpeedButton2Click() override;
};

class TF_OrdemVendaExportacaoDetalheCopiarContainer : public TF_OrdemVendaExportacaoDetalheMoverContainerBase {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacaoDetalheCopiarContainer(ContextoMoverCopiar contexto, QWidget *parent = nullptr);
    QSpinBox *AdrockQuantidade;
    void SpeedButton2Click() override;

protected:
    void onShow() override;
};

} // namespace kolva::exportorders
