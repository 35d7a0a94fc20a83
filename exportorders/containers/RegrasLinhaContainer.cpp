/*
 * Applies the rules of a container's product lines around the events of their dataset: defaults
 * for a new line, an ordered series of checks before posting, freight and invoice recalculation
 * after it, and a refusal before deletion. The functions keep no state of their own; they work on
 * the dataset passed in and reach the session, the current container and the parameters through
 * the callbacks of the context. A failed check shows its message and throws, so control does not
 * return to the rule that follows. One further routine works on stored rows directly, without the
 * line dataset, to give keys to lines that lack them.
 */
#include "exportorders/containers/RegrasLinhaContainer.h"

#include "core/Kolva.h"
#include "exportorders/editor/ParametrosSql.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

#include <QHash>
#include <cmath>

namespace kolva::exportorders {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// Returns a reference, so an assignment through it changes the current record of the dataset
// itself.
db::Field &f(db::DataSet &d, const char *nome)
{
    return d.fieldByName(QLatin1String(nome));
}

bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// The message is already on screen when the exception leaves, hence a SilentAbort that carries no
// text. Being noreturn, a call to it ends the rule without a return statement after it.
[[noreturn]] void aviso(const QString &texto, const QString &titulo = kAdvertencia)
{
    ui::showWarning(texto, titulo);
    throw rtl::SilentAbort();
}

// Prices are compared as doubles with a tolerance: 1.25 and 1.2500004 count as equal, 1.25 and
// 1.250002 do not. A null converts to 0 and would equal a price of 0, so the caller discards null
// stored prices first.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    return std::fabs(a.toDouble() - b.toDouble()) < 0.000001;
}

} // namespace

// With company 1 at sequence 1 and company 2 at sequence 2, company 2 gets 2 again and company 3
// gets 3. The number is read and not reserved, so rule 10 of antesDeGravarLinha still has to look
// for a clash before the line is written.
int sugereSequenciaEmpresa(db::Session &s, const QVariant &idContainer, const QVariant &empresa)
{
    // Both queries read the table and not the dataset, so a line typed but not yet written has no
    // influence on the suggestion.
    const QVariant propria = valorSql(s,
                                      QStringLiteral("/*PRG #7312*/ SELECT DISTINCT SEQUENCIA_EMBARQUE FROM KOLVA_VEN.CONTAINER_PRODUTO "
                                                     "WHERE ID_CONTAINER = :1 AND CODIGO_EMPRESA = :2 ORDER BY SEQUENCIA_EMBARQUE"),
                                      {idContainer, empresa});
    if (!propria.isNull())
        return propria.toInt();
    // The inner COALESCE counts a line without a sequence as 0; the outer one turns the null
    // maximum of a container without lines into 0, which makes the first suggestion 1.
    return valorSql(s, QStringLiteral("SELECT COALESCE(MAX(COALESCE(SEQUENCIA_EMBARQUE, 0)), 0) + 1 "
                                      "FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :1"),
                    {idContainer})
        .toInt();
}

// Fallback values go in first and are then overwritten by what the parameters and the invoice
// supply, so the order of the assignments matters. The key is drawn from the sequence right away,
// and a line that is abandoned leaves a gap in the numbering.
void novaLinha(db::DataSet &l, const ContextoLinha &ctx)
{
    db::Session &s = ctx.sessao();
    f(l, "ID_CONTAINER_PRODUTO").setAsFloat(core::ProximoSequencial(s, QStringLiteral("KOLVA_VEN.SQ_CONTAINER_PRODUTO")));
    f(l, "ID_CONTAINER").setValue(ctx.idContainer());
    f(l, "ID_ORDEM_VENDA").setValue(ctx.idOrdem());
    f(l, "ID_INVOICE").setValue(ctx.idInvoice());
    // Zero is the starting value of these fields; DESATIVAR_CONTRATO is replaced below when the
    // order's company has a non-null setting.
    for (const char *z : {"QUANTIDADE", "VALOR", "VALOR_DESCONTO_TRANSFERENCIA", "DESATIVAR_CONTRATO",
                          "DESATIVAR_TOLERANCIA_EXPEDICAO"})
        f(l, z).setAsInteger(0);
    // Code and label have to agree from the start, because antesDeGravarLinha derives the code
    // again from the label.
    f(l, "TIPO_UNIDADE").setAsString(QStringLiteral("P"));
    f(l, "DESCRICAO_TIPO_UNIDADE").setAsString(QStringLiteral("Peso"));
    const QVariant desativar = valorSql(
        s, QStringLiteral("SELECT DESATIVAR_CONTRATO FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :1"),
        {ctx.empresaOrdem()});
    if (!desativar.isNull())
        f(l, "DESATIVAR_CONTRATO").setValue(desativar);
    // This is a provisional value: when the inserted line is posted, rule 9 of antesDeGravarLinha
    // replaces it with the setting of the chosen product.
    f(l, "PERMITE_CARREGAR_PRODUCAO_DIA")
        .setAsInteger(core::BuscaConfiguracao(s, QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_J")
                          ? 1
                          : 0);
    // The proposed company is the one that bills the container's invoice. Without one, company and
    // sequence stay as they were, and posting is refused until a registered company is given.
    const QVariant empresa = valorSql(
        s, QStringLiteral("SELECT I.CODIGO_EMPRESA_FATURAMENTO FROM KOLVA_VEN.INVOICE I JOIN KOLVA_VEN.CONTAINER C "
                          "ON C.ID_INVOICE = I.ID_INVOICE WHERE C.ID_CONTAINER = :1"),
        {ctx.idContainer()});
    if (!empresa.isNull()) {
        f(l, "CODIGO_EMPRESA").setValue(empresa);
        f(l, "SEQUENCIA_EMBARQUE").setAsInteger(sugereSequenciaEmpresa(s, ctx.idContainer(), empresa));
    }
    f(l, "LOCAL_EXPEDICAO").setAsString(QStringLiteral("L"));
}

// An edit that keeps the company keeps its sequence, while an inserted line takes the suggestion
// even over a number already typed. The company is compared as text with the value the record had
// before the edit. Posting calls this just for transfer type I.
void setaSequenciaEmbarque(db::DataSet &l, const ContextoLinha &ctx)
{
    const bool inserindo = l.state() == db::DataSetState::Insert;
    const bool outraEmpresa = l.state() == db::DataSetState::Edit
                              && f(l, "CODIGO_EMPRESA").oldValue().toString() != f(l, "CODIGO_EMPRESA").asString();
    if (inserindo || outraEmpresa)
        f(l, "SEQUENCIA_EMBARQUE")
            .setAsInteger(sugereSequenciaEmpresa(ctx.sessao(), f(l, "ID_CONTAINER").value(), f(l, "CODIGO_EMPRESA").value()));
}

// With QUANTIDADE 100, VALOR 2.5, a discount of 0.5, a FOB price of 2 and nothing loaded, the
// totals are 250 for the sale, 200 after the discount, 200 for FOB and 150 for FOB after the
// discount. With type P and PESO_EXPEDIDO 80 the base becomes 80 and the sale total 200. When
// baseFob is false both FOB totals are set to 0.
void calculaTotalProduto(db::DataSet &l, bool baseFob)
{
    // Leaves a line that is merely being shown untouched, so callers need not test the state
    // first.
    if (!emEdicao(l))
        return;
    // A stored zero is not a null: with type P and PESO_EXPEDIDO 0 the base is 0 and QUANTIDADE is
    // no longer considered.
    const bool semEstufado = f(l, "QUANTIDADE_EXPEDIDO").isNull() && f(l, "PESO_EXPEDIDO").isNull();
    const double base = semEstufado                                           ? f(l, "QUANTIDADE").asFloat()
                        : f(l, "TIPO_UNIDADE").asString() == QLatin1String("P") ? f(l, "PESO_EXPEDIDO").asFloat()
                                                                              : f(l, "QUANTIDADE_EXPEDIDO").asFloat();
    const double valor = f(l, "VALOR").asFloat(), fob = f(l, "VALOR_UNITARIO_FOB").asFloat();
    const double desconto = f(l, "VALOR_DESCONTO_TRANSFERENCIA").asFloat();
    f(l, "VALOR_TOTAL").setAsFloat(base * valor);
    f(l, "VALOR_TOTAL_TRANSFERENCIA").setAsFloat((valor - desconto) * base);
    f(l, "VALOR_TOTAL_FOB").setAsFloat(baseFob ? base * fob : 0);
    f(l, "VALOR_TOTAL_FOB_TRANSFERENCIA").setAsFloat(baseFob ? (fob - desconto) * base : 0);
}

// A product may appear in several items of the order at different prices, and one match is enough:
// items at 10.5 and 11 accept 11 and refuse 10.75. A field name other than valor_unitario_fob, in
// whatever case, selects the unit price.
bool verificaValorCampoOVItem(db::Session &s, const QVariant &idOV, const QString &codProduto, const QString &campo,
                              const QVariant &valor)
{
    // The column is one of two names of this code, never the caller's text.
    const QString coluna = campo.compare(QLatin1String("valor_unitario_fob"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("I.VALOR_UNITARIO_FOB")
                               : QStringLiteral("I.VALOR_UNITARIO");
    db::Query q;
    // The empty deleter lets the query borrow the caller's session without owning it. The session
    // must outlive the query, and destroying the query must not delete it.
    q.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
    q.sql() << QStringLiteral("/*PRG #8209*/ SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P "
                              "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                              "WHERE I.ID_ORDEM_VENDA = :id AND P.CODIGO_PRODUTO = :codigo")
                   .arg(coluna);
    q.paramByName(QStringLiteral("id")).setValue(idOV);
    q.paramByName(QStringLiteral("codigo")).setValue(codProduto);
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (!q.field(0).isNull() && mesmoValor(q.field(0).value(), valor))
            return true;
    return false;
}

// The order carries meaning. The product key is resolved first because rules 7 and 9 search by it,
// and an unknown code is therefore caught by rule 7. The sequence is suggested before it is tested
// for null, and the clash test comes last so that it sees the final company and sequence. Values
// assigned before a refusal remain in the record being edited.
void antesDeGravarLinha(db::DataSet &l, const ContextoLinha &ctx)
{
    db::Session &s = ctx.sessao();
    // 1. The product's key from its code.
    f(l, "SEQUENCIAL_PRODUTO")
        .setValue(valorSql(s, QStringLiteral("SELECT SEQUENCIAL_PRODUTO FROM KOLVA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :1"),
                           {f(l, "CODIGO_PRODUTO").value()}));
    // 2. The sale total.
    const bool semEstufado = f(l, "QUANTIDADE_EXPEDIDO").isNull() && f(l, "PESO_EXPEDIDO").isNull();
    // The base is chosen exactly as in calculaTotalProduto. The two must change together, or
    // posting would store a sale total that differs from the one calculated during editing.
    const double base = semEstufado                                           ? f(l, "QUANTIDADE").asFloat()
                        : f(l, "TIPO_UNIDADE").asString() == QLatin1String("P") ? f(l, "PESO_EXPEDIDO").asFloat()
                                                                              : f(l, "QUANTIDADE_EXPEDIDO").asFloat();
    f(l, "VALOR_TOTAL").setAsFloat(base * f(l, "VALOR").asFloat());
    // 3. The unit type from its label.
    f(l, "TIPO_UNIDADE").setAsString(f(l, "DESCRICAO_TIPO_UNIDADE").asString() == QLatin1String("Peso") ? QStringLiteral("P")
                                                                                                       : QStringLiteral("U"));
    // 4. A company of the register.
    if (f(l, "CODIGO_EMPRESA").isNull()
        || valorSql(s, QStringLiteral("SELECT 1 FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1"), {f(l, "CODIGO_EMPRESA").value()})
               .isNull())
        aviso(QStringLiteral("Informe uma empresa válida !"));
    // 5. and 6. The embark sequence.
    if (ctx.parametroTexto("TIPO_TRANSFERENCIA") == QLatin1String("I"))
        setaSequenciaEmbarque(l, ctx);
    if (f(l, "SEQUENCIA_EMBARQUE").isNull())
        aviso(QStringLiteral("Informe uma sequência de produção válida !"));
    // 7. A product of the order.
    if (valorSql(s, QStringLiteral("SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = :1 AND SEQUENCIAL_PRODUTO = :2"),
                 {f(l, "ID_ORDEM_VENDA").value(), f(l, "SEQUENCIAL_PRODUTO").value()})
            .isNull()) {
        ui::showError(QStringLiteral("Produto inexistente nesta ordem de venda !"));
        throw rtl::SilentAbort();
    }
    // 8. Prices of the order's items unless the company lets them change.
    if (ctx.parametro("PERMITE_ALTERAR_VLR_CONTAINER") == 0) {
        // The two prices are tested one at a time, so each may match a different item of the same
        // product in the order.
        const QVariant idOV = f(l, "ID_ORDEM_VENDA").value();
        const QString codigo = f(l, "CODIGO_PRODUTO").asString();
        if (!verificaValorCampoOVItem(s, idOV, codigo, QStringLiteral("valor_unitario"), f(l, "VALOR").value()))
            aviso(QStringLiteral("Valor Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."));
        if (!verificaValorCampoOVItem(s, idOV, codigo, QStringLiteral("valor_unitario_fob"), f(l, "VALOR_UNITARIO_FOB").value()))
            aviso(QStringLiteral("Valor FOB Unitário de Venda digitado não pertence ao produto desta Ordem de Venda."));
    }
    // 9. A new line loads the day's production as its product allows.
    if (l.state() == db::DataSetState::Insert)
        f(l, "PERMITE_CARREGAR_PRODUCAO_DIA")
            .setValue(valorSql(s, QStringLiteral("SELECT COALESCE(PERMITE_CARREGAR_PRODUCAO_DIA, 0) FROM KOLVA_VEN.PRODUTO "
                                                 "WHERE SEQUENCIAL_PRODUTO = :1"),
                               {f(l, "SEQUENCIAL_PRODUTO").value()}));
    // 10. One embark sequence per company in a container.
    db::Query outra;
    outra.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
    // The comparison with another company lets lines of one company share a sequence. If company 1
    // uses sequence 2, a further line of company 1 may use 2 as well, while company 3 is refused.
    // The LEFT JOIN keeps the clash visible even when the other company has no register row to
    // supply its name.
    outra.sql() << QStringLiteral("SELECT CP.CODIGO_EMPRESA, E.RAZAO_SOCIAL FROM KOLVA_VEN.CONTAINER_PRODUTO CP "
                                  "LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CP.CODIGO_EMPRESA "
                                  "WHERE CP.ID_CONTAINER = :c AND CP.SEQUENCIA_EMBARQUE = :s AND CP.CODIGO_EMPRESA <> :e "
                                  "ORDER BY CP.CODIGO_EMPRESA");
    outra.paramByName(QStringLiteral("c")).setValue(f(l, "ID_CONTAINER").value());
    outra.paramByName(QStringLiteral("s")).setValue(f(l, "SEQUENCIA_EMBARQUE").value());
    outra.paramByName(QStringLiteral("e")).setValue(f(l, "CODIGO_EMPRESA").value());
    outra.open();
    if (!outra.isEmpty())
        aviso(QStringLiteral("A sequência %1 já foi informada para a empresa %2 - %3\nInforme uma seqência posterior ainda não usada!")
                  .arg(f(l, "SEQUENCIA_EMBARQUE").asString(), outra.field(0).asString(), outra.field(1).asString()));
}

// Both calls go through callbacks that default to doing nothing, so a context may leave them out.
// The other callbacks of the context have no default and must be set before the rules that call
// them run.
void depoisDeGravarLinha(db::DataSet &l, const ContextoLinha &ctx)
{
    ctx.rateiaFrete(f(l, "ID_CONTAINER_PRODUTO").value());
    ctx.recalculaTotalInvoice();
}

// The decision rests on the CRITERIOS text held by the dataset, not on a new query, so that text
// has to be kept current. The criteria form refreshes it when it closes. Letter case is ignored.
void antesDeExcluirLinha(db::DataSet &l)
{
    if (f(l, "CRITERIOS").asString().toUpper() == QLatin1String("SIM"))
        aviso(QStringLiteral("Existe \"critério de expedição\" lançado para esse Item!\n"
                             "Remova os critérios para poder excluir o Item."),
              QStringLiteral(".:: advertência ::."));
}

// The rows are read, deleted and inserted again within one atomic block, so an exception at any
// point undoes the deletion along with the rest. The counter lives outside the block because the
// block returns nothing; with no keyless line it stays 0.
int atribuiIdContainerProduto(db::Session &s, const QVariant &idContainer)
{
    int dadas = 0;
    s.atomically([&] {
        // Lines without a key cannot be told apart by any column: each is
        // read whole, removed and written back under a key of its own.
        db::Query semChave;
        semChave.setSession(std::shared_ptr<db::Session>(&s, [](db::Session *) {}));
        semChave.sql() << QStringLiteral("SELECT * FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :c "
                                         "AND ID_CONTAINER_PRODUTO IS NULL ORDER BY CODIGO_EMPRESA, SEQUENCIAL_PRODUTO");
        semChave.paramByName(QStringLiteral("c")).setValue(idContainer);
        semChave.open();
        const int total = semChave.recordCount();
        if (total == 0)
            return;
        // Upper case makes the three position lookups below independent of the case in which the
        // driver reports names. The INSERT is built from this same list, so whatever columns the
        // SELECT returns are carried over.
        QStringList colunas = semChave.fieldNames();
        for (QString &c : colunas)
            c = c.toUpper();
        // From the DELETE to the INSERTs this list is the sole copy of the rows inside the block,
        // so it has to be complete before anything is removed.
        std::vector<QVariantList> linhas;
        for (semChave.first(); !semChave.eof(); semChave.next()) {
            QVariantList v;
            for (int i = 0; i < colunas.size(); ++i)
                v << semChave.field(i).value();
            linhas.push_back(v);
        }
        db::Params p;
        p.add(QStringLiteral("c")).setValue(idContainer);
        const int64_t removidas = s.execute(QStringLiteral("DELETE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :c "
                                                           "AND ID_CONTAINER_PRODUTO IS NULL"),
                                            p);
        // A different count means the set of rows changed between reading and deleting. With 3
        // read and 2 deleted, writing back 3 would create a line that the DELETE never removed, so
        // the block is abandoned.
        if (removidas != total)
            throw db::DbError(QStringLiteral("Chave dos itens do container %1: %2 itens sem chave lidos, %3 regravados.")
                                  .arg(idContainer.toString()).arg(total).arg(removidas));
        QStringList marcas;
        // Markers are numbered by column position, so :v0 belongs to the first name of the list
        // and the values can be bound with the same index.
        for (int i = 0; i < colunas.size(); ++i)
            marcas << QStringLiteral(":v%1").arg(i);
        const QString insere = QStringLiteral("INSERT INTO KOLVA_VEN.CONTAINER_PRODUTO (%1) VALUES (%2)")
                                   .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        const int chave = int(colunas.indexOf(QStringLiteral("ID_CONTAINER_PRODUTO")));
        const int empresa = int(colunas.indexOf(QStringLiteral("CODIGO_EMPRESA")));
        const int produto = int(colunas.indexOf(QStringLiteral("SEQUENCIAL_PRODUTO")));
        for (QVariantList &v : linhas) {
            const QVariant nova = qint64(s.nextValue(QStringLiteral("KOLVA_VEN.SQ_CONTAINER_PRODUTO")));
            v[chave] = nova;
            db::Params pi;
            for (int i = 0; i < v.size(); ++i)
                pi.add(QStringLiteral("v%1").arg(i)).setValue(v.at(i));
            if (s.execute(insere, pi) != 1)
                throw db::DbError(QStringLiteral("Chave dos itens do container %1: item não regravado.").arg(idContainer.toString()));
            // The criteria of that company and product without a line key
            // take the first key given to such a line.
            db::Params pc;
            pc.add(QStringLiteral("k")).setValue(nova);
            pc.add(QStringLiteral("c")).setValue(idContainer);
            pc.add(QStringLiteral("e")).setValue(v.at(empresa));
            pc.add(QStringLiteral("p")).setValue(v.at(produto));
            // A second line of the same company and product finds no criteria left, since the
            // first has already filled their key. A line whose company or product is null matches
            // none, because an SQL comparison with null is not true.
            s.execute(QStringLiteral("UPDATE KOLVA_VEN.CRITERIO_EXPEDICAO_CONTAINER SET ID_CONTAINER_PRODUTO = :k "
                                     "WHERE ID_CONTAINER = :c AND ID_CONTAINER_PRODUTO IS NULL "
                                     "AND CODIGO_EMPRESA = :e AND SEQUENCIAL_PRODUTO = :p"),
                      pc);
            ++dadas;
        }
    });
    return dadas;
}

} // namespace kolva::exportorders
