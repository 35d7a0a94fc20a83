/*
 * Checks an export order's coded fields: each check reads a code from the order's record, looks it
 * up through the session and writes the description back into that record. A refusal shows its
 * message and then throws a silent abort, so fields written before it keep their new values. The
 * country check picks a market and then runs the market check. The checks save nothing; closing
 * the shipping is apart from them and updates the order's row directly, and the suggestion lists
 * only read.
 */
#include "exportorders/editor/ChecagensVenda.h"

#include "exportorders/editor/ParametrosSql.h"

#include "core/Kolva.h"
#include "platform/db/Backend.h"
#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace kolva::exportorders {

namespace {

// Text of spaces only counts as empty too. A 0 does not; where 0 means no code, semCodigo is used.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Null, empty or 0.
bool semCodigo(const QVariant &v)
{
    // Text that isn't a number converts to 0 as well, so "0", "0.00" and "ABC" all count as no
    // code; this suits numeric codes only.
    return vazio(v) || v.toDouble() == 0;
}

db::Params bind(const QString &sql, std::initializer_list<QVariant> valores)
{
    return parametrosSql(sql, valores);
}

QVariant valor(db::Session &s, const QString &sql, std::initializer_list<QVariant> valores)
{
    return valorSql(s, sql, valores);
}

// Every row of a statement, its columns as text (null as a null QVariant).
std::vector<QVariantList> linhas(db::Session &s, const QString &sql, std::initializer_list<QVariant> valores)
{
    // Values are bound by position from index 0, so the first one answers :1. Blank ones go in as
    // null, and since a comparison with null matches no row, looking up a blank code gives an
    // empty list.
    auto st = s.prepare(sql);
    int i = 0;
    for (const QVariant &v : valores) {
        if (vazio(v))
            st->bindNull(i);
        else
            st->bindText(i, v.toString());
        ++i;
    }
    std::vector<QVariantList> out;
    while (st->step()) {
        QVariantList linha;
        for (int c = 0; c < st->columnCount(); ++c)
            linha << (st->columnKind(c) == db::backend::ValueKind::Null ? QVariant() : QVariant(st->columnText(c)));
        out.push_back(linha);
    }
    return out;
}

// The exception is given no text, so each check shows its own message before calling this. Nothing
// after the call runs: fields that must be emptied on a refusal have to be cleared first, as
// saiIdioma does.
[[noreturn]] void recusa()
{
    throw rtl::SilentAbort();
}

struct DefParte {
    const char *codigo;     // field of the order
    const char *nome;       // name field of the order
    const char *sqlNome;    // name by the code
    const char *sqlEntidade; // entity id by the code
    const char *mensagem;
};

// The party's enum value is the index into the table, so the entries must stay in the order of
// Parte. For the seller and the buyer the code is itself an entity id, and their entity statement
// returns that same id when the row exists.
const DefParte &defParte(Parte p)
{
    static const DefParte defs[] = {
        {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE",
         "SELECT RAZAO_SOCIAL FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :1",
         "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_CONSIGNATARIO", "RAZAO_SOCIAL_CONSIGNATARIO",
         "SELECT RAZAO_SOCIAL FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :1",
         "Atenção! Esse Consignatário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_NOTIFICADO", "RAZAO_SOCIAL_NOTIFICADO",
         "SELECT RAZAO_SOCIAL FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :1",
         "Atenção! Esse Notificador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_DESPACHANTE", "RAZAO_SOCIAL_DESPACHANTE",
         "SELECT RAZAO_SOCIAL FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :1",
         "Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_AGENTE", "RAZAO_SOCIAL_AGENTE",
         "SELECT RAZAO_SOCIAL FROM KOLVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :1",
         "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"ID_ENTIDADE_SELLER", "NOME_SELLER", "SELECT NOME FROM KOLVA_VEN.V_ENTIDADE WHERE ID_ENTIDADE = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1",
         "Atenção! Este Seller encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_COMPRADOR", "NOME_COMPRADOR", "SELECT NOME FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1",
         "SELECT ID_ENTIDADE FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1",
         "Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    return defs[int(p)];
}

} // namespace

// The name is written before the active test, so after a refusal the record holds both the refused
// code and its name. A code with no name in the register clears the name and ends the check
// without a message.
void ChecagensVenda::saiParte(Parte parte)
{
    const DefParte &d = defParte(parte);
    db::Field &codigo = m_ordem.fieldByName(QLatin1String(d.codigo));
    db::Field &nome = m_ordem.fieldByName(QLatin1String(d.nome));
    const QVariant cod = codigo.value();
    const QVariant achado = vazio(cod) ? QVariant() : valor(m_s, QLatin1String(d.sqlNome), {cod});
    if (vazio(achado))
        nome.clear();
    else
        nome.setValue(achado);

    // This only warns: the check goes on to the active test with the agent still in the order. A
    // TIPO_COMISSAO of "S" skips the warning.
    if (parte == Parte::Agente && !vazio(achado)
        && m_ordem.fieldByName(QStringLiteral("TIPO_COMISSAO")).asString() != QLatin1String("S")
        && !agentePossuiTipoComissao(cod)) {
        avisaAgenteSemTipoComissao();
    }

    if (semCodigo(cod) || vazio(achado))
        return;
    // A party whose register row names no entity counts as inactive, as the
    // order's post sees it.
    const QVariant entidade = valor(m_s, QLatin1String(d.sqlEntidade), {cod});
    if (core::BuscaEntidadeAtiva(m_s, entidade.isNull() ? 0.0 : entidade.toDouble()) == 0) {
        ui::showError(QString::fromUtf8(d.mensagem));
        recusa();
    }

    // A buyer already in the order is kept, so changing the importer later doesn't replace it. The
    // buyer field holds an entity id, hence entidade and not cod: importer code 120 whose row
    // names entity 845 gives buyer 845.
    if (parte == Parte::Importador && m_ordem.fieldByName(QStringLiteral("CODIGO_COMPRADOR")).isNull()) {
        const QVariant obriga = valor(
            m_s, QStringLiteral("SELECT COALESCE(OBRIGA_COMPRADOR_ORDEM_VENDA, 0) FROM KOLVA_VEN.PARAMETRO_EXPORTACAO "
                                "WHERE CODIGO_EMPRESA = :1"),
            {m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()});
        if (obriga.toInt() == 1) {
            m_ordem.fieldByName(QStringLiteral("CODIGO_COMPRADOR")).setValue(entidade);
            m_ordem.fieldByName(QStringLiteral("NOME_COMPRADOR")).setValue(nome.value());
        }
    }
}

void avisaAgenteSemTipoComissao()
{
    ui::interaction().message(ui::MessageKind::Warning, QStringLiteral(".:: Advertência ::."),
                              QStringLiteral("Agente não possui \"Tipo de Comissão\" informada no seu cadastro.\n"
                                             "Somente agentes com Tipo de Comissão serão aceitos!"),
                              ui::Buttons::Ok);
}

// The left join doesn't filter: the answer rests on the agent's own ID_TIPO_COMISSAO. A null type
// and an agent with no row both give false.
bool ChecagensVenda::agentePossuiTipoComissao(const QVariant &codigoAgente)
{
    return !vazio(valor(m_s,
                        QStringLiteral("/*PRG# 7313*/ SELECT R.ID_TIPO_COMISSAO FROM KOLVA_FIN.REPRESENTANTE R "
                                       "LEFT JOIN KOLVA_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO "
                                       "WHERE R.CODIGO_REPRESENTANTE = :1"),
                        {codigoAgente}));
}

// Takes the market anew from the country, replacing the one in the order, and ends in saiMercado
// on every path. That call has to come last, because saiMercado reads market and country back from
// the order.
ResultadoPais ChecagensVenda::saiPais()
{
    ResultadoPais r;
    db::Field &pais = m_ordem.fieldByName(QStringLiteral("CODIGO_PAIS"));
    db::Field &mercado = m_ordem.fieldByName(QStringLiteral("ID_DESTINO_ABATE"));
    db::Field &descMercado = m_ordem.fieldByName(QStringLiteral("DESCRICAO_DESTINO_ABATE"));
    if (semCodigo(pais.value())) {
        // Cleared before saiMercado runs: with an empty market it returns early, while with one
        // still filled in it would refuse a blank country.
        mercado.clear();
        descMercado.clear();
        r.exigeContraMarca = saiMercado();
        return r;
    }
    const QVariant descricao =
        valor(m_s, QStringLiteral("SELECT DESCRICAO FROM KOLVA_FIS.PAIS WHERE CODIGO_PAIS = :1"), {pais.value()});
    if (descricao.isNull()) {
        ui::showWarning(QStringLiteral("País não cadastrado no Sistema"));
        m_ordem.fieldByName(QStringLiteral("DESCRICAO_PAIS")).clear();
        pais.clear();
        mercado.clear();
        descMercado.clear();
        r.exigeContraMarca = saiMercado();
        return r;
    }
    m_ordem.fieldByName(QStringLiteral("DESCRICAO_PAIS")).setValue(descricao);
    // Several active markets: the one of the lowest id comes first.
    const auto mercados = linhas(
        m_s,
        QStringLiteral("SELECT D.ID_DESTINO_ABATE, D.DESCRICAO FROM KOLVA_PEC.DESTINO_ABATE D "
                       "JOIN KOLVA_PEC.DESTINO_ABATE_PAIS DP ON DP.ID_DESTINO_ABATE = D.ID_DESTINO_ABATE "
                       "JOIN KOLVA_FIS.PAIS P ON P.ID_PAIS = DP.ID_PAIS "
                       "WHERE D.ATIVO = 1 AND P.CODIGO_PAIS = :1 ORDER BY D.ID_DESTINO_ABATE"),
        {pais.value()});
    if (mercados.empty()) {
        mercado.clear();
        descMercado.clear();
    } else {
        // With active markets 3 and 8 the order gets 3 and mercadoTravado is false, since a second
        // choice exists; with 3 alone it is true.
        mercado.setValue(mercados.front().at(0));
        descMercado.setValue(mercados.front().at(1));
        r.mercadoTravado = mercados.size() == 1;
    }
    r.exigeContraMarca = saiMercado();
    return r;
}

bool ChecagensVenda::saiMercado()
{
    db::Field &mercado = m_ordem.fieldByName(QStringLiteral("ID_DESTINO_ABATE"));
    db::Field &descricao = m_ordem.fieldByName(QStringLiteral("DESCRICAO_DESTINO_ABATE"));
    db::Field &exige = m_ordem.fieldByName(QStringLiteral("EXIGE_CONTROLE_CONTRA_MARCA"));
    if (semCodigo(mercado.value())) {
        descricao.clear();
        exige.clear();
        m_ordem.fieldByName(QStringLiteral("QUANTIDADE_MAXIMA_VOLUME")).clear();
        m_ordem.fieldByName(QStringLiteral("QUANTIDADE_MAXIMA_PESO")).clear();
        return false;
    }
    const QVariant pais = m_ordem.fieldByName(QStringLiteral("CODIGO_PAIS")).value();
    // Reached only with a market filled in. saiPais doesn't run into this refusal, as it clears
    // the market whenever it has no valid country.
    if (vazio(pais)) {
        ui::showWarning(QStringLiteral("Informe o País"));
        recusa();
    }
    // The market must be linked to the order's country, of type 'D' and active. A null ATIVO
    // counts as active here, whereas the search in saiPais asks for ATIVO = 1, so such a market
    // can be entered but isn't proposed.
    const auto achado = linhas(
        m_s,
        QStringLiteral("SELECT D.DESCRICAO, D.EXIGE_CONTROLE_CONTRA_MARCA, D.VOLUME_MAXIMO_CONTRA_MARCA, "
                       "D.PESO_MAXIMO_CONTRA_MARCA FROM KOLVA_PEC.DESTINO_ABATE D WHERE D.ID_DESTINO_ABATE = :1 "
                       "AND D.TIPO_DESTINO = 'D' AND COALESCE(D.ATIVO, 1) = 1 AND EXISTS (SELECT 1 FROM "
                       "KOLVA_PEC.DESTINO_ABATE_PAIS DP JOIN KOLVA_FIS.PAIS P ON P.ID_PAIS = DP.ID_PAIS "
                       "WHERE DP.ID_DESTINO_ABATE = D.ID_DESTINO_ABATE AND P.CODIGO_PAIS = :2)"),
        {mercado.value(), pais});
    if (achado.empty()) {
        ui::showInformation(QStringLiteral("Destino não cadastrado ou inativo!"));
        mercado.clear();
        descricao.clear();
        exige.clear();
        return false;
    }
    descricao.setValue(achado.front().at(0));
    exige.setValue(achado.front().at(1));
    const bool requer = achado.front().at(1).toInt() == 1;
    if (requer) {
        m_ordem.fieldByName(QStringLiteral("QUANTIDADE_MAXIMA_VOLUME")).setValue(achado.front().at(2));
        m_ordem.fieldByName(QStringLiteral("QUANTIDADE_MAXIMA_PESO")).setValue(achado.front().at(3));
    }
    return requer;
}

// The country is required even when the port is blank. When an unknown port is refused, the
// entered port and the earlier description stay in the record, as nothing has been written yet.
void ChecagensVenda::saiPorto()
{
    const QVariant pais = m_ordem.fieldByName(QStringLiteral("CODIGO_PAIS")).value();
    if (vazio(pais)) {
        ui::showError(QStringLiteral("Informe o País de Origem!"));
        recusa();
    }
    db::Field &porto = m_ordem.fieldByName(QStringLiteral("PORTO_DESTINO"));
    // Ports are matched by country and sequence number together, so port 3 of one country isn't
    // accepted for another that has no port 3.
    const QVariant descricao =
        vazio(porto.value())
            ? QVariant()
            : valor(m_s,
                    QStringLiteral("/*PGR# 8564*/ SELECT P.DESCRICAO FROM KOLVA_VEN.PORTO P JOIN KOLVA_FIS.PAIS PA "
                                   "ON PA.ID_PAIS = P.ID_PAIS WHERE PA.CODIGO_PAIS = :1 AND P.SEQUENCIAL_PORTO = :2"),
                    {pais, porto.value()});
    if (!vazio(porto.value()) && descricao.isNull()) {
        ui::showError(QStringLiteral("Porto não cadastrado no Sistema ou não corresponte ao país informado!"));
        recusa();
    }
    m_ordem.fieldByName(QStringLiteral("DESCRICAO_PORTO")).setValue(descricao.isNull() ? QVariant(QString()) : descricao);
}

// Description and symbol come from the same row, so they change together. A currency without a row
// isn't refused: both fields become null.
void ChecagensVenda::saiMoeda()
{
    const auto achado = linhas(m_s,
                               QStringLiteral("/*PRG# 7313*/ SELECT DESCRICAO_MOEDA, CIFRA FROM KOLVA_FIN.INDICE "
                                              "WHERE CODIGO_INDICE = :1"),
                               {m_ordem.fieldByName(QStringLiteral("CODIGO_MOEDA")).value()});
    m_ordem.fieldByName(QStringLiteral("DESCRICAO_MOEDA")).setValue(achado.empty() ? QVariant() : achado.front().at(0));
    m_ordem.fieldByName(QStringLiteral("CIFRA_MOEDA")).setValue(achado.empty() ? QVariant() : achado.front().at(1));
}

void ChecagensVenda::saiFormaPagamento()
{
    const QVariant codigo = m_ordem.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value();
    if (!vazio(codigo)) {
        const QVariant id = valor(m_s,
                                  QStringLiteral("SELECT ID_FORMA_PAGAMENTO_EXPORTACAO FROM "
                                                 "KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO WHERE CODIGO = :1"),
                                  {codigo});
        if (!id.isNull() && id.toDouble() > 0) {
            // A null TODAS_EMPRESAS means open to all companies. With 0, company 2 needs its own
            // row in FORMA_PAGAMENTO_EXPORTACAO_EMP; without it the description is written as null
            // while the code stays.
            const QVariant descricao = valor(
                m_s,
                QStringLiteral("SELECT F.DESCRICAO FROM KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO F "
                               "WHERE F.ID_FORMA_PAGAMENTO_EXPORTACAO = :1 AND (COALESCE(F.TODAS_EMPRESAS, 1) = 1 "
                               "OR EXISTS (SELECT 1 FROM KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO_EMP E "
                               "WHERE E.ID_FORMA_PAGAMENTO_EXPORTACAO = F.ID_FORMA_PAGAMENTO_EXPORTACAO "
                               "AND E.CODIGO_EMPRESA = :2))"),
                {id, m_ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()});
            m_ordem.fieldByName(QStringLiteral("DESCRICAO_FORMA_PAGAMENTO")).setValue(descricao);
        }
    }
}

// A code without a row isn't refused; the description is overwritten with null. saiBanco works the
// same way.
void ChecagensVenda::saiIncoterms()
{
    m_ordem.fieldByName(QStringLiteral("DESCRICAO_INCOTERMS"))
        .setValue(valor(m_s, QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.INCOTERMS WHERE CODIGO = :1"),
                        {m_ordem.fieldByName(QStringLiteral("CODIGO_INCOTERMS")).value()}));
}

void ChecagensVenda::saiBanco()
{
    m_ordem.fieldByName(QStringLiteral("NOME_BANCO"))
        .setValue(valor(m_s, QStringLiteral("SELECT NOME FROM KOLVA_FIN.BANCO WHERE CODIGO_BANCO = :1"),
                        {m_ordem.fieldByName(QStringLiteral("CODIGO_BANCO")).value()}));
}

// Unlike saiPorto, an unknown language leaves nothing behind: both fields are cleared before the
// abort. A blank or 0 language is accepted and gives an empty description.
void ChecagensVenda::saiIdioma()
{
    db::Field &idioma = m_ordem.fieldByName(QStringLiteral("ID_IDIOMA"));
    db::Field &descricao = m_ordem.fieldByName(QStringLiteral("DESCRICAO_IDIOMA"));
    if (semCodigo(idioma.value())) {
        descricao.setValue(QString());
        return;
    }
    const QVariant achado =
        valor(m_s, QStringLiteral("SELECT DESCRICAO FROM KOLVA_PCP.IDIOMA WHERE ID_IDIOMA = :1"), {idioma.value()});
    if (achado.isNull()) {
        ui::showError(QStringLiteral("Idioma não cadastrado no Sistema!"));
        descricao.clear();
        idioma.clear();
        recusa();
    }
    descricao.setValue(achado);
}

// A linked proforma or a blank payment form answers false without a query. Otherwise the form's
// advance percentage decides: 30 gives true, while 0, or a null that converts to 0, gives false.
bool ChecagensVenda::prePagamentoHabilitado()
{
    const QVariant codigo = m_ordem.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value();
    if (vazio(codigo) || !semCodigo(m_ordem.fieldByName(QStringLiteral("ID_PROFORMA")).value()))
        return false;
    return valor(m_s,
                 QStringLiteral("SELECT PERCENTUAL_ADIANTAMENTO FROM KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO "
                                "WHERE CODIGO = :1"),
                 {codigo})
               .toDouble()
           > 0;
}

// One container of the order's invoices with a shipping release date and SITUACAO 'F' is enough to
// answer false. For an order with no invoice the count is 0 and the answer true.
bool ChecagensVenda::moedaHabilitada()
{
    return valor(m_s,
                 QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.INVOICE I "
                                "ON I.ID_INVOICE = C.ID_INVOICE JOIN KOLVA_VEN.ORDEM_VENDA O "
                                "ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA WHERE O.ID_ORDEM_VENDA = :1 "
                                "AND C.DATA_LIBERACAO_EXPEDICAO IS NOT NULL AND C.SITUACAO = 'F'"),
                 {m_ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).value()})
               .toInt()
           == 0;
}

// Returns the company's default and then up to 30 distinct values its orders have used, the latest
// first, so the list has between 1 and 31 entries. The column name is put at every %1 of the
// statement; company and default stay bound parameters.
QStringList sugestoes(db::Session &s, const QString &coluna, const QVariant &empresa)
{
    // The column name goes into the statement, so only the three known ones.
    static const QStringList permitidas = {QStringLiteral("PACKING"), QStringLiteral("TEMPERATURE"),
                                           QStringLiteral("VALIDITY")};
    const QString c = coluna.toUpper();
    if (!permitidas.contains(c))
        throw std::invalid_argument("coluna de sugestões desconhecida");
    const QString padrao = valor(s, QStringLiteral("SELECT %1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :1")
                                        .arg(c),
                                 {empresa})
                               .toString();
    // The default stays first even when empty, so a caller can count on a first entry. The
    // statement drops used values equal to the trimmed default, which would otherwise appear
    // twice. An empty default is bound as null, hence COALESCE(:2, ''): comparing with null would
    // drop every row.
    QStringList out{padrao};
    // A company has tens of thousands of orders and a handful of distinct
    // values: the statement walks the distinct stored values through the
    // column's index (each one the smallest above the last), takes each one's
    // latest creation date and order from the indexes, and only then trims and
    // groups. Values never dated go last. The latest order is asked as a
    // range in the order of the value's own index: asked as an equality, the
    // server walks the whole table's key backwards for a value that only old
    // orders have.
    const auto usados = linhas(
        s,
        QStringLiteral("WITH RECURSIVE VALORES(X) AS ("
                       "SELECT MIN(%1) FROM KOLVA_VEN.ORDEM_VENDA WHERE CODIGO_EMPRESA = :1 AND %1 IS NOT NULL "
                       "UNION ALL SELECT (SELECT MIN(O.%1) FROM KOLVA_VEN.ORDEM_VENDA O "
                       "WHERE O.CODIGO_EMPRESA = :1 AND O.%1 > VALORES.X) FROM VALORES WHERE VALORES.X IS NOT NULL) "
                       "SELECT TRIM(X) AS V FROM (SELECT X, "
                       "(SELECT MAX(O.DATA_CRIACAO) FROM KOLVA_VEN.ORDEM_VENDA O WHERE O.CODIGO_EMPRESA = :1 AND O.%1 = VALORES.X) AS D, "
                       "(SELECT O.ID_ORDEM_VENDA FROM KOLVA_VEN.ORDEM_VENDA O WHERE O.CODIGO_EMPRESA = :1 "
                       "AND O.%1 >= VALORES.X AND O.%1 <= VALORES.X ORDER BY O.%1 DESC, O.ID_ORDEM_VENDA DESC LIMIT 1) AS I "
                       "FROM VALORES WHERE X IS NOT NULL) USADOS "
                       "WHERE TRIM(X) IS NOT NULL AND TRIM(X) <> '' AND TRIM(X) <> COALESCE(:2, '') "
                       "GROUP BY TRIM(X) ORDER BY CASE WHEN MAX(D) IS NULL THEN 1 ELSE 0 END, MAX(D) DESC, MAX(I) DESC LIMIT 30")
            .arg(c),
        {empresa, padrao.trimmed()});
    // Rows arrive trimmed, grouped and ranked. If 'BOX' was last used on day 3 and 'BOX ' on day
    // 9, they give one entry, 'BOX', ranked by day 9; on equal dates the higher order id goes
    // first.
    for (const auto &l : usados)
        out << l.at(0).toString();
    return out;
}

// Updates the order's row by statement, so a dataset already holding the order isn't changed by
// this function. Returns "user - date time" of the close, or an empty string after an undo.
QString encerraExpedicao(db::Session &s, const QVariant &idOrdemVenda, bool encerrar)
{
    if (!encerrar) {
        const QString sql = QStringLiteral("/*PROG #7313*/ UPDATE KOLVA_VEN.ORDEM_VENDA SET DATA_CONCLUSAO_EXPEDICAO = NULL, "
                                           "USUARIO_CONCLUSAO_EXPEDICAO = NULL, SITUACAO_CONCLUSAO_EXPEDICAO = 0 "
                                           "WHERE ID_ORDEM_VENDA = :1");
        s.execute(sql, bind(sql, {idOrdemVenda}));
        return QString();
    }
    // Time and user are read once and used for both the row and the returned text, so the two
    // agree.
    const QDateTime agora = core::BuscaDataHoraServidor(s);
    const QString usuario = core::BuscaUsuarioBanco(s);
    const QString sql = QStringLiteral("/*PROG #7313*/ UPDATE KOLVA_VEN.ORDEM_VENDA SET DATA_CONCLUSAO_EXPEDICAO = :1, "
                                       "USUARIO_CONCLUSAO_EXPEDICAO = :2, SITUACAO_CONCLUSAO_EXPEDICAO = 1 "
                                       "WHERE ID_ORDEM_VENDA = :3");
    // The list must follow the numbers in the statement: :1 is the time, :2 the user and :3 the
    // order.
    s.execute(sql, bind(sql, {agora, usuario, idOrdemVenda}));
    return usuario + QStringLiteral(" - ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace kolva::exportorders
