/*
 * Lists the movements of exchange contracts for a company and a period, and sends new, changed and
 * deleted ones to the database through MainTable. The constructor assembles the statements, the
 * dataset hooks and the grid; editing itself is passed to the detail dialog, whose check runs
 * again as the beforePost hook. abreMovimentos does the loading, with the company and dates also
 * reflected in the filters. Another screen can open this one for an invoice: it then sets
 * CadastroInvoice and the related values before the form is shown, and narrows the query with the
 * restringe methods.
 */
#include "exportorders/finance/TF_MovimentoContratoCambio.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/TF_MovimentoContratoCambioDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The movements with their contract, invoice, order, note and currencies,
// wrapped in an outer SELECT so that conditions can follow it.
const char *const kMovimentos = R"(/*PROG# 7548*/ SELECT * FROM (
SELECT M.ID_MOVIMENTO_CONTRATO_CAMBIO, M.ID_CONTRATO_CAMBIO, M.ID_INVOICE, M.CODIGO_EMPRESA, M.DATA_CRIACAO,
  M.USUARIO_CRIACAO, M.OBSERVACAO, COALESCE(M.DATA_MOVIMENTO, M.DATA_CRIACAO) AS DATA_MOVIMENTO, M.VALOR, M.ADIANTAMENTO,
  M.DATA_LIQUIDACAO, COALESCE(M.TAXA_CONVERSAO, KOLVA_FIN_VALOR_INDICE(C.MOEDA, M.DATA_LIQUIDACAO)) AS TAXA_CONVERSAO,
  M.SEQUENCIAL_NOTA_SAIDA, COALESCE(M.TAXA_CONVERSAO_INVOICE, 0) AS TAXA_CONVERSAO_INVOICE,
  COALESCE(M.VALOR_MOEDA_CONTRATO, 0) AS VALOR_MOEDA_CONTRATO, 0 AS VALOR_SALDO_MOEDA_INVOICE,
  I.NUMERO_INVOICE, IC.CIFRA, IC.CODIGO_INDICE,
  CASE C.OPERACAO WHEN 'P' THEN 'Pronto' WHEN 'C' THEN 'ACC' WHEN 'E' THEN 'ACE' END || ' - ' || C.NUMERO_CONTRATO AS NUMERO_CONTRATO,
  O.NUMERO_REFERENCIA_FRIGORIFICO AS ORDEM_VENDA,
  N.NOTA_SAIDA, N.SERIE AS SERIE_NOTA, IO.CIFRA AS CIFRA_NOTA, N.VALOR_TOTAL AS VALOR_NOTA,
  '(' || E.CODIGO_EMPRESA || ') ' || E.RAZAO_SOCIAL AS EMPRESA_INVOICE_ORDEM, O.CODIGO_EMPRESA AS CODIGO_EMPRESA_INVOICE,
  IO.CODIGO_INDICE AS CODIGO_INDICE_INVOICE, IO.CIFRA AS MOEDA_ORDEM_VENDA
FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M
JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = M.ID_INVOICE
JOIN KOLVA_FIN.CONTRATO_CAMBIO C ON C.ID_CONTRATO_CAMBIO = M.ID_CONTRATO_CAMBIO
LEFT JOIN KOLVA_FIN.INDICE IC ON IC.CODIGO_INDICE = C.MOEDA
JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
LEFT JOIN KOLVA_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_NOTA_SAIDA = M.SEQUENCIAL_NOTA_SAIDA
LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = O.CODIGO_EMPRESA
LEFT JOIN KOLVA_FIN.INDICE IO ON IO.CODIGO_INDICE = O.CODIGO_MOEDA
WHERE (M.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
  AND COALESCE(M.DATA_MOVIMENTO, M.DATA_CRIACAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL
) MOVIMENTOS
WHERE 1 = 1)";

// Columns written by both the insert and the update. Each name serves as column and as parameter,
// so it must also be a field of the SELECT. The key and the company are left out because only the
// insert sets them.
const QStringList kEscritas = {
    QStringLiteral("ID_CONTRATO_CAMBIO"), QStringLiteral("ID_INVOICE"), QStringLiteral("DATA_MOVIMENTO"),
    QStringLiteral("VALOR"), QStringLiteral("ADIANTAMENTO"), QStringLiteral("DATA_LIQUIDACAO"),
    QStringLiteral("TAXA_CONVERSAO"), QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), QStringLiteral("TAXA_CONVERSAO_INVOICE"),
    QStringLiteral("VALOR_MOEDA_CONTRATO")};

} // namespace

TF_MovimentoContratoCambio::TF_MovimentoContratoCambio(QWidget *parent) : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_MovimentoContratoCambio"));
    setWindowTitle(QStringLiteral("Movimento de Contratos de Câmbio"));

    // Added line by line, ending in "WHERE 1 = 1", so that restringeInvoice and restringeMovimento
    // can append their "AND ..." lines to the outer SELECT.
    for (const QString &linha : QString::fromUtf8(kMovimentos).split(u'\n'))
        MainTable->sql() << linha;
    // For VALOR the three lists receive "VALOR = :VALOR", "VALOR" and ":VALOR". Building them in
    // one loop keeps the insert's columns and values in the same order.
    QStringList sets, colunas, valores;
    for (const QString &c : kEscritas) {
        sets << c + QStringLiteral(" = :") + c;
        colunas << c;
        valores << QLatin1Char(':') + c;
    }
    // The row is found by the key's old value. CODIGO_EMPRESA is not in the SET list, so a
    // movement stays with the company it was inserted under.
    UPD_MainTable->modifySql() << QStringLiteral("/*PROG# 7548*/ UPDATE KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO SET ")
                                          + sets.join(QStringLiteral(", "))
                               << QStringLiteral("WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO");
    UPD_MainTable->insertSql() << QStringLiteral("/*PROG# 7548*/ INSERT INTO KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                                 "(ID_MOVIMENTO_CONTRATO_CAMBIO, CODIGO_EMPRESA, ")
                                          + colunas.join(QStringLiteral(", ")) + QLatin1Char(')')
                               << QStringLiteral("VALUES (:ID_MOVIMENTO_CONTRATO_CAMBIO, :CODIGO_EMPRESA, ")
                                          + valores.join(QStringLiteral(", ")) + QLatin1Char(')');
    UPD_MainTable->deleteSql() << QStringLiteral("/*PROG# 7548*/ DELETE FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                                 "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO");
    // Columns computed by the statement, typed here (an empty result gives no type).
    MainTable->addField(QStringLiteral("DATA_MOVIMENTO"), db::FieldType::Date);
    for (const char *c : {"TAXA_CONVERSAO", "TAXA_CONVERSAO_INVOICE", "VALOR_MOEDA_CONTRATO", "VALOR_SALDO_MOEDA_INVOICE"})
        MainTable->addField(QLatin1String(c), db::FieldType::Float);
    // The invoice's balance is shown, never written: the editor's show step
    // fills it in, and that is no change of the movement.
    MainTable->fieldByName(QStringLiteral("VALOR_SALDO_MOEDA_INVOICE")).providerFlags().inUpdate = false;
    // The outgoing note's text, built here (the note's total in the pt-BR mask).
    MainTable->addField(QStringLiteral("DESC_NOTA_SAIDA"), db::FieldType::String, 200, db::FieldKind::Calculated);
    MainTable->onCalcFields = [](db::DataSet &d) {
        auto f = [&d](const char *c) { return d.fieldByName(QLatin1String(c)).value(); };
        d.fieldByName(QStringLiteral("DESC_NOTA_SAIDA"))
            .setValue(descricaoNota(f("NOTA_SAIDA"), f("SERIE_NOTA"), f("CIFRA_NOTA"), f("VALOR_NOTA")));
    };
    // These hooks run for whatever code inserts, posts or deletes on MainTable, not just for the
    // buttons. beforePost uses the detail dialog, which is created at the end of this constructor,
    // so nothing may be posted before then.
    MainTable->afterInsert = [this](db::DataSet &) { novoMovimento(); };
    MainTable->beforePost = [this](db::DataSet &) { F_MovimentoContratoCambioDetalhe->validaGravacao(); };
    MainTable->beforeDelete = [](db::DataSet &d) {
        // A movement with a settlement date cannot be deleted: recusa throws, and the exception
        // leaves the hook before the delete proceeds.
        if (!d.fieldByName(QStringLiteral("DATA_LIQUIDACAO")).isNull())
            recusa(QStringLiteral("Operação não permitida! O Movimento de Contratos de Câmbio já foi liquidado."));
    };

    m_empresas = std::make_unique<db::Query>();
    Q_Empresa = m_empresas.get();
    Q_Empresa->setDatabaseName(QStringLiteral("Data_Base"));
    // The code is padded to two digits, so 7 shows as "(07) " and 12 as "(12) ". Ordering by the
    // second column therefore sorts by that padded code first. Only companies for which the
    // permission function returns 1 are listed.
    Q_Empresa->sql() << QStringLiteral("SELECT CODIGO_EMPRESA, '(' || SUBSTR('0' || CODIGO_EMPRESA, -2, 2) || ') ' || "
                                       "RAZAO_SOCIAL AS RAZAO_SOCIAL FROM KOLVA_FIS.EMPRESA")
                     << QStringLiteral("WHERE KOLVA_PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ORDER BY 2");
    DS_Empresa = new db::DataSource(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));

    auto *raiz = new QVBoxLayout(clientArea());
    auto *filtros = new QHBoxLayout();
    DBLookupComboBox1 = new ui::DbLookupComboBox(clientArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    cxDateEdit1 = new QDateEdit(clientArea());
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new QDateEdit(clientArea());
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    for (QDateEdit *d : {cxDateEdit1, cxDateEdit2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    filtros->addWidget(new QLabel(QStringLiteral("Empresa"), clientArea()));
    filtros->addWidget(DBLookupComboBox1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Período"), clientArea()));
    filtros->addWidget(cxDateEdit1);
    filtros->addWidget(new QLabel(QStringLiteral("a"), clientArea()));
    filtros->addWidget(cxDateEdit2);
    raiz->addLayout(filtros);
    grdMovimentos = new ui::DbGrid(clientArea());
    grdMovimentos->setObjectName(QStringLiteral("grdMovimentos"));
    grdMovimentos->setReadOnly(true);
    ui::GridColumn valor{QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral(",0.00")};
    // The footer adds up the VALOR column of the listed rows, whatever their currency.
    valor.footer = ui::GridColumn::Footer::Sum;
    valor.footerFormat = QStringLiteral(",0.00");
    grdMovimentos->setDataSource(DS_MainTable, {{QStringLiteral("DATA_MOVIMENTO"), QStringLiteral("Data Movimento")},
                                                {QStringLiteral("NUMERO_CONTRATO"), QStringLiteral("Contrato Cambio")},
                                                {QStringLiteral("ORDEM_VENDA"), QStringLiteral("Ordem de Venda")},
                                                {QStringLiteral("NUMERO_INVOICE"), QStringLiteral("Invoice")},
                                                {QStringLiteral("CIFRA"), QStringLiteral("Moeda")},
                                                valor});
    raiz->addWidget(grdMovimentos, 1);
    Grid = grdMovimentos;
    // The actions can throw SilentAbort through recusa, and Qt does not support exceptions leaving
    // a slot, so each handler runs inside ui::guard.
    connect(grdMovimentos, &QAbstractItemView::doubleClicked, this, [this] { ui::guard([this] { B_AlteraClick(); }); });
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so abreEmpresas
    // can preselect a company without starting a search.
    connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { ui::guard([this] { B_LocalizaClick(); }); });
    // Leaving the end date runs the search, which reads both dates; a new start date is picked up
    // by that same search.
    connect(cxDateEdit2, &QDateEdit::editingFinished, this, [this] { ui::guard([this] { B_LocalizaClick(); }); });

    // Created last, once the datasets and controls it may reach through this form exist. The
    // destructor deletes it explicitly.
    F_MovimentoContratoCambioDetalhe = new TF_MovimentoContratoCambioDetalhe(*this);
    resize(820, 480);
}

TF_MovimentoContratoCambio::~TF_MovimentoContratoCambio()
{
    // The dialog goes first, while the form it refers to is still whole. The hooks are then
    // cleared before closing, because they capture this object or call the deleted dialog, and
    // MainTable comes from the base class and outlives this destructor body.
    delete F_MovimentoContratoCambioDetalhe;
    MainTable->afterInsert = nullptr;
    MainTable->beforePost = nullptr;
    MainTable->beforeDelete = nullptr;
    MainTable->onCalcFields = nullptr;
    MainTable->close();
    Q_Empresa->close();
}

db::Session &TF_MovimentoContratoCambio::sessao() const
{
    return core::sessaoDataBase();
}

// Limits the list to one invoice, on top of the company and period. The condition is appended on
// the first call only; later calls just bind another id, since a second copy of the line would add
// nothing. The table is left closed, so abreMovimentos has to follow. No method here takes the
// condition out again.
void TF_MovimentoContratoCambio::restringeInvoice(const QVariant &idInvoice)
{
    MainTable->close();
    if (!m_restritoInvoice)
        MainTable->sql() << QStringLiteral("AND ID_INVOICE = :FILTRO_ID_INVOICE");
    m_restritoInvoice = true;
    // The parameter comes from the appended line, so it can be bound only after that line is in
    // the statement.
    MainTable->paramByName(QStringLiteral("FILTRO_ID_INVOICE")).setValue(idInvoice);
}

// Works like restringeInvoice, with its own flag and parameter, so both restrictions can be active
// together and are then joined by AND.
void TF_MovimentoContratoCambio::restringeMovimento(const QVariant &idMovimento)
{
    MainTable->close();
    if (!m_restritoMovimento)
        MainTable->sql() << QStringLiteral("AND ID_MOVIMENTO_CONTRATO_CAMBIO = :FILTRO_ID_MOVIMENTO");
    m_restritoMovimento = true;
    MainTable->paramByName(QStringLiteral("FILTRO_ID_MOVIMENTO")).setValue(idMovimento);
}

// Reloads the companies and selects `empresa` in both the query and the combo box. The rows keep
// the order of the query, so an index in the combo box is also an index in `linhas`, which
// empresaAtual depends on.
void TF_MovimentoContratoCambio::abreEmpresas(const QVariant &empresa)
{
    Q_Empresa->close();
    Q_Empresa->open();
    std::vector<ui::DbLookupComboBox::Row> linhas;
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        linhas.push_back({Q_Empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value(),
                          Q_Empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString()});
    DBLookupComboBox1->setRows(linhas);
    Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), empresa);
    // Keys are compared as integers, so the variant types of the two codes need not agree. If the
    // company is not among the permitted ones, this loop selects nothing.
    for (int i = 0; i < int(linhas.size()); ++i)
        if (linhas[size_t(i)].key.toLongLong() == empresa.toLongLong())
            DBLookupComboBox1->setCurrentIndex(i);
}

// Without a selection the index is -1 and the result is a null QVariant, which abreMovimentos
// takes as no company filter.
QVariant TF_MovimentoContratoCambio::empresaAtual() const
{
    const int i = DBLookupComboBox1->currentIndex();
    const auto &linhas = DBLookupComboBox1->rows();
    return i >= 0 && i < int(linhas.size()) ? linhas[size_t(i)].key : QVariant();
}

// Loads the movements of a period and copies its dates into the filters, so a later
// B_LocalizaClick repeats the same period. Restrictions already added by the restringe methods
// stay in force.
void TF_MovimentoContratoCambio::abreMovimentos(const QVariant &empresa, const QDate &inicio, const QDate &fim)
{
    MainTable->close();
    // A null company is bound as 0, and the statement's ":CODIGO_EMPRESA = 0" branch then lets
    // movements of all companies through.
    MainTable->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa.isNull() ? QVariant(0) : empresa);
    MainTable->paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(inicio);
    MainTable->paramByName(QStringLiteral("DATA_FINAL")).setAsDate(fim);
    cxDateEdit1->setDate(inicio);
    cxDateEdit2->setDate(fim);
    MainTable->open();
    // Set after opening, because VALOR is not among the fields declared in the constructor and is
    // there only once the query has delivered its columns.
    for (const char *c : {"TAXA_CONVERSAO", "TAXA_CONVERSAO_INVOICE"})
        MainTable->fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.0000"));
    for (const char *c : {"VALOR", "VALOR_SALDO_MOEDA_INVOICE", "VALOR_MOEDA_CONTRATO"})
        MainTable->fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// Fills a fresh record, called from the afterInsert hook. The key is drawn here rather than at the
// post, so the record has its id while it is being edited. The company is the one chosen in the
// filter, and the date comes from the server, not from the workstation's clock.
void TF_MovimentoContratoCambio::novoMovimento()
{
    auto campo = [this](const char *c) -> db::Field & { return MainTable->fieldByName(QLatin1String(c)); };
    campo("ID_MOVIMENTO_CONTRATO_CAMBIO")
        .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_FIN.SQ_MOVIMENTO_CONTRATO_CAMBIO")));
    campo("CODIGO_EMPRESA").setValue(empresaAtual());
    campo("DATA_MOVIMENTO").setAsDate(core::BuscaDataHoraServidor(sessao()).date());
    campo("ADIANTAMENTO").setAsInteger(0);
    campo("VALOR").setAsFloat(0);
    // Opened from an invoice, the new movement is tied to it at once, and the opener's advance
    // flag replaces the 0 set above. vId_Invoice and vAdiantamentoInvoice must therefore be set
    // before the insert.
    if (CadastroInvoice) {
        campo("ID_INVOICE").setAsInteger(qint64(vId_Invoice));
        campo("ADIANTAMENTO").setAsInteger(vAdiantamentoInvoice);
    }
}

void TF_MovimentoContratoCambio::InverterCamposInvoiceContratoCambio()
{
    F_MovimentoContratoCambioDetalhe->invertePosicoes();
}

void TF_MovimentoContratoCambio::B_NovoClick()
{
    F_MovimentoContratoCambioDetalhe->NovoRegistro(*MainTable);
}

void TF_MovimentoContratoCambio::B_AlteraClick()
{
    // A double click on the grid also ends up here, so a closed or empty table is ignored rather
    // than handed to the dialog.
    if (MainTable->active() && !MainTable->isEmpty())
        F_MovimentoContratoCambioDetalhe->AlteraRegistro(*MainTable);
}

void TF_MovimentoContratoCambio::B_ExcluiClick()
{
    // Does nothing without a current row. A delete made on MainTable by the dialog still passes
    // the beforeDelete hook, which refuses settled movements.
    if (MainTable->active() && !MainTable->isEmpty())
        F_MovimentoContratoCambioDetalhe->ExcluiRegistro(*MainTable, true, 0);
}

void TF_MovimentoContratoCambio::B_LocalizaClick()
{
    // Searches again with what the filters show now; this is also the handler behind the company
    // box and the end date.
    abreMovimentos(empresaAtual(), cxDateEdit1->date(), cxDateEdit2->date());
}

void TF_MovimentoContratoCambio::FormShow()
{
    TF_EntryGrid5::FormShow();
    // CadastroInvoice has to be set before the form is shown. Otherwise the code below would
    // reload the list with the default company and period over the opener's choice.
    if (CadastroInvoice)
        return; // the opener set company, period and restrictions
    abreEmpresas(core::BuscaEmpresaAtual(sessao()));
    // The companies are loaded first because empresaAtual reads the combo box. The default period
    // is the last 30 days up to the server's date: on 31 March it starts on 1 March.
    const QDate hoje = core::BuscaDataHoraServidor(sessao()).date();
    abreMovimentos(empresaAtual(), hoje.addDays(-30), hoje);
}

} // namespace kolva::exportorders
