// CNAB400 remittance and return of banks 341 and 653.
#include "tests/banking/cnab/FixturesCnab.h"

#include "banking/cnab/Cnab.h"

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;
namespace cnab = kolva::banking::cnab;

namespace {

// Builds the expected header by joining its fields in order, so a wrong length in one piece shifts
// all that follow. The ranges beside the pieces are 1-based columns, and each must begin where the
// previous one ended: 27-38 is 4 + 2 + 5 + 1 characters. 160124 is the batch date set in Lote, 16
// January 2024, as day, month and two-digit year.
QString esperadoCabecalho341()
{
    return QStringLiteral("01REMESSA01") + QStringLiteral("COBRANCA") + brancos(7)  // 1-26
           + QStringLiteral("0057") + QStringLiteral("00") + QStringLiteral("12345") + QStringLiteral("7")  // 27-38
           + brancos(8)                                                               // 39-46
           + QStringLiteral("FRIGORIFICO SAO JOAO LTDA") + brancos(5)                 // 47-76
           + QStringLiteral("341") + QStringLiteral("BANCO ITAU S.A.")                // 77-94
           + QStringLiteral("160124") + brancos(294) + QStringLiteral("000001");      // 95-400
}

// Spells out the detail record for the slip that titulo341 prepares. Amounts are whole cents,
// padded with zeros on the left to 13 digits, so 123.45 becomes 0000000012345 and the 0.50 at
// column 161 becomes 0000000000050. Text is padded with blanks on the right. The 11-digit payer
// number gets three leading zeros to fill its 14 columns. The final 000002 holds only while this
// slip comes directly after the header.
QString esperadoDetalhe341()
{
    return QStringLiteral("1") + QStringLiteral("02") + QStringLiteral("12345678000199")   // 1-17
           + QStringLiteral("0057") + QStringLiteral("00") + QStringLiteral("12345") + QStringLiteral("7")  // 18-29
           + brancos(8) + QStringLiteral("FAT-001") + brancos(18)                          // 30-62
           + QStringLiteral("12345678") + zeros(13) + QStringLiteral("109") + brancos(21)  // 63-107
           + QStringLiteral("I") + QStringLiteral("01") + QStringLiteral("NF123") + brancos(5)  // 108-120
           + QStringLiteral("150124") + QStringLiteral("0000000012345")                    // 121-139
           + QStringLiteral("341") + zeros(5) + QStringLiteral("01") + QStringLiteral("N")  // 140-150
           + QStringLiteral("020124") + brancos(4)                                         // 151-160
           + QStringLiteral("0000000000050") + zeros(6) + zeros(13) + zeros(13) + zeros(13)  // 161-218
           + QStringLiteral("01") + QStringLiteral("00012345678901")                       // 219-234
           + QStringLiteral("JOSE DA SILVA") + brancos(17) + brancos(10)                   // 235-274
           + QStringLiteral("RUA DAS FLORES 100 APTO 2") + brancos(15)                     // 275-314
           + QStringLiteral("CENTRO") + brancos(6) + QStringLiteral("01310100")            // 315-334
           + QStringLiteral("SAO PAULO") + brancos(6) + QStringLiteral("SP")               // 335-351
           + brancos(43) + QStringLiteral("000002");                                       // 352-400
}

// A fresh batch with one valid slip, which the writer accepts as it stands. Tests change one field
// of Titulos[0] or add slips, so a refusal or a different column can be traced to that change. Its
// date and slip must agree with the two expected records above.
struct Lote {
    TslCobranca cobranca;
    Lote()
    {
        cobranca.DataArquivo = QDate(2024, 1, 16);
        TslTitulo t;
        titulo341(t);
        cobranca.Titulos.Add(t);
    }
};

TEST(Cnab400Itau, OneSlipGivesHeaderDetailAndTrailerExactly)
{
    Lote lote;
    // The list starts with a stale line. The size of 3 checked below shows that the writer
    // replaces the caller's content instead of appending to it.
    QStringList linhas{QStringLiteral("lixo")};
    ASSERT_TRUE(cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas));
    // A fatal check, because the lines below index the list and would read past its end if a
    // record were missing.
    ASSERT_EQ(linhas.size(), 3);
    for (const QString &l : linhas)
        EXPECT_EQ(l.size(), 400);
    EXPECT_EQ(linhas[0], esperadoCabecalho341());
    EXPECT_EQ(linhas[1], esperadoDetalhe341());
    // The trailer is the type digit, 393 blanks and its own record number: 1 + 393 + 6 = 400
    // columns. The number counts the header and the trailer too, so one slip gives 3.
    EXPECT_EQ(linhas[2], QStringLiteral("9") + brancos(393) + QStringLiteral("000003"));
}

TEST(Cnab400Itau, SeveralSlipsNumberTheirRecordsAndWriteTheirOwnFields)
{
    Lote lote;
    TslTitulo t2;
    // Starts from the same data as the first slip, so the differences checked below come from the
    // assignments that follow.
    titulo341(t2);
    t2.NossoNumero = QStringLiteral("87654321");
    t2.TipoOcorrencia = TTipoOcorrencia::toRemessaDispensarJuros;
    t2.AceiteDocumento = TAceiteDocumento::adSim;
    t2.EspecieDocumento = TEspecieDocumento::edCheque;  // not in the table: 99
    t2.DataDesconto = QDate(2024, 1, 10);
    t2.ValorDesconto = reais("10.00");
    t2.Sacado.Endereco.CEP = QStringLiteral("12345");
    // This name and the agency on the next line differ from those of the first slip. They would
    // show up in the header if the writer took it from a later slip, which the last check of this
    // test rules out.
    t2.Cedente.Nome = QStringLiteral("Um nome de cedente que passa de trinta posições");
    t2.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("98765");
    lote.cobranca.Titulos.Add(t2);
    // The same slip goes in twice. The writer does not reject the repetition, and the two records
    // differ in their final sequence number, 000003 and 000004, which follows the position in the
    // file.
    lote.cobranca.Titulos.Add(t2);

    QStringList linhas;
    ASSERT_TRUE(cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas));
    ASSERT_EQ(linhas.size(), 5);
    // The later slips must leave the first detail untouched, down to its record number.
    EXPECT_EQ(linhas[1], esperadoDetalhe341());
    const QString d = linhas[2];
    EXPECT_EQ(d.size(), 400);
    // mid() counts from 0 while the layout counts from 1, so offset 17 is column 18. The same
    // shift of one applies to the other mid() checks in these tests.
    EXPECT_EQ(d.mid(17, 4), QStringLiteral("8765"));       // a five-digit agency keeps its last four
    EXPECT_EQ(d.mid(62, 8), QStringLiteral("87654321"));
    EXPECT_EQ(d.mid(108, 2), QStringLiteral("47"));
    EXPECT_EQ(d.mid(147, 2), QStringLiteral("99"));
    EXPECT_EQ(d.mid(149, 1), QStringLiteral("A"));
    EXPECT_EQ(d.mid(173, 6), QStringLiteral("100124"));
    // 10.00 is 1000 cents, written in 13 digits. The discount date before it takes the six columns
    // from 174 to 179.
    EXPECT_EQ(d.mid(179, 13), QStringLiteral("0000000001000"));
    // A postal code shorter than eight digits is filled with zeros on the right, 12345 becoming
    // 12345000. Zeros on the left would give a different code.
    EXPECT_EQ(d.mid(326, 8), QStringLiteral("12345000"));
    EXPECT_EQ(d.right(6), QStringLiteral("000003"));
    EXPECT_EQ(linhas[3].right(6), QStringLiteral("000004"));
    // Three slips plus header and trailer make five records, hence 000005.
    EXPECT_EQ(linhas[4], QStringLiteral("9") + brancos(393) + QStringLiteral("000005"));
    // The header comes from the first slip only.
    EXPECT_EQ(linhas[0], esperadoCabecalho341());
}

// A discount amount does not need a date: the date columns get zeros, the amount is still written,
// and the slip is not refused. Here 7.25 becomes 725 cents.
TEST(Cnab400Itau, DiscountWithoutDateWritesSixZerosAndTheAmount)
{
    Lote lote;
    lote.cobranca.Titulos[0].ValorDesconto = reais("7.25");
    QStringList linhas;
    cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas);
    EXPECT_EQ(linhas[1].mid(173, 6), zeros(6));
    EXPECT_EQ(linhas[1].mid(179, 13), QStringLiteral("0000000000725"));
}

TEST(Cnab400Itau, Bank653WritesItsNameCutToFifteen)
{
    Lote lote;
    // The slip must belong to the bank that is writing. With the fixture's 341 left in place, the
    // call would be refused as a slip of another bank.
    lote.cobranca.Titulos[0].Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("653"));
    QStringList linhas;
    ASSERT_TRUE(cnab::gerarRemessaCnab400Itau(cnab::banco653(), lote.cobranca, linhas));
    EXPECT_EQ(linhas[0].mid(76, 3), QStringLiteral("653"));
    // The blank at the end is the fifteenth character of the field: BANCO INDUSVAL takes fourteen.
    // The cut falls right after the space, so the check must keep it.
    EXPECT_EQ(linhas[0].mid(79, 15), QStringLiteral("BANCO INDUSVAL "));
    EXPECT_EQ(linhas[1].mid(139, 3), QStringLiteral("653"));
}

// Each case spoils one field of a valid slip and compares the whole message. Apart from the wrong
// bank, the messages name the slip by both its numbers, so the user can find it in a large batch.
TEST(Cnab400Itau, RefusesSlipsItCannotWrite)
{
    struct Caso {
        const char *nome;
        // A plain function pointer is enough because the lambdas in the table capture nothing. A
        // case that needs to capture a variable would not convert to this type.
        void (*preparar)(TslTitulo &);
        QString mensagem;
    };
    // The amount case is the first value that no longer fits: 100000000000.00 is 10000000000000
    // cents, 14 digits for 13 columns. The writer throws instead of cutting digits off. A negative
    // amount gets the same message, since the field has no room for a sign.
    const Caso casos[] = {
        {"another bank", [](TslTitulo &t) { t.Cedente.ContaBancaria.Banco.setCodigo(QStringLiteral("104")); },
         QStringLiteral("Titulo não pertence ao banco 341 - Banco Itaú S.A.")},
        {"unmapped occurrence",
         [](TslTitulo &t) { t.TipoOcorrencia = TTipoOcorrencia::toRemessaConcederDesconto; },
         QStringLiteral("Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: FAT-001")},
        {"amount of 14 digits in cents",
         [](TslTitulo &t) { t.ValorDocumento = reais("100000000000.00"); },
         QStringLiteral("O valor 100.000.000.000,00 do campo ValorDocumento não cabe em 13 posições da remessa"
                        " - Nosso número: 12345678 / Seu número: FAT-001")},
        {"negative amount", [](TslTitulo &t) { t.ValorAbatimento = reais("-1.00"); },
         QStringLiteral("O valor -1,00 do campo ValorAbatimento não cabe em 13 posições da remessa"
                        " - Nosso número: 12345678 / Seu número: FAT-001")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Lote lote;
        c.preparar(lote.cobranca.Titulos[0]);
        QStringList linhas;
        try {
            cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas);
            // Reached only when the writer did not throw. Without it, a case that is wrongly
            // accepted would pass unnoticed, since the message check sits in the catch block.
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
    }
}

TEST(Cnab400Itau, OccurrenceAndKindCodeTables)
{
    using O = TTipoOcorrencia;
    // The occurrences the writer accepts and the code each puts in columns 109-110. Adding one to
    // the writer means adding it here and making sure it is not in the refused list below.
    const std::pair<O, const char *> ocorrencias[] = {
        {O::toRemessaRegistrar, "01"},         {O::toRemessaBaixar, "02"},
        {O::toRemessaConcederAbatimento, "04"}, {O::toRemessaCancelarAbatimento, "05"},
        {O::toRemessaAlterarVencimento, "06"}, {O::toRemessaAlterarNumeroControle, "08"},
        {O::toRemessaProtestar, "09"},         {O::toRemessaCancelarInstrucaoProtesto, "18"},
        {O::toRemessaDispensarJuros, "47"},
    };
    for (const auto &[ocorrencia, codigo] : ocorrencias) {
        SCOPED_TRACE(codigo);
        Lote lote;
        lote.cobranca.Titulos[0].TipoOcorrencia = ocorrencia;
        QStringList linhas;
        ASSERT_TRUE(cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas));
        EXPECT_EQ(linhas[1].mid(108, 2), QString::fromLatin1(codigo));
    }
    // Every other occurrence, the return ones included, is refused.
    for (const O ocorrencia : {O::toRemessaDebitarEmConta, O::toRemessaCancelarDesconto,
                               O::toRemessaAlterarNomeEnderecoSacado, O::toRemessaOutrasOcorrencias,
                               O::toRetornoLiquidado}) {
        Lote lote;
        lote.cobranca.Titulos[0].TipoOcorrencia = ocorrencia;
        QStringList linhas;
        EXPECT_THROW(cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas), ErroCobranca)
            << int(ocorrencia);
    }

    using E = TEspecieDocumento;
    // Unlike occurrences, a kind without a code of its own is not refused but written as 99.
    // Several kinds share a code, such as the two that give 01, so a kind written to a file cannot
    // always be recovered when reading: the return tests expect 01 to come back as
    // edDuplicataMercantil.
    const std::pair<E, const char *> especies[] = {
        {E::edDuplicataMercantil, "01"}, {E::edDuplicataMercantialIndicacao, "01"},
        {E::edNotaPromissoria, "02"},    {E::edNotaPromissoriaRural, "02"},
        {E::edNotaSeguro, "03"},         {E::edMensalidadeEscolar, "04"},
        {E::edRecibo, "05"},             {E::edContrato, "06"},
        {E::edCosseguros, "07"},         {E::edDuplicataServico, "08"},
        {E::edDuplicataServicoIndicacao, "08"}, {E::edLetraCambio, "09"},
        {E::edNotaDebito, "13"},         {E::edCheque, "99"},
        {E::edFatura, "99"},             {E::edOutros, "99"},
        {E::edWarrant, "99"},            {E::edAluguel, "99"},
    };
    for (const auto &[especie, codigo] : especies) {
        SCOPED_TRACE(int(especie));
        Lote lote;
        lote.cobranca.Titulos[0].EspecieDocumento = especie;
        QStringList linhas;
        ASSERT_TRUE(cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas));
        EXPECT_EQ(linhas[1].mid(147, 2), QString::fromLatin1(codigo));
    }
}

// An empty batch has no first slip from which to take the header, and the writer answers with its
// own refusal.
TEST(Cnab400Itau, WriterCalledWithAnEmptyBatchRefusesIt)
{
    TslCobranca vazia;
    QStringList linhas{QStringLiteral("antiga")};
    try {
        cnab::gerarRemessaCnab400Itau(cnab::banco341(), vazia, linhas);
        ADD_FAILURE() << "no refusal";
    } catch (const ErroCobranca &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não há títulos para gerar remessa"));
    }
    // The old line is gone although the call threw, so a caller that catches the error cannot
    // mistake the content of an earlier run for a new file.
    EXPECT_TRUE(linhas.isEmpty());
}

// The upper limit from the accepted side: 99999999999.99 is 9999999999999 cents, exactly 13
// digits. One cent more needs 14 and falls under the refusal tested above.
TEST(Cnab400Itau, LargestAmountThatFitsIsWritten)
{
    Lote lote;
    lote.cobranca.Titulos[0].ValorDocumento = reais("99999999999.99");
    QStringList linhas;
    cnab::gerarRemessaCnab400Itau(cnab::banco341(), lote.cobranca, linhas);
    EXPECT_EQ(linhas[1].mid(126, 13), QStringLiteral("9999999999999"));
}

// ---- return ----

QString cabecalhoRetorno(const char *banco = "341", const char *data = "150124")
{
    // The numbers given to em() are 1-based columns, as in the layout. Bank and date are
    // parameters so that tests can build a header of another bank or year. The file number at
    // column 109 is padded with blanks on the left and must still read as 123.
    return LinhaFixa(400)
        .em(1, "02RETORNO01COBRANCA")
        .em(47, "FRIGORIFICO SAO JOAO LTDA")
        .em(77, banco)
        .em(95, data)
        .em(109, "  123");
}

QString detalheRetorno(const char *ocorrencia = "06", const char *credito = "160124")
{
    // The defaults describe a liquidated slip, code 06, with a credit date. The record holds no
    // bank code, which is why the same detail serves the tests of both banks. Amounts are in
    // cents, and the one at column 280 is padded with blanks instead of zeros, so the reader must
    // accept both forms.
    return LinhaFixa(400)
        .em(1, "1")
        .em(2, "02")
        .em(4, "12345678000199")
        .em(18, "0057")
        .em(24, "12345")
        .em(29, "7")
        .em(38, "FAT-001")
        .em(63, "12345678")
        .em(83, "109")
        .em(109, ocorrencia)
        .em(153, "0000000012345")
        .em(174, "01")
        .em(176, "0000000000250")
        .em(215, "0000000000010")
        .em(228, "0000000000100")
        .em(241, "0000000000200")
        .em(267, "0000000000050")
        .em(280, "         1000")
        .em(296, credito)
        .em(325, "JOSE DA SILVA");
}

// The record number is fixed at 000004, yet tests use this trailer in files with other numbers of
// lines and expect them to be read. The reader therefore does not compare it with the line count.
QString trailerRetorno() { return LinhaFixa(400).em(1, "9").em(395, "000004"); }

TEST(Cnab400ItauRetorno, ReadsHeaderAndDetailsIntoTheBatch)
{
    TslCobranca c;
    // The second detail has a code other than liquidation and a credit date of six zeros, which
    // must read as no date and not as an invalid one.
    const QStringList linhas{cabecalhoRetorno(), detalheRetorno(), detalheRetorno("45", "000000"), trailerRetorno()};
    ASSERT_TRUE(cnab::lerRetornoCnab400Itau(cnab::banco341(), c, linhas));
    EXPECT_EQ(c.NumeroArquivo, 123);
    EXPECT_EQ(c.DataArquivo, DataHora(QDate(2024, 1, 15)));
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TslTitulo &t = c.Titulos[0];
    // The name comes from the header and is repeated on the slip, without its padding. SeuNumero
    // and the payer's name, checked further down, keep their trailing blanks.
    EXPECT_EQ(t.Cedente.Nome, QStringLiteral("FRIGORIFICO SAO JOAO LTDA"));
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("341"));
    EXPECT_EQ(t.Cedente.TipoInscricao, TTipoInscricao::tiPessoaJuridica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, QStringLiteral("12345678000199"));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, QStringLiteral("0057"));
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, QStringLiteral("12345"));
    // The account number of the detail fills two fields, NumeroConta and CodigoCedente. The digit
    // at column 29 goes to DigitoCodigoCedente.
    EXPECT_EQ(t.Cedente.CodigoCedente, QStringLiteral("12345"));
    EXPECT_EQ(t.Cedente.DigitoCodigoCedente, QStringLiteral("7"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("FAT-001") + brancos(18));  // kept as it stands
    EXPECT_EQ(t.NossoNumero, QStringLiteral("12345678"));
    EXPECT_EQ(t.Carteira, QStringLiteral("109"));
    EXPECT_EQ(t.TipoOcorrencia, TTipoOcorrencia::toRetornoLiquidado);
    EXPECT_EQ(t.ValorDocumento, reais("123.45"));
    EXPECT_EQ(t.EspecieDocumento, TEspecieDocumento::edDuplicataMercantil);
    EXPECT_EQ(t.ValorDespesaCobranca, reais("2.50"));
    EXPECT_EQ(t.ValorIOF, reais("0.10"));
    EXPECT_EQ(t.ValorAbatimento, reais("1.00"));
    EXPECT_EQ(t.ValorDesconto, reais("2.00"));
    EXPECT_EQ(t.ValorMoraJuros, reais("0.50"));
    EXPECT_EQ(t.ValorOutrosCreditos, reais("10.00"));
    EXPECT_EQ(t.DataCredito, DataHora(QDate(2024, 1, 16)));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("JOSE DA SILVA") + brancos(17));
    // The detail built here gives no kind of registration for the payer, so the reader reports
    // tiOutro instead of guessing from the name.
    EXPECT_EQ(t.Sacado.TipoInscricao, TTipoInscricao::tiOutro);
    // A return that is not a liquidation carries no credit date.
    EXPECT_EQ(c.Titulos[1].TipoOcorrencia, TTipoOcorrencia::toRetornoDespesasProtesto);
    EXPECT_FALSE(c.Titulos[1].DataCredito.definida());
}

// Blank lines after the trailer (left by some transfers) do not hide it, and
// the details read are the same as without them; bank 653 reads the same way.
TEST(Cnab400ItauRetorno, TrailerFollowedByBlankLinesIsAWholeFile)
{
    for (const auto *banco : {&cnab::banco341(), &cnab::banco653()}) {
        TslCobranca c;
        // Comparing addresses works because banco341() returns a reference to the same object on
        // each call. The header must carry the code of the bank that reads it, or the file is
        // refused.
        const char *codigo = banco == &cnab::banco341() ? "341" : "653";
        // The last element is the control character 0x1A, which old DOS tools put at the end of
        // text files. It counts as blank, like the empty line before it, so the trailer is still
        // found.
        ASSERT_TRUE(cnab::lerRetornoCnab400Itau(*banco, c,
                                                {cabecalhoRetorno(codigo), detalheRetorno(), detalheRetorno("45"),
                                                 trailerRetorno(), QString(), QStringLiteral("\x1a")}));
        EXPECT_EQ(c.Titulos.Count(), 2);
        try {
            cnab::lerRetornoCnab400Itau(*banco, c, {cabecalhoRetorno(codigo), detalheRetorno(), QString()});
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Linha 2: o retorno termina sem o registro trailer")))
                << e.mensagem().toStdString();
        }
    }
}

TEST(Cnab400ItauRetorno, BlankCreditDateReadsAsNoDate)
{
    TslCobranca c;
    ASSERT_TRUE(cnab::lerRetornoCnab400Itau(cnab::banco341(), c,
                                            {cabecalhoRetorno(), detalheRetorno("02", "      "), trailerRetorno()}));
    EXPECT_FALSE(c.Titulos[0].DataCredito.definida());
}

// Two-digit years from 70 up belong to the 1900s and those up to 69 to the 2000s: 70 gives 1970
// and 69 gives 2069. A header followed directly by a trailer is a complete file with no slips.
TEST(Cnab400ItauRetorno, YearPivotAt69And70)
{
    TslCobranca c;
    cnab::lerRetornoCnab400Itau(cnab::banco341(), c, {cabecalhoRetorno("341", "010170"), trailerRetorno()});
    EXPECT_EQ(c.DataArquivo, DataHora(QDate(1970, 1, 1)));
    cnab::lerRetornoCnab400Itau(cnab::banco341(), c, {cabecalhoRetorno("341", "010169"), trailerRetorno()});
    EXPECT_EQ(c.DataArquivo, DataHora(QDate(2069, 1, 1)));
    EXPECT_EQ(c.Titulos.Count(), 0);
}

TEST(Cnab400ItauRetorno, OccurrenceTable)
{
    // Several codes lead to the same occurrence, for example 06 and 08 to toRetornoLiquidado.
    // Codes such as 01 or 47 fall to toRetornoOutrasOcorrencias without an error, whereas the
    // writer refuses an occurrence it cannot map.
    const std::pair<const char *, TTipoOcorrencia> casos[] = {
        {"02", TTipoOcorrencia::toRetornoRegistroConfirmado}, {"03", TTipoOcorrencia::toRetornoRegistroRecusado},
        {"08", TTipoOcorrencia::toRetornoLiquidado},          {"09", TTipoOcorrencia::toRetornoBaixado},
        {"11", TTipoOcorrencia::toRetornoTituloEmSer},        {"17", TTipoOcorrencia::toRetornoComandoRecusado},
        {"20", TTipoOcorrencia::toRetornoRecebimentoInstrucaoSustarProtesto},
        {"32", TTipoOcorrencia::toRetornoProtestado},         {"46", TTipoOcorrencia::toRetornoDespesasSustacaoProtesto},
        {"26", TTipoOcorrencia::toRetornoDebitoTarifas},      {"44", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"56", TTipoOcorrencia::toRetornoDebitoTarifas},      {"31", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"57", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"06", TTipoOcorrencia::toRetornoLiquidado},          {"12", TTipoOcorrencia::toRetornoAbatimentoConcedido},
        {"13", TTipoOcorrencia::toRetornoAbatimentoCancelado}, {"14", TTipoOcorrencia::toRetornoVencimentoAlterado},
        {"16", TTipoOcorrencia::toRetornoComandoRecusado},
        {"19", TTipoOcorrencia::toRetornoRecebimentoInstrucaoProtestar},
        {"23", TTipoOcorrencia::toRetornoEncaminhadoACartorio},
        {"34", TTipoOcorrencia::toRetornoDespesasProtesto},   {"35", TTipoOcorrencia::toRetornoDespesasSustacaoProtesto},
        {"27", TTipoOcorrencia::toRetornoDebitoTarifas},      {"28", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"29", TTipoOcorrencia::toRetornoDebitoTarifas},      {"30", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"33", TTipoOcorrencia::toRetornoDebitoTarifas},      {"36", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"40", TTipoOcorrencia::toRetornoDebitoTarifas},      {"43", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"48", TTipoOcorrencia::toRetornoDebitoTarifas},      {"51", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"53", TTipoOcorrencia::toRetornoDebitoTarifas},
        {"01", TTipoOcorrencia::toRetornoOutrasOcorrencias},  {"10", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"47", TTipoOcorrencia::toRetornoOutrasOcorrencias},  {"49", TTipoOcorrencia::toRetornoOutrasOcorrencias},
        {"50", TTipoOcorrencia::toRetornoOutrasOcorrencias},
    };
    for (const auto &[codigo, esperado] : casos) {
        SCOPED_TRACE(codigo);
        TslCobranca c;
        cnab::lerRetornoCnab400Itau(cnab::banco341(), c, {cabecalhoRetorno(), detalheRetorno(codigo), trailerRetorno()});
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, esperado);
    }
}

TEST(Cnab400ItauRetorno, KindBlankOrUnknownIsOutros)
{
    TslCobranca c;
    // A complete detail is laid down first and two columns are then overwritten. The order
    // matters: a later em() replaces what an earlier one wrote, so setting column 174 first would
    // lose it.
    const QString branco = LinhaFixa(400).em(1, detalheRetorno()).em(174, "  ");
    const QString treze = LinhaFixa(400).em(1, detalheRetorno()).em(174, "13");
    const QString doze = LinhaFixa(400).em(1, detalheRetorno()).em(174, "12");
    // The three variants go in one file, which also shows that an unknown kind does not stop the
    // reading of the details after it.
    cnab::lerRetornoCnab400Itau(cnab::banco341(), c, {cabecalhoRetorno(), branco, treze, doze, trailerRetorno()});
    ASSERT_EQ(c.Titulos.Count(), 3);
    EXPECT_EQ(c.Titulos[0].EspecieDocumento, TEspecieDocumento::edOutros);
    EXPECT_EQ(c.Titulos[1].EspecieDocumento, TEspecieDocumento::edNotaDebito);
    EXPECT_EQ(c.Titulos[2].EspecieDocumento, TEspecieDocumento::edOutros);

    using E = TEspecieDocumento;
    const std::pair<const char *, E> casos[] = {
        {"01", E::edDuplicataMercantil}, {"02", E::edNotaPromissoria}, {"03", E::edNotaSeguro},
        {"04", E::edMensalidadeEscolar}, {"05", E::edRecibo},          {"06", E::edContrato},
        {"07", E::edCosseguros},         {"08", E::edDuplicataServico}, {"09", E::edLetraCambio},
        {"10", E::edOutros},             {"99", E::edOutros},
    };
    for (const auto &[codigo, esperado] : casos) {
        SCOPED_TRACE(codigo);
        TslCobranca lida;
        const QString linha = LinhaFixa(400).em(1, detalheRetorno()).em(174, codigo);
        cnab::lerRetornoCnab400Itau(cnab::banco341(), lida, {cabecalhoRetorno(), linha, trailerRetorno()});
        ASSERT_EQ(lida.Titulos.Count(), 1);
        EXPECT_EQ(lida.Titulos[0].EspecieDocumento, esperado);
    }
}

TEST(Cnab400ItauRetorno, SkipsLinesThatAreNotDetailsAndNeverReadsTheLastLine)
{
    TslCobranca c;
    // A record whose type is neither detail nor trailer is passed over without an error and adds
    // no slip.
    const QString outro = LinhaFixa(400).em(1, "4");
    // The last line, the trailer, is never read, even when the rest of it
    // looks like a detail.
    const QString trailer = LinhaFixa(400).em(1, detalheRetorno()).em(1, "9");
    cnab::lerRetornoCnab400Itau(cnab::banco341(), c, {cabecalhoRetorno(), outro, detalheRetorno(), trailer});
    EXPECT_EQ(c.Titulos.Count(), 1);
}

TEST(Cnab400ItauRetorno, Refusals)
{
    // titulosDepois is the number of slips left in the batch after the refusal, which shows how
    // far the reading got before it stopped.
    struct Caso {
        const char *nome;
        QStringList linhas;
        QString mensagem;
        int titulosDepois;
    };
    const QString quebrada = detalheRetorno().left(250);
    const QString letras = LinhaFixa(400).em(1, detalheRetorno()).em(153, "00000000A2345");
    const QString dataInvalida = detalheRetorno("06", "310224");
    const Caso casos[] = {
        {"empty", {}, QStringLiteral("O retorno está vazio. Não há dados para processar"), 0},
        {"not a return", {LinhaFixa(400).em(1, "01REMESSA01COBRANCA"), trailerRetorno()},
         QStringLiteral("ret.txt não é um arquivo de retorno de cobrança"), 0},
        {"other bank", {cabecalhoRetorno("653"), trailerRetorno()},
         QStringLiteral("Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A."), 0},
        {"truncated detail", {cabecalhoRetorno(), detalheRetorno(), quebrada, trailerRetorno()},
         QStringLiteral("Linha 3: registro com 250 caracteres; o layout pede 400"), 1},
        {"letter in an amount", {cabecalhoRetorno(), letras, trailerRetorno()},
         QStringLiteral("Linha 2: '00000000A2345' não é um valor inteiro válido"), 0},
        {"impossible credit date", {cabecalhoRetorno(), dataInvalida, trailerRetorno()},
         QStringLiteral("Linha 2: '310224' não é uma data válida"), 0},
        // A file cut short: its last line is a detail, not the trailer.
        {"cut before the trailer", {cabecalhoRetorno(), detalheRetorno(), detalheRetorno("45", "000000")},
         QStringLiteral("Linha 3: o retorno termina sem o registro trailer (tipo 9); o arquivo está incompleto e "
                        "nenhum título dele foi lido"),
         0},
        {"cut inside a detail", {cabecalhoRetorno(), detalheRetorno(), detalheRetorno().left(120)},
         QStringLiteral("Linha 3: o retorno termina sem o registro trailer (tipo 9); o arquivo está incompleto e "
                        "nenhum título dele foi lido"),
         0},
        {"header alone", {cabecalhoRetorno()},
         QStringLiteral("Linha 1: o retorno termina sem o registro trailer (tipo 9); o arquivo está incompleto e "
                        "nenhum título dele foi lido"),
         0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TslCobranca cob;
        // The refusal of a file that is not a return quotes this name, so it must be set before
        // the call.
        cob.NomeArquivo = QStringLiteral("ret.txt");
        TslTitulo velho;
        // A slip from before the call. Since it is never among the slips counted at the end, the
        // reader empties the batch even when it then refuses the file, the empty one included.
        cob.Titulos.Add(velho);
        try {
            cnab::lerRetornoCnab400Itau(cnab::banco341(), cob, c.linhas);
            ADD_FAILURE() << "no refusal";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), c.mensagem);
        }
        EXPECT_EQ(cob.Titulos.Count(), c.titulosDepois);
    }
}

TEST(Cnab400ItauRetorno, Bank653AcceptsItsOwnHeader)
{
    TslCobranca c;
    EXPECT_TRUE(cnab::lerRetornoCnab400Itau(cnab::banco653(), c,
                                            {cabecalhoRetorno("653"), detalheRetorno(), trailerRetorno()}));
    ASSERT_EQ(c.Titulos.Count(), 1);
    // The detail carries no bank code, so 653 can only come from the header or from the bank
    // passed to the reader.
    EXPECT_EQ(c.Titulos[0].Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("653"));
}

} // namespace

namespace {

TEST(Cnab400ItauRetorno, FileNumberIsReadTrimmed)
{
    TslCobranca c;
    // The number now stands at the left of its five columns, with blanks after it, while the usual
    // header has it at the right. The padding must fill all five, otherwise digits of the 123
    // underneath would remain and change the result.
    const QString cab = LinhaFixa(400).em(1, cabecalhoRetorno()).em(109, "45   ");
    cnab::lerRetornoCnab400Itau(cnab::banco341(), c, {cab, trailerRetorno()});
    EXPECT_EQ(c.NumeroArquivo, 45);
}

} // namespace
