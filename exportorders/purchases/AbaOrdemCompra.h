#pragma once
// The order editor's tab "Ordem Compra": the direct purchase orders linked
// to the export order, with their situation, and the buttons that add,
// change and remove them. A company that makes its purchase orders here
// opens the purchase list and editor on the module's own connection (a new
// login for each press); a company that informs them (informar_ordem_compra
// = 1) only links an unlinked purchase order to the export order or unlinks
// one, on the host's session. Before any of it a pending change of the
// export order is saved, so the two sessions never hold write transactions
// at once; afterwards the tab's list is read again.
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>

class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbGrid; }
namespace kolva::purchasing { class TF_OrdemCompraDireta; }

namespace kolva::exportorders {

// What the tab needs of the order editor.
struct ContextoOrdemCompra {
    std::function<db::Session &()> sessao;   // the host's session
    std::function<QVariant()> idOrdem;       // ID_ORDEM_VENDA of the order
    std::function<QVariant()> empresa;       // CODIGO_EMPRESA of the order
    std::function<bool()> informaOrdemCompra; // informar_ordem_compra = 1
    std::function<bool()> ordemEmEdicao;
    std::function<void()> gravaOrdem;        // saves the order and puts it back into edit
    QWidget *dono = nullptr;                 // owner of the purchase list
};

class AbaOrdemCompra : public QObject {
    Q_OBJECT
public:
    AbaOrdemCompra(QWidget *aba, ContextoOrdemCompra contexto);
    ~AbaOrdemCompra() override;

    db::Query *Q_OrdemCompra = nullptr;
    db::DataSource *Ds_OrdemCompra = nullptr;
    ui::DbGrid *cxgOrdemCompraTB = nullptr;
    QToolButton *b_IncluirOrdemCompra = nullptr;
    QToolButton *B_ExcluirOrdemCompra = nullptr;
    QToolButton *b_AlteraOrdemCompra = nullptr;

    // Reads the order's purchase orders again (editor show and activation).
    void abre();

    void b_IncluirOrdemCompraClick();
    void b_AlteraOrdemCompraClick();
    void B_ExcluirOrdemCompraClick();

    // Called with the purchase list just made and shown, before its editor
    // runs (tests watch the sessions here).
    std::function<void(purchasing::TF_OrdemCompraDireta &)> listaAberta;

private:
    enum class Acao { Novo, Altera, Exclui };
    void salvaOrdem();
    void abreCompras(Acao acao);
    void vincula();
    void desvincula();

    ContextoOrdemCompra m_contexto;
    std::unique_ptr<db::Query> m_query;
};

} // namespace kolva::exportorders
