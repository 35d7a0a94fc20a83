/*
 * Pins down the slip model: the values a new TslTitulo starts with, how bank codes, short texts
 * and dates are normalised or converted on the way in, and which fields Assign carries over. The
 * Assign test is the centre of it. It fills a source with one set of values and the target and a
 * reference slip with another, then expects each listed field to match either the source (copied)
 * or the reference (kept). A field added to the slip needs a decision on which side it falls, and
 * a line here to match.
 */
#include "banking/Titulo.h"
#include "tests/banking/PreencherTitulo.h"

#include <gtest/gtest.h>

#include <QPointer>

using namespace kolva::banking;
using namespace Qt::StringLiterals;
using kolva::rtl::Currency;
using kolva::banking::teste::preencher;

namespace {

// Several defaults are not zero or empty, such as the payment place text, identifier type 4 and
// registered collection 1, so code that creates a slip may rely on them without setting them.
TEST(TslTitulo, ValoresNaCriacao)
{
    TslTitulo t;
    EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRemessaRegistrar);
    EXPECT_EQ(t.LocalPagamento, u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"_s);
    EXPECT_EQ(t.AceiteDocumento, TAceiteDocumento::adNao);
    EXPECT_EQ(t.ImprimeComprovanteEntrega, TImprimeComprovanteEntrega::aNao);
    EXPECT_EQ(t.ImprimeFichaRegistro, TImprimeFichaRegistro::tNao);
    EXPECT_EQ(t.EspecieDocumento, TEspecieDocumento::edRecibo);
    EXPECT_EQ(t.EmissaoBoleto, TEmissaoBoleto::ebClienteEmite);
    EXPECT_EQ(t.TipoIdentificadorBoleto, 4);
    EXPECT_EQ(t.CobrancaRegistrada, 1);
    EXPECT_EQ(t.GeraObsevacaoPadraoVariaveis, 0);
    EXPECT_EQ(t.TipoImpressaoBoleto, 0);
    EXPECT_FALSE(t.DataVencimento.definida());
    EXPECT_EQ(t.ValorDocumento, Currency());
    EXPECT_TRUE(t.Instrucoes.isEmpty());
    EXPECT_TRUE(t.NossoNumero.isEmpty());
    EXPECT_EQ(t.Sacado.TipoInscricao, TTipoInscricao::tiPessoaFisica);
    EXPECT_FALSE(t.Cedente.Cedente7posicoes);
    EXPECT_TRUE(t.Cedente.ContaBancaria.Banco.Codigo().isEmpty());
    // PIX data: off, every setting 0 or empty, four empty result texts.
    EXPECT_EQ(t.EmissaoQrCode.Gerar, 0);
    EXPECT_TRUE(t.EmissaoQrCode.ChavePIX.isEmpty());
    EXPECT_EQ(t.EmissaoQrCode.CodigoBanco, 0.0);
    EXPECT_FALSE(t.EmissaoQrCode.AlterarValor);
    EXPECT_FALSE(t.EmissaoQrCode.Vencimento.definida());
    EXPECT_TRUE(t.QRCodePix.idLocation.isEmpty());
    EXPECT_TRUE(t.QRCodePix.Location.isEmpty());
    EXPECT_TRUE(t.QRCodePix.QrCode.isEmpty());
    EXPECT_TRUE(t.QRCodePix.IdTX.isEmpty());
}

// The slip-homologation record: one global, empty from the start (no
// account homologated, no key), with the members the slip model names.
TEST(THomologacaoBoleto, GlobalVazioDesdeOInicio)
{
    // Reads the shared global itself, so the test holds only as long as no test run earlier in the
    // same process writes to it. The texts must be null, which is stricter than empty.
    const THomologacaoBoleto &h = HomologacaoBoleto;
    EXPECT_EQ(h.Id_homologacao_boleto, 0.0);
    EXPECT_FALSE(h.Homologado.isValid());
    for (const QString *texto : {&h.Chave_boleto, &h.Data_chave_boleto, &h.Usuario_chave_boleto,
                                 &h.Versao_chave_boleto, &h.Descricao_conta})
        EXPECT_TRUE(texto->isNull());
    for (const double numero : {h.Sequencial_titulo_receber, h.Id_especie_cobranca, h.sequencial_conta_corrente})
        EXPECT_EQ(numero, 0.0);
}

TEST(TslTitulo, DonoLiberaOTitulo)
{
    auto *dono = new QObject;
    // The QPointer turns null by itself when the slip is destroyed, which lets the test see the
    // deletion. The slip belongs to its parent and must not be deleted separately.
    QPointer<TslTitulo> t = new TslTitulo(dono);
    EXPECT_EQ(t->parent(), dono);
    delete dono;
    EXPECT_TRUE(t.isNull());
}

TEST(TslBanco, CodigoNormalizadoParaTresDigitos)
{
    // The code is trimmed, padded with zeros to three digits and cut to the last three; a result
    // of 000 becomes empty. So 1 gives 001 and 12345 gives 345, while 1000 is cut to 000 and ends
    // up empty.
    const std::pair<QString, QString> casos[] = {
        {u"1"_s, u"001"_s}, {u"12345"_s, u"345"_s}, {u"341"_s, u"341"_s}, {u""_s, u""_s},
        {u"0"_s, u""_s},    {u"000"_s, u""_s},      {u" 41 "_s, u"041"_s}, {u"1000"_s, u""_s},
    };
    for (const auto &[entrada, esperado] : casos) {
        TslBanco b;
        // Sets a valid code first, so that an empty result proves the setter cleared the old code
        // and did not just leave a new object as it was.
        b.setCodigo(u"999"_s);
        b.setCodigo(entrada);
        EXPECT_EQ(b.Codigo(), esperado) << qPrintable(entrada);
    }
}

TEST(TslBanco, DigitoDoCodigo)
{
    // The expected digits agree with modulus 11 using weights 2, 3, 4 from the right. For 341: 1*2
    // + 4*3 + 3*4 = 26, remainder 4, and 11 - 4 = 7. For 104 the sum is 12, remainder 1, and the
    // resulting 10 is written as 0. An empty code has an empty digit.
    const std::pair<QString, QString> casos[] = {
        {u"001"_s, u"9"_s}, {u"341"_s, u"7"_s}, {u"237"_s, u"2"_s}, {u"104"_s, u"0"_s}, {u""_s, u""_s},
    };
    for (const auto &[codigo, digito] : casos) {
        TslBanco b;
        b.setCodigo(codigo);
        EXPECT_EQ(b.Digito(), digito) << qPrintable(codigo);
    }
}

TEST(TextoCurto, EstadoECepCortamAoAtribuir)
{
    TslEndereco e;
    e.Estado = u"SPX"_s;
    e.CEP = u"01310-100"_s;
    // Estado keeps two characters and CEP eight, dropped from the end without an error. The hyphen
    // counts, so a CEP typed with it loses its last digit: 01310-100 becomes 01310-10. A shorter
    // text is neither padded nor mixed with the old one.
    EXPECT_EQ(e.Estado.texto(), u"SP"_s);
    EXPECT_EQ(e.CEP.texto(), u"01310-10"_s);
    e.CEP = u"0131"_s;
    EXPECT_EQ(QString(e.CEP), u"0131"_s);
}

TEST(TslTitulo, InstrucoesSaoCopiadas)
{
    QStringList origem{u"Linha 1"_s, u"Linha 2"_s};
    TslTitulo t;
    t.Instrucoes = origem;
    // Changes both an existing line and the length of the source list, since either would show
    // through if the slip shared the list.
    origem[0] = u"mudou"_s;
    origem.append(u"nova"_s);
    EXPECT_EQ(t.Instrucoes, (QStringList{u"Linha 1"_s, u"Linha 2"_s}));
}


// Compares one person of the slip after Assign: alvo is the target, origem the source and antes a
// slip's person filled as alvo was before the call. Fields that Assign copies are held against
// origem and those it keeps against antes.
void esperarPessoaCopiada(const TslPessoa &alvo, const TslPessoa &origem, const TslPessoa &antes)
{
    EXPECT_EQ(alvo.TipoInscricao, origem.TipoInscricao);
    EXPECT_EQ(alvo.NumeroCPFCGC, origem.NumeroCPFCGC);
    EXPECT_EQ(alvo.Nome, origem.Nome);
    EXPECT_EQ(alvo.EnderecoCedente, origem.EnderecoCedente);
    EXPECT_EQ(alvo.RazaoSocial, origem.RazaoSocial);
    const TslEndereco &e = alvo.Endereco;
    EXPECT_EQ(e.Rua, origem.Endereco.Rua);
    EXPECT_EQ(e.Numero, origem.Endereco.Numero);
    EXPECT_EQ(e.Complemento, origem.Endereco.Complemento);
    EXPECT_EQ(e.Bairro, origem.Endereco.Bairro);
    EXPECT_EQ(e.Cidade, origem.Endereco.Cidade);
    EXPECT_EQ(e.Estado, origem.Endereco.Estado);
    EXPECT_EQ(e.CEP, origem.Endereco.CEP);
    EXPECT_EQ(e.EMail, origem.Endereco.EMail);
    const TslContaBancaria &c = alvo.ContaBancaria;
    const TslContaBancaria &o = origem.ContaBancaria;
    const TslContaBancaria &a = antes.ContaBancaria;
    // Copied.
    EXPECT_EQ(c.Banco.Codigo(), o.Banco.Codigo());
    EXPECT_EQ(c.CodigoAgencia, o.CodigoAgencia);
    EXPECT_EQ(c.DigitoAgencia, o.DigitoAgencia);
    EXPECT_EQ(c.PostoAgencia, o.PostoAgencia);
    EXPECT_EQ(c.NumeroConta, o.NumeroConta);
    EXPECT_EQ(c.DigitoConta, o.DigitoConta);
    EXPECT_EQ(c.NomeCliente, o.NomeCliente);
    EXPECT_EQ(c.TipoConta, o.TipoConta);
    EXPECT_EQ(c.UsoBanco, o.UsoBanco);
    EXPECT_EQ(c.TipoContrato, o.TipoContrato);
    EXPECT_EQ(c.NumeroContrato, o.NumeroContrato);
    EXPECT_EQ(c.DigitoContrato, o.DigitoContrato);
    // Kept: the correspondent fields, CIP and the three print flags.
    EXPECT_EQ(c.BancoCorrespondente, a.BancoCorrespondente);
    EXPECT_EQ(c.CodigoAgenciaCorrespondente, a.CodigoAgenciaCorrespondente);
    EXPECT_EQ(c.DigitoAgenciaCorrespondente, a.DigitoAgenciaCorrespondente);
    EXPECT_EQ(c.NumeroContaCorrespondente, a.NumeroContaCorrespondente);
    EXPECT_EQ(c.DigitoContaCorrespondente, a.DigitoContaCorrespondente);
    EXPECT_EQ(c.CIP, a.CIP);
    EXPECT_EQ(c.ImprimirDigitoBoleto, a.ImprimirDigitoBoleto);
    EXPECT_EQ(c.NossoNumeroRegraPadrao, a.NossoNumeroRegraPadrao);
    EXPECT_EQ(c.BoletoResponsabilidade, a.BoletoResponsabilidade);
}

TEST(TslTitulo, AssignCopiaExatamenteOsCamposListados)
{
    TslTitulo origem, alvo, antes;
    preencher(origem, u"A"_s, 1);
    preencher(alvo, u"B"_s, 2);
    // The twin of alvo, filled with the same arguments, stands for the target's state before
    // Assign. A check for a kept field proves something only while preencher gives that field
    // different values for the A and B slips.
    preencher(antes, u"B"_s, 2);
    alvo.Assign(origem);

    EXPECT_EQ(alvo.TipoOcorrencia, origem.TipoOcorrencia);
    EXPECT_EQ(alvo.OcorrenciaOriginal, origem.OcorrenciaOriginal);
    EXPECT_EQ(alvo.MotivoRejeicaoComando, origem.MotivoRejeicaoComando);
    EXPECT_EQ(alvo.LocalPagamento, origem.LocalPagamento);
    EXPECT_EQ(alvo.SeuNumero, origem.SeuNumero);
    EXPECT_EQ(alvo.NossoNumero, origem.NossoNumero);
    EXPECT_EQ(alvo.NumeroDocumento, origem.NumeroDocumento);
    EXPECT_EQ(alvo.Carteira, origem.Carteira);
    EXPECT_EQ(alvo.AceiteDocumento, origem.AceiteDocumento);
    EXPECT_EQ(alvo.ImprimeComprovanteEntrega, origem.ImprimeComprovanteEntrega);
    EXPECT_EQ(alvo.ImprimeFichaRegistro, origem.ImprimeFichaRegistro);
    EXPECT_EQ(alvo.EspecieDocumento, origem.EspecieDocumento);
    // Pointers to members let one loop compare the same field in both slips. A new date has to be
    // added to this list to be checked.
    const DataHora TslTitulo::*datas[] = {
        &TslTitulo::DataProcessamento, &TslTitulo::DataDocumento, &TslTitulo::DataVencimento,
        &TslTitulo::DataOcorrencia, &TslTitulo::DataCredito, &TslTitulo::DataAbatimento,
        &TslTitulo::DataDesconto, &TslTitulo::DataMoraJuros, &TslTitulo::DataProtesto, &TslTitulo::DataBaixa};
    for (auto d : datas)
        EXPECT_EQ((alvo.*d).dias(), (origem.*d).dias());
    // Compares the raw integers behind the amounts, so no formatting or rounding can hide a
    // difference.
    const Currency TslTitulo::*valores[] = {
        &TslTitulo::ValorDocumento, &TslTitulo::ValorDespesaCobranca, &TslTitulo::ValorAbatimento,
        &TslTitulo::ValorDesconto, &TslTitulo::ValorMoraJuros, &TslTitulo::ValorIOF,
        &TslTitulo::ValorOutrasDespesas, &TslTitulo::ValorOutrosCreditos, &TslTitulo::DescontoAbatimento,
        &TslTitulo::ValorCobrado};
    for (auto v : valores)
        EXPECT_EQ((alvo.*v).raw(), (origem.*v).raw());
    EXPECT_EQ(alvo.Instrucoes, origem.Instrucoes);
    EXPECT_EQ(alvo.EmissaoBoleto, origem.EmissaoBoleto);
    EXPECT_EQ(alvo.Parcela, origem.Parcela);
    EXPECT_EQ(alvo.TipoIdentificadorBoleto, origem.TipoIdentificadorBoleto);
    EXPECT_EQ(alvo.CobrancaRegistrada, origem.CobrancaRegistrada);
    EXPECT_EQ(alvo.GeraObsevacaoPadraoVariaveis, origem.GeraObsevacaoPadraoVariaveis);

    // Not copied.
    EXPECT_EQ(alvo.DataJuliana, antes.DataJuliana);
    EXPECT_EQ(alvo.ChaveASBACE, antes.ChaveASBACE);
    EXPECT_EQ(alvo.EmissaoQrCode.Gerar, antes.EmissaoQrCode.Gerar);
    EXPECT_EQ(alvo.EmissaoQrCode.ChavePIX, antes.EmissaoQrCode.ChavePIX);
    EXPECT_EQ(alvo.QRCodePix.QrCode, antes.QRCodePix.QrCode);
    EXPECT_EQ(alvo.QRCodePix.IdTX, antes.QRCodePix.IdTX);
    EXPECT_EQ(alvo.TipoImpressaoBoleto, antes.TipoImpressaoBoleto);

    // Issuer: the person's fields and the issuer codes, not the two company codes.
    esperarPessoaCopiada(alvo.Cedente, origem.Cedente, antes.Cedente);
    EXPECT_EQ(alvo.Cedente.CodigoConvenio, origem.Cedente.CodigoConvenio);
    EXPECT_EQ(alvo.Cedente.CodigoCedente, origem.Cedente.CodigoCedente);
    EXPECT_EQ(alvo.Cedente.DigitoCodigoCedente, origem.Cedente.DigitoCodigoCedente);
    EXPECT_EQ(alvo.Cedente.LinhaDigitavelRecibPagador, origem.Cedente.LinhaDigitavelRecibPagador);
    EXPECT_EQ(alvo.Cedente.Cedente7posicoes, origem.Cedente.Cedente7posicoes);
    EXPECT_EQ(alvo.Cedente.IdentificacaoEmpresa, antes.Cedente.IdentificacaoEmpresa);
    EXPECT_EQ(alvo.Cedente.CodigoEmpresaBanco, antes.Cedente.CodigoEmpresaBanco);
    // The same split between copied and kept fields applies to all three persons of the slip, bank
    // account included.
    esperarPessoaCopiada(alvo.Sacado, origem.Sacado, antes.Sacado);
    esperarPessoaCopiada(alvo.SacadoAvalista, origem.SacadoAvalista, antes.SacadoAvalista);

    // The source is untouched and owned parts stay separate objects.
    alvo.Cedente.ContaBancaria.CodigoAgencia = u"outra"_s;
    alvo.Instrucoes.append(u"mais"_s);
    // The value preencher gave the source is still there, although the target's field was
    // overwritten after the copy; the same goes for the two instruction lines.
    EXPECT_EQ(origem.Cedente.ContaBancaria.CodigoAgencia, u"cedagA"_s);
    EXPECT_EQ(origem.Instrucoes.size(), 2);
}

TEST(TslBanco, AssignPassaPeloSetter)
{
    // A source can only hold normalised codes; assigning an empty code clears.
    TslBanco origem, alvo;
    // Stored as 033 by the setter, and that is the form the target must receive.
    origem.setCodigo(u"33"_s);
    alvo.setCodigo(u"341"_s);
    alvo.Assign(origem);
    EXPECT_EQ(alvo.Codigo(), u"033"_s);
    TslBanco vazio;
    // Assigning from a bank without a code must overwrite the 033 already held, not skip the empty
    // value.
    alvo.Assign(vazio);
    EXPECT_TRUE(alvo.Codigo().isEmpty());
}

TEST(DataHora, ConversaoComODiaZeroDe1899)
{
    // Dates are kept as a count of days from 30 December 1899, so that date itself is 0 and later
    // ones are positive whole numbers.
    EXPECT_EQ(DataHora(QDate(1899, 12, 30)).dias(), 0.0);
    EXPECT_EQ(DataHora(QDate(1997, 10, 7)).dias(), 35710.0);
    EXPECT_EQ(DataHora(QDate(2024, 1, 15)).data(), QDate(2024, 1, 15));
    // An invalid QDate is accepted and gives an undefined date, not an error.
    EXPECT_FALSE(DataHora(QDate()).definida());
    const DataHora meioDia(QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
    // The time of day is the fraction: 15 January 2024 is day 45306 and noon adds 0.5. Converting
    // back must return the same moment.
    EXPECT_DOUBLE_EQ(meioDia.dias(), 45306.5);
    EXPECT_EQ(meioDia.dataHora(), QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
}

} // namespace
