#pragma once
// Copies one export order N times (each copy named beforehand in a grid) or
// moves it to another company; the enterprise package does the work
// (KOLVA_VEN.PKG_ORDEM_VENDA), the dialog prepares the copies, checks the
// destination company and calls it.
//
//   TF_CopiaMove_OrdemVenda dialogo(lista);
//   dialogo.Copiar(idOrdem);     // or Mover(idOrdem); modal, returns when closed
#include "framework/BaseForms.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace kolva::db { class DataSource; class Query; class Session; class UpdateSql; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_CopiaMove_OrdemVenda : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_CopiaMove_OrdemVenda(QWidget *parent = nullptr);
    ~TF_CopiaMove_OrdemVenda() override;

    db::Query *Q_OrdemVendaOrigem;
    db::Query *Q_Copia;
    db::UpdateSql *Upd_Copia;
    db::DataSource *DS_Copia;

    QToolButton *B_Copia;
    QToolButton *B_Move;
    QGroupBox *grpOrigem;
    QWidget *pnlCopia;
    QLineEdit *edtQntdCopias;
    ui::DbGrid *grdCopia;
    QWidget *pnlMove;
    QLineEdit *edtEmpresaDestino;
    QToolButton *b_pais;
    QLabel *lblEmpresaDestinoSelecionada;

    // The quantity of copies when its edit was entered and when it was left.
    int old_qntd = 0;
    int new_qntd = 0;

    void Copiar(double pOrdemVendaOrigem);
    void Mover(double pOrdemVendaOrigem);

    void edtQntdCopiasEnter();
    void edtQntdCopiasExit();
    void B_CopiaClick();
    void b_paisClick();
    void edtEmpresaDestinoExit();
    void B_MoveClick();
    void B_SairClick() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Session &sessao() const;
    QVariant origem() const;
    void abreOrigem(double id);
    void abreCopias();
    void mostraOrigem();
    int quantidadeDigitada() const;

    std::unique_ptr<db::Query> m_origem;
    std::unique_ptr<db::Query> m_copia;
    std::unique_ptr<db::UpdateSql> m_updCopia;
    QList<QLineEdit *> m_camposOrigem;
    bool m_voltaFoco = false;
};

// The dialog in use while one copy or move runs (nullptr otherwise).
extern TF_CopiaMove_OrdemVenda *F_CopiaMove_OrdemVenda;

} // namespace kolva::exportorders
