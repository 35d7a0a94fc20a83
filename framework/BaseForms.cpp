/*
 * Builds the frames that other forms derive from: a white tool bar over a scrolling client area,
 * in two lines of classes with one shared layout, plus a plain filter dialog and a password form.
 * Constructors run from the base down, so each level adds to the widgets made below it and
 * replaces the object name, title or window flags set there. Button clicks go through ui::guard to
 * a handler method. Tool bar buttons must go in through addToolButton(), which relies on the
 * stretch that closes the bar's layout.
 */
#include "framework/BaseForms.h"

#include "framework/OrdenaTitulo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScreenPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kolva::framework {

namespace {

// Carries the pointers from buildFrame() to the form and owns nothing: the widgets belong to their
// Qt parents.
struct ToolBarParts {
    QFrame *panel, *bevel;
    QWidget *top, *toolBar;
    QFrame *separator;
    QHBoxLayout *toolLayout;
    QWidget *client;
};

// The white tool-bar panel on top and the client area below it.
// A frameless scroll area that asks for the whole size of what it holds, so
// that a form is as large as before wherever the screen has the room.
class ClientScroll : public QScrollArea {
public:
    explicit ClientScroll(QWidget *parent) : QScrollArea(parent)
    {
        // The handler below is tied to this object, so the connection ends with it. The signal
        // reports focus changes of the whole application, so each scroll area has to sort out the
        // controls that are its own.
        setObjectName(QStringLiteral("ClientScroll"));
        setFrameShape(QFrame::NoFrame);
        // Lets the client area grow with the window; the scroll bars come only when the window is
        // smaller than its minimum size.
        setWidgetResizable(true);
        // A field reached with Tab or Enter scrolls into view. A click lands on
        // what is already in view, so it scrolls nothing (the row clicked in a
        // tall grid stays under the pointer); a control taller than the view
        // shows its top rather than its middle.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            // The new focus widget is null when the application loses the focus.
            if (!now || !widget() || !widget()->isAncestorOf(now))
                return;
            if (QGuiApplication::mouseButtons() != Qt::NoButton)
                return;
            constexpr int margin = 50;
            // With a view 600 pixels high, a control taller than 500 takes this branch, because
            // the 50-pixel margins above and below would no longer fit around it.
            if (now->height() + 2 * margin > viewport()->height()) {
                const QPoint top = now->mapTo(widget(), QPoint(0, 0));
                ensureVisible(top.x(), top.y(), margin, margin);
                return;
            }
            // The whole control, not only its text cursor, comes into view.
            const QPoint top = now->mapTo(widget(), QPoint(0, 0));
            // ensureVisible() takes a point and a margin around it, so the centre plus half the
            // size covers the whole control. One 200 wide at x 300 gives centre 400 and margin
            // 150, which shows 250 to 550. One too wide for the view is placed by its left edge
            // instead, so that its beginning is seen.
            const bool wide = now->width() + 2 * margin > viewport()->width();
            ensureVisible(wide ? top.x() : top.x() + now->width() / 2, top.y() + now->height() / 2,
                          wide ? margin : now->width() / 2 + margin, now->height() / 2 + margin);
        });
    }
    // QScrollArea limits its own size hint, which would open large forms too small. The larger of
    // the content's hint and minimum is used in each direction.
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QScrollArea::sizeHint();
    }
    // Without this a form could not be made smaller than the scroll area's own minimum; with it
    // the window may shrink and the content scrolls.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // Tab moves the focus without the scroll area's own centring of the new
    // control: the focus handler above shows it.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Makes the form's main layout, so it must run once per form and before anything else gives the
// form a layout.
ToolBarParts buildFrame(QWidget *form)
{
    ToolBarParts p{};
    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    p.panel = new QFrame(form);
    p.panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    // Both parts are needed for the white panel: the palette names the colour, and the auto-fill
    // makes the panel paint it.
    p.panel->setAutoFillBackground(true);
    QPalette pal = p.panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p.panel->setPalette(pal);
    auto *panelLayout = new QVBoxLayout(p.panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    p.top = new QWidget(p.panel);
    p.top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    auto *topLayout = new QHBoxLayout(p.top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    p.toolBar = new QWidget(p.top);
    p.toolBar->setObjectName(QStringLiteral("ToolBar1"));
    p.toolLayout = new QHBoxLayout(p.toolBar);
    p.toolLayout->setContentsMargins(0, 0, 0, 0);
    p.toolLayout->setSpacing(2);
    // This stretch pushes the buttons to the left and must stay the last item, because
    // insertToolButton() finds the end of the bar by counting back over it.
    p.toolLayout->addStretch(1);
    topLayout->addWidget(p.toolBar);

    p.separator = new QFrame(p.panel);
    p.separator->setObjectName(QStringLiteral("Panel_Separator_1"));
    p.separator->setFixedHeight(2);
    p.bevel = new QFrame(p.panel);
    p.bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    p.bevel->setFrameShape(QFrame::HLine);
    p.bevel->setFrameShadow(QFrame::Sunken);

    panelLayout->addWidget(p.top);
    panelLayout->addWidget(p.separator);
    panelLayout->addWidget(p.bevel);
    outer->addWidget(p.panel);

    // The client area scrolls when the window is smaller than what it holds
    // (a tall editor on a 768-pixel screen): the tool bar stays in view and
    // every field can still be reached.
    auto *scroll = new ClientScroll(form);
    p.client = new QWidget(scroll);
    p.client->setObjectName(QStringLiteral("ClientArea"));
    scroll->setWidget(p.client);
    // Only the client area has a stretch factor, so extra height goes to it and the tool bar keeps
    // its own.
    outer->addWidget(scroll, 1);
    return p;
}

// The root form of either line: its title, a single border (no maximise
// box), the tool-bar panel and the client area.
template <typename RootForm>
void montaQuadro(RootForm &form, QWidget *&client, QHBoxLayout *&toolLayout)
{
    // A template, because the two root classes share no base that holds these members; each must
    // have fields with the names filled in below. The title is a placeholder for derived forms to
    // replace.
    form.setWindowTitle(QStringLiteral("<Inserir um Título>"));
    form.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const ToolBarParts p = buildFrame(&form);
    form.Panel_ToolBar = p.panel;
    form.Bevel_Panel = p.bevel;
    form.Panel_TopToolBar = p.top;
    form.ToolBar1 = p.toolBar;
    form.Panel_Separator_1 = p.separator;
    client = p.client;
    toolLayout = p.toolLayout;
}

// Adds a button or moves one already there. For [Sair, Confirma, stretch], moving Sair after
// Confirma first leaves [Confirma, stretch]; Confirma is at 0, so Sair goes in at 1. Removing
// first matters, since the positions are counted without the button.
void insertToolButton(QHBoxLayout *layout, QWidget *toolBar, QToolButton *button, QToolButton *after)
{
    layout->removeWidget(button);
    button->setParent(toolBar);
    int index = layout->count() - 1; // before the closing stretch
    if (after) {
        const int at = layout->indexOf(after);
        // When the given neighbour is not on this bar, the button goes to the end as if none had
        // been named.
        if (at >= 0)
            index = at + 1;
    }
    layout->insertWidget(index, button);
    // setParent() hides a widget, so it has to be shown again. A button meant to be hidden must
    // therefore be hidden after it is added or moved.
    button->show();
}

} // namespace

// ---- TF_Global_Form5 ------------------------------------------------------

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    montaQuadro(*this, m_client, m_toolLayout);
}

void TF_Global_Form5::addToolButton(QToolButton *button, QToolButton *after)
{
    insertToolButton(m_toolLayout, ToolBar1, button, after);
}

// ---- TF_Single_Form5 ------------------------------------------------------

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // setWindowFlags() replaces the whole set given by the root form, so the shared flags are
    // repeated here and the minimise button is added.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = ui::makeSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a tela"));
    addToolButton(B_Sair);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = ui::makeMenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                             QKeySequence(Qt::Key_Escape));

    connect(B_Sair, &QToolButton::clicked, this, [this] { ui::guard([this] { B_SairClick(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { ui::guard([this] { Sair1Click(); }); });

    // Made after Sair1 because the Escape shortcut of that menu item is bound to it.
    auto *navigator = new ui::KeyNavigator(this, ui::NavigationRules::singleForm());
    navigator->bindShortcut(Sair1);
    // Called from a constructor, so this class's own FormCreate() runs, even when a derived form
    // has one: the derived part does not exist yet.
    FormCreate();
}

void TF_Single_Form5::FormCreate()
{
    ui::Application::processMessages();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Goes through the button instead of calling the handler, so the menu item and its shortcut do
    // nothing while the button is disabled.
    B_Sair->click();
}

void TF_Single_Form5::onShow()
{
    // The base class finishes its own showing work first; FormShow() is the place for what a
    // derived form does when shown.
    TF_Global_Form5::onShow();
    FormShow();
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu3->popup(event->globalPos());
}

// ---- TF_Consult_Form5 -----------------------------------------------------

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    // Adds to the flags already set instead of replacing them, so the minimise button of the
    // single form stays.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Localiza = ui::makeSpeedButton(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
    b_detalhe = ui::makeSpeedButton(this, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                    QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = ui::makeSpeedButton(this, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = ui::makeSpeedButton(this, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                    QStringLiteral("Exibir o gráfico da consulta"));
    // Each button goes in before the stretch, so they stand in the order of this list, but after
    // "Sair", which the base constructor has already added.
    for (QToolButton *b : {B_Localiza, b_detalhe, b_imprime, b_grafico})
        addToolButton(b, nullptr);
    // "Sair" stays last.
    addToolButton(B_Sair, b_grafico);
    // Must follow addToolButton(), which shows what it adds. A derived form with a chart has to
    // show the button itself.
    b_grafico->hide();
    connect(B_Localiza, &QToolButton::clicked, this,
            [this] { ui::guard([this] { B_LocalizaClick(); }); });
}

void TF_Consult_Form5::B_LocalizaClick()
{
    clearActiveControl();
}

// Sorts the grid's query by the field of the column whose title was clicked. A grid without a
// query, or a column without a field, is left as it is.
void TF_Consult_Form5::CliqueTitulo(ui::DbGrid *grid, int column)
{
    db::Query *query = queryDaGrade(grid);
    const QString campo = campoDaColuna(grid, column);
    if (!query || campo.isEmpty())
        return;
    OrdenaPorCampo(*query, campo, MarcadorWhere::SemOrderBy);
}

// ---- TFilter5 -------------------------------------------------------------

TFilter5::TFilter5(QWidget *parent) : ui::Form(parent)
{
    // Does not use the tool-bar frame: the client area is on top and the buttons stand at the
    // bottom right, pushed there by the stretch added before them.
    setObjectName(QStringLiteral("Filter5"));
    auto *outer = new QVBoxLayout(this);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    outer->addWidget(m_client, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SpeedButton2 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = ui::makeSpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    outer->addLayout(buttons);
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { ui::guard([this] { SpeedButton2Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { ui::guard([this] { SpeedButton1Click(); }); });
    new ui::KeyNavigator(this, ui::NavigationRules::filterDialog());
}

// The dialog's two answers differ only in the result they set, which is how the caller learns
// whether to apply the filter.
void TFilter5::SpeedButton2Click()
{
    clearActiveControl();
    setModalResult(ui::Result::Ok);
}

void TFilter5::SpeedButton1Click()
{
    clearActiveControl();
    setModalResult(ui::Result::Cancel);
}

// ---- TCF_Global_FormXE ----------------------------------------------------

TCF_Global_FormXE::TCF_Global_FormXE(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("CF_Global_FormXE"));
    montaQuadro(*this, m_client, m_toolLayout);
    // Made in the root class of this line, so the constructors of derived forms can already bind
    // their shortcuts to it.
    new ui::KeyNavigator(this, ui::NavigationRules::secondLine());
}

void TCF_Global_FormXE::addToolButton(QToolButton *button, QToolButton *after)
{
    insertToolButton(m_toolLayout, ToolBar1, button, after);
}

// Gives each named field the same set of flags, replacing what it had, and stops it from being
// required. Call it before SetFlagKey() when a field is in both lists, or the key flags set there
// are lost.
void TCF_Global_FormXE::SetFlagField(db::DataSet &dataSet, const QStringList &fields, db::ProviderFlags flags)
{
    for (const QString &name : fields) {
        db::Field &field = dataSet.fieldByName(name);
        field.providerFlags() = flags;
        field.setRequired(false);
    }
}

// Walks through the fields and not the key names, so a name the data set lacks is ignored. With
// fields ID and NOME and the key "id", ID gets all three flags, as case does not count, and NOME
// loses only inWhere. Updates then look for the row by its key, while the other fields keep their
// inUpdate setting.
void TCF_Global_FormXE::SetFlagKey(db::DataSet &dataSet, const QStringList &keys)
{
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        db::Field &field = dataSet.field(i);
        db::ProviderFlags &flags = field.providerFlags();
        if (keys.contains(field.fieldName(), Qt::CaseInsensitive)) {
            flags.inUpdate = true;
            flags.inWhere = true;
            flags.inKey = true;
        } else {
            flags.inWhere = false;
        }
    }
}

// ---- TCF_Single_FormXE ----------------------------------------------------

TCF_Single_FormXE::TCF_Single_FormXE(QWidget *parent) : TCF_Global_FormXE(parent)
{
    setObjectName(QStringLiteral("CF_Single_FormXE"));
    setWindowTitle(QStringLiteral("<coloque um título aqui>"));
    B_Sair = ui::makeSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                 QStringLiteral("Fechar a janela"));
    addToolButton(B_Sair);
    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    Localizar = ui::makeMenuItem(Main_PopupMenu, QStringLiteral("Localizar"),
                                 QStringLiteral("Localizar"), QKeySequence(Qt::Key_F9));
    LimparFiltro = ui::makeMenuItem(Main_PopupMenu, QStringLiteral("LimparFiltro"),
                                    QStringLiteral("Limpar Filtro"), QKeySequence(Qt::Key_F10));
    Main_PopupMenu->addSeparator();
    Sair1 = ui::makeMenuItem(Main_PopupMenu, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                             QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(B_Sair, &QToolButton::clicked, this, [this] { ui::guard([this] { B_SairClick(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { ui::guard([this] { Sair1Click(); }); });
    // The navigator comes from the base class; without one the menu items still exist, only their
    // shortcuts are not bound to it.
    if (ui::KeyNavigator *navigator = keyNavigator()) {
        navigator->bindShortcut(Localizar);
        navigator->bindShortcut(LimparFiltro);
        navigator->bindShortcut(Sair1);
    }
    // Last, because FormCreate() changes the visibility of two menu items that have to exist by
    // then.
    FormCreate();
}

void TCF_Single_FormXE::FormCreate()
{
    Localizar->setVisible(LocalizaFiltro());
    // For an action, isVisible() returns the setting made on the line above, not whether the menu
    // is on the screen, so both items are shown or hidden together.
    LimparFiltro->setVisible(Localizar->isVisible());
}

bool TCF_Single_FormXE::LocalizaFiltro()
{
    // No form of the module holds a find-and-filter component.
    return false;
}

void TCF_Single_FormXE::B_SairClick()
{
    close();
}

void TCF_Single_FormXE::Sair1Click()
{
    B_Sair->click();
}

void TCF_Single_FormXE::contextMenuEvent(QContextMenuEvent *event)
{
    Main_PopupMenu->popup(event->globalPos());
}

// ---- TF_AutenticaSenha ----------------------------------------------------

TF_AutenticaSenha::TF_AutenticaSenha(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_AutenticaSenha"));
    setWindowTitle(QStringLiteral("Autenticação da Senha de Email"));
    auto *grid = new QGridLayout(clientArea());
    Label1 = new QLabel(QStringLiteral("Email"), clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Senha"), clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    edtEmail = new QLineEdit(clientArea());
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    // The address is only displayed. The click-only focus policy also keeps it out of the Tab
    // order, so typing starts at the password.
    edtEmail->setEnabled(false);
    edtEmail->setFocusPolicy(Qt::ClickFocus);
    // The user's address shows whole: the edit is as wide as forty characters
    // or the address it is given, whichever is wider.
    ui::widenForText(*edtEmail, edtEmail->fontMetrics().averageCharWidth() * 40);
    edtSenha = new QLineEdit(clientArea());
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    cbGravaSenha = new QCheckBox(QStringLiteral("Lembrar Senha"), clientArea());
    cbGravaSenha->setObjectName(QStringLiteral("cbGravaSenha"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtEmail, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(edtSenha, 1, 1);
    grid->addWidget(cbGravaSenha, 2, 1);

    B_Confirma = ui::makeSpeedButton(this, QStringLiteral("B_Confirma"), QStringLiteral("&Confirmar"),
                                     QStringLiteral("Confirmar a Senha"));
    addToolButton(B_Confirma, nullptr);
    // The inherited exit button serves as the cancel button; its text and hints change, while its
    // connection stays the one made by the base class.
    B_Sair->setText(QStringLiteral("C&ancelar"));
    B_Sair->setToolTip(QStringLiteral("Fechar a tela cancelando o processo"));
    B_Sair->setStatusTip(B_Sair->toolTip());
    connect(B_Confirma, &QToolButton::clicked, this,
            [this] { ui::guard([this] { B_ConfirmaClick(); }); });
}

void TF_AutenticaSenha::B_ConfirmaClick()
{
    // Trimming is for this test only: three blanks are refused, while a password with blanks at
    // its ends is accepted and stays in the edit as typed.
    if (edtSenha->text().trimmed().isEmpty()) {
        ui::showInformation(QStringLiteral("Informe a senha e confirme!"));
        edtSenha->setFocus();
        return;
    }
    // Set before close(), so the answer is ready for whoever waits for the form to close. It says
    // that a password was entered and confirmed; the form compares it with nothing.
    Autenticou = true;
    close();
}

void TF_AutenticaSenha::B_SairClick()
{
    // Leaving through the cancel button also takes back a confirmation from an earlier showing of
    // the same form.
    Autenticou = false;
    TF_Single_Form5::B_SairClick();
}

void TF_AutenticaSenha::FormShow()
{
    // Runs at each showing. Moving "Cancelar" again does no harm, because the button is taken out
    // of the bar before it is put back, so the order comes out the same.
    TF_Single_Form5::FormShow();
    // "Cancelar" follows "Confirmar" on the tool bar.
    addToolButton(B_Sair, B_Confirma);
}

} // namespace kolva::framework
