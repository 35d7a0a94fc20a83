#pragma once
// The first generation of the global search: the caller writes the whole
// statement into Query, with the parameter :WordSearch where the typed text
// goes, sets ResultField and WordSearch, and calls Open. The text, upper-
// cased and trimmed, is bound as a pattern: contained ("Conteúdo"), at the
// start ("Iniciado por") or at the end ("Finalizado por"). Every column of
// the chosen row is kept for GetResults.
//
//   F_PesquisaGlobal->Query.sql().setLines({"SELECT CODIGO, NOME FROM KOLVA_VEN.CLIENTE",
//                                           "WHERE UPPER(NOME) LIKE :WordSearch"});
//   F_PesquisaGlobal->ResultField = 1;
//   F_PesquisaGlobal->WordSearch = true;
//   const QVariant codigo = F_PesquisaGlobal->Open();       // null when cancelled
//   const QVariant nome = F_PesquisaGlobal->GetResults(2);
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QVariant>
#include <QVariantList>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace kolva::framework {

class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal() override;

    // The statement, on "Data_Base"; the caller sets its SQL.
    db::Query Query;
    // The 1-based column of the chosen row that Open returns.
    int ResultField = 1;
    // Whether the search controls are shown (otherwise the list only).
    bool WordSearch = false;

    QFrame *Panel1;
    QLineEdit *Word_Search;
    QRadioButton *RadioConteudo;
    QRadioButton *RadioIniciado;
    QRadioButton *RadioFinalizado;
    ui::DbGrid *DBGrid1;
    db::DataSource *DataSource1;
    QToolButton *B_Pesquisa;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;

    // Shows the rows of Query and returns column ResultField of the row the
    // person chose, or null when cancelled or closed.
    QVariant Open();
    // Column `index` (1-based) of the row chosen at the last Open; null
    // when it was cancelled or there is no such column.
    QVariant GetResults(int index) const;

    virtual void B_PesquisaClick();
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void DBGrid1TitleClick(int column);

    // The name of the statement's parameter that carries the pattern.
    static QString wordSearchParam() { return QStringLiteral("WordSearch"); }

protected:
    void onShow() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Binds the pattern of the typed text to :WordSearch (when the
    // statement has it) and reads the rows again.
    void search();

    QVariantList m_results;
};

} // namespace kolva::framework
