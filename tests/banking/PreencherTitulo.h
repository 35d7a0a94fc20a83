/*
 * Fills a slip with recognisable test values, so that a field lost or swapped in copying shows up
 * on comparison. Texts combine a field prefix with the tag `s`, while numbers, dates and amounts
 * are derived from `n`. Two slips differ throughout only when both `s` and `n` differ and one of
 * them uses n = 1, because flags and enumerations choose between just two values on that test.
 */
#pragma once
// A slip with every field filled, for the tests of copying and keeping slips.
#include "banking/Titulo.h"

namespace kolva::banking::teste {

using namespace Qt::StringLiterals;

// Fills every field of a slip with values derived from `s`, so that two slips
// filled with different tags differ in every field.
inline void preencher(TslTitulo &t, const QString &s, int n)
{
    // Shared by the three persons of the slip. The prefix `pre` keeps their texts apart, so an
    // exchange of payer and guarantor is visible; the state, the CEP, the registration type, the
    // bank code and the two numeric account settings are the same for all three.
    auto preencherPessoa = [&](TslPessoa &p, const QString &pre) {
        p.TipoInscricao = n == 1 ? TTipoInscricao::tiPessoaJuridica : TTipoInscricao::tiOutro;
        p.NumeroCPFCGC = pre + u"cpf"_s + s;
        p.Nome = pre + u"nome"_s + s;
        p.EnderecoCedente = pre + u"endlinha"_s + s;
        p.RazaoSocial = pre + u"razao"_s + s;
        p.Endereco.Rua = pre + u"rua"_s + s;
        p.Endereco.Numero = pre + u"num"_s + s;
        p.Endereco.Complemento = pre + u"compl"_s + s;
        p.Endereco.Bairro = pre + u"bairro"_s + s;
        p.Endereco.Cidade = pre + u"cidade"_s + s;
        p.Endereco.Estado = s;
        p.Endereco.CEP = u"cep"_s + s;
        p.Endereco.EMail = pre + u"mail"_s + s;
        auto &c = p.ContaBancaria;
        // The number is added to 100 to give a three-digit code, such as 101 for n = 1.
        c.Banco.setCodigo(QString::number(100 + n));
        c.CodigoAgencia = pre + u"ag"_s + s;
        c.DigitoAgencia = pre + u"dag"_s + s;
        c.PostoAgencia = pre + u"posto"_s + s;
        c.NumeroConta = pre + u"conta"_s + s;
        c.DigitoConta = pre + u"dconta"_s + s;
        c.BancoCorrespondente = pre + u"bcorr"_s + s;
        c.CodigoAgenciaCorrespondente = pre + u"agcorr"_s + s;
        c.DigitoAgenciaCorrespondente = pre + u"dagcorr"_s + s;
        c.NumeroContaCorrespondente = pre + u"contacorr"_s + s;
        c.DigitoContaCorrespondente = pre + u"dcontacorr"_s + s;
        c.CIP = pre + u"cip"_s + s;
        c.NomeCliente = pre + u"cliente"_s + s;
        c.TipoConta = pre + u"tipoconta"_s + s;
        c.UsoBanco = pre + u"uso"_s + s;
        c.TipoContrato = pre + u"tipocontr"_s + s;
        c.NumeroContrato = pre + u"numcontr"_s + s;
        c.DigitoContrato = pre + u"dcontr"_s + s;
        c.ImprimirDigitoBoleto = n;
        c.NossoNumeroRegraPadrao = n;
        c.BoletoResponsabilidade = pre + u"resp"_s + s;
    };
    preencherPessoa(t.Cedente, u"ced"_s);
    preencherPessoa(t.Sacado, u"sac"_s);
    preencherPessoa(t.SacadoAvalista, u"ava"_s);
    t.Cedente.CodigoConvenio = u"conv"_s + s;
    t.Cedente.IdentificacaoEmpresa = u"ident"_s + s;
    t.Cedente.CodigoEmpresaBanco = u"empbanco"_s + s;
    t.Cedente.CodigoCedente = u"codced"_s + s;
    t.Cedente.DigitoCodigoCedente = u"dcodced"_s + s;
    t.Cedente.LinhaDigitavelRecibPagador = u"linha"_s + s;
    t.Cedente.Cedente7posicoes = n == 1;

    t.TipoOcorrencia = n == 1 ? TTipoOcorrencia::toRetornoLiquidado : TTipoOcorrencia::toRemessaBaixar;
    t.OcorrenciaOriginal = u"ocor"_s + s;
    t.MotivoRejeicaoComando = u"motivo"_s + s;
    t.LocalPagamento = u"local"_s + s;
    t.SeuNumero = u"seu"_s + s;
    t.NossoNumero = u"nosso"_s + s;
    t.NumeroDocumento = u"doc"_s + s;
    t.Carteira = u"cart"_s + s;
    t.AceiteDocumento = n == 1 ? TAceiteDocumento::adSim : TAceiteDocumento::adNao;
    t.ImprimeComprovanteEntrega = n == 1 ? TImprimeComprovanteEntrega::aSim : TImprimeComprovanteEntrega::aNao;
    t.ImprimeFichaRegistro = n == 1 ? TImprimeFichaRegistro::tSim : TImprimeFichaRegistro::tNao;
    t.EspecieDocumento = n == 1 ? TEspecieDocumento::edFatura : TEspecieDocumento::edCheque;
    // Pointers to the slip's own fields, so the loop below writes straight into `t`. A date added
    // here also needs the loop's bound of 10 raised.
    DataHora *datas[] = {&t.DataProcessamento, &t.DataDocumento, &t.DataVencimento, &t.DataOcorrencia,
                         &t.DataCredito, &t.DataAbatimento, &t.DataDesconto, &t.DataMoraJuros,
                         &t.DataProtesto, &t.DataBaixa};
    // Each date gets its own day: n = 1 gives 40100.25 to 40109.25 and n = 2 starts at 40200.25.
    // The quarter adds a time of day, so a copy that kept only the date would differ.
    for (int i = 0; i < 10; ++i)
        *datas[i] = DataHora::deDias(40000 + n * 100 + i + 0.25);
    Currency *valores[] = {&t.ValorDocumento, &t.ValorDespesaCobranca, &t.ValorAbatimento, &t.ValorDesconto,
                           &t.ValorMoraJuros, &t.ValorIOF, &t.ValorOutrasDespesas, &t.ValorOutrosCreditos,
                           &t.DescontoAbatimento, &t.ValorCobrado};
    // Raw units give each amount a distinct value without any decimal conversion: 1000000 to
    // 1000009 for n = 1.
    for (int i = 0; i < 10; ++i)
        *valores[i] = Currency::fromRaw(n * 1000000 + i);
    t.Instrucoes = QStringList{u"instr"_s + s, u"instr2"_s + s};
    t.EmissaoBoleto = n == 1 ? TEmissaoBoleto::ebBancoEmite : TEmissaoBoleto::ebBancoReemite;
    t.Parcela = u"parc"_s + s;
    // The remaining counters start from different tens, so for small n no two of them hold the
    // same number.
    t.TipoIdentificadorBoleto = 10 + n;
    t.CobrancaRegistrada = 20 + n;
    t.DataJuliana = u"jul"_s + s;
    t.ChaveASBACE = u"asbace"_s + s;
    t.GeraObsevacaoPadraoVariaveis = 30 + n;
    t.EmissaoQrCode.Gerar = 40 + n;
    t.EmissaoQrCode.ChavePIX = u"chave"_s + s;
    t.QRCodePix.QrCode = u"qr"_s + s;
    t.QRCodePix.IdTX = u"tx"_s + s;
    t.TipoImpressaoBoleto = 50 + n;
}

} // namespace kolva::banking::teste
