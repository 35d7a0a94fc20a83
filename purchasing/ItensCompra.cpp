// The items of the purchase order editor: their query and totals, the
// defaults of a new item, the traceability and approval-rule checks before
// an item is posted, and the item buttons.
#include "purchasing/OrdemCompraDiretaDetalhe.h"

#include "core/Kolva.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"
#include "purchasing/CalculoTotais.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalheItem.h"
#include "purchasing/OrdemCompraSql.h"

#include <QLabel>
#include <QToolButton>

namespace kolva::purchasing {

namespace {

QString dinheiro(double v) { return rtl::FormatFloat(QStringLiteral("###,###,##0.00"), v); }

// A closed or empty parameter query counts as switched off, so callers can ask without checking
// first. Only the value 1 means on.
bool parametroLigado(db::Query &parametros, const char *coluna)
{
    return parametros.active() && !parametros.isEmpty()
           && parametros.fieldByName(QString::fromLatin1(coluna)).asInteger() == 1;
}

// "3 - Produtos Químicos" style numbers: plain, without decimals.
QString numero(const QVariant &v) { return QString::number(qint64(v.toDouble())); }

} // namespace

// Opens the item query twice, because discount and surcharge depend on a base the query itself
// supplies. The first pass runs with both at zero to read VALOR_TOTAL_ITEM, and the second passes
// in the amounts calculated from it. After the second pass, the total columns reflect the order's
// own terms.
void TF_OrdemCompraDiretaDetalhe::CalculaTotais()
{
    // Binds the order's key, the freight as currently held in the record and the two amounts, then
    // reopens. The key comes from the order record, so unsaved changes to freight or discount
    // already show in the totals.
    auto abre = [this](const QVariant &desconto, const QVariant &acrescimo) {
        Q_ItemCompra->close();
        Q_ItemCompra->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(campo("ANO_ORDEM_COMPRA").value());
        Q_ItemCompra->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
        Q_ItemCompra->paramByName(QStringLiteral("VALOR_FRETE")).setAsFloat(campo("FRETE").asFloat());
        Q_ItemCompra->paramByName(QStringLiteral("DESCONTO_COMERCIAL")).setValue(desconto);
        Q_ItemCompra->paramByName(QStringLiteral("ACRESCIMO_COMERCIAL")).setValue(acrescimo);
        Q_ItemCompra->open();
    };
    abre(0.0, 0.0);
    // Without items there is no base to calculate from. VALOR_TOTAL stays as it is, and the labels
    // fall back to the order's own fields.
    if (Q_ItemCompra->isEmpty()) {
        atualizaTotais();
        return;
    }
    const DescontoAcrescimo r = calculaDescontoAcrescimo(
        Q_ItemCompra->fieldByName(QStringLiteral("VALOR_TOTAL_ITEM")).asFloat(), campo("DESCONTO").asFloat(),
        campo("TIPO_DESCONTO").asString(), campo("DESCONTO2").asFloat(), campo("ACRESCIMOS").asFloat(),
        campo("TIPO_ACRESCIMO").asString());
    abre(r.valorDesconto, r.valorAcrescimo);
    // The stored total is rewritten only while the order is open for changes. When an order is
    // merely viewed, the labels show the fresh figures but the record is left untouched.
    if (permiteAlteracao && estaEditando())
        campo("VALOR_TOTAL").setAsFloat(arredondaCentavos(Q_ItemCompra->fieldByName(QStringLiteral("TOTAL_GERAL")).asFloat()));
    atualizaTotais();
}

// Fills the total labels from the item query. With the query closed or empty, freight and grand
// total come from the order record and the other labels show 0,00. It only displays, so it can be
// called at any time.
void TF_OrdemCompraDiretaDetalhe::atualizaTotais()
{
    const bool vazio = !Q_ItemCompra->active() || Q_ItemCompra->isEmpty();
    // The field is looked up only when there is a row, so a closed query is not asked for its
    // columns.
    auto valor = [&](const char *c) {
        return vazio ? 0.0 : Q_ItemCompra->fieldByName(QString::fromLatin1(c)).asFloat();
    };
    txtSubTotal->setText(dinheiro(valor("SUBTOTAL")));
    txtValorFrete->setText(dinheiro(vazio ? campo("FRETE").asFloat() : valor("TOTAL_FRETE")));
    txtDesconto->setText(dinheiro(valor("TOTAL_DESCONTO")));
    txtAcrescimo->setText(dinheiro(valor("TOTAL_ACRESCIMO")));
    txtIPI->setText(dinheiro(valor("TOTAL_IPI")));
    txtST->setText(dinheiro(valor("TOTAL_ST")));
    txtTotalCompra->setText(dinheiro(vazio ? campo("VALOR_TOTAL").asFloat() : valor("TOTAL_GERAL")));
}

// Prepares the freshly opened items and records in FItensRastreados what kind the order already
// holds: -1 for no restriction, 0 for items that are all untracked, above 0 for tracked ones.
// verificaRastreabilidade relies on that value, so it has to be renewed whenever the items are
// read again.
void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraAfterOpen()
{
    SetFlagKey(*Q_ItemCompra, {QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("CODIGO_MATERIAL"),
                               QStringLiteral("NUMERO_ORDEM_COMPRA")});
    SetFlagField(*Q_ItemCompra, sql::colunasItemSomenteLeitura(), SemFlags);
    Q_ItemCompra->fieldByName(QStringLiteral("VALOR_UNITARIO")).setDisplayFormat(QStringLiteral("###,###,##0.0000"));
    for (const char *c : {"SUBTOTAL", "TOTAL_FRETE", "TOTAL_DESCONTO", "TOTAL_ACRESCIMO", "TOTAL_IPI", "TOTAL_ST",
                          "TOTAL_GERAL", "VALOR_ICMS_ST", "VALOR_TOTAL", "PERCENTUAL_IPI", "VALOR_IPI", "ACRESCIMO_VALOR",
                          "DESCONTO_VALOR", "ACRESCIMO_PERCENTUAL", "DESCONTO_PERCENTUAL", "TOTAL_ITEM"})
        Q_ItemCompra->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    if (parametroLigado(*m_lista->Q_Parametros, "UTILIZA_NORMATIVA_BRC")) {
        // The count is a column of the item rows, so it can only be read when there is a row.
        const int rastreados = Q_ItemCompra->isEmpty()
                                   ? 0
                                   : Q_ItemCompra->fieldByName(QStringLiteral("ITENS_BRC_RASTREADO")).asInteger();
        imgBRCFOOD->setVisible(rastreados > 0);
        // An empty order gets -1 and not 0. With 0, verificaRastreabilidade would take the order
        // for an untracked one and refuse a tracked first item.
        FItensRastreados = Q_ItemCompra->isEmpty() ? -1 : rastreados;
    } else {
        imgBRCFOOD->setVisible(false);
        FItensRastreados = -1;
    }
}

// Gives a new item its id, ties it to the order on screen and sets its defaults. The order must
// already have its year and number, since both are copied here.
void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraAfterInsert()
{
    db::Session &s = *conexao().session();
    auto item = [this](const char *c) -> db::Field & { return Q_ItemCompra->fieldByName(QString::fromLatin1(c)); };
    // The id also tells which item came first: verificaRegrasAlcada takes the lowest one of the
    // order as the reference for the approval rule.
    item("ID_ITEM_COMPRA").setAsFloat(core::ProximoSequencial(s, QStringLiteral("KOLVA_MAT.SQ_ITEM_COMPRA")));
    item("ANO_ORDEM_COMPRA").setValue(campo("ANO_ORDEM_COMPRA").value());
    item("NUMERO_ORDEM_COMPRA").setValue(campo("NUMERO_ORDEM_COMPRA").value());
    item("TIPO_IPI").setAsString(QStringLiteral("P"));
    // Only the first letter counts, after trimming and upper-casing. " direta" becomes "DIRETA"
    // and gives A, while "Estoque" or an empty text gives E. The choice matters later, because
    // only E items go through the approval-rule check.
    const QString aplicacao = campo("APLICACAO").asString().trimmed().toUpper();
    item("TIPO_APLICACAO").setAsString(aplicacao.startsWith(u'A') || aplicacao.startsWith(u'D') ? QStringLiteral("A")
                                                                                                  : QStringLiteral("E"));
    for (const char *c : {"DESCONTO_PERCENTUAL", "DESCONTO_VALOR", "ACRESCIMO_PERCENTUAL", "ACRESCIMO_VALOR",
                          "DESCONTO_PROMOCIONAL", "DESCONTO_OUTROS", "QUANTIDADE_GERADA", "VALOR_ICMS_ST",
                          "PERCENTUAL_IPI", "VALOR_IPI", "IPI"})
        item(c).setAsFloat(0);
}

// Last step before an item is posted. Each check shows its own message and throws SilentAbort,
// which stops the post, so the item is stored only if both return normally.
void TF_OrdemCompraDiretaDetalhe::Q_ItemCompraBeforePost()
{
    // The generated quantity follows the ordered one on every post, replacing the 0 set at insert
    // or whatever an earlier post left.
    Q_ItemCompra->fieldByName(QStringLiteral("QUANTIDADE_GERADA"))
        .setValue(Q_ItemCompra->fieldByName(QStringLiteral("QUANTIDADE")).value());
    if (parametroLigado(*m_lista->Q_Parametros, "UTILIZA_NORMATIVA_BRC"))
        verificaRastreabilidade();
    verificaRegrasAlcada();
}

// Keeps tracked and untracked items apart within one order, then requires the supplier's approval
// to be in force and to cover the material type. It depends on FItensRastreados from the last
// opening of the items.
void TF_OrdemCompraDiretaDetalhe::verificaRastreabilidade()
{
    db::Query homologacao(conexao());
    // Sorted by end date, latest first, because only the first row is looked at further down.
    homologacao.sql() << QStringLiteral("SELECT ID_HOMOLOG_FORNECEDOR, DESCRICAO_SITUACAO FROM KOLVA_MAT.V_BRC_HOMOLOG_FORNCEDOR")
                      << QStringLiteral("WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR")
                      << QStringLiteral("ORDER BY DATA_FINAL DESC");
    homologacao.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(campo("CODIGO_FORNECEDOR").value());
    homologacao.open();

    const db::Field &tipo = Q_ItemCompra->fieldByName(QStringLiteral("ID_TIPO_MATERIAL_BRC"));
    // A missing type and a type of 0 or less both mean an untracked item.
    const int tipoMaterial = tipo.isNull() ? 0 : tipo.asInteger();
    // With 2 tracked items in the order, an item of type 0 is refused here; with a count of 0, an
    // item of type 5 is refused by the next test. A count of -1 passes both.
    if (FItensRastreados > 0 && tipoMaterial <= 0) {
        ui::showError(QStringLiteral("ATENÇÃO! Já existe(m) item(s) rastreado(s) e não é permitido inserir um item não "
                                     "rastreado. Por favor verifique."));
        throw rtl::SilentAbort();
    }
    if (FItensRastreados == 0 && tipoMaterial > 0) {
        ui::showError(QStringLiteral("ATENÇÃO! Já existe(m) item(s) não rastreado(s) e não é permitido inserir um item "
                                     "rastreado. Por favor verifique."));
        throw rtl::SilentAbort();
    }
    // An untracked item needs nothing from the supplier, so the approval is only checked for
    // tracked ones.
    if (tipoMaterial <= 0)
        return;
    // The empty test comes first, so the situation is not read from a missing row. The comparison
    // ignores upper and lower case.
    if (homologacao.isEmpty()
        || homologacao.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString().toUpper() != QLatin1String("VIGENTE")) {
        ui::showError(QStringLiteral("ATENÇÃO! O Fornecedor informado não está com homologação vigente. Por favor verifique."));
        throw rtl::SilentAbort();
    }
    // The type must be listed under the very approval found above; being listed under another
    // approval of the same supplier does not count.
    db::Query tipos(conexao());
    tipos.sql() << QStringLiteral("SELECT H.ID_TIPO_MATERIAL_BRC, T.DESCRICAO FROM KOLVA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL H")
                << QStringLiteral("JOIN KOLVA_MAT.BRC_TIPO_MATERIAL T ON T.ID_TIPO_MATERIAL_BRC = H.ID_TIPO_MATERIAL_BRC")
                << QStringLiteral("WHERE H.ID_HOMOLOG_FORNECEDOR = :ID_HOMOLOG_FORNECEDOR")
                << QStringLiteral("  AND H.ID_TIPO_MATERIAL_BRC = :ID_TIPO_MATERIAL_BRC");
    tipos.paramByName(QStringLiteral("ID_HOMOLOG_FORNECEDOR"))
        .setValue(homologacao.fieldByName(QStringLiteral("ID_HOMOLOG_FORNECEDOR")).value());
    tipos.paramByName(QStringLiteral("ID_TIPO_MATERIAL_BRC")).setAsInteger(tipoMaterial);
    tipos.open();
    if (tipos.isEmpty()) {
        ui::showError(QStringLiteral("ATENÇÃO! O Tipo de Material ") + QString::number(tipoMaterial) + QStringLiteral(" - ")
                      + Q_ItemCompra->fieldByName(QStringLiteral("DESCRICAO_TIPO_MATERIAL_BRC")).asString()
                      + QStringLiteral(" não está homologado para o fornecedor informado. Por favor verifique."));
        throw rtl::SilentAbort();
    }
}

// Called just before an approval-rule refusal. The item form is created on first use and may not
// exist when the item was opened through abreItem, hence the test.
void TF_OrdemCompraDiretaDetalhe::naoValidaDistribuicaoDoItem()
{
    if (F_OrdemCompraDiretaDetalheItem)
        F_OrdemCompraDiretaDetalheItem->vNaoValidarDistribuicao = true;
}

// Makes the stock items of an order share one approval rule. It applies only when the chosen
// company has the rules switched on and the item is of type E. The item's family and group must
// have a rule, and its value and four levels must match those of the first stored stock item.
void TF_OrdemCompraDiretaDetalhe::verificaRegrasAlcada()
{
    db::Session &s = *conexao().session();
    const int empresa = m_lista->empresaEscolhida();
    const QVariant ativar = core::BuscaCampo(s, QStringLiteral("KOLVA_MAT.PARAMETRO_MATERIAIS"),
                                             QStringLiteral("ATIVAR_ALCADAS_COMPRAS"), QStringLiteral("CODIGO_EMPRESA"),
                                             QString(), empresa);
    if (ativar.toInt() != 1 || Q_ItemCompra->fieldByName(QStringLiteral("TIPO_APLICACAO")).asString() != QLatin1String("E"))
        return;

    // The first stock item of the order fixes the rule the others must share.
    db::Query primeiro(conexao());
    // Reads the stored items, so the one being posted does not count yet. When the first item
    // itself is changed, it is compared with its own stored material.
    primeiro.sql() << QStringLiteral("SELECT I.CODIGO_OBJETO_CUSTO, M.CODIGO_FAMILIA, M.CODIGO_GRUPO, I.TIPO_APLICACAO")
                   << QStringLiteral("FROM KOLVA_MAT.ITEM_COMPRA I")
                   << QStringLiteral("JOIN KOLVA_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL")
                   << QStringLiteral("WHERE I.ANO_ORDEM_COMPRA = :ANO AND I.NUMERO_ORDEM_COMPRA = :NUMERO AND I.TIPO_APLICACAO = :TIPO")
                   << QStringLiteral("ORDER BY I.ID_ITEM_COMPRA LIMIT 1");
    primeiro.paramByName(QStringLiteral("ANO")).setValue(campo("ANO_ORDEM_COMPRA").value());
    primeiro.paramByName(QStringLiteral("NUMERO")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
    primeiro.paramByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("E"));
    primeiro.open();
    // With no stock item stored yet, family 0 and group 0 stand in. If no rule is kept under them,
    // that half of the union below adds no rows and the item is measured only against itself.
    const QVariant f0 = primeiro.isEmpty() ? QVariant(0) : primeiro.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    const QVariant g0 = primeiro.isEmpty() ? QVariant(0) : primeiro.fieldByName(QStringLiteral("CODIGO_GRUPO")).value();

    db::Query material(conexao());
    // The left joins keep the material's row even when its family or group has no description. The
    // group is matched together with its family, not by its code alone.
    material.sql() << QStringLiteral("SELECT M.CODIGO_FAMILIA, M.CODIGO_GRUPO, F.DESCRICAO AS FAMILIA, G.DESCRICAO AS GRUPO")
                   << QStringLiteral("FROM KOLVA_MAT.MATERIAL M")
                   << QStringLiteral("LEFT JOIN KOLVA_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA")
                   << QStringLiteral("LEFT JOIN KOLVA_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO")
                   << QStringLiteral("WHERE M.CODIGO_MATERIAL = :MATERIAL");
    material.paramByName(QStringLiteral("MATERIAL")).setValue(Q_ItemCompra->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    material.open();
    const QVariant f = material.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    const QVariant g = material.fieldByName(QStringLiteral("CODIGO_GRUPO")).value();
    const QString nomeFamilia = material.fieldByName(QStringLiteral("FAMILIA")).asString();
    const QString nomeGrupo = material.fieldByName(QStringLiteral("GRUPO")).asString();

    // The placeholders receive parameter names, not values. The same text can thus appear twice in
    // one statement with different parameters, while EMPRESA is shared by both halves and bound
    // once.
    const QString regras = QStringLiteral(
        "SELECT W.ALCADA_VALOR, W.NIVEL_1, W.NIVEL_2, W.NIVEL_3, W.NIVEL_4 FROM KOLVA_GER.ALCADA_WF_GRUPO G "
        "JOIN KOLVA_GER.ALCADA_WF W ON W.ID_ALCADA_WF = G.ID_ALCADA_WF "
        "WHERE W.CODIGO_EMPRESA = :EMPRESA AND G.CODIGO_FAMILIA = %1 AND G.CODIGO_GRUPO = %2");
    db::Query doGrupo(conexao());
    doGrupo.sql() << regras.arg(QStringLiteral(":FAMILIA"), QStringLiteral(":GRUPO"));
    doGrupo.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
    doGrupo.paramByName(QStringLiteral("FAMILIA")).setValue(f);
    doGrupo.paramByName(QStringLiteral("GRUPO")).setValue(g);
    doGrupo.open();
    // Without a rule for its family and group, the item has no approval path and is refused before
    // any comparison.
    if (doGrupo.isEmpty()) {
        naoValidaDistribuicaoDoItem();
        ui::showWarning(QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque não possui "
                                       "Regras de Alçada de compras tipo \"Estoque\" para a Família: ")
                        + numero(f) + QStringLiteral(" - ") + nomeFamilia + QStringLiteral(" e o ") + QStringLiteral("Grupo: ")
                        + numero(g) + QStringLiteral(" - ") + nomeGrupo);
        throw rtl::SilentAbort();
    }
    db::Query divergencia(conexao());
    // Counts the different combinations of value and levels across both groups. If both have the
    // value 1000 and the same levels, DISTINCT leaves 1 row and the item passes; with 1000 against
    // 5000 there are 2 and it is refused. UNION ALL may repeat rows, since the DISTINCT around it
    // removes them.
    divergencia.sql() << QStringLiteral("SELECT COUNT(*) AS GRUPOS FROM (SELECT DISTINCT ALCADA_VALOR, NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4 FROM (")
                      << regras.arg(QStringLiteral(":FAMILIA"), QStringLiteral(":GRUPO")) << QStringLiteral("UNION ALL")
                      << regras.arg(QStringLiteral(":FAMILIA0"), QStringLiteral(":GRUPO0")) << QStringLiteral(") R) D");
    divergencia.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
    divergencia.paramByName(QStringLiteral("FAMILIA")).setValue(f);
    divergencia.paramByName(QStringLiteral("GRUPO")).setValue(g);
    divergencia.paramByName(QStringLiteral("FAMILIA0")).setValue(f0);
    divergencia.paramByName(QStringLiteral("GRUPO0")).setValue(g0);
    divergencia.open();
    if (divergencia.fieldByName(QStringLiteral("GRUPOS")).asInteger() > 1) {
        naoValidaDistribuicaoDoItem();
        ui::showWarning(QStringLiteral("Essa solicitação não pode ser incluída no processo de compras porque a Regra de "
                                       "Alçada para a Família ")
                        + numero(f) + QStringLiteral(" - ") + nomeFamilia + QStringLiteral(" e o Grupo ") + numero(g)
                        + QStringLiteral(" - ") + nomeGrupo + QStringLiteral(" diverge da regra dos ítens já incluídos!"));
        throw rtl::SilentAbort();
    }
}

// Common path of the three item buttons: saves the order if needed, opens the item for the given
// action and recalculates the totals on the way out. N adds, A changes, and any other letter
// deletes.
void TF_OrdemCompraDiretaDetalhe::acaoItem(char acao)
{
    // The items need the order as typed in the database; an order left as
    // stored is not saved again (its save rules would restamp it).
    if (estaEditando() && (MainTable->updatesPending() || core::RegistroAlterado(MainTable))) {
        // If saving throws, no item is opened and the totals are not recalculated, because the
        // guard object below does not exist yet.
        Grava();
        Altera();
    }
    // Recalculates on every way out: the early return, the normal end and an exception from the
    // item form.
    struct Totais {
        TF_OrdemCompraDiretaDetalhe &f;
        ~Totais()
        {
            // An exception leaving a destructor would end the program, so a failed recalculation
            // is swallowed and the labels may keep their former values.
            try {
                f.CalculaTotais();
            } catch (...) {
            }
        }
    } totais{*this};
    // When set, this hook takes the place of the item form, which is then not created here.
    if (abreItem) {
        abreItem(*this, acao);
        return;
    }
    // Created on first use and kept for later items.
    if (!F_OrdemCompraDiretaDetalheItem)
        F_OrdemCompraDiretaDetalheItem = new TF_OrdemCompraDiretaDetalheItem(this);
    if (acao == 'N')
        F_OrdemCompraDiretaDetalheItem->NovoRegistro(*Q_ItemCompra);
    else if (acao == 'A')
        F_OrdemCompraDiretaDetalheItem->AlteraRegistro(*Q_ItemCompra);
    else
        F_OrdemCompraDiretaDetalheItem->ExcluiRegistro(*Q_ItemCompra, true, 0);
}

void TF_OrdemCompraDiretaDetalhe::B_AdicionaClick() { acaoItem('N'); }
void TF_OrdemCompraDiretaDetalhe::B_AlteraClick() { acaoItem('A'); }
void TF_OrdemCompraDiretaDetalhe::B_ExcluiClick() { acaoItem('E'); }

} // namespace kolva::purchasing
