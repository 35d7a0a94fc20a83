/*
 * Fills Word templates and reads the results back through a Python script, so the checks do not
 * rest on the code under test. The fixture makes a fresh model for each test in its own temporary
 * folder; the tests then compare the number of replacements with the tags in the document and look
 * at its paragraphs, runs and table cells. The last test covers inputs and targets that must fail
 * without leaving a file or changing the model.
 */
#include "platform/office/DocxTemplate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

using namespace kolva::office;

namespace {

const QString kScript = QStringLiteral(KOLVA_OFFICE_TEST_DIR "/docx_model.py");

// Runs the script with a verb and a file path and returns what it printed. A start failure, a run
// over 60 seconds or a non-zero exit code throws with the script's error output, so a broken tool
// ends the test instead of looking like wrong document content.
QByteArray runScript(const QString &verb, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {kScript, verb, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("python3-docx: " + p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

QJsonObject readDocx(const QString &path)
{
    return QJsonDocument::fromJson(runScript(QStringLiteral("read"), path)).object();
}

QStringList strings(const QJsonValue &v)
{
    QStringList out;
    for (const auto &x : v.toArray())
        out << x.toString();
    return out;
}

struct DocxFixture : ::testing::Test {
    QTemporaryDir dir;
    QString model;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model = dir.filePath(QStringLiteral("Commercial Invoice.docx"));
        runScript(QStringLiteral("make"), model);
    }
};

TEST_F(DocxFixture, TagsReplacedAcrossRunsEveryTimeWithXmlCharactersIntact)
{
    const QString out = dir.filePath(QStringLiteral("preenchido.docx"));
    const QList<DocxTag> tags = {
        {docxTagOf(QStringLiteral("NUMERO_INVOICE")), QStringLiteral("INV-0042/2024")},
        {docxTagOf(QStringLiteral("RAZAO_SOCIAL")), QStringLiteral("Frigorífico A & B <Ltda> \"Matriz\" 'SP'")},
        {docxTagOf(QStringLiteral("OBSERVACAO")), QStringLiteral("antes <<OBSERVACAO>> depois")},
        {docxTagOf(QStringLiteral("PORTO")), QStringLiteral("Santos")},
    };
    // The terms follow the tag order: the invoice number stands once in the first paragraph and
    // twice in the second, the customer and the note once each, and the port in the last paragraph
    // and a table cell.
    EXPECT_EQ(fillDocxTemplate(model, out, tags), 3 + 1 + 1 + 2);

    const QJsonObject doc = readDocx(out);
    // The fourth paragraph stays as it is: one tag is not in the list and the other lacks its
    // closing marks. The note's value contains its own tag, which is not replaced again.
    EXPECT_EQ(strings(doc.value("paragraphs")),
              QStringList({QStringLiteral("Invoice nº INV-0042/2024 emitida"),
                           QStringLiteral("Repetida: INV-0042/2024 e INV-0042/2024."),
                           QStringLiteral("Cliente: Frigorífico A & B <Ltda> \"Matriz\" 'SP'"),
                           QStringLiteral("Fica: <<NAO_EXISTE>> e <<NUMERO_INVOICE"),
                           QStringLiteral("Eco: antes <<OBSERVACAO>> depois"),
                           QStringLiteral("  Santos  ")}));
    // The value took the first run's place; the other runs keep their formatting.
    const QJsonArray runs = doc.value("runs").toArray();
    // Guards the indexing below. An entry holds the run's text first and a formatting flag second.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].toArray()[0].toString(), QStringLiteral("Invoice nº INV-0042/2024"));
    EXPECT_EQ(runs[1].toArray()[0].toString(), QString());
    EXPECT_TRUE(runs[1].toArray()[1].toBool());
    EXPECT_EQ(runs[2].toArray()[0].toString(), QStringLiteral(" emitida"));
    EXPECT_EQ(strings(doc.value("cells")), QStringList({"Porto", "Santos"}));
    // Only the main part: the header keeps its tag.
    EXPECT_EQ(doc.value("header").toString(), QStringLiteral("Cabeçalho <<NUMERO_INVOICE>>"));
}

TEST_F(DocxFixture, TagsAppliedInOrderAndTheModelCanBeFilledInPlace)
{
    // An earlier value holding a later tag gets it replaced too, as the
    // classic column-by-column replacement did.
    const QList<DocxTag> tags = {
        {docxTagOf(QStringLiteral("RAZAO_SOCIAL")), QStringLiteral("Porto de <<PORTO>>")},
        {docxTagOf(QStringLiteral("PORTO")), QStringLiteral("Paranaguá")},
        {docxTagOf(QStringLiteral("NAO_USADA")), QStringLiteral("x")},
    };
    // One customer tag, then three port tags: the paragraph and the cell that had it from the
    // start, plus the one the customer value has just brought in. The unused tag adds nothing.
    EXPECT_EQ(fillDocxTemplate(model, model, tags), 1 + 3);
    const QJsonObject doc = readDocx(model);
    EXPECT_EQ(strings(doc.value("paragraphs")).value(2), QStringLiteral("Cliente: Porto de Paranaguá"));
    EXPECT_EQ(strings(doc.value("cells")).value(1), QStringLiteral("Paranaguá"));
    EXPECT_EQ(strings(doc.value("paragraphs")).value(0), QStringLiteral("Invoice nº <<NUMERO_INVOICE>> emitida"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary file left
}

// Tags are found whatever their letter case, as the word processor's find
// does by default.
TEST_F(DocxFixture, TagsAreFoundWhateverTheirLetterCase)
{
    const QString caixa = dir.filePath(QStringLiteral("caixa.docx"));
    runScript(QStringLiteral("make-case"), caixa);
    const QList<DocxTag> tags = {
        {docxTagOf(QStringLiteral("NUMERO_INVOICE")), QStringLiteral("INV-7")},
        {docxTagOf(QStringLiteral("RAZAO_SOCIAL")), QStringLiteral("Frigorífico <<razao_social>>")},
    };
    // The customer value holds its own tag in lower case, so searching the replaced text again
    // would match without end; the count of 1 shows that the search goes on after the value.
    EXPECT_EQ(fillDocxTemplate(caixa, caixa, tags), 2 + 1);
    const QJsonObject doc = readDocx(caixa);
    EXPECT_EQ(strings(doc.value("paragraphs")),
              QStringList({QStringLiteral("Invoice INV-7 de INV-7"), QStringLiteral("Cliente: Frigorífico <<razao_social>>"),
                           QStringLiteral("Fica: <<nao_existe>>")}));
}

TEST_F(DocxFixture, OldFormatsAndOtherFilesAreRefusedAndNothingIsWritten)
{
    const QString out = dir.filePath(QStringLiteral("saida.docx"));
    // Returns the full path for the table below. EXPECT is used because ASSERT returns without a
    // value, which a lambda returning a string cannot do.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const struct {
        QString path;
        const char *message;
    } cases[] = {
        {write(QStringLiteral("modelo.doc"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(500, 0)),
         "formato antigo do Word"},
        {write(QStringLiteral("modelo.rtf"), "{\\rtf1\\ansi <<NUMERO_INVOICE>>}"), "formato antigo do Word"},
        {write(QStringLiteral("renomeado.docx"), "{\\rtf1\\ansi x}"), "formato antigo do Word"},
        {write(QStringLiteral("texto.docx"), "apenas texto"), "não é um documento do Word"},
        {dir.filePath(QStringLiteral("nao-existe.docx")), "Não foi possível ler o modelo"},
    };
    for (const auto &c : cases) {
        try {
            fillDocxTemplate(c.path, out, {{QStringLiteral("<<X>>"), QStringLiteral("y")}});
            ADD_FAILURE() << "accepted " << c.path.toStdString();
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.message)))
                << c.path.toStdString() << ": " << e.what();
        }
        // The cases share one target path, so a file left by one would also fail those after it.
        EXPECT_FALSE(QFile::exists(out));
    }
    // A folder that does not exist: the write fails, the model is untouched.
    const QByteArray before = [&] { QFile f(model); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The tag list is empty, so the failure comes from the missing folder and not from a tag.
    EXPECT_THROW(fillDocxTemplate(model, dir.filePath(QStringLiteral("falta/saida.docx")), {}), std::runtime_error);
    QFile f(model);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

} // namespace
