#pragma once
// The CNAB remittance writers and return readers of banks 341 and 653
// (CNAB400) and 104 (CNAB240 and CNAB400). Each appends the file's lines to
// `Remessa` or reads `Retorno` into the batch, as the bank classes' GerarRemessa
// and LerRetorno do; the batch writes and loads the files themselves.
#include "banking/batch/Cobranca.h"
#include "banking/cnab/Campos.h"
#include "banking/cnab/LinhasRetorno.h"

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

// The return readers hand each slip to an AoTituloLido (Cobranca.h).
// CNAB400 of banks 341 and 653.
bool gerarRemessaCnab400Itau(const BancoItau &banco, TslCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetornoCnab400Itau(const BancoItau &banco, TslCobranca &ACobranca, const LinhasRetorno &Retorno,
                           const AoTituloLido &aoTitulo);

// Bank 104: the published operations choose the layout (by the batch's
// LayoutArquivo to write, by the first line's length to read).
bool gerarRemessa104(TslCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetorno104(TslCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);
bool gerarRemessa104Cnab240(TslCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetorno104Cnab240(TslCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);
bool gerarRemessa104Cnab400(TslCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetorno104Cnab400(TslCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);

// The writers and readers above with the bank classes' contract: the lines
// written go into `Remessa` (emptied first), the slips read into
// ACobranca.Titulos.
AoTituloLido paraTitulos(TslCobranca &ACobranca);
LinhaRemessa paraLista(QStringList &Remessa);
inline bool gerarRemessaCnab400Itau(const BancoItau &banco, TslCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessaCnab400Itau(banco, ACobranca, paraLista(Remessa));
}
inline bool gerarRemessa104(TslCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessa104(ACobranca, paraLista(Remessa));
}
inline bool gerarRemessa104Cnab240(TslCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessa104Cnab240(ACobranca, paraLista(Remessa));
}
inline bool gerarRemessa104Cnab400(TslCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessa104Cnab400(ACobranca, paraLista(Remessa));
}
inline bool lerRetornoCnab400Itau(const BancoItau &banco, TslCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetornoCnab400Itau(banco, ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}
inline bool lerRetorno104(TslCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetorno104(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}
inline bool lerRetorno104Cnab240(TslCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetorno104Cnab240(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}
inline bool lerRetorno104Cnab400(TslCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetorno104Cnab400(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}

// Shared texts.
inline constexpr char16_t kRetornoVazio[] = u"O retorno está vazio. Não há dados para processar";

// Two-digit inscription code of the 400-column layouts ("01", "02", "03"),
// and the inscription kind such a code reads back to.
QString codigoInscricao400(TTipoInscricao tipo);
TTipoInscricao inscricaoLida400(const QString &codigo);
// The payer's address as one text: street, number and complement.
QString enderecoSacado(const TslPessoa &sacado);
// Whether the slip's issuer account is of the bank with this three-digit code
// (the stored code is already three digits, or empty).
inline bool doBanco(const TslTitulo &t, const QString &codigo)
{
    return t.Cedente.ContaBancaria.Banco.Codigo() == codigo;
}
// "Nosso número: %1 / Seu número: %2" of a slip, for refusal messages.
QString identificacao(const TslTitulo &t);

// Pieces that the CNAB400 layouts of banks 341/653 and 104 share.
// Payer address, district, postal code, city and state (positions 275-351).
void enderecoSacado400(Registro &registro, const TslPessoa &sacado);
// The trailer: "9", blanks and the sequence number (slips + 2).
QString trailer400(int quantidadeTitulos);
// The amounts of a return detail at positions 153-292, in cents.
void lerValores400(const LinhaRetorno &linha, TslTitulo &titulo);

} // namespace kolva::banking::cnab
