#pragma once
// The advanced search of the export order list: the company's orders,
// invoices or containers in the list's situation, a jump to the first row
// whose chosen column starts with the typed text, and the screen to open on
// the chosen row. The choice of screen is kept per user
// (\Software\Quenvora\Preferencias\OrdemVendaExportacao, localizadorPrincipal).
//
//   TF_OrdemVendaLocalizaInvoice dialogo(empresa, "A", lista);
//   if (dialogo.showModal() == ui::Result::Yes)
//       dialogo.acaoEscolhida();      // "ORDEM VENDA", "INVOICE" or "CONTAINER"
#include "exportorders/list/LocalizaSql.h"
#include "framework/BaseForms.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace kolva::db { class DataSource; class Query; }
namespace kolva::ui { class DbGrid; }

namespace kolva::exportorders {

class TF_OrdemVendaLocalizaInvoice : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // codigoEmpresa and situacao ('A', 'F' or 'AB') come from the list.
    TF_OrdemVendaLocalizaInvoice(const QVariant &codigoEmpresa, const QString &situacao, QWidget *parent = nullptr);
    ~TF_OrdemVendaLocalizaInvoice() override;

    static const QString chavePreferencia;  // the settings key
    static const QString nomePreferencia;   // localizadorPrincipal

    db::Query *Q_Pesquisa;
    db::DataSource *DS_Pesquisa;
    QComboBox *cbOrigem;   // "ORDEM VENDA", "INVOICE", "CONTAINER"
    QComboBox *cbCampo;    // the result's columns but the ids
    QLineEdit *edtConteudo;
    ui::DbGrid *DbtvPesquisa;
    QComboBox *cbAcao;     // "Ordem Venda", "Invoice", "Container"
    QToolButton *B_Confirma;
    QToolButton *B_Localiza;

    QString vOrigemVelha;
    QString vOrigemNova;

    // The screen chosen, upper-cased: "ORDEM VENDA", "INVOICE" or "CONTAINER".
    QString acaoEscolhida() const;
    // A column of the result's current row (ID_ORDEM_VENDA, ID_CONTAINER,
    // "Cód. Empresa OV"...); null when the result has no such column.
    QVariant valor(const QString &coluna) const;

    void PreparaPesquisa();
    void cbOrigemEnter();
    void cbOrigemExit();
    void B_LocalizaClick();
    void B_ConfirmaClick();
    // Stores the screen chosen, then closes with the result.
    void done(int resultado) override;

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void localiza(bool avisa);
    bool temColuna(const QString &nome) const;

    std::unique_ptr<db::Query> m_pesquisa;
    QVariant m_empresa;
    QString m_situacao;
};

} // namespace kolva::exportorders
