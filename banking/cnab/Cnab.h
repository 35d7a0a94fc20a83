#pragma once
// The CNAB remittance writers and return readers of banks 341 and 653
// (CNAB400) and 104 (CNAB240 and CNAB400). Each appends the file's lines to
// `Remessa` or reads `Retorno` into the batch, as the bank classes' GerarRemessa
// and LerRetorno do; the batch writes and loads the files themselves.
#include "banking/LoteTitulos.h"
#include "banking/cnab/Campos.h"
#include "banking/cnab/LinhasRetorno.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kolva::banking::cnab {

// The constants by which banks 341 and 653 differ.
struct BancoItau {
    QString codigo;  // "341" or "653"
    QString texto;   // the bank text of the messages
};
const BancoItau &banco341();
const BancoItau &banco653();

// A remittance layout taken one slip at a time: the header records from the
// batch and its first slip, then the records of each slip in turn (`indice`
// is its 0-based position in the file), then the trailers from the number of
// slips. Each record goes to `Remessa` as soon as it is built; a slip the
// layout refuses raises ErroCobranca. So a file can be written from slips
// that are read one by one and never kept together.
class RemessaPorTitulo {
public:
    virtual ~RemessaPorTitulo() = default;
    virtual void cabecalho(const DadosCobranca &ACobranca, const TslTitulo &primeiro, const LinhaRemessa &Remessa) = 0;
    virtual void titulo(const TslTitulo &t, int indice, const LinhaRemessa &Remessa) = 0;
    virtual void trailers(int quantidadeTitulos, const LinhaRemessa &Remessa) = 0;
};

// The whole file of the slips in ACobranca.Titulos through `layout`; raises
// ErroCobranca when the list is empty.
bool gerarRemessaPorTitulo(RemessaPorTitulo &layout, const DadosCobranca &ACobranca, const LinhaRemessa &Remessa);

// The layouts the remittance of a bank is written in, by its three-digit code:
// CNAB400 for 341 and 653 (whatever the batch's LayoutArquivo), CNAB240 and
// CNAB400 for 104 (by LayoutArquivo); none for a bank without remittance.
QList<TLayoutArquivo> layoutsDaRemessa(const QString &codigoBanco);

// The layouts: CNAB400 of banks 341/653, and that of bank 104 for the batch's
// LayoutArquivo (null for laOutro, which 104 does not write).
std::unique_ptr<RemessaPorTitulo> remessaCnab400Itau(const BancoItau &banco);
std::unique_ptr<RemessaPorTitulo> remessa104(TLayoutArquivo layout);

// A field of a CNAB400 line: 1-based position and width; width 0 when the
// bank's file does not carry it.
struct Campo400 {
    int posicao = 0;
    int tamanho = 0;
};

// Where the CNAB400 return file of a bank differs from the others'.
struct LayoutRetorno400 {
    QString codigo;               // the bank code at 77-79 of the header
    QString texto;                // the bank's name in messages
    bool cabecalhoExato = false;  // a header of other than 400 characters is refused (layout laOutro)
    QString naoEhRetorno;         // after the file's name when the header is not a return
    int numeroArquivo = 0;        // position of the header's 5-digit file number
    Campo400 conta, codigoCedente, digitoConta, digitoCodigoCedente, nossoNumero, carteira, motivoRejeicao;
    Campo400 ocorrencia;
    TTipoOcorrencia (*ocorrenciaLida)(long long) = nullptr;
    TEspecieDocumento (*especieLida)(const LinhaRetorno &) = nullptr;  // null: not in the file
    int dataCredito = 0;            // position of the credit date (DDMMYY)
    bool sacadoSemInscricao = false;  // the payer's inscription kind reads as tiOutro
};

// The return readers hand each slip to an AoTituloLido (LoteTitulos.h).
// The CNAB400 return of the bank `layout` describes.
bool lerRetorno400(const LayoutRetorno400 &layout, DadosCobranca &ACobranca, const LinhasRetorno &Retorno,
                   const AoTituloLido &aoTitulo);
// CNAB400 of banks 341 and 653.
bool gerarRemessaCnab400Itau(const BancoItau &banco, DadosCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetornoCnab400Itau(const BancoItau &banco, DadosCobranca &ACobranca, const LinhasRetorno &Retorno,
                           const AoTituloLido &aoTitulo);

// Bank 104: the published operations choose the layout (by the batch's
// LayoutArquivo to write, by the first line's length to read).
bool gerarRemessa104(DadosCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetorno104(DadosCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);
bool gerarRemessa104Cnab240(DadosCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetorno104Cnab240(DadosCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);
bool gerarRemessa104Cnab400(DadosCobranca &ACobranca, const LinhaRemessa &Remessa);
bool lerRetorno104Cnab400(DadosCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);

// The writers and readers above with the bank classes' contract: the lines
// written go into `Remessa` (emptied first), the slips read into
// ACobranca.Titulos.
AoTituloLido paraTitulos(DadosCobranca &ACobranca);
LinhaRemessa paraLista(QStringList &Remessa);
inline bool gerarRemessaCnab400Itau(const BancoItau &banco, DadosCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessaCnab400Itau(banco, ACobranca, paraLista(Remessa));
}
inline bool gerarRemessa104(DadosCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessa104(ACobranca, paraLista(Remessa));
}
inline bool gerarRemessa104Cnab240(DadosCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessa104Cnab240(ACobranca, paraLista(Remessa));
}
inline bool gerarRemessa104Cnab400(DadosCobranca &ACobranca, QStringList &Remessa)
{
    return gerarRemessa104Cnab400(ACobranca, paraLista(Remessa));
}
inline bool lerRetornoCnab400Itau(const BancoItau &banco, DadosCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetornoCnab400Itau(banco, ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}
inline bool lerRetorno104(DadosCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetorno104(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}
inline bool lerRetorno104Cnab240(DadosCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetorno104Cnab240(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}
inline bool lerRetorno104Cnab400(DadosCobranca &ACobranca, const QStringList &Retorno)
{
    return lerRetorno104Cnab400(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
}

// Shared texts.
inline constexpr char16_t kRetornoVazio[] = u"O retorno está vazio. Não há dados para processar";

// Two-digit inscription code of the 400-column layouts ("01", "02", "03"),
// and the inscription kind such a code reads back to.
QString codigoInscricao400(TTipoInscricao tipo);
TTipoInscricao inscricaoLida400(QStringView codigo);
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
