#pragma once
// Record editor bases of both lines: a modal form that edits the current
// record of its opener's query (MainTable), saves it in one transaction,
// follows the user's rights (read-only without the update right), asks
// before closing with unsaved changes and runs the focused field's exit
// handler before anything is saved.
//
//   class TF_Cliente : public TF_DetailGrid5 { ... };     // descendant
//   F_Cliente->NovoRegistro(*MainTable);                   // opener
//   F_Cliente->AlteraRegistro(*MainTable);
//   F_Cliente->ExcluiRegistro(*MainTable, true, 0);
#include "framework/BaseForms.h"
#include "framework/Direitos.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace kolva::db { class Connection; class DataSet; class Query; class WorkspaceContext; }
namespace kolva::ui { class DbGrid; }

namespace kolva::framework {

class EdicoesPendentes;

// A control changed by read-only mode, with what to give back. Entry 0 of the
// list holds only OnShow: the form's show handler, moved aside.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    bool OnShow = false;
};

// What both lines' record editors share. Hooks are virtual: a descendant
// redeclares one and calls the base's first.
class DetailGridLogic {
public:
    virtual ~DetailGridLogic();

    db::Query *MainTable = nullptr;
    // Focused when the editor is shown (set it in the descendant's constructor).
    QPointer<QWidget> FirstTabField;
    // Called in the save (false) or delete (true) transaction just before the
    // commit; first line only.
    std::function<void(bool)> OnCommit;
    std::function<void()> OnCancel; // never called
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    int ButtonResult = 0;

    QToolButton *B_Novo;
    QToolButton *B_Grava;
    QToolButton *B_Sair;
    QAction *Novo1;
    QAction *Grava1;
    QAction *Sair1;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;

    // ---- opening operations (the opener keeps the query)
    void NovoRegistro(db::Query &MTable);
    void AlteraRegistro(db::Query &MTable);
    void ConsultaRegistro(db::Query &MTable);
    // Deletes the current record without showing the editor. With Pergunta
    // the user is asked; otherwise Retorno decides (6 = Yes).
    void ExcluiRegistro(db::Query &MTable, bool Pergunta, int Retorno);

    // ---- record operations
    void Novo();
    void Altera();
    void Cancela();
    // Saves in one transaction: an open one is used and committed. On
    // failure: rollback, the record back in edit with its change pending,
    // and the failure raised again.
    void Grava();
    // Makes the focused field hand its value to the record and run its exit
    // handler once.
    void ExecutaOnExit();
    // The focus is in one of the form's grids (a cell may be in edit).
    bool digitandoNaGrade() const;
    // Orders a grid's query by the clicked column (logical index).
    void CliqueTitulo(ui::DbGrid *grid, int column);

    // ---- hooks
    // Runs once, at the first show, before FormShow.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    // Returns false to keep the form open.
    virtual bool FormClose();
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();

    // Entries in use (entry 0 included) of the read-only record.
    int SavedObjectsCount() const { return int(m_saved.size()); }
    bool readOnlyPending() const { return SaveObjectsNow; }
    bool hasShowHandler() const { return m_showHandler; }

protected:
    DetailGridLogic(ui::Form &form, bool primeiraLinha);
    // Builds the buttons and menus on the form's tool bar.
    void buildEditor(QMenu *mainMenu, QMenu *childMenu, const QKeySequence &sairKey,
                     const QKeySequence &adicionaKey, const QKeySequence &modificaKey,
                     const std::function<void(QToolButton *)> &addButton);

    // The workspace context whose datasets the editor's save posts with the
    // ones its controls and grids show (none by default).
    virtual db::WorkspaceContext *contextoDeTrabalho() const { return nullptr; }

    // The edits typed in the editor's grids and detail datasets without
    // leaving their row (the editor's own record apart): whether one holds
    // a change, posting them all (a refusal shows where it is and is raised
    // again), dropping them. The save posts them first by itself.
    bool edicoesPendentes() const;
    void postaEdicoesPendentes();
    void cancelaEdicoesPendentes();

    // What differs between the lines.
    virtual Direitos leDireitos() = 0;
    virtual QString textoExcluir() const = 0;  // IDS_0
    virtual QString textoGravar() const = 0;   // IDS_1
    virtual bool registroAlterado(const db::DataSet *dataSet) const = 0;

    // Called by the form's show, activation and close events.
    void editorShown();
    void editorActivated();
    bool editorClosing();

private:
    // The edits pending in the editor's grids and detail datasets.
    EdicoesPendentes pendentes() const;
    void leDireitosDoUsuario();
    void restauraObjetos();
    void mostraModal();

    ui::Form &m_form;
    bool m_primeiraLinha;
    bool m_created = false;
    bool m_showHandler = true;
    bool SaveObjectsNow = false;
    std::vector<TSavedObject> m_saved;
};

// The first line's record editor.
class TF_DetailGrid5 : public TF_Global_Form5, public DetailGridLogic {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);
    ~TF_DetailGrid5() override;

    QMenu *PopupMenu1;
    QMenu *PopupMenu2;

protected:
    Direitos leDireitos() override;
    QString textoExcluir() const override;
    QString textoGravar() const override;
    bool registroAlterado(const db::DataSet *dataSet) const override;

    void onShow() override;
    void onActivate() override;
    bool onClose() override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// The second line's record editor: rights read on the module's own
// connection, Portuguese texts, no commit hook.
class TCF_DetailGridXE : public TCF_Global_FormXE, public DetailGridLogic {
    Q_OBJECT
public:
    explicit TCF_DetailGridXE(QWidget *parent = nullptr);
    ~TCF_DetailGridXE() override;

    QMenu *Detail_PopupMenu;
    QMenu *Child_PopupMenu;

    // The connection the rights are read on; Global_Library's DBXConnection
    // unless set.
    void setConnection(db::Connection *connection) { m_connection = connection; }

protected:
    Direitos leDireitos() override;
    QString textoExcluir() const override;
    QString textoGravar() const override;
    bool registroAlterado(const db::DataSet *dataSet) const override;

    void onShow() override;
    void onActivate() override;
    bool onClose() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    db::Connection *m_connection = nullptr;
};

} // namespace kolva::framework
