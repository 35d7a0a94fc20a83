#pragma once
// The order editor's tab "Produção": the release of the order to the
// producing companies (every company with an active production line, ticked
// "Liberado" when the order has a release row for it; ticking inserts the
// row, unticking deletes it, after asking when the company already has
// production distributed) and, below it, the order's produced box labels
// (Q_EtqOv, EtiquetasOrdem.h) with the buttons that mark a production line
// and the transfer button.
#include "exportorders/items/EtiquetasOrdem.h"

#include <QObject>
#include <QVariant>
#include <functional>

class QToolButton;
class QWidget;

namespace kolva::db { class DataSet; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbGrid; class LevelGrid; }

namespace kolva::exportorders {

// Sets the release query's statement (parameter ID_ORDEM_VENDA) and its
// update object, which writes nothing: the before-post step does the writing.
void preparaLinhasProducao(db::Query &linhas, db::UpdateSql &semGravacao);

class AbaProducao : public QObject {
    Q_OBJECT
public:
    // `linhas` is Q_OrdemLinhaOP, `etiquetas` Q_EtqOv; `idOrdem` gives the
    // order's id when a release row is written.
    AbaProducao(QWidget *aba, db::Query &linhas, db::Query &etiquetas, std::function<db::Session &()> sessao,
                std::function<QVariant()> idOrdem);

    ui::DbGrid *grdLinhaProducao = nullptr; // "Empresa", "Razão Social", "SIF", "Liberado"
    // Grouped by production line, then production date.
    ui::LevelGrid *DbtvEtiquetas = nullptr;
    QWidget *pnlEtqOV = nullptr;
    QToolButton *b_SelecionarTodosEtqOV = nullptr;
    QToolButton *b_DesmarcarTodosEtqOv = nullptr;
    QToolButton *b_InverterSelecaoEtqOV = nullptr;
    // Opens the box-label transfer of the ticked labels, by count or weight,
    // or with the barcode reader.
    QToolButton *btnTransfEtqOV = nullptr;

    // A double click on the release grid changes the current item.
    std::function<void()> alteraItem = [] {};

    // The three buttons: the current label's whole production line.
    void marca(Marcacao acao);
    // Deletes the production distribution of one company for the order.
    void ExcluiDistribuicaoEmpresa(const QVariant &idOrdem, const QVariant &empresa);
    // "Transferir": the transfer dialog on this order's labels, shown
    // modally and released afterwards (the dialog reopens the labels).
    void transfereEtiquetas();
    // "Liberado" read-only (the proforma decides the release) or tickable.
    void liberadoSomenteLeitura(bool somenteLeitura);
    // Leaving either grid posts a pending change of the release.
    void saiDaGrade();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void linhasAbertas();
    void validaLiberado();
    void gravaLiberacao();

    db::Query &m_linhas;
    db::Query &m_etiquetas;
    std::function<db::Session &()> m_sessao;
    std::function<QVariant()> m_idOrdem;
};

} // namespace kolva::exportorders
