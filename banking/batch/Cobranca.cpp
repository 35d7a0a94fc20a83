/*
 * Writes a batch of slips to a remittance file, reads a return file back into slips and renders a
 * batch as plain text. Both file directions first find the bank class, from the first slip when
 * writing and from the header line when reading. A dynamic_cast to cnab::ArquivosEmFluxo then
 * picks the route: such a class works line by line or slip by slip, while another goes through a
 * complete list of lines. NomeArquivo must be set before any file work. Reading sets LayoutArquivo
 * and TipoMovimento, writing may change TipoMovimento, and the report prints both as they stand at
 * that moment.
 */
#include "banking/batch/Cobranca.h"

#include "banking/BankRegistry.h"
#include "banking/Formatacao.h"
#include "banking/batch/ArquivoTexto.h"
#include "banking/cnab/LinhasRetorno.h"
#include "banking/cnab/BancosCnab.h"
#include "banking/cnab/Campos.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace kolva::banking {

namespace {

// The checks before any remittance is written; the bank class of the first slip.
const TslClasseBanco &bancoDaRemessa(TslCobranca &c, const TslTitulo *primeiro)
{
    // This test comes before the slip is dereferenced and before the movement type is touched, so
    // an empty batch fails with its properties unchanged.
    if (!primeiro)
        throw ErroCobranca(
            QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    // Both remittance kinds are kept, so a test batch stays a test; any other value becomes
    // tmRemessa. The change is made on the caller's batch and outlasts the call: one that has just
    // read a return goes from tmRetorno to tmRemessa.
    if (c.TipoMovimento != TTipoMovimento::tmRemessa && c.TipoMovimento != TTipoMovimento::tmRemessaTeste)
        c.TipoMovimento = TTipoMovimento::tmRemessa;
    // The first slip's issuer account alone decides the bank for the whole file; the bank codes of
    // later slips are not compared here.
    const QString codigo = codigoBanco3(primeiro->Cedente.ContaBancaria.Banco.Codigo());
    return cnab::registroDaCobranca().exigir(codigo, OperacaoBanco::GerarRemessa, mensagens::Remessa);
}

} // namespace

// The checks run on `primeiro` before `percorrer` is called, so a refused batch never starts the
// walk. In the stepwise route `primeiro` must still be valid when the header is written, which
// happens inside the file writing.
bool TslCobranca::GerarRemessa(const TslTitulo *primeiro, const PercorrerTitulos &percorrer)
{
    const TslClasseBanco &banco = bancoDaRemessa(*this, primeiro);
    const auto *fluxo = dynamic_cast<const cnab::ArquivosEmFluxo *>(&banco);
    if (!fluxo) {
        // Slips already in the list would otherwise be written together with those that
        // `percorrer` delivers.
        Titulos.Clear();
        // The guard also runs when `percorrer` or the writing raises, so the borrowed slips never
        // stay behind in the batch. On the normal path it runs after the result of GerarRemessa is
        // known.
        const auto esvaziar = qScopeGuard([this] { Titulos.Clear(); });
        // Inserting at Count() appends, which keeps the order of the walk and so the order of the
        // slips in the file.
        percorrer([this](std::unique_ptr<TslTitulo> t) { Titulos.Insert(Titulos.Count(), std::move(t)); });
        // The overload without arguments repeats the checks on the filled list, so a walk that
        // delivers no slip ends in the empty-batch message even though `primeiro` was given.
        return GerarRemessa();
    }
    // A null layout is the bank class's way of declining: the result is false and an earlier file
    // of that name stays.
    const std::unique_ptr<cnab::RemessaPorTitulo> layout = fluxo->LayoutRemessa(*this);
    if (!layout)  // the file is still opened, as GerarRemessa does, so a bad path gives the same message
        return gravarLinhasAnsi(NomeArquivo, [](const LinhaRemessa &) { return false; });
    // Lines reach the file in the order they are produced, so header, slips and trailers must be
    // called in this sequence. An exception from any of these steps passes through
    // gravarLinhasAnsi, which then leaves no partial file.
    return gravarLinhasAnsi(NomeArquivo, [&](const LinhaRemessa &linha) {
        layout->cabecalho(*this, *primeiro, linha);
        int quantidade = 0;
        // Each slip is destroyed when its callback returns, so the layout must take what it needs
        // from it during this call. The index starts at zero and the counter ends as the total:
        // three slips get 0, 1 and 2, and the trailers get 3.
        percorrer([&](std::unique_ptr<TslTitulo> t) { layout->titulo(*t, quantidade++, linha); });
        layout->trailers(quantidade, linha);
        return true;
    });
}

bool TslCobranca::GerarRemessa()
{
    // The first element is addressed only when the list has one; an empty list passes null, which
    // bancoDaRemessa turns into the error message.
    const TslClasseBanco &banco = bancoDaRemessa(*this, Titulos.isEmpty() ? nullptr : &Titulos[0]);
    // The CNAB layouts hand each line over as it is built, straight into the file.
    if (const auto *fluxo = dynamic_cast<const cnab::ArquivosEmFluxo *>(&banco))
        return gravarLinhasAnsi(NomeArquivo,
                                [&](const LinhaRemessa &linha) { return fluxo->GerarRemessaEmFluxo(*this, linha); });
    // For the other bank classes the lines are collected first and the file is opened only after a
    // true answer, so a refusal never touches the disk.
    QStringList remessa;
    const bool gerou = banco.GerarRemessa(*this, remessa);
    if (gerou)
        gravarLinhasAnsi(NomeArquivo, remessa);
    return gerou;
}

// Changes nothing in the batch, so a caller can load the lines first and pass them to the
// LerRetorno overload that takes them.
cnab::LinhasRetorno TslCobranca::CarregarRetorno() const
{
    // A name that exists but is no regular file (a folder, a FIFO, a
    // device) is refused by the reading, saying what it is.
    if (!QFileInfo::exists(NomeArquivo))
        throw ErroCobranca(QStringLiteral("O arquivo %1 não foi localizado").arg(NomeArquivo));
    return cnab::LinhasRetorno::carregar(NomeArquivo);
}

// Recognises the layout by the length of the first line and checks that the line belongs to a
// return before trusting its bank code. The fewer-than-three-lines exit leaves the layout and
// movement as they were. A refused header raises with LayoutArquivo already set but TipoMovimento
// still unchanged.
const TslClasseBanco *TslCobranca::bancoDoRetorno(const cnab::LinhasRetorno &retorno)
{
    if (retorno.size() < 3)
        return nullptr;
    const QString primeira = retorno[0];
    QString codigo;
    switch (primeira.size()) {
    case 240:
        LayoutArquivo = TLayoutArquivo::laCNAB240;
        // Indexes count from zero, so this is column 143 of the header, which must hold 2 for a
        // return; a remittance file of the same length is turned away here.
        if (primeira.at(142) != QLatin1Char('2'))
            throw ErroCobranca(NomeArquivo
                               + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
        // In this layout the bank code is the first three columns.
        codigo = primeira.left(3);
        break;
    case 400:
        LayoutArquivo = TLayoutArquivo::laCNAB400;
        // The fixed opening text tells a return from a remittance, since both have lines of 400
        // characters.
        if (!primeira.startsWith(u"02RETORNO01COBRANCA"))
            throw ErroCobranca(NomeArquivo
                               + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
        // Here the bank code stands in columns 77 to 79.
        codigo = primeira.mid(76, 3);
        break;
    default:
        LayoutArquivo = TLayoutArquivo::laOutro;
        // A wrong length can come from the file's encoding rather than its layout, so that case is
        // tested for both record sizes first and gets a message stating the length found. The
        // general refusal below covers the rest.
        if (cnab::emUtf8(primeira, 400) || cnab::emUtf8(primeira, 240))
            throw ErroCobranca(QStringLiteral("Linha 1: registro com %1 caracteres. ").arg(primeira.size())
                               + cnab::textoNaoEhCodificacaoDoBanco());
        throw ErroCobranca(NomeArquivo
                           + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"));
    }
    TipoMovimento = TTipoMovimento::tmRetorno;
    return &cnab::registroDaCobranca().exigir(codigo, OperacaoBanco::LerRetorno, mensagens::Retorno);
}

bool TslCobranca::LerRetorno()
{
    // The list is emptied before the file is opened, so the earlier slips are gone even when
    // loading fails or the file is too short.
    Titulos.Clear();
    const cnab::LinhasRetorno retorno = CarregarRetorno();
    const TslClasseBanco *banco = bancoDoRetorno(retorno);
    if (!banco)
        return false;
    if (const auto *fluxo = dynamic_cast<const cnab::ArquivosEmFluxo *>(banco))
        fluxo->LerRetornoEmFluxo(*this, retorno, cnab::paraTitulos(*this));
    else
        banco->LerRetorno(*this, retorno.lista());
    return true;
}

// The file is not opened here, but NomeArquivo still appears in the messages that refuse a header,
// so it should name the source of `Retorno`.
bool TslCobranca::LerRetorno(const cnab::LinhasRetorno &Retorno, const AoTituloLido &aoTitulo)
{
    Titulos.Clear();
    const TslClasseBanco *banco = bancoDoRetorno(Retorno);
    if (!banco)
        return false;
    if (const auto *fluxo = dynamic_cast<const cnab::ArquivosEmFluxo *>(banco)) {
        fluxo->LerRetornoEmFluxo(*this, Retorno, aoTitulo);
    } else {
        // A class without the reading in steps fills the list: hand its slips over.
        banco->LerRetorno(*this, Retorno.lista());
        // These slips still belong to Titulos, which is emptied right after the loop, so the
        // callback must copy whatever it wants to keep.
        for (int i = 0; i < Titulos.Count(); ++i)
            aoTitulo(Titulos[i]);
        Titulos.Clear();
    }
    return true;
}

namespace {

using kolva::rtl::Currency;

// Prints the date part only. Callers test definida() first, so an unset date gets no line.
QString dataCurta(const DataHora &d)
{
    return kolva::rtl::DateToStr(d.data());
}

// Groups thousands and always shows two decimals, so zero still prints a digit before the decimal
// mark.
QString quantia(const Currency &c)
{
    return kolva::rtl::FormatFloat(QStringLiteral("#,##0.00"), c);
}

// Fields padded with blanks count as empty, which keeps their labels out of the report.
bool preenchido(const QString &s)
{
    return !s.trimmed().isEmpty();
}

// The default branch catches every occurrence without a text of its own. An enumerator added later
// falls into it without a compiler warning, so its case has to be added by hand.
QString textoOcorrencia(TTipoOcorrencia o)
{
    using enum TTipoOcorrencia;
    switch (o) {
    case toRemessaRegistrar: return QStringLiteral("Registrar o título no banco");
    case toRemessaBaixar: return QStringLiteral("Baixar o título no banco");
    case toRemessaDebitarEmConta: return QStringLiteral("Debitar em conta");
    case toRemessaConcederAbatimento: return QStringLiteral("Conceder abatimento");
    case toRemessaCancelarAbatimento: return QStringLiteral("Cancelar abatimento");
    case toRemessaConcederDesconto: return QStringLiteral("Conceder desconto");
    case toRemessaCancelarDesconto: return QStringLiteral("Cancelar desconto");
    case toRemessaAlterarVencimento: return QStringLiteral("Alterar vencimento");
    case toRemessaProtestar: return QStringLiteral("Protestar o título");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("Cancelar instrução de protesto");
    case toRemessaDispensarJuros: return QStringLiteral("Dispensar juros");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("Alterar nome e endereço do sacado");
    case toRemessaOutrasOcorrencias: return QStringLiteral("Outras ocorrências de remessa");
    case toRetornoRegistroConfirmado: return QStringLiteral("Registro do título foi confirmado");
    case toRetornoRegistroRecusado: return QStringLiteral("Registro do título foi recusado");
    case toRetornoComandoRecusado: return QStringLiteral("Comando recusado");
    case toRetornoLiquidado: return QStringLiteral("O título foi liquidado");
    case toRetornoBaixado: return QStringLiteral("O título foi baixado");
    case toRetornoRecebimentoInstrucaoBaixar: return QStringLiteral("Recebimento de instrução para baixar título");
    case toRetornoBaixaOuLiquidacaoEstornada: return QStringLiteral("Baixa / liquidação estornada");
    case toRetornoTituloEmSer: return QStringLiteral("Título em ser");
    case toRetornoRecebimentoInstrucaoConcederAbatimento:
        return QStringLiteral("Recebimento de instrução para conceder abatimento");
    case toRetornoAbatimentoConcedido: return QStringLiteral("Abatimento concedido");
    case toRetornoRecebimentoInstrucaoCancelarAbatimento:
        return QStringLiteral("Recebimento de instrução para cancelar abatimento");
    case toRetornoAbatimentoCancelado: return QStringLiteral("Abatimento cancelado");
    case toRetornoRecebimentoInstrucaoConcederDesconto:
        return QStringLiteral("Recebimento de instrução para conceder desconto");
    case toRetornoDescontoConcedido: return QStringLiteral("Desconto concedido");
    case toRetornoRecebimentoInstrucaoCancelarDesconto:
        return QStringLiteral("Recebimento de instrução para cancelar desconto");
    case toRetornoDescontoCancelado: return QStringLiteral("Desconto cancelado");
    case toRetornoRecebimentoInstrucaoAlterarDados: return QStringLiteral("Recebimento de instrução para alterar dados");
    case toRetornoDadosAlterados: return QStringLiteral("Dados alterados");
    case toRetornoRecebimentoInstrucaoAlterarVencimento:
        return QStringLiteral("Recebimento de instrução para alterar vencimento");
    case toRetornoVencimentoAlterado: return QStringLiteral("Vencimento alterado");
    case toRetornoRecebimentoInstrucaoProtestar: return QStringLiteral("Recebimento de instrução para protestar título");
    case toRetornoProtestado: return QStringLiteral("Título protestado");
    case toRetornoRecebimentoInstrucaoSustarProtesto:
        return QStringLiteral("Recebimento de instrução para sustar protesto");
    case toRetornoProtestoSustado: return QStringLiteral("Protesto sustado");
    case toRetornoDebitoEmConta: return QStringLiteral("Debitado em conta");
    case toRetornoRecebimentoInstrucaoAlterarNomeSacado:
        return QStringLiteral("Recebimento de instrução para alterar nome do sacado");
    case toRetornoNomeSacadoAlterado: return QStringLiteral("Nome do sacado alterado");
    case toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
        return QStringLiteral("Recebimento instrução para alterar endereço do sacado");
    case toRetornoEnderecoSacadoAlterado: return QStringLiteral("Endereço do sacado alterado");
    case toRetornoEncaminhadoACartorio: return QStringLiteral("Título encaminhado para cartório");
    case toRetornoRetiradoDeCartorio: return QStringLiteral("Título retirado do cartório");
    case toRetornoRecebimentoInstrucaoDispensarJuros:
        return QStringLiteral("Recebimento de instrucão para dispensar juros");
    case toRetornoJurosDispensados: return QStringLiteral("Juros dispensados");
    case toRetornoManutencaoTituloVencido: return QStringLiteral("Manutenção de título vencido");
    case toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
        return QStringLiteral("Recebimento de instrução para alterar tipo de cobrança");
    case toRetornoTipoCobrancaAlterado: return QStringLiteral("Tipo de cobrança alterado");
    case toRetornoDespesasProtesto: return QStringLiteral("Despesas com protesto");
    case toRetornoDespesasSustacaoProtesto: return QStringLiteral("Despesas com sustação de protesto");
    case toRetornoProtestoOuSustacaoEstornado: return QStringLiteral("Protesto ou sustação estornado");
    case toRetornoDebitoTarifas: return QStringLiteral("Débito de tarifas");
    case toRetornoOutrasOcorrencias: return QStringLiteral("Outra ocorrência de retorno");
    default: return QStringLiteral("Outra ocorrência não identificada");
    }
}

// Serves issuer and payer alike, appending up to three lines: name with registration number,
// address, and bank account. The leading blank in each label sets them under the CEDENTE or SACADO
// heading.
void linhasPessoa(const TslPessoa &p, QStringList &r)
{
    switch (p.TipoInscricao) {
    case TTipoInscricao::tiPessoaFisica:
        // The backslashes make the dots and the dash literal, so only digits are expected in the
        // field: 12345678901 prints as 123.456.789-01.
        r.append(QStringLiteral(" Nome / CPF      : ") + p.Nome + QStringLiteral(" / ")
                 + FormatarComMascara(QStringLiteral("!000\\.000\\.000\\-00;0; "), p.NumeroCPFCGC));
        break;
    case TTipoInscricao::tiPessoaJuridica:
        r.append(QStringLiteral(" Nome / CNPJ     : ") + p.Nome + QStringLiteral(" / ")
                 + FormatarComMascara(QStringLiteral("!##\\.###\\.###\\/####\\-##;0; "), p.NumeroCPFCGC));
        break;
    case TTipoInscricao::tiOutro:
        r.append(QStringLiteral(" Nome / Inscrição: ") + p.Nome + QStringLiteral(" / ") + p.NumeroCPFCGC);
        break;
    }
    const TslEndereco &e = p.Endereco;
    const QString cep = e.CEP;
    const QString uf = e.Estado;
    // One filled field is enough to print the whole line; the separators of the empty ones stay in
    // it.
    if (preenchido(e.Rua + e.Numero + e.Complemento + e.Bairro + e.Cidade + uf + cep))
        r.append(QStringLiteral(" Endereço        : ") + e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ')
                 + e.Complemento + QStringLiteral(" - ") + e.Bairro + QStringLiteral(" - ") + e.Cidade
                 + QStringLiteral(" - ") + uf + QStringLiteral(" - ")
                 + FormatarComMascara(QStringLiteral("#####\\-##;0; "), cep));
    const TslContaBancaria &c = p.ContaBancaria;
    // The bank code alone decides whether the account line appears, so a payer without one simply
    // has no such line.
    if (preenchido(c.Banco.Codigo()))
        r.append(QStringLiteral(" Banco/Ag./Conta : ") + c.Banco.Codigo() + QLatin1Char('-') + c.Banco.Digito()
                 + QStringLiteral(" - ") + c.Banco.Nome() + QStringLiteral(" / ") + c.CodigoAgencia.trimmed()
                 + QStringLiteral(" / ") + c.NumeroConta.trimmed() + QLatin1Char('-') + c.DigitoConta.trimmed());
}

// Occurrence type and document value are always printed; most other lines depend on their field
// being filled. Lines are appended to `r`, whose earlier content is kept.
void linhasTitulo(const TslTitulo &t, QStringList &r)
{
    // Amounts are compared with > against this, so zero and negative values get no line, though
    // they still enter the credit sum below.
    const Currency zero;
    r.append(QString());
    r.append(QStringLiteral("Tipo ocorrência  : ") + textoOcorrencia(t.TipoOcorrencia));
    if (preenchido(t.MotivoRejeicaoComando))
        r.append(QStringLiteral("Motivo rejeição  : ") + t.MotivoRejeicaoComando);
    if (preenchido(t.SeuNumero))
        r.append(QStringLiteral("Seu número       : ") + t.SeuNumero);
    if (preenchido(t.NossoNumero)) {
        QString linha = QStringLiteral("Nosso número     : ") + t.NossoNumero;
        // The check digit is computed only when the issuer's account asks for it with the value 1;
        // otherwise the number is printed as stored.
        if (t.Cedente.ContaBancaria.ImprimirDigitoBoleto == 1)
            linha += QLatin1Char('-') + t.CalcularDigitoNossoNumero();
        r.append(linha);
    }
    if (preenchido(t.Carteira))
        r.append(QStringLiteral("Carteira         : ") + t.Carteira);
    if (preenchido(t.NumeroDocumento))
        r.append(QStringLiteral("Número documento : ") + t.NumeroDocumento);
    if (t.DataDocumento.definida())
        r.append(QStringLiteral("Data documento   : ") + dataCurta(t.DataDocumento));
    if (t.DataVencimento.definida())
        r.append(QStringLiteral("Data vencimento  : ") + dataCurta(t.DataVencimento));
    if (t.DataOcorrencia.definida())
        r.append(QStringLiteral("Data ocorrência  : ") + dataCurta(t.DataOcorrencia));
    if (t.DataCredito.definida())
        r.append(QStringLiteral("Data crédito     : ") + dataCurta(t.DataCredito));
    r.append(QStringLiteral("Valor documento  : ") + quantia(t.ValorDocumento));
    if (t.ValorDespesaCobranca > zero)
        r.append(QStringLiteral("Despesa cobrança : ") + quantia(t.ValorDespesaCobranca));
    // Date and amount of the rebate are tested separately, so either can appear alone, unlike the
    // discount and interest below.
    if (t.DataAbatimento.definida())
        r.append(QStringLiteral("Abatimento até   : ") + dataCurta(t.DataAbatimento));
    if (t.ValorAbatimento > zero)
        r.append(QStringLiteral("Valor abatimento : ") + quantia(t.ValorAbatimento));
    // The amount governs both lines: a date without an amount prints nothing. With a date the
    // value is labelled as daily, without one as a single sum.
    if (t.ValorDesconto > zero) {
        if (t.DataDesconto.definida()) {
            r.append(QStringLiteral("Desconto até     : ") + dataCurta(t.DataDesconto));
            r.append(QStringLiteral("Vr. desconto/dia : ") + quantia(t.ValorDesconto));
        } else {
            r.append(QStringLiteral("Valor desconto   : ") + quantia(t.ValorDesconto));
        }
    }
    if (t.ValorMoraJuros > zero) {
        if (t.DataMoraJuros.definida()) {
            r.append(QStringLiteral("Juros a partir de: ") + dataCurta(t.DataMoraJuros));
            r.append(QStringLiteral("Valor juros/dia  : ") + quantia(t.ValorMoraJuros));
        } else {
            r.append(QStringLiteral("Valor mora/juros : ") + quantia(t.ValorMoraJuros));
        }
    }
    if (t.ValorOutrosCreditos > zero)
        r.append(QStringLiteral("Outros acréscimos: ") + quantia(t.ValorOutrosCreditos));
    if (t.ValorIOF > zero)
        r.append(QStringLiteral("Valor IOF        : ") + quantia(t.ValorIOF));
    // Shown only once a credit date exists, and worked out here rather than read from the slip. A
    // document of 100.00 with 2.50 of charges, 5.00 of discount and 1.00 of interest gives 93.50.
    // ValorOutrasDespesas is deducted too, although no line of its own shows it.
    if (t.DataCredito.definida())
        r.append(QStringLiteral("Valor do crédito : ")
                 + quantia(t.ValorDocumento - t.ValorDespesaCobranca - t.ValorAbatimento - t.ValorDesconto
                           + t.ValorMoraJuros + t.ValorOutrosCreditos - t.ValorOutrasDespesas));
    if (t.DataProtesto.definida())
        r.append(QStringLiteral("Protestar em     : ") + dataCurta(t.DataProtesto));
    if (t.DataBaixa.definida())
        r.append(QStringLiteral("Baixar em        : ") + dataCurta(t.DataBaixa));

    r.append(QStringLiteral("CEDENTE"));
    linhasPessoa(t.Cedente, r);
    // Code and digit are tested together, so either one brings up the line; a code 1234 with a
    // blank digit prints as 1234 followed by the dash.
    if (preenchido(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente))
        r.append(QStringLiteral(" Código cedente  : ") + t.Cedente.CodigoCedente.trimmed() + QLatin1Char('-')
                 + t.Cedente.DigitoCodigoCedente.trimmed());
    r.append(QStringLiteral("SACADO"));
    linhasPessoa(t.Sacado, r);

    // All instructions become a single entry that keeps its final line break, so the size of `r`
    // is not the number of printed lines. Line breaks count as blank for preenchido, so a list of
    // empty instructions prints no heading.
    QString instrucoes;
    for (const QString &linha : t.Instrucoes)
        instrucoes += linha + QLatin1Char('\n');
    if (preenchido(instrucoes)) {
        r.append(QStringLiteral("<INSTRUÇÕES>     :"));
        r.append(instrucoes);
    }
    r.append(QString());
    r.append(QString(80, QLatin1Char('-')));
}

} // namespace

void TslCobranca::RelatorioCabecalho(QStringList &r) const
{
    r.append(QString(80, QLatin1Char('=')));
    r.append(QString());
    r.append(QStringLiteral("Nome do arquivo  : ") + NomeArquivo);
    r.append(QStringLiteral("Número do arquivo: ") + QString::number(NumeroArquivo));
    r.append(QStringLiteral("Data do arquivo  : ") + kolva::rtl::FormatDateTime(QStringLiteral("c"), DataArquivo.dataHora()));
    // Neither switch has a default, so a value outside the enumerators adds no line instead of a
    // wrong one.
    switch (LayoutArquivo) {
    case TLayoutArquivo::laCNAB240: r.append(QStringLiteral("Layout do arquivo: CNAB240")); break;
    case TLayoutArquivo::laCNAB400: r.append(QStringLiteral("Layout do arquivo: CNAB400")); break;
    case TLayoutArquivo::laOutro: r.append(QStringLiteral("Layout do arquivo: Outro")); break;
    }
    switch (TipoMovimento) {
    case TTipoMovimento::tmRemessa: r.append(QStringLiteral("Tipo de movimento: Remessa")); break;
    case TTipoMovimento::tmRetorno: r.append(QStringLiteral("Tipo de movimento: Retorno")); break;
    case TTipoMovimento::tmRemessaTeste: r.append(QStringLiteral("Tipo de movimento: Remessa - Teste")); break;
    case TTipoMovimento::tmRetornoTeste: r.append(QStringLiteral("Tipo de movimento: Retorno - Teste")); break;
    case TTipoMovimento::tmOutro: r.append(QStringLiteral("Tipo de movimento: Outro")); break;
    }
    r.append(QString());
    r.append(QString(80, QLatin1Char('=')));
}

// Static, so a caller that receives slips through `aoTitulo` can print each one without keeping it
// in a batch.
void TslCobranca::RelatorioTitulo(const TslTitulo &t, QStringList &r)
{
    linhasTitulo(t, r);
}

// Uses the same steps as the piecewise calls, so both ways give identical lines. After the
// LerRetorno that hands slips to a callback, Titulos is empty and only the header comes out.
QStringList TslCobranca::GerarRelatorio() const
{
    QStringList r;
    RelatorioCabecalho(r);
    for (int i = 0; i < Titulos.Count(); ++i)
        linhasTitulo(Titulos[i], r);
    return r;
}

} // namespace kolva::banking
