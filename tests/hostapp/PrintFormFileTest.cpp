// The host print form's values from a JSON file: every key reaches its
// member, a refused file names the key and changes nothing.
#include "hostapp/PrintFormFile.h"
#include "printing/hostform/CertificadoInspecaoMemoria.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;

namespace {

// Turns a test's JSON text into the object that applyPrintForm() takes. A syntax error is reported
// with EXPECT because ASSERT cannot be used in a function that returns a value; the caller then
// goes on with an empty object. A top-level array would also come back as an empty object, so the
// refusal of arrays is tested through a real file instead.
QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.object();
}

// One object carries all the keys at once. The texts differ from one another, so a key wired to
// another edit's member fails here.
TEST(PrintFormFile, EveryKeySetsItsMember)
{
    printing::CertificadoInspecaoMemoria f;
    hostapp::applyPrintForm(json(R"({
        "edSerie": "2", "edGrau1": "-18", "edGrau2": "°C", "edit_notas": "NF 1",
        "edit_consignatario": "CONS", "edit_destino": "DEST", "edit_remetente": "REM", "edit_embarcador": "EMB",
        "edObsGeral": "GERAL", "EdtSIF": "SIF 9", "edtPontoEmbarque": "PE", "edtMarca": "MA",
        "edtEstabelecimentoOrigem": "EO", "edtRemetente": "TR", "edtEmbarcador": "TE",
        "Memo1": "um\r\ndois", "DBMemo1": ["a", "", "c"],
        "CheckBox1": false, "CheckBox2": true, "AdrockRadioGroup1": 0, "edVias": 3,
        "AdrockDateTimeEdit3": "07:05", "edit_data_emissao": "20/03/2024",
        "NumeroDocumentoLote": 4321, "DeslocamentoColuna": -3, "ContadorDiversos": 2,
        "LinhaInicialAlternativa": true, "TotalQuantidadeAnterior": 12.5, "TotalPesoAnterior": 1234.5
    })"), f);

    // Names that differ by a few letters get different texts: edit_remetente is "REM" and
    // edtRemetente "TR", edit_embarcador is "EMB" and edtEmbarcador "TE". A mix-up between
    // neighbours would otherwise pass unseen.
    const std::pair<QString, QString> edits[] = {
        {f.edSerie().Text(), QStringLiteral("2")},         {f.edGrau1().Text(), QStringLiteral("-18")},
        {f.edGrau2().Text(), QStringLiteral("°C")},        {f.edit_notas().Text(), QStringLiteral("NF 1")},
        {f.edit_consignatario().Text(), QStringLiteral("CONS")}, {f.edit_destino().Text(), QStringLiteral("DEST")},
        {f.edit_remetente().Text(), QStringLiteral("REM")}, {f.edit_embarcador().Text(), QStringLiteral("EMB")},
        {f.edObsGeral().Text(), QStringLiteral("GERAL")},  {f.EdtSIF().Text(), QStringLiteral("SIF 9")},
        {f.edtPontoEmbarque().Text(), QStringLiteral("PE")}, {f.edtMarca().Text(), QStringLiteral("MA")},
        {f.edtEstabelecimentoOrigem().Text(), QStringLiteral("EO")}, {f.edtRemetente().Text(), QStringLiteral("TR")},
        {f.edtEmbarcador().Text(), QStringLiteral("TE")},
    };
    // A failure prints the two texts but no member name; as each wanted text occurs once in the
    // list, it tells which edit is wrong.
    for (const auto &[got, want] : edits)
        EXPECT_EQ(got, want);
    // In the raw literal \r\n is a JSON escape, so the memo receives a real carriage return and
    // line feed. The pair has to count as one break: "um" and "dois", with no stray character and
    // no empty line between them.
    EXPECT_EQ(f.Memo1().Lines(), (QStringList{QStringLiteral("um"), QStringLiteral("dois")}));
    // A memo given as a list keeps one line per element, the empty one included. QString()
    // compares equal to an empty text.
    EXPECT_EQ(f.DBMemo1().Lines(), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    EXPECT_FALSE(f.CheckBox1().Checked());
    EXPECT_TRUE(f.CheckBox2().Checked());
    EXPECT_EQ(f.AdrockRadioGroup1().ItemIndex(), 0);
    EXPECT_DOUBLE_EQ(f.edVias().Value(), 3);
    EXPECT_EQ(f.AdrockDateTimeEdit3().Time(), QTime(7, 5));
    // The date is read day first: 20/03/2024 is 20 March, and no month 20 exists for the other
    // reading.
    EXPECT_EQ(f.edit_data_emissao().Date(), QDate(2024, 3, 20));
    EXPECT_EQ(f.NumeroDocumentoLote, 4321);
    EXPECT_EQ(f.DeslocamentoColuna, -3);
    EXPECT_EQ(f.ContadorDiversos, 2);
    // JSON true is stored as the integer 1; a number given for this key is held to 0 to 1 in the
    // refusal cases below.
    EXPECT_EQ(f.LinhaInicialAlternativa, 1);
    EXPECT_DOUBLE_EQ(f.TotalQuantidadeAnterior, 12.5);
    EXPECT_DOUBLE_EQ(f.TotalPesoAnterior, 1234.5);
}

// Both edits are filled first, so the test proves that the values clear them and not that they
// began empty. The time is cleared with an empty text and the date with null.
TEST(PrintFormFile, EmptyTimeAndDateClearTheEdits)
{
    printing::CertificadoInspecaoMemoria f;
    f.AdrockDateTimeEdit3().setTime(QTime(9, 0));
    f.edit_data_emissao().setDate(QDate(2024, 1, 1));
    hostapp::applyPrintForm(json(R"({"AdrockDateTimeEdit3": "", "edit_data_emissao": null})"), f);
    EXPECT_TRUE(f.AdrockDateTimeEdit3().isZero());
    EXPECT_FALSE(f.edit_data_emissao().Date().isValid());
}

// Several values lie just outside their range, such as -1 copies for 0 to 99 and column -136 for
// -135 to 135, so a limit that moves by one is noticed.
TEST(PrintFormFile, ARefusedValueNamesTheKeyAndChangesNothing)
{
    // The message is a fragment that the error text must contain, so the words around it may
    // change.
    struct Case {
        const char *file;
        const char *message;
    } cases[] = {
        {R"({"edSerie": "1", "edVia": 3})", "campo desconhecido \"edVia\""},
        {R"({"edSerie": 1})", "\"edSerie\" precisa ser um texto"},
        {R"({"edVias": "3"})", "\"edVias\" precisa ser um número"},
        {R"({"edVias": -1})", "\"edVias\" precisa ser um número de 0 a 99."},
        // Values far beyond what the form's places hold (a 400-character
        // number printed over the form), each refused with its range.
        {R"({"edVias": 2147483647})", "\"edVias\" precisa ser um número de 0 a 99."},
        {R"({"DeslocamentoColuna": 2147483647})", "\"DeslocamentoColuna\" precisa ser um número inteiro de -135 a 135."},
        {R"({"DeslocamentoColuna": -136})", "\"DeslocamentoColuna\" precisa ser um número inteiro de -135 a 135."},
        {R"({"LinhaInicialAlternativa": 2147483647})",
         "\"LinhaInicialAlternativa\" precisa ser um número inteiro de 0 a 1."},
        {R"({"ContadorDiversos": 2147483647})", "\"ContadorDiversos\" precisa ser um número inteiro de 0 a 9999."},
        {R"({"ContadorDiversos": -1})", "\"ContadorDiversos\" precisa ser um número inteiro de 0 a 9999."},
        {R"({"TotalPesoAnterior": 1e300})", "\"TotalPesoAnterior\" precisa ser um número de 0 a 999.999.999,999."},
        {R"({"TotalQuantidadeAnterior": 100000})",
         "\"TotalQuantidadeAnterior\" precisa ser um número de 0 a 99.999,99."},
        {R"({"CheckBox2": 1})", "\"CheckBox2\" precisa ser true ou false"},
        {R"({"AdrockRadioGroup1": 3})", "\"AdrockRadioGroup1\" precisa ser 0 (guia)"},
        {R"({"AdrockRadioGroup1": "0"})", "\"AdrockRadioGroup1\" precisa ser 0 (guia)"},
        {R"({"NumeroDocumentoLote": 1.5})", "\"NumeroDocumentoLote\" precisa ser um número inteiro"},
        {R"({"NumeroDocumentoLote": -7})", "\"NumeroDocumentoLote\" precisa ser um número de documento de 1 a 2147483647"},
        {R"({"NumeroDocumentoLote": 0})", "\"NumeroDocumentoLote\" precisa ser um número de documento de 1 a 2147483647"},
        {R"({"AdrockDateTimeEdit3": "25:00"})", "\"AdrockDateTimeEdit3\" precisa ser uma hora"},
        {R"({"edit_data_emissao": "2024-02-30"})", "\"edit_data_emissao\" precisa ser uma data"},
        {R"({"Memo1": ["a", 2]})", "\"Memo1\" precisa ser um texto ou uma lista de linhas"},
        {R"({"Memo1": {"a": 1}})", "\"Memo1\" precisa ser um texto ou uma lista de linhas"},
        {R"({"edSerie": "1", "edGrau1": "abc"})", "\"edGrau1\" precisa ser uma temperatura em graus"},
        {R"({"edGrau1": "-18 C"})", "\"edGrau1\" precisa ser uma temperatura em graus"},
    };
    for (const Case &c : cases) {
        // A new form for each case, as the last check relies on edSerie still holding its starting
        // "0". The cases that also give edSerie "1" would show "1" if values were set one by one.
        printing::CertificadoInspecaoMemoria f;
        try {
            hostapp::applyPrintForm(json(c.file), f);
            ADD_FAILURE() << "accepted: " << c.file;
        } catch (const std::invalid_argument &e) {
            // Both texts are decoded as UTF-8 before they are compared, so accented words such as
            // "número" match.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message))) << e.what();
        }
        // Nothing was set, not even the keys before the refused one.
        EXPECT_EQ(f.edSerie().Text(), QStringLiteral("0")) << c.file;
    }
}

TEST(PrintFormFile, FileThatIsNotAJsonObjectIsRefused)
{
    QTemporaryDir dir;
    // A repeated key has to be found in the text itself, since a parsed QJsonObject holds each key
    // once. PESO may occur in both elements of itens; only the second element repeats its own,
    // hence the path itens[1], counted from 0.
    const std::pair<QByteArray, const char *> cases[] = {
        {"{\"edSerie\": ", "não é um JSON válido"},
        {"[1, 2]", "precisa ser um objeto JSON"},
        // A key given twice would keep its last value without a word.
        {R"({"edSerie": "1", "edVias": 2, "edSerie": "2"})", "o campo \"edSerie\" aparece mais de uma vez"},
        {R"({"itens": [{"PESO": 1}, {"PESO": 2, "VOLUME": 1, "PESO": 3}]})",
         "o campo \"itens[1].PESO\" aparece mais de uma vez"},
        // Control characters of a key are shown escaped, never sent to the terminal.
        {"{\"a\": {\"\\u001b[2J\": 1, \"\\u001b[2J\": 2}}", "o campo \"a.\\x1B[2J\" aparece mais de uma vez"},
    };
    for (const auto &[content, message] : cases) {
        const QString name = dir.filePath(QStringLiteral("form.json"));
        QFile file(name);
        // The cases share one file name, so each starts from an emptied file and keeps no tail of
        // a longer text before it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing writes the buffered bytes to disk before readPrintFormFile() opens the same
        // file.
        file.close();
        try {
            hostapp::readPrintFormFile(name);
            ADD_FAILURE() << content.constData();
        } catch (const std::invalid_argument &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(message))) << e.what();
        }
    }
    // A file that cannot be opened raises the same exception type as a bad one, so a caller needs
    // one handler.
    EXPECT_THROW(hostapp::readPrintFormFile(dir.filePath(QStringLiteral("missing.json"))), std::invalid_argument);
}

TEST(PrintFormFile, AByteOrderMarkBeforeTheTextIsTaken)
{
    // The bytes EF BB BF are the UTF-8 byte order mark. parsePrintForm() gets the text directly,
    // and no form.json exists in this test.
    const QJsonObject values =
        hostapp::parsePrintForm(QByteArray("\xEF\xBB\xBF{\"edSerie\": \"7\"}"), QStringLiteral("form.json"));
    EXPECT_EQ(values.value(QStringLiteral("edSerie")).toString(), QStringLiteral("7"));
}

} // namespace
