#pragma once
// "Enviar Orden(s) de Compra": sends the purchase orders ticked in the list
// to their suppliers, per supplier printed (from the report viewer) or by
// e-mail (a PDF of each order and a notification queued for the enterprise
// application to send). Rendering an order's document marks it as sent; for
// an e-mailed order the mark and its notification are committed together,
// so a notification that fails leaves the order not sent.
//
//   (the list has put the ticked orders into the pair list 20)
//   TF_OrdemCompraDiretaEnviar envio(lista);
//   envio.abreFornecedores();
//   envio.showModal();
#include "framework/BaseForms.h"
#include "framework/notify/Notificacoes.h"

#include <QList>
#include <QPair>
#include <memory>

class QComboBox;

namespace kolva::db { class Query; class DataSource; class Session; }
namespace kolva::ui { class DbGrid; }

namespace kolva::purchasing {

class DocumentoOrdemCompra;
class TF_OrdemCompraDireta;

class TF_OrdemCompraDiretaEnviar : public framework::TCF_Single_FormXE {
    Q_OBJECT
public:
    // `owner` is the list the orders were ticked in (it shows them sent).
    explicit TF_OrdemCompraDiretaEnviar(TF_OrdemCompraDireta *owner = nullptr);
    ~TF_OrdemCompraDiretaEnviar() override;

    db::Query *Q_FornecedorGrid;
    db::Query *Q_Fornecedor;
    db::Query *qryRemetente;
    db::Query *Q_Dados_Empresa;
    db::Query *qryDadosEmail;
    db::Query *qryEntidade;
    DocumentoOrdemCompra *documento; // the report ppReport1 and Q_Relatorio

    ui::DbGrid *DBTVFornecedor;
    QComboBox *cmbRemetente;
    QToolButton *b_Enviar;
    QToolButton *b_SelecionarTodos;
    QAction *Enviar1;
    QAction *SelecionarTodos1;

    // Reopens the suppliers of the approved orders of the pair list 20.
    void abreFornecedores();

    void FormShow();
    void b_EnviarClick();
    void b_SelecionarTodosClick();

    // Marks the order as sent (no commit of its own).
    void AtualizarOrdemCompra(int Ano, double Numero);
    // Queues the e-mail notification of the current row of Q_Fornecedor;
    // true when its row was queued. A missing configuration is shown and
    // abandons the sending (rtl::SilentAbort).
    bool GeraNotificacaoEmail(std::unique_ptr<framework::TEntidade> entidade, const QString &arquivo);
    // The entity's purchasing e-mail addresses joined by ";".
    QString BuscaEmailsEntidade(double idEntidade);

protected:
    void onShow() override;

private:
    TF_OrdemCompraDireta *m_lista = nullptr;
    void montaTela();
    void montaDataSets();
    void propagaEscolha(const QString &campo);
    // True when the order's notification was queued.
    bool enviaPorEmail();
    void mostraPrevia();
    void mostraEnviadasNaLista();

    std::unique_ptr<db::Query> m_grid, m_fornecedor, m_remetente, m_dadosEmpresa, m_dadosEmail, m_entidade;
    std::unique_ptr<DocumentoOrdemCompra> m_documento;
    db::DataSource *m_dsGrid;
    bool m_propagando = false;
    QList<QPair<int, double>> m_enviadasPendentes; // marked in the open transaction
};

} // namespace kolva::purchasing
