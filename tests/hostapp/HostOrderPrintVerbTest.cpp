// End to end: kolva-host writes the order print of a demo order, with the
// technical sheets of its products, to a PDF without a display.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both tests run the host as a separate process in batch mode and judge it by what a script would
// see: exit status, the two output streams and the file it writes. Each test gives it a database
// path inside its own temporary folder, so runs share no data. The first test checks the PDF
// against the page count the host reported; the second goes through calls that must fail.
struct Execucao {
    int status = -1;
    QString saida, erro;
};

Execucao kolvaHost(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KOLVA_HOST_EXE), QStringList{QStringLiteral("--batch")} + args);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return one.
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(HostOrderPrintVerb, OrderWithItsProductsSheetsAsPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("db"));
    const QString pdf = dir.filePath(QStringLiteral("ordem.pdf"));
    // The test puts nothing at the db path, so order 119 has to come from the host itself.
    const Execucao run = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("order-print"), QStringLiteral("--order"),
                                    QStringLiteral("119"), QStringLiteral("--sheets"), QStringLiteral("--out"), pdf});
    ASSERT_EQ(run.status, 0) << run.saida.toStdString() << run.erro.toStdString();
    // Takes the digits just before the word: "3 página(s)" would capture 3.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) página")).match(run.saida);
    ASSERT_TRUE(m.hasMatch()) << run.saida.toStdString();

    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends every page with a form feed, so three pages give three of them.
    EXPECT_EQ(texto.count(u'\f'), m.captured(1).toInt());
    for (const char *s : {"REFERENCE:", "INCLUDED PRODUCTS", "FROZEN BONELESS BEEF STRIPLOIN", "Total of Advanced",
                          "FICHA TÉCNICA DE CORTES", "FROZEN BONELESS BEEF - RUMP CAP"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

TEST(HostOrderPrintVerb, BadArgumentsEndWithAMessage)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("db"));
    const Execucao semOrdem = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("order-print"), QStringLiteral("--out"),
                                         dir.filePath(QStringLiteral("x.pdf"))});
    // Status 2 answers a missing option, here --order and below --out; a well-formed call naming
    // an unknown order ends with 1.
    EXPECT_EQ(semOrdem.status, 2);
    EXPECT_TRUE(semOrdem.erro.contains(QStringLiteral("--order"))) << semOrdem.erro.toStdString();
    const Execucao semArquivo = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("order-print"),
                                           QStringLiteral("--order"), QStringLiteral("119")});
    EXPECT_EQ(semArquivo.status, 2);
    const Execucao inexistente = kolvaHost({QStringLiteral("--db"), db, QStringLiteral("order-print"), QStringLiteral("--order"),
                                            QStringLiteral("9999"), QStringLiteral("--out"), dir.filePath(QStringLiteral("y.pdf"))});
    EXPECT_EQ(inexistente.status, 1);
    // An error goes to standard error, where a script looks for it; nothing on standard output.
    EXPECT_TRUE(inexistente.erro.contains(QStringLiteral("9999 não encontrada"))) << inexistente.erro.toStdString();
    // A null QString equals an empty one, so this holds when nothing was written.
    EXPECT_EQ(inexistente.saida, QString());
}
