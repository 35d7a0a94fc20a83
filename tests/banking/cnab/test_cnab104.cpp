// CNAB240 and CNAB400 remittance and return of bank 104.
#include "tests/banking/cnab/FixturesCnab.h"

#include "banking/cnab/Cnab.h"

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;
namespace cnab = kolva::banking::cnab;

namespace {

// The name has 25 characters, so five blanks fill the 30 columns it takes in both layouts.
const QString kNome30 = QStringLiteral("FRIGORIFICO SAO JOAO LTDA") + QString(5, QLatin1Char(' '));

// A batch with one bank 104 slip, ready to be written in the layout given. Tests change the slip
// or the batch first and then call gerar; those that go through a table build a new one on each
// pass, so no change leaks into the next case.
struct Lote104 {
    TslCobranca cobranca;
    explicit Lote104(TLayoutArquivo layout)
    {
        cobranca.LayoutArquivo = layout;
        // The number and the date with its time show up in the headers, as 000007, 16012024 and
        // 102030 in the 240-column file header.
        cobranca.NumeroArquivo = 7;
        cobranca.DataArquivo = QDateTime(QDate(2024, 1, 16), QTime(10, 20, 30));
        cobranca.TipoMovimento = TTipoMovimento::tmRemessa;
        TslTitulo t;
        titulo104(t);
        cobranca.Titulos.Add(t);
    }
    // A reference into the batch, so what a test changes here is what the next gerar writes.
    TslTitulo &titulo() { return cobranca.Titulos[0]; }
    QStringList gerar()
    {
        QStringList linhas;
        // A false return is recorded as a failure but does not stop the test. Refusals arrive as
        // exceptions, so the refusal tests call the writer directly and catch them.
        EXPECT_TRUE(cnab::gerarRemessa104(cobranca, linhas));
        return linhas;
    }
};

// The column ranges beside the pieces are 1-based and inclusive, and the pieces have to add up to
// 240. Numbers are filled with zeros on the left and texts with blanks on the right: agency 1234
// becomes 01234 and account 123456 takes twelve digits. Columns 192 to 211 are blank only because
// this is no test remittance.
QString esperadoHeaderArquivo240()
{
    return QStringLiteral("104") + QStringLiteral("0000") + QStringLiteral("0") + brancos(9)   // 1-17
           + QStringLiteral("2") + QStringLiteral("12345678000199")                          // 18-32
           + QStringLiteral("0000000000654321") + brancos(4)                                 // 33-52
           + QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000123456")  // 53-70
           + QStringLiteral("0") + QStringLiteral("7")                                       // 71-72
           + kNome30 + QStringLiteral("CAIXA ECONOMICA FEDERAL") + brancos(7)                // 73-132
           + brancos(10) + QStringLiteral("1")                                               // 133-143
           + QStringLiteral("16012024") + QStringLiteral("102030") + QStringLiteral("000007")  // 144-163
           + QStringLiteral("030") + zeros(5) + brancos(20) + brancos(20) + brancos(29);     // 164-240
}

// The issuer's inscription takes 15 digits here against 14 in the file header, so the fields after
// it sit one column further right than there. The file number comes again at column 184, this time
// in eight digits, followed by the file date.
QString esperadoHeaderLote240()
{
    return QStringLiteral("104") + QStringLiteral("0001") + QStringLiteral("1") + QStringLiteral("R")  // 1-9
           + QStringLiteral("01") + QStringLiteral("00") + QStringLiteral("020") + brancos(1)        // 10-17
           + QStringLiteral("2") + QStringLiteral("012345678000199")                                // 18-33
           + QStringLiteral("0000000000654321") + brancos(4)                                        // 34-53
           + QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000123456")         // 54-71
           + QStringLiteral("0") + QStringLiteral("7") + kNome30                                    // 72-103
           + brancos(80) + QStringLiteral("00000007") + QStringLiteral("16012024") + brancos(41);   // 104-240
}

// The slip has no interest, discount, protest or write-off, so this is the record with those
// fields at rest: 4 with zeros for interest, 0 with zeros for discount, 3 and 00 for protest, 2
// and 000 for write-off. SeuNumero 4455 is written twice, with zeros on the left at 63 and with
// blanks on the right at 196. The amount 1500.00 goes out in cents as 000000000150000.
QString esperadoP()
{
    return QStringLiteral("104") + QStringLiteral("0001") + QStringLiteral("3") + QStringLiteral("00001")  // 1-13
           + QStringLiteral("P") + brancos(1) + QStringLiteral("01")                                     // 14-17
           + QStringLiteral("01234") + QStringLiteral("5") + QStringLiteral("000000123456")              // 18-35
           + QStringLiteral("0") + QStringLiteral("7") + brancos(9)                                      // 36-46
           + QStringLiteral("01234567891") + QStringLiteral("111") + QStringLiteral("22")                // 47-62
           + QStringLiteral("00000004455") + brancos(4)                                                  // 63-77
           + QStringLiteral("15012024") + QStringLiteral("000000000150000")                              // 78-100
           + zeros(5) + brancos(1) + QStringLiteral("02") + QStringLiteral("N")                          // 101-109
           + QStringLiteral("02012024")                                                                  // 110-117
           + QStringLiteral("4") + zeros(8) + zeros(15)                                                  // 118-141
           + QStringLiteral("0") + zeros(8) + zeros(15)                                                  // 142-165
           + zeros(15) + zeros(15)                                                                       // 166-195
           + QStringLiteral("4455") + brancos(21)                                                        // 196-220
           + QStringLiteral("3") + QStringLiteral("00") + QStringLiteral("2") + QStringLiteral("000")    // 221-227
           + QStringLiteral("09") + brancos(11);                                                         // 228-240
}

// Second record of the slip: it takes the next sequence number, 00002, and repeats the movement
// code of its P record. Street, number and complement are joined with single blanks into one field
// of 40 columns, and accents are dropped as in the issuer's name.
QString esperadoQ()
{
    return QStringLiteral("104") + QStringLiteral("0001") + QStringLiteral("3") + QStringLiteral("00002")  // 1-13
           + QStringLiteral("Q") + brancos(1) + QStringLiteral("01")                                     // 14-17
           + QStringLiteral("1") + QStringLiteral("000012345678901")                                     // 18-33
           + QStringLiteral("JOSE DA SILVA") + brancos(27)                                               // 34-73
           + QStringLiteral("RUA DAS FLORES 100 APTO 2") + brancos(15)                                   // 74-113
           + QStringLiteral("CENTRO") + brancos(9) + QStringLiteral("01310100")                          // 114-136
           + QStringLiteral("SAO PAULO") + brancos(6) + QStringLiteral("SP")                             // 137-153
           + QStringLiteral("0") + zeros(15) + brancos(71);                                              // 154-240
}

TEST(Cnab240Caixa, OneSlipGivesSixRecordsExactly)
{
    Lote104 lote(TLayoutArquivo::laCNAB240);
    const QStringList l = lote.gerar();
    // File header, batch header, P, Q, batch trailer and file trailer. Fatal, because the lines
    // are indexed below.
    ASSERT_EQ(l.size(), 6);
    for (const QString &linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(l[0], esperadoHeaderArquivo240());
    EXPECT_EQ(l[1], esperadoHeaderLote240());
    EXPECT_EQ(l[2], esperadoP());
    EXPECT_EQ(l[3], esperadoQ());
    // The batch trailer counts itself and the batch header along with the segments: 1 + P + Q + 1
    // = 4.
    EXPECT_EQ(l[4], QStringLiteral("104") + QStringLiteral("0001") + QStringLiteral("5") + brancos(9)
                        + QStringLiteral("000004") + zeros(6) + zeros(17) + brancos(23) + zeros(6) + zeros(17)
                        + brancos(148));
    // One batch, and six records in the whole file, both headers and both trailers included.
    EXPECT_EQ(l[5], QStringLiteral("104") + QStringLiteral("9999") + QStringLiteral("9") + brancos(9)
                        + QStringLiteral("000001") + QStringLiteral("000006") + brancos(211));
}

TEST(Cnab240Caixa, SeveralSlipsCountRecordsInTheTrailers)
{
    Lote104 lote(TLayoutArquivo::laCNAB240);
    TslTitulo t;
    titulo104(t);
    t.NossoNumero = QStringLiteral("99");
    lote.cobranca.Titulos.Add(t);
    lote.cobranca.Titulos.Add(t);
    const QStringList l = lote.gerar();
    // Three slips give two segments each, plus two headers and two trailers: 6 + 4 = 10.
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[2], esperadoP());
    EXPECT_EQ(l[3], esperadoQ());
    // The sequence number runs through the segments of the batch and does not start again at each
    // slip, so the third slip holds 00005 and 00006.
    const char *numeros[] = {"00001", "00002", "00003", "00004", "00005", "00006"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l[2 + i].mid(8, 5), QString::fromLatin1(numeros[i]));
        EXPECT_EQ(l[2 + i].mid(13, 1), i % 2 == 0 ? QStringLiteral("P") : QStringLiteral("Q"));
    }
    EXPECT_EQ(l[4].mid(46, 11), QStringLiteral("00000000099"));
    // Six segments and the batch's own header and trailer make 8; the file trailer then gives one
    // batch and 10 records.
    EXPECT_EQ(l[8].mid(17, 6), QStringLiteral("000008"));
    EXPECT_EQ(l[9].mid(17, 12), QStringLiteral("000001000010"));
}

TEST(Cnab240Caixa, InterestDiscountProtestAndWriteOff)
{
    Lote104 lote(TLayoutArquivo::laCNAB240);
    TslTitulo &t = lote.titulo();
    t.ValorMoraJuros = reais("1.25");
    t.DataMoraJuros = QDate(2024, 1, 16);
    t.ValorDesconto = reais("30.00");
    t.DataDesconto = QDate(2024, 1, 10);
    t.DataProtesto = QDate(2024, 1, 25);   // 10 days after the due date
    t.DataBaixa = QDate(2024, 2, 14);      // 30 days after
    t.ValorIOF = reais("0.07");
    t.ValorAbatimento = reais("5.00");
    const QString p = lote.gerar()[2];
    // With an amount and a date the interest code is 1 and no longer the 4 of the plain slip; the
    // date comes next, then 1.25 as 125 cents in 15 digits. The discount below follows the same
    // pattern from column 142.
    EXPECT_EQ(p.mid(117, 24), QStringLiteral("1") + QStringLiteral("16012024") + QStringLiteral("000000000000125"));
    EXPECT_EQ(p.mid(141, 24), QStringLiteral("1") + QStringLiteral("10012024") + QStringLiteral("000000000003000"));
    EXPECT_EQ(p.mid(165, 15), QStringLiteral("000000000000007"));
    EXPECT_EQ(p.mid(180, 15), QStringLiteral("000000000000500"));
    // Protest code 1 with 10 days in two digits, then write-off code 1 with 30 days in three. The
    // record carries days counted from the due date, 15/01/2024, and not the dates set on the
    // slip.
    EXPECT_EQ(p.mid(220, 7), QStringLiteral("110") + QStringLiteral("1030"));
}

TEST(Cnab240Caixa, ProtestOnOrBeforeTheDueDateIsCode3)
{
    // The differences are 0 days, minus 14 days and no date at all. All three must give code 3
    // with 00 days, so a count that is not positive never reaches the two-digit field.
    for (const DataHora &protesto : {DataHora(QDate(2024, 1, 15)), DataHora(QDate(2024, 1, 1)), DataHora()}) {
        Lote104 lote(TLayoutArquivo::laCNAB240);
        lote.titulo().DataProtesto = protesto;
        EXPECT_EQ(lote.gerar()[2].mid(220, 3), QStringLiteral("300"));
    }
}

TEST(Cnab240Caixa, TestMovementAndInscriptionKinds)
{
    Lote104 lote(TLayoutArquivo::laCNAB240);
    lote.cobranca.TipoMovimento = TTipoMovimento::tmRemessaTeste;
    lote.titulo().Cedente.TipoInscricao = TTipoInscricao::tiOutro;
    lote.titulo().Sacado.TipoInscricao = TTipoInscricao::tiOutro;
    const QStringList l = lote.gerar();
    EXPECT_EQ(l[0].mid(191, 20), QStringLiteral("REMESSA-TESTE") + brancos(7));
    // The kind tiOutro has no single code: the issuer gets 3 in both headers, while the payer in
    // the Q record gets 9. All three stand at column 18.
    EXPECT_EQ(l[0].mid(17, 1), QStringLiteral("3"));
    EXPECT_EQ(l[1].mid(17, 1), QStringLiteral("3"));
    EXPECT_EQ(l[3].mid(17, 1), QStringLiteral("9"));
}

TEST(Cnab240Caixa, MovementAndEmissionCodes)
{
    // P and Q must carry the same code, so both are checked. Two of the occurrences share code 31,
    // which means the code alone does not tell which of them was asked for.
    const std::pair<TTipoOcorrencia, const char *> movimentos[] = {
        {TTipoOcorrencia::toRemessaBaixar, "02"},
        {TTipoOcorrencia::toRemessaConcederAbatimento, "04"},
        {TTipoOcorrencia::toRemessaCancelarAbatimento, "05"},
        {TTipoOcorrencia::toRemessaAlterarVencimento, "06"},
        {TTipoOcorrencia::toRemessaConcederDesconto, "07"},
        {TTipoOcorrencia::toRemessaCancelarDesconto, "08"},
        {TTipoOcorrencia::toRemessaProtestar, "09"},
        {TTipoOcorrencia::toRemessaCancelarInstrucaoProtesto, "10"},
        {TTipoOcorrencia::toRemessaDispensarJuros, "31"},
        {TTipoOcorrencia::toRemessaAlterarNomeEnderecoSacado, "31"},
    };
    for (const auto &[ocorrencia, codigo] : movimentos) {
        Lote104 lote(TLayoutArquivo::laCNAB240);
        lote.titulo().TipoOcorrencia = ocorrencia;
        const QStringList l = lote.gerar();
        EXPECT_EQ(l[2].mid(15, 2), QString::fromLatin1(codigo));
        EXPECT_EQ(l[3].mid(15, 2), QString::fromLatin1(codigo));
    }
    // One value fills two neighbouring columns, 61 and 62. The pair 22 is the one in the expected
    // P record, since the shared slip is issued by the client.
    const std::pair<TEmissaoBoleto, const char *> emissoes[] = {
        {TEmissaoBoleto::ebBancoEmite, "11"},
        {TEmissaoBoleto::ebClienteEmite, "22"},
        {TEmissaoBoleto::ebBancoReemite, "41"},
        {TEmissaoBoleto::ebBancoNaoReemite, "52"},
    };
    for (const auto &[emissao, par] : emissoes) {
        Lote104 lote(TLayoutArquivo::laCNAB240);
        lote.titulo().EmissaoBoleto = emissao;
        EXPECT_EQ(lote.gerar()[2].mid(60, 2), QString::fromLatin1(par));
    }
    // Warrant, rent, contract and the open kind all go out as 99; the other kinds listed each have
    // a code of their own.
    const std::pair<TEspecieDocumento, const char *> especies[] = {
        {TEspecieDocumento::edCheque, "01"}, {TEspecieDocumento::edNotaDebito, "19"},
        {TEspecieDocumento::edParcelaConsorcio, "22"}, {TEspecieDocumento::edWarrant, "99"},
        {TEspecieDocumento::edDuplicataMercantil, "02"}, {TEspecieDocumento::edDuplicataMercantialIndicacao, "03"},
        {TEspecieDocumento::edDuplicataServico, "04"}, {TEspecieDocumento::edDuplicataServicoIndicacao, "05"},
        {TEspecieDocumento::edDuplicataRural, "06"}, {TEspecieDocumento::edLetraCambio, "07"},
        {TEspecieDocumento::edNotaCreditoComercial, "08"}, {TEspecieDocumento::edNotaCreditoExportacao, "09"},
        {TEspecieDocumento::edNotaCreditoIndustrial, "10"}, {TEspecieDocumento::edNotaCreditoRural, "11"},
        {TEspecieDocumento::edNotaPromissoria, "12"}, {TEspecieDocumento::edNotaPromissoriaRural, "13"},
        {TEspecieDocumento::edTriplicataMercantil, "14"}, {TEspecieDocumento::edTriplicataServico, "15"},
        {TEspecieDocumento::edNotaSeguro, "16"}, {TEspecieDocumento::edRecibo, "17"},
        {TEspecieDocumento::edFatura, "18"}, {TEspecieDocumento::edApoliceSeguro, "20"},
        {TEspecieDocumento::edMensalidadeEscolar, "21"}, {TEspecieDocumento::edAluguel, "99"},
        {TEspecieDocumento::edContrato, "99"}, {TEspecieDocumento::edOutros, "99"},
    };
    for (const auto &[especie, codigo] : especies) {
        Lote104 lote(TLayoutArquivo::laCNAB240);
        lote.titulo().EspecieDocumento = especie;
        EXPECT_EQ(lote.gerar()[2].mid(106, 2), QString::fromLatin1(codigo));
    }
}

TEST(Cnab240Caixa, Refusals)
{
    struct Caso {
        const char *nome;
        // A plain function pointer, so the lambdas may capture nothing. It changes the batch just
        // before the writer is called.
        void (*preparar)(TslCobranca &);
        QString mensagem;
    };
    // A number too wide for its field is refused and not cut, because the digits left would still
    // read as a valid number. From 15/01 to 24/04/2024 is 16 + 29 + 31 + 24 = 100 days, one digit
    // too many for two positions; 10000000000000.00 is 16 digits in cents for 15 positions. The
    // message names the slip, or the file header when the batch's own number is at fault.
    const Caso casos[] = {
        {"debit in account", [](TslCobranca &c) { c.Titulos[0].TipoOcorrencia = TTipoOcorrencia::toRemessaDebitarEmConta; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 1234567891 / Seu número: 4455")},
        {"another bank", [](TslCobranca &c) { c.Titulos[0].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341")); },
         QStringLiteral("O título (Nosso Número: 1234567891) não pertence ao banco 104 (Caixa Econ. Federal)")},
        {"protest 100 days after the due date",
         [](TslCobranca &c) { c.Titulos[0].DataProtesto = QDate(2024, 4, 24); },
         QStringLiteral("O número 100 do campo dias para protesto não cabe em 2 posições da remessa"
                        " - Nosso número: 1234567891 / Seu número: 4455")},
        {"write-off 1000 days after the due date",
         [](TslCobranca &c) { c.Titulos[0].DataBaixa = QDate(2024, 1, 15).addDays(1000); },
         QStringLiteral("O número 1000 do campo dias para baixa não cabe em 3 posições da remessa"
                        " - Nosso número: 1234567891 / Seu número: 4455")},
        {"file number of seven digits", [](TslCobranca &c) { c.NumeroArquivo = 1000000; },
         QStringLiteral("O número 1000000 do campo NumeroArquivo não cabe em 6 posições da remessa - header do arquivo")},
        {"amount of 16 digits in cents",
         [](TslCobranca &c) { c.Titulos[0].ValorDocumento = reais("10000000000000.00"); },
         QStringLiteral("O valor 10.000.000.000.000,00 do campo ValorDocumento não cabe em 15 posições da remessa"
                        " - Nosso número: 1234567891 / Seu número: 4455")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Lote104 lote(TLayoutArquivo::laCNAB240);
        c.preparar(lote.cobranca);
        QStringList linhas;
        try {
            cnab::gerarRemessa104(lote.cobranca, linhas);
            // Reached only if the writer returns normally. It records the failure without
            // throwing, so the handler below does not run in that case.
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
    }
}

TEST(Cnab240Caixa, SecondSlipOfAnotherBankIsRefused)
{
    Lote104 lote(TLayoutArquivo::laCNAB240);
    TslTitulo t;
    titulo104(t);
    t.NossoNumero = QStringLiteral("55");
    t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("001"));
    // The first slip is a good one, so only a check made on every slip finds this one.
    lote.cobranca.Titulos.Add(t);
    QStringList linhas;
    EXPECT_THROW(cnab::gerarRemessa104(lote.cobranca, linhas), ErroCobranca);
}

TEST(Cnab240Caixa, WritersCalledWithAnEmptyBatchRefuseIt)
{
    for (const TLayoutArquivo layout : {TLayoutArquivo::laCNAB240, TLayoutArquivo::laCNAB400}) {
        SCOPED_TRACE(int(layout));
        TslCobranca vazia;
        vazia.LayoutArquivo = layout;
        // Starts with a stale line, to show that the writer empties the list even when it refuses
        // the batch. Otherwise a caller that caught the exception would still hold lines of an
        // earlier file.
        QStringList linhas{QStringLiteral("antiga")};
        try {
            cnab::gerarRemessa104(vazia, linhas);
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Não há títulos para gerar remessa"));
        }
        EXPECT_TRUE(linhas.isEmpty());
    }
}

TEST(Cnab240Caixa, LayoutOutroWritesNothing)
{
    Lote104 lote(TLayoutArquivo::laOutro);
    QStringList linhas;
    // No exception here: a layout without a writer is reported by the return value alone, so a
    // caller has to look at it.
    EXPECT_FALSE(cnab::gerarRemessa104(lote.cobranca, linhas));
    EXPECT_TRUE(linhas.isEmpty());
}

// ---- CNAB240 return ----

QString header240(const char *banco = "104", const char *tipo = "2")
{
    // Same columns as the expected remittance header. Column 143 tells the direction of the file,
    // 2 for a return and 1 for a remittance, and the bank is a parameter so that refusals can be
    // provoked. The file date and number are left blank.
    return LinhaFixa(240)
        .em(1, banco)
        .em(4, "0000")
        .em(8, "0")
        .em(18, "2")
        .em(19, "12345678000199")
        .em(33, "0000000000654321")
        .em(53, "01234")
        .em(58, "5")
        .em(59, "000000123456")
        .em(71, "0")
        .em(73, "FRIGORIFICO SAO JOAO LTDA")
        .em(143, tipo);
}

// Bank 104, batch 0001, record type 1, then T01 for a return batch. The file number 42 and the
// file date that the reader reports can only come from here, as header240 has neither.
QString lote240() { return LinhaFixa(240).em(1, "10400011").em(9, "T01").em(184, "00000042").em(192, "15012024"); }

QString segT(const char *ocorrencia = "06", const char *nosso = "1234567891")
{
    // Record type 3 at column 8 and the segment letter at 14. The sequence number in columns 9 to
    // 13 stays blank, and the reader does not ask for it. The charge of 250 at column 199 is read
    // as 2.50.
    return LinhaFixa(240)
        .em(1, "10400013")
        .em(14, "T")
        .em(16, ocorrencia)
        .em(47, nosso)
        .em(59, "00000004455")
        .em(74, "15012024")
        .em(82, "000000000150000")
        .em(133, "1")
        .em(134, "000012345678901")
        .em(149, "JOSE DA SILVA")
        .em(199, "000000000000250")
        .em(214, "AB12");
}

QString segU(const char *credito = "16012024")
{
    // Carries the money that goes with the T before it: 100, 200, 300 and 10 cents are read as
    // interest, discount, rebate and tax. The 500 at column 108 is padded with blanks instead of
    // zeros on purpose, to show that these amounts are trimmed before they are read.
    return LinhaFixa(240)
        .em(1, "10400013")
        .em(14, "U")
        .em(18, "000000000000100")
        .em(33, "000000000000200")
        .em(48, "000000000000300")
        .em(63, "000000000000010")
        .em(108, "            500")
        .em(123, "000000000000700")
        .em(146, credito);
}

// Neither trailer fills in its counts. The reader takes blank counts as not given and compares
// them with the records only when they are there.
QString trailerLote240() { return LinhaFixa(240).em(1, "10400015"); }
QString trailerArquivo240() { return LinhaFixa(240).em(1, "10499999"); }

TEST(Cnab240CaixaRetorno, OnePairGivesOneSlip)
{
    TslCobranca c;
    // Set to the wrong layout on purpose: the reader chooses by the length of the records and must
    // replace it.
    c.LayoutArquivo = TLayoutArquivo::laCNAB400;
    ASSERT_TRUE(cnab::lerRetorno104(c, {header240(), lote240(), segT(), segU(), trailerLote240(), trailerArquivo240()}));
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo, DataHora(QDate(2024, 1, 15)));
    ASSERT_EQ(c.Titulos.Count(), 1);
    const TslTitulo &t = c.Titulos[0];
    EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(t.NossoNumero, QStringLiteral("1234567891"));
    // Identifiers are kept as the file has them, leading zeros included. The slip therefore comes
    // back with 00000004455 where the remittance was given 4455, which matters to whoever matches
    // the two.
    EXPECT_EQ(t.SeuNumero, QStringLiteral("00000004455"));
    EXPECT_EQ(t.DataVencimento, DataHora(QDate(2024, 1, 15)));
    EXPECT_EQ(t.ValorDocumento, reais("1500.00"));
    EXPECT_EQ(t.Sacado.TipoInscricao, TTipoInscricao::tiPessoaFisica);
    EXPECT_EQ(t.Sacado.NumeroCPFCGC, QStringLiteral("000012345678901"));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(t.ValorDespesaCobranca, reais("2.50"));
    // The ten columns are kept untrimmed, unlike the names, so the reason has its trailing blanks.
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringLiteral("AB12      "));
    EXPECT_EQ(t.ValorMoraJuros, reais("1.00"));
    EXPECT_EQ(t.ValorDesconto, reais("2.00"));
    EXPECT_EQ(t.ValorAbatimento, reais("3.00"));
    EXPECT_EQ(t.ValorIOF, reais("0.10"));
    EXPECT_EQ(t.ValorOutrasDespesas, reais("5.00"));
    EXPECT_EQ(t.ValorOutrosCreditos, reais("7.00"));
    EXPECT_EQ(t.DataCredito, DataHora(QDate(2024, 1, 16)));
    // The issuer comes from the file header.
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("FRIGORIFICO SAO JOAO LTDA"));
    EXPECT_EQ(t.Cedente.TipoInscricao, TTipoInscricao::tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("0000000000654321"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("104"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("01234"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoAgencia, QStringLiteral("5"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("000000123456"));
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, QStringLiteral("0"));
}

TEST(Cnab240CaixaRetorno, OtherSegmentsAreSkippedAndOnlyTAppendsASlip)
{
    TslCobranca c;
    // Also record type 3; only the letter at column 14 sets it apart from T and U.
    const QString segY = LinhaFixa(240).em(1, "10400013").em(14, "Y");
    // Y between pairs, an orphan U, and a T without its U after a full pair.
    ASSERT_TRUE(cnab::lerRetorno104(c, {header240(), lote240(), segY, segT("02", "0000000001"), segU(), segY, segU(),
                                        segT("30", "0000000002"), trailerLote240(), trailerArquivo240()}));
    // Nine lines stand between headers and trailers counted loosely as segments and batch header,
    // but a slip starts only at a T: two of them, two slips, and the U without a T of its own adds
    // none.
    ASSERT_EQ(c.Titulos.Count(), 2);
    EXPECT_EQ(c.Titulos[0].NossoNumero, QStringLiteral("0000000001"));
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, TTipoOcorrencia::toRetornoRegistroConfirmado);
    EXPECT_EQ(c.Titulos[1].NossoNumero, QStringLiteral("0000000002"));
    EXPECT_EQ(c.Titulos[1].TipoOcorrencia, TTipoOcorrencia::toRetornoRegistroRecusado);
    // The T without U does not inherit the amounts and credit date of the slip before.
    EXPECT_EQ(c.Titulos[1].ValorMoraJuros, kolva::rtl::Currency());
    EXPECT_FALSE(c.Titulos[1].DataCredito.definida());
}

TEST(Cnab240CaixaRetorno, ZeroOrBlankCreditDateReadsAsNoDate)
{
    // The credit date may be missing, since a record need not speak of a payment. The due date in
    // T is read more strictly: eight zeros there are refused, as the refusals further down show.
    for (const char *credito : {"00000000", "        "}) {
        TslCobranca c;
        cnab::lerRetorno104(c, {header240(), lote240(), segT(), segU(credito), trailerLote240(), trailerArquivo240()});
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_FALSE(c.Titulos[0].DataCredito.definida());
    }
}

TEST(Cnab240CaixaRetorno, OccurrenceTable)
{
    // These codes are not those of the remittance: 09 asks for a protest on the way out and
    // reports a write-off on the way back, so the two tables cannot be shared. Several codes may
    // give one occurrence, as 06 and 17 do for a paid slip. 01 and 29 end as other occurrences
    // instead of being refused.
    const std::pair<const char *, TTipoOcorrencia> casos[] = {
        {"02", TTipoOcorrencia::toRetornoRegistroConfirmado},
        {"03", TTipoOcorrencia::toRetornoRegistroRecusado},
        {"30", TTipoOcorrencia::toRetornoRegistroRecusado},
        {"17", TTipoOcorrencia::toRetornoLiquidado},
        {"14", TTipoOcorrencia::toRetornoRecebimentoInstrucaoAlterarVencimento},
        {"24", TTipoOcorrencia::toRetornoRetiradoDeCartorio},
        {"28", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"44", TTipoOcorrencia::toRetornoBaixaOuLiquidacaoEstornada},
        {"45", TTipoOcorrencia::toRetornoDadosAlterados},
        {"99", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"06", TTipoOcorrencia::toRetornoLiquidado},
        {"09", TTipoOcorrencia::toRetornoBaixado},
        {"12", TTipoOcorrencia::toRetornoRecebimentoInstrucaoConcederAbatimento},
        {"13", TTipoOcorrencia::toRetornoRecebimentoInstrucaoCancelarAbatimento},
        {"19", TTipoOcorrencia::toRetornoRecebimentoInstrucaoProtestar},
        {"20", TTipoOcorrencia::toRetornoRecebimentoInstrucaoSustarProtesto},
        {"23", TTipoOcorrencia::toRetornoEncaminhadoACartorio},
        {"25", TTipoOcorrencia::toRetornoProtestado},
        {"26", TTipoOcorrencia::toRetornoComandoRecusado},
        {"27", TTipoOcorrencia::toRetornoRecebimentoInstrucaoAlterarDados},
        {"36", TTipoOcorrencia::toRetornoRecebimentoInstrucaoConcederDesconto},
        {"37", TTipoOcorrencia::toRetornoRecebimentoInstrucaoCancelarDesconto},
        {"43", TTipoOcorrencia::toRetornoProtestoOuSustacaoEstornado},
        {"01", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"29", TTipoOcorrencia::toRetornoOutrasOcorrencias},
    };
    for (const auto &[codigo, esperado] : casos) {
        SCOPED_TRACE(codigo);
        TslCobranca c;
        cnab::lerRetorno104(c, {header240(), lote240(), segT(codigo), segU(), trailerLote240(), trailerArquivo240()});
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, esperado);
    }
}

TEST(Cnab240CaixaRetorno, Refusals)
{
    struct Caso {
        const char *nome;
        QStringList linhas;
        QString mensagem;
        // What the batch's layout must be after the refusal. It follows from the record length,
        // found before the contents are checked, so a 240-column file with bad contents still
        // reports CNAB240, while 399 characters give laOutro.
        TLayoutArquivo layout;
    };
    // Each copy puts a whole good line at column 1 and then overwrites one field, so the case
    // differs from a valid file in that field alone.
    const QString semZero = LinhaFixa(240).em(1, header240()).em(8, "1");
    const QString loteErrado = LinhaFixa(240).em(1, lote240()).em(9, "R01");
    // The header and batch cases have no batch trailer either, yet they expect the message about
    // the header or the batch: those checks come before the ones on the file's end. Where a batch
    // trailer is lost, the line named is 4, the last record before the file trailer. The wrong
    // counts are 8 against the 6 lines of the file, and 6 against the 4 records from batch header
    // to batch trailer.
    const Caso casos[] = {
        {"remittance, not return", {header240("104", "1"), lote240(), trailerArquivo240()},
         QStringLiteral("r.ret não é um arquivo de retorno de cobrança com layout CNAB240"), TLayoutArquivo::laCNAB240},
        {"other bank", {header240("341"), lote240(), trailerArquivo240()},
         QStringLiteral("Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"), TLayoutArquivo::laCNAB240},
        {"not a header record", {semZero, lote240(), trailerArquivo240()},
         QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"),
         TLayoutArquivo::laCNAB240},
        {"not a return batch", {header240(), loteErrado, trailerArquivo240()},
         QStringLiteral("Este não é um lote de retorno de cobrança"), TLayoutArquivo::laCNAB240},
        {"truncated T", {header240(), lote240(), segT().left(200), segU(), trailerLote240(), trailerArquivo240()},
         QStringLiteral("Linha 3: registro com 200 caracteres; o layout pede 240"), TLayoutArquivo::laCNAB240},
        {"eight zeros as due date",
         {header240(), lote240(), LinhaFixa(240).em(1, segT()).em(74, "00000000"), segU(), trailerLote240(),
          trailerArquivo240()},
         QStringLiteral("Linha 3: '00000000' não é uma data válida"), TLayoutArquivo::laCNAB240},
        {"399 characters", {QString(399, QLatin1Char('0')), lote240(), trailerArquivo240()},
         QStringLiteral("Tamanho de registro inválido: 399"), TLayoutArquivo::laOutro},
        {"no line", {}, QStringLiteral("O retorno está vazio. Não há dados para processar"), TLayoutArquivo::laCNAB400},
        // Files that lost their end: the last slips must not go missing quietly.
        {"cut after a T and U pair",
         {header240(), lote240(), segT("06", "0000000001"), segU(), segT("06", "0000000002"), segU(),
          segT("06", "0000000003"), segU()},
         QStringLiteral("Linha 8: o retorno termina sem o trailer do arquivo (registro tipo 9); o arquivo de retorno "
                        "está incompleto e nenhum título dele foi lido"),
         TLayoutArquivo::laCNAB240},
        {"batch trailer lost", {header240(), lote240(), segT(), segU(), trailerArquivo240()},
         QStringLiteral("Linha 4: esperado o trailer do lote (registro tipo 5) antes do trailer do arquivo; o arquivo "
                        "de retorno está incompleto e nenhum título dele foi lido"),
         TLayoutArquivo::laCNAB240},
        {"file count given and wrong",
         {header240(), lote240(), segT(), segU(), trailerLote240(),
          LinhaFixa(240).em(1, trailerArquivo240()).em(18, "000001000008")},
         QStringLiteral("Linha 6: o trailer do arquivo conta 8 registros, mas o arquivo tem 6; o arquivo de retorno "
                        "está incompleto e nenhum título dele foi lido"),
         TLayoutArquivo::laCNAB240},
        {"batch count given and wrong",
         {header240(), lote240(), segT(), segU(), LinhaFixa(240).em(1, trailerLote240()).em(18, "000006"),
          trailerArquivo240()},
         QStringLiteral("Linha 5: o trailer do lote conta 6 registros, mas o lote tem 4; o arquivo de retorno está "
                        "incompleto e nenhum título dele foi lido"),
         TLayoutArquivo::laCNAB240},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TslCobranca cob;
        // The message about the wrong kind of file quotes this name.
        cob.NomeArquivo = QStringLiteral("r.ret");
        try {
            cnab::lerRetorno104(cob, c.linhas);
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        EXPECT_EQ(cob.LayoutArquivo, c.layout);
    }
}

// The counts of the trailers, where the bank gives them, are those of the
// file: the file written by the remittance's own rules is read whole, and
// blank lines after the file trailer change nothing.
TEST(Cnab240CaixaRetorno, TrailersWithTheirCountsAreAWholeFile)
{
    // Two slips: batch header, four segments and batch trailer make 6, and the file's own header
    // and trailer bring it to 8.
    const QString lote = LinhaFixa(240).em(1, trailerLote240()).em(18, "000006");
    const QString arquivo = LinhaFixa(240).em(1, trailerArquivo240()).em(18, "000001000008");
    // The second ending adds two empty lines, which are neither refused for their length nor
    // included in the count of 8.
    for (const QStringList &fim : {QStringList{lote, arquivo}, QStringList{lote, arquivo, QString(), QString()}}) {
        TslCobranca c;
        ASSERT_TRUE(cnab::lerRetorno104(c, QStringList{header240(), lote240(), segT("06", "0000000001"), segU(),
                                                       segT("06", "0000000002"), segU()}
                                               + fim));
        ASSERT_EQ(c.Titulos.Count(), 2);
        EXPECT_EQ(c.Titulos[1].NossoNumero, QStringLiteral("0000000002"));
        EXPECT_EQ(c.Titulos[1].ValorMoraJuros, reais("1.00"));  // its U was read
    }
    // A second batch: its own header starts the count of its trailer.
    TslCobranca c;
    // The good batch header with only its batch number changed, from 0001 to 0002.
    const QString lote2 = LinhaFixa(240).em(1, lote240()).em(4, "0002");
    // The expression with left and mid replaces columns 18 to 23, the record count. The 4 covers
    // the second header, its T, its U and the trailer; a count kept running from the first batch
    // would give 7.
    ASSERT_TRUE(cnab::lerRetorno104(c, {header240(), lote240(), segT("06", "0000000001"), segU(), lote2,
                                        segT("06", "0000000002"), segU(), lote.left(17) + "000004" + lote.mid(23),
                                        trailerArquivo240()}));
    EXPECT_EQ(c.Titulos.Count(), 2);
}

TEST(Cnab240CaixaRetorno, ReaderCalledWithAnotherLengthNamesIt)
{
    TslCobranca c;
    try {
        // lerRetorno104 picks the reader by record length, so a 400-column line gets to this one
        // only when it is called directly. It has to check the length for itself.
        cnab::lerRetorno104Cnab240(c, {QString(400, QLatin1Char(' '))});
        ADD_FAILURE();
    } catch (const ErroCobranca &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = 400 bytes"));
    }
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laOutro);
}

// ---- CNAB400 ----

TEST(Cnab400Caixa, OneSlipGivesHeaderDetailAndTrailerExactly)
{
    Lote104 lote(TLayoutArquivo::laCNAB400);
    // Instructions are joined with two blanks and cut at the field's 30 columns: the first has 27
    // characters, two blanks make 29, and only the M of the second still fits.
    lote.titulo().Instrucoes = {QStringLiteral("Não receber após vencimento"), QStringLiteral("Multa de 2%")};
    lote.titulo().TipoOcorrencia = TTipoOcorrencia::toRemessaRegistrar;
    lote.titulo().ValorMoraJuros = reais("3.00");  // not written by this layout
    const QStringList l = lote.gerar();
    ASSERT_EQ(l.size(), 3);
    for (const QString &linha : l)
        EXPECT_EQ(linha.size(), 400);
    // Narrower than the other layout: the year has two digits and the file number five. Each
    // record ends with its own line number in the last six columns, starting here at 000001.
    EXPECT_EQ(l[0], QStringLiteral("01REMESSA01") + QStringLiteral("COBRANCA") + brancos(7)         // 1-26
                        + QStringLiteral("1234") + QStringLiteral("00000123456") + QStringLiteral("0")  // 27-42
                        + brancos(4) + kNome30 + QStringLiteral("104")                              // 43-79
                        + QStringLiteral("C ECON FEDERAL ") + QStringLiteral("160124")              // 80-100
                        + brancos(289) + QStringLiteral("00007") + QStringLiteral("000001"));        // 101-400
    // Widths differ from the P and Q records, so pieces cannot be carried over: amounts take 13
    // digits instead of 15, the payer's inscription 14 instead of 15 and the district 12 columns
    // instead of 15. The ten digits of NossoNumero are followed by a further digit, 9, which is
    // not part of the number on the slip. The amounts in columns 161 to 218 stay zero although
    // interest of 3.00 is set.
    EXPECT_EQ(l[1], QStringLiteral("1") + QStringLiteral("02") + QStringLiteral("12345678000199")   // 1-17
                        + QStringLiteral("1234") + QStringLiteral("00000123456") + QStringLiteral("0")  // 18-33
                        + brancos(2) + QStringLiteral("00") + QStringLiteral("4455") + brancos(21)  // 34-62
                        + QStringLiteral("1234567891") + QStringLiteral("9") + brancos(3)           // 63-76
                        + QStringLiteral("NAO RECEBER APOS VENCIMENTO  M")                          // 77-106
                        + QStringLiteral("01") + QStringLiteral("01") + QStringLiteral("4455") + brancos(6)  // 107-120
                        + QStringLiteral("150124") + QStringLiteral("0000000150000")                // 121-139
                        + QStringLiteral("104") + zeros(5) + QStringLiteral("09") + QStringLiteral("N")  // 140-150
                        + QStringLiteral("020124") + brancos(4)                                     // 151-160
                        + zeros(13) + zeros(6) + zeros(13) + zeros(13) + zeros(13)                  // 161-218
                        + QStringLiteral("01") + QStringLiteral("00012345678901")                   // 219-234
                        + QStringLiteral("JOSE DA SILVA") + brancos(27)                             // 235-274
                        + QStringLiteral("RUA DAS FLORES 100 APTO 2") + brancos(15)                 // 275-314
                        + QStringLiteral("CENTRO") + brancos(6) + QStringLiteral("01310100")        // 315-334
                        + QStringLiteral("SAO PAULO") + brancos(6) + QStringLiteral("SP")           // 335-351
                        + zeros(6) + zeros(10) + brancos(22)                                        // 352-389
                        + QStringLiteral("00") + QStringLiteral("00") + QStringLiteral("1") + QStringLiteral("000002"));
    // The trailer holds no total, only its type and its line number, which is also the number of
    // records.
    EXPECT_EQ(l[2], QStringLiteral("9") + brancos(393) + QStringLiteral("000003"));
}

TEST(Cnab400Caixa, RefusesAnythingButRegistration)
{
    // Writing a write-off as a registration would register the slip anew.
    for (TTipoOcorrencia o : {TTipoOcorrencia::toRemessaBaixar, TTipoOcorrencia::toRemessaAlterarVencimento,
                              TTipoOcorrencia::toRemessaProtestar}) {
        Lote104 lote(TLayoutArquivo::laCNAB400);
        // The 240-column layout has a code for each of these three, 02, 06 and 09, so the refusal
        // belongs to this layout and not to the occurrence.
        lote.titulo().TipoOcorrencia = o;
        QStringList linhas;
        try {
            cnab::gerarRemessa104(lote.cobranca, linhas);
            ADD_FAILURE() << "no refusal for " << int(o);
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(),
                      QStringLiteral("Ocorrência inválida em remessa - Nosso número: 1234567891 / Seu número: 4455"));
        }
    }
}

TEST(Cnab400Caixa, RefusesSlipOfAnotherBankAndOversizedFileNumber)
{
    Lote104 lote(TLayoutArquivo::laCNAB400);
    lote.titulo().Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("341"));
    QStringList linhas;
    try {
        cnab::gerarRemessa104(lote.cobranca, linhas);
        ADD_FAILURE();
    } catch (const ErroCobranca &e) {
        // The wording differs from that of the 240-column writer, which also quotes the slip's
        // number; the exact text of each is held by its own test.
        EXPECT_EQ(e.mensagem(), QStringLiteral("Titulo não pertence ao banco 104 - Caixa Econ. Federal"));
    }
    Lote104 outro(TLayoutArquivo::laCNAB400);
    // Six digits for a field of five. The same number would fit the six positions of the
    // 240-column file header, so the largest file number depends on the layout.
    outro.cobranca.NumeroArquivo = 100000;
    EXPECT_THROW(cnab::gerarRemessa104(outro.cobranca, linhas), ErroCobranca);
}

QString header400(const char *banco = "104", const char *inicio = "02RETORNO01COBRANCA")
{
    // The opening text identifies the file as a collection return, and the bank stands at column
    // 77; both are parameters so that refusals can be provoked. The year has two digits, so 150170
    // tests the side of the turn that gives 1970.
    return LinhaFixa(400).em(1, inicio).em(47, "FRIGORIFICO SAO JOAO LTDA").em(77, banco).em(95, "150170").em(390, "00042");
}

QString detalhe400(const char *ocorrencia, const char *credito = "160124")
{
    // The occurrence has three digits at column 80. Amounts are 13 columns wide and in cents, and
    // the 700 at column 280 is filled with blanks to show that it is trimmed before it is read.
    // The credit date has six digits, with zeros for none.
    return LinhaFixa(400)
        .em(1, "1")
        .em(2, "02")
        .em(4, "12345678000199")
        .em(18, "1234")
        .em(22, "00000123456")
        .em(33, "0")
        .em(38, "4455")
        .em(63, "1234567891")
        .em(80, ocorrencia)
        .em(107, "01")
        .em(153, "0000000150000")
        .em(176, "0000000000250")
        .em(215, "0000000000010")
        .em(228, "0000000000300")
        .em(241, "0000000000200")
        .em(267, "0000000000100")
        .em(280, "          700")
        .em(294, credito)
        .em(325, "JOSE DA SILVA");
}

// The type digit is enough: the tests read files that end with this otherwise blank line.
QString trailer400() { return LinhaFixa(400).em(1, "9"); }

TEST(Cnab400CaixaRetorno, ReadsDetails)
{
    TslCobranca c;
    ASSERT_TRUE(cnab::lerRetorno104(c, {header400(), detalhe400("021"), detalhe400("099", "000000"), trailer400()}));
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    // 150170 is read as 1970 and not 2070.
    EXPECT_EQ(c.DataArquivo, DataHora(QDate(1970, 1, 15)));
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TslTitulo &t = c.Titulos[0];
    EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRetornoLiquidado);
    // In this layout the reason is filled with the occurrence code itself, for a paid slip as much
    // as for a refused one.
    EXPECT_EQ(t.MotivoRejeicaoComando, QStringLiteral("021"));
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("FRIGORIFICO SAO JOAO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("104"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("00000123456"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("1234567891"));
    EXPECT_EQ(t.Carteira, QStringLiteral("01"));
    EXPECT_EQ(t.ValorDocumento, reais("1500.00"));
    EXPECT_EQ(t.ValorDespesaCobranca, reais("2.50"));
    EXPECT_EQ(t.ValorIOF, reais("0.10"));
    EXPECT_EQ(t.ValorAbatimento, reais("3.00"));
    EXPECT_EQ(t.ValorDesconto, reais("2.00"));
    EXPECT_EQ(t.ValorMoraJuros, reais("1.00"));
    EXPECT_EQ(t.ValorOutrosCreditos, reais("7.00"));
    EXPECT_EQ(t.DataCredito, DataHora(QDate(2024, 1, 16)));
    // The second detail has code 099 and a credit date of zeros: a refused registration, with no
    // date and no error.
    EXPECT_EQ(c.Titulos[1].TipoOcorrencia, TTipoOcorrencia::toRetornoRegistroRecusado);
    EXPECT_EQ(c.Titulos[1].MotivoRejeicaoComando, QStringLiteral("099"));
    EXPECT_FALSE(c.Titulos[1].DataCredito.definida());
}

TEST(Cnab400CaixaRetorno, OccurrenceTable)
{
    // The numbering is not that of the 240-column return: 002 is a write-off here while 02 there
    // confirms a registration, and 024 is a write-off while 24 there is a withdrawal from the
    // notary's office. Codes without an occurrence of their own, such as 000 and 013, are read as
    // other occurrences.
    const std::pair<const char *, TTipoOcorrencia> casos[] = {
        {"001", TTipoOcorrencia::toRetornoRegistroConfirmado}, {"024", TTipoOcorrencia::toRetornoBaixado},
        {"003", TTipoOcorrencia::toRetornoAbatimentoConcedido}, {"012", TTipoOcorrencia::toRetornoDadosAlterados},
        {"030", TTipoOcorrencia::toRetornoDadosAlterados},      {"020", TTipoOcorrencia::toRetornoTituloEmSer},
        {"027", TTipoOcorrencia::toRetornoProtestoSustado},     {"029", TTipoOcorrencia::toRetornoProtestoOuSustacaoEstornado},
        {"032", TTipoOcorrencia::toRetornoDebitoTarifas},       {"033", TTipoOcorrencia::toRetornoBaixaOuLiquidacaoEstornada},
        {"034", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"002", TTipoOcorrencia::toRetornoBaixado},             {"023", TTipoOcorrencia::toRetornoBaixado},
        {"004", TTipoOcorrencia::toRetornoAbatimentoCancelado}, {"005", TTipoOcorrencia::toRetornoVencimentoAlterado},
        {"006", TTipoOcorrencia::toRetornoDadosAlterados},      {"009", TTipoOcorrencia::toRetornoDadosAlterados},
        {"021", TTipoOcorrencia::toRetornoLiquidado},           {"022", TTipoOcorrencia::toRetornoLiquidado},
        {"025", TTipoOcorrencia::toRetornoProtestado},          {"026", TTipoOcorrencia::toRetornoEncaminhadoACartorio},
        {"028", TTipoOcorrencia::toRetornoProtestoOuSustacaoEstornado},
        {"031", TTipoOcorrencia::toRetornoDebitoTarifas},       {"099", TTipoOcorrencia::toRetornoRegistroRecusado},
        {"013", TTipoOcorrencia::toRetornoOutrasOcorrencias},   {"019", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"000", TTipoOcorrencia::toRetornoOutrasOcorrencias},
    };
    for (const auto &[codigo, esperado] : casos) {
        SCOPED_TRACE(codigo);
        TslCobranca c;
        cnab::lerRetorno104(c, {header400(), detalhe400(codigo), trailer400()});
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, esperado);
    }
}

TEST(Cnab400CaixaRetorno, Refusals)
{
    const std::pair<QStringList, QString> casos[] = {
        {{header400("104", "02RETORNO01COBRANCX"), trailer400()},
         QStringLiteral("c.ret não é um arquivo de retorno de cobrança com layout CNAB400")},
        {{header400("341"), trailer400()}, QStringLiteral("Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal")},
        {{header400(), detalhe400("021").left(399), trailer400()},
         QStringLiteral("Linha 2: registro com 399 caracteres; o layout pede 400")},
        {{header400(), detalhe400("021"), detalhe400("099")},
         QStringLiteral("Linha 3: o retorno termina sem o registro trailer (tipo 9); o arquivo está incompleto e "
                        "nenhum título dele foi lido")},
    };
    for (const auto &[linhas, mensagem] : casos) {
        TslCobranca c;
        // Quoted by the message of the first case.
        c.NomeArquivo = QStringLiteral("c.ret");
        try {
            cnab::lerRetorno104(c, linhas);
            ADD_FAILURE() << mensagem.toStdString();
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), mensagem);
        }
    }
    TslCobranca c;
    try {
        // Called directly, as lerRetorno104 would not bring a 399-column line here.
        cnab::lerRetorno104Cnab400(c, {QString(399, QLatin1Char(' '))});
        ADD_FAILURE();
    } catch (const ErroCobranca &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes"));
    }
    // The refused file must not leave CNAB400 behind as the batch's layout.
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laOutro);
}

} // namespace
