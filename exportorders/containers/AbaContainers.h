#pragma once
// The containers of the order editor's tab "Invoices": the container level
// (with its posting rules, row state, in-grid lookups and new-item row) and
// the line level under each container (LinhasContainerOrdem.h), the
// container editor opened by the tab's buttons, the
// release for shipping and invoicing with its two buttons, and the move and
// copy dialogs.
#include "exportorders/containers/LiberacaoContainer.h"
#include "exportorders/containers/RegrasContainer.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; }

namespace kolva::exportorders {

class AbaInvoices;
class LinhasContainerOrdem;
class TF_OrdemVendaExportacaoDetalheContainer;
class TF_OrdemVendaExportacaoDetalheMoverContainer;
class TF_OrdemVendaExportacaoDetalheCopiarContainer;

// What the containers ask of the order editor besides ContextoContainer's.
struct ContextoAbaContainers {
    ContextoContainer container;       // session, order, parameters, invoice
    std::function<bool()> ordemEmEdicao;   // the order row in edit (not insert)
    std::function<bool()> ordemInserindo;  // the order row being inserted
    std::function<void()> gravaOrdem;      // Grava, then edit again
    std::function<void()> habilitaMoeda = [] {};
    std::function<void()> reabreInvoices = [] {};  // the order editor's invoices, after a move
};

class AbaContainers : public QObject {
    Q_OBJECT
public:
    AbaContainers(QWidget *aba, AbaInvoices &invoices, db::Query &container, db::Query &invoice,
                  ContextoAbaContainers contexto, QWidget *dono);
    ~AbaContainers() override;

    db::Query *Q_ContainerProduto = nullptr; // the order's released containers' lines (LinhasContainerOrdem)
    db::DataSource *DS_Container = nullptr, *DS_ContainerProduto = nullptr;
    TF_OrdemVendaExportacaoDetalheContainer *F_OrdemVendaExportacaoDetalheContainer = nullptr;
    TF_OrdemVendaExportacaoDetalheMoverContainer *F_OrdemVendaExportacaoDetalheMoverContainer = nullptr;
    TF_OrdemVendaExportacaoDetalheCopiarContainer *F_OrdemVendaExportacaoDetalheCopiarContainer = nullptr;
    QToolButton *b_LiberarExpedicao = nullptr, *b_LiberarFaturamento = nullptr;
    QToolButton *b_MoverContainer = nullptr, *b_CopiarContainer = nullptr;
    QAction *LiberarDesfazerLiberaodaExpedio1 = nullptr, *LiberarDesfazerLiberaodaFaturamento = nullptr;
    QAction *MoverContainer1 = nullptr, *CopiarContainer1 = nullptr;

    // Opens the containers and their lines for the order (with the invoices).
    void abre();
    void reabreLinhas();
    // The container editor on the current container ("&Novo" disabled while
    // it is open unless `permiteNovo`), then the lines read again.
    void alteraContainerAtual(bool permiteNovo = true);
    // Q_ContainerAfterScroll: the row state and the release buttons.
    void aplicaEstado();
    void b_LiberarExpedicaoClick();
    void b_LiberarFaturamentoClick();
    void b_MoverContainerClick();
    void b_CopiarContainerClick();

private:
    void mostraEstado(const EstadoLiberacao &e);
    ContextoLiberacao contextoLiberacao();
    void pesquisaNaGrade(int qual); // 0 warehouse, 1 remittance note, 2 carrier
    void tipoNaGrade();

    AbaInvoices &m_invoices;
    db::Query &m_container;
    db::Query &m_invoice;
    ContextoAbaContainers m_ctx;
    LinhasContainerOrdem *m_linhasOrdem = nullptr;
};

} // namespace kolva::exportorders
