/*
 * Fills one page with an invoice's history entries and with two dates of the invoice itself. The
 * two parts have separate data: the entries come from a query owned here, while the dates are
 * bound straight to the invoice row the editor is working on. Buttons, double click and context
 * menu all end in acao, which opens the dialog on the history data set, while the hooks fill the
 * key and the user and time stamps. abre has to run again when the editor moves to another invoice
 * row, since it rebinds the dates and reloads the entries.
 */
#include "exportorders/invoices/AbaHistoricoInvoice.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceHistorico.h"
#include "framework/Controles.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LevelGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The columns that are written, kept in one list so the insert and the update cannot drift apart.
// Each name must also be in the SELECT, which supplies the values; DESCRICAO_SITUACAO is missing
// here because it comes from the join.
const QStringList kColunas = {QStringLiteral("ID_ORDEM_VENDA_HISTORICO"), QStringLiteral("ID_INVOICE"), QStringLiteral("DATA"),
                              QStringLiteral("DESCRICAO"), QStringLiteral("ID_SITUACAO_INVOICE"), QStringLiteral("DATA_CRIACAO"),
                              QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("DATA_ALTERACAO"),
                              QStringLiteral("USUARIO_ALTERACAO")};

} // namespace

// Builds the query, its statements and the controls, but opens nothing; the entries are read by
// abre. The context is kept by reference and must outlive this object.
AbaHistoricoInvoice::AbaHistoricoInvoice(QWidget *pagina, ContextoInvoice &contexto) : QObject(pagina), m_contexto(contexto)
{
    m_historico = std::make_unique<db::Query>();
    Q_OrdemVendaHistorico = m_historico.get();
    Q_OrdemVendaHistorico->setDatabaseName(QStringLiteral("Data_Base"));
    // The left join keeps entries whose situation is empty or unknown. The id settles the order of
    // entries that share a date.
    Q_OrdemVendaHistorico->sql()
        << QStringLiteral("/*PRG #7309*/ SELECT H.ID_ORDEM_VENDA_HISTORICO, H.ID_INVOICE, H.DATA, H.DESCRICAO, H.ID_SITUACAO_INVOICE,")
        << QStringLiteral("  H.DATA_CRIACAO, H.USUARIO_CRIACAO, H.DATA_ALTERACAO, H.USUARIO_ALTERACAO, S.DESCRICAO AS DESCRICAO_SITUACAO")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO H")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.SITUACAO_INVOICE S ON S.ID_SITUACAO_INVOICE = H.ID_SITUACAO_INVOICE")
        << QStringLiteral("WHERE H.ID_INVOICE = :id_invoice ORDER BY H.DATA, H.ID_ORDEM_VENDA_HISTORICO");
    // The entry's own date is a plain day, while the two stamps keep the time as well.
    Q_OrdemVendaHistorico->addField(QStringLiteral("DATA"), db::FieldType::Date);
    Q_OrdemVendaHistorico->addField(QStringLiteral("DATA_CRIACAO"), db::FieldType::DateTime);
    Q_OrdemVendaHistorico->addField(QStringLiteral("DATA_ALTERACAO"), db::FieldType::DateTime);
    m_upd = std::make_unique<db::UpdateSql>();
    QStringList sets, valores;
    // For DATA this adds "DATA = :DATA" to the update list and ":DATA" to the insert values. One
    // loop fills both, so the values stay in the order of the column names.
    for (const QString &c : kColunas) {
        sets << c + QStringLiteral(" = :") + c;
        valores << QLatin1Char(':') + c;
    }
    m_upd->insertSql() << QStringLiteral("/*PRG #7309*/ INSERT INTO KOLVA_VEN.ORDEM_VENDA_HISTORICO (") + kColunas.join(u',')
                                  + QLatin1Char(')')
                       << QStringLiteral("VALUES (") + valores.join(u',') + QLatin1Char(')');
    // The update writes every listed column, the creation stamps included, so an edit has to leave
    // those two fields as they were read. The row is found by its old key.
    m_upd->modifySql() << QStringLiteral("/*PRG #7309*/ UPDATE KOLVA_VEN.ORDEM_VENDA_HISTORICO SET ") + sets.join(QStringLiteral(", "))
                       << QStringLiteral("WHERE ID_ORDEM_VENDA_HISTORICO = :OLD_ID_ORDEM_VENDA_HISTORICO");
    m_upd->deleteSql() << QStringLiteral("/*PRG #7309*/ DELETE FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO "
                                         "WHERE ID_ORDEM_VENDA_HISTORICO = :OLD_ID_ORDEM_VENDA_HISTORICO");
    Q_OrdemVendaHistorico->setUpdateObject(m_upd.get());
    // Posted changes are held in the cache; this class does not turn on writing at post, as the
    // expense tab does, and does not apply the cache itself.
    Q_OrdemVendaHistorico->setCachedUpdates(true);
    // Fills only what the user does not enter. The change stamps stay null on a new entry.
    Q_OrdemVendaHistorico->afterInsert = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("ID_ORDEM_VENDA_HISTORICO"))
            .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_HISTORICO")));
        d.fieldByName(QStringLiteral("ID_INVOICE")).setValue(m_contexto.idInvoice());
        // The time is the server's, so entries made on different workstations can be compared.
        d.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(core::BuscaDataHoraServidor(sessao()));
        d.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(core::BuscaUsuarioBanco(sessao()));
    };
    // A change is stamped when it is saved: an entry only opened is no change.
    Q_OrdemVendaHistorico->beforePost = [this](db::DataSet &d) {
        if (!d.fieldByName(QStringLiteral("ID_SITUACAO_INVOICE")).isNull()) {
            // Only an edit of an existing entry is stamped; the first post of a new one is in the
            // insert state and skips this.
            if (d.state() == db::DataSetState::Edit) {
                d.fieldByName(QStringLiteral("DATA_ALTERACAO")).setAsDateTime(core::BuscaDataHoraServidor(sessao()));
                d.fieldByName(QStringLiteral("USUARIO_ALTERACAO")).setAsString(core::BuscaUsuarioBanco(sessao()));
            }
            return;
        }
        ui::showWarning(QStringLiteral("É obrigatório informar a situação da Invoice!"));
        // Moving the focus is a courtesy: if it fails, the error is dropped so that the refusal
        // below still takes place.
        if (dialogo && dialogo->isVisible()) {
            try {
                framework::FocaControle(dialogo->dbSituacao);
            } catch (...) {
            }
        }
        // Without this exception the post would go on and keep an entry that has no situation.
        throw rtl::SilentAbort();
    };
    DS_OrdemVendaHistorico = new db::DataSource(Q_OrdemVendaHistorico, this);
    DS_OrdemVendaHistorico->setObjectName(QStringLiteral("DS_OrdemVendaHistorico"));
    // Points to the row the context holds at this moment; abre replaces it with the current one.
    DS_Invoice = new db::DataSource(contexto.invoice, this);

    auto *raiz = new QVBoxLayout(pagina);
    auto *datas = new QHBoxLayout();
    edtDataAprovacao = new ui::DbDateEdit(pagina);
    edtDataAprovacao->setObjectName(QStringLiteral("edtDataAprovacao"));
    // Bound to the invoice and not to the history, so this date is stored together with the
    // invoice row and the history dialog has no part in it.
    ui::bindField(edtDataAprovacao, DS_Invoice, QStringLiteral("DATA_APROVACAO_DOCUMENTO"));
    edtDataAssinatura = new ui::DbDateEdit(pagina);
    edtDataAssinatura->setObjectName(QStringLiteral("edtDataAssinatura"));
    ui::bindField(edtDataAssinatura, DS_Invoice, QStringLiteral("DATA_ASSINATURA_DOCUMENTO"));
    datas->addWidget(new QLabel(QStringLiteral("Data Aprovação"), pagina));
    datas->addWidget(edtDataAprovacao);
    datas->addWidget(new QLabel(QStringLiteral("Data Assinatura"), pagina));
    datas->addWidget(edtDataAssinatura);
    datas->addStretch();
    raiz->addLayout(datas);
    auto *corpo = new QHBoxLayout();
    grdHistorico = new ui::LevelGrid(pagina);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    ui::GridColumn descricao{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")};
    descricao.editor = ui::GridColumn::Editor::Memo;
    descricao.width = 320;
    // The grid is read-only: entries change through the dialog, so that the hooks above see each
    // post.
    grdHistorico->setLevels({{.source = DS_OrdemVendaHistorico,
                              .columns = {{QStringLiteral("DATA"), QStringLiteral("Data")},
                                          {QStringLiteral("DESCRICAO_SITUACAO"), QStringLiteral("Situação")},
                                          descricao,
                                          {QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data Criação")},
                                          {QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("Usuário Criação")},
                                          {QStringLiteral("DATA_ALTERACAO"), QStringLiteral("Data Alteração")},
                                          {QStringLiteral("USUARIO_ALTERACAO"), QStringLiteral("Usuário Alteração")}},
                              .keyField = QStringLiteral("ID_ORDEM_VENDA_HISTORICO"),
                              .readOnly = true}});
    corpo->addWidget(grdHistorico, 1);
    auto *botoes = new QVBoxLayout();
    // The captured button tells acao what to do. The guard takes the exceptions acao may end in,
    // such as the refusal in beforePost, which must not run into Qt's event loop.
    auto botao = [&](const char *nome, const char *texto) {
        QToolButton *b = ui::makeSpeedButton(pagina, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(texto));
        botoes->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { ui::guard([this, b] { acao(b); }); });
        return b;
    };
    b_Add_Documento = botao("b_Add_Documento", "Inclui Item");
    b_mod_Documento = botao("b_mod_Documento", "Altera Item");
    b_exl_Documento = botao("b_exl_Documento", "Exclui Item");
    botoes->addStretch();
    corpo->addLayout(botoes);
    raiz->addLayout(corpo, 1);
    connect(grdHistorico->view(), &QAbstractItemView::doubleClicked, b_mod_Documento, &QToolButton::click);

    // The menu has no logic of its own: its entries press the buttons, and a disabled button
    // ignores the press.
    PopHistorico = new QMenu(pagina);
    PopHistorico->setObjectName(QStringLiteral("PopHistorico"));
    Novo1 = PopHistorico->addAction(QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert), b_Add_Documento, &QToolButton::click);
    Alterar1 = PopHistorico->addAction(QStringLiteral("&Alterar"), b_mod_Documento, &QToolButton::click);
    // Note the shortcut: Ctrl+S deletes the entry here, it does not save.
    Excluir1 = PopHistorico->addAction(QStringLiteral("&Excluir"), QKeySequence(Qt::CTRL | Qt::Key_S), b_exl_Documento,
                                       &QToolButton::click);
    PopHistorico->addSeparator();
    // sair is a callback supplied from outside; while it is empty, this entry does nothing.
    Sair1 = PopHistorico->addAction(QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape), this, [this] {
        if (sair)
            ui::guard(sair);
    });
    // Qt emits the signal used below only under this policy.
    grdHistorico->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the reported point is relative to the viewport, so the viewport has to
    // translate it to the screen.
    connect(grdHistorico->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopHistorico->popup(grdHistorico->view()->viewport()->mapToGlobal(p)); });
}

AbaHistoricoInvoice::~AbaHistoricoInvoice()
{
    // Both hooks capture this object, so they are cleared before the query closes.
    Q_OrdemVendaHistorico->afterInsert = Q_OrdemVendaHistorico->beforePost = nullptr;
    Q_OrdemVendaHistorico->close();
}

db::Session &AbaHistoricoInvoice::sessao() const
{
    return core::sessaoDataBase();
}

void AbaHistoricoInvoice::abre()
{
    // The invoice editor hands over its invoice row only when it opens one:
    // the two dates bind to the row it edits now.
    DS_Invoice->setDataSet(m_contexto.invoice);
    // Closed first, because a new invoice id takes effect only at the next opening.
    Q_OrdemVendaHistorico->close();
    Q_OrdemVendaHistorico->paramByName(QStringLiteral("id_invoice")).setValue(m_contexto.idInvoice());
    Q_OrdemVendaHistorico->open();
}

void AbaHistoricoInvoice::acao(QToolButton *botao)
{
    if (!Q_OrdemVendaHistorico->active())
        abre();
    auto dialogoDaAcao = std::make_unique<TF_OrdemVendaExportacaoDetalheInvoiceHistorico>(DS_OrdemVendaHistorico,
                                                                                          m_contexto.dono);
    dialogo = dialogoDaAcao.get();
    // Runs on every way out, including the early return for an empty list and an exception. It is
    // declared after dialogoDaAcao so that its reference is still valid when it runs.
    struct Sempre {
        AbaHistoricoInvoice *aba;
        std::unique_ptr<TF_OrdemVendaExportacaoDetalheInvoiceHistorico> &d;
        ~Sempre()
        {
            aba->dialogo = nullptr;
            d.reset();
            // An entry carries a situation, so the invoice's situation is read again after each
            // action. Errors stop here because an exception must not leave a destructor.
            try {
                aba->m_contexto.carregaSituacaoInvoice();
            } catch (...) {
            }
        }
    } sempre{this, dialogoDaAcao};
    if (botao == b_Add_Documento) {
        dialogo->NovoRegistro(*Q_OrdemVendaHistorico);
    } else if (botao == b_mod_Documento) {
        if (Q_OrdemVendaHistorico->isEmpty())
            return;
        // For a blocked invoice the entry still opens, but only for reading; the dialog is
        // switched before it loads the record.
        if (m_contexto.osgtBloqueiaInvoice())
            dialogo->somenteConsulta();
        dialogo->AlteraRegistro(*Q_OrdemVendaHistorico);
    } else if (botao == b_exl_Documento) {
        if (!Q_OrdemVendaHistorico->isEmpty())
            dialogo->ExcluiRegistro(*Q_OrdemVendaHistorico, true, 0);
    }
}

} // namespace kolva::exportorders
