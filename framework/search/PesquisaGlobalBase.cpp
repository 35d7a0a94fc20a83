/*
 * Runs a caller's SELECT in a modal dialog and returns one column of the chosen row. Open prepares
 * the query, wraps the SQL, binds the parameters, opens the query and only then sets the controls
 * and shows the dialog. While it is shown, a search or a title click edits the text of that same
 * statement and opens it again. Each opening comes back through QueryAfterOpen, which keeps the
 * field types and the grid columns in step with the query.
 */
#include "framework/search/PesquisaGlobalBase.h"

#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::framework {

namespace {

// Compares without regard to case, so an alias written "RowId" is recognised as well.
bool isRowId(const QString &name) { return name.toUpper() == QStringLiteral("ROWID"); }

} // namespace

// Builds the controls, then the shortcuts, then the signal connections. Menu items and double
// clicks go through click() on the matching button, so a disabled button also blocks its shortcut:
// F3 does nothing while the search text is empty.
PesquisaGlobalDialog::PesquisaGlobalDialog(QWidget *owner) : ui::Form(owner)
{
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);

    auto *outer = new QVBoxLayout(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QGridLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    ComboBox2->addItems(searchOperators());
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Matches caseMode(), which also falls back to upper case when neither other radio is checked.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    panel->addWidget(Word_Search, 0, 0, 1, 3);
    panel->addWidget(ComboBox1, 1, 0);
    panel->addWidget(ComboBox2, 1, 1);
    auto *radios = new QHBoxLayout;
    radios->addWidget(RadioMaiuscula);
    radios->addWidget(RadioMinuscula);
    radios->addWidget(RadioIdentico);
    panel->addLayout(radios, 1, 2);
    outer->addWidget(Panel1);

    DataSource1 = new db::DataSource(&m_query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(false);
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    outer->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    B_Localiza = ui::makeSpeedButton(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_OK = ui::makeSpeedButton(this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = ui::makeSpeedButton(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Tabela = ui::makeSpeedButton(this, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();
    buttons->addWidget(B_Localiza);
    buttons->addStretch(1);
    buttons->addWidget(B_Tabela);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    outer->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"),
                                  QKeySequence(Qt::Key_F3));
    OK1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = ui::makeMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                  QKeySequence(Qt::Key_Return));
    // Without this policy the line edit would show Qt's standard edit menu instead of PopupMenu2.
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(Word_Search->mapToGlobal(pos)); });

    // The text box's own menu comes first: Enter there searches.
    auto *navigator = new ui::KeyNavigator(this, ui::NavigationRules::singleForm());
    navigator->bindShortcut(Localizar1, Word_Search);
    navigator->bindShortcut(Pesquisar1);
    navigator->bindShortcut(OK1);
    navigator->bindShortcut(Cancela1);

    // Open relies on this too: clearing the last search's text there disables the button again.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { ui::guard([this] { B_LocalizaClick(); }); });
    connect(B_OK, &QToolButton::clicked, this, [this] { ui::guard([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { ui::guard([this] { B_CancelaClick(); }); });
    connect(Pesquisar1, &QAction::triggered, this, [this] { B_Localiza->click(); });
    connect(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    // With an empty text the click is ignored and only the focus moves to the list. The visibility
    // test is there because a search with a single match may already have chosen it and ended the
    // dialog.
    connect(Localizar1, &QAction::triggered, this, [this] {
        B_Localiza->click();
        if (isVisible())
            DBGrid1->setFocus(Qt::OtherFocusReason);
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OK->click(); });
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::guard([&] { DBGrid1TitleClick(column); }); });

    // Set last, when the grid and data source that QueryAfterOpen uses exist. The call is virtual,
    // so a derived dialog can extend it.
    m_query.afterOpen = [this](db::DataSet &) { QueryAfterOpen(); };
}

PesquisaGlobalDialog::~PesquisaGlobalDialog()
{
    // The hook captures this, while m_query is destroyed only after this body; clearing it keeps
    // the query from calling into a dialog that is being torn down.
    m_query.afterOpen = nullptr;
}

QVariant PesquisaGlobalDialog::Open(const QString &SQL, int ResultField, int DefaultField,
                                    int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    return Open(SQL, QVariantMap(), ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

// Setting the statement's lines anew drops the conditions and ordering left by the previous use of
// the dialog. The order of steps matters: the text must be set before its parameters can be bound,
// and the query must be open before field names can fill the column box.
QVariant PesquisaGlobalDialog::Open(const QString &SQL, const QVariantMap &Params, int ResultField,
                                    int DefaultField, int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    m_query.close();
    prepareQuery();
    m_query.sql().setLines(wrapSearchSql(SQL, OrderField));
    for (db::Param &p : m_query.params()) {
        for (auto it = Params.cbegin(); it != Params.cend(); ++it) {
            // Names match without regard to case, so the key "empresa" binds :EMPRESA. A key that
            // matches no parameter is ignored; if two keys differ only in case, the later one in
            // the map's order wins.
            if (it.key().compare(p.name(), Qt::CaseInsensitive) == 0) {
                if (it.value().isNull())
                    p.setNull();
                else
                    p.setValue(it.value());
            }
        }
    }
    m_query.open();
    // The query is closed again however the dialog ends.
    struct Closer {
        // Also covers the throw just below. On the normal path the return value is built before
        // this destructor runs, so the field is still readable then.
        db::Query &q;
        ~Closer() { q.close(); }
    } closer{m_query};

    // With three columns 1 to 3 are accepted, while 0 or 4 raises the error before the dialog
    // appears.
    if (ResultField < 1 || ResultField > m_query.fieldCount())
        throw db::DbError(QStringLiteral("Campo de resultado %1 inexistente na pesquisa").arg(ResultField),
                          m_query.sql().text());

    m_searching = Style == pgWordSearch;
    B_Localiza->setVisible(m_searching);
    Panel1->setVisible(m_searching);
    Pesquisar1->setEnabled(m_searching);
    if (m_searching) {
        ComboBox1->clear();
        ComboBox1->addItems(m_query.fieldNames());
        // Selected before ROWID is taken out, because DefaultField counts the query's full field
        // list. With ROWID, Code, Name and DefaultField 3, index 2 selects Name; removing ROWID
        // then moves Name to index 1 and it stays selected. In the other order index 2 would not
        // exist.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        for (int i = ComboBox1->count() - 1; m_hidesRowId && i >= 0; --i) {
            if (isRowId(ComboBox1->itemText(i))) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        // The operator is preselected on every word search, but the case radios are not touched
        // and keep the user's last choice.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
        // Each search starts from an empty text, not the last lookup's.
        Word_Search->clear();
    }

    // The query can be closed here after a search that failed, and empty after one that found
    // nothing; OK then returns null just like Cancel. Callers cannot tell these from a chosen row
    // whose result column is null.
    if (showModal() != ui::Result::Ok || !m_query.active() || m_query.isEmpty())
        return QVariant();
    const db::Field &result = m_query.field(ResultField - 1);
    return result.isNull() ? QVariant() : result.value();
}

Predicate PesquisaGlobalDialog::Predicado(const QString &operador, const QString &valor) const
{
    return searchPredicate(operador, valor);
}

CaseMode PesquisaGlobalDialog::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Exact;
    return CaseMode::Upper;
}

// Adds the condition for the chosen column, operator and text to the current statement and runs it
// again. The column's type comes from m_types, not from the query, so that a search can follow one
// that failed.
void PesquisaGlobalDialog::B_LocalizaClick()
{
    ui::WaitCursor wait;
    const QString column = ComboBox1->currentText();
    const SearchCondition condition =
        searchCondition(column, m_types.value(column), caseMode(), ComboBox2->currentText(), Word_Search->text());
    placeSearchCondition(m_query.sql(), QStringLiteral("WHERE ") + condition.sql);
    // Bound after the condition is placed, since its parameters are not part of the statement
    // until then.
    for (const db::Param &p : condition.params)
        m_query.paramByName(p.name()).setValue(p.value());
    m_query.open();
    // One match is accepted as if the user had pressed OK, unless the derived dialog turned that
    // off. No match leaves the dialog open on an empty list, so the user can change the text.
    if (m_query.recordCount() == 1 && m_choosesSingleMatch)
        B_OK->click();
    else if (m_query.recordCount() > 1)
        m_query.first();
}

// Ends showModal; Open then reads the result from the row the query stands on, so nothing may move
// the query in between.
void PesquisaGlobalDialog::B_OKClick()
{
    setModalResult(ui::Result::Ok);
}

void PesquisaGlobalDialog::B_CancelaClick()
{
    setModalResult(ui::Result::Cancel);
}

// Orders by the field name behind the clicked column, which is the SELECT's alias. The index is
// checked because it is used directly on the grid's model.
void PesquisaGlobalDialog::DBGrid1TitleClick(int column)
{
    ui::DataSetModel *model = DBGrid1->dataModel();
    if (!model || column < 0 || column >= model->columnCount())
        return;
    ui::WaitCursor wait;
    placeOrderBy(m_query.sql(), model->column(column).fieldName);
    m_query.open();
}

void showQueryColumns(ui::DbGrid &grid, db::DataSource &source, db::Query &query, bool hideRowId)
{
    std::vector<ui::GridColumn> columns;
    for (int i = 0; i < query.fieldCount(); ++i) {
        ui::GridColumn column;
        column.fieldName = query.field(i).fieldName();
        column.readOnly = true;
        columns.push_back(column);
    }
    // Without a model, or with a different number of columns, this starts false and the loop is
    // skipped, so neither a null model nor an index past its end is touched. The names must match
    // in order: Code, Name against Name, Code rebuilds the columns.
    bool same = grid.dataModel() && grid.dataModel()->columnCount() == int(columns.size());
    for (size_t i = 0; same && i < columns.size(); ++i)
        same = grid.dataModel()->column(int(i)).fieldName == columns[i].fieldName;
    if (!grid.dataModel())
        grid.setDataSource(&source, columns);
    else if (!same)
        grid.dataModel()->setColumns(columns);
    // Set again on each call, even when the columns were kept, because hideRowId is the caller's
    // choice and not part of the comparison.
    for (size_t i = 0; i < columns.size(); ++i)
        grid.setColumnHidden(int(i), hideRowId && isRowId(columns[i].fieldName));
    // Before the first showing the widths are not final; the dialogs fit the columns in onShow
    // instead.
    if (grid.isVisible())
        grid.fitWindowToContents();
}

// Rebuilds the type map from scratch, so no name from an earlier SELECT remains. A failed open
// does not get here, which leaves the last good types for the next search.
void PesquisaGlobalDialog::QueryAfterOpen()
{
    m_types.clear();
    for (int i = 0; i < m_query.fieldCount(); ++i)
        m_types.insert(m_query.field(i).fieldName(), m_query.field(i).dataType());
    showQueryColumns(*DBGrid1, *DataSource1, m_query, m_hidesRowId);
}

// Clearing the box also loses its selection; Open selects an operator again for a word search.
void PesquisaGlobalDialog::setOperators(const QStringList &operators)
{
    ComboBox2->clear();
    ComboBox2->addItems(operators);
}

void PesquisaGlobalDialog::onShow()
{
    // The grid has its width now: its columns show their texts within it.
    if (QLayout *l = layout())
        l->activate();
    DBGrid1->fitWindowToContents();
    // In list-only style the search panel is hidden, so the grid takes the focus and the arrow
    // keys work at once.
    if (m_searching) {
        Word_Search->setFocus(Qt::OtherFocusReason);
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus(Qt::OtherFocusReason);
    }
}

// Right clicks on the text box do not come here; its custom menu policy sends them to PopupMenu2.
void PesquisaGlobalDialog::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

} // namespace kolva::framework
