#pragma once
// The word-search dialog shared by the two generations that the screens open
// (the host session's line and the module's own connection): the caller's
// SELECT shown in a grid whose captions are its column aliases, one search
// condition on a chosen column, ordering by a clicked title, and the chosen
// row's result column returned (null when cancelled).
#include "framework/search/SearchSql.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QHash>
#include <QVariantMap>
#include <QVariant>

class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QAction;

namespace kolva::framework {

// Shows the fields of an open query as the read-only columns of a grid on
// `source` (its captions the field names), keeping the columns when they are
// the same; ROWID hidden when asked.
void showQueryColumns(ui::DbGrid &grid, db::DataSource &source, db::Query &query, bool hideRowId);

// Style of a search dialog: the list only, or the list with the search controls.
enum pgStyle { pgSingle, pgWordSearch };

class PesquisaGlobalDialog : public ui::Form {
    Q_OBJECT
public:
    ~PesquisaGlobalDialog() override;

    QFrame *Panel1;
    QLineEdit *Word_Search;
    QComboBox *ComboBox1; // the column searched
    QComboBox *ComboBox2; // the operator
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    ui::DbGrid *DBGrid1;
    db::DataSource *DataSource1;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Localiza;
    QToolButton *B_Tabela;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    // Public fields the callers may set; Open does not use them.
    int ResultField = 0;
    QString WordSearch;
    QWidget *TableForm = nullptr;

    // Shows the rows of SQL (any SELECT) and returns column ResultField
    // (1-based) of the row the user chose, or null when the user cancelled.
    // DefaultField is the 1-based position of the preselected search column
    // in the query's field list, DefaultOperator that of the operator;
    // OrderField, when not blank, the alias the list is first ordered by.
    // A failing SQL raises its error before the dialog is shown.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);
    // The same for a SELECT with ":name" parameters, bound by name from
    // Params (never pasted into the text); a parameter without a value
    // raises its error before the dialog is shown.
    QVariant Open(const QString &SQL, const QVariantMap &Params, int ResultField, int DefaultField,
                  int DefaultOperator, pgStyle Style, const QString &OrderField);

    // The predicate of one operator with its bound value.
    Predicate Predicado(const QString &operador, const QString &valor) const;

    // The chosen case treatment.
    CaseMode caseMode() const;

    virtual void B_LocalizaClick();
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void DBGrid1TitleClick(int column);
    virtual void QueryAfterOpen();

protected:
    explicit PesquisaGlobalDialog(QWidget *owner);
    // The dialog's statement.
    db::Query &statement() { return m_query; }
    // What an older generation does otherwise: its operators in its own
    // order, ROWID shown and offered, a single match left in the list.
    void setOperators(const QStringList &operators);
    bool m_hidesRowId = true;
    bool m_choosesSingleMatch = true;
    // Makes the query ready to run (its database or connection).
    virtual void prepareQuery() = 0;

    void onShow() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    db::Query m_query;
    bool m_searching = false;
    // Field types of the open statement, by name: the search needs them
    // even while a failed search left the query closed.
    QHash<QString, db::FieldType> m_types;
};

} // namespace kolva::framework
