/*
 * Shows a statement that the caller has put into Query and returns a column of the chosen row.
 * Open itself does not run the query: showing the dialog calls onShow, which does so through
 * search(). Later searches only bind a new pattern to the word parameter, while a title click
 * rewrites the statement's text. On OK the whole row is copied before the query is closed, so
 * GetResults can still serve its other columns afterwards.
 */
#include "framework/search/PesquisaPalavra.h"

#include "framework/search/PesquisaGlobalBase.h"
#include "framework/search/SearchSql.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::framework {

// Builds the controls and wires menu items and double clicks to the buttons, so each action has
// one path. Query gets its database here but no text; the caller must set that before Open.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);
    Query.setDatabaseName(QStringLiteral("Data_Base"));

    auto *outer = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    // This starting text is never searched for, since onShow clears it before the first search.
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    panel->addWidget(Word_Search);
    auto *radios = new QHBoxLayout;
    RadioConteudo = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    radios->addWidget(RadioConteudo);
    radios->addWidget(RadioIniciado);
    radios->addWidget(RadioFinalizado);
    radios->addStretch(1);
    panel->addLayout(radios);
    outer->addWidget(Panel1);

    DataSource1 = new db::DataSource(&Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(false);
    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    outer->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    B_Pesquisa = ui::makeSpeedButton(this, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    B_OK = ui::makeSpeedButton(this, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = ui::makeSpeedButton(this, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    buttons->addWidget(B_Pesquisa);
    buttons->addStretch(1);
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancela);
    outer->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"),
                                  QKeySequence(Qt::Key_F3));
    OK1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = ui::makeMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                QKeySequence(Qt::Key_Escape));
    // Enter in the text box searches and goes on to the list; in the list
    // it chooses the row.
    auto *localizar = new QAction(Word_Search);
    localizar->setShortcut(QKeySequence(Qt::Key_Return));
    Word_Search->addAction(localizar);
    auto *navigator = new ui::KeyNavigator(this, ui::NavigationRules::singleForm());
    navigator->bindShortcut(localizar, Word_Search);
    navigator->bindShortcut(Pesquisar1);
    navigator->bindShortcut(OK1);
    navigator->bindShortcut(Cancela1);

    connect(B_Pesquisa, &QToolButton::clicked, this, [this] { ui::guard([this] { B_PesquisaClick(); }); });
    connect(B_OK, &QToolButton::clicked, this, [this] { ui::guard([this] { B_OKClick(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { ui::guard([this] { B_CancelaClick(); }); });
    connect(Pesquisar1, &QAction::triggered, this, [this] { B_Pesquisa->click(); });
    connect(OK1, &QAction::triggered, this, [this] { B_OK->click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_Cancela->click(); });
    // The search stays in the dialog however many rows it finds; a single match still has to be
    // chosen by the user.
    connect(localizar, &QAction::triggered, this, [this] {
        B_Pesquisa->click();
        if (isVisible())
            DBGrid1->setFocus(Qt::OtherFocusReason);
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { B_OK->click(); });
    connect(DBGrid1, &ui::DbGrid::titleClicked, this,
            [this](int column) { ui::guard([&] { DBGrid1TitleClick(column); }); });

    // Every opening of the query, including those after a title click, brings the grid's columns
    // up to date. ROWID is shown like the other columns.
    Query.afterOpen = [this](db::DataSet &) { showQueryColumns(*DBGrid1, *DataSource1, Query, false); };
}

TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    // The hook captures this and must not be called once the dialog is being destroyed.
    Query.afterOpen = nullptr;
}

// Uses the WordSearch and ResultField values set beforehand. Returns null on Cancel, on an empty
// list, or when ResultField is outside the row's columns.
QVariant TF_PesquisaGlobal::Open()
{
    // Emptied first, so that after a cancelled Open GetResults gives null and not a value from the
    // previous choice.
    m_results.clear();
    Panel1->setVisible(WordSearch);
    B_Pesquisa->setVisible(WordSearch);
    Pesquisar1->setEnabled(WordSearch);
    // The query is closed again however the dialog ends.
    struct Closer {
        db::Query &q;
        ~Closer() { q.close(); }
    } closer{Query};
    if (showModal() != ui::Result::Ok || !Query.active() || Query.isEmpty())
        return QVariant();
    // Copied while the query is open; the Closer above closes it as soon as this function returns.
    for (int i = 0; i < Query.fieldCount(); ++i)
        m_results << Query.field(i).value();
    return GetResults(ResultField);
}

// Counts from 1: with three stored values, 1 reads position 0 and 3 reads position 2, while 0 or 4
// gives null.
QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > m_results.size())
        return QVariant();
    return m_results.at(index - 1);
}

// Turns the text into a pattern and runs the statement again. Typing " silva " gives "%SILVA%" for
// content, "SILVA%" for a beginning and "%SILVA" for an ending. An empty text leaves just the
// percent signs, which as a LIKE pattern match every value that is not null. The text is always
// upper case, so the statement must compare it with upper-case values.
void TF_PesquisaGlobal::search()
{
    const QString text = Word_Search->text().toUpper().trimmed();
    const QString pattern = RadioIniciado->isChecked()     ? text + u'%'
                            : RadioFinalizado->isChecked() ? u'%' + text
                                                           : u'%' + text + u'%';
    Query.close();
    // A statement without the word parameter is allowed; it simply runs unchanged, as a plain list
    // needs.
    if (db::Param *p = Query.params().find(wordSearchParam()))
        p->setAsString(pattern);
    Query.open();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    ui::WaitCursor wait;
    search();
}

void TF_PesquisaGlobal::B_OKClick()
{
    setModalResult(ui::Result::Ok);
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    setModalResult(ui::Result::Cancel);
}

// Changes the ordering in the statement itself and falls back to the previous text when the
// database rejects it, so the user keeps a working list.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    ui::DataSetModel *model = DBGrid1->dataModel();
    if (!model || column < 0 || column >= model->columnCount())
        return;
    ui::WaitCursor wait;
    // A copy taken before the change; the handler below restores exactly these lines.
    const QStringList before = Query.sql().lines();
    try {
        Query.close();
        // toggleOrderBy works on the statement as one text, so the lines are joined for it and
        // split again afterwards.
        Query.sql().setLines(toggleOrderBy(before.join(u'\n'), model->column(column).fieldName).split(u'\n'));
        Query.open();
    } catch (const std::exception &) {
        // The statement as it was, read again.
        ui::showError(QStringLiteral("Erro no filtro!"));
        Query.close();
        Query.sql().setLines(before);
        // If this also fails, the exception leaves the handler and reaches the ui::guard around
        // the title click.
        Query.open();
    }
}

// Runs inside showModal and gives the query its first opening. The search comes before the column
// fitting, which needs the columns that afterOpen creates. The chosen pattern radio is kept from
// the last showing.
void TF_PesquisaGlobal::onShow()
{
    // Each showing starts from all the rows: no text, the pattern of none.
    Word_Search->clear();
    search();
    if (QLayout *l = layout())
        l->activate();
    DBGrid1->fitWindowToContents();
    if (WordSearch)
        Word_Search->setFocus(Qt::OtherFocusReason);
    else
        DBGrid1->setFocus(Qt::OtherFocusReason);
}

// The text box keeps Qt's standard edit menu, so this menu serves the rest of the dialog.
void TF_PesquisaGlobal::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

} // namespace kolva::framework
