/*
 * Holds the per-bank table and turns one row of it into the behaviour of a bank object.
 * Construction looks the row up by code and keeps a reference to it; the name, the file refusals
 * and three of the five slip texts are then read from that row. FormatarBoleto applies the table
 * columns first, calls the subclass's textosProprios next, and writes the results back to the
 * caller last. The table is built once and stays constant afterwards, which keeps the references
 * held by the bank objects valid.
 */
#include "banking/banks/BancoTabelado.h"

#include "banking/banks/RegrasComuns.h"

#include "banking/SlipErrors.h"

#include <stdexcept>

namespace kolva::banking::banks {

namespace {

using A = Arquivos;
using C = TextoCarteira;
using E = TextoEspecie;
using U = TextoUso;

// Builds a row whose refusal code starts out equal to its own code and whose return refusal uses
// the normal wording; montarTabela adjusts the exceptions afterwards. The name goes through
// fromUtf8 because names may hold accented letters, as in row 341, while codes are plain digits.
LinhaBanco linha(const char *codigo, const char *nome, A arquivos, C carteira, int largura, E especie, U uso)
{
    return LinhaBanco{QString::fromLatin1(codigo), QString::fromUtf8(nome), arquivos, QString::fromLatin1(codigo),
                      false, carteira, largura, especie, uso};
}

// Fills the rows first and patches the few exceptions in a second pass, so that linha needs no
// extra parameters for them.
std::vector<LinhaBanco> montarTabela()
{
    // The number in each row is the portfolio width. It is read only for Zeros and
    // EsquerdaBrancos, so rows with Padrao or CV carry 0. Codes must be unique, since the lookup
    // stops at the first match.
    std::vector<LinhaBanco> t{
        linha("001", "Banco do Brasil SA", A::Recusa, C::Zeros, 2, E::DM, U::Aparado),
        linha("004", "BANCO DO NORDESTE", A::Recusa, C::Zeros, 2, E::DM, U::Aparado),
        linha("021", "BANESTES", A::Recusa, C::Zeros, 2, E::DM, U::Aparado),
        linha("033", "Santander", A::Recusa, C::Zeros, 3, E::DM, U::Aparado),
        linha("094", "Banco FINAXIS", A::Nenhum, C::Zeros, 2, E::DM, U::U7),
        linha("104", "Caixa Econ. Federal", A::Cnab, C::EsquerdaBrancos, 2, E::Tipo104, U::Aparado),
        linha("133", "CRESOL", A::Nenhum, C::Zeros, 2, E::DM, U::Inalterado),
        linha("208", "BTG Pactual", A::Nenhum, C::Zeros, 2, E::DM, U::Inalterado),
        linha("212", " Banco Original S/A", A::Recusa, C::Zeros, 3, E::DM, U::Aparado),
        linha("224", "BANCO FIBRA", A::Nenhum, C::Zeros, 3, E::DM, U::Inalterado),
        // Bank 237 chooses its portfolio and bank-use texts case by case.
        linha("237", "BRADESCO S.A.", A::Nenhum, C::Padrao, 0, E::DM, U::Padrao),
        linha("246", "ABC do Brasil", A::Recusa, C::Zeros, 3, E::DM, U::Aparado),
        linha("274", "Banco BMP", A::Nenhum, C::Zeros, 2, E::DM, U::Inalterado),
        linha("275", "Banco Real S.A.", A::Recusa, C::Zeros, 1, E::Vazia, U::Aparado),
        linha("329", "QI SCD", A::Nenhum, C::Zeros, 3, E::DM, U::U7),
        linha("336", "C6 BANK", A::Nenhum, C::Zeros, 3, E::DM, U::Inalterado),
        linha("341", "Banco Itaú S.A.", A::Cnab, C::Zeros, 3, E::DM, U::Aparado),
        linha("347", "SUDAMERIS", A::Recusa, C::EsquerdaBrancos, 2, E::Tipo347, U::Aparado),
        linha("356", "Banco Real ABN AMRO", A::Recusa, C::Zeros, 2, E::DM, U::Aparado),
        // Bank 399 sets its bank-use text only for registered collection.
        linha("399", "HSBC", A::Recusa, C::Padrao, 0, E::Vazia, U::Padrao),
        linha("409", "UNIBANCO", A::Recusa, C::EsquerdaBrancos, 3, E::DM, U::Aparado),
        linha("422", "Banco Safra", A::Recusa, C::Zeros, 2, E::DM, U::Aparado),
        linha("453", "BANCO RURAL", A::Recusa, C::CV, 0, E::DM, U::Zeros10),
        linha("457", "UY3", A::Nenhum, C::Zeros, 2, E::DM, U::Inalterado),
        linha("479", "Bank Boston", A::Recusa, C::EsquerdaBrancos, 3, E::DM, U::Aparado),
        linha("594", "ASA SCD.", A::Recusa, C::Zeros, 3, E::DM, U::U7),
        linha("604", "BANCO INDUSTRIAL DO BRASIL", A::Recusa, C::Zeros, 3, E::DM, U::Aparado),
        linha("637", "Banco Sofisa S.A.", A::Recusa, C::Zeros, 3, E::DM, U::U7),
        linha("643", "Banco Pine S/A", A::Recusa, C::Zeros, 3, E::DM, U::Inalterado),
        linha("653", "Banco Indusval S. A. - Voiter", A::Cnab, C::Zeros, 3, E::DM, U::Aparado),
        linha("707", "DAYCOVAL", A::Nenhum, C::Zeros, 3, E::DM, U::Inalterado),
        linha("745", "CITIBANK", A::Recusa, C::Padrao, 0, E::Tipo745, U::Aparado),
        linha("748", "SICREDI", A::Nenhum, C::Zeros, 3, E::DM, U::U7),
        linha("756", "SICOOB", A::Nenhum, C::Zeros, 1, E::DM, U::Aparado),
    };
    // Only the refusal fields change here. The codigo of row 275 stays "275", because the lookup
    // and the registry name depend on it; its refusal therefore reads "356 - Banco Real S.A.".
    for (LinhaBanco &l : t) {
        // Bank 275's refusals name the code of Banco Real ABN AMRO.
        if (l.codigo == QLatin1String("275"))
            l.codigoNaRecusa = QStringLiteral("356");
        // Banks 347 and 604 refuse a return with the remittance wording.
        if (l.codigo == QLatin1String("347") || l.codigo == QLatin1String("604"))
            l.retornoDizRemessa = true;
    }
    return t;
}

} // namespace

// The function-local static is built on the first call, and the language makes that initialisation
// thread-safe. Callers may keep references to rows for as long as the program runs normally,
// because the vector is const and never reallocates.
const std::vector<LinhaBanco> &tabelaBancos()
{
    static const std::vector<LinhaBanco> tabela = montarTabela();
    return tabela;
}

// Compares the code as exact text, so "1" does not find row "001".
const LinhaBanco &linhaBanco(const QString &codigo)
{
    for (const LinhaBanco &l : tabelaBancos())
        if (l.codigo == codigo)
            return l;
    // A missing row is a programming error rather than a collection error, hence logic_error and
    // not ErroCobranca. It escapes from the BancoTabelado constructor, so no bank object exists
    // without a row.
    throw std::logic_error("bank table has no row for " + codigo.toStdString());
}

// Gives the letter code that aplicarTabela prints for rows marked Tipo104. The result replaces the
// caller's text even when it is empty.
QString especieBanco104(TEspecieDocumento e)
{
    using enum TEspecieDocumento;
    switch (e) {
    case edApoliceSeguro: return QStringLiteral("AP");
    case edCheque: return QStringLiteral("CH");
    case edDuplicataMercantil: return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao: return QStringLiteral("DMI");
    case edDuplicataRural: return QStringLiteral("DR");
    case edDuplicataServico: return QStringLiteral("DS");
    case edDuplicataServicoIndicacao: return QStringLiteral("DSI");
    case edFatura: return QStringLiteral("FAT");
    case edLetraCambio: return QStringLiteral("LC");
    case edMensalidadeEscolar: return QStringLiteral("ME");
    case edNotaCreditoComercial: return QStringLiteral("NCC");
    case edNotaCreditoExportacao: return QStringLiteral("NCE");
    case edNotaCreditoIndustrial: return QStringLiteral("NCI");
    case edNotaCreditoRural: return QStringLiteral("NCR");
    case edNotaDebito: return QStringLiteral("ND");
    case edNotaPromissoria: return QStringLiteral("NP");
    case edNotaPromissoriaRural: return QStringLiteral("NPR");
    case edNotaSeguro: return QStringLiteral("NS");
    case edParcelaConsorcio: return QStringLiteral("PC");
    case edRecibo: return QStringLiteral("RC");
    case edTriplicataMercantil: return QStringLiteral("TM");
    case edTriplicataServico: return QStringLiteral("TS");
    // A kind without a case ends here without a compiler warning, so a value newly added to the
    // enum yields an empty text until it gets its own line.
    default: return QString();
    }
}

// Gives numeric codes, with the plain and the "Indicacao" form of a duplicata sharing one: both
// mercantile forms give "01" and both service forms "08". As with bank 104, an empty result clears
// the kind on the slip.
QString especieBanco347(TEspecieDocumento e)
{
    using enum TEspecieDocumento;
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return QStringLiteral("01");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return QStringLiteral("08");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    default: return QString();
    }
}

// Knows just two kinds. Here an empty result means "keep the caller's text", unlike the results
// for banks 104 and 347.
QString especieBanco745(TEspecieDocumento e)
{
    using enum TEspecieDocumento;
    switch (e) {
    case edDuplicataMercantil: return QStringLiteral("DM");
    case edDuplicataMercantialIndicacao: return QStringLiteral("DMI");
    default: return QString();
    }
}

// Binds a reference, not a copy, to the row in the static table; an unknown code throws out of the
// constructor.
BancoTabelado::BancoTabelado(const QString &codigo) : m_linha(linhaBanco(codigo)) {}

QString BancoTabelado::GetNomeBanco() const { return m_linha.nome; }

void BancoTabelado::FormatarBoleto(const TslTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                                   QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const
{
    // Work on copies so that a failing check digit leaves the caller's texts as they were.
    TextosBoleto x{AAgenciaCodigoCedente, ANossoNumero, ACarteira, AEspecieDocumento, AUsoBanco};
    // The table columns go first so that textosProprios sees them already applied and can still
    // replace them. Columns marked Padrao leave the caller's incoming text in x.
    aplicarTabela(ATitulo, x);
    textosProprios(ATitulo, x);
    // Reached only when both steps returned normally; an assignment moved above them would let an
    // exception leave the caller with a mix of old and new texts.
    AAgenciaCodigoCedente = x.agenciaCodigoCedente;
    ANossoNumero = x.nossoNumero;
    ACarteira = x.carteira;
    AEspecieDocumento = x.especieDocumento;
    AUsoBanco = x.usoBanco;
}

// Each switch handles one column of the row independently, and Padrao leaves that text untouched.
// The agency and slip-number texts are not touched here; they belong to textosProprios.
void BancoTabelado::aplicarTabela(const TslTitulo &t, TextosBoleto &x) const
{
    switch (m_linha.carteira) {
    case TextoCarteira::Padrao: break;
    // With width 3, portfolio "9" becomes "009"; the blank-filled form below turns "1" with width
    // 2 into "1" followed by one blank.
    case TextoCarteira::Zeros: x.carteira = Z(t.Carteira, m_linha.larguraCarteira); break;
    case TextoCarteira::EsquerdaBrancos: x.carteira = EsquerdaBrancos(t.Carteira, m_linha.larguraCarteira); break;
    case TextoCarteira::CV: x.carteira = QStringLiteral("CV"); break;
    }
    switch (m_linha.especie) {
    case TextoEspecie::Padrao: break;
    case TextoEspecie::DM: x.especieDocumento = QStringLiteral("DM"); break;
    case TextoEspecie::Vazia: x.especieDocumento.clear(); break;
    case TextoEspecie::Tipo104: x.especieDocumento = especieBanco104(t.EspecieDocumento); break;
    case TextoEspecie::Tipo347: x.especieDocumento = especieBanco347(t.EspecieDocumento); break;
    case TextoEspecie::Tipo745: {
        // For a receipt, the lookup is empty and the incoming kind text survives, whereas Tipo104
        // would write "RC" and Tipo347 "05".
        const QString e = especieBanco745(t.EspecieDocumento);
        if (!e.isEmpty())
            x.especieDocumento = e;
        break;
    }
    }
    const QString &uso = t.Cedente.ContaBancaria.UsoBanco;
    switch (m_linha.uso) {
    case TextoUso::Padrao: break;
    // Aparado and Inalterado overwrite the default even when the account's text is blank; U7 keeps
    // the default in that case.
    case TextoUso::Aparado: x.usoBanco = aparado(uso); break;
    case TextoUso::Inalterado: x.usoBanco = uso; break;
    case TextoUso::U7: usoU7(uso, x.usoBanco); break;
    case TextoUso::Zeros10: x.usoBanco = Z(uso, 10); break;
    }
}

// Throws for rows marked Recusa and answers false for the others, including Cnab rows whose class
// does not override this method. Neither parameter is used.
bool BancoTabelado::GerarRemessa(DadosCobranca &, QStringList &) const
{
    // The two-argument arg() call substitutes both values in one pass, so text inside the code or
    // name is not taken for a placeholder.
    if (m_linha.arquivos == Arquivos::Recusa)
        throw ErroCobranca(QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                               .arg(m_linha.codigoNaRecusa, m_linha.nome));
    return false;
}

// Mirrors GerarRemessa, except that the file word in the message also comes from the row.
bool BancoTabelado::LerRetorno(DadosCobranca &, const QStringList &) const
{
    if (m_linha.arquivos == Arquivos::Recusa) {
        // Row 347 therefore yields "Processamento de arquivo remessa não está disponível para o
        // banco 347 - SUDAMERIS", while row 001 says "retorno".
        const QString palavra = m_linha.retornoDizRemessa ? QStringLiteral("remessa") : QStringLiteral("retorno");
        throw ErroCobranca(QStringLiteral("Processamento de arquivo %1 não está disponível para o banco %2 - %3")
                               .arg(palavra, m_linha.codigoNaRecusa, m_linha.nome));
    }
    return false;
}

} // namespace kolva::banking::banks
