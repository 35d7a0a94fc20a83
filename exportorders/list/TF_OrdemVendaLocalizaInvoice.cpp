/*
 * Searches the orders, invoices or containers of one company and lets the user choose which screen
 * to open on the row found. The origin box selects the SQL; PreparaPesquisa runs it and rebuilds
 * the grid and the field box from the columns returned. Typing does not query again: localiza
 * moves the current row within the result already open. Confirming closes with Yes only if the
 * result has the id the chosen screen needs, and the caller then reads acaoEscolhida and valor
 * while the dialog still exists. The screen chosen is stored on closing and read back by the next
 * constructor.
 */
#include "exportorders/list/TF_OrdemVendaLocalizaInvoice.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/rtl/UserSettings.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

// Read in the constructor and written in done; changing the key or the name makes the choices
// already stored unreachable.
const QString TF_OrdemVendaLocalizaInvoice::chavePreferencia =
    QStringLiteral("\\Software\\Quenvora\\Preferencias\\OrdemVendaExportacao");
const QString TF_OrdemVendaLocalizaInvoice::nomePreferencia = QStringLiteral("localizadorPrincipal");

namespace {

// The position in this list is the common index of the dialog: the entries of cbOrigem and cbAcao,
// the cast to OrigemLocaliza and the stored preference all depend on this order.
const QStringList kOrigens = {QStringLiteral("ORDEM VENDA"), QStringLiteral("INVOICE"), QStringLiteral("CONTAINER")};
// Columns kept out of the grid and the field box; they stay in the result, where temColuna and
// valor look for them.
const QStringList kIds = {QStringLiteral("ID_ORDEM_VENDA"), QStringLiteral("ID_INVOICE"), QStringLiteral("ID_CONTAINER")};

// The preference is stored inside quotes; entradaDaPreferencia accepts it with or without them.
QString entreAspas(const QString &palavra)
{
    return QLatin1Char('"') + palavra + QLatin1Char('"');
}

// The entry (0 to 2) a stored preference chooses; anything else counts as INVOICE.
int entradaDaPreferencia(QString guardado)
{
    guardado = guardado.trimmed();
    // The length test keeps a lone quote from counting as both opening and closing. A stored
    // "CONTAINER" has 11 characters with its quotes; mid(1, 9) leaves the word, which is entry 2.
    // The comparison is case sensitive, so "container" in small letters gives 1, INVOICE.
    if (guardado.size() >= 2 && guardado.startsWith(QLatin1Char('"')) && guardado.endsWith(QLatin1Char('"')))
        guardado = guardado.mid(1, guardado.size() - 2);
    const int i = kOrigens.indexOf(guardado);
    return i < 0 ? 1 : i;
}

} // namespace

TF_OrdemVendaLocalizaInvoice::TF_OrdemVendaLocalizaInvoice(const QVariant &codigoEmpresa, const QString &situacao,
                                                           QWidget *parent)
    : TF_Single_Form5(parent), m_empresa(codigoEmpresa), m_situacao(situacao)
{
    setObjectName(QStringLiteral("F_OrdemVendaLocalizaInvoice"));
    setWindowTitle(QStringLiteral("Localizar Invoice"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    m_pesquisa = std::make_unique<db::Query>();
    // m_pesquisa owns the query; Q_Pesquisa is the plain pointer the rest of the class uses.
    Q_Pesquisa = m_pesquisa.get();
    Q_Pesquisa->setDatabaseName(QStringLiteral("Data_Base"));
    DS_Pesquisa = new db::DataSource(Q_Pesquisa, this);
    DS_Pesquisa->setObjectName(QStringLiteral("DS_Pesquisa"));

    B_Confirma = ui::makeSpeedButton(this, QStringLiteral("B_Confirma"), QStringLiteral("&Confirma"),
                                     QStringLiteral("Abre a tela escolhida no registro selecionado"));
    B_Localiza = ui::makeSpeedButton(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                     QStringLiteral("Localiza o conteúdo no campo escolhido"));
    addToolButton(B_Confirma, nullptr);
    addToolButton(B_Localiza, B_Confirma);
    addToolButton(B_Sair, B_Localiza);

    auto *raiz = new QVBoxLayout(clientArea());
    auto *filtros = new QGridLayout();
    raiz->addLayout(filtros);
    auto combo = [this](const char *nome, const QStringList &itens) {
        auto *c = new QComboBox(clientArea());
        c->setObjectName(QLatin1String(nome));
        c->addItems(itens);
        return c;
    };
    cbOrigem = combo("cbOrigem", kOrigens);
    // Starts empty: its entries are the columns of the result, known only after PreparaPesquisa.
    cbCampo = combo("cbCampo", {});
    cbCampo->setMinimumWidth(220);
    edtConteudo = new QLineEdit(clientArea());
    edtConteudo->setObjectName(QStringLiteral("edtConteudo"));
    // Same order as kOrigens, and in capitals the same words, which is how acaoEscolhida returns
    // them.
    cbAcao = combo("cbAcao", {QStringLiteral("Ordem Venda"), QStringLiteral("Invoice"), QStringLiteral("Container")});
    int coluna = 0;
    for (auto [rotulo, controle] : std::initializer_list<std::pair<const char *, QWidget *>>{
             {"Origem", cbOrigem}, {"Campo", cbCampo}, {"Conteúdo", edtConteudo}, {"Abrir Tela", cbAcao}}) {
        filtros->addWidget(new QLabel(QString::fromUtf8(rotulo), clientArea()), 0, coluna);
        filtros->addWidget(controle, 1, coluna++);
    }
    filtros->setColumnStretch(2, 1);
    DbtvPesquisa = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
    DbtvPesquisa->setObjectName(QStringLiteral("DbtvPesquisa"));
    DbtvPesquisa->setReadOnly(true);
    raiz->addWidget(DbtvPesquisa, 1);

    cbOrigem->installEventFilter(this);
    // A choice in the list counts as leaving the box, so the result follows it.
    connect(cbOrigem, &QComboBox::activated, this, [this] { ui::guard([this] { cbOrigemExit(); }); });
    // Searches at every keystroke. Blank text is stopped here because localiza would answer it
    // with a warning, and the user would get one just for clearing the box.
    connect(edtConteudo, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (!texto.trimmed().isEmpty())
            ui::guard([this] { localiza(true); });
    });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { ui::guard([this] { B_LocalizaClick(); }); });
    connect(B_Confirma, &QToolButton::clicked, this, [this] { ui::guard([this] { B_ConfirmaClick(); }); });
    connect(DbtvPesquisa, &QAbstractItemView::doubleClicked, this, [this] { ui::guard([this] { B_ConfirmaClick(); }); });

    // The user's preference chooses the origin and the screen; a first use
    // stores INVOICE.
    int entrada = 1;
    // If reading or storing the preference throws, entrada keeps its 1 and the dialog opens on
    // INVOICE.
    try {
        if (!rtl::UserSettings::contains(chavePreferencia, nomePreferencia))
            rtl::UserSettings::setValue(chavePreferencia, nomePreferencia, entreAspas(kOrigens.at(1)));
        entrada = entradaDaPreferencia(rtl::UserSettings::text(chavePreferencia, nomePreferencia));
    } catch (const std::exception &) {
        // The settings cannot be read: the default stands.
    }
    cbOrigem->setCurrentIndex(entrada);
    cbAcao->setCurrentIndex(entrada);
    // Setting the index emitted no activated signal, so the first search is run explicitly. Making
    // both texts equal beforehand keeps the next focus change from running it again.
    vOrigemVelha = vOrigemNova = cbOrigem->currentText();
    PreparaPesquisa();
    resize(1000, 560);
}

TF_OrdemVendaLocalizaInvoice::~TF_OrdemVendaLocalizaInvoice()
{
    Q_Pesquisa->close();
}

// Runs the search of the chosen origin and rebuilds what depends on its columns. An origin outside
// kOrigens leaves the query closed, a state that localiza, valor and B_ConfirmaClick each test
// for.
void TF_OrdemVendaLocalizaInvoice::PreparaPesquisa()
{
    Q_Pesquisa->close();
    const int origem = kOrigens.indexOf(cbOrigem->currentText());
    if (origem < 0)
        return;
    // The parameters belong to the SQL text, so they are set after it and again at each change of
    // origin.
    Q_Pesquisa->sql().setLines({sqlLocaliza(static_cast<OrigemLocaliza>(origem))});
    Q_Pesquisa->paramByName(QStringLiteral("Situacao")).setAsString(m_situacao);
    Q_Pesquisa->paramByName(QStringLiteral("codigo_empresa")).setValue(m_empresa);
    Q_Pesquisa->open();
    // The grid and the field box: every column but the ids.
    std::vector<ui::GridColumn> colunas;
    QStringList campos;
    for (const QString &nome : Q_Pesquisa->fieldNames()) {
        if (kIds.contains(nome.toUpper()))
            continue;
        ui::GridColumn c;
        c.fieldName = nome;
        c.caption = nome;
        c.readOnly = true;
        colunas.push_back(c);
        campos << nome;
    }
    DbtvPesquisa->setDataSource(DS_Pesquisa, colunas);
    DbtvPesquisa->resizeColumnsToContents();
    // Caps the automatic widths: a column measured at 500 is cut to 320, one of 150 stays as it
    // is.
    for (int i = 0; i < int(colunas.size()); ++i)
        DbtvPesquisa->setColumnWidth(i, std::min(DbtvPesquisa->columnWidth(i), 320));
    // Keeps the user's field when the new origin also has it; otherwise indexOf gives -1 and max
    // turns it into 0, the first field.
    const QString campoAntes = cbCampo->currentText();
    cbCampo->clear();
    cbCampo->addItems(campos);
    cbCampo->setCurrentIndex(std::max(0, int(campos.indexOf(campoAntes))));
}

void TF_OrdemVendaLocalizaInvoice::FormShow()
{
    TF_Single_Form5::FormShow();
    cbCampo->setFocus();
}

// Watches the focus of the origin box without consuming the event. Opening the drop-down list also
// takes the focus away, with PopupFocusReason; that is not leaving the box, so it is skipped.
bool TF_OrdemVendaLocalizaInvoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbOrigem) {
        if (event->type() == QEvent::FocusIn)
            ui::guard([this] { cbOrigemEnter(); });
        else if (event->type() == QEvent::FocusOut
                 && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            ui::guard([this] { cbOrigemExit(); });
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_OrdemVendaLocalizaInvoice::cbOrigemEnter()
{
    vOrigemVelha = cbOrigem->currentText();
}

// Reached both from a choice in the list and from the loss of focus. Going from INVOICE to
// CONTAINER, the choice reloads and stores CONTAINER as the old text, so the focus loss that
// follows finds no difference and does not query twice.
void TF_OrdemVendaLocalizaInvoice::cbOrigemExit()
{
    vOrigemNova = cbOrigem->currentText();
    if (vOrigemNova != vOrigemVelha) {
        PreparaPesquisa();
        vOrigemVelha = vOrigemNova;
    }
}

void TF_OrdemVendaLocalizaInvoice::B_LocalizaClick()
{
    localiza(true);
}

// Moves the result to the row matching the text in the chosen field. Missing input ends in
// SilentAbort, with the warning only if avisa is set; an empty or closed result just returns. When
// nothing matches, the user gets no message.
void TF_OrdemVendaLocalizaInvoice::localiza(bool avisa)
{
    if (cbOrigem->currentText().trimmed().isEmpty() || cbCampo->currentText().trimmed().isEmpty()
        || edtConteudo->text().trimmed().isEmpty()) {
        if (avisa)
            ui::showWarning(QStringLiteral("Informe a Origem, Campo, Operador e conteúdo a ser buscado!"),
                            QStringLiteral(".:: Advertência ::."));
        throw rtl::SilentAbort();
    }
    if (!Q_Pesquisa->active() || Q_Pesquisa->isEmpty())
        return;
    try {
        db::LocateOptions opcoes;
        // Case is ignored and part of a value is enough, which is what makes searching while
        // typing useful.
        opcoes.caseInsensitive = true;
        opcoes.partialKey = true;
        Q_Pesquisa->locate(cbCampo->currentText(), edtConteudo->text(), opcoes);
    } catch (const std::exception &) {
        // A search the column cannot take finds nothing.
    }
}

// Ignores case, as PreparaPesquisa does when it compares names with kIds.
bool TF_OrdemVendaLocalizaInvoice::temColuna(const QString &nome) const
{
    for (const QString &c : Q_Pesquisa->fieldNames())
        if (c.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TF_OrdemVendaLocalizaInvoice::B_ConfirmaClick()
{
    // With no row to open, the dialog ends with No, and the caller opens nothing unless it gets
    // Yes.
    if (!Q_Pesquisa->active() || Q_Pesquisa->isEmpty()) {
        setModalResult(ui::Result::No);
        return;
    }
    struct Tela {
        const char *id, *artigo, *nome;
    };
    // Indexed by the entry of cbAcao, so the rows must keep the order of that box.
    static const Tela telas[] = {{"ID_ORDEM_VENDA", "a Ordem de Venda", "Ordem de Venda"},
                                 {"ID_INVOICE", "a Invoice", "Invoice"},
                                 {"ID_CONTAINER", "o Container", "Container"}};
    const int acao = std::clamp(cbAcao->currentIndex(), 0, 2);
    const Tela &t = telas[acao];
    // The result of an origin need not carry the id of every screen. The exception leaves before
    // setModalResult, so the dialog stays open and the user can change the origin or the screen.
    if (!temColuna(QLatin1String(t.id))) {
        ui::showWarning(QStringLiteral("Não foi encontrado a referência para %1 com a \"Origem\" escolhida.\n"
                                       "Dê preferência a \"Origem\" %2!")
                            .arg(QString::fromUtf8(t.artigo), QString::fromUtf8(t.nome)),
                        QStringLiteral(".:: Advertência ::."));
        throw rtl::SilentAbort();
    }
    setModalResult(ui::Result::Yes);
}

void TF_OrdemVendaLocalizaInvoice::done(int resultado)
{
    // The screen chosen is remembered however the dialog closes.
    const int acao = cbAcao->currentIndex();
    // What is stored is the screen, not the origin; the next constructor applies this one word to
    // both boxes. Someone who searched by INVOICE but opened "Container" starts with CONTAINER in
    // both.
    const QString palavra = acao == 0 ? kOrigens.at(0) : acao == 2 ? kOrigens.at(2) : kOrigens.at(1);
    // A choice that cannot be kept (a full disk) is said; the dialog closes.
    QString erro;
    if (!rtl::UserSettings::setValue(chavePreferencia, nomePreferencia, entreAspas(palavra), &erro))
        ui::showWarning(QStringLiteral("A escolha de \"Abrir Tela\" não foi guardada para a próxima vez.\n%1")
                            .arg(erro),
                        QStringLiteral(".:: Advertência ::."));
    TF_Single_Form5::done(resultado);
}

// Gives "ORDEM VENDA", "INVOICE" or "CONTAINER"; the caller compares with the last two and treats
// anything else as the order itself.
QString TF_OrdemVendaLocalizaInvoice::acaoEscolhida() const
{
    return cbAcao->currentText().toUpper();
}

// Reads the current row, so it must be called before the dialog is destroyed. No row or no such
// column gives a null value, and for the order id the caller takes null as nothing to open.
QVariant TF_OrdemVendaLocalizaInvoice::valor(const QString &coluna) const
{
    if (!Q_Pesquisa->active() || Q_Pesquisa->isEmpty() || !temColuna(coluna))
        return {};
    return Q_Pesquisa->fieldByName(coluna).value();
}

} // namespace kolva::exportorders
