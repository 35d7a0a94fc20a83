/*
 * Drives the editing of one record in a modal form, from opening through save or cancel to
 * closing. DetailGridLogic holds the shared behaviour, and two form classes plug it in by
 * supplying rights, prompt texts and a change test and by passing on their show, activate and
 * close events. NovoRegistro and AlteraRegistro set MainTable, put it in insert or edit and run
 * the modal loop; the buttons save through Grava, and FormClose asks about pending changes. When
 * updating is forbidden, AlteraRegistro has the next activation lock the controls, and m_saved
 * keeps their states for restauraObjetos.
 */
#include "framework/DetailGrid.h"

#include "core/Kolva.h"
#include "core/Kolva7.h"
#include "core/datamodule/GlobalLibrary.h"
#include "framework/EdicoesPendentes.h"
#include "framework/OrdenaTitulo.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/LangDispatcher.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/KeyNavigator.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QToolButton>

namespace kolva::framework {

namespace {

// A null data set counts as not being edited, so callers can pass MainTable before it is set.
bool editando(const db::DataSet *t)
{
    return t && (t->state() == db::DataSetState::Edit || t->state() == db::DataSetState::Insert);
}

// The tool-bar buttons of a form: tool buttons of its own, not the scroll
// arrows of a tab bar or other parts of composite widgets.
std::vector<QToolButton *> botoesDoForm(QWidget &form)
{
    std::vector<QToolButton *> out;
    for (QToolButton *b : form.findChildren<QToolButton *>()) {
        if (qobject_cast<QTabBar *>(b->parentWidget()) || b->objectName().isEmpty()
            || b->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out.push_back(b);
    }
    return out;
}

// Every item of the form's menus, each once, separators and sub-menus left out.
std::vector<QAction *> itensDeMenu(QWidget &form)
{
    std::vector<QAction *> out;
    QSet<QAction *> seen;
    for (QMenu *menu : form.findChildren<QMenu *>()) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || a->menu() || seen.contains(a))
                continue;
            // An action may sit in several menus. Listed twice, FormActivate would record it first
            // as enabled and then as already disabled, and the restore, applying both in order,
            // would leave it disabled.
            seen.insert(a);
            out.push_back(a);
        }
    }
    return out;
}

// Texts of the first line's prompts by the active language.
QString textoIdioma(const char *pt, const char *es, const char *en)
{
    // Portuguese (1) is used when no dispatcher is found; any number other than 2 or 3 also ends
    // in the Portuguese text.
    int idioma = 1;
    if (auto *d = rtl::LangDispatcher::find(QStringLiteral("siLangDispatcher_Main")))
        idioma = d->activeLanguage();
    switch (idioma) {
    case 2: return QString::fromUtf8(es);
    case 3: return QString::fromUtf8(en);
    default: return QString::fromUtf8(pt);
    }
}

} // namespace

// ---- DetailGridLogic ----------------------------------------------------------

DetailGridLogic::DetailGridLogic(ui::Form &form, bool primeiraLinha)
    : m_form(form), m_primeiraLinha(primeiraLinha)
{
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

DetailGridLogic::~DetailGridLogic() = default;

EdicoesPendentes DetailGridLogic::pendentes() const
{
    // Built anew for each call, so it works with the MainTable of the current opening.
    return EdicoesPendentes(m_form, MainTable, contextoDeTrabalho());
}

bool DetailGridLogic::edicoesPendentes() const
{
    return pendentes().alguma([this](const db::DataSet *d) { return registroAlterado(d); });
}

void DetailGridLogic::postaEdicoesPendentes()
{
    pendentes().posta([this](const db::DataSet *d) { return registroAlterado(d); });
}

void DetailGridLogic::cancelaEdicoesPendentes()
{
    pendentes().cancela();
}

void DetailGridLogic::buildEditor(QMenu *mainMenu, QMenu *childMenu, const QKeySequence &sairKey,
                                  const QKeySequence &adicionaKey, const QKeySequence &modificaKey,
                                  const std::function<void(QToolButton *)> &addButton)
{
    B_Novo = ui::makeSpeedButton(&m_form, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                 QStringLiteral("Gravar e inserir um registro"));
    B_Grava = ui::makeSpeedButton(&m_form, QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                  QStringLiteral("Gravar e fechar a tela"));
    B_Sair = ui::makeSpeedButton(&m_form, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a janela"));
    for (QToolButton *b : {B_Novo, B_Grava, B_Sair})
        addButton(b);

    Novo1 = ui::makeMenuItem(mainMenu, QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Grava1 = ui::makeMenuItem(mainMenu, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    Sair1 = ui::makeMenuItem(mainMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"), sairKey);
    Adiciona1 = ui::makeMenuItem(childMenu, QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), adicionaKey);
    Modifica1 = ui::makeMenuItem(childMenu, QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), modificaKey);
    Exclui1 = ui::makeMenuItem(childMenu, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // The form is the context object of these connections, so Qt drops them when the form is
    // destroyed. The guard wraps the whole click, so a failed save thrown out of Grava ends there
    // rather than in Qt's event loop.
    QObject::connect(B_Novo, &QToolButton::clicked, &m_form, [this] { ui::guard([this] { B_NovoClick(); }); });
    QObject::connect(B_Grava, &QToolButton::clicked, &m_form, [this] { ui::guard([this] { B_GravaClick(); }); });
    QObject::connect(B_Sair, &QToolButton::clicked, &m_form, [this] { ui::guard([this] { B_SairClick(); }); });
    QObject::connect(Novo1, &QAction::triggered, &m_form, [this] { ui::guard([this] { Novo1Click(); }); });
    QObject::connect(Grava1, &QAction::triggered, &m_form, [this] { ui::guard([this] { Grava1Click(); }); });
    QObject::connect(Sair1, &QAction::triggered, &m_form, [this] { ui::guard([this] { Sair1Click(); }); });
    // The child-grid items have no handler here: descendants bind them.
    if (ui::KeyNavigator *nav = m_form.keyNavigator()) {
        // The navigator must already exist at this point; without one the menu items still work by
        // mouse but are not bound here.
        for (QAction *a : {Novo1, Grava1, Sair1})
            nav->bindShortcut(a);
    }
}

void DetailGridLogic::leDireitosDoUsuario()
{
    const Direitos d = leDireitos();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void DetailGridLogic::restauraObjetos()
{
    // The first entry carries the show flag and the rest carry one control each, hence the loop
    // from 1. An empty list means nothing was locked, and just the request flag is reset.
    if (!m_saved.empty()) {
        m_showHandler = m_saved.front().OnShow || m_showHandler;
        for (size_t i = 1; i < m_saved.size(); ++i) {
            const TSavedObject &s = m_saved[i];
            // The control may have been destroyed since it was recorded.
            if (!s.SavedObject)
                continue;
            if (s.SavedClass == QLatin1String("TSpeedButton")) {
                if (auto *b = qobject_cast<QToolButton *>(s.SavedObject.data()))
                    b->setEnabled(s.Enabled);
            } else if (s.SavedClass == QLatin1String("TMenuItem")) {
                if (auto *a = qobject_cast<QAction *>(s.SavedObject.data()))
                    a->setEnabled(s.Enabled);
            } else if (s.SavedClass == QLatin1String("TDBGrid")) {
                if (auto *g = qobject_cast<ui::DbGrid *>(s.SavedObject.data()))
                    g->setReadOnly(s.ReadOnly);
            }
        }
    }
    m_saved.clear();
    SaveObjectsNow = false;
}

void DetailGridLogic::mostraModal()
{
    // Returns once the form has closed. A record still in insert or edit, as after a close without
    // changes or a read-only visit, is then cancelled so that the caller gets the table back out
    // of edit mode.
    m_form.showModal();
    if (editando(MainTable))
        MainTable->cancel();
}

void DetailGridLogic::NovoRegistro(db::Query &MTable)
{
    MainTable = &MTable;
    leDireitosDoUsuario();
    // Undoes the locking of an earlier read-only opening, as the same form object may serve many
    // openings. It also clears SaveObjectsNow, so a new record is not locked even when NO_Update
    // is set.
    restauraObjetos();
    Novo();
    mostraModal();
}

void DetailGridLogic::AlteraRegistro(db::Query &MTable)
{
    MainTable = &MTable;
    leDireitosDoUsuario();
    // Whatever an earlier read-only opening changed comes back first, so a
    // second read-only opening records the true states.
    restauraObjetos();
    // Just a request: the controls are locked in FormActivate, once the form is on screen. It must
    // come after restauraObjetos, which resets the flag.
    SaveObjectsNow = NO_Update;
    Altera();
    mostraModal();
}

void DetailGridLogic::ConsultaRegistro(db::Query &MTable)
{
    MainTable = &MTable;
    // The states are kept in locals rather than in m_saved, since they are put back as soon as the
    // modal loop returns. The record is shown as it stands, with no insert or edit.
    const bool grava = B_Grava->isEnabled(), novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled(), novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    m_form.showModal();
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
}

void DetailGridLogic::ExcluiRegistro(db::Query &MTable, bool Pergunta, int Retorno)
{
    // With Pergunta false the caller's Retorno decides: the value of Result::Yes deletes without
    // asking, and any other value returns with nothing changed.
    if (Pergunta)
        Retorno = int(ui::ask(textoExcluir(), ui::Buttons::YesNo));
    if (Retorno != int(ui::Result::Yes))
        return;
    MainTable = &MTable;
    const auto session = MTable.session();
    // A transaction that is already running is joined instead of started, but it is committed or
    // rolled back here all the same.
    if (!session->inTransaction())
        session->startTransaction();
    try {
        MTable.deleteRecord();
        if (MTable.cachedUpdates())
            MTable.applyUpdates();
        // Runs before the commit, so an exception from the handler takes the deletion back too.
        // The argument is true for a deletion and false for a save.
        if (m_primeiraLinha && OnCommit)
            OnCommit(true);
        if (session->inTransaction())
            session->commit();
    } catch (...) {
        if (session->inTransaction())
            session->rollback();
        // With the transaction rolled back, the cached deletion is dropped as well; the exception
        // then goes on to the caller.
        Cancela();
        throw;
    }
    // The cache is cleared after the database has committed. Done earlier, a failed commit would
    // leave no pending change to cancel.
    if (MTable.cachedUpdates())
        MTable.commitUpdates();
}

void DetailGridLogic::Novo()
{
    MainTable->insert();
}

void DetailGridLogic::Altera()
{
    MainTable->edit();
}

void DetailGridLogic::Cancela()
{
    MainTable->cancelUpdates();
}

// Saves the record in three stages: details and grids are posted, the main record is posted and
// applied inside a transaction, and the cached changes are marked as written once the commit
// succeeds. A failure leaves the form ready for another try and is thrown on, so callers skip
// whatever follows, such as inserting or closing.
void DetailGridLogic::Grava()
{
    if (!MainTable)
        throw db::DbError(QStringLiteral("Nenhum registro em edição"));
    db::Query &t = *MainTable;
    // What was typed in a grid or a detail without leaving its row is
    // posted first, as leaving the row would; a refusal stops the save.
    postaEdicoesPendentes();
    const auto session = t.session();
    if (!session->inTransaction())
        session->startTransaction();
    // Tells the two kinds of failure apart. If post itself threw, the record only needs to be in
    // edit again; if applying, OnCommit or the commit threw, the post had already ended the edit
    // and must be reopened.
    bool posted = false;
    try {
        t.post();
        posted = true;
        if (t.cachedUpdates())
            t.applyUpdates();
        if (m_primeiraLinha && OnCommit)
            OnCommit(false);
        if (session->inTransaction())
            session->commit();
    } catch (...) {
        if (session->inTransaction())
            session->rollback();
        // The user's values stay on screen and the cached change stays
        // pending for the next try; the save's own failure is what counts.
        // A record written at its post went back with the rollback: it is
        // again the insert or edit it was, to be written by the next try.
        try {
            // For example, when OnCommit throws, posted is true and reopenRolledBackPost is tried
            // first; Altera follows only if it returns false. When post throws, Altera is called
            // directly.
            if (!posted || !t.reopenRolledBackPost())
                Altera();
        } catch (...) {
        }
        // The inner handler has ended by now, so this rethrows the exception that stopped the
        // save, not one raised while reopening the record.
        throw;
    }
    if (t.cachedUpdates())
        t.commitUpdates();
}

// The focus may be on a cell editor rather than on the grid itself, so the parents are climbed
// until an item view turns up. A grid in another window gives false.
bool DetailGridLogic::digitandoNaGrade() const
{
    const QWidget *foco = QApplication::focusWidget();
    for (const QWidget *w = foco; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(w))
            return m_form.isAncestorOf(foco);
    }
    return false;
}

// Finishes the focused field's input before a save or close, since a tool-button click or shortcut
// need not move the focus. The exit handler is taken off the edit while the focus is cleared and
// then called directly, so it runs once and its exception reaches the caller, which stops the
// save.
void DetailGridLogic::ExecutaOnExit()
{
    // Guarded pointers, because clearing the focus or running the handler can destroy the control.
    QPointer<QWidget> ativo = m_form.activeControl();
    QPointer<ui::DbLineEdit> edit = qobject_cast<ui::DbLineEdit *>(ativo.data());
    ui::ExitHandler handler;
    if (edit) {
        handler = std::move(edit->onExit);
        edit->onExit = nullptr;
    }
    // Whatever kind of control had the focus (edit, combo, memo, check box,
    // grid) gets it back, so the user goes on where they were.
    auto devolve = [&] {
        // The handler goes back in both the normal and the failing path; otherwise the field would
        // lose its exit handling after the first save.
        if (edit)
            edit->onExit = std::move(handler);
        if (ativo && ativo->isEnabled() && ativo->isVisible() && ativo->focusPolicy() != Qt::NoFocus)
            m_form.setActiveControl(ativo);
    };
    try {
        m_form.clearActiveControl();
        if (edit && handler)
            handler(*edit);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

void DetailGridLogic::CliqueTitulo(ui::DbGrid *grid, int column)
{
    db::Query *query = queryDaGrade(grid);
    const QString campo = campoDaColuna(grid, column);
    if (!query || campo.isEmpty())
        return;
    OrdenaPorCampo(*query, campo, MarcadorWhere::SemOrderBy);
}

void DetailGridLogic::FormCreate()
{
    // A field chosen beforehand by a descendant is kept; otherwise the control active at the first
    // show becomes the starting point of later shows too.
    if (!FirstTabField)
        FirstTabField = m_form.activeControl();
}

void DetailGridLogic::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible()
        && FirstTabField->focusPolicy() != Qt::NoFocus)
        m_form.setActiveControl(FirstTabField);
}

// Locks the form for a user without the right to update, at the first activation after
// AlteraRegistro asked for it. Each control's state is recorded before it is changed, and
// restauraObjetos puts it back at the next opening that calls it.
void DetailGridLogic::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    m_form.raise();
    m_form.activateWindow();
    m_saved.clear();
    TSavedObject show;
    show.OnShow = m_showHandler;
    // Keeps FormShow from running while the form is locked; the old value sits in the first entry.
    m_showHandler = false;
    m_saved.push_back(show);

    for (QToolButton *b : botoesDoForm(m_form)) {
        // The exit button and its menu item below stay enabled, so the user can still leave the
        // locked form.
        if (b == B_Sair)
            continue;
        m_saved.push_back({b, QStringLiteral("TSpeedButton"), b->isEnabled(), false, false});
        b->setEnabled(false);
    }
    for (QAction *a : itensDeMenu(m_form)) {
        if (a == Sair1)
            continue;
        m_saved.push_back({a, QStringLiteral("TMenuItem"), a->isEnabled(), false, false});
        a->setEnabled(false);
    }
    for (ui::DbGrid *g : m_form.findChildren<ui::DbGrid *>()) {
        if (g->gridKind() != ui::DbGrid::Kind::Data)
            continue;
        // Grids are made read-only instead of disabled, so the user can still scroll through the
        // rows. Their Enabled slot is a mere filler that the restore does not read.
        m_saved.push_back({g, QStringLiteral("TDBGrid"), false, g->isReadOnly(), false});
        g->setReadOnly(true);
    }
    // Activation happens again each time the user returns to the window. A second pass would
    // record a button that was enabled as disabled, and the restore would then leave it so.
    SaveObjectsNow = false;
}

// Decides whether the form may close: true lets it go, false keeps it open. Without the right to
// update there is nothing to ask, and mostraModal cancels the edit afterwards.
bool DetailGridLogic::FormClose()
{
    if (!MainTable || NO_Update)
        return true;
    // Text still being typed has not reached the data set yet, so it is pushed there first;
    // otherwise the test below could miss it and close without asking.
    if (editando(MainTable) || digitandoNaGrade())
        ExecutaOnExit();
    // The main table's own change counts here only when it caches updates, whether already posted
    // to the cache or still in the edit buffer. Edits found by edicoesPendentes count either way.
    if ((MainTable->cachedUpdates() && (MainTable->updatesPending() || registroAlterado(MainTable)))
        || edicoesPendentes()) {
        switch (ui::ask(textoGravar(), ui::Buttons::YesNoCancel)) {
        case ui::Result::Yes:
            Grava(); // a failure keeps the form open and reaches the error form
            break;
        case ui::Result::No:
            Cancela();
            // Cancela covers just MainTable, so edits pending elsewhere are dropped separately.
            cancelaEdicoesPendentes();
            break;
        default:
            return false;
        }
    }
    return true;
}

// The order matters: a refusal by the exit handler or by the save throws before Novo, so the user
// stays on the unsaved record.
void DetailGridLogic::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    // The form is already on screen and gets no new show event, so the focus is sent to the first
    // field by hand.
    if (m_showHandler)
        FormShow();
}

void DetailGridLogic::B_GravaClick()
{
    // Run before Grava so that the value just typed, and anything its exit handler fills in, is
    // part of the saved record.
    ExecutaOnExit();
    Grava();
    m_form.close();
}

void DetailGridLogic::B_SairClick()
{
    m_form.close();
}

void DetailGridLogic::Novo1Click()
{
    // Going through the button keeps menu and tool bar in step: click does nothing on a disabled
    // button, so a form opened by ConsultaRegistro cannot save this way either.
    B_Novo->click();
}

void DetailGridLogic::Grava1Click()
{
    B_Grava->click();
}

void DetailGridLogic::Sair1Click()
{
    B_Sair->click();
}

void DetailGridLogic::editorShown()
{
    // FormCreate waits for the first show instead of running in the constructor, where the
    // descendants' controls do not exist yet and no starting field could be found.
    if (!m_created) {
        m_created = true;
        FormCreate();
    }
    if (m_showHandler)
        FormShow();
}

void DetailGridLogic::editorActivated()
{
    FormActivate();
}

bool DetailGridLogic::editorClosing()
{
    return FormClose();
}

// ---- TF_DetailGrid5 -----------------------------------------------------------

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : TF_Global_Form5(parent), DetailGridLogic(*this, true)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Created before buildEditor, which binds the shortcuts only if the form has a navigator.
    new ui::KeyNavigator(this, ui::NavigationRules{ui::KeepInDataGrid | ui::KeepInMemo, false});
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Insert is given to both Novo1 and the child menu's Adiciona1. buildEditor binds just the
    // main menu's items, so a descendant that binds the child items has to keep the two apart.
    buildEditor(PopupMenu1, PopupMenu2, QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Insert),
                QKeySequence(Qt::Key_Return), [this](QToolButton *b) { addToolButton(b); });
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

Direitos TF_DetailGrid5::leDireitos()
{
    return LeDireitosDataBase();
}

QString TF_DetailGrid5::textoExcluir() const
{
    return textoIdioma("Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?");
}

QString TF_DetailGrid5::textoGravar() const
{
    return textoIdioma("Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
                       "Do you save record?");
}

bool TF_DetailGrid5::registroAlterado(const db::DataSet *dataSet) const
{
    return core::RegistroAlterado(dataSet);
}

void TF_DetailGrid5::onShow()
{
    // The base class goes first, so its own show handling is done before editorShown sets the
    // focus.
    TF_Global_Form5::onShow();
    editorShown();
}

void TF_DetailGrid5::onActivate()
{
    editorActivated();
}

bool TF_DetailGrid5::onClose()
{
    return editorClosing();
}

void TF_DetailGrid5::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

// ---- TCF_DetailGridXE ---------------------------------------------------------

TCF_DetailGridXE::TCF_DetailGridXE(QWidget *parent) : TCF_Global_FormXE(parent), DetailGridLogic(*this, false)
{
    setObjectName(QStringLiteral("CF_DetailGridXE"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Changes the rules of the navigator the form already has instead of creating one.
    // Library-style grids are added to the controls that keep their keys.
    if (ui::KeyNavigator *nav = keyNavigator())
        nav->setRules(ui::NavigationRules{ui::KeepInDataGrid | ui::KeepInMemo | ui::KeepInLibraryGrid, false});
    Detail_PopupMenu = new QMenu(this);
    Detail_PopupMenu->setObjectName(QStringLiteral("Detail_PopupMenu"));
    Child_PopupMenu = new QMenu(this);
    Child_PopupMenu->setObjectName(QStringLiteral("Child_PopupMenu"));
    // The child items use Ctrl+Insert and Ctrl+Return here, so Adiciona1 does not share a key with
    // Novo1.
    buildEditor(Detail_PopupMenu, Child_PopupMenu, QKeySequence(Qt::CTRL | Qt::Key_F4),
                QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Return),
                [this](QToolButton *b) { addToolButton(b); });
}

TCF_DetailGridXE::~TCF_DetailGridXE() = default;

Direitos TCF_DetailGridXE::leDireitos()
{
    // A connection set on the form wins over the global library's. With neither, the exception
    // leaves NovoRegistro or AlteraRegistro before the table enters insert or edit and before the
    // form is shown.
    db::Connection *c = m_connection;
    if (!c && core::Global_Library)
        c = &core::Global_Library->DBXConnection;
    if (!c)
        throw db::DbError(QStringLiteral("Conexão DBXConnection não disponível"));
    return LeDireitos(*c);
}

QString TCF_DetailGridXE::textoExcluir() const
{
    return QStringLiteral("Deseja excluir registro?");
}

QString TCF_DetailGridXE::textoGravar() const
{
    return QStringLiteral("Dados alterados. Deseja gravar o registro?");
}

bool TCF_DetailGridXE::registroAlterado(const db::DataSet *dataSet) const
{
    return core::xe::RegistroAlterado(dataSet);
}

void TCF_DetailGridXE::onShow()
{
    editorShown();
}

void TCF_DetailGridXE::onActivate()
{
    editorActivated();
}

bool TCF_DetailGridXE::onClose()
{
    return editorClosing();
}

void TCF_DetailGridXE::contextMenuEvent(QContextMenuEvent *event)
{
    // Opens the main menu; the child menu is left to descendants, which also bind its items.
    Detail_PopupMenu->popup(event->globalPos());
}

} // namespace kolva::framework
