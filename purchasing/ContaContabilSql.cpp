/*
 * Builds the SQL texts that list or check the accounts a purchase may use and that read one
 * account's details; nothing is run here. In empenhosPermitidos, pesquisa chooses between the
 * whole list for a search window and the same kind of query narrowed to one account, where getting
 * a row back means the account is allowed. The caller binds the named parameters, and which ones
 * exist depends on the case and on pesquisa.
 */
#include "purchasing/ContaContabilSql.h"

namespace kolva::purchasing::sql {

namespace {

// An account of the company or of a company it is a branch of.
const QString kDaEmpresa = QStringLiteral(
    "(C.CODIGO_EMPRESA = :%1 OR C.CODIGO_EMPRESA IN "
    "(SELECT F.CODIGO_EMPRESA FROM KOLVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :%1))");

// Joins three SELECTs, of which a given group can satisfy only one: its own account, the accounts
// linked to it when it has none of its own, or every active account when
// PERMITE_TODAS_CONTAS_CONSUMO is 1. A null flag counts as 0.
QString grupoMaterial(bool pesquisa)
{
    const QString colunas = QStringLiteral("SELECT E.DESCRICAO AS \"Descrição\", E.CODIGO_EMPENHO AS \"Conta Contábil\" ");
    // Only the search looks at the type of the account's group; the check of a single account
    // leaves this join out.
    const QString tipo = pesquisa ? QStringLiteral("JOIN KOLVA_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
                                                   "AND GE.TIPO IN ('D', 'I') ")
                                  : QString();
    const QString material = QStringLiteral("FROM KOLVA_MAT.MATERIAL M JOIN KOLVA_MAT.GRUPO G "
                                            "ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO ");
    // Opens the WHERE clause, so tipo, being a join, has to come before it and each branch adds
    // its own conditions after it with AND.
    const QString comum = QStringLiteral("WHERE M.CODIGO_MATERIAL = :MATERIAL AND E.ATIVO = 1")
                          + (pesquisa ? QString() : QStringLiteral(" AND E.CODIGO_EMPENHO = :EMPENHO"));
    return colunas + material + QStringLiteral("JOIN KOLVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = G.CODIGO_EMPENHO ") + tipo + comum
           + QStringLiteral(" AND COALESCE(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0\nUNION\n") + colunas + material
           + QStringLiteral("JOIN KOLVA_MAT.GRUPO_OBJETO_EMPENHO L ON L.CODIGO_FAMILIA = G.CODIGO_FAMILIA "
                            "AND L.CODIGO_GRUPO = G.CODIGO_GRUPO JOIN KOLVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = L.CODIGO_EMPENHO ")
           + tipo + comum
           + QStringLiteral(" AND G.CODIGO_EMPENHO IS NULL AND COALESCE(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0\nUNION\n")
           + colunas + material + QStringLiteral("CROSS JOIN KOLVA_GER.EMPENHO E ") + tipo + comum
           + QStringLiteral(" AND G.PERMITE_TODAS_CONTAS_CONSUMO = 1");
}

} // namespace

// Parameters to bind: :MATERIAL for GrupoMaterial, :EMPRESA for PlanoUnificado, :EMPRESA and
// :USUARIO for EmpenhoUsuario, and also :EMPENHO in each case when pesquisa is false.
QString empenhosPermitidos(CasoEmpenho caso, bool pesquisa)
{
    const QString empenho = pesquisa ? QString() : QStringLiteral(" AND E.CODIGO_EMPENHO = :EMPENHO");
    switch (caso) {
    case CasoEmpenho::GrupoMaterial:
        return grupoMaterial(pesquisa);
    case CasoEmpenho::PlanoUnificado:
        // DISTINCT is needed because the same account number can exist both in the company and in
        // one it is a branch of. Only accounts without child accounts are offered.
        return QStringLiteral("SELECT DISTINCT E.DESCRICAO AS \"Descrição\", E.CODIGO_EMPENHO AS \"Conta Contábil\" "
                              "FROM KOLVA_GER.EMPENHO E JOIN KOLVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO "
                              "JOIN KOLVA_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
                              "WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND GE.TIPO IN ('D', 'I') AND ")
               + kDaEmpresa.arg(QStringLiteral("EMPRESA"))
               + QStringLiteral(" AND KOLVA_FIS_PKG_CONTA_CONTABIL_POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0") + empenho;
    case CasoEmpenho::EmpenhoUsuario:
        // Reaches the accounts through the cost objects tied to the user's employee record.
        // Several cost objects can lead to the same account, hence the DISTINCT.
        return QStringLiteral("SELECT DISTINCT E.DESCRICAO AS \"Descrição\", E.CODIGO_EMPENHO AS \"Código Empenho\" "
                              "FROM KOLVA_GER.EMPENHO E "
                              "JOIN KOLVA_GER.GRUPO_EMPENHO GE ON GE.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
                              "JOIN KOLVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO "
                              "AND EC.CODIGO_EMPRESA = :EMPRESA "
                              "JOIN KOLVA_GER.OBJETO_CUSTO_FUNCIONARIO R ON R.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO "
                              "JOIN KOLVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_FUNCIONARIO "
                              "AND F.USUARIO = :USUARIO "
                              "WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND GE.TIPO IN ('D', 'I')")
               + empenho;
    }
    return {};
}

// Reads an account by its number. POSSUI_OBJETO_CUSTO is a count, not a flag, and
// CODIGO_OBJETO_CUSTO is filled only when there is exactly one link: no links give 0 and null, one
// gives 1 and its code, three give 3 and null. The LEFT JOIN keeps the account when that code is
// null. More than one row can come back, lowest key first.
QString contaContabil()
{
    return QStringLiteral("SELECT A.CONTA AS CODIGO_EMPENHO, A.POSSUI_CENTRO_CUSTO, A.POSSUI_OBJETO_CUSTO, A.CODIGO_OBJETO_CUSTO, "
                          "A.CODIGO_CONTA_CONTABIL, A.CONTA, O.DESCRICAO FROM ("
                          "SELECT C.CODIGO_CONTA_CONTABIL, C.CONTA, C.POSSUI_CENTRO_CUSTO, "
                          "(SELECT COUNT(*) FROM KOLVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO L "
                          "WHERE L.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) AS POSSUI_OBJETO_CUSTO, "
                          "(SELECT CASE WHEN COUNT(*) = 1 THEN MIN(L.CODIGO_OBJETO_CUSTO) END "
                          "FROM KOLVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO L "
                          "WHERE L.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) AS CODIGO_OBJETO_CUSTO "
                          "FROM KOLVA_FIS.CONTA_CONTABIL C WHERE C.CONTA = :CODIGO_EMPENHO AND ")
           + kDaEmpresa.arg(QStringLiteral("CODIGO_EMPRESA"))
           + QStringLiteral(") A LEFT JOIN KOLVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO "
                            "ORDER BY A.CODIGO_CONTA_CONTABIL");
}

// :CONTA takes the account's key, CODIGO_CONTA_CONTABIL, not its number. Inactive cost objects are
// left out here but counted by contaContabil, so this list can be shorter than that count.
QString objetosDaConta()
{
    return QStringLiteral("SELECT O.CODIGO_OBJETO_CUSTO AS \"Objeto Custo\", O.DESCRICAO AS \"Descrição\" "
                          "FROM KOLVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO L "
                          "JOIN KOLVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = L.CODIGO_OBJETO_CUSTO "
                          "WHERE L.CODIGO_CONTA_CONTABIL = :CONTA AND O.ATIVO = 1");
}

} // namespace kolva::purchasing::sql
