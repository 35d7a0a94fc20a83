/*
 * Decides whether a proforma number typed into an order may be linked to it, and copies a linked
 * proforma's production companies to the order. checaProforma makes a first selection in SQL,
 * where company, situation and existing links must all fit, and then runs a chain of checks on the
 * row found that stops at the first refusal. Its result carries both the refusal text and the
 * proforma's columns. substituiEmpresasProducao is a separate step that writes to the database,
 * while the check only reads; it repeats none of the checks, so a caller has to run them first.
 */
#include "exportorders/editor/VinculoProforma.h"

#include "exportorders/editor/ParametrosSql.h"

#include "core/Kolva.h"
#include "platform/db/Backend.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"

namespace kolva::exportorders {

namespace {

// The proforma of the company with that number, when its situation is
// accepted ("V", or "O" for a company in the web acceptance process) and no
// other order holds it.
const char *const kProforma =
    "SELECT PF.ID_PROFORMA, PF.NUMERO_PROFORMA, COALESCE(NULLIF(PF.IMPORTADOR, ''), ET.NOME) AS IMPORTADOR_PROFORMA, "
    "PF.DATA_EMISSAO, PF.CODIGO_IMPORTADOR, PF.PAIS_DESTINO, PF.PORTO_DESTINO, PF.CODIGO_MOEDA, PF.CODIGO_EMPRESA, "
    "PF.PORTO_ORIGEM, PF.ID_FORMA_PAGAMENTO_EXPORTACAO, COALESCE(PF.SITUACAO_APROVACAO, 'A') AS SITUACAO_APROVACAO, "
    "COALESCE(PF.REGULARIZADO, 'N') AS REGULARIZADO, COALESCE(PF.SITUACAO, 'A') AS SITUACAO, "
    "COALESCE(PF.PRE_PAGAMENTO, 'P') AS PRE_PAGAMENTO, PF.ID_INCOTERMS, PA.CODIGO_PAIS, "
    "FP.CODIGO AS CODIGO_FORMA_PAGAMENTO, INC.CODIGO AS CODIGO_INCOTERMS, PF.ENDERECO, "
    "(SELECT COUNT(*) FROM KOLVA_VEN.PROFORMA_ITEM I WHERE I.ID_PROFORMA = PF.ID_PROFORMA) AS QTDE_ITENS, "
    "(SELECT COUNT(*) FROM KOLVA_VEN.PROFORMA_ITEM I WHERE I.ID_PROFORMA = PF.ID_PROFORMA "
    "  AND I.SEQUENCIAL_PRODUTO IS NULL) AS QTDE_ITENS_SEM_PRODUTO, "
    "(SELECT COUNT(*) FROM KOLVA_VEN.PROFORMA_LINHA_PRODUCAO L WHERE L.ID_PROFORMA = PF.ID_PROFORMA) "
    "  AS QTDE_EMPRESAS_PRODUCAO "
    "FROM KOLVA_VEN.PROFORMA PF "
    "JOIN KOLVA_FIS.PAIS PA ON PA.ID_PAIS = PF.PAIS_DESTINO "
    "LEFT JOIN KOLVA_VEN.ENTIDADE ET ON ET.CODIGO_ENTIDADE = PF.CODIGO_IMPORTADOR "
    "LEFT JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP "
    "  ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = PF.ID_FORMA_PAGAMENTO_EXPORTACAO "
    "LEFT JOIN KOLVA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = PF.ID_INCOTERMS "
    "WHERE PF.CODIGO_EMPRESA = :1 AND PF.NUMERO_PROFORMA = :2 "
    "AND (COALESCE(PF.SITUACAO, 'A') = 'V' OR (COALESCE(PF.SITUACAO, 'A') = 'O' AND EXISTS (SELECT 1 FROM "
    "  KOLVA_VEN.PARAMETRO_EXPORTACAO PE WHERE PE.CODIGO_EMPRESA = PF.CODIGO_EMPRESA "
    "  AND PE.UTILIZA_PROCESSO_WEB_PROFORMA = 1))) "
    "AND NOT EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA O WHERE O.ID_PROFORMA = PF.ID_PROFORMA "
    "  AND O.ID_ORDEM_VENDA <> COALESCE(:3, -1)) "
    "AND NOT EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_PROFORMA OP WHERE OP.ID_PROFORMA = PF.ID_PROFORMA "
    "  AND OP.ID_ORDEM_VENDA <> COALESCE(:3, -1))";

// Pairs the values with the statement's parameters by way of parametrosSql, so the list must
// follow the order of :1, :2, :3 in the text.
db::Params bind(const QString &sql, std::initializer_list<QVariant> valores)
{
    return parametrosSql(sql, valores);
}

// Reads one switch of the company's export parameters. Only the value 1 counts as on; a null or
// non-numeric value converts to 0 and so means off.
bool ligado(db::Session &s, const char *coluna, const QVariant &empresa)
{
    return core::BuscaCampo(s, QStringLiteral("KOLVA_VEN.PARAMETRO_EXPORTACAO"), QLatin1String(coluna),
                            QStringLiteral("CODIGO_EMPRESA"), QString(), empresa)
               .toInt()
           == 1;
}

} // namespace

// Runs the query for one proforma and turns its columns into either a refusal or an acceptance.
// The columns are filled in before the later checks, so a refused proforma may still come back
// with data; the caller must look at recusa and not at whether the map is empty.
ResultadoProforma checaProforma(db::Session &s, const QString &numero, const QVariant &idOrdemVenda,
                                const QVariant &codigoEmpresa)
{
    ResultadoProforma r;
    auto st = s.prepare(QLatin1String(kProforma));
    st->bindText(0, codigoEmpresa.toString());
    st->bindText(1, numero);
    // An order without an id yet binds null, which the SQL turns into -1, so a link to any order
    // with another id blocks the proforma. For order 50 a link to 50 itself is ignored, which lets
    // a saved order check its own proforma again, while a link to 51 still blocks it. The
    // parameter appears twice in the SQL but is bound once.
    if (idOrdemVenda.isNull())
        st->bindNull(2);
    else
        st->bindText(2, idOrdemVenda.toString());
    // One message covers every condition of the WHERE clause: unknown number, other company,
    // situation not accepted, or already linked. A proforma whose destination country has no row
    // in PAIS ends here too, because that join is an inner one.
    if (!st->step()) {
        r.recusa = QStringLiteral("Atenção! Proforma não localizada no Sistema ou relacionada a uma Ordem de Venda! "
                                  "Por favor, verifique!");
        return r;
    }
    // Every column is kept as text under its upper-case name, with null as an empty QVariant. The
    // lookups below therefore use upper-case keys, and the counts are converted back with toInt.
    for (int c = 0; c < st->columnCount(); ++c)
        r.proforma.insert(st->columnName(c).toUpper(), st->columnKind(c) == db::backend::ValueKind::Null
                                                             ? QVariant()
                                                             : QVariant(st->columnText(c)));
    const QVariantMap &p = r.proforma;
    const QVariant empresaProforma = p.value(QStringLiteral("CODIGO_EMPRESA"));
    // The approval switch is read for the proforma's company, which the query has already made
    // equal to codigoEmpresa.
    const bool workflow = ligado(s, "UTILIZA_WORKFLOW_PROFORMA", empresaProforma);
    const bool aceiteWeb = ligado(s, "UTILIZA_PROCESSO_WEB_PROFORMA", empresaProforma);
    const QString aprovacao = p.value(QStringLiteral("SITUACAO_APROVACAO")).toString();
    const QString situacao = p.value(QStringLiteral("SITUACAO")).toString();

    // The order of the branches decides which message is shown when several things are wrong: with
    // no importer and no items, only the importer is reported. Defaults from the SQL matter here:
    // a null approval was read as "A" and passes the approval check, whereas a null REGULARIZADO
    // was read as "N" and is refused.
    if (p.value(QStringLiteral("CODIGO_IMPORTADOR")).toString().trimmed().isEmpty())
        r.recusa = QStringLiteral("Atenção! Código do Importador não informado na Proforma! Regularize o Cadastro da "
                                  "Proforma antes de prosseguir.");
    else if (p.value(QStringLiteral("QTDE_ITENS")).toInt() <= 0)
        r.recusa = QStringLiteral("Atenção! Não existem Itens Cadastrados na Proforma! Regularize o Cadastro da "
                                  "Proforma antes de prosseguir.");
    else if (p.value(QStringLiteral("QTDE_ITENS_SEM_PRODUTO")).toInt() > 0)
        r.recusa = QStringLiteral("Atenção! Existem Itens Cadastrados na Proforma com Código do Produto vazio ! "
                                  "Regularize o Cadastro da Proforma antes de prosseguir.");
    else if (p.value(QStringLiteral("QTDE_EMPRESAS_PRODUCAO")).toInt() <= 0
             && ligado(s, "DISTRIBUI_PRODUCAO_ENCOMENDADA", codigoEmpresa))
        r.recusa = QStringLiteral("Atenção! Deve ser informado a(s) empresa(s) produção na aba Produção! Regularize o "
                                  "Cadastro da Proforma antes de prosseguir.");
    else if (workflow && (aprovacao == QLatin1String("P") || aprovacao == QLatin1String("R")))
        r.recusa = QStringLiteral("A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se "
                                  "encontra Aprovada! Por favor, verifique!");
    else if (aceiteWeb && situacao != QLatin1String("O") && situacao != QLatin1String("V"))
        r.recusa = QStringLiteral("A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se "
                                  "encontra Aprovada pelo Cliente (Proforma Aceita)! Por favor, verifique!");
    else if (p.value(QStringLiteral("REGULARIZADO")).toString() != QLatin1String("S"))
        r.recusa = QStringLiteral("A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se "
                                  "encontra Regularizada! Por favor, verifique!");
    return r;
}

void substituiEmpresasProducao(db::Session &s, const QVariant &idOrdemVenda, const QVariant &idProforma)
{
    // Deletion and inserts run in one atomically block, because a failure halfway would otherwise
    // leave the order with its old companies gone and only some of the new ones. An order with
    // company 5 and a proforma with 2 and 7 ends with 2 and 7; a proforma without companies leaves
    // the order with none.
    s.atomically([&] {
        const QString apaga = QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = :1");
        s.execute(apaga, bind(apaga, {idOrdemVenda}));
        auto st = s.prepare(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.PROFORMA_LINHA_PRODUCAO "
                                           "WHERE ID_PROFORMA = :1 ORDER BY CODIGO_EMPRESA"));
        st->bindText(0, idProforma.toString());
        // The companies are collected before the first insert, so reading the proforma's rows is
        // finished when writing starts.
        QVariantList empresas;
        while (st->step())
            empresas << QVariant(qlonglong(st->columnInteger(0)));
        const QString insere = QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO (ID_ORDEM_VENDA_LINHA_PRODUCAO, "
                                              "ID_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) VALUES (:1, NULL, :2, :3)");
        // Each row takes its own key from the sequence, so running this again gives the same
        // companies under new ids.
        for (const QVariant &e : empresas)
            s.execute(insere, bind(insere, {QVariant(qlonglong(s.nextValue(QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_LINHA_PRODUCAO")))),
                                            idOrdemVenda, e}));
    });
}

} // namespace kolva::exportorders
