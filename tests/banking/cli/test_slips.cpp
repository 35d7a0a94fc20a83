// The slips verb end to end, on files in a temporary folder.
#include "tests/banking/BancosDeTeste.h"
#include "tests/banking/cnab/FixturesCnab.h"

#include "banking/cli/LoteJson.h"
#include "banking/cli/SlipsVerb.h"
#include "banking/cnab/Cnab.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;

namespace {

// What one run of the verb leaves behind. The status starts at -1, which none of the tests
// expects, so it cannot pass for a result of the verb.
struct Execucao {
    int status = -1;
    QString saida;
    QString erro;
};

// Runs the verb inside the test process. Its two streams write straight into the strings of the
// result, so normal output and messages are checked apart. The arguments may start with the verb's
// own name, as in the first test, or with the first option, as in the others.
Execucao rodar(const QStringList &args)
{
    Execucao e;
    QTextStream out(&e.saida);
    QTextStream err(&e.erro);
    e.status = kolva::banking::cli::runSlipsVerb(args, out, err);
    out.flush();
    err.flush();
    return e;
}

// The JSON of the slip of fixtures titulo341 (the worked barcode example of bank 341).
const char *const kTitulo341 = R"({
      "TipoOcorrencia": "toRemessaRegistrar",
      "SeuNumero": "FAT-001", "NossoNumero": "12345678", "Carteira": "109", "NumeroDocumento": "NF123",
      "DataVencimento": "2024-01-15", "DataDocumento": "2024-01-02",
      "ValorDocumento": "123.45", "ValorMoraJuros": 0.5,
      "EspecieDocumento": "edDuplicataMercantil", "AceiteDocumento": "adNao",
      "Cedente": {
        "Nome": "Frigorífico São João Ltda", "TipoInscricao": "tiPessoaJuridica", "NumeroCPFCGC": "12345678000199",
        "ContaBancaria": {"Banco": "341", "CodigoAgencia": "0057", "NumeroConta": "12345", "DigitoConta": "7"}
      },
      "Sacado": {
        "Nome": "José da Silva", "TipoInscricao": "tiPessoaFisica", "NumeroCPFCGC": "12345678901",
        "Endereco": {"Rua": "Rua das Flores", "Numero": "100", "Complemento": "Apto 2", "Bairro": "Centro",
                     "CEP": "01310100", "Cidade": "São Paulo", "Estado": "SP"}
      }
    })";

// A slip of bank 104 (CNAB240 or CNAB400).
const char *const kTitulo104 = R"({
      "NossoNumero": "1234567891", "SeuNumero": "4455", "Carteira": "1",
      "DataVencimento": "2024-01-15", "DataDocumento": "2024-01-02", "ValorDocumento": "1500.00",
      "EspecieDocumento": "edDuplicataMercantil",
      "Cedente": {"Nome": "Frigorífico", "TipoInscricao": "tiPessoaJuridica", "NumeroCPFCGC": "12345678000199",
                  "CodigoCedente": "654321",
                  "ContaBancaria": {"Banco": {"Codigo": "104"}, "CodigoAgencia": "1234", "DigitoAgencia": "5",
                                    "NumeroConta": "123456", "DigitoConta": "0"}},
      "Sacado": {"Nome": "José", "NumeroCPFCGC": "12345678901"}
    })";

// A folder for one test. QTemporaryDir deletes it with all it holds when the Pasta goes, so paths
// taken from it are of no use after that.
struct Pasta {
    QTemporaryDir dir;
    QString caminho(const char *nome) const { return dir.filePath(QString::fromLatin1(nome)); }
    // Hidden files are listed as well, so a temporary file left under a name with a leading dot
    // would show up in the checks.
    QStringList arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // Replaces the file if it is already there and gives back its full path, ready to be passed as
    // an argument. The file closes when the function returns, so the verb finds all the bytes on
    // disk.
    QString gravar(const char *nome, const QByteArray &dados) const
    {
        QFile f(caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return caminho(nome);
    }
    // A file that does not open fails the test but does not stop it; the caller then goes on with
    // empty bytes.
    QByteArray ler(const char *nome) const
    {
        QFile f(caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

// Builds a batch around the slips, which come as JSON objects with commas between them; empty text
// gives an empty list. The extra text goes in as it is between two properties, so it has to begin
// with its own comma, as in , "LayoutArquivo": "laCNAB240".
QByteArray lote(const QByteArray &titulos, const char *extra = "")
{
    return QByteArray(R"({"NumeroArquivo": 7, "DataArquivo": "2024-01-16T10:20:30")") + extra
           + R"(, "Titulos": [)" + titulos + "]}";
}

// The slip of kTitulo341 with its ValorDocumento written as `valor`.
QByteArray comValor(const QByteArray &valor)
{
    // The value goes in without quotes added: 1e999 becomes a JSON number, and a caller that wants
    // a text passes the quotes too. The searched text must match kTitulo341 to the last space,
    // since replace changes nothing, and says nothing, when it finds no match.
    return QByteArray(kTitulo341).replace(R"("ValorDocumento": "123.45")", "\"ValorDocumento\": " + valor);
}

// Latin-1 gives one byte for each character, so a record of 400 characters stays 400 bytes long.
// The last line gets its line end too, which is why a split on the line feed yields one empty
// piece at the end.
QByteArray linhasCrLf(const QStringList &linhas)
{
    QByteArray b;
    for (const QString &l : linhas)
        b += l.toLatin1() + "\r\n";
    return b;
}

TEST(SlipsVerb, BatchGivesBarcodesTypedLinesAndTheRemittanceFile)
{
    Pasta pasta;
    const QString json = pasta.gravar("lote.json", lote(kTitulo341));
    const Execucao e = rodar({QStringLiteral("slips"), QStringLiteral("--batch"), json, QStringLiteral("--remessa"),
                              pasta.caminho("saida.rem"), QStringLiteral("--layout"), QStringLiteral("cnab400")});
    ASSERT_EQ(e.status, 0) << e.erro.toStdString();
    // The expected barcode can be checked by hand. After 341, the currency digit 9 and the check
    // digit 6 come 9596, the days from 1997-10-07 to the due date 2024-01-15, and 0000012345, the
    // amount 123.45 in cents. The other 25 digits begin with the portfolio 109 and the slip's
    // number 12345678. The last group of the typed line repeats the 9596 and the amount.
    EXPECT_EQ(e.saida, QStringLiteral("Título 1: nosso número 12345678\n"
                                      "Código de barras : 34196959600000123451091234567800057123457000\n"
                                      "Linha digitável  : 34191.09123 34567.800056 71234.570001 6 95960000012345\n"
                                      "Remessa gravada: %1 (CNAB400, 1 título)\n")
                              .arg(pasta.caminho("saida.rem")));
    EXPECT_TRUE(e.erro.isEmpty());

    // The same file as the CNAB layout writes for the slip built in code.
    TslCobranca esperado;
    // The same date and time that lote() writes into the JSON; the two have to change together for
    // the files to stay equal.
    esperado.DataArquivo = QDateTime(QDate(2024, 1, 16), QTime(10, 20, 30));
    TslTitulo t;
    // The slip of kTitulo341 built in code. A value changed in one of the two and not in the other
    // shows up as a difference between the files below.
    titulo341(t);
    esperado.Titulos.Add(t);
    QStringList linhas;
    kolva::banking::cnab::gerarRemessaCnab400Itau(kolva::banking::cnab::banco341(), esperado, linhas);
    EXPECT_EQ(pasta.ler("saida.rem"), linhasCrLf(linhas));
}

// The message says the layout the bank wrote, and a layout asked for that
// the bank does not write is refused before any file: banks 341 and 653
// write CNAB400 only (the batch's own LayoutArquivo does not change that).
TEST(SlipsVerb, ALayoutTheBankDoesNotWriteIsRefusedAndTheMessageSaysTheLayoutWritten)
{
    Pasta pasta;
    const QString saida = pasta.caminho("saida.rem");
    for (const char *banco : {"341", "653"}) {
        SCOPED_TRACE(banco);
        const QByteArray titulo = QByteArray(kTitulo341).replace(R"("Banco": "341")", QByteArray(R"("Banco": ")") + banco + '"');
        // The slip goes in twice so that the closing message has to use the plural, 2 títulos,
        // where the first test has 1 título.
        const QString json = pasta.gravar("lote.json", lote(titulo + "," + titulo));
        Execucao e = rodar({QStringLiteral("--batch"), json, QStringLiteral("--remessa"), saida, QStringLiteral("--layout"),
                            QStringLiteral("cnab240")});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.erro, QStringLiteral("slips: %1: o banco %2 grava a remessa só no layout CNAB400: --layout cnab240 não "
                                         "vale para ele; nada foi gravado\n")
                              .arg(json, QString::fromLatin1(banco)));
        EXPECT_EQ(e.saida, QString());
        // The refusal comes before the output is opened, so not even an empty file may be there.
        EXPECT_FALSE(QFile::exists(saida));

        // This time the layout comes from the batch's own property and not from the option. That
        // is no refusal: the bank writes its CNAB400 and the message names the layout really
        // written.
        const QString doLote = pasta.gravar("lote240.json", lote(titulo + "," + titulo, R"(, "LayoutArquivo": "laCNAB240")"));
        e = rodar({QStringLiteral("--batch"), doLote, QStringLiteral("--remessa"), saida});
        ASSERT_EQ(e.status, 0) << e.erro.toStdString();
        EXPECT_TRUE(e.saida.endsWith(QStringLiteral("Remessa gravada: %1 (CNAB400, 2 títulos)\n").arg(saida)))
            << e.saida.toStdString();
        // The split removes the line feed only, so a record of 400 characters measures 401 with
        // its carriage return.
        EXPECT_EQ(pasta.ler("saida.rem").split('\n').first().size(), 401);
        // Without this the file of bank 341 would still be there in the round of bank 653, and the
        // check that a refusal writes no file would fail.
        QFile::remove(saida);
    }
}

TEST(SlipsVerb, Bank104InCnab240)
{
    Pasta pasta;
    const char *titulo104 = kTitulo104;
    // Two slips of the same bank, with the same data, since only the number of records and their
    // shape are checked here.
    const QString json = pasta.gravar("lote.json", lote(QByteArray(titulo104) + "," + titulo104));
    const Execucao e = rodar({QStringLiteral("--batch"), json, QStringLiteral("--remessa"), pasta.caminho("c.rem"),
                              QStringLiteral("--layout"), QStringLiteral("cnab240")});
    ASSERT_EQ(e.status, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.endsWith(QStringLiteral("(CNAB240, 2 títulos)\n")));
    const QList<QByteArray> linhas = pasta.ler("c.rem").split('\n');
    // Eight records and the empty piece after the last line end. Four of the records open and
    // close the file and its single group of slips, which leaves two for each of the two slips.
    ASSERT_EQ(linhas.size(), 9);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(linhas[i].size(), 241);
        EXPECT_TRUE(linhas[i].endsWith('\r'));
    }
    // The closing record of the file: bank 104, group 9999, type 9, nine blanks, then 000001
    // groups and 000008 records. The last number must agree with the lines counted above.
    EXPECT_TRUE(linhas[7].startsWith("10499999         000001000008"));
    EXPECT_EQ(e.saida.count(QStringLiteral("Código de barras : 104")), 2);
}

TEST(SlipsVerb, ReturnFileGivesTheSlipsInTheReport)
{
    Pasta pasta;
    // The columns given to em() count from 1. The header names bank 341 at 77, the file's date
    // 150124 at 95, reported as 15/01/2024, and its number 00009 at 109, reported as 9.
    const QString cab = LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(47, "FRIGORIFICO").em(77, "341")
                            .em(95, "150124").em(109, "00009");
    // The detail carries what the report is checked for: the slip's number at 63, the occurrence
    // 06 at 109, which is reported as a paid slip, the amount 0000000012345 at 153, reported as
    // 123,45, and the credit date 160124 at 296. The other amounts are written as 13 zeros.
    const QString det = LinhaFixa(400)
                            .em(1, "102123456780001990057001234570")
                            .em(38, "FAT-001").em(63, "12345678").em(83, "109").em(109, "06")
                            .em(153, "0000000012345").em(174, "01")
                            .em(176, zeros(13)).em(215, zeros(13)).em(228, zeros(13)).em(241, zeros(13))
                            .em(267, zeros(13)).em(280, zeros(13)).em(296, "160124").em(325, "JOSE DA SILVA");
    const QString ret = pasta.gravar("r.ret", linhasCrLf({cab, det, LinhaFixa(400).em(1, "9")}));
    const Execucao e = rodar({QStringLiteral("--retorno"), ret});
    ASSERT_EQ(e.status, 0) << e.erro.toStdString();
    const QStringList linhas = e.saida.split(QLatin1Char('\n'));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Nome do arquivo  : ") + ret));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Número do arquivo: 9")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Data do arquivo  : 15/01/2024")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Tipo de movimento: Retorno")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Tipo ocorrência  : O título foi liquidado")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Nosso número     : 12345678")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Valor documento  : 123,45")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Data crédito     : 16/01/2024")));
    EXPECT_TRUE(linhas.contains(QStringLiteral(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0057 / 12345-7")));
    // Reading a return leaves the folder as it was: the input is there and no other file has been
    // added.
    EXPECT_TRUE(pasta.arquivos() == QStringList{QStringLiteral("r.ret")});
}

// A return of bank 341: header, details (each a slip number, amount, credit
// date and payer), trailer; Windows-1252 bytes, CR LF.
QByteArray retorno341(const QList<std::tuple<int, const char *, const char *, QString>> &detalhes,
                      const QStringList &extras = {})
{
    QStringList linhas{LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(47, "FRIGORIFICO").em(77, "341")
                           .em(95, "150124").em(109, "00009")};
    // Each detail gets a number of its own in two places: 2 becomes FAT-2 and the slip number
    // 10000002. The amount comes as the 13 digits of the record, and the date as its six
    // characters, so that a test can also pass zeros, blanks or a wrong digit.
    for (const auto &[numero, valor, credito, sacado] : detalhes)
        linhas << LinhaFixa(400)
                      .em(1, "102123456780001990057001234570")
                      .em(38, QStringLiteral("FAT-%1").arg(numero)).em(63, QString::number(10000000 + numero))
                      .em(83, "109").em(109, "06").em(153, valor).em(174, "01")
                      .em(176, zeros(13)).em(215, "0000000000010").em(228, zeros(13)).em(241, zeros(13))
                      .em(267, "0000000000250").em(280, zeros(13)).em(296, credito).em(325, sacado);
    // The extra records go before the trailer, after the last slip, so the reader meets them while
    // it is still looking for details.
    linhas << extras << LinhaFixa(400).em(1, "9");
    QByteArray b;
    for (const QString &l : linhas) {
        // In Windows-1252 an accented letter is a single byte, so names such as JOÃO leave the
        // later columns in place and the record at 400 bytes.
        QStringEncoder ansi("windows-1252");
        b += QByteArray(ansi.encode(l)) + "\r\n";
    }
    return b;
}

TEST(SlipsVerb, ReturnReportIsTheReportOfTheBatchThatKeepsEverySlip)
{
    // The verb prints a return slip by slip without keeping the slips: its
    // text must be that of the batch report with every slip read into the list.
    Pasta pasta;
    // The three slips have different credit dates: a real one, one of zeros and one of blanks. The
    // record of type 4 at the end must not become a fourth slip. The payer of the first slip comes
    // back in the third, after another one.
    const QString ret = pasta.gravar(
        "r.ret", retorno341({{1, "0000000012345", "160124", QStringLiteral("JOÃO DA SILVA")},
                             {2, "0000000100000", "000000", QStringLiteral("MARIA JOSÉ")},
                             {3, "0000000000001", "      ", QStringLiteral("JOÃO DA SILVA")}},
                            {LinhaFixa(400).em(1, "4").texto()}));
    TslCobranca lido;
    // LerRetorno takes no argument: the object has to know the file's name before the call. The
    // same path is then part of the report, so it must be the one that the verb is given.
    lido.NomeArquivo = ret;
    ASSERT_TRUE(lido.LerRetorno());
    ASSERT_EQ(lido.Titulos.Count(), 3);
    QString esperado;
    // Some lines of the report already end in a line feed and others do not. One is added only
    // where it is absent, so that the text has no extra empty lines.
    for (const QString &linha : lido.GerarRelatorio())
        esperado += linha.endsWith(QLatin1Char('\n')) ? linha : linha + QLatin1Char('\n');
    // Makes sure that the accents were read correctly on this side. Otherwise two texts spoilt in
    // the same way would still compare as equal.
    EXPECT_TRUE(esperado.contains(QStringLiteral(" Nome / Inscrição: MARIA JOSÉ")));

    const Execucao e = rodar({QStringLiteral("--retorno"), ret});
    ASSERT_EQ(e.status, 0) << e.erro.toStdString();
    EXPECT_EQ(e.saida, esperado);
    EXPECT_TRUE(e.erro.isEmpty());
}

TEST(SlipsVerb, BadDetailAfterGoodOnesPrintsNothing)
{
    Pasta pasta;
    const QString ret = pasta.gravar("r.ret", retorno341({{1, "0000000012345", "160124", QStringLiteral("A")},
                                                          {2, "0000000012345", "160124", QStringLiteral("B")},
                                                          {3, "00000000123X5", "160124", QStringLiteral("C")}}));
    const Execucao e = rodar({QStringLiteral("--retorno"), ret});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.erro, QStringLiteral("slips: %1: Linha 4: '00000000123X5' não é um valor inteiro válido\n").arg(ret));
    // The slips are printed without being kept, and text already printed cannot be taken back, so
    // the refusal has to come before the first of the two good slips is shown.
    EXPECT_EQ(e.saida, QString());
}

TEST(LoteJson, ValuesRepeatedFromSlipToSlipAreSharedAndEveryChangeIsKept)
{
    // A value equal to the previous slip's is kept once (a large batch holds
    // the issuer's data once); a new value, and a return to an older one, must
    // still land on the right slip.
    const QByteArray json = lote(R"({"Cedente": {"Nome": "Frigorífico A"}, "Instrucoes": ["x", "y"],
                                     "Sacado": {"Endereco": {"Estado": "SP"}}},
                                    {"Cedente": {"Nome": "Frigorífico A"}, "Instrucoes": ["x", "y"],
                                     "Sacado": {"Endereco": {"Estado": "SP"}}},
                                    {"Cedente": {"Nome": "Frigorífico B"}, "Instrucoes": ["z"],
                                     "Sacado": {"Endereco": {"Estado": "RJ"}}},
                                    {"Cedente": {"Nome": "Frigor\u00edfico A"}, "Instrucoes": [],
                                     "Sacado": {"Endereco": {"Estado": "SP"}}})");
    TslCobranca c;
    cli::lerLoteJson(json, c);
    ASSERT_EQ(c.Titulos.Count(), 4);
    const QString a = QStringLiteral("Frigorífico A");
    EXPECT_EQ(c.Titulos[0].Cedente.Nome, a);
    EXPECT_EQ(c.Titulos[1].Cedente.Nome, a);
    EXPECT_EQ(c.Titulos[2].Cedente.Nome, QStringLiteral("Frigorífico B"));
    EXPECT_EQ(c.Titulos[3].Cedente.Nome, a);
    // Equal text would not show that the value is shared. Two QStrings with the same data address
    // use one buffer, and constData() gives that address without making a copy of its own.
    EXPECT_EQ(c.Titulos[0].Cedente.Nome.constData(), c.Titulos[1].Cedente.Nome.constData());
    EXPECT_EQ(c.Titulos[1].Instrucoes, (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // The list is shared as a whole, not only the texts inside it.
    EXPECT_EQ(c.Titulos[0].Instrucoes.constData(), c.Titulos[1].Instrucoes.constData());
    EXPECT_EQ(c.Titulos[2].Instrucoes, QStringList{QStringLiteral("z")});
    EXPECT_TRUE(c.Titulos[3].Instrucoes.isEmpty());
    EXPECT_EQ(c.Titulos[1].Sacado.Endereco.Estado.texto(), QStringLiteral("SP"));
    EXPECT_EQ(c.Titulos[2].Sacado.Endereco.Estado.texto(), QStringLiteral("RJ"));
    EXPECT_EQ(c.Titulos[3].Sacado.Endereco.Estado.texto(), QStringLiteral("SP"));
}

// The verb with every slip of the batch kept until the outputs are written:
// so it goes when a PIX API is configured. Only the API's own address is set,
// which lets no slip get a charge (the sandbox needs the portal, production
// the security host as well), so nothing is sent anywhere.
Execucao rodarGuardando(const QStringList &args)
{
    // The environment belongs to the whole process, so the variable is set for this one run only.
    // Left in place, it would make the next plain rodar() keep its slips too, and the tests would
    // compare a run with another of its own kind.
    qputenv("KOLVA_PIX_ITAU_API", "https://127.0.0.1:9");
    const Execucao e = rodar(args);
    qunsetenv("KOLVA_PIX_ITAU_API");
    return e;
}

TEST(SlipsVerb, RemittanceAndReportGiveWhatTheBatchWithEverySlipKeptGives)
{
    // With the remittance and the report as the only outputs the slips are
    // not kept: they are read again where needed. Against the same run with
    // every slip kept: the same file, status, messages and printed text; the
    // remittance alone prints the same text without the report.
    Pasta pasta;
    const QByteArray t341 = kTitulo341;
    // The slip of kTitulo341 for another bank. Nothing else changes, so the agency and the account
    // stay those of the original.
    const auto comBanco = [&](const char *banco) {
        return QByteArray(kTitulo341).replace(R"("Banco": "341")", QByteArray(R"("Banco": ")") + banco + '"');
    };
    // Makes slip i differ from its neighbours. For i = 2 the amount is 114.02 and 12345678 becomes
    // 12345672, wherever it occurs: the tax numbers of issuer and payer begin with those digits
    // and change as well. In a slip of bank 104 only these digits are found; the other texts are
    // not there. The amount needs i below 10, or it would have three decimals.
    const auto variante = [](QByteArray titulo, int i) {
        return titulo.replace("FAT-001", "FAT-00" + QByteArray::number(i))
            .replace("12345678", QByteArray::number(12345670 + i))
            .replace("José da Silva", "Conceição Ângelo Müller " + QByteArray::number(i))
            .replace(R"("123.45")", '"' + QByteArray::number(100 + 7 * i) + ".0" + QByteArray::number(i) + '"');
    };
    // Slips 1 to n with commas between them and none at either end, so the result can go into a
    // list or be joined to further slips.
    const auto varios = [&](const QByteArray &titulo, int n) {
        QByteArray b;
        for (int i = 1; i <= n; ++i)
            b += (i > 1 ? "," : "") + variante(titulo, i);
        return b;
    };
    const QByteArray t104 = QByteArray(kTitulo104).replace(R"("Nome": "José")", R"("Nome": "José Conceição")");
    // The same slip with a charge asked for. As no PIX address is complete in these runs, it ends
    // in a notice, and the remittance is written all the same.
    const QByteArray pix341 = QByteArray(kTitulo341).replace(
        R"("TipoOcorrencia": "toRemessaRegistrar",)",
        R"("TipoOcorrencia": "toRemessaRegistrar", "EmissaoQrCode": {"Gerar": 1},)");
    struct Caso {
        const char *nome;
        QByteArray json;
        QStringList extra;  // more arguments
        bool grava;         // the batch is good and its file is written
    };
    // Several batches give their number, layout or movement after the slips. A run that does not
    // keep the slips has read past all of them before it knows these values, and must still write
    // the file that the kept run writes. The refused batches put the cause in different places: in
    // the batch as a whole, in the last slip, or in slips that follow good ones.
    const Caso casos[] = {
        {"341, accents, the batch's properties after its slips",
         R"({"Titulos": [)" + varios(t341, 3) + R"(], "NumeroArquivo": 9, "DataArquivo": "2024-02-20T08:00:00"})",
         {}, true},
        {"653", lote(varios(comBanco("653"), 2)), {}, true},
        {"104 in CNAB240 chosen over the batch's CNAB400",
         lote(varios(t104, 3), R"(, "LayoutArquivo": "laCNAB400")"), {QStringLiteral("--layout"), QStringLiteral("cnab240")}, true},
        {"104 in the batch's CNAB400", lote(varios(t104, 2), R"(, "LayoutArquivo": "laCNAB400")"), {}, true},
        {"a slip with a PIX charge and no PIX address", lote(t341 + "," + pix341), {}, true},
        {"104 test remittance, its movement after the slips",
         R"({"DataArquivo": "2024-02-20T08:00:00", "LayoutArquivo": "laCNAB240", "Titulos": [)" + varios(t104, 2)
             + R"(], "TipoMovimento": "tmRemessaTeste"})",
         {}, true},
        {"104, the batch's layout after the slips",
         R"({"DataArquivo": "2024-02-20T08:00:00", "Titulos": [)" + varios(t104, 2) + R"(], "LayoutArquivo": "laCNAB240"})",
         {}, true},
        {"a payer name with letters outside the code page",
         lote(t341 + "," + QByteArray(kTitulo341).replace("José da Silva", "José 漢字")), {}, true},
        {"104 without a layout", lote(t104, R"(, "LayoutArquivo": "laOutro")"), {}, false},
        {"bank 237", lote(comBanco("237")), {}, false},
        {"bank 001", lote(comBanco("001")), {}, false},
        {"no slips", lote(""), {}, false},
        {"third slip with an occurrence the layout lacks",
         lote(varios(t341, 2) + ","
              + QByteArray(kTitulo341).replace("toRemessaRegistrar", "toRemessaConcederDesconto")),
         {}, false},
        {"second slip of another bank", lote(t341 + "," + t104), {}, false},
        {"104 in CNAB240, second slip of another bank", lote(t104 + "," + t341),
         {QStringLiteral("--layout"), QStringLiteral("cnab240")}, false},
        {"interest too large for the record in the last slip",
         lote(varios(t341, 2) + "," + QByteArray(kTitulo341).replace("0.5", "99999999999999.5")), {}, false},
        {"malformed third slip", lote(varios(t341, 2) + R"(, {"NossoNumero": })"), {}, false},
    };
    const QString saida = pasta.caminho("saida.rem");
    // Stands in the output file before each run. A good batch has to replace it and a refused one
    // has to leave it as it was, which an absent file could not show.
    const QString anterior = QStringLiteral("remessa anterior");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString json = pasta.gravar("lote.json", c.json);
        const QStringList args = QStringList{QStringLiteral("--batch"), json, QStringLiteral("--remessa"), saida} + c.extra;

        const QStringList relatorio{QStringLiteral("--report")};
        pasta.gravar("saida.rem", anterior.toLatin1());
        const Execucao guardados = rodarGuardando(args + relatorio);
        // Read now, because the next run writes to the same path.
        const QByteArray arquivoGuardados = pasta.ler("saida.rem");

        pasta.gravar("saida.rem", anterior.toLatin1());
        // The same arguments without the PIX variable, so this is the run that does not keep the
        // slips. Status, messages, text and file must all be equal.
        const Execucao comRelatorio = rodar(args + relatorio);
        EXPECT_EQ(comRelatorio.status, guardados.status);
        EXPECT_EQ(comRelatorio.erro, guardados.erro);
        EXPECT_EQ(comRelatorio.saida, guardados.saida);
        EXPECT_EQ(pasta.ler("saida.rem"), arquivoGuardados);

        // The report alone.
        const QStringList soRelatorio{QStringLiteral("--batch"), json, QStringLiteral("--report")};
        // Without a remittance, a batch that only the file layout refuses may well be accepted, so
        // the result is compared with a kept run of the same arguments and not with the field
        // grava.
        const Execucao relatorioGuardado = rodarGuardando(soRelatorio);
        const Execucao relatorioSo = rodar(soRelatorio);
        EXPECT_EQ(relatorioSo.status, relatorioGuardado.status);
        EXPECT_EQ(relatorioSo.erro, relatorioGuardado.erro);
        EXPECT_EQ(relatorioSo.saida, relatorioGuardado.saida);

        pasta.gravar("saida.rem", anterior.toLatin1());
        // The remittance alone. Its printed text is shorter by the report, so that is compared
        // further down; status, messages and file must already agree with the run that had the
        // report.
        const Execucao e = rodar(args);
        EXPECT_EQ(e.status, guardados.status);
        EXPECT_EQ(e.erro, guardados.erro);
        EXPECT_EQ(pasta.ler("saida.rem"), arquivoGuardados);
        // Only the batch and the remittance may be left. The list includes hidden files, so a
        // working file that was not removed would be noticed.
        EXPECT_EQ(pasta.arquivos(), (QStringList{QStringLiteral("lote.json"), QStringLiteral("saida.rem")}));
        EXPECT_EQ(e.status, c.grava ? 0 : 1);
        if (c.grava) {
            // The kept run's text is this run's followed by the report.
            EXPECT_TRUE(guardados.saida.startsWith(e.saida)) << e.saida.toStdString();
            // A line of 80 equals signs opens the report. To find it exactly where the shorter
            // text ends shows that nothing else is printed in between.
            EXPECT_TRUE(guardados.saida.mid(e.saida.size()).startsWith(QString(80, QLatin1Char('=')) + u'\n'));
            EXPECT_TRUE(e.saida.contains(QStringLiteral("Remessa gravada: ") + saida));
            // The file did change. Without this check, two runs that both wrote nothing would pass
            // as equal.
            EXPECT_NE(arquivoGuardados, anterior.toLatin1());
            // Only the second slip asks for a charge, and its notice comes before the barcodes of
            // both slips.
            if (c.json.contains("EmissaoQrCode")) {
                EXPECT_TRUE(e.saida.startsWith(QStringLiteral("Título 2: PIX não gerado: endereço da API PIX")));
            }
        } else {
            EXPECT_EQ(e.saida, QString());
            EXPECT_FALSE(e.erro.isEmpty());
            // All or nothing: even with good slips before the refused one, the earlier remittance
            // keeps its content.
            EXPECT_EQ(arquivoGuardados, anterior.toLatin1());
        }
    }

    // A folder that does not exist: the same message, and nothing written.
    const QString json = pasta.gravar("lote.json", lote(t341));
    const QStringList semPasta{QStringLiteral("--batch"), json, QStringLiteral("--remessa"),
                               pasta.caminho("nao/existe.rem")};
    const Execucao guardados = rodarGuardando(semPasta + QStringList{QStringLiteral("--report")});
    const Execucao e = rodar(semPasta);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.erro, guardados.erro);
    EXPECT_EQ(e.saida, QString());
    // The verb does not create the folder it was asked to write into.
    EXPECT_FALSE(QDir(pasta.caminho("nao")).exists());
}

// A bank of the tests whose free field is the slip's number (25 digits) and
// whose check digit refuses the portfolio "X", which the barcode does not use:
// a slip it takes whose report line is refused.
class BancoDigitoRecusado : public BancoLivre {
public:
    // The refusal depends on the portfolio alone; for other values the digit is that of the base
    // class.
    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        if (t.Carteira == u"X")
            throw ErroCobranca(QStringLiteral("Carteira X recusada pelo banco"));
        return BancoLivre::CalcularDigitoNossoNumero(t);
    }
};

TEST(SlipsVerb, AReportRefusedAtItsSecondSlipPrintsNoReportLineAsBefore)
{
    RegistroBancos registro;
    registro.registrar(QStringLiteral("TslBanco990"), std::make_shared<BancoDigitoRecusado>(), operacoesDeBoleto());
    // Declared after the registry, and so destroyed before it: the registry that it was given is
    // still alive for as long as it is in use.
    RegistroBancosEmUso emUso(registro);
    Pasta pasta;
    const auto titulo = [](const char *carteira) {
        return QByteArray(R"({"NossoNumero": "1234567890123456789012345", "Carteira": ")") + carteira + R"(",
            "DataVencimento": "2024-01-15", "ValorDocumento": "10.00",
            "Cedente": {"ContaBancaria": {"Banco": "990", "ImprimirDigitoBoleto": 1}}})";
    };
    // The refused slip stands between two good ones. The first would already have a report line of
    // its own by the time the second is refused, and the third shows how far the barcodes got.
    const QString json = pasta.gravar("lote.json", lote(titulo("1") + "," + titulo("X") + "," + titulo("2")));
    const QStringList args{QStringLiteral("--batch"), json, QStringLiteral("--report")};
    const Execucao guardados = rodarGuardando(args);
    const Execucao e = rodar(args);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.erro, QStringLiteral("slips: %1: Carteira X recusada pelo banco\n").arg(json));
    EXPECT_EQ(e.erro, guardados.erro);
    EXPECT_EQ(e.saida, guardados.saida);
    // The barcodes were printed; no line of the report.
    EXPECT_TRUE(e.saida.startsWith(QStringLiteral("Título 1: nosso número 1234567890123456789012345\n")));
    // All three barcodes come out before the report begins, the one of the refused slip included,
    // since making the barcode does not ask for the digit.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Título 3: ")));
    // The report opens with a line of equals signs, so without them not even its heading was
    // printed, although the first slip could have been reported.
    EXPECT_FALSE(e.saida.contains(QStringLiteral("=====")));
}

TEST(SlipsVerb, ReportOfTheJsonBatch)
{
    Pasta pasta;
    // A batch without slips is accepted when only the report is asked for. With a remittance it is
    // refused, as the empty batch of the next test shows.
    const QString json = pasta.gravar("lote.json", lote("", R"(, "TipoMovimento": "tmRemessa")"));
    const Execucao e = rodar({QStringLiteral("--batch"), json, QStringLiteral("--report")});
    ASSERT_EQ(e.status, 0) << e.erro.toStdString();
    // The heading appears although there are no slips. The batch comes from JSON, so the name of
    // the file stays empty, and it gives no layout, so CNAB400 is shown.
    EXPECT_EQ(e.saida, QString(80, QLatin1Char('=')) + QStringLiteral("\n\nNome do arquivo  : \n"
                                                                      "Número do arquivo: 7\n"
                                                                      "Data do arquivo  : 16/01/2024 10:20:30\n"
                                                                      "Layout do arquivo: CNAB400\n"
                                                                      "Tipo de movimento: Remessa\n\n")
                           + QString(80, QLatin1Char('=')) + QStringLiteral("\n"));
}

TEST(SlipsVerb, BadInputGivesItsMessageAndNoOutputFile)
{
    Pasta pasta;
    // A detail with little more than its type and its occurrence. That is enough here, because
    // each return built with it is refused for another reason.
    const QString det = LinhaFixa(400).em(1, "1").em(109, "06");
    const QString cab341 = LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, "341").em(95, "150124").em(109, "1");
    const QString cab001 = LinhaFixa(400).em(1, "02RETORNO01COBRANCA").em(77, "001").em(95, "150124");
    const QByteArray titulo237 = QByteArray(kTitulo341).replace(R"("Banco": "341")", R"("Banco": "237")");
    // The amount has ten digits in the barcode, two of them cents, so 99999999.99 is the largest
    // that fits. This one is far above that, yet far below the largest amount a slip can hold, so
    // the JSON is accepted and the refusal comes from the barcode.
    const QByteArray tituloGrande =
        QByteArray(kTitulo341).replace(R"("ValorDocumento": "123.45")", R"("ValorDocumento": "100000000000")");
    struct Caso {
        const char *nome;
        const char *arquivo;
        QByteArray conteudo;
        bool retorno;
        QString mensagem;  // after "slips: <file>: "
    };
    // Two ways of counting meet in the messages. A path such as Titulos[1] counts from 0 and comes
    // from reading the JSON; "título 3" counts from 1 and comes from a slip already read.
    // Instrucoes[50] is therefore the 51st line. Long values are quoted by their first 40
    // characters and an ellipsis. The largest amount is 2 to the 63rd less one, in
    // ten-thousandths. In the UTF-8 return É, Ç and Ã take two bytes each, which makes 403 out of
    // 400.
    const Caso casos[] = {
        {"malformed JSON", "a.json", "{\n  \"Titulos\": [\n    {\"NossoNumero\": }\n  ]\n}", false,
         QStringLiteral("linha 3: JSON malformado perto de \"{\"NossoNumero\": }\"")},
        {"JSON cut short", "a2.json", "{\n  \"Titulos\": [\n    {\"NossoNumero\": \"1\"", false,
         QStringLiteral("linha 3: JSON malformado: o texto termina antes de fechar o lote")},
        {"not an object", "a3.json", "[1, 2]", false,
         QStringLiteral("linha 1: esperado um objeto com a lista \"Titulos\"")},
        {"slips not a list", "a4.json", R"({"Titulos": {"NossoNumero": "1"}})", false,
         QStringLiteral("Titulos: esperada uma lista de títulos")},
        {"unknown nested property", "b2.json", lote(R"({"Cedente": {"ContaBancaria": {"Agencia": "1"}}})"), false,
         QStringLiteral("Titulos[0].Cedente.ContaBancaria.Agencia: propriedade desconhecida")},
        {"instruction not a text", "b3.json", lote(QByteArray(kTitulo341) + R"(, {"Instrucoes": ["a", {"x": 1}]})"), false,
         QStringLiteral("Titulos[1].Instrucoes[1]: esperado um texto")},
        {"object where a text goes", "b4.json", lote(R"({"Sacado": {"Nome": ["a"]}})"), false,
         QStringLiteral("Titulos[0].Sacado.Nome: esperado um texto")},
        {"text where an object goes", "b5.json", lote(R"({"Sacado": "José"})"), false,
         QStringLiteral("Titulos[0].Sacado: esperado um objeto")},
        {"bad date", "b6.json", lote(R"({"DataVencimento": "15/01/2024"})"), false,
         QStringLiteral("Titulos[0].DataVencimento: '15/01/2024' não é uma data (use 2024-01-15 ou 2024-01-15T10:20:30)")},
        {"bad enumeration", "b7.json", lote(R"({"EspecieDocumento": 3})"), false,
         QStringLiteral("Titulos[0].EspecieDocumento: '3' não é um valor aceito")},
        {"unknown property", "b.json", lote(R"({"NossoNumro": "1"})"), false,
         QStringLiteral("Titulos[0].NossoNumro: propriedade desconhecida")},
        {"bad amount", "c.json", lote(R"({"ValorDocumento": "12,50"})"), false,
         QStringLiteral("Titulos[0].ValorDocumento: '12,50' não é um valor (use 123.45)")},
        // Numbers beyond what a double or an amount holds: never a slip of
        // another amount (1e999 was read as 0), never an abort.
        {"amount as a number beyond a double", "c2.json", lote(comValor("1e999")), false,
         QStringLiteral("Titulos[0].ValorDocumento: '1e999' é grande demais para um valor (no máximo 922337203685477.5807)")},
        {"negative amount beyond a double", "c3.json", lote(comValor("-1e999")), false,
         QStringLiteral("Titulos[0].ValorDocumento: '-1e999' é grande demais para um valor (no máximo 922337203685477.5807)")},
        {"amount as a number beyond any amount", "c4.json", lote(comValor("1e300")), false,
         QStringLiteral("Titulos[0].ValorDocumento: '1e300' é grande demais para um valor (no máximo 922337203685477.5807)")},
        {"amount one above the largest", "c5.json", lote(comValor("922337203685478")), false,
         QStringLiteral("Titulos[0].ValorDocumento: '922337203685478' é grande demais para um valor (no máximo "
                        "922337203685477.5807)")},
        {"amount as a text beyond any amount", "c6.json", lote(comValor("\"1000000000000000\"")), false,
         QStringLiteral("Titulos[0].ValorDocumento: '1000000000000000' é grande demais para um valor (no máximo "
                        "922337203685477.5807)")},
        {"whole number beyond a double", "c7.json",
         R"({"NumeroArquivo": 1e999, "Titulos": [)" + QByteArray(kTitulo341) + "]}", false,
         QStringLiteral("NumeroArquivo: esperado um número inteiro")},
        {"number of a hundred thousand digits", "c8.json",
         R"({"NumeroArquivo": )" + QByteArray(100000, '1') + R"(, "Titulos": [)" + kTitulo341 + "]}", false,
         QStringLiteral("NumeroArquivo: '%1…' tem algarismos demais").arg(QString(40, u'1'))},
        {"text given a number beyond a whole number", "c9.json",
         lote(QByteArray(kTitulo341).replace(R"("12345678901")", "1e30")), false,
         QStringLiteral("Titulos[0].Sacado.NumeroCPFCGC: esperado um texto")},
        {"property given twice", "k1.json", lote(R"({"NossoNumero": "1", "Carteira": "109", "NossoNumero": "2"})"), false,
         QStringLiteral("Titulos[0].NossoNumero: propriedade repetida no mesmo objeto")},
        {"text longer than its field", "k2.json", lote(QByteArray(kTitulo341).replace("FAT-001", QByteArray(41, 'F'))),
         false,
         QStringLiteral("Titulos[0].SeuNumero: no máximo 40 caracteres (tem 41: '%1…')").arg(QString(40, u'F'))},
        {"text of a megabyte", "k3.json", lote(QByteArray(kTitulo341).replace("FAT-001", QByteArray(1 << 20, 'F'))),
         false, QStringLiteral("Titulos[0].SeuNumero: no máximo 40 caracteres ('%1…')").arg(QString(40, u'F'))},
        {"unknown key of two megabytes", "k4.json", lote("{\"" + QByteArray(2 << 20, 'x') + "\": 1}"), false,
         QStringLiteral("Titulos[0].%1…: propriedade desconhecida").arg(QString(40, u'x'))},
        {"control characters in a value", "k5.json", lote(R"({"DataVencimento": "\u001b[2J\n15/01"})"), false,
         QStringLiteral("Titulos[0].DataVencimento: '\\x1B[2J\\n15/01' não é uma data (use 2024-01-15 ou "
                        "2024-01-15T10:20:30)")},
        {"too many instruction lines", "k6.json",
         lote(R"({"Instrucoes": [)" + QByteArray("\"x\",").repeated(50) + R"("x"]})"), false,
         QStringLiteral("Titulos[0].Instrucoes[50]: no máximo 50 linhas")},
        {"empty batch", "d.json", lote(""), false,
         QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia")},
        {"amount too large for the barcode", "e.json", lote(tituloGrande), false,
         QStringLiteral("título 1 (SeuNumero FAT-001), campo ValorDocumento: O valor do documento deve ser menor "
                        "que 100.000.000,00 para caber no código de barras")},
        {"negative amount in the third slip", "e2.json",
         lote(QByteArray(kTitulo341) + ',' + kTitulo341 + ','
              + QByteArray(kTitulo341).replace("FAT-001", "FAT-003").replace(R"("123.45")", R"("-5.00")")),
         false,
         QStringLiteral("título 3 (SeuNumero FAT-003), campo ValorDocumento: O valor do documento não pode ser "
                        "negativo no código de barras")},
        {"slip number with a letter", "e3.json", lote(QByteArray(kTitulo341).replace("12345678", "1234A678")), false,
         QStringLiteral("título 1 (SeuNumero FAT-001), campo NossoNumero: 'A' não é um valor inteiro válido")},
        {"slip number longer than the bank's barcode holds", "e5.json",
         lote(QByteArray(kTitulo341).replace("\"12345678\"", "\"" + QByteArray(30, '7') + "\"")), false,
         QStringLiteral("título 1 (SeuNumero FAT-001), campo NossoNumero: o nosso número %1 tem dígitos demais para o "
                        "código de barras do banco 341 (cabem 8)")
             .arg(QString(30, u'7'))},
        {"unknown bank", "e4.json", lote(QByteArray(kTitulo341).replace(R"("Banco": "341")", R"("Banco": "998")")),
         false,
         QStringLiteral("título 1 (SeuNumero FAT-001), campo Cedente.ContaBancaria.Banco: ")},
        {"bank without files", "f.json", lote(titulo237), false,
         QStringLiteral("o banco dos títulos não gera arquivo remessa; nada foi gravado")},
        {"return of another bank", "g.ret", linhasCrLf({cab001, det, LinhaFixa(400).em(1, "9")}), true,
         QStringLiteral("Processamento de arquivo retorno não está disponível para o banco 001 - Banco do Brasil SA")},
        {"truncated line", "h.ret", linhasCrLf({cab341, det.left(300), LinhaFixa(400).em(1, "9")}), true,
         QStringLiteral("Linha 2: registro com 300 caracteres; o layout pede 400")},
        {"return cut before its trailer", "h2.ret", linhasCrLf({cab341, det, det}), true,
         QStringLiteral("Linha 3: o retorno termina sem o registro trailer (tipo 9); o arquivo está incompleto e "
                        "nenhum título dele foi lido")},
        {"return in UTF-8 without a byte-order mark", "h3.ret",
         (cab341 + "\r\n" + det.left(324) + QStringLiteral("JOSÉ DA CONCEIÇÃO").leftJustified(30) + det.mid(354)
          + "\r\n" + QString(LinhaFixa(400).em(1, "9")) + "\r\n")
             .toUtf8(),
         true,
         QStringLiteral("Linha 2: registro com 403 caracteres; o layout pede 400. O arquivo está gravado em UTF-8, e "
                        "não na codificação do banco (Windows-1252): grave-o de novo em Windows-1252 (ANSI) e leia-o "
                        "outra vez")},
        {"not a return", "i.ret", linhasCrLf({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}), true,
         pasta.caminho("i.ret") + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400")},
    };
    // One path for all the cases. It is not cleared between them, because none of them may write
    // it.
    const QString saida = pasta.caminho("saida.rem");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = pasta.gravar(c.arquivo, c.conteudo);
        // A valid batch goes with every bad return, so that only the return is at fault.
        const QString bom = pasta.gravar("bom.json", lote(kTitulo341));
        // A remittance needs a batch: --retorno with --remessa alone is bad usage and gives status
        // 2, so the return could not be reached without the good batch.
        const QStringList args = c.retorno
                                     ? QStringList{QStringLiteral("--batch"), bom, QStringLiteral("--retorno"), arquivo,
                                                   QStringLiteral("--remessa"), saida}
                                     : QStringList{QStringLiteral("--batch"), arquivo, QStringLiteral("--remessa"), saida};
        const Execucao e = rodar(args);
        EXPECT_EQ(e.status, 1);
        // The whole message, or its fixed beginning where it ends in the JSON parser's own words.
        const QString esperado = QStringLiteral("slips: ") + arquivo + QStringLiteral(": ") + c.mensagem;
        // The trailing space marks the case. Only the unknown bank has it, as its message goes on
        // with words that are not fixed here.
        if (c.mensagem.endsWith(QLatin1Char(' ')))
            EXPECT_TRUE(e.erro.startsWith(esperado)) << e.erro.toStdString();
        else
            EXPECT_EQ(e.erro, esperado + QLatin1Char('\n'));
        // A batch comes out whole or not at all: no barcode of the good slips either.
        EXPECT_EQ(e.saida, QString());
        EXPECT_FALSE(QFile::exists(saida));
        // Looks for the name anywhere in the folder, hidden files included, so a half-written file
        // under a similar name is found as well.
        EXPECT_FALSE(pasta.arquivos().join(QLatin1Char(' ')).contains(QStringLiteral("saida")));
    }
}

// A batch of `n` slips of bank 341, each with its own number, one per line
// of the slip's text: some 3.5 MB for 4,000 slips, more than the reading
// holds at a time.
QByteArray loteGrande(int n, const std::function<QByteArray(int, QByteArray)> &mudar = {})
{
    QByteArray titulos;
    for (int i = 0; i < n; ++i) {
        // The counter starts at 0, so the slips go from FAT-0 to FAT-3999 in a batch of 4,000.
        // Only this number changes, and the rest of each slip repeats.
        QByteArray t = QByteArray(kTitulo341).replace("FAT-001", "FAT-" + QByteArray::number(i));
        // An empty function means no change. Otherwise it gets the index and the slip already
        // numbered, and whatever it returns takes the slip's place, valid JSON or not.
        if (mudar)
            t = mudar(i, t);
        titulos += (i > 0 ? ",\n    " : "") + t;
    }
    return lote(titulos);
}

TEST(SlipsVerb, ABatchLargerThanWhatTheReadingHoldsGivesEverySlipAndTheSameRefusals)
{
    constexpr int n = 4000;
    Pasta pasta;

    // Whole: every slip, in the remittance and in the report read again; a
    // name as long as its field holds comes whole too.
    const QByteArray grande = loteGrande(n, [](int i, QByteArray t) {
        return i == 2 ? t.replace("José da Silva", QByteArray(200, 'J')) : t;
    });
    // If kTitulo341 became shorter, the batch might fit into what the reading holds at a time and
    // the test would no longer show anything. This check stops it then.
    ASSERT_GT(grande.size(), 3'000'000);
    const QString arquivo = pasta.gravar("grande.json", grande);
    const QString saida = pasta.caminho("saida.rem");
    Execucao e = rodar({QStringLiteral("--batch"), arquivo, QStringLiteral("--remessa"), saida, QStringLiteral("--report")});
    ASSERT_EQ(e.status, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Remessa gravada: %1 (CNAB400, %2 títulos)").arg(saida).arg(n)));
    const QList<QByteArray> linhas = pasta.ler("saida.rem").split('\n');
    ASSERT_EQ(linhas.size(), n + 3);  // header, slips, trailer and the empty text after the last line end
    // Slips from the start, the middle and the end, so that some of them lie far apart in the
    // file.
    for (int i : {0, 1, 2, 1234, n - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(linhas[i + 1].mid(37, 25).trimmed(), "FAT-" + QByteArray::number(i));
        EXPECT_TRUE(e.saida.contains(QStringLiteral("FAT-%1").arg(i)));
    }
    EXPECT_EQ(linhas[3].mid(234, 30), QByteArray(30, 'J'));
    // Removed so that the refused batches below can be checked for writing no file at all.
    QFile::remove(saida);

    // Faults far into the file: the same messages as for a small batch.
    const auto linhaDe = [](const QByteArray &json, const QByteArray &trecho) {
        return json.left(json.indexOf(trecho)).count('\n') + 1;
    };
    struct Caso {
        const char *nome;
        QByteArray json;
        QString mensagem;
    };
    const QByteArray malformado = loteGrande(n, [](int i, QByteArray t) {
        return i == n - 2 ? t.replace(R"("TipoOcorrencia": "toRemessaRegistrar",)", R"("TipoOcorrencia": ],)") : t;
    });
    const QByteArray inteiro = loteGrande(n);
    // In the batch followed by something else, the second brace is one line below the end: one for
    // the added line feed and one because lines count from 1. In the one cut short, five bytes are
    // gone, enough to take the closing signs of the list and of the batch with the end of the last
    // slip.
    const Caso casos[] = {
        {"malformed JSON in the last slip but one", malformado,
         QStringLiteral("linha %1: JSON malformado perto de \"\"TipoOcorrencia\": ]\"")
             .arg(linhaDe(malformado, R"("TipoOcorrencia": ])"))},
        {"cut short", inteiro.left(inteiro.size() - 5),
         QStringLiteral("linha %1: JSON malformado: o texto termina antes de fechar o lote")
             .arg(inteiro.left(inteiro.size() - 5).count('\n') + 1)},
        {"something after the batch", inteiro + "\n{}",
         QStringLiteral("linha %1: JSON malformado perto de \"{\"").arg(inteiro.count('\n') + 2)},
        {"unknown property in the last slip",
         loteGrande(n, [](int i, QByteArray t) { return i == n - 1 ? t.replace("NossoNumero", "NossoNumro") : t; }),
         QStringLiteral("Titulos[%1].NossoNumro: propriedade desconhecida").arg(n - 1)},
        {"bad amount in the last slip",
         loteGrande(n, [](int i, QByteArray t) { return i == n - 1 ? t.replace(R"("123.45")", R"("12,50")") : t; }),
         QStringLiteral("Titulos[%1].ValorDocumento: '12,50' não é um valor (use 123.45)").arg(n - 1)},
        // One text longer than the piece the reading holds: refused without being held.
        {"a name of 3 MB in the last slip",
         loteGrande(n, [](int i, QByteArray t) { return i == n - 1 ? t.replace("José da Silva", QByteArray(3'000'000, 'J')) : t; }),
         QStringLiteral("Titulos[%1].Sacado.Nome: no máximo 200 caracteres ('%2…')").arg(n - 1).arg(QString(40, u'J'))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_GT(c.json.size(), 3'000'000);
        const QString ruim = pasta.gravar("ruim.json", c.json);
        // Both outputs are asked for, and thousands of good slips come before most of the faults.
        // Still no barcode, no report line and no file may come out of them.
        e = rodar({QStringLiteral("--batch"), ruim, QStringLiteral("--remessa"), saida, QStringLiteral("--report")});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.erro, QStringLiteral("slips: ") + ruim + QStringLiteral(": ") + c.mensagem + QLatin1Char('\n'));
        EXPECT_EQ(e.saida, QString());
        EXPECT_FALSE(QFile::exists(saida));
    }
}

// Only a regular file is an input: a folder, a FIFO without a writer (which
// would be waited on for ever) or a device is refused at once, saying what it
// is, for the batch and for the return alike.
TEST(SlipsVerb, InputThatIsNotARegularFileIsRefusedSayingWhatItIs)
{
    Pasta pasta;
    const QString fifo = pasta.caminho("fila");
    // The FIFO has no writer, so a plain open for reading would block and the test would hang
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pastaDentro = pasta.caminho("dentro");
    ASSERT_TRUE(QDir().mkpath(pastaDentro));
    const struct {
        QString caminho;
        const char *tipo;
    } casos[] = {
        {fifo, "um FIFO (pipe)"},
        {pastaDentro, "uma pasta"},
        {QStringLiteral("/dev/zero"), "um dispositivo de caracteres"},
    };
    const QString bom = pasta.gravar("bom.json", lote(kTitulo341));
    for (const auto &c : casos) {
        // Both options get the same three paths, as the batch and the return must answer alike.
        // For /dev/zero it matters that the refusal comes before the reading, since that device
        // has no end.
        for (const char *opcao : {"--batch", "--retorno"}) {
            SCOPED_TRACE(c.caminho.toStdString() + " " + opcao);
            const Execucao e = rodar({QString::fromLatin1(opcao), c.caminho});
            EXPECT_EQ(e.status, 1);
            // The path appears twice, first as the prefix of the message and then as the subject
            // of its sentence; arg() fills both places marked %1.
            EXPECT_EQ(e.erro, QStringLiteral("slips: %1: %1 não é um arquivo comum: é %2. Indique o arquivo certo.\n")
                                  .arg(c.caminho, QString::fromUtf8(c.tipo)));
            EXPECT_EQ(e.saida, QString());
        }
    }
}

TEST(SlipsVerb, MissingFilesAndBadUsage)
{
    Pasta pasta;
    Execucao e = rodar({QStringLiteral("--retorno"), pasta.caminho("nao.ret")});
    EXPECT_EQ(e.status, 1);
    // A return that is not there has a message of its own, different from the one for a batch
    // below.
    EXPECT_EQ(e.erro, QStringLiteral("slips: %1: O arquivo %1 não foi localizado\n").arg(pasta.caminho("nao.ret")));

    // A batch that cannot be opened is told in Portuguese, not in the system's English.
    const QString semPasta = pasta.caminho("nao-existe/lote.json");
    // The name is 305 characters long, above the 255 bytes that the usual file systems allow, so
    // the open fails for its length and not because the file is absent. An absent folder, on the
    // other hand, gives the same message as an absent file.
    const QString longo = pasta.dir.filePath(QString(300, u'n') + QStringLiteral(".json"));
    const std::pair<QString, QString> ilegiveis[] = {
        {pasta.caminho("nao.json"), QStringLiteral("o arquivo não existe")},
        {semPasta, QStringLiteral("o arquivo não existe")},
        {longo, QStringLiteral("o nome do arquivo é longo demais")},
    };
    for (const auto &[arquivo, porque] : ilegiveis) {
        e = rodar({QStringLiteral("--batch"), arquivo});
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.erro, QStringLiteral("slips: %1: não foi possível ler o arquivo: %2\n").arg(arquivo, porque));
    }

    // Wrong arguments give status 2, where a file that cannot be used gives 1. None of the files
    // named here has been created, so a 2 also shows that the arguments are judged before a file
    // is opened.
    const QStringList usos[] = {
        {},
        {QStringLiteral("--batch")},
        {QStringLiteral("--batch"), QStringLiteral("a.json"), QStringLiteral("--layout"), QStringLiteral("cnab999"),
         QStringLiteral("--remessa"), QStringLiteral("x")},
        {QStringLiteral("--retorno"), QStringLiteral("r"), QStringLiteral("--remessa"), QStringLiteral("x")},
        {QStringLiteral("--frobnicate")},
        // An option given twice would keep its last value without a word.
        {QStringLiteral("--batch"), QStringLiteral("a.json"), QStringLiteral("--batch"), QStringLiteral("b.json")},
        {QStringLiteral("--batch"), QStringLiteral("a.json"), QStringLiteral("--remessa"), QStringLiteral("x"),
         QStringLiteral("--remessa"), QStringLiteral("y")},
    };
    for (const QStringList &args : usos) {
        e = rodar(args);
        EXPECT_EQ(e.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(e.erro.contains(QStringLiteral("uso: slips")));
    }
    // The two --batch are not next to each other: the option is found again after another one has
    // been read. Only the beginning is compared because the usage text follows it.
    e = rodar({QStringLiteral("--batch"), QStringLiteral("a.json"), QStringLiteral("--pdf"), QStringLiteral("x.pdf"),
               QStringLiteral("--batch"), QStringLiteral("b.json")});
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("slips: a opção --batch foi dada mais de uma vez\n"))) << e.erro.toStdString();
}

} // namespace
