#pragma once
// The CNAB remittance writers and return readers of banks 341 and 653
// (CNAB400) and 104 (CNAB240 and CNAB400). Each appends the file's lines to
// `Remessa` or reads `Retorno` into the batch, as the bank classes' GerarRemessa
// and LerRetorno do; the batch writes and loads the files themselves.
#include "banking/batch/Cobranca.h"

#include <QString>
#include <QStringList>

namespace kolva::banking::cnab {

// The constants by which banks 341 and 653 differ.
struct BancoItau {
    QString codigo;  // "341" or "653"
    QString texto;   // the bank text of the messages
};
const BancoItau &banco341();
const BancoItau &banco653();

// CNAB400 of banks 341 and 653.
bool gerarRemessaCnab400Itau(const BancoItau &banco, TslCobranca &ACobranca, QStringList &Remessa);
bool lerRetornoCnab400Itau(const BancoItau &banco, TslCobranca &ACobranca, const QStringList &Retorno);

// Bank 104: the published operations choose the layout (by the batch's
// LayoutArquivo to write, by the first line's length to read).
bool gerarRemessa104(TslCobranca &ACobranca, QStringList &Remessa);
bool lerRetorno104(TslCobranca &ACobranca, const QStringList &Retorno);
bool gerarRemessa104Cnab240(TslCobranca &ACobranca, QStringList &Remessa);
bool lerRetorno104Cnab240(TslCobranca &ACobranca, const QStringList &Retorno);
bool gerarRemessa104Cnab400(TslCobranca &ACobranca, QStringList &Remessa);
bool lerRetorno104Cnab400(TslCobranca &ACobranca, const QStringList &Retorno);

// Shared texts.
inline constexpr char16_t kRetornoVazio[] = u"O retorno está vazio. Não há dados para processar";

// Two-digit inscription code of the 400-column layouts ("01", "02", "03").
QString codigoInscricao400(TTipoInscricao tipo);
// "Nosso número: %1 / Seu número: %2" of a slip, for refusal messages.
QString identificacao(const TslTitulo &t);

} // namespace kolva::banking::cnab
