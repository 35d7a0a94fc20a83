#pragma once
// The statements of a purchase cost row's commitment or ledger account: the
// commitments a row may use (to check a typed code, or to list them in the
// search) and the account's cost-object links.
#include <QString>

namespace kolva::purchasing::sql {

// Which commitments a cost row may use:
//   GrupoMaterial   an item of direct application: the material's group's own
//                   account, the group's commitment list, or any commitment
//                   when the group allows all (parameter :MATERIAL);
//   PlanoUnificado  the unified chart: financial commitments whose ledger
//                   account belongs to the company or its head company and
//                   has no child accounts (parameter :EMPRESA);
//   EmpenhoUsuario  financial commitments of the company reached through a
//                   cost object of the database user's employee (:EMPRESA,
//                   :USUARIO).
enum class CasoEmpenho { GrupoMaterial, PlanoUnificado, EmpenhoUsuario };

// Columns "Descrição" and the code ("Conta Contábil", or "Código Empenho" for
// EmpenhoUsuario). The check form adds the condition on :EMPENHO; the search
// form (GrupoMaterial) also asks for a commitment group of kind 'D' or 'I'.
QString empenhosPermitidos(CasoEmpenho caso, bool pesquisa);

// The ledger account of commitment :CODIGO_EMPENHO in company :CODIGO_EMPRESA
// (or a head company of it): CODIGO_EMPENHO, POSSUI_CENTRO_CUSTO,
// POSSUI_OBJETO_CUSTO (linked objects), CODIGO_OBJETO_CUSTO (the only one,
// else null), CODIGO_CONTA_CONTABIL, CONTA and DESCRICAO of that object.
QString contaContabil();

// The active cost objects linked to account :CONTA ("Objeto Custo", "Descrição").
QString objetosDaConta();

} // namespace kolva::purchasing::sql
