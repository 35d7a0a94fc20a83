/*
 * Sets the defaults of a container row, checks it before it is written, runs the follow-up work
 * after the write, and works out what the screen allows for it. The checks act on the row in edit
 * and stop a post by showing a box and throwing SilentAbort, so the follow-up runs only for rows
 * that passed. The row state is a plain calculation from its input and touches neither data nor
 * screen. The freight step is shared with the line level, which passes a line's key where the
 * container passes 0.
 */
#include "exportorders/containers/RegrasContainer.h"

#include "core/Kolva.h"
#include "exportorders/editor/ParametrosSql.h"
#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

namespace kolva::exportorders {

namespace {

db::Field &f(db::DataSet &d, const char *nome)
{
    return d.fieldByName(QLatin1String(nome));
}

// Does not return: the throw ends the post, so the rules after a refused one are not reached.
[[noreturn]] void recusa(const QString &texto)
{
    ui::showError(texto);
    throw rtl::SilentAbort();
}

// Text made only of spaces counts as empty, so a required field cannot be passed with blanks.
bool vazio(db::DataSet &d, const char *nome)
{
    return f(d, nome).isNull() || f(d, nome).asString().trimmed().isEmpty();
}

// An entity's active flag through its owner's row (0 for none or unknown).
bool entidadeAtiva(db::Session &s, const QString &sql, const QVariant &codigo)
{
    // The owner's row gives the entity key first; when none is found, the active flag is not asked
    // for and the answer is false.
    const QVariant entidade = valorSql(s, sql, {codigo});
    return !entidade.isNull() && core::BuscaEntidadeAtiva(s, entidade.toDouble()) == 1;
}

} // namespace

// Runs on a row just inserted; the key is drawn here, so it is known before the first post.
void novoContainer(db::DataSet &c, const ContextoContainer &ctx)
{
    f(c, "ID_CONTAINER").setAsFloat(core::ProximoSequencial(ctx.sessao(), QStringLiteral("KOLVA_VEN.SQ_CONTAINER")));
    f(c, "ID_INVOICE").setValue(ctx.idInvoiceAtual());
    // Amounts and flags start as 0 rather than null.
    for (const char *z : {"VALOR_TAXA_CAMBIO", "VALOR_PREVISTO", "VALOR_ADIANTAMENTO", "INICIOU_EXPEDICAO",
                          "SD_RE_DIFERENTE_INVOICE", "VALOR_FRETE", "VALOR_SEGURO", "DESTACA_FRETE_SEGURO_NOTA",
                          "FATURAMENTO_ANTECIPADO", "EXPORTACAO_INDIRETA"})
        f(c, z).setAsInteger(0);
    // Type and label must be set together: the post derives the type from the label, so without
    // "Local" here a new container would be stored as "A".
    f(c, "TIPO_ESTUFAGEM").setAsString(QStringLiteral("L"));
    f(c, "DESC_TIPO_ESTUFAGEM").setAsString(QStringLiteral("Local"));
    // Any value but "N" passes validaCambio, so a new container can be posted with its rate still
    // 0.
    f(c, "CAMBIO").setAsString(QStringLiteral("M"));
}

void validaCambio(db::DataSet &c)
{
    // Both parts are needed: "N" with a date but a rate of 0 is refused, while "M" passes with
    // neither.
    if (f(c, "CAMBIO").asString() == QLatin1String("N")
        && (f(c, "DATA_TAXA_CAMBIO").isNull() || f(c, "VALOR_TAXA_CAMBIO").asFloat() == 0)) {
        ui::showWarning(QStringLiteral("Atenção!  Para câmbio negociado é obrigatório informar a data e o valor do câmbio! "
                                       "Por favor, verifique!"));
        throw rtl::SilentAbort();
    }
}

// Rule 1 comes first because rule 2 tests the type it sets. It also writes to the row, so those
// changes stay in the edit even when a later rule refuses the post.
void antesDeGravarContainer(db::DataSet &c, db::Session &s)
{
    // 1. The stuffing type from its label; "Local" has no warehouse data.
    const QString rotulo = f(c, "DESC_TIPO_ESTUFAGEM").asString();
    // Clearing the carrier here also means rule 4 has nothing to check for a local container.
    if (rotulo == QLatin1String("Local")) {
        f(c, "TIPO_ESTUFAGEM").setAsString(QStringLiteral("L"));
        for (const char *z : {"ID_ARMAZEM_EXPORTACAO", "DESCRICAO_ARMAZEM", "NOTA_SAIDA", "SEQUENCIAL_NOTA_REMESSA",
                              "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA", "PLACA_VEICULO"})
            f(c, z).clear();
    } else if (rotulo == QLatin1String("Armazem")) {
        f(c, "TIPO_ESTUFAGEM").setAsString(QStringLiteral("T"));
    } else {
        // Any other label, an empty one included, ends up as "A".
        f(c, "TIPO_ESTUFAGEM").setAsString(QStringLiteral("A"));
    }
    // 2. A warehouse container names its warehouse, carrier, plate and seal.
    if (f(c, "TIPO_ESTUFAGEM").asString() == QLatin1String("T")
        && (vazio(c, "ID_ARMAZEM_EXPORTACAO") || vazio(c, "SEQUENCIAL_TRANSPORTADORA") || vazio(c, "PLACA_VEICULO")
            || vazio(c, "LACRE")))
        recusa(QStringLiteral("Os campos: Armazenagem, Transportadora, Placa do Veículo e Lacre são obrigatórios! "
                              "Verifique se todos estão preenchidos! "));
    // 3. An indirect export names its supplier.
    if (f(c, "EXPORTACAO_INDIRETA").asInteger() == 1 && vazio(c, "CODIGO_FORNECEDOR_IND"))
        recusa(QStringLiteral("Este Container está marcado como Exportação Indireta e não foi informado o Fornecedor! "
                              "Por favor, verifique! "));
    // 4. and 5. Carrier and supplier must be active entities (0: none).
    if (!vazio(c, "SEQUENCIAL_TRANSPORTADORA") && f(c, "SEQUENCIAL_TRANSPORTADORA").asFloat() != 0
        && !entidadeAtiva(s, QStringLiteral("SELECT ID_ENTIDADE FROM KOLVA_VEN.TRANSPORTADORA WHERE SEQUENCIAL_TRANSPORTADORA = :1"),
                          f(c, "SEQUENCIAL_TRANSPORTADORA").value()))
        recusa(QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. "
                              "Verificar o Cadastro de Entidades! "));
    // Checked whenever a supplier is filled in, whether or not the container is marked as an
    // indirect export.
    if (!vazio(c, "CODIGO_FORNECEDOR_IND") && f(c, "CODIGO_FORNECEDOR_IND").asFloat() != 0
        && !entidadeAtiva(s, QStringLiteral("SELECT ID_ENTIDADE FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1"),
                          f(c, "CODIGO_FORNECEDOR_IND").value()))
        recusa(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. "
                              "Verificar o Cadastro de Entidades! "));
    // 6. The exchange check.
    validaCambio(c);
}

// Counts what is in the table, so a line still being typed is not included.
int linhasDoContainer(db::Session &s, const QVariant &idContainer)
{
    return valorSql(s, QStringLiteral("/*PRG# 7313*/ SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = :1"),
                    {idContainer})
        .toInt();
}

void rateiaFreteSeAtivo(const ContextoContainer &ctx, const QVariant &idContainer, const QVariant &idContainerProduto)
{
    // Both parameters must be exactly 1; otherwise the routine is not called and the freight
    // values stay as they are.
    if (ctx.parametro("ATIVA_CALCULO_FRETE_MARITIMO") != 1 || ctx.parametro("UTILIZA_VALOR_BASE_FOB") != 1)
        return;
    ctx.sessao().call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.RATEIO_VALOR_FRETE_MARITIMO"),
                      {ctx.empresaOrdem(), idContainer, idContainerProduto});
}

void depoisDeGravarContainer(db::DataSet &c, const ContextoContainer &ctx)
{
    // The freight is apportioned before the totals are recalculated at the end, so they are worked
    // out after it.
    rateiaFreteSeAtivo(ctx, f(c, "ID_CONTAINER").value(), 0);
    if (f(c, "TIPO_ESTUFAGEM").asString() == QLatin1String("T")) {
        // Lines come from the remittance note only once: never over stored lines.
        if (linhasDoContainer(ctx.sessao(), f(c, "ID_CONTAINER").value()) == 0 && !vazio(c, "SEQUENCIAL_NOTA_REMESSA"))
            ctx.linhasDaNotaRemessa(c);
        else
            ctx.reabreLinhasDaOrdem();
    }
    ctx.recalculaTotalInvoice();
}

// Starts with everything off and switches on only what the input allows. Just the first letter of
// the type counts, in either case.
EstadoContainer estadoDoContainer(const EntradaEstadoContainer &e)
{
    EstadoContainer r;
    r.dataEstufagemEditavel = !e.comNotaVenda;
    const QString tipo = e.tipoEstufagem.left(1).toUpper();
    // For a warehouse container, 0 lines enables the remittance note; 3 lines without a note open
    // the stuffed columns for typing; 3 lines with a note enable the note again and keep those
    // columns closed.
    if (tipo == QLatin1String("T")) {
        r.armazemHabilitado = r.transportadoraHabilitada = r.placaEditavel = true;
        if (e.linhas == 0)
            r.notaRemessaHabilitada = true;
        else if (!e.comNotaRemessa)
            r.estufadoEditavel = true; // typed by hand: no note gives them
        else
            r.notaRemessaHabilitada = true;
    }
    if (!e.comNotaVenda) {
        r.produtoEditavel = true;
        r.valoresCorSomenteLeitura = !e.permiteAlterarValor;
        r.adiciona = r.exclui = !e.osgtBloqueia;
    } else {
        r.exclui = false;
        // Once there is a sales note, adding is possible only while the line level is not focused,
        // and deleting is off on both levels.
        r.adiciona = !e.linhaFocada && !e.osgtBloqueia;
    }
    return r;
}

} // namespace kolva::exportorders
