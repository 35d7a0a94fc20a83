#pragma once
// SQL texts of the purchase-order sending and of the purchase-order document.
// Orders travel as (year, number) pairs in a KOLVA.CLAUSULA_IN list: one row
// per order with the number in NUMERO and the year in CARACTER, so a list
// matches exactly the orders put into it, never a year of one with the
// number of another.
#include <QStringList>

namespace kolva::db { class Session; }

namespace kolva::purchasing::sql {

// Adds the order (year, number) to the pair list `chave`.
void insereParOrdem(db::Session &s, int chave, int ano, double numero);
// The condition "the order OC is in the pair list :CHAVE_ORDENS".
QString ordemNaLista(const QString &alias = QStringLiteral("OC"));

QStringList fornecedoresGrid();   // :CHAVE_ORDENS
QStringList fornecedoresOrdens(); // :CHAVE_ORDENS
QStringList remetentes();         // :PROCESSO, :USUARIO
QStringList dadosEmpresa();       // :CODIGO_EMPRESA, :USUARIO
QStringList dadosEmail();         // :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA, :ID_ENTIDADE, :CODIGO_EMPRESA
QStringList emailsEntidade();     // :ID_ENTIDADE

QStringList relatorio();          // :NUMERO, :ANO (NUMERO 0: every order of :CHAVE_ORDENS)
QStringList aprovadores();        // :SEQUENCIAL
QStringList parcelasDocumento();  // :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA
// :ANO_ORDEM_COMPRA, :NUMERO_ORDEM_COMPRA, :MATERIAL; with the commitment,
// the material group's own ledger account and its stock account.
QStringList solicitacoes();
QStringList condicoesEspeciais(); // :EMPRESA, :NUMERO, :ANO
QStringList condicoesGerais();    // :EMPRESA
QStringList observacao();         // :ANO, :NUMERO

} // namespace kolva::purchasing::sql
