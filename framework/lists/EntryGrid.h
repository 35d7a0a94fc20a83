#pragma once
// List screen bases of both lines: a form that owns the screen's master query
// (MainTable), shows it in a grid and offers New, Change, Delete, Locate,
// Filter, Print and Exit. The buttons follow the user's rights and whether
// there is a current row; the filter criteria are remembered between uses of
// the filter dialog; a title click orders the list.
//
// The list's SQL may end with "/* Clausula WHERE */" (the filter writes its
// conditions after it) and "/* Clausula ORDER BY */" (the title click owns
// everything after it).
#include "framework/BaseForms.h"
#include "framework/Direitos.h"

#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace kolva::db {
class Connection;
class WorkspaceContext;
class DataSource;
class DataSet;
class MemTable;
class Query;
class UpdateSql;
}
namespace kolva::ui { class DbGrid; }

namespace kolva::framework {

class TF_FiltroGlobal2;

class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    // A list whose MainTable is the query "MainTable" of a workspace context
    // (with its data source), so the other screens of the workspace reach
    // the list's rows there. The list keeps the context alive while it
    // lives; MainTable runs on the context's line.
    //   MinhaLista() : TF_EntryGrid5(std::make_shared<MeuContexto>()) {}
    explicit TF_EntryGrid5(std::shared_ptr<db::WorkspaceContext> contexto, QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    // The context given at construction (nullptr for a list of its own).
    db::WorkspaceContext *contextoDaLista() const { return m_contextoDaLista.get(); }

    db::Query *MainTable;
    db::DataSource *DS_MainTable;
    db::UpdateSql *UPD_MainTable;
    // The remembered filter criteria (CONECTOR, CAMPO, OPERADOR, VALOR1,
    // VALOR2); kept only in memory, nothing is ever written.
    db::MemTable *Q_Criterio_Filtro2;

    QToolButton *B_Novo;
    QToolButton *B_Altera;
    QToolButton *B_Exclui;
    QToolButton *B_Localiza;
    QToolButton *B_Pesquisa_Principal;
    QToolButton *B_Filtro;
    QToolButton *B_Print;
    QToolButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *Sair1;

    // The grid the listing prints: the first one set of the three.
    ui::DbGrid *Grid = nullptr;
    ui::DbGrid *cxGridTV = nullptr;
    ui::DbGrid *cxGridBandTV = nullptr;

    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }
    // The filter dialog while one filtering runs (nullptr otherwise).
    TF_FiltroGlobal2 *filtroAtual() const { return F_FiltroGlobal2; }

    // Enables the buttons from the rights and the presence of a current row.
    void Ativa_Desativa_Botoes();
    // Orders a data grid's query by the clicked column (logical index).
    void CliqueTitulo(ui::DbGrid *grid, int column);
    // The same for a library-style view: descending when the view shows that
    // column in ascending order, ascending otherwise.
    void CliqueTituloCxGrid(ui::DbGrid *pGrid, int column);

    // ---- hooks (descendants redeclare them and call the base's)
    virtual void FormShow();
    virtual void FormClose();
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

protected:
    // Shows the listing of a grid under a title ("Listagem " + the caption)
    // in the report viewer.
    virtual void ImprimeListagem(ui::DbGrid &grade, const QString &titulo);
    QString textoListagem() const; // IDS_0

    void onShow() override;
    bool onClose() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // What both constructors do once MainTable and DS_MainTable are set.
    void montaLista();

    std::shared_ptr<db::WorkspaceContext> m_contextoDaLista;
    std::unique_ptr<db::Query> m_main; // MainTable, when there is no context
    std::unique_ptr<db::UpdateSql> m_upd;
    std::unique_ptr<db::MemTable> m_criterios;
    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

class TCF_EntryGridXE : public TCF_Global_FormXE {
    Q_OBJECT
public:
    explicit TCF_EntryGridXE(QWidget *parent = nullptr);
    ~TCF_EntryGridXE() override;

    db::Query *MainTable;
    db::DataSource *dsMainTable;
    // The companies the user may see.
    db::Query *qryEmpresa;
    db::DataSource *dsEmpresa;

    QToolButton *btnNovo;
    QToolButton *btnAltera;
    QToolButton *btnExclui;
    QToolButton *btnLocaliza;
    QToolButton *btnPesquisa;
    QToolButton *btnFiltro;
    QToolButton *btnImprime;
    QToolButton *btnSair;
    QToolButton *cxButton1;
    QMenu *Main_PopupMenu;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *Localizar;
    QAction *LimparFiltro;
    QAction *Imprime1;
    QAction *Sair1;

    // The connection the list works on; Global_Library's DBXConnection unless
    // set. Set it before MainTable is used.
    void setConnection(db::Connection *connection);
    db::Connection *connection() const;

    bool notInsertRight() const { return notInsert; }
    bool notUpdateRight() const { return notUpdate; }
    bool notDeleteRight() const { return notDelete; }

    void Ativa_Desativa_Botoes();
    bool LocalizaFiltro();

    // ---- hooks
    virtual void FormCreate();
    // Runs after the rights are read; descendants open MainTable here.
    virtual void FormShow() {}
    virtual void btnSairClick();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

protected:
    void onShow() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<db::Query> m_main;
    std::unique_ptr<db::Query> m_empresa;
    db::Connection *m_connection = nullptr;
    bool notInsert = false;
    bool notUpdate = false;
    bool notDelete = false;
};

} // namespace kolva::framework
