/*
 * Maintains an order's discounts in a grid and in a detail dialog that work on the same dataset,
 * Q_Desconto. The rules therefore hang on the dataset's events and not on the buttons: an insert
 * fills the defaults, a change of value or rate recomputes the national value, and a post turns
 * the typed invoice and title numbers into keys or refuses the row. The user handles numbers while
 * the table stores keys, so the SELECT joins both and hand-built statements do the writing. abre()
 * ties the dataset to the order that is current in the editor.
 */
#include "exportorders/finance/DescontosOrdem.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/TF_OrdemVendaExportacaoDetalheDesconto.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The columns the INSERT and UPDATE write, each name serving as column and as parameter. Invoice
// number, title number and national value are absent because they come from joins or a
// calculation. A new stored column has to be added both here and to the SELECT.
const QStringList kColunas = {QStringLiteral("ID_ORDEM_VENDA_DESCONTO"), QStringLiteral("ID_ORDEM_VENDA"),
                              QStringLiteral("ID_INVOICE"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER"),
                              QStringLiteral("VALOR"), QStringLiteral("DATA_TAXA_CAMBIO"),
                              QStringLiteral("VALOR_TAXA_CAMBIO"), QStringLiteral("MOTIVO")};

// The receivable titles of an invoice of the order: title, its relation to
// shipment orders, the invoice's containers of those orders.
const char *const kTitulosDaInvoice =
    "FROM KOLVA_FIN.TITULO_RECEBER T\n"
    "JOIN KOLVA_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "JOIN KOLVA_VEN.CONTAINER C ON C.SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO\n"
    "JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE\n"
    "WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA AND I.NUMERO_INVOICE = :NUMERO_INVOICE";

} // namespace

DescontosOrdem::DescontosOrdem(QWidget *grupo, ContextoOrdemVenda &contexto, QWidget *dono) : QObject(grupo), m_contexto(contexto)
{
    m_desconto = std::make_unique<db::Query>();
    Q_Desconto = m_desconto.get();
    Q_Desconto->setDatabaseName(QStringLiteral("Data_Base"));
    // Inner joins: a discount is listed only if its invoice and its title exist. The national
    // value is calculated on reading and not stored.
    Q_Desconto->sql()
        << QStringLiteral("/*PROG# 7313*/ SELECT D.ID_ORDEM_VENDA_DESCONTO, D.ID_ORDEM_VENDA, D.ID_INVOICE, D.SEQUENCIAL_TITULO_RECEBER,")
        << QStringLiteral("  D.VALOR, D.DATA_TAXA_CAMBIO, D.VALOR_TAXA_CAMBIO, D.MOTIVO, I.NUMERO_INVOICE, T.NUMERO_TITULO,")
        << QStringLiteral("  ROUND(D.VALOR * D.VALOR_TAXA_CAMBIO, 6) AS VALOR_MOEDA_NACIONAL")
        << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO D")
        << QStringLiteral("JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = D.ID_INVOICE")
        << QStringLiteral("JOIN KOLVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = D.SEQUENCIAL_TITULO_RECEBER")
        << QStringLiteral("WHERE D.ID_ORDEM_VENDA = :id_ordem_venda ORDER BY D.ID_ORDEM_VENDA_DESCONTO");
    // The rate's date is a date: a time typed with it is dropped.
    Q_Desconto->addField(QStringLiteral("DATA_TAXA_CAMBIO"), db::FieldType::Date);
    // This column is an expression, so its type is stated. The change handlers below also write to
    // it while a row is being edited.
    Q_Desconto->addField(QStringLiteral("VALOR_MOEDA_NACIONAL"), db::FieldType::Float);
    m_upd = std::make_unique<db::UpdateSql>();
    QStringList sets, valores;
    // For VALOR this adds "VALOR = :VALOR" to the update list and ":VALOR" to the insert list. One
    // loop over the same list keeps names and values in the same order.
    for (const QString &c : kColunas) {
        sets << c + QStringLiteral(" = :") + c;
        valores << QLatin1Char(':') + c;
    }
    m_upd->insertSql() << QStringLiteral("/*PROG# 7313*/ INSERT INTO KOLVA_VEN.ORDEM_VENDA_DESCONTO (") + kColunas.join(u',')
                                  + QLatin1Char(')')
                       << QStringLiteral("VALUES (") + valores.join(u',') + QLatin1Char(')');
    // The OLD_ prefix refers to the key as it was read, so the row is found by its original key
    // even though the SET list also writes that column.
    m_upd->modifySql() << QStringLiteral("/*PROG# 7313*/ UPDATE KOLVA_VEN.ORDEM_VENDA_DESCONTO SET ") + sets.join(QStringLiteral(", "))
                       << QStringLiteral("WHERE ID_ORDEM_VENDA_DESCONTO = :OLD_ID_ORDEM_VENDA_DESCONTO");
    m_upd->deleteSql() << QStringLiteral("/*PROG# 7313*/ DELETE FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO "
                                         "WHERE ID_ORDEM_VENDA_DESCONTO = :OLD_ID_ORDEM_VENDA_DESCONTO");
    // The dataset gets a plain pointer, while m_upd keeps ownership of the statements. They are
    // needed because the SELECT joins three tables and only one of them is to be written.
    Q_Desconto->setUpdateObject(m_upd.get());
    Q_Desconto->setCachedUpdates(true);
    Q_Desconto->setApplyOnPost(true);
    // Set on the dataset so that a row started in the grid's new-record line gets the same
    // defaults and checks as one from the dialog.
    Q_Desconto->afterInsert = [this](db::DataSet &) { novoDesconto(); };
    Q_Desconto->beforePost = [this](db::DataSet &) { antesDeGravar(); };
    Q_Desconto->afterOpen = [this](db::DataSet &d) {
        d.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
        d.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).setDisplayFormat(QStringLiteral(",0.00000"));
        d.fieldByName(QStringLiteral("VALOR_MOEDA_NACIONAL")).setDisplayFormat(QStringLiteral(",0.000"));
        // Keeps the national value in step while the user types: 100 at a rate of 5.25 shows 525
        // before anything is saved. Outside edit or insert it does nothing, as the row can't be
        // written then. The target field has no handler from here, so setting it doesn't start the
        // calculation again.
        auto nacional = [this](db::Field &) {
            if (emEdicao(*Q_Desconto))
                Q_Desconto->fieldByName(QStringLiteral("VALOR_MOEDA_NACIONAL"))
                    .setAsFloat(produtoDecimal(Q_Desconto->fieldByName(QStringLiteral("VALOR")).value(),
                                               Q_Desconto->fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).value()));
        };
        d.fieldByName(QStringLiteral("VALOR")).onChange = nacional;
        d.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).onChange = nacional;
    };
    DS_Desconto = new db::DataSource(Q_Desconto, this);
    DS_Desconto->setObjectName(QStringLiteral("DS_Desconto"));

    auto *h = new QHBoxLayout(grupo);
    DTV_Desconto = new ui::DbGrid(grupo);
    DTV_Desconto->setObjectName(QStringLiteral("DTV_Desconto"));
    auto coluna = [](const char *campo, const char *titulo) { return ui::GridColumn{QLatin1String(campo), QString::fromUtf8(titulo)}; };
    ui::GridColumn invoice = coluna("NUMERO_INVOICE", "Invoice");
    invoice.editor = ui::GridColumn::Editor::Button;
    invoice.onButton = [this] { buscaInvoice(); };
    ui::GridColumn titulo = coluna("NUMERO_TITULO", "Título");
    titulo.editor = ui::GridColumn::Editor::Button;
    titulo.onButton = [this] { buscaTitulo(); };
    ui::GridColumn valor = coluna("VALOR", "Valor");
    // The part after the semicolon is the mask for negative values: -12.5 is shown as (12.50).
    valor.displayFormat = QStringLiteral(",0.00;(,0.00)");
    valor.editor = ui::GridColumn::Editor::Number;
    valor.footer = ui::GridColumn::Footer::Sum;
    valor.footerFormat = QStringLiteral(",0.00");
    ui::GridColumn data = coluna("DATA_TAXA_CAMBIO", "Data Câmbio");
    data.editor = ui::GridColumn::Editor::Date;
    ui::GridColumn taxa = coluna("VALOR_TAXA_CAMBIO", "Valor Câmbio");
    taxa.displayFormat = QStringLiteral(",0.00000;(,0.00000)");
    taxa.editor = ui::GridColumn::Editor::Number;
    ui::GridColumn nacional = coluna("VALOR_MOEDA_NACIONAL", "Valor Nacional");
    nacional.displayFormat = QStringLiteral(",0.00;(,0.00)");
    nacional.readOnly = true;
    nacional.footer = ui::GridColumn::Footer::Sum;
    nacional.footerFormat = QStringLiteral(",0.00");
    ui::GridColumn motivo = coluna("MOTIVO", "Motivo");
    motivo.editor = ui::GridColumn::Editor::Memo;
    // The loop goes through pointers so that the alignment is set on the columns themselves. It
    // must come before setDataSource(), which receives copies in its list.
    for (ui::GridColumn *c : {&valor, &taxa, &nacional})
        c->alignment = Qt::AlignRight | Qt::AlignVCenter;
    DTV_Desconto->setDataSource(DS_Desconto, {invoice, titulo, valor, data, taxa, nacional, motivo});
    DTV_Desconto->dataModel()->setNewItemRow(QStringLiteral("Clique aqui para incluir um novo registro"));
    h->addWidget(DTV_Desconto, 1);
    auto *v = new QVBoxLayout();
    auto botao = [&](const char *nome, const char *dica) {
        QToolButton *b = ui::makeSpeedButton(grupo, QLatin1String(nome), QString::fromUtf8(dica), QString::fromUtf8(dica));
        v->addWidget(b);
        return b;
    };
    b_AdicionaDesconto = botao("b_AdicionaDesconto", "Inclui Item");
    b_ModificaDesconto = botao("b_ModificaDesconto", "Altera Item");
    b_ExcluiDesconto = botao("b_ExcluiDesconto", "Exclui Item");
    v->addStretch();
    h->addLayout(v);
    connect(b_AdicionaDesconto, &QToolButton::clicked, this, [this] { ui::guard([this] { b_AdicionaDescontoClick(); }); });
    connect(b_ModificaDesconto, &QToolButton::clicked, this, [this] { ui::guard([this] { b_ModificaDescontoClick(); }); });
    connect(b_ExcluiDesconto, &QToolButton::clicked, this, [this] { ui::guard([this] { b_ExcluiDescontoClick(); }); });
    PopupDesconto = new QMenu(grupo);
    PopupDesconto->setObjectName(QStringLiteral("PopupDesconto"));
    // Menu entries press the button instead of calling the handler, so both ways share the same
    // guarded path, and a disabled button disables its entry and shortcut as well. The button is
    // the context of the connection, which ends when the button is destroyed.
    auto item = [this](const char *texto, const QKeySequence &tecla, QToolButton *b) {
        return PopupDesconto->addAction(QString::fromUtf8(texto), tecla, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    Adiciona2 = item("Adiciona", QKeySequence(Qt::Key_Insert), b_AdicionaDesconto);
    Modifica2 = item("Modifica", QKeySequence(Qt::ALT | Qt::Key_Return), b_ModificaDesconto);
    Exclui2 = item("Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_ExcluiDesconto);
    DTV_Desconto->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position reported by a scroll area is relative to its viewport, not to the widget, so it
    // is the viewport that maps it to the screen.
    connect(DTV_Desconto, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupDesconto->popup(DTV_Desconto->viewport()->mapToGlobal(p)); });

    // Created last because it receives *this, whose dataset and buttons exist by this point.
    F_OrdemVendaExportacaoDetalheDesconto = new TF_OrdemVendaExportacaoDetalheDesconto(*this, contexto, dono);
}

DescontosOrdem::~DescontosOrdem()
{
    // The handlers capture this, so they are removed before the dataset is closed and, later,
    // destroyed with the members.
    Q_Desconto->afterInsert = Q_Desconto->beforePost = Q_Desconto->afterOpen = nullptr;
    Q_Desconto->close();
}

db::Session &DescontosOrdem::sessao() const
{
    return core::sessaoDataBase();
}

QVariant DescontosOrdem::ordem(const char *campo) const
{
    return m_contexto.MainTable->fieldByName(QLatin1String(campo)).value();
}

// Closes first so that the new key takes effect, which also makes this the way to reread the
// discounts after the editor moves to another order.
void DescontosOrdem::abre()
{
    Q_Desconto->close();
    Q_Desconto->paramByName(QStringLiteral("id_ordem_venda")).setValue(ordem("ID_ORDEM_VENDA"));
    Q_Desconto->open();
}

// Runs once a row has entered insert, from the grid or from the dialog. Invoice, title and reason
// are left for the user.
void DescontosOrdem::novoDesconto()
{
    auto campo = [this](const char *c) -> db::Field & { return Q_Desconto->fieldByName(QLatin1String(c)); };
    // The key is drawn from the sequence at once, not when the row is saved, so an abandoned
    // insert leaves a gap in the numbering.
    campo("ID_ORDEM_VENDA_DESCONTO")
        .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_DESCONTO")));
    campo("ID_ORDEM_VENDA").setValue(ordem("ID_ORDEM_VENDA"));
    campo("VALOR").setAsFloat(0);
    // The date comes from the database server, so a wrong clock on the workstation can't pick
    // another day's rate. The same date is used for the lookup and for the stored rate date, which
    // keeps the two consistent.
    const QDate hoje = core::BuscaDataHoraServidor(sessao()).date();
    db::Params p;
    p.add(QStringLiteral("MOEDA")).setValue(ordem("CODIGO_MOEDA"));
    p.add(QStringLiteral("HOJE")).setAsDate(hoje);
    const QVariant taxa = sessao().scalar(QStringLiteral("SELECT KOLVA_FIN_VALOR_INDICE(:MOEDA, :HOJE)"), p);
    // With no rate for that currency and day the field gets 0 instead of null, and the national
    // value stays 0 until the user types a rate.
    campo("VALOR_TAXA_CAMBIO").setValue(taxa.isNull() ? QVariant(0.0) : taxa);
    campo("DATA_TAXA_CAMBIO").setAsDate(hoje);
}

// Looks both keys up again at every post, so changing the invoice number of an existing discount
// can't leave the old key behind. The invoice is settled first because the title is only accepted
// within it. The steps rely on recusa() not returning: otherwise a null key would be written.
void DescontosOrdem::antesDeGravar()
{
    db::Params p;
    p.add(QStringLiteral("ID_ORDEM_VENDA")).setValue(ordem("ID_ORDEM_VENDA"));
    p.add(QStringLiteral("NUMERO_INVOICE")).setValue(Q_Desconto->fieldByName(QStringLiteral("NUMERO_INVOICE")).value());
    const QVariant invoice = sessao().scalar(QStringLiteral("/*PROG# 7313*/ SELECT ID_INVOICE FROM KOLVA_VEN.INVOICE "
                                                            "WHERE NUMERO_INVOICE = :NUMERO_INVOICE AND ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
                                             p);
    if (invoice.isNull())
        recusa(QStringLiteral("Invoice inexistente ou não pertence a esta ordem de venda !"));
    Q_Desconto->fieldByName(QStringLiteral("ID_INVOICE")).setValue(invoice);
    // The parameter list already holds order and invoice number, both of which kTitulosDaInvoice
    // refers to, so only the title number is added.
    p.add(QStringLiteral("NUMERO_TITULO")).setValue(Q_Desconto->fieldByName(QStringLiteral("NUMERO_TITULO")).value());
    // The shared text ends inside its WHERE clause, hence the leading space before AND. A title
    // tied to three containers of the invoice comes back three times with the same key, which does
    // no harm here; if several titles share the number, the ordering puts the lowest key first.
    const QVariant titulo = sessao().scalar(QStringLiteral("/*PROG# 7313*/ SELECT T.SEQUENCIAL_TITULO_RECEBER ")
                                                + QLatin1String(kTitulosDaInvoice)
                                                + QStringLiteral(" AND T.NUMERO_TITULO = :NUMERO_TITULO ORDER BY T.SEQUENCIAL_TITULO_RECEBER"),
                                            p);
    if (titulo.isNull())
        recusa(QStringLiteral("Título inexistente ou não pertence a invoice informada !"));
    Q_Desconto->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).setValue(titulo);
}

// Works on the invoice number only. ID_INVOICE is set by antesDeGravar(), so a number picked here
// and one typed by hand go through the same check.
void DescontosOrdem::buscaInvoice()
{
    escolheNaPesquisa(*Q_Desconto, "NUMERO_INVOICE",
                      QStringLiteral("SELECT NUMERO_INVOICE AS \"Invoice\", NUMERO_RESERVA AS \"Reserva\", NOME_NAVIO AS \"Navio\", "
                                     "NUMERO_BL AS \"No. BL\" FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
                      {{QStringLiteral("ID_ORDEM_VENDA"), ordem("ID_ORDEM_VENDA")}}, 1, 2);
}

// The list is limited to the invoice number now in the row. While that is null the comparison
// matches nothing and no title is offered, so the invoice has to be chosen first.
void DescontosOrdem::buscaTitulo()
{
    escolheNaPesquisa(*Q_Desconto, "NUMERO_TITULO",
                      QStringLiteral("SELECT T.NUMERO_TITULO AS \"Número\", T.DATA_EMISSAO AS \"Emissão\", "
                                     "T.DATA_VENCIMENTO AS \"Vencimento\", T.VALOR AS \"Valor\"\n")
                          + QLatin1String(kTitulosDaInvoice),
                      {{QStringLiteral("ID_ORDEM_VENDA"), ordem("ID_ORDEM_VENDA")},
                       {QStringLiteral("NUMERO_INVOICE"), Q_Desconto->fieldByName(QStringLiteral("NUMERO_INVOICE")).value()}},
                      1, 2);
}

void DescontosOrdem::b_AdicionaDescontoClick()
{
    // A new row needs an open dataset, so the discounts are read first if that hasn't happened
    // yet.
    if (!Q_Desconto->active())
        abre();
    F_OrdemVendaExportacaoDetalheDesconto->NovoRegistro(*Q_Desconto);
}

void DescontosOrdem::b_ModificaDescontoClick()
{
    // Needs a current row; with the dataset closed or empty the click does nothing. Deletion below
    // applies the same test.
    if (Q_Desconto->active() && !Q_Desconto->isEmpty())
        F_OrdemVendaExportacaoDetalheDesconto->AlteraRegistro(*Q_Desconto);
}

void DescontosOrdem::b_ExcluiDescontoClick()
{
    if (Q_Desconto->active() && !Q_Desconto->isEmpty())
        F_OrdemVendaExportacaoDetalheDesconto->ExcluiRegistro(*Q_Desconto, true, 0);
}

} // namespace kolva::exportorders
