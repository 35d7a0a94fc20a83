#pragma once
// The list of direct purchase orders ("Compra Direta") on the module's own
// connection: in mode "C" the orders of a company (0: every company) issued
// in a period, in mode "O" those of one export order (0: every order linked
// to some export order). It owns the cached MainTable that the editor edits
// row by row, gives new orders their defaults and number, and lets the user
// tick orders to hand them to the sending form.
//
//   auto *lista = new TF_OrdemCompraDireta(owner, server, user, password, company); // login constructor
//   lista->OrigemOrdemCompra = "O"; lista->IdOrdemVenda = id; lista->vCodEmpresa = empresa;
//   lista->FormShow();
//   lista->F_OrdemCompraDiretaDetalhe->NovoRegistro(*lista->MainTable);
//   delete lista;  // its login ends; the connection is freed with the last one
#include "framework/lists/EntryGrid.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;

namespace kolva::core { class GlobalLibraryLogin; }

namespace kolva::purchasing {

class TF_OrdemCompraDiretaDetalhe;

class TF_OrdemCompraDireta : public framework::TCF_EntryGridXE {
    Q_OBJECT
public:
    // Plain constructor: the connection holder must exist already.
    explicit TF_OrdemCompraDireta(QWidget *owner = nullptr);
    // Login constructor: joins (or makes and connects) the module's own
    // connection with the caller's login data. A failed connect raises and
    // leaves no holder.
    TF_OrdemCompraDireta(QWidget *owner, const QString &AServerName, const QString &AUserName,
                         const QString &APassword, const QString &ADefaultCompany);
    ~TF_OrdemCompraDireta() override;

    QString OrigemOrdemCompra = QStringLiteral("C");
    double IdOrdemVenda = 0;
    int vCodEmpresa = 0;
    // Set by the login constructor: destroying the list ends its login.
    bool destroyGlobalLibrary = false;

    TF_OrdemCompraDiretaDetalhe *F_OrdemCompraDiretaDetalhe = nullptr;
    // The company's materials parameters (opened by the editor).
    db::Query *Q_Parametros;

    QComboBox *cmbEmpresa;
    QDateEdit *edtDateInicial;
    QDateEdit *edtDateFinal;
    ui::DbGrid *cxGridPrincipalDBTV;
    QToolButton *btnEnviarOrdemCompra;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;

    // True when the order has at least one item.
    bool possuiItens(double numeroOrdemCompra, double anoOrdemCompra);
    // Ticks (1) or unticks (0) every eligible row.
    void SelecionaTodos(int selecao);
    void InverterSelecao();
    // Whether the current row may be ticked for sending.
    bool elegivelParaEnvio();

    // ---- handlers
    void FormShow() override;
    void B_LocalizaClick();
    void B_NovoClick();
    void B_AlteraClick();
    void B_ExcluiClick();
    void B_PrintClick();
    void btnEnviarOrdemCompraClick();
    void MainTableAfterOpen() override;
    void MainTableAfterInsert();
    void MainTableBeforePost();

    // The company chosen in the box (the current row of qryEmpresa).
    int empresaEscolhida() const;
    void escolheEmpresa(int codigoEmpresa);

private:
    TF_OrdemCompraDireta(QWidget *owner, std::unique_ptr<core::GlobalLibraryLogin> login);
    void FormCreate() override;
    void montaTela();
    void montaDataSets();
    void preencheEmpresas();
    void validaMarcacao(db::Field &field);
    void defineNumero();
    // Walks every row and gives each eligible one the tick novaMarca(current tick).
    void marcaEmLote(const std::function<int(int)> &novaMarca);

    std::unique_ptr<core::GlobalLibraryLogin> m_login;
    std::unique_ptr<db::Query> m_parametros;
    bool m_marcandoEmLote = false;
};

// True when KOLVA_MAT.ORDEM_COMPRA has an order of that number and year.
bool ExisteOrdemCompra(db::Connection &connection, double numero, double ano);

} // namespace kolva::purchasing
