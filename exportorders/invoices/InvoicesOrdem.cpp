/*
 * Holds the queries and rules behind an order's invoices: the list query, the automatic number,
 * the sums over containers, the totals panel's query and the handlers in RegrasInvoice. The
 * handlers hang on the dataset's events, so an insert runs antesDeInserir, novaInvoice and, at the
 * post, antesDeGravar, while an edit runs antesDeEditar, depoisDeEditar and then the same
 * antesDeGravar. A rule refuses by showing a message and throwing SilentAbort, which stops the
 * dataset operation in progress. Whatever belongs to the order or the screen is reached through
 * the context's callbacks.
 */
#include "exportorders/invoices/InvoicesOrdem.h"

#include "core/Kolva.h"
#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

namespace kolva::exportorders {

namespace {

const QString kMensagemComag =
    QStringLiteral("Atenção! Esse Comag encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
const QString kMensagemDespachante =
    QStringLiteral("Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");

bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// Null, blank text and zero all mean that no code was entered.
bool vazioOuZero(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty() || f.asFloat() == 0;
}

// The entity behind a code (agent or dispatcher) must be active.
void exigeEntidadeAtiva(db::Session &s, const db::Field &codigo, const char *tabela, const char *chave,
                        const QString &mensagem)
{
    // A missing code passes: the rule concerns only the entity that was chosen, not whether one
    // must be chosen.
    if (vazioOuZero(codigo))
        return;
    // Two lookups are needed: the code leads to id_entidade in its own table, and that id leads to
    // the active flag. Any answer other than 1 refuses the record.
    const QVariant entidade = core::BuscaCampo(s, QLatin1String(tabela), QStringLiteral("id_entidade"),
                                               QLatin1String(chave), QString(), codigo.value());
    if (core::BuscaEntidadeAtiva(s, entidade.toDouble()) != 1) {
        ui::showError(mensagem);
        throw rtl::SilentAbort();
    }
}

} // namespace

// Sets up the list query but does not open it; id_ordem_venda still has to be given. The joins to
// descriptions are LEFT JOINs, so an invoice without carrier, ports or agent stays in the list.
// Freight is either quantity times freight over the container lines or the sum of the containers'
// own freight, chosen by utiliza_valor_base_fob.
void preparaInvoices(db::Query &invoice)
{
    invoice.sql()
        << QStringLiteral("/*PROG# 7313*/ SELECT I.*,")
        << QStringLiteral("  COALESCE(CASE WHEN :utiliza_valor_base_fob = 1 THEN")
        << QStringLiteral("    (SELECT SUM(CP.VALOR_FRETE * CP.QUANTIDADE) FROM KOLVA_VEN.CONTAINER_PRODUTO CP")
        << QStringLiteral("     JOIN KOLVA_VEN.CONTAINER C ON C.ID_CONTAINER = CP.ID_CONTAINER WHERE C.ID_INVOICE = I.ID_INVOICE)")
        << QStringLiteral("  ELSE (SELECT SUM(C.VALOR_FRETE) FROM KOLVA_VEN.CONTAINER C WHERE C.ID_INVOICE = I.ID_INVOICE)")
        << QStringLiteral("  END, 0) AS VALOR_FRETE,")
        // The invoice's value is the enterprise database's own definition,
        // the one its finance balances use too.
        << QStringLiteral("  COALESCE(KOLVA_VEN_PKG_INVOICE_VALOR_INVOICE(I.ID_INVOICE), 0) AS VALOR_MOEDA_VENDA,")
        << QStringLiteral("  COALESCE((SELECT SUM(NS.VALOR_TOTAL) FROM KOLVA_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO IN")
        << QStringLiteral("     (SELECT C.SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER C WHERE C.ID_INVOICE = I.ID_INVOICE)), 0)")
        << QStringLiteral("     AS VALOR_MOEDA_NACIONAL,")
        << QStringLiteral("  CT.DESCRICAO AS COMPANHIA_TRANSPORTE, PO.DESCRICAO AS DESC_PORTO_ORIGEM,")
        << QStringLiteral("  PD.DESCRICAO AS DESC_PORTO_DESTINO,")
        << QStringLiteral("  CASE I.MODO_TRANSPORTE WHEN 'M' THEN 'Marítimo' WHEN 'A' THEN 'Aéreo' WHEN 'R' THEN 'Rodoviário' END")
        << QStringLiteral("     AS DESC_MODO_TRANSPORTE,")
        << QStringLiteral("  DES.RAZAO_SOCIAL AS RAZAO_SOCIAL_DESPACHANTE, EMP.RAZAO_SOCIAL AS DESC_EMPRESA_FATURAMENTO,")
        << QStringLiteral("  SI.DESCRICAO AS DESCRICAO_SITUACAO, AG.RAZAO_SOCIAL AS RAZAO_SOCIAL")
        << QStringLiteral("FROM KOLVA_VEN.INVOICE I")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.COMPANHIA_TRANSPORTE CT ON CT.ID_COMPANHIA_TRANSPORTE = I.ID_COMPANHIA_TRANSPORTE")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = I.PORTO_ORIGEM")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PORTO PD ON PD.SEQUENCIAL_PORTO = I.PORTO_DESTINO")
        << QStringLiteral("LEFT JOIN KOLVA_MAT.FORNECEDOR DES ON DES.CODIGO_FORNECEDOR = I.CODIGO_DESPACHANTE")
        << QStringLiteral("LEFT JOIN KOLVA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = I.CODIGO_EMPRESA_FATURAMENTO")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.SITUACAO_INVOICE SI ON SI.ID_SITUACAO_INVOICE = I.ID_SITUACAO_INVOICE")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.REPRESENTANTE AG ON AG.CODIGO_REPRESENTANTE = I.CODIGO_AGENTE")
        << QStringLiteral("WHERE I.ID_ORDEM_VENDA = :id_ordem_venda AND (:id_invoice IS NULL OR I.ID_INVOICE = :id_invoice)")
        << QStringLiteral("ORDER BY I.ID_INVOICE");
    // A null id lists all the order's invoices; setting one narrows the result to that invoice.
    // The null is given a type because the parameter has no value to take it from.
    invoice.paramByName(QStringLiteral("id_invoice")).setNull(db::FieldType::Int32);
    invoice.paramByName(QStringLiteral("utiliza_valor_base_fob")).setAsInteger(0);
    // The query joins several tables, so the table to write and its key are named explicitly.
    invoice.setUpdateTableName(QStringLiteral("KOLVA_VEN.INVOICE"));
    invoice.setKeyFields({QStringLiteral("ID_INVOICE")});
    // The two settings work together: changes go through the update cache, yet each post is
    // applied at once instead of waiting for a separate apply.
    invoice.setCachedUpdates(true);
    invoice.setApplyOnPost(true);
    // Formats are set after each opening, when the fields exist. The exchange rate gets four
    // decimals, the amounts two.
    invoice.afterOpen = [](db::DataSet &d) {
        for (const char *c : {"VALOR_FRETE", "VALOR_MOEDA_VENDA", "VALOR_MOEDA_NACIONAL", "PERCENTUAL_COMISSAO",
                              "VALOR_PREVISTO"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00"));
        d.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).setDisplayFormat(QStringLiteral(",0.0000"));
    };
}

// Raises the head company's counter and returns it with the optional suffix. A counter at 41 with
// suffix "EX" gives "42/EX"; without a suffix it gives "42". A number that is discarded later
// leaves a gap, since nothing here lowers the counter.
QString proximoNumeroInvoice(db::Session &s, int empresaMatriz)
{
    db::Params matriz;
    matriz.add(QStringLiteral("matriz")).setAsInteger(empresaMatriz);
    // Repeats while the number is already on an invoice, for instance one typed by hand: if
    // "42/EX" exists, the next round tries "43/EX".
    for (;;) {
        // Increment and read in one statement: no other session can read the
        // same value in between.
        auto st = s.prepare(QStringLiteral(
            "/*PRG# 7313*/ UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO "
            "SET ULTIMO_NUMERO_INVOICE = COALESCE(ULTIMO_NUMERO_INVOICE, 0) + 1 "
            "WHERE CODIGO_EMPRESA = :matriz RETURNING ULTIMO_NUMERO_INVOICE, SUFIXO_NUMERACAO_INVOICE"));
        matriz.bindAll(*st);
        // No returned row means that the head company has no parameter row to count in, so trying
        // again would not help.
        if (!st->step()) {
            ui::showError(QStringLiteral("A empresa matriz %1 não possui parâmetros de exportação: não é possível "
                                         "numerar a invoice.")
                              .arg(empresaMatriz));
            throw rtl::SilentAbort();
        }
        const qint64 contador = st->columnInteger(0);
        const QString sufixo = st->columnText(1).trimmed();
        // Steps the statement to its end so that the UPDATE is complete before the next query
        // runs.
        while (st->step()) {
        }
        const QString numero = QString::number(contador) + (sufixo.isEmpty() ? QString() : QStringLiteral("/") + sufixo);
        db::Params p;
        p.add(QStringLiteral("numero")).setAsString(numero);
        // The search covers all invoices, not only those of this order or company. A null result
        // means that the number is free.
        if (s.scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.INVOICE WHERE NUMERO_INVOICE = :numero LIMIT 1"), p).isNull())
            return numero;
    }
}

// Returns zeros for an invoice without containers, since the sums are coalesced.
TotaisContainers totaisDasContainers(db::Session &s, const QVariant &idInvoice, bool baseFob)
{
    // Per container: its freight, its note's total and its lines' sums; then
    // summed over the invoice.
    db::Params p;
    p.add(QStringLiteral("id_invoice")).setValue(idInvoice);
    // Lines are summed in subqueries, one result per container. Joining them directly would repeat
    // the container's freight for each line: a freight of 100 with three lines would count as 300.
    auto st = s.prepare(QStringLiteral(
        "/*PRG# 7313*/ SELECT COALESCE(SUM(VALOR_LINHAS), 0), COALESCE(SUM(VALOR_NF), 0),"
        "  COALESCE(SUM(FRETE_LINHAS), 0), COALESCE(SUM(FRETE_CONTAINER), 0) FROM ("
        "  SELECT C.ID_CONTAINER, COALESCE(C.VALOR_FRETE, 0) AS FRETE_CONTAINER,"
        "    (SELECT COALESCE(SUM(NS.VALOR_TOTAL), 0) FROM KOLVA_MAT.NOTA_SAIDA NS"
        "      WHERE NS.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO) AS VALOR_NF,"
        "    (SELECT SUM(CP.QUANTIDADE * CP.VALOR) FROM KOLVA_VEN.CONTAINER_PRODUTO CP"
        "      WHERE CP.ID_CONTAINER = C.ID_CONTAINER) AS VALOR_LINHAS,"
        "    (SELECT SUM(CP.QUANTIDADE * CP.VALOR_FRETE) FROM KOLVA_VEN.CONTAINER_PRODUTO CP"
        "      WHERE CP.ID_CONTAINER = C.ID_CONTAINER) AS FRETE_LINHAS"
        "  FROM KOLVA_VEN.CONTAINER C WHERE C.ID_INVOICE = :id_invoice) CONTAINERS"));
    p.bindAll(*st);
    TotaisContainers t;
    if (st->step()) {
        t.valorTotal = st->columnDouble(0);
        t.valorTotalNf = st->columnDouble(1);
        // The columns arrive in the order lines' value, notes, lines' freight, containers'
        // freight; with the FOB base the freight comes from the lines, otherwise from the
        // containers.
        t.valorFrete = baseFob ? st->columnDouble(2) : st->columnDouble(3);
        while (st->step()) {
        }
    }
    return t;
}

// Lets the database do the arithmetic from four parameters. With an invoice of 1000, advances of
// 200, commission of 5 percent and applications of 300, the net is 800, the commission 40, the
// total 760 and the balance 460.
void preparaTotalInvoice(db::Query &total)
{
    total.sql() << QStringLiteral("SELECT COALESCE(:valor_adiantamento, 0) AS VALOR_ADIANTAMENTO,")
                << QStringLiteral("  COALESCE(:valor_invoice - :valor_adiantamento, 0) AS VALOR_LIQUIDO,")
                << QStringLiteral("  COALESCE((:valor_invoice - :valor_adiantamento) * (:percentual_comissao / 100.0), 0) "
                                  "AS VALOR_COMISSAO,")
                << QStringLiteral("  COALESCE((:valor_invoice - :valor_adiantamento) - (:valor_invoice - :valor_adiantamento)"
                                  " * (:percentual_comissao / 100.0), 0) AS VALOR_TOTAL,")
                << QStringLiteral("  COALESCE((:valor_invoice - :valor_adiantamento) - (:valor_invoice - :valor_adiantamento)"
                                  " * (:percentual_comissao / 100.0) - :valor_aplicacao, 0) AS VALOR_SALDO");
    // A null parameter turns every expression that uses it into 0. With only valor_aplicacao null,
    // the balance shows 0 while the total is still computed, so callers should pass 0 when there
    // are no applications.
    for (const char *p : {"valor_adiantamento", "valor_invoice", "percentual_comissao", "valor_aplicacao"})
        total.paramByName(QLatin1String(p)).setNull(db::FieldType::Float);
    total.afterOpen = [](db::DataSet &d) {
        for (const char *c : {"VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_COMISSAO", "VALOR_TOTAL", "VALOR_SALDO"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00"));
    };
}

// A closed or empty query gives back a default TotaisInvoice instead of reading fields that have
// no row.
TotaisInvoice leTotais(const db::Query &total)
{
    TotaisInvoice t;
    if (!total.active() || total.isEmpty())
        return t;
    auto v = [&](const char *c) { return total.fieldByName(QLatin1String(c)).asFloat(); };
    t.adiantamento = v("VALOR_ADIANTAMENTO");
    t.liquido = v("VALOR_LIQUIDO");
    t.comissao = v("VALOR_COMISSAO");
    t.total = v("VALOR_TOTAL");
    t.saldo = v("VALOR_SALDO");
    return t;
}

// ---- the dataset's steps -------------------------------------------------------

RegrasInvoice::RegrasInvoice(db::Query &invoice, ContextoInvoices contexto)
    : m_invoice(invoice), m_ctx(std::move(contexto))
{
    // Each assignment replaces whatever handler the dataset had for that event, so these five
    // events belong to this object while it lives.
    m_invoice.beforeInsert = [this](db::DataSet &) { antesDeInserir(); };
    m_invoice.afterInsert = [this](db::DataSet &) { novaInvoice(); };
    m_invoice.beforePost = [this](db::DataSet &) { antesDeGravar(); };
    m_invoice.beforeEdit = [this](db::DataSet &) { antesDeEditar(); };
    m_invoice.afterEdit = [this](db::DataSet &) { depoisDeEditar(); };
}

// The handlers capture this object; left on the dataset, they would be called on a destroyed
// object at the next insert, edit or post.
RegrasInvoice::~RegrasInvoice()
{
    m_invoice.beforeInsert = nullptr;
    m_invoice.afterInsert = nullptr;
    m_invoice.beforePost = nullptr;
    m_invoice.beforeEdit = nullptr;
    m_invoice.afterEdit = nullptr;
}

// Reads from the order's row, whereas campo below reads from the invoice's; many column names
// exist in both, so the choice of helper matters.
db::Field &RegrasInvoice::ordem(const char *campo) const
{
    return m_ctx.ordem->fieldByName(QLatin1String(campo));
}

db::Field &RegrasInvoice::campo(const char *nome) const
{
    return m_invoice.fieldByName(QLatin1String(nome));
}

// Runs before the new row exists, so throwing here leaves the list without a half-made invoice.
void RegrasInvoice::antesDeInserir()
{
    // The first invoice of an order being edited needs the stored order.
    if (emEdicao(*m_ctx.ordem) && !m_ctx.ordemTemInvoice())
        m_ctx.gravaOrdem();
    // The importer is required first; the screen is taken to that field before the insert is
    // abandoned.
    if (ordem("CODIGO_CLIENTE").isNull()) {
        ui::showInformation(QStringLiteral("É necessário informar o importador!"));
        m_ctx.mostraImportador();
        throw rtl::SilentAbort();
    }
}

// Fills the new row in layers: values from the order, fixed defaults, then the last invoice or the
// proforma. The later layers overwrite the earlier ones, so the order of the steps matters.
void RegrasInvoice::novaInvoice()
{
    db::Session &s = m_ctx.sessao();
    campo("PERCENTUAL_COMISSAO").setValue(ordem("PERCENTUAL_COMISSAO").value());
    campo("TIPO_COMISSAO").setValue(ordem("TIPO_COMISSAO").value());
    campo("DADOS_BANCO_COMISSAO").setValue(ordem("DADOS_BANCO").value());
    // The id is drawn now, not at the post, so the row has its key from the start.
    campo("ID_INVOICE").setValue(qlonglong(core::ProximoSequencial(s, QStringLiteral("kolva_ven.sq_invoice"))));
    campo("ID_ORDEM_VENDA").setValue(ordem("ID_ORDEM_VENDA").value());
    // These start at zero instead of null, so the product computed in antesDeGravar has numbers to
    // work with.
    for (const char *c : {"VALOR_TAXA_CAMBIO", "VALOR_MOEDA_VENDA", "VALOR_MOEDA_NACIONAL", "VALOR_FRETE"})
        campo(c).setValue(0.0);
    campo("TIPO_DECLARACAO_EXP").setAsInteger(0);
    // The order's reference serves as the number under manual numbering; with automatic numbering
    // it is cleared further down.
    campo("NUMERO_INVOICE").setValue(ordem("NUMERO_REFERENCIA_FRIGORIFICO").value());
    // Sea transport is only the starting value. Code and description are set together because
    // antesDeGravar derives the code from the description.
    campo("MODO_TRANSPORTE").setAsString(QStringLiteral("M"));
    campo("DESC_MODO_TRANSPORTE").setAsString(QStringLiteral("Marítimo"));
    campo("CODIGO_EMPRESA_FATURAMENTO").setValue(ordem("CODIGO_EMPRESA").value());
    campo("DESC_EMPRESA_FATURAMENTO").setValue(m_ctx.empresa("DESC_EMPRESA_FATURAMENTO"));
    // Both dispatcher fields are left untouched when the order names none.
    if (!ordem("CODIGO_DESPACHANTE").isNull()) {
        campo("CODIGO_DESPACHANTE").setValue(ordem("CODIGO_DESPACHANTE").value());
        campo("RAZAO_SOCIAL_DESPACHANTE").setValue(ordem("RAZAO_SOCIAL_DESPACHANTE").value());
    }
    // Must follow the defaults above, because it replaces the transport mode when an earlier
    // invoice exists.
    copiaUltimaInvoice();
    const bool automatico = m_ctx.parametro("NUMERACAO_AUTOMATICA_INVOICE") == 1;
    if (automatico)
        campo("NUMERO_INVOICE").clear(); // given at the first post
    // With automatic numbering the field is locked, since the number comes from the counter;
    // otherwise it is opened for typing.
    m_ctx.numeroSomenteLeitura(automatico);
    // A new invoice has no invoiced container: the lock of the invoice edited before does not stay.
    if (m_ctx.empresaFaturamentoBloqueada)
        m_ctx.empresaFaturamentoBloqueada(false);
}

// Takes transport, ports and bank data from the order's latest stored invoice. The row being
// inserted is not stored yet, so it cannot be found as its own model. The carrier and both ports
// are inner joins: if the latest invoice lacks one of them, the query returns nothing and the
// proforma is used instead, not an older invoice.
void RegrasInvoice::copiaUltimaInvoice()
{
    db::Session &s = m_ctx.sessao();
    db::Query ultima;
    ultima.setSession(m_ctx.ordem->session());
    ultima.sql() << QStringLiteral("/*PRG# 7313*/ SELECT I.MODO_TRANSPORTE, I.ID_COMPANHIA_TRANSPORTE, I.PORTO_ORIGEM,")
                 << QStringLiteral("  I.PORTO_DESTINO, I.DADOS_BANCO, I.BANCO_CO_RESPONSAVEL,")
                 << QStringLiteral("  CASE I.MODO_TRANSPORTE WHEN 'M' THEN 'Marítimo' WHEN 'A' THEN 'Aéreo' "
                                   "WHEN 'R' THEN 'Rodoviário' END AS DESC_MODO_TRANSPORTE,")
                 << QStringLiteral("  CT.DESCRICAO AS COMPANHIA_TRANSPORTE, PO.DESCRICAO AS DESC_PORTO_ORIGEM,")
                 << QStringLiteral("  PD.DESCRICAO AS DESC_PORTO_DESTINO")
                 << QStringLiteral("FROM KOLVA_VEN.INVOICE I")
                 << QStringLiteral("JOIN KOLVA_VEN.COMPANHIA_TRANSPORTE CT ON CT.ID_COMPANHIA_TRANSPORTE = I.ID_COMPANHIA_TRANSPORTE")
                 << QStringLiteral("JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = I.PORTO_ORIGEM")
                 << QStringLiteral("JOIN KOLVA_VEN.PORTO PD ON PD.SEQUENCIAL_PORTO = I.PORTO_DESTINO")
                 << QStringLiteral("WHERE I.ID_INVOICE = (SELECT MAX(X.ID_INVOICE) FROM KOLVA_VEN.INVOICE X "
                                   "WHERE X.ID_ORDEM_VENDA = :id_ordem_venda)");
    ultima.paramByName(QStringLiteral("id_ordem_venda")).setValue(ordem("ID_ORDEM_VENDA").value());
    ultima.open();
    // The copy includes nulls, so a bank field that is empty on the earlier invoice is empty here
    // too. The descriptions go along with their codes.
    if (!ultima.isEmpty()) {
        for (const char *c : {"MODO_TRANSPORTE", "ID_COMPANHIA_TRANSPORTE", "PORTO_ORIGEM", "PORTO_DESTINO",
                              "DADOS_BANCO", "BANCO_CO_RESPONSAVEL", "DESC_MODO_TRANSPORTE", "COMPANHIA_TRANSPORTE",
                              "DESC_PORTO_ORIGEM", "DESC_PORTO_DESTINO"})
            campo(c).setValue(ultima.fieldByName(QLatin1String(c)).value());
        return;
    }
    // Otherwise the ports of the order's proforma.
    if (ordem("NUMERO_PROFORMA").asString().trimmed().isEmpty())
        return;
    // Of the proformas with this number and company, the one with the highest id wins; a null
    // status counts as "V".
    db::Params p;
    p.add(QStringLiteral("numero")).setValue(ordem("NUMERO_PROFORMA").value());
    p.add(QStringLiteral("empresa")).setValue(ordem("CODIGO_EMPRESA").value());
    auto st = s.prepare(QStringLiteral(
        "SELECT PF.PORTO_ORIGEM, PF.PORTO_DESTINO, PO.DESCRICAO, PD.DESCRICAO FROM KOLVA_VEN.PROFORMA PF "
        "LEFT JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = PF.PORTO_ORIGEM "
        "LEFT JOIN KOLVA_VEN.PORTO PD ON PD.SEQUENCIAL_PORTO = PF.PORTO_DESTINO "
        "WHERE PF.NUMERO_PROFORMA = :numero AND PF.CODIGO_EMPRESA = :empresa AND COALESCE(PF.SITUACAO, 'V') = 'V' "
        "ORDER BY PF.ID_PROFORMA DESC LIMIT 1"));
    p.bindAll(*st);
    // Without a matching proforma the ports keep what they had.
    if (!st->step())
        return;
    // Keeps null as null and integers as integers; reading everything as text would turn an absent
    // port into an empty string.
    auto valor = [&](int c) -> QVariant {
        switch (st->columnKind(c)) {
        case db::backend::ValueKind::Null: return QVariant();
        case db::backend::ValueKind::Integer: return qlonglong(st->columnInteger(c));
        default: return st->columnText(c);
        }
    };
    // Ports and their descriptions are set as pairs, so the screen can show the names without
    // another lookup.
    campo("PORTO_ORIGEM").setValue(valor(0));
    campo("PORTO_DESTINO").setValue(valor(1));
    campo("DESC_PORTO_ORIGEM").setValue(valor(2));
    campo("DESC_PORTO_DESTINO").setValue(valor(3));
    // Only one row was read, so the statement is reset to release it.
    st->reset();
}

// The last stop before an invoice is written, for both inserts and edits. Checks that can refuse
// come before the step that uses up a number.
void RegrasInvoice::antesDeGravar()
{
    // A display value only: the column is not written.
    campo("VALOR_MOEDA_NACIONAL").setValue(campo("VALOR_TAXA_CAMBIO").asFloat() * campo("VALOR_MOEDA_VENDA").asFloat());
    // The description chosen on the screen decides the code. A text other than these three leaves
    // the code as it was.
    const QString modo = campo("DESC_MODO_TRANSPORTE").asString();
    if (modo == QStringLiteral("Marítimo"))
        campo("MODO_TRANSPORTE").setAsString(QStringLiteral("M"));
    else if (modo == QStringLiteral("Aéreo"))
        campo("MODO_TRANSPORTE").setAsString(QStringLiteral("A"));
    else if (modo == QStringLiteral("Rodoviário"))
        campo("MODO_TRANSPORTE").setAsString(QStringLiteral("R"));

    // Only an edited invoice has earlier commission data to compare with; a new one skips this.
    if (m_invoice.state() == db::DataSetState::Edit)
        verificaComissao();
    // The agent is checked before the dispatcher, so if both are inactive the user sees the
    // agent's message first.
    db::Session &s = m_ctx.sessao();
    exigeEntidadeAtiva(s, campo("CODIGO_AGENTE"), "kolva_fin.representante", "codigo_representante", kMensagemComag);
    exigeEntidadeAtiva(s, campo("CODIGO_DESPACHANTE"), "kolva_mat.fornecedor", "codigo_fornecedor",
                       kMensagemDespachante);
    // The number last: a refusal above takes none.
    if (m_invoice.state() == db::DataSetState::Insert && m_ctx.parametro("NUMERACAO_AUTOMATICA_INVOICE") == 1)
        campo("NUMERO_INVOICE").setAsString(proximoNumeroInvoice(s, m_ctx.empresaMatriz()));
}

// Asks about the commission when an edit changes data it depends on and the invoice already has an
// invoiced container. Returning normally lets the post go on; throwing stops it.
void RegrasInvoice::verificaComissao()
{
    bool mudou = false;
    for (const char *c : {"ID_INVOICE", "PERCENTUAL_COMISSAO", "TIPO_COMISSAO", "CODIGO_AGENTE"}) {
        const db::Field &f = campo(c);
        const QVariant antes = f.oldValue(), agora = f.value();
        // The null states are compared first, so going from no agent to an agent counts as a
        // change even where the texts could look alike. Two nulls count as equal.
        if (antes.isNull() != agora.isNull() || (!agora.isNull() && antes.toString() != agora.toString()))
            mudou = true;
    }
    if (!mudou)
        return;
    // Q_VerificaPedFaturado: an invoiced container, commission on both the
    // order and the invoice, the order of the company.
    db::Params p;
    // The queries of this rule read stored rows, so the commission type tested there is the one
    // before this edit.
    p.add(QStringLiteral("id_invoice")).setValue(campo("ID_INVOICE").value());
    p.add(QStringLiteral("codigo_empresa")).setValue(ordem("CODIGO_EMPRESA").value());
    // The result serves only as a yes or no: null means that no case applies and the post proceeds
    // without a question.
    const QVariant faturado = m_ctx.sessao().scalar(
        QStringLiteral("/*PRG# 7313*/ SELECT O.ID_ORDEM_VENDA FROM KOLVA_VEN.INVOICE I "
                       "JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA "
                       "JOIN KOLVA_VEN.CONTAINER C ON C.ID_INVOICE = I.ID_INVOICE AND C.SITUACAO = 'F' "
                       "LEFT JOIN KOLVA_FIN.HISTORICO_CALCULO_COMISSAO H ON H.CODIGO_REPRESENTANTE = O.CODIGO_AGENTE "
                       "AND H.ID_ORDEM_VENDA = O.ID_ORDEM_VENDA "
                       "WHERE I.ID_INVOICE = :id_invoice AND COALESCE(O.TIPO_COMISSAO, ' ') <> 'S' "
                       "AND COALESCE(I.TIPO_COMISSAO, ' ') <> 'S' AND O.CODIGO_EMPRESA = :codigo_empresa "
                       "ORDER BY H.DATA_CALCULO DESC LIMIT 1"),
        p);
    if (faturado.isNull())
        return;
    // Yes lets the post continue. Any other answer shows the cancellation notice and undoes the
    // edit.
    if (ui::ask(QStringLiteral("Deseja calcular comissão?")) == ui::Result::Yes)
        return;
    ui::interaction().message(ui::MessageKind::Confirmation, QString(), QStringLiteral("Operação cancelada pelo Usuário"),
                              ui::Buttons::Ok);
    // The cancel discards the edited values first; the exception then keeps the interrupted post
    // from going on.
    m_invoice.cancel();
    throw rtl::SilentAbort();
}

// Keeps the three amounts in members until the row is in edit, where depoisDeEditar can write
// them. The grid's recalculated figure is preferred; where it has none, the dataset's own value is
// kept. If containers raised the sale value from 1000 to 1200 after the query was opened, the edit
// starts from 1200.
void RegrasInvoice::antesDeEditar()
{
    auto daGrade = [this](const char *c) {
        const QVariant v = m_ctx.valorNaGrade(QLatin1String(c));
        return v.isNull() ? campo(c).value() : v;
    };
    ValorMoedaVenda = daGrade("VALOR_MOEDA_VENDA");
    ValorMoedaNacional = daGrade("VALOR_MOEDA_NACIONAL");
    ValorFrete = daGrade("VALOR_FRETE");
}

// Writes back the amounts kept by antesDeEditar, so the editor opens with the same figures that
// the grid showed.
void RegrasInvoice::depoisDeEditar()
{
    campo("VALOR_MOEDA_VENDA").setValue(ValorMoedaVenda);
    campo("VALOR_MOEDA_NACIONAL").setValue(ValorMoedaNacional);
    campo("VALOR_FRETE").setValue(ValorFrete);
    // A container whose sales order is invoiced fixes the billing company.
    db::Params p;
    p.add(QStringLiteral("id_invoice")).setValue(campo("ID_INVOICE").value());
    // One container with a sales order in status "F" is enough; the query only asks whether such a
    // row exists.
    const bool faturado = !m_ctx.sessao()
                               .scalar(QStringLiteral("/*PRG# 7313*/ SELECT 1 FROM KOLVA_VEN.CONTAINER C "
                                                      "JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO "
                                                      "WHERE C.ID_INVOICE = :id_invoice AND P.SITUACAO = 'F' LIMIT 1"),
                                       p)
                               .isNull();
    m_ctx.empresaFaturamentoBloqueada(faturado);
}

} // namespace kolva::exportorders
