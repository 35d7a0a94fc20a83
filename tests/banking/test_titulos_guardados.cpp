// Slips kept compact in a list (AddGuardado) and made when first asked for:
// the slip made is, field for field, the one Add makes, whatever each field
// holds and whatever the slips before held; the list works on them as on any.
#include "banking/LoteTitulos.h"
#include "tests/banking/PreencherTitulo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using namespace kolva::banking;
using namespace Qt::StringLiterals;
using kolva::banking::teste::preencher;
using kolva::rtl::Currency;

namespace {

class TituloEspecial : public TslTitulo {};

// A text with its null-ness: a null and an empty text read differently.
QString t(const QString &s) { return s.isNull() ? u"<null>"_s : u'[' + s + u']'; }
QString d(const DataHora &x) { return QString::number(x.dias(), 'g', 17) + (std::signbit(x.dias()) ? u"-"_s : u""_s); }

QString pessoa(const TslPessoa &p)
{
    const TslEndereco &e = p.Endereco;
    const TslContaBancaria &c = p.ContaBancaria;
    return QString::number(int(p.TipoInscricao)) + t(p.NumeroCPFCGC) + t(p.Nome) + t(p.EnderecoCedente)
        + t(p.RazaoSocial) + t(e.Rua) + t(e.Numero) + t(e.Complemento) + t(e.Bairro) + t(e.Cidade) + t(e.Estado)
        + t(e.CEP) + t(e.EMail) + t(c.Banco.Codigo()) + t(c.CodigoAgencia) + t(c.DigitoAgencia) + t(c.PostoAgencia)
        + t(c.NumeroConta) + t(c.DigitoConta) + t(c.BancoCorrespondente) + t(c.CodigoAgenciaCorrespondente)
        + t(c.DigitoAgenciaCorrespondente) + t(c.NumeroContaCorrespondente) + t(c.DigitoContaCorrespondente)
        + t(c.CIP) + t(c.NomeCliente) + t(c.TipoConta) + t(c.UsoBanco) + t(c.TipoContrato) + t(c.NumeroContrato)
        + t(c.DigitoContrato) + QString::number(c.ImprimirDigitoBoleto) + QString::number(c.NossoNumeroRegraPadrao)
        + t(c.BoletoResponsabilidade);
}

// Every member of the slip, those Assign leaves alone too.
QString descrever(const TslTitulo &x)
{
    QString r = QString::number(int(x.TipoOcorrencia)) + t(x.OcorrenciaOriginal) + t(x.MotivoRejeicaoComando)
        + t(x.LocalPagamento) + u"\nced "_s + pessoa(x.Cedente) + t(x.Cedente.CodigoConvenio)
        + t(x.Cedente.IdentificacaoEmpresa) + t(x.Cedente.CodigoEmpresaBanco) + t(x.Cedente.CodigoCedente)
        + t(x.Cedente.DigitoCodigoCedente) + t(x.Cedente.LinhaDigitavelRecibPagador)
        + QString::number(x.Cedente.Cedente7posicoes) + u"\nsac "_s + pessoa(x.Sacado) + u"\nava "_s
        + pessoa(x.SacadoAvalista) + u'\n' + t(x.SeuNumero) + t(x.NossoNumero) + t(x.NumeroDocumento) + t(x.Carteira)
        + QString::number(int(x.AceiteDocumento)) + QString::number(int(x.ImprimeComprovanteEntrega))
        + QString::number(int(x.ImprimeFichaRegistro)) + QString::number(int(x.EspecieDocumento)) + u'\n';
    for (const DataHora *h : {&x.DataProcessamento, &x.DataDocumento, &x.DataVencimento, &x.DataOcorrencia,
                              &x.DataCredito, &x.DataAbatimento, &x.DataDesconto, &x.DataMoraJuros, &x.DataProtesto,
                              &x.DataBaixa})
        r += d(*h) + u' ';
    for (const Currency *v : {&x.ValorDocumento, &x.ValorDespesaCobranca, &x.ValorAbatimento, &x.ValorDesconto,
                              &x.ValorMoraJuros, &x.ValorIOF, &x.ValorOutrasDespesas, &x.ValorOutrosCreditos,
                              &x.DescontoAbatimento, &x.ValorCobrado})
        r += QString::number(v->raw()) + u' ';
    r += u'\n' + QString::number(x.Instrucoes.size());
    for (const QString &i : x.Instrucoes)
        r += t(i);
    const TEmissaoQrCode &q = x.EmissaoQrCode;
    r += QString::number(int(x.EmissaoBoleto)) + t(x.Parcela) + QString::number(x.TipoIdentificadorBoleto)
        + QString::number(x.CobrancaRegistrada) + t(x.DataJuliana) + t(x.ChaveASBACE)
        + QString::number(x.GeraObsevacaoPadraoVariaveis) + QString::number(x.TipoImpressaoBoleto) + u"\npix "_s
        + QString::number(q.Gerar) + t(q.ChavePIX) + t(q.RecebedorNome) + t(q.ClientID) + t(q.TXID) + d(q.Vencimento)
        + QString::number(q.ValorOriginal) + t(x.QRCodePix.QrCode) + t(x.QRCodePix.IdTX) + u"\nobj "_s
        + QString::number(x.parent() != nullptr) + t(x.objectName());
    return r;
}

// Slips unlike each other and unlike a new slip in every way a field can be.
std::vector<std::unique_ptr<TslTitulo>> variados()
{
    std::vector<std::unique_ptr<TslTitulo>> v;
    const auto novo = [&v]() -> TslTitulo & { return *v.emplace_back(std::make_unique<TslTitulo>()); };
    novo();  // as made
    preencher(novo(), u"A"_s, 1);
    preencher(novo(), u"B"_s, 2);
    {
        // Empty where a new slip has null, null where it has a text, zeros
        // with a sign, a list holding a null line.
        TslTitulo &x = novo();
        x.NossoNumero = u""_s;
        x.Sacado.Endereco.Estado = u""_s;
        x.Cedente.ContaBancaria.NumeroConta = u""_s;
        x.LocalPagamento = QString();
        x.DataVencimento = DataHora::deDias(-0.0);
        x.ValorDocumento = Currency::fromRaw(-1);
        x.Instrucoes = QStringList{QString(), u""_s, u"fim"_s};
        x.Cedente.Cedente7posicoes = true;
        x.TipoIdentificadorBoleto = std::numeric_limits<int>::min();
    }
    {
        // Only what Assign leaves alone.
        TslTitulo &x = novo();
        x.DataJuliana = u"jul"_s;
        x.ChaveASBACE = u"asbace"_s;
        x.EmissaoQrCode.Gerar = 1;
        x.EmissaoQrCode.TXID = u"tx"_s;
        x.QRCodePix.QrCode = u"qr"_s;
        x.TipoImpressaoBoleto = 3;
        x.Cedente.IdentificacaoEmpresa = u"ident"_s;
        x.Sacado.ContaBancaria.CIP = u"cip"_s;
        x.setObjectName(u"nome"_s);
    }
    {
        TslTitulo &x = novo();
        preencher(x, u"A"_s, 1);
        x.Cedente.ContaBancaria.Banco.setCodigo(u"000"_s);
        x.Sacado.Nome = u"José \u00e7\U0001F600 da Silva"_s;
        x.SeuNumero = QString(3000, u'x');  // longer than a block of kept characters
    }
    return v;
}

TEST(TitulosGuardados, EachSlipIsMadeAsAddCopiesIt)
{
    const auto origens = variados();
    TslTituloList copiados, guardados;
    for (const auto &o : origens) {
        copiados.Add(*o);
        guardados.AddGuardado(*o);
    }
    ASSERT_EQ(guardados.Count(), int(origens.size()));
    // Made from the last one back, so that no slip is made right after the one kept before it.
    for (int i = guardados.Count() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(descrever(guardados[i]), descrever(copiados[i]));
    }
}

TEST(TitulosGuardados, FieldsThatRepeatChangeAndGoBackToNothing)
{
    // A run of slips as a return gives them, each field now the same as in the
    // slip before, now another, now back to a new slip's value.
    std::mt19937 sorteio(53);
    const QString nomes[] = {QString(), u""_s, u"FRIGORIFICO"_s, u"OUTRO"_s};
    TslTitulo trabalho;
    TslTituloList copiados, guardados;
    for (int n = 0; n < 400; ++n) {
        const auto um = [&](int quantos) { return int(sorteio() % unsigned(quantos)); };
        if (um(3) == 0)
            trabalho.Cedente.Nome = nomes[um(4)];
        if (um(3) == 0)
            trabalho.Sacado.Nome = nomes[um(4)] + (um(2) ? QString::number(n) : QString());
        if (um(4) == 0)
            trabalho.LocalPagamento = nomes[um(4)];
        if (um(2) == 0)
            trabalho.NossoNumero = QString::number(um(5));
        if (um(3) == 0)
            trabalho.Cedente.ContaBancaria.Banco.setCodigo(um(2) ? u"341"_s : QString());
        if (um(3) == 0)
            trabalho.Sacado.Endereco.CEP = nomes[um(4)];
        if (um(2) == 0)
            trabalho.ValorDocumento = Currency::fromRaw(um(3));
        if (um(3) == 0)
            trabalho.DataCredito = um(2) ? DataHora() : DataHora::deDias(45000 + um(3));
        if (um(4) == 0)
            trabalho.TipoOcorrencia = um(2) ? TTipoOcorrencia::toRemessaRegistrar : TTipoOcorrencia::toRetornoLiquidado;
        if (um(5) == 0)
            trabalho.Instrucoes = um(2) ? QStringList() : QStringList{nomes[um(4)]};
        copiados.Add(trabalho);
        guardados.AddGuardado(trabalho);
    }
    std::vector<int> ordem(size_t(guardados.Count()));
    std::iota(ordem.begin(), ordem.end(), 0);
    std::shuffle(ordem.begin(), ordem.end(), sorteio);
    for (int i : ordem) {
        SCOPED_TRACE(i);
        ASSERT_EQ(descrever(guardados[i]), descrever(copiados[i]));
    }
}

TEST(TitulosGuardados, ASlipIsMadeOnceAndTheListWorksOnItAsOnAnyOther)
{
    TslTitulo origem;
    preencher(origem, u"A"_s, 1);
    TslTituloList lista;
    EXPECT_EQ(lista.AddGuardado(origem), 0);
    EXPECT_EQ(lista.AddGuardado(origem), 1);
    EXPECT_EQ(lista.AddGuardado(origem), 2);
    EXPECT_EQ(lista.IndexOf(&origem), -1);

    // The same object each time it is asked for; a change stays, and leaves
    // the others and the caller's slip alone.
    TslTitulo *primeiro = &lista[0];
    EXPECT_EQ(&lista.GetItem(0), primeiro);
    primeiro->NossoNumero = u"mudou"_s;
    EXPECT_EQ(lista[0].NossoNumero, u"mudou"_s);
    EXPECT_EQ(lista[1].NossoNumero, u"nossoA"_s);
    EXPECT_EQ(origem.NossoNumero, u"nossoA"_s);
    EXPECT_EQ(lista.IndexOf(primeiro), 0);
    // A text kept once is one text for every slip made from it.
    EXPECT_EQ(lista[1].Cedente.Nome.constData(), lista[2].Cedente.Nome.constData());

    // Put in front of slips not yet made, found, replaced and removed.
    auto especial = std::make_unique<TituloEspecial>();
    TslTitulo *p = especial.get();
    lista.Insert(1, std::move(especial));
    EXPECT_EQ(lista.FindInstanceOf<TituloEspecial>(true), 1);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(true, 1), 2);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(false, 1), 1);
    EXPECT_EQ(lista.FindInstanceOf<QObject>(false, 2), 2);
    EXPECT_EQ(lista.FindInstanceOf<TituloEspecial>(false, 2), -1);
    EXPECT_EQ(lista.IndexOf(p), 1);
    auto outro = std::make_unique<TslTitulo>();
    TslTitulo *q = outro.get();
    lista.SetItem(3, std::move(outro));  // a slip kept and never made
    EXPECT_EQ(lista.IndexOf(q), 3);
    EXPECT_EQ(lista[3].NossoNumero, QString());
    EXPECT_EQ(lista.Remove(p), 1);
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista[1].NossoNumero, u"nossoA"_s);
    EXPECT_EQ(lista.IndexOf(&lista[1]), 1);
    EXPECT_THROW(lista.GetItem(3), ErroCobranca);

    // Emptied, the list keeps slips anew.
    lista.Clear();
    EXPECT_TRUE(lista.isEmpty());
    TslTitulo outroTitulo;
    outroTitulo.NossoNumero = u"depois"_s;
    EXPECT_EQ(lista.AddGuardado(outroTitulo), 0);
    EXPECT_EQ(descrever(lista[0]).contains(u"[depois]"_s), true);
    EXPECT_EQ(lista[0].Cedente.Nome, QString());
}

} // namespace
