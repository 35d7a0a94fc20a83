// Remittance and return files of bank 104 (Caixa Econômica Federal) in the
// CNAB240 and CNAB400 layouts.
#include "banking/cnab/Campos.h"
#include "banking/cnab/Cnab.h"

#include "banking/BankRegistry.h"
#include "banking/Formatacao.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kolva::banking::cnab {
namespace {

using enum TTipoOcorrencia;
using enum TEspecieDocumento;

// The code both fills the bank field of the CNAB240 records and decides, through doBanco104,
// whether a slip may go into the file.
const QString kCodigo = QStringLiteral("104");
const QString kTexto = QStringLiteral("Caixa Econ. Federal");
const QString kLote = QStringLiteral("0001");  // a file holds exactly one batch

QString inscricaoCedente240(TTipoInscricao t)
{
    // A kind without a case of its own leaves the switch and is written as "3", so an unknown
    // inscription does not stop the file.
    switch (t) {
    case TTipoInscricao::tiPessoaFisica: return QStringLiteral("1");
    case TTipoInscricao::tiPessoaJuridica: return QStringLiteral("2");
    case TTipoInscricao::tiOutro: break;
    }
    return QStringLiteral("3");
}

QString inscricaoSacado240(TTipoInscricao t)
{
    // The payer's table differs from the issuer's in one value only: the kind tiOutro is "9" here
    // and "3" there.
    return t == TTipoInscricao::tiOutro ? QStringLiteral("9") : inscricaoCedente240(t);
}

TTipoInscricao inscricaoLida240(QChar c)
{
    // Any character besides '1' and '2' reads as tiOutro. That covers both the "3" and the "9"
    // written above, and the null character caractere gives for a position outside the line.
    if (c == QLatin1Char('1'))
        return TTipoInscricao::tiPessoaFisica;
    if (c == QLatin1Char('2'))
        return TTipoInscricao::tiPessoaJuridica;
    return TTipoInscricao::tiOutro;
}

// Check digit of agency (5) and account (12), written after the account.
QString digitoAgenciaConta(const TslContaBancaria &conta)
{
    // Both numbers are zero-filled to fixed widths before they are joined, so the check digit is
    // worked out over 17 characters whether or not the stored numbers carry their leading zeros.
    return Modulo11(FormatarCampo(conta.CodigoAgencia, 5, false, QLatin1Char('0'))
                        + FormatarCampo(conta.NumeroConta, 12, false, QLatin1Char('0')),
                    9, false);
}

QString movimento(TTipoOcorrencia o)
{
    // An empty result means that the request has no code in this layout; Remessa104Cnab240::titulo
    // turns it into a refusal. A new occurrence needs a case here before it can be sent.
    switch (o) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    default: return QString();
    }
}

QString emissao(TEmissaoBoleto e)
{
    // ebBancoNaoReemite has no return of its own and takes the "52" after the switch.
    switch (e) {
    case TEmissaoBoleto::ebBancoEmite: return QStringLiteral("11");
    case TEmissaoBoleto::ebClienteEmite: return QStringLiteral("22");
    case TEmissaoBoleto::ebBancoReemite: return QStringLiteral("41");
    case TEmissaoBoleto::ebBancoNaoReemite: break;
    }
    return QStringLiteral("52");
}

QString especie240(TEspecieDocumento e)
{
    // A kind not listed goes out as "99". Unlike an unknown occurrence in movimento, it does not
    // make the slip refused.
    switch (e) {
    case edCheque: return QStringLiteral("01");
    case edDuplicataMercantil: return QStringLiteral("02");
    case edDuplicataMercantialIndicacao: return QStringLiteral("03");
    case edDuplicataServico: return QStringLiteral("04");
    case edDuplicataServicoIndicacao: return QStringLiteral("05");
    case edDuplicataRural: return QStringLiteral("06");
    case edLetraCambio: return QStringLiteral("07");
    case edNotaCreditoComercial: return QStringLiteral("08");
    case edNotaCreditoExportacao: return QStringLiteral("09");
    case edNotaCreditoIndustrial: return QStringLiteral("10");
    case edNotaCreditoRural: return QStringLiteral("11");
    case edNotaPromissoria: return QStringLiteral("12");
    case edNotaPromissoriaRural: return QStringLiteral("13");
    case edTriplicataMercantil: return QStringLiteral("14");
    case edTriplicataServico: return QStringLiteral("15");
    case edNotaSeguro: return QStringLiteral("16");
    case edRecibo: return QStringLiteral("17");
    case edFatura: return QStringLiteral("18");
    case edNotaDebito: return QStringLiteral("19");
    case edApoliceSeguro: return QStringLiteral("20");
    case edMensalidadeEscolar: return QStringLiteral("21");
    case edParcelaConsorcio: return QStringLiteral("22");
    default: return QStringLiteral("99");
    }
}

TTipoOcorrencia ocorrenciaRetorno240(long long c)
{
    // Several codes can lead to one occurrence, such as 6 and 17 to a liquidation. An unknown code
    // becomes toRetornoOutrasOcorrencias, so one new code from the bank does not stop the reading
    // of the whole file.
    switch (c) {
    case 2: return toRetornoRegistroConfirmado;
    case 3:
    case 30: return toRetornoRegistroRecusado;
    case 6:
    case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

TTipoOcorrencia ocorrenciaRetorno400(long long c)
{
    // The CNAB400 codes are numbered apart from the CNAB240 ones, so the two tables cannot be
    // exchanged: 2 is a confirmed registration there and a write-off here, and 9 is a write-off
    // there and changed data here.
    switch (c) {
    case 1: return toRetornoRegistroConfirmado;
    case 2:
    case 23:
    case 24: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 30: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21:
    case 22: return toRetornoLiquidado;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28:
    case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 31:
    case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

// Agency, its digit, account, its digit and the check digit of agency and
// account, as the headers and segment P carry them.
void contaCedente240(Registro &r, const TslContaBancaria &conta)
{
    // Takes 20 positions: 5 + 1 + 12 + 1 and the check digit. The digit goes in as a literal,
    // whose width is its own length, so a check digit of other than one character would shift the
    // rest and be caught by fim.
    r.num(conta.CodigoAgencia, 5)
        .num(conta.DigitoAgencia, 1)
        .num(conta.NumeroConta, 12)
        .num(conta.DigitoConta, 1)
        .literal(digitoAgenciaConta(conta));
}

// The issuer as both headers carry it: inscription kind and number (the
// number is one position wider in the batch header), issuer code, account
// and name.
void cedente240(Registro &r, const TslCedente &ced, int larguraInscricao)
{
    // Takes 71 positions plus larguraInscricao. In the file header that is 85, from 18 to 102, the
    // same places from which lerRetorno104Cnab240 reads the issuer back; in the batch header it is
    // 86, from 18 to 103.
    r.literal(inscricaoCedente240(ced.TipoInscricao))
        .num(ced.NumeroCPFCGC, larguraInscricao)
        .num(ced.CodigoCedente, 16)
        .brancos(4);
    contaCedente240(r, ced.ContaBancaria);
    r.alfa(ced.Nome, 30);
}

bool doBanco104(const TslTitulo &t)
{
    return doBanco(t, kCodigo);
}

// Whole days from `de` to `ate`.
long long diasEntre(const DataHora &de, const DataHora &ate)
{
    // Dates may carry a time of day, so the difference can have a fraction; trunc drops it. A
    // distance of 2.75 days counts as 2, and less than one day counts as 0.
    return static_cast<long long>(std::trunc(ate.dias() - de.dias()));
}

// ---- CNAB240 ----

QString cabecalhoArquivo240(const DadosCobranca &c, const TslCedente &ced)
{
    Registro r(240, QStringLiteral("header do arquivo"));
    r.num(kCodigo, 3)
        .literal(QStringLiteral("0000"))
        .literal(QStringLiteral("0"))
        .brancos(9);
    cedente240(r, ced, 14);
    // The literal "1" after the bank name and ten blanks falls on position 143 and marks a
    // remittance. The return reader looks at the same position and demands '2', so it refuses a
    // file written here.
    r.alfa(QStringLiteral("CAIXA ECONOMICA FEDERAL"), 30)
        .brancos(10)
        .literal(QStringLiteral("1"))
        .data8(c.DataArquivo)
        .hora6(c.DataArquivo)
        .contador(c.NumeroArquivo, 6, QStringLiteral("NumeroArquivo"))
        .literal(QStringLiteral("030"))
        .zeros(5)
        .brancos(20)
        .alfa(c.TipoMovimento == TTipoMovimento::tmRemessaTeste ? QStringLiteral("REMESSA-TESTE") : QString(), 20)
        .brancos(29);
    return r.fim();
}

QString cabecalhoLote240(const DadosCobranca &c, const TslCedente &ced)
{
    Registro r(240, QStringLiteral("header do lote"));
    // These fields fill positions 1 to 17. The "R" at 9 followed by "01" marks a remittance batch;
    // in a return the reader expects "T01" in the same three positions.
    r.num(kCodigo, 3)
        .literal(kLote)
        .literal(QStringLiteral("1"))
        .literal(QStringLiteral("R"))
        .literal(QStringLiteral("01"))
        .literal(QStringLiteral("00"))
        .literal(QStringLiteral("020"))
        .brancos(1);
    cedente240(r, ced, 15);
    // The file number lands on 184-191 and the date on 192-199, where the return reader also looks
    // for them. The number has 8 positions here but 6 in the file header, which is built first, so
    // a number above 999999 is refused there.
    r.brancos(80)
        .contador(c.NumeroArquivo, 8, QStringLiteral("NumeroArquivo"))
        .data8(c.DataArquivo)
        .brancos(41);
    return r.fim();
}

QString segmentoP(const TslTitulo &t, const QString &mov, int i)
{
    const Currency zero;
    Registro r(240, t);
    // The number in the batch takes two values per slip: slip 0 has P = 1 and Q = 2, slip 1 has 3
    // and 4. Five positions end at 99999, so contador refuses the Q of the 50000th slip. The 2LL
    // keeps the product out of int range problems.
    r.num(kCodigo, 3)
        .literal(kLote)
        .literal(QStringLiteral("3"))
        .contador(2LL * i + 1, 5, QStringLiteral("número do registro no lote"))
        .literal(QStringLiteral("P"))
        .brancos(1)
        .literal(mov);
    contaCedente240(r, t.Cedente.ContaBancaria);
    // The slip's own number comes after the account and nine blanks, at positions 47-57. SeuNumero
    // appears twice in this record: 11 positions here, and 25 after the rebate amount.
    r.brancos(9)
        .num(t.NossoNumero, 11)
        .literal(QStringLiteral("111"))
        .literal(emissao(t.EmissaoBoleto))
        .num(t.SeuNumero, 11)
        .brancos(4)
        .data8(t.DataVencimento)
        .valor(t.ValorDocumento, 15, QStringLiteral("ValorDocumento"))
        .zeros(5)
        .brancos(1)
        .literal(especie240(t.EspecieDocumento))
        .literal(t.AceiteDocumento == TAceiteDocumento::adSim ? QStringLiteral("A") : QStringLiteral("N"))
        .data8(t.DataDocumento);
    // Both branches take 24 positions (code, date, amount), so the fields after them do not move.
    // Without interest the code is "4" and the rest is zeros; an unset date is never formatted in
    // that case.
    if (t.ValorMoraJuros > zero)
        r.literal(QStringLiteral("1")).data8(t.DataMoraJuros).valor(t.ValorMoraJuros, 15, QStringLiteral("ValorMoraJuros"));
    else
        r.literal(QStringLiteral("4")).zeros(8).zeros(15);
    // Follows the same 1 + 8 + 15 pattern as the interest, but the code for no discount is "0"
    // instead of "4".
    if (t.ValorDesconto > zero)
        r.literal(QStringLiteral("1")).data8(t.DataDesconto).valor(t.ValorDesconto, 15, QStringLiteral("ValorDesconto"));
    else
        r.literal(QStringLiteral("0")).zeros(8).zeros(15);
    r.valor(t.ValorIOF, 15, QStringLiteral("ValorIOF"))
        .valor(t.ValorAbatimento, 15, QStringLiteral("ValorAbatimento"))
        .alfa(t.SeuNumero, 25);
    // The file carries a number of days, not a date. Due on 10/03 with protest on 15/03 gives "1"
    // and "05". An unset date, 30/12/1899, comes before any ordinary due date and gives "3" and
    // "00". Two positions hold at most 99 days; contador refuses more rather than cutting the
    // number.
    if (t.DataProtesto > t.DataVencimento)
        r.literal(QStringLiteral("1"))
            .contador(diasEntre(t.DataVencimento, t.DataProtesto), 2, QStringLiteral("dias para protesto"));
    else
        r.literal(QStringLiteral("3")).zeros(2);
    // The write-off works like the protest with three positions, so up to 999 days fit, and its
    // code for none is "2".
    if (t.DataBaixa > t.DataVencimento)
        r.literal(QStringLiteral("1"))
            .contador(diasEntre(t.DataVencimento, t.DataBaixa), 3, QStringLiteral("dias para baixa"));
    else
        r.literal(QStringLiteral("2")).zeros(3);
    r.literal(QStringLiteral("09")).brancos(11);
    return r.fim();
}

QString segmentoQ(const TslTitulo &t, const QString &mov, int i)
{
    const TslPessoa &sac = t.Sacado;
    Registro r(240, t);
    // Segment Q repeats the bank, batch and movement code of its P and takes the next even number,
    // which is how the pair stays in order within the batch.
    r.num(kCodigo, 3)
        .literal(kLote)
        .literal(QStringLiteral("3"))
        .contador(2LL * i + 2, 5, QStringLiteral("número do registro no lote"))
        .literal(QStringLiteral("Q"))
        .brancos(1)
        .literal(mov)
        .num(inscricaoSacado240(sac.TipoInscricao), 1)
        .num(sac.NumeroCPFCGC, 15)
        .alfa(sac.Nome, 40)
        .alfa(enderecoSacado(sac), 40)
        .alfa(sac.Endereco.Bairro, 15)
        .alfaCom(sac.Endereco.CEP.texto(), 8, QLatin1Char('0'))
        .alfa(sac.Endereco.Cidade, 15)
        .direitaBrancos(sac.Endereco.Estado.texto(), 2)
        .literal(QStringLiteral("0"))
        .zeros(15)
        .brancos(71);
    return r.fim();
}

[[noreturn]] void naoPertence240(const TslTitulo &t)
{
    // Declared noreturn, so callers go on after their bank test without an else branch.
    throw ErroCobranca(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)")
                           .arg(t.NossoNumero, kCodigo, kTexto));
}

// ---- CNAB400 ----

QString cabecalho400(const DadosCobranca &c, const TslTitulo &primeiro)
{
    const TslCedente &ced = primeiro.Cedente;
    const TslContaBancaria &conta = ced.ContaBancaria;
    Registro r(400, QStringLiteral("registro header"));
    // The account and name in the header come from the first slip of the file; detalhe400 writes
    // the account of its own slip in each detail. The file number falls on 390-394, just before
    // the fixed sequence number 000001.
    r.literal(QStringLiteral("01REMESSA01"))
        .alfa(QStringLiteral("COBRANCA"), 15)
        .num(conta.CodigoAgencia, 4)
        .num(conta.NumeroConta, 11)
        .alfa(conta.DigitoConta, 1)
        .brancos(4)
        .alfa(ced.Nome, 30)
        .num(conta.Banco.Codigo(), 3)
        .alfa(QStringLiteral("C ECON FEDERAL"), 15)
        .data6(c.DataArquivo)
        .brancos(289)
        .contador(c.NumeroArquivo, 5, QStringLiteral("NumeroArquivo"))
        .literal(QStringLiteral("000001"));
    return r.fim();
}

QString detalhe400(const TslTitulo &t, int i)
{
    const TslCedente &ced = t.Cedente;
    const TslContaBancaria &conta = ced.ContaBancaria;
    const TslPessoa &sac = t.Sacado;
    // The instruction lines as one text, each line followed by a line break;
    // the field formatting turns the breaks into blanks.
    QString instrucoes;
    // The instructions share a single field of 30 positions, so they are joined before formatting
    // instead of being placed one by one.
    for (const QString &linha : t.Instrucoes)
        instrucoes += linha + QStringLiteral("\r\n");
    Registro r(400, t);
    // This chain runs to position 274, because enderecoSacado400 writes 275-351 next. Changing one
    // width here moves the address and everything after it; the total is checked only in fim. The
    // slip's number at 63 and its carteira at 107 are read from the same positions in the CNAB400
    // return.
    r.literal(QStringLiteral("1"))
        .num(codigoInscricao400(ced.TipoInscricao), 2)
        .num(ced.NumeroCPFCGC, 14)
        .num(conta.CodigoAgencia, 4)
        .num(conta.NumeroConta, 11)
        .alfa(conta.DigitoConta, 1)
        .brancos(2)
        .literal(QStringLiteral("00"))
        .alfa(t.SeuNumero, 25)
        .num(t.NossoNumero, 10)
        .num(t.CalcularDigitoNossoNumero(), 1)
        .brancos(3)
        .alfa(instrucoes, 30)
        .num(t.Carteira, 2)
        .literal(QStringLiteral("01"))
        .alfa(t.SeuNumero, 10)
        .data6(t.DataVencimento)
        .valor(t.ValorDocumento, 13, QStringLiteral("ValorDocumento"))
        .num(conta.Banco.Codigo(), 3)
        .zeros(5)
        .literal(QStringLiteral("09"))
        .literal(QStringLiteral("N"))
        .data6(t.DataDocumento)
        .brancos(4)
        .zeros(13)
        .zeros(6)
        .zeros(13)
        .zeros(13)
        .zeros(13)
        .num(codigoInscricao400(sac.TipoInscricao), 2)
        .num(sac.NumeroCPFCGC, 14)
        .alfa(sac.Nome, 40);
    enderecoSacado400(r, sac);
    // The sequence number counts lines of the file. The header is 000001, so the slip with i = 0
    // is 000002; with three slips the details end at 000004 and the trailer takes 000005, the
    // slips + 2 of trailer400.
    r.zeros(6)
        .zeros(10)
        .brancos(22)
        .literal(QStringLiteral("00"))
        .literal(QStringLiteral("00"))
        .literal(QStringLiteral("1"))
        .contador(i + 2LL, 6, QStringLiteral("sequencial do registro"));
    return r.fim();
}

// CNAB240: file and batch headers, segments P and Q of each slip, batch and
// file trailers.
class Remessa104Cnab240 final : public RemessaPorTitulo {
public:
    void cabecalho(const DadosCobranca &ACobranca, const TslTitulo &primeiro, const LinhaRemessa &Remessa) override
    {
        // Tested before the first line goes out, so a first slip of another bank leaves Remessa
        // without any record.
        if (!doBanco104(primeiro))
            naoPertence240(primeiro);
        Remessa(cabecalhoArquivo240(ACobranca, primeiro.Cedente));
        Remessa(cabecalhoLote240(ACobranca, primeiro.Cedente));
    }

    void titulo(const TslTitulo &t, int indice, const LinhaRemessa &Remessa) override
    {
        if (!doBanco104(t))
            naoPertence240(t);
        // The code is found once and shared by both segments. Testing it before building segment P
        // keeps a refused slip from leaving half of its pair in the file.
        const QString mov = movimento(t.TipoOcorrencia);
        if (mov.isEmpty())
            throw ErroCobranca(QStringLiteral("Ocorrência inválida em remessa - %1").arg(identificacao(t)));
        Remessa(segmentoP(t, mov, indice));
        Remessa(segmentoQ(t, mov, indice));
    }

    void trailers(int quantidadeTitulos, const LinhaRemessa &Remessa) override
    {
        // The lines so far: the two headers and a P and a Q per slip.
        const long long linhas = 2 + 2LL * quantidadeTitulos;
        // The same number is right for the batch, although made of other lines: its own header and
        // trailer replace the two headers counted above. Three slips give 8, that is, the batch
        // header, six segments and the batch trailer.
        Registro lote(240, QStringLiteral("trailer do lote"));
        lote.num(kCodigo, 3)
            .literal(kLote)
            .literal(QStringLiteral("5"))
            .brancos(9)
            .contador(linhas, 6, QStringLiteral("quantidade de registros do lote"))
            .zeros(6)
            .zeros(17)
            .brancos(23)
            .zeros(6)
            .zeros(17)
            .brancos(148);
        Registro arquivo(240, QStringLiteral("trailer do arquivo"));
        // The file count adds both trailers to the lines so far: 8 + 2 = 10 for three slips.
        // exigirTrailers240 compares these two counts, at the same positions, when it reads a
        // return.
        arquivo.num(kCodigo, 3)
            .literal(QStringLiteral("9999"))
            .literal(QStringLiteral("9"))
            .brancos(9)
            .contador(1, 6, QStringLiteral("quantidade de lotes"))
            .contador(linhas + 2, 6, QStringLiteral("quantidade de registros do arquivo"))
            .brancos(211);
        // Both trailers are finished before either is handed over, so a count refused in the file
        // trailer does not leave a batch trailer standing alone at the end.
        const QString l5 = lote.fim();
        const QString l9 = arquivo.fim();
        Remessa(l5);
        Remessa(l9);
    }
};

// CNAB400: header, one detail per slip, trailer.
class Remessa104Cnab400 final : public RemessaPorTitulo {
public:
    void cabecalho(const DadosCobranca &ACobranca, const TslTitulo &primeiro, const LinhaRemessa &Remessa) override
    {
        Remessa(cabecalho400(ACobranca, primeiro));
    }

    void titulo(const TslTitulo &t, int indice, const LinhaRemessa &Remessa) override
    {
        // The bank is tested for each slip, since a batch can hold slips whose issuer accounts are
        // of different banks.
        if (!doBanco104(t))
            throw ErroCobranca(QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(kCodigo, kTexto));
        // The layout writes every slip as a registration: any other request
        // would reach the bank as a new registration, so it is refused.
        if (t.TipoOcorrencia != toRemessaRegistrar)
            throw ErroCobranca(QStringLiteral("Ocorrência inválida em remessa - %1").arg(identificacao(t)));
        Remessa(detalhe400(t, indice));
    }

    void trailers(int quantidadeTitulos, const LinhaRemessa &Remessa) override
    {
        Remessa(trailer400(quantidadeTitulos));
    }
};

} // namespace

std::unique_ptr<RemessaPorTitulo> remessa104(TLayoutArquivo layout)
{
    // Each call makes a new layout object that belongs to the caller. A value without a case of
    // its own ends in the null below.
    switch (layout) {
    case TLayoutArquivo::laCNAB240: return std::make_unique<Remessa104Cnab240>();
    case TLayoutArquivo::laCNAB400: return std::make_unique<Remessa104Cnab400>();
    case TLayoutArquivo::laOutro: break;
    }
    return nullptr;
}

bool gerarRemessa104(DadosCobranca &ACobranca, const LinhaRemessa &Remessa)
{
    // False means that the batch's LayoutArquivo has no writer here; problems with the slips
    // themselves come out as ErroCobranca.
    const std::unique_ptr<RemessaPorTitulo> layout = remessa104(ACobranca.LayoutArquivo);
    return layout && gerarRemessaPorTitulo(*layout, ACobranca, Remessa);
}

bool lerRetorno104(DadosCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo)
{
    // Emptied before the first test, so that after a failure the batch does not still show the
    // slips of an earlier reading.
    ACobranca.Titulos.Clear();
    if (Retorno.isEmpty())
        throw ErroCobranca(QString::fromUtf16(kRetornoVazio));
    // The length of the first line alone chooses the reader, and the batch's LayoutArquivo is
    // overwritten to match; whatever it held before the call plays no part.
    const qsizetype tamanho = Retorno[0].size();
    if (tamanho == 240) {
        ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB240;
        return lerRetorno104Cnab240(ACobranca, Retorno, aoTitulo);
    }
    if (tamanho == 400) {
        ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB400;
        return lerRetorno104Cnab400(ACobranca, Retorno, aoTitulo);
    }
    // The batch is marked laOutro before the error is raised, so the caller that catches it does
    // not find the layout of a previous file.
    ACobranca.LayoutArquivo = TLayoutArquivo::laOutro;
    // Only the message depends on this test. A header of 240 characters with two accents, saved in
    // UTF-8, arrives as 242, and the user is told to save the file again instead of just seeing a
    // strange length.
    if (emUtf8(Retorno[0], 400) || emUtf8(Retorno[0], 240))
        throw ErroCobranca(QStringLiteral("Tamanho de registro inválido: %1. ").arg(tamanho)
                           + textoNaoEhCodificacaoDoBanco());
    throw ErroCobranca(QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho));
}

bool gerarRemessa104Cnab240(DadosCobranca &ACobranca, const LinhaRemessa &Remessa)
{
    Remessa104Cnab240 layout;
    return gerarRemessaPorTitulo(layout, ACobranca, Remessa);
}

namespace {

// A count of records as a trailer gives it: nullopt when the field holds no
// number (blanks) or zero, which some banks leave there.
std::optional<long long> contagemDada(const LinhaRetorno &l, int pos, int largura)
{
    // The size test matters for a line that ends early: trecho then gives a shorter piece, which
    // counts as no number given. With nullopt, exigirTrailers240 skips its comparison.
    const QStringView campo = l.trecho(pos, largura);
    if (campo.size() != largura || !std::all_of(campo.begin(), campo.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const long long n = campo.toLongLong();
    return n > 0 ? std::optional<long long>(n) : std::nullopt;
}

// The last two records are the batch trailer (type 5) and the file trailer
// (type 9), with the record counts they give: a file that lost its end
// would otherwise be read as whole, without its last slips. Returns the
// index of the batch trailer.
qsizetype exigirTrailers240(const LinhasRetorno &Retorno)
{
    // Blank lines at the end are left out, so they neither hide the trailer nor enter the count of
    // records.
    const qsizetype ultima = ultimaLinhaUtil(Retorno);
    const auto tipo = [](const LinhaRetorno &l) { return l.caractere(8); };
    const auto incompleto = [](int linha, const QString &motivo) {
        return ErroCobranca(QStringLiteral("Linha %1: %2; o arquivo de retorno está incompleto e nenhum título dele "
                                           "foi lido")
                                .arg(linha)
                                .arg(motivo));
    };
    // With no line in use, ultima is -1 and an empty line with number 0 stands in; the message
    // below raises that number to 1.
    const LinhaRetorno arquivo(ultima >= 0 ? Retorno[ultima] : QString(), int(ultima + 1));
    if (ultima < 1 || tipo(arquivo) != QLatin1Char('9'))
        throw incompleto(std::max(arquivo.numero(), 1),
                         QStringLiteral("o retorno termina sem o trailer do arquivo (registro tipo 9)"));
    // The index cannot be negative here, because the test above has already refused files with
    // fewer than two lines in use. The line's 1-based number is ultima, one more than its index.
    const LinhaRetorno lote(Retorno[ultima - 1], int(ultima));
    // An index of 3 is the least possible: file header, batch header, batch trailer and file
    // trailer, with no slip at all.
    if (ultima < 3 || tipo(lote) != QLatin1Char('5'))
        throw incompleto(lote.numero(),
                         QStringLiteral("esperado o trailer do lote (registro tipo 5) antes do trailer do arquivo"));
    // ultima is a 0-based index, so the file has ultima + 1 records.
    if (const auto total = contagemDada(arquivo, 24, 6); total && *total != ultima + 1)
        throw incompleto(arquivo.numero(), QStringLiteral("o trailer do arquivo conta %1 registros, mas o arquivo "
                                                          "tem %2")
                                               .arg(*total)
                                               .arg(ultima + 1));
    if (const auto doLote = contagemDada(lote, 18, 6)) {
        // From the batch's header (the second line, or a later batch's) to
        // its trailer.
        qsizetype cabecalho = 1;
        // The batch runs from its header to index ultima - 1, both included. In a file of 10
        // lines, ultima is 9 and the batch has 9 - 1 - 1 + 1 = 8 records. If the trailer says
        // otherwise, the file may hold more than one batch, and the header of the last one is
        // looked for.
        if (*doLote != ultima - 1 - cabecalho + 1) {
            // Goes backwards to meet the nearest batch header first. In a file of 14 lines whose
            // last batch starts at index 8, the count becomes 13 - 1 - 8 + 1 = 5.
            for (qsizetype i = ultima - 2; i >= 1; --i)
                if (LinhaRetorno(Retorno[i], int(i + 1)).caractere(8) == QLatin1Char('1')) {
                    cabecalho = i;
                    break;
                }
        }
        // Worked out again because the header may have changed. If none was found, the value stays
        // as before and the trailer is refused.
        const qsizetype registros = ultima - 1 - cabecalho + 1;
        if (*doLote != registros)
            throw incompleto(lote.numero(), QStringLiteral("o trailer do lote conta %1 registros, mas o lote tem %2")
                                                .arg(*doLote)
                                                .arg(registros));
    }
    // The caller uses this index as an exclusive end, so neither trailer enters its loop.
    return ultima - 1;
}

} // namespace

bool lerRetorno104Cnab240(DadosCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo)
{
    // Repeats the steps of lerRetorno104 because this reader can also be called directly, without
    // the choice by length.
    ACobranca.Titulos.Clear();
    if (Retorno.isEmpty())
        throw ErroCobranca(QString::fromUtf16(kRetornoVazio));
    const LinhaRetorno cab(Retorno[0], 1);
    if (cab.tamanho() != 240) {
        ACobranca.LayoutArquivo = TLayoutArquivo::laOutro;
        throw ErroCobranca(
            QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes").arg(cab.tamanho()));
    }
    ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB240;
    // The header is tested from the general to the particular: a return, then of this bank, then a
    // record of type 0. Nothing of the issuer is taken before the three tests pass.
    if (cab.caractere(143) != QLatin1Char('2'))
        throw ErroCobranca(ACobranca.NomeArquivo
                           + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    if (cab.texto(1, 3) != kCodigo)
        throw ErroCobranca(QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(kCodigo, kTexto));
    if (cab.caractere(8) != QLatin1Char('0'))
        throw ErroCobranca(QStringLiteral(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"));

    // The issuer as the file header gives it; set on every slip.
    TslTitulo titulo;  // the working slip, handed over for every T segment
    TslCedente &ced = titulo.Cedente;
    // These positions mirror cedente240. Apart from the name, which is trimmed, the texts are kept
    // as they stand, with their leading zeros.
    ced.ContaBancaria.Banco.setCodigo(cab.texto(1, 3));
    ced.TipoInscricao = inscricaoLida240(cab.caractere(18));
    ced.NumeroCPFCGC = cab.texto(19, 14);
    ced.CodigoCedente = cab.texto(33, 16);
    ced.ContaBancaria.CodigoAgencia = cab.texto(53, 5);
    ced.ContaBancaria.DigitoAgencia = cab.texto(58, 1);
    ced.ContaBancaria.NumeroConta = cab.texto(59, 12);
    ced.ContaBancaria.DigitoConta = cab.texto(71, 1);
    ced.Nome = cab.aparado(73, 30);

    // A file with a single line gives an empty second one, whose text cannot be "T01", so it is
    // refused as not being a return batch.
    const LinhaRetorno lote(Retorno.size() > 1 ? Retorno[1] : QString(), 2);
    if (lote.texto(9, 3) != u"T01")
        throw ErroCobranca(QStringLiteral("Este não é um lote de retorno de cobrança"));
    // Eight digits fit in an int. Blanks around the number are allowed, but a field with no digits
    // raises an error.
    ACobranca.NumeroArquivo = int(lote.inteiroAparado(184, 8));
    ACobranca.DataArquivo = lote.data8(192);

    // The batch trailer and the file trailer (the last two lines) are not read.
    const int fimDetalhes = int(exigirTrailers240(Retorno));
    // n is a 0-based index that starts after the two headers; messages use n + 1.
    int n = 2;
    // Each line is decoded once: the one after a T is kept for the U test.
    QString linha = n < fimDetalhes ? Retorno[n] : QString();
    // Position 14, index 13, holds the segment letter. A shorter line gives a null character and
    // is passed over as no segment.
    auto segmento = [](const QString &l) { return l.size() >= 14 ? l.at(13) : QChar(); };
    // Moves n and linha together, so the text always belongs to the current index. At the end
    // linha becomes empty.
    auto avancar = [&] {
        ++n;
        linha = n < fimDetalhes ? Retorno[n] : QString();
    };
    while (n < fimDetalhes) {
        if (segmento(linha) != QLatin1Char('T')) {
            // A U without its T, or another segment: nothing to hand over.
            avancar();
            continue;
        }
        const LinhaRetorno t(linha, n + 1);
        // Tested before any field is cut, since a missing or extra character would shift the
        // amounts that follow. Lines passed over above are not measured.
        exigirTamanho(t, 240);
        titulo.TipoOcorrencia = ocorrenciaRetorno240(t.inteiro(16, 2));
        t.atribuir(titulo.NossoNumero, 47, 10);
        t.atribuir(titulo.SeuNumero, 59, 11);
        // The due date is required: zeros or blanks raise an error here, unlike the credit date of
        // segment U.
        titulo.DataVencimento = t.data8(74);
        // Fifteen digits in cents: "000000000012345" is 123,45.
        titulo.ValorDocumento = t.valor(82, 15);
        titulo.Sacado.TipoInscricao = inscricaoLida240(t.caractere(133));
        t.atribuir(titulo.Sacado.NumeroCPFCGC, 134, 15);
        titulo.Sacado.Nome = t.aparado(149, 40);
        titulo.ValorDespesaCobranca = t.valor(199, 15);
        t.atribuir(titulo.MotivoRejeicaoComando, 214, 10);
        // The fields of segment U belong to this slip alone: a T without its
        // U must not carry the previous slip's amounts and credit date.
        titulo.ValorMoraJuros = Currency();
        titulo.ValorDesconto = Currency();
        titulo.ValorAbatimento = Currency();
        titulo.ValorIOF = Currency();
        titulo.ValorOutrasDespesas = Currency();
        titulo.ValorOutrosCreditos = Currency();
        titulo.DataCredito = DataHora();
        avancar();
        // Only a U directly after the T is joined to it. A U found elsewhere is skipped by the
        // test at the top of the loop.
        if (n < fimDetalhes && segmento(linha) == QLatin1Char('U')) {
            const LinhaRetorno u(linha, n + 1);
            exigirTamanho(u, 240);
            titulo.ValorMoraJuros = u.valor(18, 15);
            titulo.ValorDesconto = u.valor(33, 15);
            titulo.ValorAbatimento = u.valor(48, 15);
            titulo.ValorIOF = u.valor(63, 15);
            // These two amounts may have blanks around their digits, which u.valor would refuse at
            // the end of a field. A field wholly blank is still an error.
            titulo.ValorOutrasDespesas = u.valorAparado(108, 15);
            titulo.ValorOutrosCreditos = u.valorAparado(123, 15);
            // Only liquidations carry a credit date: zeros or blanks read as none.
            titulo.DataCredito = u.data8OuVazia(146);
            avancar();
        }
        // The same object is filled again for the next T, so a receiver that keeps slips needs its
        // own copy. Every field set in the loop is set or cleared for each T, and the issuer stays
        // from the header.
        aoTitulo(titulo);
    }
    return true;
}

bool gerarRemessa104Cnab400(DadosCobranca &ACobranca, const LinhaRemessa &Remessa)
{
    Remessa104Cnab400 layout;
    return gerarRemessaPorTitulo(layout, ACobranca, Remessa);
}

bool lerRetorno104Cnab400(DadosCobranca &ACobranca, const LinhasRetorno &Retorno, const AoTituloLido &aoTitulo)
{
    // Built on the first call, when kCodigo and kTexto already exist. The positions are those that
    // cabecalho400 and detalhe400 write: file number at 390, account at 22 and its digit at 33.
    // Fields not named keep their defaults, so the issuer code has width 0 and especieLida is
    // null, both meaning that this bank's file does not carry them. The rejection reason and the
    // occurrence are described by the same three positions, 80 to 82.
    static const LayoutRetorno400 layout{
        .codigo = kCodigo,
        .texto = kTexto,
        .cabecalhoExato = true,
        .naoEhRetorno = QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"),
        .numeroArquivo = 390,
        .conta = {22, 11},
        .digitoConta = {33, 1},
        .nossoNumero = {63, 10},
        .carteira = {107, 2},
        .motivoRejeicao = {80, 3},
        .ocorrencia = {80, 3},
        .ocorrenciaLida = ocorrenciaRetorno400,
        .dataCredito = 294,
    };
    return lerRetorno400(layout, ACobranca, Retorno, aoTitulo);
}

} // namespace kolva::banking::cnab
