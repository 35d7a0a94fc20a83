#pragma once
// The order editor's tab "Invoices": the order's invoices as the top level
// of a level grid (containers and their lines hang under them), the buttons
// "Inclui Item", "Altera Item" and "Exclui Item" and the grid's popup, which
// act on the focused level through a table of actions per level, the
// captions by transport mode and the invoice totals recalculated into the
// grid after container changes.
//
//   aba->defineNiveis({nivelContainer, nivelLinha});   // levels under the invoice
//   aba->acoes(1) = {.adiciona = [..]{..}, .modifica = [..]{..}};
#include "platform/ui/LevelGridModel.h"

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class LevelGrid; }

namespace kolva::exportorders {

// What the buttons do on one level of the grid; an empty action does the
// default (delete: the focused row after the question; add, modify: nothing).
struct AcoesNivel {
    std::function<void()> adiciona;
    std::function<void()> modifica;
    std::function<void()> exclui;
};

// What the tab asks of the order editor.
struct ContextoAbaInvoices {
    std::function<int(const char *)> parametro;  // the order company's export parameter (0 without)
    std::function<QString(const char *)> parametroTexto; // the same, as text ("" without)
    std::function<bool()> ordemEmEdicao;
    std::function<void()> gravaOrdem;            // Grava, then edit again
    std::function<QVariant(const char *)> ordem; // a column of the order row
};

class AbaInvoices : public QObject {
    Q_OBJECT
public:
    AbaInvoices(QWidget *aba, db::Query &invoice, ContextoAbaInvoices contexto);
    ~AbaInvoices() override;

    ui::LevelGrid *cxGrid1 = nullptr;
    QToolButton *b_adiciona = nullptr; // "Inclui Item"
    QToolButton *b_modifica = nullptr; // "Altera Item"
    QToolButton *b_exclui = nullptr;   // "Exclui Item"
    QAction *Adiciona1 = nullptr, *Modifica1 = nullptr, *Exclui1 = nullptr;
    QLabel *lblTotal = nullptr;        // the footer sum of the sale value
    db::DataSource *DS_Invoice = nullptr;

    // The levels under the invoice (container, container line).
    void defineNiveis(const std::vector<ui::GridLevel> &detalhes);
    // The actions of a level (0 = invoice).
    AcoesNivel &acoes(int nivel);

    // After the invoices were opened: captions, masks and the modify button.
    void invoicesAbertas();
    // When the editor is shown: the add/delete buttons by the OSGT integration.
    void habilitaPorOsgt();
    // The captions of the two value columns by the order's currencies.
    void defineMoedas(const QString &cifraVenda, const QString &cifraNacional);
    // The vessel/document captions and the dead-line column by the current
    // invoice's transport mode.
    void ConfiguraColunasModoTransporte();
    // The current invoice's totals from its containers, into the grid row.
    void RecalculaTotalInvoice();
    // The grid's total of the current invoice (null when it shows the dataset's).
    QVariant valorNaGrade(const QString &campo) const;

    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();

private:
    int nivelFocado() const;
    void cancelaSeVazio();

    db::Query &m_invoice;
    ContextoAbaInvoices m_ctx;
    std::vector<ui::GridColumn> m_colunas;
    std::vector<ui::GridLevel> m_detalhes;
    std::vector<AcoesNivel> m_acoes;
};

} // namespace kolva::exportorders
