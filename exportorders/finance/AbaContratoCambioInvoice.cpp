/*
 * Shows and maintains the exchange contract movements of one invoice in two lists, advances
 * (ADIANTAMENTO 1) and applications (ADIANTAMENTO 0), which share one table and one query builder.
 * A row can be typed in the grid, where change handlers fill the derived columns and the contract
 * is resolved before the post, or handled in the movement dialog, after which both lists are read
 * again. Invoice id, order fields, parameters and the saving of the invoice come from the shared
 * ContextoInvoice. Both paths save a new invoice first, since a movement refers to it by id, and
 * refresh its totals afterwards.
 */
#include "exportorders/finance/AbaContratoCambioInvoice.h"

#include "core/Kolva.h"
#include "exportorders/finance/Financas.h"
#include "exportorders/finance/TF_MovimentoContratoCambio.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// The companies of the group of :EMPRESA: itself, the companies it is a
// branch of, and their branches.
const char *const kGrupo =
    "(C.CODIGO_EMPRESA = :EMPRESA"
    " OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KOLVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)"
    " OR C.CODIGO_EMPRESA IN (SELECT F2.CODIGO_EMPRESA_FILIAL FROM KOLVA_FIS.FILIAL F1 JOIN KOLVA_FIS.FILIAL F2"
    " ON F2.CODIGO_EMPRESA = F1.CODIGO_EMPRESA WHERE F1.CODIGO_EMPRESA_FILIAL = :EMPRESA))";

} // namespace

// Builds from the data outwards: queries first, then the data sources on them, then the grids and
// buttons. Nothing is opened here; the lists stay closed until prepara is called for an invoice.
AbaContratoCambioInvoice::AbaContratoCambioInvoice(QWidget *pagina, ContextoInvoice &contexto)
    : QObject(pagina), m_contexto(contexto)
{
    Q_Adiantamento = cria(m_adiantamento, m_updAdiantamento, 1);
    Q_Aplicacao = cria(m_aplicacao, m_updAplicacao, 0);
    DS_Adiantamento = new db::DataSource(Q_Adiantamento, this);
    DS_Adiantamento->setObjectName(QStringLiteral("DS_Adiantamento"));
    DS_Aplicacao = new db::DataSource(Q_Aplicacao, this);
    DS_Aplicacao->setObjectName(QStringLiteral("DS_Aplicacao"));

    auto *raiz = new QVBoxLayout(pagina);
    // Builds one titled box with its grid and its column of three buttons. The buttons are
    // returned through the pointer arguments and the grid and panel as a pair, so the same code
    // can fill both sets of members. It captures by reference and is only called inside this
    // constructor.
    auto grupo = [&](const QString &titulo, const char *nomeGrade, const char *nomePainel, db::DataSource *ds, db::Query *q,
                     bool aplicacao, QToolButton **inclui, QToolButton **exclui, QToolButton **altera, const char *nInclui,
                     const char *nExclui, const char *nAltera) {
        auto *g = new QGroupBox(titulo, pagina);
        auto *h = new QHBoxLayout(g);
        auto *grade = new ui::DbGrid(g);
        grade->setObjectName(QLatin1String(nomeGrade));
        auto coluna = [](const char *campo, const char *titulo) {
            return ui::GridColumn{QLatin1String(campo), QString::fromUtf8(titulo)};
        };
        ui::GridColumn data = coluna("DATA_MOVIMENTO", "Data");
        data.editor = ui::GridColumn::Editor::Date;
        ui::GridColumn banco = coluna("CODIGO_BANCO", "Banco");
        banco.editor = ui::GridColumn::Editor::Button;
        // This handler stays in the grid after the constructor has ended, so it captures the query
        // pointer by value and none of the local variables.
        banco.onButton = [this, q] { buscaBanco(*q); };
        ui::GridColumn nome = coluna("NOME_BANCO", "Nome");
        nome.readOnly = true;
        ui::GridColumn contrato = coluna("NUMERO_CONTRATO", "Contrato Câmbio");
        contrato.editor = ui::GridColumn::Editor::Button;
        contrato.onButton = [this, q] { buscaContrato(*q); };
        ui::GridColumn valor = coluna("VALOR", "Valor");
        valor.displayFormat = QStringLiteral(",0.00;(,0.00)");
        valor.editor = ui::GridColumn::Editor::Number;
        valor.footer = ui::GridColumn::Footer::Sum;
        valor.footerFormat = QStringLiteral(",0.00");
        valor.alignment = Qt::AlignRight | Qt::AlignVCenter;
        ui::GridColumn obs = coluna("OBSERVACAO", "Observação");
        obs.editor = ui::GridColumn::Editor::Memo;
        std::vector<ui::GridColumn> colunas{data, banco, nome, contrato};
        // Rate and national value exist only in the applications query, so only that grid gets
        // these columns. They are read-only because they derive from the contract and the value.
        // The columns are pushed in display order: rate before the value, national value after it.
        if (aplicacao) {
            ui::GridColumn taxa = coluna("VALOR_TAXA", "Taxa");
            taxa.readOnly = true;
            taxa.displayFormat = QStringLiteral(",0.0000");
            taxa.alignment = Qt::AlignRight | Qt::AlignVCenter;
            colunas.push_back(taxa);
        }
        colunas.push_back(valor);
        if (aplicacao) {
            ui::GridColumn reais = coluna("VALOR_REAIS", "Valor (R$)");
            reais.readOnly = true;
            reais.displayFormat = QStringLiteral(",0.00");
            reais.footer = ui::GridColumn::Footer::Sum;
            reais.footerFormat = QStringLiteral(",0.00");
            reais.alignment = Qt::AlignRight | Qt::AlignVCenter;
            colunas.push_back(reais);
        }
        colunas.push_back(obs);
        grade->setDataSource(ds, colunas);
        h->addWidget(grade, 1);
        auto *painel = new QWidget(g);
        painel->setObjectName(QLatin1String(nomePainel));
        auto *v = new QVBoxLayout(painel);
        auto botao = [&](const char *n, const char *texto) {
            QToolButton *b = ui::makeSpeedButton(painel, QLatin1String(n), QString::fromUtf8(texto), QString::fromUtf8(texto));
            v->addWidget(b);
            return b;
        };
        *inclui = botao(nInclui, "Inclui Item");
        *exclui = botao(nExclui, "Exclui Item");
        *altera = botao(nAltera, "Altera Item");
        v->addStretch();
        h->addWidget(painel);
        raiz->addWidget(g, 1);
        return std::pair{grade, painel};
    };
    std::tie(grdAdiantamento, pnlAdiantamento) =
        grupo(QStringLiteral("Adiantamentos Contrato Câmbio"), "grdAdiantamento", "pnlAdiantamento", DS_Adiantamento,
              Q_Adiantamento, false, &btnIncluirAdiantamentoContrato, &btnExcluirAdiantamentoContrato,
              &btnAlteraAdiantamentoContrato, "btnIncluirAdiantamentoContrato", "btnExcluirAdiantamentoContrato",
              "btnAlteraAdiantamentoContrato");
    std::tie(grdAplicacao, pnlAplicacao) =
        grupo(QStringLiteral("Aplicações Contrato Câmbio"), "grdAplicacao", "pnlAplicacao", DS_Aplicacao, Q_Aplicacao, true,
              &btnIncluirAplicacoesContrato, &btnExcluirAplicacoesContrato, &btnAlterarAplicacoesContrato,
              "btnIncluirAplicacoesContrato", "btnExcluirAplicacoesContrato", "btnAlterarAplicacoesContrato");

    // Takes the handler by value, because the connection outlives this constructor. Each click
    // runs inside ui::guard, so that an exception raised by a refusal is dealt with there and does
    // not leave the Qt slot.
    auto liga = [this](QToolButton *b, std::function<void()> f) {
        connect(b, &QToolButton::clicked, this, [f] { ui::guard(f); });
    };
    // The number handed to the handlers is the ADIANTAMENTO value of the list: 1 for advances, 0
    // for applications.
    liga(btnIncluirAdiantamentoContrato, [this] { incluiClick(1); });
    liga(btnExcluirAdiantamentoContrato, [this] { excluiClick(1); });
    liga(btnAlteraAdiantamentoContrato, [this] { alteraClick(1); });
    liga(btnIncluirAplicacoesContrato, [this] { incluiClick(0); });
    liga(btnExcluirAplicacoesContrato, [this] { excluiClick(0); });
    liga(btnAlterarAplicacoesContrato, [this] { alteraClick(0); });
}

AbaContratoCambioInvoice::~AbaContratoCambioInvoice()
{
    // The handlers capture this object and reach into the invoice context. They are removed before
    // closing, so that nothing the close triggers can call back into a tab that is being
    // destroyed.
    for (db::Query *q : {Q_Adiantamento, Q_Aplicacao}) {
        q->afterOpen = q->afterInsert = q->beforePost = q->afterPost = q->afterDelete = nullptr;
        q->close();
    }
}

db::Session &AbaContratoCambioInvoice::sessao() const
{
    return core::sessaoDataBase();
}

// Creates the query and its update statements in the members passed by reference, which own them;
// the returned pointer is only a view. The argument adiantamento fixes the list for good: it
// selects the rows, decides whether the rate columns exist and is captured by every handler that
// depends on it.
db::Query *AbaContratoCambioInvoice::cria(std::unique_ptr<db::Query> &dono, std::unique_ptr<db::UpdateSql> &upd,
                                          int adiantamento)
{
    dono = std::make_unique<db::Query>();
    db::Query *q = dono.get();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    // DATA_MOVIMENTO falls back to the creation date, and the sort, the smallest and the largest
    // date use the same fallback. The smallest and largest date cover all movements of this kind
    // on the invoice and are repeated on each row, so the dialog's period can be read from
    // whichever row is current.
    q->sql() << QStringLiteral("SELECT M.ID_MOVIMENTO_CONTRATO_CAMBIO, M.ID_CONTRATO_CAMBIO, M.ID_INVOICE, M.CODIGO_EMPRESA,")
             << QStringLiteral("  M.DATA_CRIACAO, M.USUARIO_CRIACAO, M.VALOR, M.ADIANTAMENTO, M.OBSERVACAO, M.DATA_LIQUIDACAO,")
             << QStringLiteral("  COALESCE(M.DATA_MOVIMENTO, M.DATA_CRIACAO) AS DATA_MOVIMENTO, C.NUMERO_CONTRATO, C.CODIGO_BANCO,")
             << QStringLiteral("  B.NOME AS NOME_BANCO,")
             << QStringLiteral("  (SELECT MIN(COALESCE(X.DATA_MOVIMENTO, X.DATA_CRIACAO)) FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO X")
             << QStringLiteral("    WHERE X.ID_INVOICE = M.ID_INVOICE AND X.ADIANTAMENTO = :TIPO_ADIANTAMENTO) AS MENOR_DATA_MOVIMENTO,")
             << QStringLiteral("  (SELECT MAX(COALESCE(X.DATA_MOVIMENTO, X.DATA_CRIACAO)) FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO X")
             << QStringLiteral("    WHERE X.ID_INVOICE = M.ID_INVOICE AND X.ADIANTAMENTO = :TIPO_ADIANTAMENTO) AS MAIOR_DATA_MOVIMENTO");
    // The national value is computed from the contract's rate at reading time and is not stored in
    // the movement: 1000.00 at a rate of 5.25 gives 5250. A changed contract rate therefore shows
    // up in existing movements the next time the list opens.
    if (adiantamento == 0)
        q->sql() << QStringLiteral("  , C.VALOR_CAMBIO AS VALOR_TAXA, ROUND(M.VALOR * C.VALOR_CAMBIO, 6) AS VALOR_REAIS");
    q->sql() << QStringLiteral("FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO M")
             << QStringLiteral("JOIN KOLVA_FIN.CONTRATO_CAMBIO C ON C.ID_CONTRATO_CAMBIO = M.ID_CONTRATO_CAMBIO")
             << QStringLiteral("JOIN KOLVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO")
             << QStringLiteral("WHERE M.ID_INVOICE = :ID_INVOICE AND M.ADIANTAMENTO = :TIPO_ADIANTAMENTO")
             << QStringLiteral("ORDER BY COALESCE(M.DATA_MOVIMENTO, M.DATA_CRIACAO), M.ID_MOVIMENTO_CONTRATO_CAMBIO");
    // Set once here, as it stays the same for the life of the query; abre changes only the invoice
    // id.
    q->paramByName(QStringLiteral("TIPO_ADIANTAMENTO")).setAsInteger(adiantamento);
    // These columns come from expressions, not directly from a table column, so their field type
    // is declared here.
    for (const char *c : {"DATA_MOVIMENTO", "MENOR_DATA_MOVIMENTO", "MAIOR_DATA_MOVIMENTO"})
        q->addField(QLatin1String(c), db::FieldType::Date);
    if (adiantamento == 0)
        q->addField(QStringLiteral("VALOR_REAIS"), db::FieldType::Float);
    upd = std::make_unique<db::UpdateSql>();
    // The rate, the national value and the bank are absent because they belong to the contract;
    // the movement keeps only ID_CONTRATO_CAMBIO, which antesDeGravar fills in.
    upd->insertSql() << QStringLiteral("INSERT INTO KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO (ID_MOVIMENTO_CONTRATO_CAMBIO, "
                                       "ID_CONTRATO_CAMBIO, ID_INVOICE, CODIGO_EMPRESA, DATA_MOVIMENTO, VALOR, ADIANTAMENTO, OBSERVACAO)")
                     << QStringLiteral("VALUES (:ID_MOVIMENTO_CONTRATO_CAMBIO, :ID_CONTRATO_CAMBIO, :ID_INVOICE, :CODIGO_EMPRESA, "
                                       ":DATA_MOVIMENTO, :VALOR, :ADIANTAMENTO, :OBSERVACAO)");
    // Company, invoice and kind are not updated, so a grid edit cannot move a row to another list
    // or invoice. The date is written as shown: a row that was displaying its creation date for
    // lack of its own stores that date as DATA_MOVIMENTO once it is modified. The OLD_ parameter
    // finds the row by the key it was read with.
    upd->modifySql() << QStringLiteral("UPDATE KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO SET ID_CONTRATO_CAMBIO = :ID_CONTRATO_CAMBIO, "
                                       "DATA_MOVIMENTO = :DATA_MOVIMENTO, VALOR = :VALOR, OBSERVACAO = :OBSERVACAO")
                     << QStringLiteral("WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO");
    upd->deleteSql() << QStringLiteral("DELETE FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                       "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = :OLD_ID_MOVIMENTO_CONTRATO_CAMBIO");
    q->setUpdateObject(upd.get());
    q->setCachedUpdates(true);
    q->setApplyOnPost(true); // each row is written the moment it is posted or deleted
    q->afterOpen = [this, adiantamento](db::DataSet &d) { aposAbrir(static_cast<db::Query &>(d), adiantamento); };
    q->afterInsert = [this, adiantamento](db::DataSet &d) { novaLinha(static_cast<db::Query &>(d), adiantamento); };
    q->beforePost = [this, adiantamento](db::DataSet &d) { antesDeGravar(static_cast<db::Query &>(d), adiantamento); };
    // Posting and deleting both change the sum of the movements, so both refresh the invoice's
    // totals. The callback is optional and is tested at the time of the event, so it may be
    // assigned after this query was created.
    auto totais = [this](db::DataSet &) {
        if (m_contexto.atualizaTotais)
            m_contexto.atualizaTotais();
    };
    q->afterPost = totais;
    q->afterDelete = totais;
    return q;
}

int AbaContratoCambioInvoice::parametro(const char *nome) const
{
    return m_contexto.parametro(nome);
}

void AbaContratoCambioInvoice::abre(db::Query &q)
{
    // The parameter is replaced while the query is closed, and opening it again runs aposAbrir,
    // which sets the formats and change handlers for the new fields.
    q.close();
    q.paramByName(QStringLiteral("ID_INVOICE")).setValue(m_contexto.idInvoice());
    q.open();
}

void AbaContratoCambioInvoice::prepara()
{
    abre(*Q_Adiantamento);
    abre(*Q_Aplicacao);
    // Only the value 1 allows linking contracts from the invoice. With anything else both lists
    // are still read and shown, but every way to change them goes away together: the buttons are
    // hidden and disabled, the grids turn read-only and the row for new entries loses its prompt.
    const bool vincula = parametro("PERMITE_VINC_CONTRATO_INVOICE") == 1;
    for (QWidget *p : {pnlAdiantamento, pnlAplicacao}) {
        p->setVisible(vincula);
        p->setEnabled(vincula);
    }
    for (ui::DbGrid *g : {grdAdiantamento, grdAplicacao}) {
        g->setReadOnly(!vincula);
        g->dataModel()->setNewItemRow(vincula ? QStringLiteral("Clique aqui para incluir um novo Registro") : QString());
    }
}

// Runs after each opening and sets up the fields of that result: display formats, the contract
// number's mask and the handlers that fill derived columns while a row is being typed. The
// handlers hold a reference to the query that owns the fields.
void AbaContratoCambioInvoice::aposAbrir(db::Query &q, int adiantamento)
{
    q.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    db::Params p;
    p.add(QStringLiteral("EMPRESA")).setValue(m_contexto.ordemCampo("CODIGO_EMPRESA"));
    // The mask belongs to the order's company and is read on each opening. A null result becomes
    // an empty text, which leaves the field without a mask.
    const QString mascara = sessao()
                                .scalar(QStringLiteral("SELECT MASCARA_CONTRATO_CAMBIO FROM KOLVA_VEN.PARAMETRO_EXPORTACAO "
                                                       "WHERE CODIGO_EMPRESA = :EMPRESA"),
                                        p)
                                .toString()
                                .trimmed();
    q.fieldByName(QStringLiteral("NUMERO_CONTRATO")).setEditMask(mascara);
    // Typed values: the bank's name; for applications the contract's rate and
    // the value in the national currency.
    q.fieldByName(QStringLiteral("CODIGO_BANCO")).onChange = [&q](db::Field &f) {
        q.fieldByName(QStringLiteral("NOME_BANCO"))
            .setValue(f.isNull() ? QVariant()
                                 : core::BuscaCampo(QStringLiteral("KOLVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                    QStringLiteral("CODIGO_BANCO"), QString(), f.value()));
    };
    // Advances stop here, because their query has neither VALOR_TAXA nor VALOR_REAIS.
    if (adiantamento == 1)
        return;
    q.fieldByName(QStringLiteral("VALOR_TAXA")).setDisplayFormat(QStringLiteral(",0.0000"));
    q.fieldByName(QStringLiteral("VALOR_REAIS")).setDisplayFormat(QStringLiteral(",0.00"));
    // A typed number says nothing about the bank, so the lookup runs without it (false);
    // buscaContrato uses the stricter form.
    q.fieldByName(QStringLiteral("NUMERO_CONTRATO")).onChange = [this, &q](db::Field &) { taxaDoContrato(q, false); };
    // A new value only multiplies by the rate already in the row and reads no contract: changing
    // 1000 to 2000 at 5.25 turns 5250 into 10500.
    q.fieldByName(QStringLiteral("VALOR")).onChange = [&q](db::Field &f) {
        q.fieldByName(QStringLiteral("VALOR_REAIS")).setValue(produtoDecimal(f.value(), q.fieldByName(QStringLiteral("VALOR_TAXA")).value()));
    };
}

// The contract of the typed number for an application: by its number within
// the order's company and the branches of its head companies (peloBanco:
// the row's bank too, any company).
void AbaContratoCambioInvoice::taxaDoContrato(db::Query &q, bool peloBanco)
{
    // What this finds is for display while the row is being edited. Neither the rate nor the
    // national value is written by the update statements, and antesDeGravar looks the contract up
    // again before the post.
    db::Params p;
    p.add(QStringLiteral("NUMERO")).setValue(q.fieldByName(QStringLiteral("NUMERO_CONTRATO")).value());
    QString sql = QStringLiteral("SELECT C.VALOR_CAMBIO, B.NOME FROM KOLVA_FIN.CONTRATO_CAMBIO C "
                                 "LEFT JOIN KOLVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO WHERE C.NUMERO_CONTRATO = :NUMERO ");
    // With the bank known, bank and number identify the contract, and the company is left out of
    // the condition.
    if (peloBanco) {
        p.add(QStringLiteral("BANCO")).setValue(q.fieldByName(QStringLiteral("CODIGO_BANCO")).value());
        sql += QStringLiteral("AND C.CODIGO_BANCO = :BANCO");
    } else {
        // If company 1 is the head of 2 and 3, an order of company 2 finds contracts of 2 and 3
        // here.
        p.add(QStringLiteral("EMPRESA")).setValue(m_contexto.ordemCampo("CODIGO_EMPRESA"));
        sql += QStringLiteral(
            "AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F2.CODIGO_EMPRESA_FILIAL FROM KOLVA_FIS.FILIAL F1 "
            "JOIN KOLVA_FIS.FILIAL F2 ON F2.CODIGO_EMPRESA = F1.CODIGO_EMPRESA WHERE F1.CODIGO_EMPRESA_FILIAL = :EMPRESA))");
    }
    db::Query c;
    c.setDatabaseName(QStringLiteral("Data_Base"));
    // The same number can exist at several banks; the contract with the lowest id then wins, which
    // keeps the result the same on each run.
    c.sql() << sql + QStringLiteral(" ORDER BY C.ID_CONTRATO_CAMBIO LIMIT 1");
    for (int i = 0; i < p.count(); ++i)
        c.paramByName(p[i].name()).setValue(p[i].value());
    c.open();
    // Without a contract the rate becomes 0, and the national value is recalculated with it, so no
    // amount from the previously typed contract remains in the row.
    const QVariant taxa = c.isEmpty() ? QVariant(0) : c.fieldByName(QStringLiteral("VALOR_CAMBIO")).value();
    q.fieldByName(QStringLiteral("VALOR_TAXA")).setValue(taxa);
    q.fieldByName(QStringLiteral("VALOR_REAIS")).setValue(produtoDecimal(q.fieldByName(QStringLiteral("VALOR")).value(), taxa));
    // In a search by bank the row's bank was chosen beforehand, so its name is kept when no
    // contract turns up. In a search by number alone the name is derived from the contract and is
    // blanked.
    if (peloBanco && c.isEmpty())
        return;
    q.fieldByName(QStringLiteral("NOME_BANCO")).setValue(c.isEmpty() ? QVariant(QString()) : c.fieldByName(QStringLiteral("NOME")).value());
}

// Gives a new row its key, company, kind and invoice, which the person does not type in the grid.
// The key is taken from the sequence already at this point, so a row that is cancelled uses up a
// number. The value starts at 0 instead of null, so calculations have a number to work with.
void AbaContratoCambioInvoice::novaLinha(db::Query &q, int adiantamento)
{
    auto campo = [&q](const char *c) -> db::Field & { return q.fieldByName(QLatin1String(c)); };
    campo("ID_MOVIMENTO_CONTRATO_CAMBIO")
        .setAsFloat(core::ProximoSequencial(sessao(), QStringLiteral("KOLVA_FIN.SQ_MOVIMENTO_CONTRATO_CAMBIO")));
    campo("CODIGO_EMPRESA").setValue(m_contexto.ordemCampo("CODIGO_EMPRESA"));
    campo("ADIANTAMENTO").setAsInteger(adiantamento);
    campo("ID_INVOICE").setValue(m_contexto.idInvoice());
    campo("VALOR").setAsFloat(0);
    // Only advances start with the order's preferred contract, and only when the order has a
    // number for it. The bank name is set after the bank code because the code's change handler
    // looks a name up itself; this way the order's own text is what remains.
    if (adiantamento == 1 && !m_contexto.ordemCampo("NUMERO_CONTRATO_PREFERENCIA").toString().trimmed().isEmpty()) {
        campo("CODIGO_BANCO").setValue(m_contexto.ordemCampo("CODIGO_BANCO_PREFERENCIA"));
        campo("NOME_BANCO").setValue(m_contexto.ordemCampo("NOME_BANCO_PREFERENCIA"));
        campo("NUMERO_CONTRATO").setValue(m_contexto.ordemCampo("NUMERO_CONTRATO_PREFERENCIA"));
    }
}

// Last step before a typed row is written: it makes sure the invoice exists and translates the
// bank and contract number on the screen into the contract id the table stores.
void AbaContratoCambioInvoice::antesDeGravar(db::Query &q, int adiantamento)
{
    db::Query *invoice = m_contexto.invoice;
    // A movement refers to its invoice by id, so an invoice still being inserted is saved first.
    // The id is then copied again, because the one novaLinha put into the row dates from before
    // the save.
    if (invoice && invoice->state() == db::DataSetState::Insert && m_contexto.gravaInvoice) {
        m_contexto.gravaInvoice();
        q.fieldByName(QStringLiteral("ID_INVOICE")).setValue(m_contexto.idInvoice());
    }
    db::Params p;
    p.add(QStringLiteral("BANCO")).setValue(q.fieldByName(QStringLiteral("CODIGO_BANCO")).value());
    p.add(QStringLiteral("NUMERO")).setValue(q.fieldByName(QStringLiteral("NUMERO_CONTRATO")).value());
    // An advance is checked against the company in its own row, an application against the order's
    // company.
    p.add(QStringLiteral("EMPRESA"))
        .setValue(adiantamento == 1 ? q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value() : m_contexto.ordemCampo("CODIGO_EMPRESA"));
    db::Query c;
    c.setDatabaseName(QStringLiteral("Data_Base"));
    // Bank and number must both match, and the contract must belong to the company's group. With 1
    // as head of 2 and 3, a row of company 2 accepts contracts of 1, 2 and 3. If several contracts
    // match, the lowest id is taken.
    c.sql() << QStringLiteral("SELECT C.ID_CONTRATO_CAMBIO, C.VALOR_CAMBIO FROM KOLVA_FIN.CONTRATO_CAMBIO C")
            << QStringLiteral("WHERE C.CODIGO_BANCO = :BANCO AND C.NUMERO_CONTRATO = :NUMERO AND ") + QLatin1String(kGrupo)
            << QStringLiteral("ORDER BY C.ID_CONTRATO_CAMBIO LIMIT 1");
    for (int i = 0; i < p.count(); ++i)
        c.paramByName(p[i].name()).setValue(p[i].value());
    c.open();
    // The lines below read the contract's row, so they depend on recusa not returning. A missing
    // bank or number ends here as well, since a comparison with null matches no contract.
    if (c.isEmpty())
        recusa(QStringLiteral("Contrato Câmbio inexistente !"));
    q.fieldByName(QStringLiteral("ID_CONTRATO_CAMBIO")).setValue(c.fieldByName(QStringLiteral("ID_CONTRATO_CAMBIO")).value());
    // The rate is taken again from the contract that is really being linked, which may differ from
    // the one found by number alone while typing.
    if (adiantamento == 0) {
        const QVariant taxa = c.fieldByName(QStringLiteral("VALOR_CAMBIO")).value();
        q.fieldByName(QStringLiteral("VALOR_TAXA")).setValue(taxa);
        q.fieldByName(QStringLiteral("VALOR_REAIS")).setValue(produtoDecimal(q.fieldByName(QStringLiteral("VALOR")).value(), taxa));
    }
}

void AbaContratoCambioInvoice::buscaBanco(db::Query &q)
{
    escolheNaPesquisa(q, "CODIGO_BANCO",
                      QStringLiteral("/*PRG# 7309*/ SELECT CODIGO_BANCO AS \"Código\", NOME AS \"Nome\" FROM KOLVA_FIN.BANCO"), {}, 1, 1);
}

void AbaContratoCambioInvoice::buscaContrato(db::Query &q)
{
    // The search lists the contracts of one bank, so a row without a bank has nothing to search
    // in. The exception ends the action after the warning has been shown.
    if (q.fieldByName(QStringLiteral("CODIGO_BANCO")).isNull()) {
        ui::showWarning(QStringLiteral("Informe o Banco do Contrato de Câmbio!"), QStringLiteral("Atenção"));
        throw rtl::SilentAbort();
    }
    const QString sql = QStringLiteral("/*PRG# 7309*/ SELECT C.NUMERO_CONTRATO AS \"Número\",\n"
                                       "  CASE C.OPERACAO WHEN 'P' THEN 'Pronto' WHEN 'C' THEN 'ACC' WHEN 'E' THEN 'ACE' END "
                                       "AS \"Operação\"\n"
                                       "FROM KOLVA_FIN.CONTRATO_CAMBIO C WHERE C.CODIGO_BANCO = :BANCO AND ")
                        + QLatin1String(kGrupo);
    const QVariant escolhido = framework::F_PesquisaGlobal5->Open(
        sql,
        QVariantMap{{QStringLiteral("BANCO"), q.fieldByName(QStringLiteral("CODIGO_BANCO")).value()},
                    {QStringLiteral("EMPRESA"), m_contexto.ordemCampo("CODIGO_EMPRESA")}},
        1, 1, 3, framework::pgWordSearch, QString());
    // A closed search without a choice leaves before garanteEdicao, so a row that was only being
    // looked at is not put into edit.
    if (escolhido.isNull())
        return;
    garanteEdicao(q);
    auto &numero = q.fieldByName(QStringLiteral("NUMERO_CONTRATO"));
    // The presence of VALOR_TAXA tells an application from an advance. The number's change handler
    // is taken off during the assignment because it searches by number alone: if 123 exists at
    // banks 10 and 20 and the person chose the one at 20, it could bring the rate and bank name of
    // bank 10. The handler is put back, and the rate is then read with the bank included.
    if (q.findField(QStringLiteral("VALOR_TAXA"))) {
        // The application's rate comes from the contract of that bank and number.
        const auto aoMudar = numero.onChange;
        numero.onChange = nullptr;
        numero.setValue(escolhido);
        numero.onChange = aoMudar;
        taxaDoContrato(q, true);
    } else {
        numero.setValue(escolhido);
    }
}

void AbaContratoCambioInvoice::incluiClick(int adiantamento)
{
    // A missing balance callback counts as 0 and so refuses the inclusion. The balance is tested
    // here only for new movements; changing and deleting do not ask for it.
    const double saldo = m_contexto.saldoInvoice ? m_contexto.saldoInvoice() : 0.0;
    if (centavos(saldo) <= 0)
        recusa(QStringLiteral("Operação não permitida! A Invoice não possui Saldo."));
    AbreMovimentoContratoCambio(0, adiantamento, adiantamento == 1 ? *Q_Adiantamento : *Q_Aplicacao);
}

void AbaContratoCambioInvoice::alteraClick(int adiantamento)
{
    db::Query &q = adiantamento == 1 ? *Q_Adiantamento : *Q_Aplicacao;
    // Changing needs a current row, so on a closed or empty list the click does nothing.
    if (q.active() && !q.isEmpty())
        AbreMovimentoContratoCambio(1, adiantamento, q);
}

void AbaContratoCambioInvoice::excluiClick(int adiantamento)
{
    db::Query &q = adiantamento == 1 ? *Q_Adiantamento : *Q_Aplicacao;
    // A movement with a settlement date is refused before the dialog opens. The test reads the row
    // as the grid last loaded it.
    if (q.active() && !q.isEmpty() && !q.fieldByName(QStringLiteral("DATA_LIQUIDACAO")).isNull())
        recusa(QStringLiteral("Operação não permitida! O Movimento de Contratos de Câmbio já foi liquidado."));
    if (q.active() && !q.isEmpty())
        AbreMovimentoContratoCambio(2, adiantamento, q);
}

// Prepares the movement dialog for this invoice and starts one operation in it: 0 includes, 1
// changes, anything else deletes. Filters, company and period have to be set before the operation
// is called, because it works on the list loaded by abreMovimentos.
void AbaContratoCambioInvoice::AbreMovimentoContratoCambio(int operacao, int adiantamento, db::Query &dados)
{
    db::Query *invoice = m_contexto.invoice;
    // Pending invoice changes are saved first, as the dialog receives the invoice only by its id.
    // This is also done for an invoice being edited, not just for a new one.
    if (invoice && emEdicao(*invoice) && m_contexto.gravaInvoice)
        m_contexto.gravaInvoice();
    auto lista = std::make_unique<TF_MovimentoContratoCambio>(m_contexto.dono);
    // Afterwards, in any case, both grids show the result (a movement whose
    // "Adiantamento" was ticked or cleared moves to the other list) and the
    // invoice's totals count it (they would otherwise still show the balance
    // from before the movement was written).
    struct Reabre {
        AbaContratoCambioInvoice *aba;
        db::Query &dados;
        ~Reabre()
        {
            // This destructor also runs while an exception from the dialog is on its way out. A
            // second exception leaving it would end the program, so errors from reading the lists
            // again are swallowed here. As the object is declared after the dialog, it runs while
            // the dialog still exists.
            try {
                aba->abre(dados);
                // The list that was used is read first and then the other one, found by comparing
                // addresses. The totals come last, when both lists hold the new rows.
                aba->abre(&dados == aba->Q_Adiantamento ? *aba->Q_Aplicacao : *aba->Q_Adiantamento);
                if (aba->m_contexto.atualizaTotais)
                    aba->m_contexto.atualizaTotais();
            } catch (...) {
            }
        }
    } reabre{this, dados};
    lista->CadastroInvoice = true;
    lista->vId_Invoice = m_contexto.idInvoice().toDouble();
    lista->vAdiantamentoInvoice = adiantamento == 1 ? 1 : 0;
    lista->vPermitirLiquidar = parametro("PERMITE_LIQ_CONTRATO_INVOICE") == 1;
    lista->restringeInvoice(m_contexto.idInvoice());
    const QVariant empresaOrdem = m_contexto.ordemCampo("CODIGO_EMPRESA");
    lista->abreEmpresas(empresaOrdem);
    // With a current row the dialog is narrowed to that movement, and the period runs from the
    // earliest to the latest date of this kind on the invoice, so the row's own date always lies
    // inside it.
    if (dados.active() && !dados.isEmpty()) {
        lista->restringeMovimento(dados.fieldByName(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO")).value());
        lista->abreMovimentos(0, dados.fieldByName(QStringLiteral("MENOR_DATA_MOVIMENTO")).asDate(),
                              dados.fieldByName(QStringLiteral("MAIOR_DATA_MOVIMENTO")).asDate());
    } else {
        // An empty list has no dates to take a period from, so the last 30 days by the server's
        // clock are used: on 31 March the period starts on 1 March.
        const QDate hoje = core::BuscaDataHoraServidor(sessao()).date();
        lista->abreMovimentos(empresaOrdem, hoje.addDays(-30), hoje);
    }
    lista->InverterCamposInvoiceContratoCambio();
    // The dialog belongs to this method and is destroyed when it ends, so each of these calls must
    // have finished with it by the time it returns.
    switch (operacao) {
    case 0: lista->B_NovoClick(); break;
    case 1: lista->B_AlteraClick(); break;
    default: lista->B_ExcluiClick(); break;
    }
}

} // namespace kolva::exportorders
