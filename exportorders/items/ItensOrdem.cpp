/*
 * Reads, fills, checks and writes the items of an export order. preparaItensOrdem sets up the
 * query, novoItem and calculaTotalItem fill the row while it is edited, and antesDeGravarItem
 * turns the typed codes into keys before the post and ends with the check against production. A
 * refusal shows its message and throws rtl::SilentAbort, so the code after it does not run.
 * CopiaTemplate keeps state between two moments: copia fills the item and holds the label file's
 * bytes, and gravaArquivo stores them once the item's row exists.
 */
#include "exportorders/items/ItensOrdem.h"

#include "core/Kolva.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

namespace kolva::exportorders {

namespace {

db::Field &f(db::DataSet &d, const char *nome)
{
    return d.fieldByName(QLatin1String(nome));
}

// Insert counts as well, since a new item's total has to follow its prices before the first post.
bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// The value as the classic FloatToStr writes it with the module's settings.
QString comoTexto(double v)
{
    // Writes up to 15 significant digits without trailing zeros or thousands separators, so the
    // only dot is the decimal one: 1250.5 gives 1250,5. From 1e15 upwards the exponent form
    // appears.
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The packing and label columns an item takes from its product's template.
const char *const kEspecificacao[] = {
    "DESCRICAO_PRODUTO", "EMBALAGEM_PRIMARIA", "EMBALAGEM_SECUNDARIA", "ETIQUETA_INTERNA", "ETIQUETA_EXTERNA",
    "TESTEIRA", "SIF_DIPOA", "QUANTIDADE_PECAS", "TARA", "VALIDADE", "PADRAO_LIMPEZA", "PREVISAO_INICIO_PRODUCAO",
    "PESO_PADRAO", "PREVISAO_EMBARQUE"};

// Groups copied only when the template's key is not 0: key field, then the
// item's description fields with the template query's columns.
struct Grupo {
    // Also the name of the key column in the template query, so one name serves both reading and
    // writing.
    const char *chave;
    std::vector<std::pair<const char *, const char *>> descricoes; // item field <- template column
};
// Key and descriptions are copied or cleared together, so an item never shows the description of a
// key it does not hold. A template with LAYOUT_INTERNA 0, for example, leaves both LAYOUT_INTERNA
// and DESCRICAO_LAYOUT_INTERNA null.
const Grupo kGrupos[] = {
    {"ID_FICHA_TECNICA", {{"CODIGO_FICHA_TECNICA", "CODIGO_FICHA_TECNICA"}, {"DESC_FICHA_TECNICA", "DESC_FICHA_TECNICA"}}},
    {"LAYOUT_TESTEIRA", {{"DESCRICAO_LAYOUT_TESTEIRA", "DESCRICAO_LAYOUT_TESTEIRA"}}},
    {"LAYOUT_INTERNA", {{"DESCRICAO_LAYOUT_INTERNA", "DESCRICAO_LAYOUT_INTERNA"}}},
    {"ID_IMAGEM_ETIQUETA", {{"DESC_IMAGEM_ETIQUETA", "DESC_IMAGEM_ETIQUETA"}}},
};

} // namespace

void preparaItensOrdem(db::Query &q)
{
    q.sql().clear();
    // DESC_PRODUTO is the product's own description, while DESCRICAO_PRODUTO is the item's text,
    // cut to 80 characters. The left joins keep an item in the list when its product, layouts,
    // picture or sheet are not found. TOTAL_ADIANTAMENTO covers the whole order and repeats on
    // each row: items of 1000 and 500 with 30 percent give 450 on both. It is null when the order
    // has no payment form.
    q.sql() << QStringLiteral("SELECT /*PRG #7313*/ I.ID_ORDEM_VENDA_ITEM, I.ID_ORDEM_VENDA, I.SEQUENCIAL_PRODUTO,")
            << QStringLiteral("  P.CODIGO_PRODUTO, P.DESCRICAO AS DESC_PRODUTO, I.TIPO_UNIDADE,")
            << QStringLiteral("  CASE WHEN I.TIPO_UNIDADE = 'P' THEN 'Peso' ELSE 'Unidade' END AS DESCRICAO_TIPO_UNIDADE,")
            << QStringLiteral("  I.QUANTIDADE, I.VALOR_UNITARIO, I.VALOR_UNITARIO_FOB, I.VALOR_FRETE,")
            << QStringLiteral("  I.QUANTIDADE * I.VALOR_UNITARIO AS VALOR_TOTAL, I.RESUMIDO, I.NOME,")
            << QStringLiteral("  I.EMBALAGEM_PRIMARIA, I.EMBALAGEM_SECUNDARIA, I.ETIQUETA_INTERNA, I.ETIQUETA_EXTERNA,")
            << QStringLiteral("  I.TESTEIRA, I.PADRAO_LIMPEZA, I.SIF_DIPOA, I.QUANTIDADE_PECAS, I.TARA, I.VALIDADE,")
            << QStringLiteral("  I.PESO_PADRAO, I.PREVISAO_INICIO_PRODUCAO, I.PREVISAO_EMBARQUE,")
            << QStringLiteral("  SUBSTR(I.DESCRICAO_PRODUTO, 1, 80) AS DESCRICAO_PRODUTO,")
            << QStringLiteral("  I.LAYOUT_TESTEIRA, LT.DESCRICAO AS DESCRICAO_LAYOUT_TESTEIRA,")
            << QStringLiteral("  I.LAYOUT_INTERNA, LI.DESCRICAO AS DESCRICAO_LAYOUT_INTERNA,")
            << QStringLiteral("  I.NOME_ARQUIVO_ETIQUETA, COALESCE(I.NOME_ARQUIVO_ETIQUETA, '<nenhum>') AS ARQUIVO,")
            << QStringLiteral("  I.ID_IMAGEM_ETIQUETA, IM.DESCRICAO AS DESC_IMAGEM_ETIQUETA,")
            << QStringLiteral("  I.ID_FICHA_TECNICA, FT.CODIGO_FICHA_TECNICA, FT.DESCRICAO AS DESC_FICHA_TECNICA,")
            << QStringLiteral("  FP.PERCENTUAL_ADIANTAMENTO,")
            << QStringLiteral("  ROUND((SELECT SUM(T.QUANTIDADE * T.VALOR_UNITARIO) FROM KOLVA_VEN.ORDEM_VENDA_ITEM T")
            << QStringLiteral("         WHERE T.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA) * FP.PERCENTUAL_ADIANTAMENTO / 100, 2)")
            << QStringLiteral("    AS TOTAL_ADIANTAMENTO")
            << QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA_ITEM I")
            << QStringLiteral("JOIN KOLVA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.LAYOUT_EXP LT ON LT.ID_LAYOUT_EXP = I.LAYOUT_TESTEIRA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.LAYOUT_EXP LI ON LI.ID_LAYOUT_EXP = I.LAYOUT_INTERNA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.IMAGEM_ETIQUETA IM ON IM.ID_IMAGEM_ETIQUETA = I.ID_IMAGEM_ETIQUETA")
            << QStringLiteral("LEFT JOIN KOLVA_PCP.FICHA_TECNICA FT ON FT.ID_FICHA_TECNICA = I.ID_FICHA_TECNICA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP")
            << QStringLiteral("  ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = O.ID_FORMA_PAGAMENTO_EXPORTACAO")
            << QStringLiteral("WHERE I.ID_ORDEM_VENDA = :id_ordem_venda")
            << QStringLiteral("ORDER BY P.CODIGO_PRODUTO, I.ID_ORDEM_VENDA_ITEM");
    // Only the table's own columns are written, only the changed ones, by the key.
    q.setUpdateTableName(QStringLiteral("KOLVA_VEN.ORDEM_VENDA_ITEM"));
    // The key has to be among the selected columns, and novoItem fills it before a new row is
    // posted.
    q.setKeyFields({QStringLiteral("ID_ORDEM_VENDA_ITEM")});
    q.setCachedUpdates(true);
    // Cached updates alone would hold the posts in memory, as the box labels do; this sends each
    // one to the table at once.
    q.setApplyOnPost(true);
    // Five decimals for prices and item totals, three for weights and quantities, two for the
    // advance. The formats affect only what is displayed; the stored values keep their precision.
    q.afterOpen = [](db::DataSet &d) {
        for (const char *c : {"VALOR_FRETE", "VALOR_UNITARIO_FOB", "VALOR_UNITARIO", "VALOR_TOTAL"})
            f(d, c).setDisplayFormat(QStringLiteral(",0.00000"));
        for (const char *c : {"TARA", "PESO_PADRAO", "QUANTIDADE"})
            f(d, c).setDisplayFormat(QStringLiteral(",0.000"));
        f(d, "TOTAL_ADIANTAMENTO").setDisplayFormat(QStringLiteral(",0.00"));
    };
}

// Expects the dataset to be in insert state already. The key is drawn from the sequence now rather
// than at the post, so it is known for as long as the item is being edited; a cancelled insert
// leaves a gap in the numbering.
void novoItem(db::DataSet &item, db::Session &s, const QVariant &idOrdem)
{
    f(item, "ID_ORDEM_VENDA_ITEM").setAsFloat(core::ProximoSequencial(s, QStringLiteral("kolva_ven.sq_ordem_venda_item")));
    f(item, "ID_ORDEM_VENDA").setValue(idOrdem);
    f(item, "TIPO_UNIDADE").setAsString(QStringLiteral("P"));
    for (const char *c : {"QUANTIDADE", "VALOR_UNITARIO", "VALOR_UNITARIO_FOB", "VALOR_FRETE"})
        f(item, c).setAsFloat(0);
    // Has to match what the select's CASE gives for 'P', because a new row has not come from the
    // select.
    f(item, "DESCRICAO_TIPO_UNIDADE").setAsString(QStringLiteral("Peso"));
    f(item, "RESUMIDO").setAsInteger(0);
}

// The sale price has to be set before the total that uses it. With the FOB base, 2.10 plus freight
// 0.15 gives 2.25, and a quantity of 1000 gives 2250. Without it the sale price stands as entered,
// and the FOB price and freight are left alone.
void calculaTotalItem(db::DataSet &item, bool baseFob)
{
    if (!emEdicao(item))
        return;
    if (baseFob)
        f(item, "VALOR_UNITARIO").setAsFloat(f(item, "VALOR_UNITARIO_FOB").asFloat() + f(item, "VALOR_FRETE").asFloat());
    f(item, "VALOR_TOTAL").setAsFloat(f(item, "QUANTIDADE").asFloat() * f(item, "VALOR_UNITARIO").asFloat());
}

// The steps run as product, picture, technical sheet, quantity, and the first refusal ends them.
// The product, picture and sheet refusals leave the row in edit with what was typed, so the person
// can correct it; fields already set by an earlier step keep their new values.
void antesDeGravarItem(db::DataSet &item, db::Session &s, const QVariant &idOrdem)
{
    // The item keeps the product's key only: a code that no product has
    // would be lost without a word, so it is refused.
    const QString codigo = f(item, "CODIGO_PRODUTO").asString().trimmed();
    // An empty code is not refused: it gives a null product key.
    const QVariant produto = codigo.isEmpty() ? QVariant()
                                              : core::BuscaCampo(s, QStringLiteral("kolva_ven.produto"),
                                                                 QStringLiteral("sequencial_produto"),
                                                                 QStringLiteral("codigo_produto"), QString(), codigo);
    if (!codigo.isEmpty() && (produto.isNull() || produto.toString().isEmpty())) {
        ui::showWarning(QStringLiteral("Produto inválido ou não cadastrado: %1").arg(codigo));
        throw rtl::SilentAbort();
    }
    // Set on each post from the typed code, so the key cannot keep pointing at a product chosen
    // earlier.
    f(item, "SEQUENCIAL_PRODUTO").setValue(produto);
    // Uses the sale price as it stands; the FOB base is not applied again here, so
    // calculaTotalItem must have run after the last change of FOB price or freight.
    f(item, "VALOR_TOTAL").setAsFloat(f(item, "QUANTIDADE").asFloat() * f(item, "VALOR_UNITARIO").asFloat());

    const QVariant imagem = f(item, "ID_IMAGEM_ETIQUETA").value();
    // Null and empty text both mean that the item has no picture, and then nothing is checked.
    if (!imagem.isNull() && !imagem.toString().isEmpty()) {
        db::Params p;
        p.add(QStringLiteral("ID")).setValue(imagem);
        // No row comes back for an unknown picture or for one of a type other than 'PR', which is
        // why one message covers both cases.
        if (s.scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.IMAGEM_ETIQUETA WHERE ID_IMAGEM_ETIQUETA = :ID "
                                    "AND TIPO = 'PR'"),
                     p)
                .isNull()) {
            ui::showInformation(QStringLiteral("Imagem não cadastrada ou não é do tipo produtos!"));
            throw rtl::SilentAbort();
        }
    }

    const QString ficha = f(item, "CODIGO_FICHA_TECNICA").asString().trimmed();
    if (!ficha.isEmpty()) {
        const auto achada = core::BuscaRegistro(s, QStringLiteral("kolva_pcp.ficha_tecnica"),
                                                QStringLiteral("id_ficha_tecnica, tipo"),
                                                QStringLiteral("codigo_ficha_tecnica"), QString(), ficha);
        if (!achada) {
            ui::showError(QStringLiteral("Ficha técnica inexistente !"));
            throw rtl::SilentAbort();
        }
        // The sheet exists at this point, so a wrong type gets its own message.
        if (achada->byName(QStringLiteral("tipo")).asString() != QLatin1String("P")) {
            ui::showError(QStringLiteral("A ficha técnica deve ser do tipo 'Produto Acabado' !"));
            throw rtl::SilentAbort();
        }
        f(item, "ID_FICHA_TECNICA").setValue(achada->byName(QStringLiteral("id_ficha_tecnica")).value());
    } else {
        // Emptying the code is how a sheet is taken off an item. Without this the old key would be
        // saved under an empty code.
        f(item, "ID_FICHA_TECNICA").clear();
    }

    // Kept last because a refusal here cancels the row, which also throws away the keys set above.
    verificaQuantidadeProduzida(item, s, idOrdem);
}

void verificaQuantidadeProduzida(db::DataSet &item, db::Session &s, const QVariant &idOrdem)
{
    // A row being inserted has no earlier quantity or product to compare with.
    if (item.state() != db::DataSetState::Edit)
        return;
    // The boxes produced for the order's production schedules of the product.
    // Each box counts once, however many schedule items of the order name the
    // product.
    db::Params p;
    p.add(QStringLiteral("ORDEM")).setValue(idOrdem);
    // The code may have been changed in this same edit, and the boxes were produced under the one
    // the item had before.
    p.add(QStringLiteral("PRODUTO")).setValue(f(item, "CODIGO_PRODUTO").oldValue());
    const QString deOrdem = QStringLiteral(
        "FROM KOLVA_PCP.LOTE_ENTRADA L JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO "
        "WHERE P.CODIGO_PRODUTO = :PRODUTO AND EXISTS (SELECT 1 FROM KOLVA_PCP.ITEM_TABELA_PCP I "
        "WHERE I.ID_TABELA_PCP = L.ID_TABELA_PCP AND I.ID_ORDEM_VENDA = :ORDEM "
        "AND I.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO)");
    const double caixas = s.scalar(QStringLiteral("SELECT /*PRG #8214*/ COUNT(*) ") + deOrdem, p).toDouble();
    const double peso = s.scalar(QStringLiteral("SELECT /*PRG #8214*/ SUM(L.PESO) ") + deOrdem, p).toDouble(); // none: 0
    db::Field &quantidade = f(item, "QUANTIDADE");
    const QVariant antes = quantidade.oldValue();
    // An unchanged quantity passes even when it is already below production, so the other details
    // of such an item can still be saved. Two nulls count as unchanged; a change from null to a
    // number, or back, counts as a change.
    if (antes.isNull() == quantidade.isNull() && (antes.isNull() || antes.toDouble() == quantidade.asFloat()))
        return; // the quantity was not changed

    // Takes the unit as it stands now, so an item switched from weight to unit in this edit is
    // compared with the box count. Any value other than 'U' is compared by weight.
    const bool unidade = f(item, "TIPO_UNIDADE").asString() == QLatin1String("U");
    const double produzida = unidade ? caixas : peso;
    // An equal quantity is accepted. With 480.5 produced by weight, 450 is refused and the message
    // shows 480,5, while 480.5 passes.
    if (quantidade.asFloat() < produzida) {
        ui::showWarning(QStringLiteral("Operação não Permitida! A Quantidade da Ordem de Venda não pode ser menor que a "
                                       "produzida(%1)")
                            .arg(comoTexto(produzida)));
        // Drops every change made to the row in this edit, not just the quantity.
        item.cancel();
        throw rtl::SilentAbort();
    }
}

// ---- template ----------------------------------------------------------------

void CopiaTemplate::reinicia()
{
    codigoProdutoAntes = 0;
    gravaArquivoEtiqueta = false;
    m_arquivo.clear();
}

// Overwrites the item's packing and label fields, with null where the template has nothing, so
// details typed for the previous product do not survive a change of product. The item must already
// be in edit or insert.
void CopiaTemplate::copia(db::DataSet &item, db::SessionSource &linha, double codigoProduto)
{
    // Choosing the same product again copies nothing, which keeps the changes typed since the
    // first copy.
    if (codigoProduto == codigoProdutoAntes)
        return;
    codigoProdutoAntes = codigoProduto;
    db::Query t;
    t.setLine(linha);
    // T.* brings the keys, the packing columns and the label file's bytes under their own names,
    // and the joins add the descriptions the item shows. The fields below are matched by these
    // names.
    t.sql() << QStringLiteral("SELECT /*PROG# 7463*/ T.*, FT.CODIGO_FICHA_TECNICA, FT.DESCRICAO AS DESC_FICHA_TECNICA,")
            << QStringLiteral("  LT.DESCRICAO AS DESCRICAO_LAYOUT_TESTEIRA, LI.DESCRICAO AS DESCRICAO_LAYOUT_INTERNA,")
            << QStringLiteral("  IM.DESCRICAO AS DESC_IMAGEM_ETIQUETA,")
            << QStringLiteral("  COALESCE(T.NOME_ARQUIVO_ETIQUETA, '<nenhum>') AS ARQUIVO")
            << QStringLiteral("FROM KOLVA_VEN.PRODUTO_TEMPLATE_EXPORTACAO T")
            << QStringLiteral("JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO")
            << QStringLiteral("LEFT JOIN KOLVA_PCP.FICHA_TECNICA FT ON FT.ID_FICHA_TECNICA = T.ID_FICHA_TECNICA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.LAYOUT_EXP LT ON LT.ID_LAYOUT_EXP = T.LAYOUT_TESTEIRA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.LAYOUT_EXP LI ON LI.ID_LAYOUT_EXP = T.LAYOUT_INTERNA")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.IMAGEM_ETIQUETA IM ON IM.ID_IMAGEM_ETIQUETA = T.ID_IMAGEM_ETIQUETA")
            << QStringLiteral("WHERE P.CODIGO_PRODUTO = :codigo_produto");
    t.paramByName(QStringLiteral("codigo_produto")).setValue(codigoProduto);
    t.open();
    // A product without a template still goes through all the steps below, which then clear the
    // fields.
    const bool existe = !t.isEmpty();
    // These values are copied as they are, zeros included, unlike the keys of the groups below.
    for (const char *c : kEspecificacao)
        f(item, c).setValue(existe ? f(t, c).value() : QVariant());
    for (const Grupo &g : kGrupos) {
        // This local flag hides the method of the same name inside the loop. A key of 0 means no
        // link, just as null does.
        const bool copia = existe && !f(t, g.chave).isNull() && f(t, g.chave).asFloat() != 0;
        f(item, g.chave).setValue(copia ? f(t, g.chave).value() : QVariant());
        for (const auto &[campo, coluna] : g.descricoes)
            f(item, campo).setValue(copia ? f(t, coluna).value() : QVariant());
    }
    // The file name decides for all three: without it the name, the displayed name and the bytes
    // are cleared together. The text '<nenhum>' of the select is therefore not copied into the
    // item.
    const bool comArquivo = existe && !f(t, "NOME_ARQUIVO_ETIQUETA").asString().isEmpty();
    f(item, "NOME_ARQUIVO_ETIQUETA").setValue(comArquivo ? f(t, "NOME_ARQUIVO_ETIQUETA").value() : QVariant());
    f(item, "ARQUIVO").setValue(comArquivo ? f(t, "ARQUIVO").value() : QVariant());
    m_arquivo = comArquivo ? f(t, "ARQUIVO_ETIQUETA").asBlob() : QByteArray();
    // Only raises the flag; the bytes wait in m_arquivo because the UPDATE needs a stored row to
    // write to.
    gravaArquivoEtiqueta = existe && !f(item, "NOME_ARQUIVO_ETIQUETA").asString().isEmpty();
}

// Call it after the item's post, with the key of that same item; before it the UPDATE would find
// no row.
void CopiaTemplate::gravaArquivo(db::Session &s, const QVariant &idItem)
{
    if (!gravaArquivoEtiqueta)
        return;
    // Dropped before the write, so posting the same item again does not send the template's file a
    // second time.
    gravaArquivoEtiqueta = false;
    // The qualified name is needed: inside the class, gravaArquivoEtiqueta is the bool member,
    // which hides the free function.
    exportorders::gravaArquivoEtiqueta(s, idItem, m_arquivo);
}

// The items query does not select ARQUIVO_ETIQUETA, so the file takes this separate statement. A
// key that matches no row changes nothing and is not reported here.
void gravaArquivoEtiqueta(db::Session &s, const QVariant &idItem, const QByteArray &bytes)
{
    db::Params p;
    p.add(QStringLiteral("ARQUIVO")).setValue(bytes);
    p.add(QStringLiteral("ID")).setValue(idItem);
    s.execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_ITEM SET ARQUIVO_ETIQUETA = :ARQUIVO "
                             "WHERE ID_ORDEM_VENDA_ITEM = :ID"),
              p);
}

} // namespace kolva::exportorders
