/*
 * Runs one modal form in two modes: copying an export order, or moving it to another company.
 * Copiar and Mover load the source order, show the panel of their mode and hide the other; both
 * modes end in the same database procedure, told apart by a flag. When copying, leaving the
 * quantity edit has the database prepare one set of copy rows, which the user may edit in the grid
 * before confirming. When moving, the typed company is checked on Enter, on leaving the edit and
 * again on the button. Focus checks run from an application-wide event filter, and a refusal shows
 * its message and then throws, so that the surrounding guard reports failure.
 */
#include "exportorders/list/TF_CopiaMove_OrdemVenda.h"

#include "core/Kolva.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

// Not an owner: the destructor only resets it when it still points to the form being destroyed.
TF_CopiaMove_OrdemVenda *F_CopiaMove_OrdemVenda = nullptr;

namespace {

// Shared by the search dialog and the check of a typed code, so a company offered by one is also
// accepted by the other. The source company is excluded, and callers put a SELECT in front and may
// append further AND conditions, so the text has to end inside its WHERE.
const QString kEmpresasPermitidas = QStringLiteral(
    "FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA <> :EMPRESA_ORIGEM AND KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1");

// The message is shown before the throw, so the exception carries no text of its own. As the
// function never returns, callers can use it as a plain guard clause and rely on the condition in
// the lines after it.
[[noreturn]] void recusa(const QString &texto)
{
    ui::showError(texto);
    throw rtl::SilentAbort();
}

} // namespace

// Builds queries, controls and connections but opens no query; data is read only when Copiar or
// Mover is called. The queries come first because the data source and the grid are attached to
// them.
TF_CopiaMove_OrdemVenda::TF_CopiaMove_OrdemVenda(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_CopiaMove_OrdemVenda"));

    // The unique_ptr owns the query; Q_OrdemVendaOrigem is a plain alias to it and must not be
    // deleted. The copy query and its update object follow the same pattern.
    m_origem = std::make_unique<db::Query>();
    Q_OrdemVendaOrigem = m_origem.get();
    Q_OrdemVendaOrigem->setDatabaseName(QStringLiteral("Data_Base"));
    // The left join keeps an order whose destination country is missing. With an inner join
    // abreOrigem would find no row and report the order as nonexistent.
    Q_OrdemVendaOrigem->sql()
        << QStringLiteral("SELECT O.ID_ORDEM_VENDA, O.DESCRICAO, O.NUMERO_REFERENCIA_FRIGORIFICO, "
                          "O.NUMERO_REFERENCIA_CLIENTE, P.DESCRICAO AS DESCRICAO_PAIS, O.CODIGO_EMPRESA")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA O LEFT JOIN KOLVA_FIS.PAIS P ON P.ID_PAIS = O.PAIS_DESTINO")
        << QStringLiteral("WHERE O.ID_ORDEM_VENDA = :P_ID_ORDEM_VENDA");

    m_copia = std::make_unique<db::Query>();
    Q_Copia = m_copia.get();
    Q_Copia->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Copia->sql() << QStringLiteral("SELECT ID_ORDEM_VENDA_COPIA, ID_ORDEM_VENDA_ORIGEM, DESCRICAO, "
                                     "NUMERO_REFERENCIA_FRIGORIFICO, NUMERO_REFERENCIA_CLIENTE")
                   << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_COPIA WHERE ID_ORDEM_VENDA_ORIGEM = :ID_ORDEM_VENDA_ORIGEM")
                   << QStringLiteral("ORDER BY ID_ORDEM_VENDA_COPIA");
    m_updCopia = std::make_unique<db::UpdateSql>();
    Upd_Copia = m_updCopia.get();
    // Only an update statement is given, because this form inserts no copy row through the query
    // and deletes them with its own statement in B_SairClick. The row is found by the OLD_ value
    // of its key, the one it was read with.
    Upd_Copia->modifySql() << QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_COPIA SET DESCRICAO = :DESCRICAO, "
                                             "NUMERO_REFERENCIA_FRIGORIFICO = :NUMERO_REFERENCIA_FRIGORIFICO, "
                                             "NUMERO_REFERENCIA_CLIENTE = :NUMERO_REFERENCIA_CLIENTE")
                           << QStringLiteral("WHERE ID_ORDEM_VENDA_COPIA = :OLD_ID_ORDEM_VENDA_COPIA");
    Q_Copia->setUpdateObject(Upd_Copia);
    // With cached updates a post alone stays inside the query, so the handler below is what
    // carries an edited row to the table.
    Q_Copia->setCachedUpdates(true);
    // Each change of a copy row is written at once, so the copy sees it.
    Q_Copia->afterPost = [this](db::DataSet &) {
        Q_Copia->applyUpdates();
        Q_Copia->commitUpdates();
    };
    DS_Copia = new db::DataSource(Q_Copia, this);
    DS_Copia->setObjectName(QStringLiteral("DS_Copia"));

    // ---- tool bar
    B_Sair->setText(QStringLiteral("&Cancela"));
    B_Copia = ui::makeSpeedButton(this, QStringLiteral("B_Copia"), QStringLiteral("C&opiar"),
                                  QStringLiteral("Copia a ordem de venda"));
    B_Move = ui::makeSpeedButton(this, QStringLiteral("B_Move"), QStringLiteral("&Mover"),
                                 QStringLiteral("Move a ordem de venda para a empresa destino"));
    addToolButton(B_Copia, nullptr);
    addToolButton(B_Move, B_Copia);
    addToolButton(B_Sair, B_Move);

    auto *raiz = new QVBoxLayout(clientArea());
    grpOrigem = new QGroupBox(QStringLiteral("Ordem de Venda Origem"), clientArea());
    grpOrigem->setObjectName(QStringLiteral("grpOrigem"));
    auto *formOrigem = new QFormLayout(grpOrigem);
    // The edits are kept by position and mostraOrigem fills them by the same index, so a label
    // added here needs its column there too. Without focus policy they are skipped by Tab, which
    // goes straight to the fields that take input.
    for (const char *rotulo : {"Ordem Venda", "Descrição", "No. Referencia Frigorifico", "No. Referencia Cliente", "País"}) {
        auto *e = new QLineEdit(grpOrigem);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        formOrigem->addRow(QString::fromUtf8(rotulo), e);
        m_camposOrigem << e;
    }
    raiz->addWidget(grpOrigem);

    pnlCopia = new QWidget(clientArea());
    pnlCopia->setObjectName(QStringLiteral("pnlCopia"));
    auto *copia = new QVBoxLayout(pnlCopia);
    copia->setContentsMargins(0, 0, 0, 0);
    auto *linhaQuantidade = new QHBoxLayout();
    linhaQuantidade->addWidget(new QLabel(QStringLiteral("Quantidade de Cópias"), pnlCopia));
    edtQntdCopias = new QLineEdit(pnlCopia);
    edtQntdCopias->setObjectName(QStringLiteral("edtQntdCopias"));
    edtQntdCopias->setAlignment(Qt::AlignRight);
    edtQntdCopias->setMaximumWidth(90);
    // Dots are allowed because edtQntdCopiasExit writes the quantity back with thousands
    // separators, 1250 as 1.250, and that text must remain editable.
    edtQntdCopias->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,7}")), edtQntdCopias));
    linhaQuantidade->addWidget(edtQntdCopias);
    linhaQuantidade->addStretch();
    copia->addLayout(linhaQuantidade);
    grdCopia = new ui::DbGrid(pnlCopia);
    grdCopia->setObjectName(QStringLiteral("grdCopia"));
    grdCopia->setDataSource(DS_Copia, {{QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                                       {QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), QStringLiteral("Referencia Frigorífico")},
                                       {QStringLiteral("NUMERO_REFERENCIA_CLIENTE"), QStringLiteral("Referencia Cliente")}});
    grdCopia->setColumnWidth(0, 300);
    grdCopia->setColumnWidth(1, 160);
    grdCopia->setColumnWidth(2, 160);
    copia->addWidget(grdCopia, 1);
    raiz->addWidget(pnlCopia, 1);

    pnlMove = new QWidget(clientArea());
    pnlMove->setObjectName(QStringLiteral("pnlMove"));
    auto *move = new QHBoxLayout(pnlMove);
    move->setContentsMargins(0, 0, 0, 0);
    move->addWidget(new QLabel(QStringLiteral("Empresa Destino"), pnlMove));
    edtEmpresaDestino = new QLineEdit(pnlMove);
    edtEmpresaDestino->setObjectName(QStringLiteral("edtEmpresaDestino"));
    edtEmpresaDestino->setMaximumWidth(80);
    // Zero is accepted here because edtEmpresaDestinoExit treats it like an empty field.
    edtEmpresaDestino->setValidator(new QIntValidator(0, 999999999, edtEmpresaDestino));
    move->addWidget(edtEmpresaDestino);
    b_pais = ui::makeSpeedButton(pnlMove, QStringLiteral("b_pais"), QStringLiteral("..."),
                                 QStringLiteral("Pesquisa a empresa destino"));
    move->addWidget(b_pais);
    lblEmpresaDestinoSelecionada = new QLabel(QStringLiteral("Selecione uma Empresa Destino"), pnlMove);
    lblEmpresaDestinoSelecionada->setObjectName(QStringLiteral("lblEmpresaDestinoSelecionada"));
    move->addWidget(lblEmpresaDestinoSelecionada, 1);
    raiz->addWidget(pnlMove);

    // Each click runs inside ui::guard, so refusals and database errors stop there instead of
    // passing through Qt's event loop, which does not support exceptions.
    auto liga = [this](QToolButton *b, void (TF_CopiaMove_OrdemVenda::*h)()) {
        connect(b, &QToolButton::clicked, this, [this, h] { ui::guard([&] { (this->*h)(); }); });
    };
    liga(B_Copia, &TF_CopiaMove_OrdemVenda::B_CopiaClick);
    liga(B_Move, &TF_CopiaMove_OrdemVenda::B_MoveClick);
    liga(b_pais, &TF_CopiaMove_OrdemVenda::b_paisClick);
    // The application's filter sees Enter before the key navigator does
    // (the last filter installed runs first): Enter in the company edit runs its check.
    qApp->installEventFilter(this);
    resize(700, 480);
}

// The post handler captures this, so it is removed before the queries are closed and nothing that
// happens during closing can run it.
TF_CopiaMove_OrdemVenda::~TF_CopiaMove_OrdemVenda()
{
    Q_Copia->afterPost = nullptr;
    Q_Copia->close();
    Q_OrdemVendaOrigem->close();
    if (F_CopiaMove_OrdemVenda == this)
        F_CopiaMove_OrdemVenda = nullptr;
}

db::Session &TF_CopiaMove_OrdemVenda::sessao() const
{
    return core::sessaoDataBase();
}

// Reads the key from the open source query, so it is valid only after abreOrigem has succeeded.
// The database calls of both modes take the order from here.
QVariant TF_CopiaMove_OrdemVenda::origem() const
{
    return Q_OrdemVendaOrigem->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value();
}

// Closes first, so the same form can be used again for another order with a newly bound key.
void TF_CopiaMove_OrdemVenda::abreOrigem(double id)
{
    Q_OrdemVendaOrigem->close();
    Q_OrdemVendaOrigem->paramByName(QStringLiteral("P_ID_ORDEM_VENDA")).setAsFloat(id);
    Q_OrdemVendaOrigem->open();
    // Throwing here stops Copiar and Mover before showModal, so the form never appears without an
    // order. The key is turned into an integer for the message, since a double such as 1234567
    // would print as 1.23457e+06.
    if (Q_OrdemVendaOrigem->isEmpty())
        throw std::runtime_error(QStringLiteral("Ordem de venda %1 não encontrada.").arg(qint64(id)).toStdString());
    mostraOrigem();
}

void TF_CopiaMove_OrdemVenda::mostraOrigem()
{
    // Same order as the labels in the constructor. The loop is bounded by the number of edits, not
    // by this array, so one more edit without a column here would read past its end.
    const char *colunas[] = {"ID_ORDEM_VENDA", "DESCRICAO", "NUMERO_REFERENCIA_FRIGORIFICO", "NUMERO_REFERENCIA_CLIENTE",
                             "DESCRICAO_PAIS"};
    for (int i = 0; i < m_camposOrigem.size(); ++i)
        m_camposOrigem[i]->setText(Q_OrdemVendaOrigem->fieldByName(QLatin1String(colunas[i])).asString());
}

// Closing and opening again is what brings in rows just written by the database procedure. A row
// still being edited has to be posted before, as edtQntdCopiasExit does.
void TF_CopiaMove_OrdemVenda::abreCopias()
{
    Q_Copia->close();
    Q_Copia->paramByName(QStringLiteral("ID_ORDEM_VENDA_ORIGEM")).setValue(origem());
    Q_Copia->open();
}

// Copies prepared earlier and not cancelled appear in the grid at once, before a quantity is
// typed. The panels are switched before showModal because FormShow chooses the focus by the
// visible one.
void TF_CopiaMove_OrdemVenda::Copiar(double pOrdemVendaOrigem)
{
    setWindowTitle(QStringLiteral("Copiar Ordem de Venda"));
    abreOrigem(pOrdemVendaOrigem);
    abreCopias();
    B_Copia->show();
    pnlCopia->show();
    B_Move->hide();
    pnlMove->hide();
    resize(width(), 480);
    showModal();
}

// The copy query is not opened in this mode. As in Copiar, the source order is loaded before the
// window is shown.
void TF_CopiaMove_OrdemVenda::Mover(double pOrdemVendaOrigem)
{
    setWindowTitle(QStringLiteral("Mover Ordem de Venda"));
    abreOrigem(pOrdemVendaOrigem);
    B_Move->show();
    pnlMove->show();
    B_Copia->hide();
    pnlCopia->hide();
    resize(width(), 260);
    showModal();
}

// isVisibleTo asks whether the panel would show once the form does, so the answer holds even if
// the form is not on screen yet. The counters are reset before setFocus, because entering the
// quantity edit can set old_qntd again from text left in it.
void TF_CopiaMove_OrdemVenda::FormShow()
{
    TF_Single_Form5::FormShow();
    new_qntd = old_qntd = 0;
    if (pnlCopia->isVisibleTo(this))
        edtQntdCopias->setFocus();
    if (pnlMove->isVisibleTo(this))
        edtEmpresaDestino->setFocus();
}

namespace {

// Focus leaving for another control of the form (not for another window,
// a message box or a pop-up): the classic exit.
bool saidaDoControle(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // The cast is valid only because other event types have already returned above.
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

} // namespace

// Installed on the application, this filter sees the events of every object, so it first compares
// the watched pointer and hands the rest to the base class. The visibility tests keep a focus loss
// from starting a check while the form is hidden.
bool TF_CopiaMove_OrdemVenda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtQntdCopias) {
        // Coming back from another window or a message box is not an entry, just as leaving for
        // one is not an exit.
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            if (!m_voltaFoco)
                ui::guard([this] { edtQntdCopiasEnter(); });
            m_voltaFoco = false;
        } else if (saidaDoControle(event) && isVisible()) {
            // A refused quantity keeps the focus, as if it had never left.
            if (!ui::guard([this] { edtQntdCopiasExit(); })) {
                // Set before setFocus, because the focus-in event arrives during that call and
                // must skip edtQntdCopiasEnter. Suppose old_qntd is 2, the user types 4 and the
                // procedure fails: old_qntd stays 2, so leaving again with 4 retries. Had the
                // entry handler run, old_qntd would be 4 and the retry would be refused as
                // unchanged.
                m_voltaFoco = true;
                edtQntdCopias->setFocus();
            }
        }
    } else if (watched == edtEmpresaDestino) {
        const bool enter = event->type() == QEvent::KeyPress
                           && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                               || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        // Enter leaves the focus where it is, so only a refused exit has to bring it back.
        if (enter || (saidaDoControle(event) && isVisible())) {
            if (!ui::guard([this] { edtEmpresaDestinoExit(); }) && !enter)
                edtEmpresaDestino->setFocus();
            // True consumes Enter, which keeps the key navigator from moving on after a refusal. A
            // focus loss returns false and still reaches the edit.
            return enter;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

// Strips the thousands dots: 1.250 becomes 1250. Empty text or dots alone give 0, which the exit
// check refuses.
int TF_CopiaMove_OrdemVenda::quantidadeDigitada() const
{
    QString texto = edtQntdCopias->text();
    texto.remove(QLatin1Char('.'));
    return texto.trimmed().toInt();
}

// An empty edit leaves old_qntd untouched, so it keeps the last quantity that was prepared.
void TF_CopiaMove_OrdemVenda::edtQntdCopiasEnter()
{
    if (!edtQntdCopias->text().trimmed().isEmpty())
        old_qntd = quantidadeDigitada();
}

// Accepts only a quantity of at least 1 that differs from old_qntd, then has the database prepare
// the rows and reloads the grid. A row still in edit is posted first, as the reload closes the
// query under it.
void TF_CopiaMove_OrdemVenda::edtQntdCopiasExit()
{
    new_qntd = quantidadeDigitada();
    if (new_qntd == old_qntd || new_qntd < 1)
        recusa(QStringLiteral("Atenção! Informe uma quantidade de copias válidas!"));
    edtQntdCopias->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(new_qntd));
    if (Q_Copia->state() == db::DataSetState::Edit)
        Q_Copia->post();
    sessao().call(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.CRIAR_TABELA_TMP_COPIA"), {origem(), new_qntd});
    abreCopias();
    // Assigned last, so a failure in the call or the reload leaves the previous quantity in place
    // and the same number can be tried again.
    old_qntd = new_qntd;
}

// Works on the prepared rows, not on the number in the edit, which serves only for the question.
// An answer other than yes leaves the form and the rows as they are.
void TF_CopiaMove_OrdemVenda::B_CopiaClick()
{
    if (!Q_Copia->active() || Q_Copia->isEmpty())
        recusa(QStringLiteral("Atenção! Informe o número de Cópias desejada!"));
    if (ui::ask(QStringLiteral("Deseja criar ") + edtQntdCopias->text() + QStringLiteral(" cópias da Ordem de Venda ")
                + QString::number(origem().toLongLong()) + QStringLiteral("?"))
        != ui::Result::Yes)
        return;
    // A row still being typed in the grid is written first.
    if (Q_Copia->state() == db::DataSetState::Edit)
        Q_Copia->post();
    // A refusal above keeps the form open, but a failed copy closes it; the rethrow still takes
    // the error to the guard around the click.
    try {
        // The second argument selects the operation, 0 for copying, and the third, the destination
        // company, is 0 as none applies.
        sessao().call(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.COPIAR_MOVER_ORDEM_VENDA"), {origem(), 0, 0});
    } catch (...) {
        close();
        throw;
    }
    ui::showInformation(QStringLiteral("Ordem de venda copiada com sucesso!"));
    close();
}

void TF_CopiaMove_OrdemVenda::b_paisClick()
{
    // Puts the focus in the edit before the dialog opens, so leaving the edit afterwards runs its
    // check even if the user picks nothing.
    edtEmpresaDestino->setFocus();
    if (!framework::F_PesquisaGlobal5)
        throw std::runtime_error("diálogo de pesquisa não criado");
    QVariantMap parametros;
    parametros.insert(QStringLiteral("EMPRESA_ORIGEM"), Q_OrdemVendaOrigem->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    const QVariant escolhida = framework::F_PesquisaGlobal5->Open(
        QStringLiteral("SELECT CODIGO_EMPRESA AS \"Código\", RAZAO_SOCIAL AS \"Nome\" ") + kEmpresasPermitidas,
        parametros, 1, 2, 3, framework::pgWordSearch, QString());
    // A null result means nothing was chosen, and the company already typed stays.
    if (escolhida.isNull())
        return;
    edtEmpresaDestino->setText(QString::number(escolhida.toLongLong()));
    // Setting the text raises no focus event, so the check is called directly to fill the name
    // label or refuse the choice.
    edtEmpresaDestinoExit();
}

// Looks the company up twice: first for a name among the permitted ones, then for its export
// parameters. With source company 3, typing 3 finds no name, because the shared condition excludes
// the source, and is refused as invalid. An empty field or 0 passes quietly so the user can leave
// it.
void TF_CopiaMove_OrdemVenda::edtEmpresaDestinoExit()
{
    const QString texto = edtEmpresaDestino->text().trimmed();
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        lblEmpresaDestinoSelecionada->clear();
        return; // the move refuses an empty company with its own message
    }
    db::Params p;
    p.add(QStringLiteral("EMPRESA_ORIGEM")).setValue(Q_OrdemVendaOrigem->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value());
    p.add(QStringLiteral("CODIGO")).setAsInteger(texto.toLongLong());
    const QString nome = sessao()
                             .scalar(QStringLiteral("SELECT RAZAO_SOCIAL ") + kEmpresasPermitidas
                                         + QStringLiteral(" AND CODIGO_EMPRESA = :CODIGO"),
                                     p)
                             .toString();
    // Written before the test, so a refused code also wipes the name of the company accepted
    // earlier.
    lblEmpresaDestinoSelecionada->setText(nome);
    if (nome.isEmpty())
        recusa(QStringLiteral("Atenção! Informe uma Empresa Destino válida!"));
    db::Params e;
    e.add(QStringLiteral("CODIGO")).setAsInteger(texto.toLongLong());
    // A null scalar means the company has no parameter row. The order list joins that table with
    // an inner join, so an order moved to such a company would no longer appear there.
    if (sessao().scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :CODIGO"), e).isNull())
        recusa(QStringLiteral("Operação não permitida! Empresa Destino não possui Módulo de Exportação configurado!"));
}

// Refuses an empty, zero or unreadable code itself, since edtEmpresaDestinoExit lets the first two
// pass.
void TF_CopiaMove_OrdemVenda::B_MoveClick()
{
    const QString texto = edtEmpresaDestino->text().trimmed();
    if (texto.isEmpty() || texto.toLongLong() <= 0)
        recusa(QStringLiteral("Atenção! Informe a empresa destino desejada!"));
    // Repeated here so the move does not depend on the edit having lost the focus; a refusal
    // throws and the question is never asked.
    edtEmpresaDestinoExit();
    if (ui::ask(QStringLiteral("Deseja mover a Ordem de Venda ") + QString::number(origem().toLongLong())
                + QStringLiteral(" para a Empresa ") + edtEmpresaDestino->text() + QStringLiteral("?"))
        != ui::Result::Yes)
        return;
    try {
        // The 1 selects moving, and the typed company goes along as the destination.
        sessao().call(QStringLiteral("KOLVA_VEN.PKG_ORDEM_VENDA.COPIAR_MOVER_ORDEM_VENDA"),
                      {origem(), 1, texto.toLongLong()});
    } catch (...) {
        close();
        throw;
    }
    ui::showInformation(QStringLiteral("Ordem de venda movida com sucesso!"));
    close();
}

void TF_CopiaMove_OrdemVenda::B_SairClick()
{
    // Cancelling drops the prepared copies; closing otherwise keeps them.
    if (Q_Copia->state() == db::DataSetState::Edit)
        Q_Copia->cancel();
    // The delete needs the source query still open, as origem() reads from it. It comes before the
    // base handler, so if it throws, that handler is not reached.
    db::Params p;
    p.add(QStringLiteral("ORIGEM")).setValue(origem());
    sessao().execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_COPIA WHERE ID_ORDEM_VENDA_ORIGEM = :ORIGEM"), p);
    TF_Single_Form5::B_SairClick();
}

} // namespace kolva::exportorders
