// CNAB400 remittance and return of banks 341 (Itaú) and 653 (Indusval): one
// implementation, the bank's code and text given by the caller.
#include "banking/cnab/Campos.h"
#include "banking/cnab/Cnab.h"

#include "banking/BankRegistry.h"

#include <QVarLengthArray>

namespace kolva::banking::cnab {

// The function-local static is built on the first call, thread-safely, and lives until the program
// ends. That lifetime matters because Remessa400Itau keeps a reference to the BancoItau it is
// given.
const BancoItau &banco341()
{
    static const BancoItau b{QStringLiteral("341"), QStringLiteral("Banco Itaú S.A.")};
    return b;
}

const BancoItau &banco653()
{
    static const BancoItau b{QStringLiteral("653"), QStringLiteral("Banco Indusval S. A. - Voiter")};
    return b;
}

// Any type other than the two named ones gets "03", tiOutro included. The switch has no default,
// so tiOutro breaks out to the final return, as would a value outside the enumerators.
QString codigoInscricao400(TTipoInscricao tipo)
{
    switch (tipo) {
    case TTipoInscricao::tiPessoaFisica: return QStringLiteral("01");
    case TTipoInscricao::tiPessoaJuridica: return QStringLiteral("02");
    case TTipoInscricao::tiOutro: break;
    }
    return QStringLiteral("03");
}

// Reverse of codigoInscricao400. The comparison is exact, so "03", a blank field or an unpadded
// "1" all give tiOutro instead of an error.
TTipoInscricao inscricaoLida400(QStringView codigo)
{
    if (codigo == u"01")
        return TTipoInscricao::tiPessoaFisica;
    if (codigo == u"02")
        return TTipoInscricao::tiPessoaJuridica;
    return TTipoInscricao::tiOutro;
}

// Both separators are written even when a part is empty: "Rua A", "10" and no complement give "Rua
// A 10 " with a trailing space. enderecoSacado400 builds the same text by hand, so a change here
// has to be made there too.
QString enderecoSacado(const TslPessoa &p)
{
    return p.Endereco.Rua + QLatin1Char(' ') + p.Endereco.Numero + QLatin1Char(' ') + p.Endereco.Complemento;
}

QString identificacao(const TslTitulo &t)
{
    // The two-argument arg() fills both places in one pass, so a "%2" that happens to be inside
    // NossoNumero is left as it is.
    return QStringLiteral("Nosso número: %1 / Seu número: %2").arg(t.NossoNumero, t.SeuNumero);
}

// Appends 77 columns to the record: 40 for the street line, then 12, 8, 15 and 2. The caller's
// column count relies on that sum.
void enderecoSacado400(Registro &r, const TslPessoa &sac)
{
    // enderecoSacado's text, put together on the stack: no allocation per record.
    QVarLengthArray<QChar, 160> endereco;
    const TslEndereco &e = sac.Endereco;
    // Sizes are passed explicitly, so no terminator ends up in the text. An address longer than
    // the 160 preallocated characters still fits, as QVarLengthArray then moves to the heap.
    endereco.append(e.Rua.constData(), e.Rua.size());
    endereco.append(QLatin1Char(' '));
    endereco.append(e.Numero.constData(), e.Numero.size());
    endereco.append(QLatin1Char(' '));
    endereco.append(e.Complemento.constData(), e.Complemento.size());
    r.alfa(QStringView(endereco.constData(), endereco.size()), 40)
        .alfa(sac.Endereco.Bairro, 12)
        .alfaCom(sac.Endereco.CEP.texto(), 8, QLatin1Char('0'))
        .alfa(sac.Endereco.Cidade, 15)
        .direitaBrancos(sac.Endereco.Estado.texto(), 2);
}

// Takes the number of titles, not of lines. The header is record 1 and the titles start at 2, so
// three titles occupy 2 to 4 and the trailer gets 3 + 2 = 5. The LL widens the sum before the
// addition. The widths 1 + 393 + 6 fill the 400 columns.
QString trailer400(int quantidadeTitulos)
{
    Registro trailer(400, QStringLiteral("registro trailer"));
    trailer.literal(QStringLiteral("9")).brancos(393).contador(quantidadeTitulos + 2LL, 6,
                                                               QStringLiteral("sequencial do registro"));
    return trailer.fim();
}

// Overwrites seven amounts of the title and leaves its other fields alone. Each amount is 13 wide,
// so a start plus 13 shows where the next could begin: 228 + 13 = 241 is adjacent, while 241 + 13
// = 254 leaves 254 to 266 unread before 267.
void lerValores400(const LinhaRetorno &l, TslTitulo &titulo)
{
    titulo.ValorDocumento = l.valor(153, 13);
    titulo.ValorDespesaCobranca = l.valor(176, 13);
    titulo.ValorIOF = l.valor(215, 13);
    titulo.ValorAbatimento = l.valor(228, 13);
    titulo.ValorDesconto = l.valor(241, 13);
    titulo.ValorMoraJuros = l.valor(267, 13);
    titulo.ValorOutrosCreditos = l.valorAparado(280, 13);
}

namespace {

using enum TTipoOcorrencia;
using enum TEspecieDocumento;

// Remittance occurrence code; empty for an occurrence the layout lacks.
QString ocorrenciaRemessa(TTipoOcorrencia o)
{
    switch (o) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaDispensarJuros: return QStringLiteral("47");
    // The return occurrences share this enum and end up here as well. Remessa400Itau::titulo turns
    // the empty string into an ErroCobranca, so no record is written with a missing code.
    default: return QString();
    }
}

// Several species share a code, so the mapping cannot be fully undone:
// edDuplicataMercantialIndicacao goes out as "01", which especieRetorno reads as
// edDuplicataMercantil. A species without a code of its own goes out as "99" and does not stop the
// remittance.
QString especieRemessa(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edMensalidadeEscolar: return QStringLiteral("04");
    case edRecibo: return QStringLiteral("05");
    case edContrato: return QStringLiteral("06");
    case edCosseguros: return QStringLiteral("07");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return QStringLiteral("08");
    case edLetraCambio: return QStringLiteral("09");
    case edNotaDebito: return QStringLiteral("13");
    default: return QStringLiteral("99");
    }
}

// Never fails: a code not listed, such as 31 or 47, becomes toRetornoOutrasOcorrencias. These
// numbers are independent of the remittance codes; 9 means toRetornoBaixado here, whereas "09" is
// a protest request in ocorrenciaRemessa.
TTipoOcorrencia ocorrenciaRetorno(long long c)
{
    switch (c) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6:
    case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16:
    case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34:
    case 45: return toRetornoDespesasProtesto;
    case 35:
    case 46: return toRetornoDespesasSustacaoProtesto;
    // The fee codes collapse into one occurrence, so the specific fee can no longer be told from
    // the result. The numbers skipped in these ranges, such as 32, 34 and 45, have their own cases
    // above.
    case 26: case 27: case 28: case 29: case 30: case 33:
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44:
    case 48:
    case 51: case 52: case 53: case 54: case 55: case 56: return toRetornoDebitoTarifas;
    default: return toRetornoOutrasOcorrencias;
    }
}

TEspecieDocumento especieRetorno(const LinhaRetorno &l)
{
    // A blank species is settled here, before the field is read as a number. It gives the same
    // edOutros as an unknown code.
    if (l.trecho(174, 2).trimmed().isEmpty())
        return edOutros;
    switch (l.inteiro(174, 2)) {
    case 1: return edDuplicataMercantil;
    case 2: return edNotaPromissoria;
    case 3: return edNotaSeguro;
    case 4: return edMensalidadeEscolar;
    case 5: return edRecibo;
    case 6: return edContrato;
    case 7: return edCosseguros;
    case 8: return edDuplicataServico;
    case 9: return edLetraCambio;
    case 13: return edNotaDebito;
    default: return edOutros;
    }
}

// Account and cedente come from the first title alone, and the other titles are not compared with
// it. The widths add up to 400, so changing one field means adjusting the 294 blanks. The closing
// "000001" is what the numbering of titles and trailer builds on.
QString cabecalho(const DadosCobranca &c, const TslTitulo &primeiro)
{
    const TslCedente &ced = primeiro.Cedente;
    const TslContaBancaria &conta = ced.ContaBancaria;
    Registro r(400, QStringLiteral("registro header"));
    r.literal(QStringLiteral("01REMESSA01"))
        .alfa(QStringLiteral("COBRANCA"), 15)
        .num(conta.CodigoAgencia, 4)
        .literal(QStringLiteral("00"))
        .num(conta.NumeroConta, 5)
        .alfa(conta.DigitoConta, 1)
        .brancos(8)
        .alfa(ced.Nome, 30)
        .num(conta.Banco.Codigo(), 3)
        .alfa(conta.Banco.Nome(), 15)
        .data6(c.DataArquivo)
        .brancos(294)
        .literal(QStringLiteral("000001"));
    return r.fim();
}

// Builds the record of one title, using that title's own cedente and account. Fields are
// positional: each starts where the previous one ended, so a changed width shifts everything after
// it. The index i counts from 0, and the first title gets sequence 2 because the header holds 1.
QString detalhe(const TslTitulo &t, const QString &ocorrencia, int i)
{
    const TslCedente &ced = t.Cedente;
    const TslContaBancaria &conta = ced.ContaBancaria;
    const TslPessoa &sac = t.Sacado;
    Registro r(400, t);
    r.literal(QStringLiteral("1"))
        .num(codigoInscricao400(ced.TipoInscricao), 2)
        .num(ced.NumeroCPFCGC, 14)
        .num(conta.CodigoAgencia, 4)
        .literal(QStringLiteral("00"))
        .num(conta.NumeroConta, 5)
        .alfa(conta.DigitoConta, 1)
        .brancos(8)
        .alfa(t.SeuNumero, 25)
        .num(t.NossoNumero, 8)
        .zeros(13)
        .num(t.Carteira, 3)
        .brancos(21)
        .literal(QStringLiteral("I"))
        .literal(ocorrencia)
        .alfa(t.NumeroDocumento, 10)
        .data6(t.DataVencimento)
        .valor(t.ValorDocumento, 13, QStringLiteral("ValorDocumento"))
        .num(conta.Banco.Codigo(), 3)
        .zeros(5)
        .literal(especieRemessa(t.EspecieDocumento))
        .literal(t.AceiteDocumento == TAceiteDocumento::adSim ? QStringLiteral("A") : QStringLiteral("N"))
        .data6(t.DataDocumento)
        .brancos(4)
        .valor(t.ValorMoraJuros, 13, QStringLiteral("ValorMoraJuros"));
    // Without a discount date the six columns are filled with zeros, which keeps the discount
    // amount and all later fields in place.
    if (t.DataDesconto.definida())
        r.data6(t.DataDesconto);
    else
        r.zeros(6);
    r.valor(t.ValorDesconto, 13, QStringLiteral("ValorDesconto"))
        .valor(t.ValorIOF, 13, QStringLiteral("ValorIOF"))
        .valor(t.ValorAbatimento, 13, QStringLiteral("ValorAbatimento"))
        .num(codigoInscricao400(sac.TipoInscricao), 2)
        .num(sac.NumeroCPFCGC, 14)
        .alfa(sac.Nome, 30)
        .brancos(10);
    enderecoSacado400(r, sac);
    // The address ends at column 351; 43 blanks and the 6-digit sequence bring the record to 400.
    r.brancos(43)
        .contador(i + 2LL, 6, QStringLiteral("sequencial do registro"));
    return r.fim();
}

class Remessa400Itau final : public RemessaPorTitulo {
public:
    explicit Remessa400Itau(const BancoItau &banco) : m_banco(banco) {}

    void cabecalho(const DadosCobranca &ACobranca, const TslTitulo &primeiro, const LinhaRemessa &Remessa) override
    {
        // The qualification is needed: inside the class, the member cabecalho hides the free
        // function of the same name.
        Remessa(cnab::cabecalho(ACobranca, primeiro));
    }

    void titulo(const TslTitulo &t, int indice, const LinhaRemessa &Remessa) override
    {
        // Both checks come before the record is built, so a refused title passes no line to the
        // callback.
        if (!doBanco(t, m_banco.codigo))
            throw ErroCobranca(
                QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(m_banco.codigo, m_banco.texto));
        const QString ocorrencia = ocorrenciaRemessa(t.TipoOcorrencia);
        if (ocorrencia.isEmpty())
            throw ErroCobranca(QStringLiteral("Ocorrência inválida em remessa - %1").arg(identificacao(t)));
        Remessa(detalhe(t, ocorrencia, indice));
    }

    void trailers(int quantidadeTitulos, const LinhaRemessa &Remessa) override
    {
        Remessa(trailer400(quantidadeTitulos));
    }

private:
    // A reference, not a copy: the BancoItau must outlive this object, including one handed out by
    // remessaCnab400Itau.
    const BancoItau &m_banco;
};

} // namespace

// An empty list means that no remittance layout is offered for the bank code.
QList<TLayoutArquivo> layoutsDaRemessa(const QString &codigoBanco)
{
    if (codigoBanco == banco341().codigo || codigoBanco == banco653().codigo)
        return {TLayoutArquivo::laCNAB400};
    if (codigoBanco == QLatin1String("104"))
        return {TLayoutArquivo::laCNAB240, TLayoutArquivo::laCNAB400};
    return {};
}

std::unique_ptr<RemessaPorTitulo> remessaCnab400Itau(const BancoItau &banco)
{
    return std::make_unique<Remessa400Itau>(banco);
}

// Drives any RemessaPorTitulo in file order: header, titles, trailers. Failure is reported by
// exception, never by returning false. Lines go out as they are made, so if the third title
// throws, the callback has already received the header and two titles.
bool gerarRemessaPorTitulo(RemessaPorTitulo &layout, const DadosCobranca &ACobranca, const LinhaRemessa &Remessa)
{
    const TslTituloList &titulos = ACobranca.Titulos;
    // Must precede the header, which reads titulos[0].
    if (titulos.isEmpty())
        throw ErroCobranca(QStringLiteral("Não há títulos para gerar remessa"));
    layout.cabecalho(ACobranca, titulos[0], Remessa);
    for (int i = 0; i < titulos.Count(); ++i)
        layout.titulo(titulos[i], i, Remessa);
    layout.trailers(titulos.Count(), Remessa);
    return true;
}

bool gerarRemessaCnab400Itau(const BancoItau &banco, DadosCobranca &ACobranca, const LinhaRemessa &Remessa)
{
    Remessa400Itau layout(banco);
    return gerarRemessaPorTitulo(layout, ACobranca, Remessa);
}

// The callback holds ACobranca by reference, so it must not be used after that object is gone.
AoTituloLido paraTitulos(DadosCobranca &ACobranca)
{
    return [&ACobranca](const TslTitulo &t) { ACobranca.Titulos.AddGuardado(t); };
}

// The list is emptied right here, not when the first line arrives, so its old content is lost even
// if generation then fails. It must outlive the returned callback.
LinhaRemessa paraLista(QStringList &Remessa)
{
    Remessa.clear();
    return [&Remessa](const QString &linha) { Remessa.append(linha); };
}

bool lerRetornoCnab400Itau(const BancoItau &banco, DadosCobranca &ACobranca, const LinhasRetorno &Retorno,
                           const AoTituloLido &aoTitulo)
{
    // Only the bank's columns and code tables are set here; lerRetorno400 does the reading.
    // Account and cedente code use the same columns, so both come from one field. Counted from 1,
    // detalhe writes account, digit and NossoNumero at these same positions: 24, 29 and 63.
    // Designated initializers must stay in the order in which the struct declares its members.
    const LayoutRetorno400 layout{
        .codigo = banco.codigo,
        .texto = banco.texto,
        .naoEhRetorno = QStringLiteral(" não é um arquivo de retorno de cobrança"),
        .numeroArquivo = 109,
        .conta = {24, 5},
        .codigoCedente = {24, 5},
        .digitoConta = {29, 1},
        .digitoCodigoCedente = {29, 1},
        .nossoNumero = {63, 8},
        .carteira = {83, 3},
        .ocorrencia = {109, 2},
        .ocorrenciaLida = ocorrenciaRetorno,
        .especieLida = especieRetorno,
        .dataCredito = 296,
        .sacadoSemInscricao = true,
    };
    return lerRetorno400(layout, ACobranca, Retorno, aoTitulo);
}

} // namespace kolva::banking::cnab
