#pragma once
// The global filter dialog: criteria (column, operator, values, joined by E
// or OU) turned into the condition block after a list statement's WHERE
// marker. The list form fills Q_Criterio with its remembered criteria, calls
// Filtro on its master query, and reads OK and Q_Criterio afterwards.
#include "framework/filter/FiltroSql.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

class QLabel;
class QToolButton;
class QWidget;

namespace kolva::framework {

class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *owner = nullptr);
    ~TF_FiltroGlobal2() override;

    // The criteria rows: CONECTOR (2), CAMPO (30), OPERADOR (15), VALOR1 (40),
    // VALOR2 (40); they live only here, nothing is written anywhere.
    db::MemTable Q_Criterio;
    db::DataSource *DS_Criterio;
    // The rows, and the editors of the current row.
    ui::DbGrid *DBCtrlGrid1;
    ui::DbComboBox *DBComboBox3; // CONECTOR
    ui::DbComboBox *DBComboBox1; // CAMPO
    ui::DbComboBox *DBComboBox2; // OPERADOR
    ui::DbEdit *DBEdit1;         // VALOR1
    ui::DbEdit *DBEdit2;         // VALOR2
    QWidget *DBNavigator1;       // Insert and Delete only
    QToolButton *nbInsert;
    QToolButton *nbDelete;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    // The statement test.
    db::Query QryTeste;

    // True when the dialog ended with OK and the new statement was applied.
    bool OK = false;

    // Runs the dialog on a list's query: on OK its SQL gets the new condition
    // block (its ordering and its parameter values kept) and it is reopened;
    // on Cancel, or when the statement is refused, it stays as it was.
    void Filtro(db::Query &MTable);

    virtual void B_OKClick();
    virtual void B_CancelaClick();
    void Q_CriterioAfterInsert();
    // Read-only state of the value boxes for the current operator.
    void ajustaValores();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<FilterCriterion> criteria();
    // Each column of the rows above the editor of its field.
    void alinhaColunas();

    QString CampoDefault;
    // The list query's parameter values, kept while its SQL is rebuilt.
    std::vector<db::Param> ParametersValues;
    QHash<QString, db::FieldType> m_columnTypes;
    // The block built when OK was accepted.
    FilterBlock m_block;
};

} // namespace kolva::framework
