/*
 * Lets the user edit filter criteria in an in-memory table and applies them to a list's query.
 * Filtro drives it: it loads the query's columns, runs the dialog, tries the new statement on
 * QryTeste and only then changes the list. The OK button turns the rows into m_block, which Filtro
 * picks up once the modal loop ends. ParametersValues and m_block hold values only while Filtro
 * runs, whereas the criteria rows stay in Q_Criterio from one run to the next.
 */
#include "framework/filter/FiltroGlobal2.h"

#include "framework/search/SearchSql.h"
#include "platform/db/DbError.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/KeyNavigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace kolva::framework {

namespace {

const QString kConector = QStringLiteral("CONECTOR");
const QString kCampo = QStringLiteral("CAMPO");
const QString kOperador = QStringLiteral("OPERADOR");
const QString kValor1 = QStringLiteral("VALOR1");
const QString kValor2 = QStringLiteral("VALOR2");

// Gives every parameter of `params` the value of the same name, looked up
// first in `first` and then in `second`.
void assignParams(db::Params &params, const std::vector<db::Param> &first, const std::vector<db::Param> &second)
{
    // Names are compared without regard to case, and a parameter found in neither list keeps what
    // it has.
    for (db::Param &p : params) {
        const db::Param *source = nullptr;
        for (const auto *list : {&first, &second}) {
            for (const db::Param &candidate : *list) {
                if (candidate.name().compare(p.name(), Qt::CaseInsensitive) == 0) {
                    source = &candidate;
                    break;
                }
            }
            // A match in the first list wins. Block parameters are numbered by row, so a second
            // filter reuses the names of the previous one, and the old values in the second list
            // must not override the new ones.
            if (source)
                break;
        }
        if (source)
            p = *source;
    }
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    // Single border, system menu only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Q_Criterio.addField(kConector, db::FieldType::String, 2);
    Q_Criterio.addField(kCampo, db::FieldType::String, 30);
    db::Field &operador = Q_Criterio.addField(kOperador, db::FieldType::String, 15);
    Q_Criterio.addField(kValor1, db::FieldType::String, 40);
    Q_Criterio.addField(kValor2, db::FieldType::String, 40);
    // Drops values the new operator cannot use: NULO clears both, IGUAL clears only VALOR2, ENTRE
    // keeps both. It ends in ajustaValores, which touches DBEdit1 and DBEdit2, so no operator may
    // be set before those editors exist.
    operador.onChange = [this](db::Field &f) {
        const QString op = f.asString().trimmed();
        if (op == QStringLiteral("NULO"))
            Q_Criterio.fieldByName(kValor1).clear();
        if (op != QStringLiteral("ENTRE"))
            Q_Criterio.fieldByName(kValor2).clear();
        ajustaValores();
    };
    Q_Criterio.afterInsert = [this](db::DataSet &) { Q_CriterioAfterInsert(); };
    Q_Criterio.open();

    DS_Criterio = new db::DataSource(&Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));

    auto *outer = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Critério de Seleção"), this);
    title->setObjectName(QStringLiteral("Label1"));
    outer->addWidget(title);

    DBCtrlGrid1 = new ui::DbGrid(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setReadOnly(true);
    std::vector<ui::GridColumn> columns;
    for (const auto &[field, caption] : {std::pair{kConector, QString()}, std::pair{kCampo, QStringLiteral("Campo")},
                                         std::pair{kOperador, QStringLiteral("Operador")},
                                         std::pair{kValor1, QStringLiteral("Valor")},
                                         std::pair{kValor2, QStringLiteral("Valor")}}) {
        ui::GridColumn column;
        column.fieldName = field;
        // The connector column is the one with a null caption; a single space leaves its header
        // visibly blank.
        column.caption = caption.isNull() ? QStringLiteral(" ") : caption;
        column.readOnly = true;
        columns.push_back(column);
    }
    DBCtrlGrid1->setDataSource(DS_Criterio, columns);
    // Columns over the editors below (alinhaColunas), the last to the grid's edge.
    DBCtrlGrid1->horizontalHeader()->setStretchLastSection(true);
    // Eight rows visible.
    DBCtrlGrid1->setMinimumHeight(DBCtrlGrid1->verticalHeader()->defaultSectionSize() * 9 + 4);
    outer->addWidget(DBCtrlGrid1, 1);

    auto *row = new QGridLayout;
    auto addLabel = [&](const char *name, const QString &text, int column) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        row->addWidget(label, 0, column);
    };
    addLabel("Label2", QStringLiteral("Campo"), 1);
    addLabel("Label3", QStringLiteral("Operador"), 2);
    addLabel("Label4", QStringLiteral("Valor"), 3);
    // The combos are not editable, so a row can only take a listed connector, column or operator.
    auto makeCombo = [&](const char *name, const QString &field, const QStringList &items) {
        auto *combo = new ui::DbComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setEditable(false);
        combo->addItems(items);
        ui::bindField(combo, DS_Criterio, field);
        return combo;
    };
    DBComboBox3 = makeCombo("DBComboBox3", kConector, {QStringLiteral("E"), QStringLiteral("OU")});
    // Starts empty because the columns depend on the list; Filtro fills it on each run.
    DBComboBox1 = makeCombo("DBComboBox1", kCampo, {});
    DBComboBox2 = makeCombo("DBComboBox2", kOperador, filterOperators());
    DBEdit1 = new ui::DbEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    ui::bindField(DBEdit1, DS_Criterio, kValor1);
    DBEdit2 = new ui::DbEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    ui::bindField(DBEdit2, DS_Criterio, kValor2);
    // A value box shows as many characters as the value holds.
    for (ui::DbEdit *valor : {DBEdit1, DBEdit2})
        valor->setMinimumWidth(valor->fontMetrics().averageCharWidth() * Q_Criterio.fieldByName(kValor1).size());
    row->addWidget(DBComboBox3, 1, 0);
    row->addWidget(DBComboBox1, 1, 1);
    row->addWidget(DBComboBox2, 1, 2);
    row->addWidget(DBEdit1, 1, 3);
    row->addWidget(DBEdit2, 1, 4);
    outer->addLayout(row);

    auto *bottom = new QHBoxLayout;
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navLayout = new QHBoxLayout(DBNavigator1);
    navLayout->setContentsMargins(0, 0, 0, 0);
    nbInsert = ui::makeSpeedButton(DBNavigator1, QStringLiteral("nbInsert"), QStringLiteral("+"),
                                   QStringLiteral("Inserir registro"));
    nbDelete = ui::makeSpeedButton(DBNavigator1, QStringLiteral("nbDelete"), QStringLiteral("-"),
                                   QStringLiteral("Excluir registro"));
    navLayout->addWidget(nbInsert);
    navLayout->addWidget(nbDelete);
    bottom->addWidget(DBNavigator1);
    bottom->addStretch(1);
    B_OK = ui::makeSpeedButton(this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = ui::makeSpeedButton(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    bottom->addWidget(B_OK);
    bottom->addWidget(B_Cancela);
    outer->addLayout(bottom);

    connect(nbInsert, &QToolButton::clicked, this, [this] { ui::guard([this] { Q_Criterio.insert(); }); });
    connect(nbDelete, &QToolButton::clicked, this, [this] {
        ui::guard([this] {
            // Deletes without asking.
            if (Q_Criterio.state() == db::DataSetState::Insert)
                Q_Criterio.cancel();
            else if (!Q_Criterio.isEmpty())
                Q_Criterio.deleteRecord();
        });
    });
    connect(B_OK, &QToolButton::clicked, this, [this] { ui::guard([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { ui::guard([this] { B_CancelaClick(); }); });
    // Moving to another row, changing data and entering or leaving insert can each change the
    // current operator, so all three refresh the value boxes.
    connect(DS_Criterio, &db::DataSource::dataSetScrolled, this, [this] { ajustaValores(); });
    connect(DS_Criterio, &db::DataSource::dataSetChanged, this, [this] { ajustaValores(); });
    connect(DS_Criterio, &db::DataSource::stateChanged, this, [this] { ajustaValores(); });

    new ui::KeyNavigator(this, ui::NavigationRules::singleForm());
    ajustaValores();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // Both callbacks capture this form, so they are detached before its members and child widgets
    // are torn down.
    Q_Criterio.afterInsert = nullptr;
    if (db::Field *f = Q_Criterio.findField(kOperador))
        f->onChange = nullptr;
}

void TF_FiltroGlobal2::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    alinhaColunas();
}

void TF_FiltroGlobal2::alinhaColunas()
{
    // The editors must stand in the same order as the grid's columns. Each width is the distance
    // between the left edges of two neighbours, so layout spacing is included: editors at x 10 and
    // 70 give a column of 60. The last column has no right neighbour and is left to the header's
    // stretch.
    const QWidget *editores[] = {DBComboBox3, DBComboBox1, DBComboBox2, DBEdit1, DBEdit2};
    for (int c = 0; c + 1 < int(std::size(editores)); ++c)
        DBCtrlGrid1->setColumnWidth(c, editores[c + 1]->x() - editores[c]->x());
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio.fieldByName(kConector).setAsString(QStringLiteral("E"));
    Q_Criterio.fieldByName(kOperador).setAsString(QStringLiteral("IGUAL"));
    // A CAMPO already filled in is respected. CampoDefault is the first column of the list and
    // stays empty until Filtro has run.
    if (Q_Criterio.fieldByName(kCampo).asString().trimmed().isEmpty())
        Q_Criterio.fieldByName(kCampo).setAsString(CampoDefault);
}

void TF_FiltroGlobal2::ajustaValores()
{
    QString op;
    // Insert state counts as having a row even when the table reports itself empty. Without a row
    // the operator is blank, which leaves the first value box open and locks the second.
    if (Q_Criterio.active() && (!Q_Criterio.isEmpty() || Q_Criterio.state() == db::DataSetState::Insert))
        op = Q_Criterio.fieldByName(kOperador).asString().trimmed();
    const bool noValue = op == QStringLiteral("NULO");
    const bool noSecond = op != QStringLiteral("ENTRE");
    DBEdit1->setReadOnly(noValue);
    DBEdit1->setCursor(noValue ? Qt::ForbiddenCursor : Qt::IBeamCursor);
    DBEdit2->setReadOnly(noSecond);
    DBEdit2->setCursor(noSecond ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// Reads the rows in table order, which later decides both the connectors and the parameter
// numbers. It moves the cursor and leaves it past the last row. A closed table gives no criteria,
// which means no filter.
std::vector<FilterCriterion> TF_FiltroGlobal2::criteria()
{
    std::vector<FilterCriterion> out;
    if (!Q_Criterio.active())
        return out;
    for (Q_Criterio.first(); !Q_Criterio.eof(); Q_Criterio.next()) {
        out.push_back({Q_Criterio.fieldByName(kConector).asString(), Q_Criterio.fieldByName(kCampo).asString(),
                       Q_Criterio.fieldByName(kOperador).asString(), Q_Criterio.fieldByName(kValor1).asString(),
                       Q_Criterio.fieldByName(kValor2).asString()});
    }
    return out;
}

void TF_FiltroGlobal2::B_OKClick()
{
    clearActiveControl();
    // A bad date is refused here, so the user can mend it in the dialog.
    try {
        // m_block changes only if the whole build succeeds. Other errors, such as a refused number
        // or an unknown operator, leave through ui::guard in the click handler; the modal result
        // is not set then either, so the dialog stays open.
        m_block = buildFilterBlock(criteria(), m_columnTypes);
    } catch (const InvalidFilterDate &) {
        ui::showError(invalidDateMessage());
        return;
    }
    setModalResult(ui::Result::Ok);
}

void TF_FiltroGlobal2::B_CancelaClick()
{
    clearActiveControl();
    setModalResult(ui::Result::Cancel);
}

void TF_FiltroGlobal2::Filtro(db::Query &MTable)
{
    DBComboBox1->clear();
    DBComboBox1->addItems(MTable.fieldNames());
    CampoDefault = MTable.fieldCount() > 0 ? MTable.field(0).fieldName() : QString();
    m_columnTypes.clear();
    for (int i = 0; i < MTable.fieldCount(); ++i)
        m_columnTypes.insert(MTable.field(i).fieldName(), MTable.field(i).dataType());
    // Copied now because replacing the SQL text rebuilds the query's parameters.
    ParametersValues.assign(MTable.params().begin(), MTable.params().end());
    // The destructor runs on every way out of Filtro, including Cancel, a refused statement and an
    // exception, so no values or block leak into the next run.
    struct Forget {
        TF_FiltroGlobal2 &f;
        ~Forget()
        {
            f.ParametersValues.clear();
            f.m_block = {};
        }
    } forget{*this};

    QStringList lines = MTable.sql().lines();
    if (Q_Criterio.active())
        Q_Criterio.first();
    // Cleared before the dialog opens, so every early return below reports that nothing was
    // applied.
    OK = false;
    m_block = {};
    if (showModal() != ui::Result::Ok)
        return;

    // The ordering is set aside; the previous filter goes. A marker on the
    // very first line counts as not found.
    QStringList ordering;
    const auto lastContaining = [&lines](const QString &marker) {
        for (int i = int(lines.size()) - 1; i > 0; --i)
            if (lines[i].contains(marker, Qt::CaseInsensitive))
                return i;
        return -1;
    };
    if (const int order = lastContaining(kOrderByMarker); order > 0) {
        ordering = lines.mid(order);
        lines = lines.mid(0, order);
    }
    if (const int where = lastContaining(kWhereMarker); where > 0)
        lines = lines.mid(0, where);
    // With no criteria the block is empty, so OK on an empty table removes the previous filter.
    const QStringList built = lines + m_block.lines;

    // The statement is tried with a condition that fetches no row.
    QStringList test = lines;
    if (m_block.lines.isEmpty()) {
        test << QStringLiteral("WHERE 1 = 0");
    } else {
        // The criteria are bracketed so that an OR among them cannot escape
        // the false condition.
        test << m_block.lines[0] << QStringLiteral("WHERE (");
        // Skips the marker and the WHERE line, which were written above. AND binds tighter than
        // OR, so A OR B AND 1 = 0 would still fetch the rows where A holds, while (A OR B) AND 1 =
        // 0 fetches none.
        test << m_block.lines.mid(2);
        test << QStringLiteral(") AND 1 = 0");
    }
    bool valid = true;
    try {
        QryTeste.close();
        // The test must run on the list's own session, where its tables and parameters have their
        // meaning.
        QryTeste.setSession(MTable.session());
        QryTeste.sql().setLines(test);
        // Values go in after the text is set, because the parameters come from the statement.
        assignParams(QryTeste.params(), m_block.params, ParametersValues);
        QryTeste.open();
    } catch (...) {
        valid = false;
    }
    QryTeste.close();
    if (!valid) {
        ui::showError(QStringLiteral("Erro no Critério de Seleção!"));
        // MTable has not been touched yet, so the list keeps its SQL and its rows.
        return;
    }

    const QStringList before = MTable.sql().lines();
    const std::vector<db::Param> beforeParams = ParametersValues;
    MTable.sql().setLines(built + ordering);
    assignParams(MTable.params(), m_block.params, ParametersValues);
    try {
        // This can still fail after a passed test, because rows are now really fetched.
        MTable.open();
    } catch (...) {
        // The list keeps the statement it had.
        MTable.sql().setLines(before);
        assignParams(MTable.params(), beforeParams, {});
        // The old statement is reopened under ui::guard so that trouble there does not take the
        // place of the first error, which the bare throw then hands to the caller. OK stays false.
        ui::guard([&] { MTable.open(); });
        throw;
    }
    OK = true;
}

} // namespace kolva::framework
