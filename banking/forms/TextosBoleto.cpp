/*
 * Works out the texts of a slip before a layout writes them to its form. prepararDados leads: it
 * checks the slip number, builds the working texts and lets the bank's class rewrite them, then
 * gathers the instruction lines and the barcode into one DadosBoleto. The small functions after it
 * turn single dates, amounts, documents and addresses into their printed form and depend only on
 * their arguments.
 */
#include "banking/forms/TextosBoleto.h"

#include "banking/BankRegistry.h"
#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/Parse.h"

namespace kolva::banking::forms {

using kolva::rtl::Currency;

void verificarNossoNumero(const TslTitulo &t)
{
    // The empty test comes first, because the parser would answer an empty text with its own
    // ConvertError instead of this message. A number such as "000" reads as zero and is refused
    // too.
    if (t.NossoNumero.isEmpty() || rtl::StrToFloat(t.NossoNumero) == 0)
        throw ErroCobranca(QStringLiteral("Nosso Número em branco ou Inválido (") + t.NossoNumero
                           + QStringLiteral(")!"));
}

TextosBoleto montarTextos(const TslTitulo &t, const QString &agencia, bool comDigito)
{
    TextosBoleto x;
    x.agenciaCodigoCedente = agencia;
    // The layout and the account must both ask for the digit: number 12345 with digit 7 then
    // prints as 12345-7, otherwise as 12345.
    x.nossoNumero = comDigito && t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1
                        ? t.NossoNumero + u'-' + t.CalcularDigitoNossoNumero()
                        : t.NossoNumero;
    x.carteira = t.Carteira;
    x.cip = t.Cedente.ContaBancaria.CIP;
    const QString codigo = codigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo());
    // Without a class that offers FormatarBoleto the texts stay as set above, and especieDocumento
    // and usoBanco stay empty. The CIP is not passed, so no bank rewrites it here.
    if (const TslClasseBanco *banco = RegistroBancos::atual().classeCom(codigo, OperacaoBanco::FormatarBoleto))
        banco->FormatarBoleto(t, x.agenciaCodigoCedente, x.nossoNumero, x.carteira, x.especieDocumento, x.usoBanco);
    return x;
}

namespace {

QString dinheiro(const Currency &valor)
{
    return rtl::FormatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

} // namespace

QStringList MontarInstrucoes(const TslTitulo &t, const RegrasInstrucao &regras)
{
    const QString codigo = codigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo());
    // This flag guards both places where the slip's own lines are added, so they appear exactly
    // once, either before or after the generated ones.
    const bool proprioPrimeiro = regras.proprioPrimeiroNo329 && codigo == u"329";
    QStringList linhas;
    if (proprioPrimeiro)
        linhas << t.Instrucoes;
    if (t.GeraObsevacaoPadraoVariaveis == 1) {
        const Currency zero;
        if (t.DataProtesto.definida())
            linhas << QStringLiteral("Protestar em ") + dataImpressa(t.DataProtesto);
        // A rebate always names a last day: without a date of its own it takes the due date. The
        // discount and interest lines below drop the date clause instead.
        if (t.ValorAbatimento != zero)
            linhas << QStringLiteral("Conceder abatimento de ") + dinheiro(t.ValorAbatimento)
                          + QStringLiteral(" para pagamento até ")
                          + dataImpressa(t.DataAbatimento.definida() ? t.DataAbatimento : t.DataVencimento);
        if (t.ValorDesconto != zero) {
            QString l = QStringLiteral("Conceder desconto de ") + dinheiro(t.ValorDesconto);
            if (t.DataDesconto.definida())
                l += QStringLiteral(" para pagamento até ") + dataImpressa(t.DataDesconto);
            linhas << l;
        }
        if (t.ValorMoraJuros != zero) {
            QString l = QStringLiteral("Cobrar juros de ") + dinheiro(t.ValorMoraJuros)
                        + QStringLiteral(" por dia de atraso");
            if (t.DataMoraJuros.definida())
                l += QStringLiteral(" para pagamento a partir de ") + dataImpressa(t.DataMoraJuros);
            linhas << l;
        }
    }
    if (!proprioPrimeiro)
        linhas << t.Instrucoes;
    // A value of 3 gives three lines, 1 or 2 gives the last two, and 0 gives none.
    if (t.Cedente.ContaBancaria.BancoCorrespondente == u"320" && regras.linhasFiduciarias > 0) {
        const TslCedente &c = t.Cedente;
        if (regras.linhasFiduciarias >= 3)
            linhas << QStringLiteral("Titulo cedido fiduciariamente, não pagar diretamente a ") + c.RazaoSocial;
        linhas << c.RazaoSocial + QStringLiteral(" CNPJ: ") + c.NumeroCPFCGC;
        const TslEndereco &e = c.Endereco;
        linhas << e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral(" - ") + QString(e.CEP) + u' ' + e.Bairro
                      + u' ' + e.Cidade + u' ' + QString(e.Estado);
    }
    return linhas;
}

DadosBoleto prepararDados(TslTitulo &t, const QString &agencia, bool comDigito, const RegrasInstrucao &regras)
{
    DadosBoleto d;
    d.codigo = codigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo());
    // Runs before the texts and the barcode are built, so a blank or zero number stops the fill
    // before anything is derived from it.
    verificarNossoNumero(t);
    d.textos = montarTextos(t, agencia, comDigito);
    d.nomeBanco = t.Cedente.ContaBancaria.Banco.Nome();
    d.instrucoes = MontarInstrucoes(t, regras);
    // Built before any text is written, so that every section (the ASBACE
    // key of bank 021 included) prints this slip's own barcode data.
    d.codigoBarra = t.CodigoBarra();
    // Read once, so that every section shows the same day even if the fill runs past midnight.
    d.hoje = dataImpressa(DataHora(rtl::Clock::today()));
    return d;
}

QString dataImpressa(const DataHora &data)
{
    // An unset date prints as an empty field, not as day zero (30/12/1899).
    if (!data.definida())
        return QString();
    return rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), data.data());
}

QString valorImpresso(const Currency &valor)
{
    return rtl::FormatFloat(QStringLiteral("#,##0.00"), valor);
}

QString valorSePositivo(const Currency &valor)
{
    // Negative amounts come out empty as well, not just zero.
    return valor > Currency() ? valorImpresso(valor) : QString();
}

QString maiusculas(const QString &texto)
{
    return texto.toUpper();
}

QString documentoPagador(const TslPessoa &p)
{
    switch (p.TipoInscricao) {
    case TTipoInscricao::tiPessoaFisica:
        // The backslashes make dots and dash literal: 12345678909 prints as 123.456.789-09.
        return QStringLiteral("CPF: ") + FormatarComMascara(QStringLiteral("!000\\.000\\.000\\-00;0; "), p.NumeroCPFCGC);
    case TTipoInscricao::tiPessoaJuridica:
        return documentoAvalista(p);
    case TTipoInscricao::tiOutro:
        break;
    }
    // Reached for tiOutro: the number goes out as stored, with neither label nor mask.
    return p.NumeroCPFCGC;
}

QString documentoAvalista(const TslPessoa &p)
{
    // The label and mask are fixed here and TipoInscricao is not consulted; documentoPagador
    // relies on this for its company case.
    return QStringLiteral("CNPJ: ") + FormatarComMascara(QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; "), p.NumeroCPFCGC);
}

QString ruaPagador(const TslPessoa &p)
{
    const TslEndereco &e = p.Endereco;
    // The separators are printed even when the number or the complement is empty.
    return maiusculas(e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral("   ") + e.Complemento);
}

QString cidadePagador(const TslPessoa &p)
{
    const TslEndereco &e = p.Endereco;
    const QString quatro = QStringLiteral("    ");
    // The mask splits the postal code five and three: 01310100 prints as 01310-100.
    return maiusculas(FormatarComMascara(QStringLiteral("00000-000;0; "), e.CEP) + quatro + e.Bairro + quatro + e.Cidade
                      + quatro + QString(e.Estado));
}

} // namespace kolva::banking::forms
