/*
 * Sends the purchase orders of the ticked suppliers, on paper through a preview or by e-mail
 * through the notification queue. The grid holds the suppliers and Q_Fornecedor their orders;
 * propagaEscolha copies a choice from the first to the second, which b_EnviarClick then walks.
 * abreFornecedores must have opened both before anything is ticked or sent, since FormShow loads
 * just the senders. A mailed order has its own transaction, in which its sent mark and its
 * notification stand or fall together. Marked orders wait in m_enviadasPendentes until the commit
 * and are then shown in the owner's list.
 */
#include "purchasing/OrdemCompraDiretaEnviar.h"

#include "core/Kolva.h"
#include "core/datamodule/GlobalLibrary.h"
#include "framework/notify/TF_NotifyXE.h"
#include "framework/report/TF_Preview.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/DocumentoOrdemCompra.h"
#include "purchasing/EnvioCompraSql.h"
#include "purchasing/OrdemCompraDireta.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::purchasing {

namespace {

// Both the text offered in the drop-down and the value tested when sending. Any other FORMA_ENVIO,
// "Web" included, follows the e-mail path.
const QString kImpresso = QStringLiteral("Impresso");
const QString kArquivoPdf = QStringLiteral("ORDEM_COMPRA.PDF");
// Keys of three separate order lists. The first supplies the orders this form opens; the other two
// are emptied and refilled at each send, so the three values must stay different.
constexpr int kListaOrdens = 20;
constexpr int kListaImpressas = 1;
constexpr int kListaEmail = 2;

// Throws when there is no connection, so callers can dereference the result at once. They keep a
// plain reference to the session, which relies on the global library holding it for as long as
// they run.
std::shared_ptr<db::Session> sessaoGlobal()
{
    if (!core::Global_Library || !core::Global_Library->DBXConnection.connected())
        throw db::DbError(QStringLiteral("Conexão DBXConnection não criada"));
    return core::Global_Library->DBXConnection.session();
}

// Ends the current operation after its message. Inside enviaPorEmail the exception passes through
// the catch block, which rolls back the order being sent.
[[noreturn]] void abandona(ui::MessageKind tipo, const QString &texto)
{
    ui::interaction().message(tipo, QString(), texto, ui::Buttons::Ok);
    throw rtl::SilentAbort();
}

// The "Formato Envio" column: a drop-down of the three forms of sending.
class FormaEnvioDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cmbFormaEnvio"));
        combo->addItems({kImpresso, QStringLiteral("E-Mail"), QStringLiteral("Web")});
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // A text that isn't in the list gives -1, which becomes 0, so the editor opens on
        // "Impresso" instead of blank.
        combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::EditRole).toString())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Stores the text rather than the index, because FORMA_ENVIO is compared as text when the
        // orders are sent.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

} // namespace

TF_OrdemCompraDiretaEnviar::TF_OrdemCompraDiretaEnviar(TF_OrdemCompraDireta *owner)
    : TCF_Single_FormXE(owner), m_lista(owner)
{
    // The datasets come first because the screen binds its grid to Q_FornecedorGrid as it is
    // built.
    montaDataSets();
    montaTela();
}

TF_OrdemCompraDiretaEnviar::~TF_OrdemCompraDiretaEnviar()
{
    // The queries are members and are destroyed right after this body, while the grid is a child
    // widget that goes later with the base class. Detaching it keeps it from reaching a destroyed
    // dataset.
    DBTVFornecedor->setDataSource(nullptr, {});
}

void TF_OrdemCompraDiretaEnviar::montaDataSets()
{
    const std::shared_ptr<db::Session> s = sessaoGlobal();
    // The unique_ptr member owns the new query and the returned pointer is a plain alias for it.
    // The query is left closed, because its parameters are set by the methods that open it.
    auto nova = [&](std::unique_ptr<db::Query> &dono, const QStringList &texto) {
        dono = std::make_unique<db::Query>();
        dono->setSession(s);
        dono->sql().setLines(texto);
        return dono.get();
    };
    Q_FornecedorGrid = nova(m_grid, sql::fornecedoresGrid());
    Q_Fornecedor = nova(m_fornecedor, sql::fornecedoresOrdens());
    qryRemetente = nova(m_remetente, sql::remetentes());
    Q_Dados_Empresa = nova(m_dadosEmpresa, sql::dadosEmpresa());
    qryDadosEmail = nova(m_dadosEmail, sql::dadosEmail());
    qryEntidade = nova(m_entidade, sql::emailsEntidade());
    // The choices live in the cache only; nothing is ever written.
    Q_FornecedorGrid->setCachedUpdates(true);
    Q_Fornecedor->setCachedUpdates(true);
    m_documento = std::make_unique<DocumentoOrdemCompra>(s);
    documento = m_documento.get();
    // Lets the document mark an order as sent when it reports it printed, for the mailed PDF and
    // for the preview alike. The document is a member, so the captured pointer stays valid while
    // it exists.
    documento->aoImprimirOrdem = [this](int ano, double numero) { AtualizarOrdemCompra(ano, numero); };
}

void TF_OrdemCompraDiretaEnviar::montaTela()
{
    setObjectName(QStringLiteral("F_OrdemCompraDiretaEnviar"));
    setWindowTitle(QStringLiteral("Enviar Orden(s) de Compra"));
    resize(720, 420);

    b_Enviar = ui::makeSpeedButton(this, QStringLiteral("b_Enviar"), QStringLiteral("&Enviar"),
                                   QStringLiteral("Enviar a(s) orden(s) de compra"));
    b_SelecionarTodos = ui::makeSpeedButton(this, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Se&lecionar Todos"),
                                            QStringLiteral("Selecionar todos os fornecedores"));
    addToolButton(b_Enviar, nullptr);
    addToolButton(b_SelecionarTodos, b_Enviar);
    Enviar1 = ui::makeMenuItem(Main_PopupMenu, QStringLiteral("Enviar1"), QStringLiteral("&Enviar"),
                               QKeySequence(Qt::CTRL | Qt::Key_E));
    SelecionarTodos1 = ui::makeMenuItem(Main_PopupMenu, QStringLiteral("SelecionarTodos1"),
                                        QStringLiteral("Se&lecionar Todos"), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Without a navigator the menu items still work; just the shortcut binding is skipped.
    if (ui::KeyNavigator *navigator = keyNavigator()) {
        navigator->bindShortcut(Enviar1);
        navigator->bindShortcut(SelecionarTodos1);
    }

    auto *layout = new QVBoxLayout(clientArea());
    auto *linhaRemetente = new QHBoxLayout;
    linhaRemetente->addWidget(new QLabel(QStringLiteral("Remetente"), clientArea()));
    cmbRemetente = new QComboBox(clientArea());
    cmbRemetente->setObjectName(QStringLiteral("cmbRemetente"));
    cmbRemetente->setMinimumWidth(320);
    linhaRemetente->addWidget(cmbRemetente);
    linhaRemetente->addStretch();
    layout->addLayout(linhaRemetente);

    DBTVFornecedor = new ui::DbGrid(clientArea(), ui::DbGrid::Kind::Library);
    DBTVFornecedor->setObjectName(QStringLiteral("DBTVFornecedor"));
    layout->addWidget(DBTVFornecedor);
    m_dsGrid = new db::DataSource(Q_FornecedorGrid, this);
    ui::GridColumn codigo, fornecedor, forma, enviar;
    codigo.fieldName = QStringLiteral("CODIGO_FORNECEDOR");
    codigo.caption = QStringLiteral("Código");
    codigo.readOnly = true;
    fornecedor.fieldName = QStringLiteral("RAZAO_SOCIAL_FORNECEDOR");
    fornecedor.caption = QStringLiteral("Fornecedor");
    fornecedor.readOnly = true;
    forma.fieldName = QStringLiteral("FORMA_ENVIO");
    forma.caption = QStringLiteral("Formato Envio");
    enviar.fieldName = QStringLiteral("ENVIAR_ORDEM");
    enviar.caption = QStringLiteral("Enviar");
    enviar.checkBox = true;
    DBTVFornecedor->setDataSource(m_dsGrid, {codigo, fornecedor, forma, enviar});
    // Column 2 is FORMA_ENVIO in the list passed just above. Reordering the columns means changing
    // this index and the order of the widths below.
    DBTVFornecedor->setItemDelegateForColumn(2, new FormaEnvioDelegate(DBTVFornecedor));
    int i = 0;
    for (int largura : {70, 360, 110, 60})
        DBTVFornecedor->setColumnWidth(i++, largura);

    connect(b_Enviar, &QToolButton::clicked, this, [this] { ui::guard([this] { b_EnviarClick(); }); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { ui::guard([this] { b_SelecionarTodosClick(); }); });
    // The menu goes through the button, so a disabled button also blocks its menu item and
    // shortcut.
    connect(Enviar1, &QAction::triggered, b_Enviar, &QToolButton::click);
    connect(SelecionarTodos1, &QAction::triggered, b_SelecionarTodos, &QToolButton::click);
    connect(cmbRemetente, &QComboBox::currentIndexChanged, this, [this](int indice) {
        ui::guard([&] {
            // The list counts from 0 and the records from 1, so index 2 selects record 3. Index
            // -1, when nothing is selected, leaves the query where it is.
            if (indice >= 0 && qryRemetente->active())
                qryRemetente->setRecNo(indice + 1);
        });
    });
}

void TF_OrdemCompraDiretaEnviar::onShow()
{
    TCF_Single_FormXE::onShow();
    // FormShow throws when the global connection is missing, so it runs under ui::guard.
    ui::guard([this] { FormShow(); });
}

void TF_OrdemCompraDiretaEnviar::FormShow()
{
    B_Sair->setToolTip(QStringLiteral("Fechar a tela"));
    Sair1->setText(QStringLiteral("&Sair"));
    qryRemetente->close();
    // The same number 2 stands in the ID_PROCESSO_NOTIFICACAO test of GeraNotificacaoEmail; the
    // two have to agree.
    qryRemetente->paramByName(QStringLiteral("PROCESSO")).setAsInteger(2);
    qryRemetente->paramByName(QStringLiteral("USUARIO")).setAsString(core::BuscaUsuarioBanco(*sessaoGlobal()).trimmed());
    qryRemetente->open();
    // Adding the first entry to an empty combo box makes it current and emits the signal, whose
    // handler would move qryRemetente in the middle of the loop. As the signal is blocked, the
    // record and the index are set by hand after the loop.
    const QSignalBlocker bloqueio(cmbRemetente);
    cmbRemetente->clear();
    for (qryRemetente->first(); !qryRemetente->eof(); qryRemetente->next())
        cmbRemetente->addItem(qryRemetente->fieldByName(QStringLiteral("REMETENTE_DEFAULT")).asString());
    qryRemetente->first();
    // With no sender the index becomes -1, and GeraNotificacaoEmail falls back on the default
    // sender from its own data.
    cmbRemetente->setCurrentIndex(cmbRemetente->count() > 0 ? 0 : -1);
}

// The order list under kListaOrdens has to be filled before this call. Reopening drops the choices
// held in the cache, so a new selection starts from what the queries return.
void TF_OrdemCompraDiretaEnviar::abreFornecedores()
{
    for (db::Query *q : {Q_FornecedorGrid, Q_Fornecedor}) {
        q->close();
        q->paramByName(QStringLiteral("CHAVE_ORDENS")).setAsInteger(kListaOrdens);
        q->open();
    }
    for (const char *campo : {"ENVIAR_ORDEM", "FORMA_ENVIO"}) {
        const QString nome = QString::fromLatin1(campo);
        db::Field &f = Q_FornecedorGrid->fieldByName(nome);
        f.setReadOnly(false);
        // A supplier's choice is posted at once and holds for all its orders.
        f.onChange = [this, nome](db::Field &) { propagaEscolha(nome); };
        // The orders' fields get no change handler, so the copies propagaEscolha writes here don't
        // start another propagation.
        Q_Fornecedor->fieldByName(nome).setReadOnly(false);
    }
}

void TF_OrdemCompraDiretaEnviar::propagaEscolha(const QString &campo)
{
    // The flag keeps out changes made by this method's own post and by b_SelecionarTodosClick.
    // Outside edit state there is no user choice to pass on.
    if (m_propagando || Q_FornecedorGrid->state() != db::DataSetState::Edit)
        return;
    // Puts the flag back on every way out, an exception included; left at true, it would silence
    // all later choices.
    const QScopedValueRollback<bool> propagando(m_propagando, true);
    Q_FornecedorGrid->post();
    const QVariant fornecedor = Q_FornecedorGrid->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value();
    const QVariant valor = Q_FornecedorGrid->fieldByName(campo).value();
    // A supplier with orders 101 and 102 has both rewritten by one choice in the grid. The loop
    // leaves the query at its end, which does no harm because b_EnviarClick starts from the first
    // row.
    for (Q_Fornecedor->first(); !Q_Fornecedor->eof(); Q_Fornecedor->next()) {
        if (Q_Fornecedor->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).value() != fornecedor)
            continue;
        Q_Fornecedor->edit();
        Q_Fornecedor->fieldByName(campo).setValue(valor);
        Q_Fornecedor->post();
    }
}

void TF_OrdemCompraDiretaEnviar::b_SelecionarTodosClick()
{
    // Both datasets are written directly here. Without the flag, setting a grid row would trigger
    // propagaEscolha, which posts that row before the post below and walks all the orders again
    // for each supplier.
    const QScopedValueRollback<bool> propagando(m_propagando, true);
    for (db::Query *q : {Q_Fornecedor, Q_FornecedorGrid}) {
        // The position is restored afterwards so that the user stays on the same supplier. The
        // form of sending is left as it was chosen.
        const int atual = q->recNo();
        for (q->first(); !q->eof(); q->next()) {
            q->edit();
            q->fieldByName(QStringLiteral("ENVIAR_ORDEM")).setAsInteger(1);
            q->post();
        }
        q->setRecNo(atual);
    }
}

void TF_OrdemCompraDiretaEnviar::b_EnviarClick()
{
    db::Session &s = *sessaoGlobal();
    // The lists still hold the pairs of an earlier send; without emptying them, those orders would
    // be printed or mailed again.
    core::ApagaClausulaIn(s, kListaImpressas);
    core::ApagaClausulaIn(s, kListaEmail);
    bool email = false;
    int enviadas = 0, impressas = 0, porEmail = 0;
    // This first pass sends nothing: it sorts the ticked orders into the two lists and counts
    // them. The lists must be complete before the first report is opened.
    for (Q_Fornecedor->first(); !Q_Fornecedor->eof(); Q_Fornecedor->next()) {
        if (Q_Fornecedor->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger() != 1)
            continue;
        const bool impresso = Q_Fornecedor->fieldByName(QStringLiteral("FORMA_ENVIO")).asString() == kImpresso;
        sql::insereParOrdem(s, impresso ? kListaImpressas : kListaEmail,
                            Q_Fornecedor->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asInteger(),
                            Q_Fornecedor->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat());
        email = email || !impresso;
        impressas += impresso ? 1 : 0;
        ++enviadas;
    }
    if (enviadas == 0)
        abandona(ui::MessageKind::Error,
                 QStringLiteral("É necessário informar o(s) fornecedor(es) que deseja enviar a ordem de compra !"));

    // A refusal here skips the mail but not the printed orders, which still go to the preview.
    if (email && ui::ask(QStringLiteral("Deseja enviar o E-Mail para todos os fornecedores selecionados ?")) == ui::Result::Yes) {
        for (Q_Fornecedor->first(); !Q_Fornecedor->eof(); Q_Fornecedor->next()) {
            if (Q_Fornecedor->fieldByName(QStringLiteral("ENVIAR_ORDEM")).asInteger() != 1
                || Q_Fornecedor->fieldByName(QStringLiteral("FORMA_ENVIO")).asString() == kImpresso)
                continue;
            // enviaPorEmail takes the order from the current row of Q_Fornecedor, so it must not
            // be called outside such a walk. A false result goes on to the next order, while an
            // exception ends the walk and the orders already committed stay sent.
            porEmail += enviaPorEmail() ? 1 : 0;
        }
    }
    mostraPrevia();
    // The person is told what went and how; the form served its one sending.
    if (porEmail + impressas > 0) {
        ui::showInformation(QStringLiteral("Envio concluído: %1 ordem(ns) de compra por e-mail (na fila de envio de "
                                           "notificações) e %2 impressa(s).")
                                .arg(porEmail)
                                .arg(impressas));
        close();
    }
}

// One e-mailed order: its PDF, the mark, the notification and its
// attachment in one transaction, committed together or not at all.
bool TF_OrdemCompraDiretaEnviar::enviaPorEmail()
{
    db::Session &s = *sessaoGlobal();
    auto campo = [this](const char *nome) -> db::Field & { return Q_Fornecedor->fieldByName(QString::fromLatin1(nome)); };
    const int ano = campo("ANO_ORDEM_COMPRA").asInteger();
    const double numero = campo("NUMERO_ORDEM_COMPRA").asFloat();

    // Begins with an empty pending list, so that after the commit the list shows just the order
    // sent here.
    m_enviadasPendentes.clear();
    // Opened before the report, because the document's callback updates the order through this
    // same session and that mark must be undone if queuing fails.
    s.startTransaction();
    bool enfileirada = false;
    try {
        Q_Dados_Empresa->close();
        Q_Dados_Empresa->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(campo("CODIGO_EMPRESA").value());
        Q_Dados_Empresa->paramByName(QStringLiteral("USUARIO")).setAsString(s.user().trimmed());
        Q_Dados_Empresa->open();
        // The number and year narrow the mail list to this one order; mostraPrevia passes zeros to
        // take its whole list.
        documento->abreRelatorio(kListaEmail, numero, ano);
        // The document goes into the private folder, replaced each time.
        const QString arquivo = rtl::PrivateFolder::filePath(kArquivoPdf);
        documento->gravaPdf(arquivo);

        auto entidade = std::make_unique<framework::TEntidade>();
        entidade->idEntidade = campo("ID_ENTIDADE").value();
        auto empresa = [this](const char *nome) { return Q_Dados_Empresa->fieldByName(QString::fromLatin1(nome)).value(); };
        // The tag gets the bare file name, so the private folder's path doesn't reach the message.
        entidade->adicionarTag(QStringLiteral("<LISTA_ANEXO>"), QFileInfo(arquivo).fileName());
        entidade->adicionarTag(QStringLiteral("<NUMERO_ORDEM_COMPRA>"), campo("ORDEM_COMPRA_FORNECEDOR").value());
        entidade->adicionarTag(QStringLiteral("<LINK_COTACAO>"), empresa("LINK_COTACAO_WEB"));
        entidade->adicionarTag(QStringLiteral("<NOME_COMPRADOR>"), empresa("NOME_COMPRADOR"));
        entidade->adicionarTag(QStringLiteral("<E_MAIL_COMPRADOR>"), empresa("E_MAIL_COMPRADOR"));
        entidade->adicionarTag(QStringLiteral("<RAZAO_SOCIAL_EMPRESA>"), empresa("RAZAO_SOCIAL_EMPRESA"));
        entidade->adicionarTag(QStringLiteral("<ENDERECO_EMPRESA>"), empresa("ENDERECO_EMPRESA"));
        entidade->adicionarTag(QStringLiteral("<FONE_EMPRESA>"), empresa("FONE_EMPRESA"));
        entidade->adicionarTag(QStringLiteral("<RAZAO_SOCIAL_FORNECEDOR>"), campo("RAZAO_SOCIAL_FORNECEDOR").value());
        entidade->adicionarTag(QStringLiteral("<NOME_VENDEDOR>"), campo("NOME_VENDEDOR").value());
        // Ownership passes on here and entidade is empty afterwards, so all tags must have been
        // added by this point.
        enfileirada = GeraNotificacaoEmail(std::move(entidade), arquivo);
    } catch (...) {
        m_enviadasPendentes.clear();
        if (s.inTransaction())
            s.rollback();
        throw;
    }
    // Queued: the order is sent with it. Not queued: the mark is undone.
    if (enfileirada) {
        // The list is updated after the commit, so it shows an order as sent once that is really
        // stored.
        s.commit();
        mostraEnviadasNaLista();
    } else {
        m_enviadasPendentes.clear();
        s.rollback();
    }
    return enfileirada;
}

void TF_OrdemCompraDiretaEnviar::mostraPrevia()
{
    // Every ticked printed order, whatever its year.
    documento->abreRelatorio(kListaImpressas, 0, 0);
    documento->defineLegendasParcelas();
    // With no printed orders there is nothing to preview, so b_EnviarClick can call this without
    // checking.
    documento->Q_Relatorio.first();
    if (documento->Q_Relatorio.eof())
        return;
    // No mail transaction is open by now, so an order the document reports as printed is shown in
    // the list at once.
    framework::TCF_PreviewXE previa(this);
    previa.Execute(documento->ppReport1);
}

// Works on the current row of Q_Fornecedor and inside the transaction of enviaPorEmail. Missing
// settings end in an exception and a failed queuing in false; the caller rolls back in both cases.
bool TF_OrdemCompraDiretaEnviar::GeraNotificacaoEmail(std::unique_ptr<framework::TEntidade> entidade, const QString &arquivo)
{
    db::Session &s = *sessaoGlobal();
    auto campo = [this](const char *nome) -> db::Field & { return Q_Fornecedor->fieldByName(QString::fromLatin1(nome)); };
    const QVariant empresa = campo("CODIGO_EMPRESA").value();
    qryDadosEmail->close();
    qryDadosEmail->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
    qryDadosEmail->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(campo("ANO_ORDEM_COMPRA").value());
    qryDadosEmail->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
    qryDadosEmail->paramByName(QStringLiteral("ID_ENTIDADE")).setValue(entidade->idEntidade);
    qryDadosEmail->open();
    // The query returned nothing, so single lookups find out which setting to name: first the
    // automatic text, then its process, then a general message. Each path ends in an exception, so
    // the code below can count on having a row.
    if (qryDadosEmail->isEmpty()) {
        const QVariant autoTexto = core::BuscaCampo(s, QStringLiteral("KOLVA_MAT.PARAMETRO_MATERIAIS"),
                                                    QStringLiteral("ID_AUTO_TEXTO_ORDEM_COMPRA"),
                                                    QStringLiteral("CODIGO_EMPRESA"), QString(), empresa);
        if (autoTexto.isNull() || autoTexto.toString().trimmed().isEmpty())
            abandona(ui::MessageKind::Error,
                     QStringLiteral("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra, aba Compras nos "
                                    "Parâmetros Materiais. Por favor verifique."));
        const QVariant processo = core::BuscaCampo(s, QStringLiteral("KOLVA.AUTO_TEXTO"),
                                                   QStringLiteral("ID_PROCESSO_NOTIFICACAO"), QStringLiteral("ID_AUTO_TEXTO"),
                                                   QStringLiteral("ID_PROCESSO_NOTIFICACAO IN (SELECT ID_PROCESSO_NOTIFICACAO "
                                                                  "FROM KOLVA.PROCESSO_NOTIFICACAO WHERE ID_PROCESSO_NOTIFICACAO = 2)"),
                                                   autoTexto);
        if (processo.isNull())
            abandona(ui::MessageKind::Error,
                     QStringLiteral("ATENÇÃO! Não foi encontrado o cadastro de Processo de Notificação. Por favor verifique."));
        abandona(ui::MessageKind::Warning,
                 QStringLiteral("ATENÇÃO: Não existe dados para o Envio do email. Por favor verifique os parâmetros no "
                                "Cadastro de Empresa."));
    }
    auto dado = [this](const char *nome) { return qryDadosEmail->fieldByName(QString::fromLatin1(nome)).value(); };
    // The sender chosen on screen goes before the default one, which is used when nothing is
    // selected.
    const QString remetente = cmbRemetente->currentIndex() >= 0 ? cmbRemetente->currentText().trimmed()
                                                                : dado("REMETENTE_DEFAULT").toString().trimmed();
    if (remetente.isEmpty())
        abandona(ui::MessageKind::Error, QStringLiteral("ATENÇÃO! O Remetente não foi informado no cadastro de Processo "
                                                        "notificação. Por favor verifique."));
    // A null converts to 0, so a missing text and an invalid key are refused together.
    if (dado("ID_AUTO_TEXTO_ORDEM_COMPRA").toDouble() <= 0)
        abandona(ui::MessageKind::Error, QStringLiteral("ATENÇÃO! Não foi informado o Auto Texto do grupo Ordem Compra nos "
                                                        "Parâmetros Materiais. Por favor verifique."));
    const double limite = dado("TAMANHO_MAXIMO_ANEXO").toDouble();

    framework::TF_NotifyXE notificador(s);
    framework::TNotificacoes n;
    // Year and number are joined without a separator: 2024 and 315 give "2024315". The conversion
    // to an integer also keeps a large number such as 1234567 from being written with an exponent.
    n.chave = QString::number(qint64(dado("ANO_ORDEM_COMPRA").toDouble()))
              + QString::number(qint64(dado("NUMERO_ORDEM_COMPRA").toDouble()));
    n.tabela = QStringLiteral("KOLVA_MAT.ORDEM_COMPRA");
    n.remetente = remetente;
    n.destinatario = BuscaEmailsEntidade(entidade->idEntidade.toDouble());
    n.assunto = dado("ASSUNTO");
    n.mensagem = dado("MENSAGEM");
    n.nome = dado("RAZAO_SOCIAL");
    n.codigoEmpresa = dado("CODIGO_EMPRESA");
    n.idProcesso = dado("ID_PROCESSO_NOTIFICACAO");
    // Comes after the address lookup above, which still needs idEntidade from the object moved
    // here.
    n.Entidade = std::move(entidade);

    QString deixados;
    if (!arquivo.isEmpty()) {
        framework::TAnexo anexo;
        anexo.caminhoArquivo = arquivo;
        anexo.nomeArquivo = QFileInfo(arquivo).fileName();
        anexo.tamanhoArquivo = framework::TF_NotifyXE::getTamanhoArquivoFormatado(arquivo);
        // The limit is in megabytes of 1048576 bytes, so 5 allows 5242880 bytes, and a file of
        // exactly that size is still attached. A limit of 0 leaves out any file that isn't empty.
        if (double(framework::TF_NotifyXE::TamanhoArquivoBytes(arquivo)) > limite * 1048576.0)
            deixados = QStringLiteral("Arquivo: ") + anexo.nomeArquivo.toString() + QStringLiteral(" Ordem Compra: ")
                       + QString::number(qint64(campo("NUMERO_ORDEM_COMPRA").asFloat()));
        else
            n.ListaAnexos.append({anexo.nomeArquivo.toString(), anexo});
    }
    // An oversized file doesn't stop the mail: the user is warned and the notification goes on
    // without it.
    if (!deixados.isEmpty())
        ui::showWarning(QStringLiteral("ATENÇÃO: Cada arquivo anexado deverá ter no máximo ") + QString::number(limite)
                        + QStringLiteral(" Mb.") + u'\r' + QStringLiteral("Os Arquivos abaixo não serão anexados.") + u'\r'
                        + deixados);

    // The list points to the local n, and the notification's key is read back from n after the
    // call, so n has to stay in place until then.
    const QList<QPair<QString, framework::TNotificacoes *>> lista{{n.chave.toString(), &n}};
    // Not queued whole: the order is not marked sent (its send is undone).
    if (!notificador.notificar(lista)) {
        ui::showError(QStringLiteral("ATENÇÃO: Erro ao gerar a notificação de email. Por favor tente novamente."));
        return false;
    }
    // A call that succeeds but leaves no key counts as not queued, so the caller undoes the mark.
    return n.idNotificacao.isValid();
}

// Several addresses become one text separated by semicolons, and an entity without addresses gives
// an empty text.
QString TF_OrdemCompraDiretaEnviar::BuscaEmailsEntidade(double idEntidade)
{
    qryEntidade->close();
    qryEntidade->paramByName(QStringLiteral("ID_ENTIDADE")).setAsFloat(idEntidade);
    qryEntidade->open();
    QStringList emails;
    for (qryEntidade->first(); !qryEntidade->eof(); qryEntidade->next())
        emails << qryEntidade->fieldByName(QStringLiteral("EMAIL")).asString();
    return emails.join(u';');
}

// Called from the document's callback, inside the mail transaction or outside one, depending on
// how the order is being output. The date is the server's, so the workstation's clock plays no
// part.
void TF_OrdemCompraDiretaEnviar::AtualizarOrdemCompra(int Ano, double Numero)
{
    db::Session &s = *sessaoGlobal();
    const QString texto = QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET ENVIADA = 1, DATA_ENVIO = :HOJE "
                                         "WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO");
    db::Params p;
    p.parse(texto);
    p.byName(QStringLiteral("HOJE")).setAsDate(s.serverNow().date());
    p.byName(QStringLiteral("ANO")).setAsInteger(Ano);
    p.byName(QStringLiteral("NUMERO")).setAsFloat(Numero);
    s.execute(texto, p);
    // Within a transaction the order just waits here, since the mark may still be rolled back;
    // enviaPorEmail shows it after the commit. Otherwise it is shown at once.
    m_enviadasPendentes.append({Ano, Numero});
    if (!s.inTransaction())
        mostraEnviadasNaLista();
}

// The list shows "Aguardando Recebimento" for the approved orders now sent
// (in its cache, for display).
void TF_OrdemCompraDiretaEnviar::mostraEnviadasNaLista()
{
    // Emptied before the tests below, so orders that can't be shown now are dropped instead of
    // turning up at a later send.
    const QList<QPair<int, double>> enviadas = std::exchange(m_enviadasPendentes, {});
    TF_OrdemCompraDireta *lista = m_lista;
    // The walk moves the list and edits rows, so it is skipped while the user has a row of the
    // list open for editing.
    if (!lista || !lista->MainTable->active() || lista->MainTable->state() != db::DataSetState::Browse)
        return;
    db::Query &q = *lista->MainTable;
    const int atual = q.recNo();
    // Keeps the attached controls from following the walk through the rows; the position is
    // restored before they are switched on again.
    q.disableControls();
    for (const auto &[ano, numero] : enviadas) {
        for (q.first(); !q.eof(); q.next()) {
            if (q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asInteger() != ano
                || q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asFloat() != numero)
                continue;
            // An order in another situation keeps its text, and its ENVIADA in the list is not
            // touched either.
            if (q.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString() == QLatin1String("Aprovado")) {
                q.edit();
                q.fieldByName(QStringLiteral("SITUACAO_COMPRA")).setAsString(QStringLiteral("Aguardando Recebimento"));
                q.fieldByName(QStringLiteral("ENVIADA")).setAsInteger(1);
                try {
                    q.post();
                } catch (const rtl::SilentAbort &) {
                    // A handler of the list may refuse the post. Cancelling returns the row to
                    // browse state, so that the walk can go on to the next order.
                    q.cancel();
                }
            }
            // Year and number identify one order, so the search ends at the first match whether or
            // not it was changed.
            break;
        }
    }
    q.setRecNo(atual);
    q.enableControls();
}

} // namespace kolva::purchasing
