/*
 * Prints reports through PrintComponent, writes them with writePdf and inspects the result with
 * the poppler command-line tools, which show page count, text positions and fonts as another
 * program finds them. A Qt GUI application is set up once before the tests run, since Qt needs one
 * for fonts. The remaining tests make the write fail and check the exception and, on a full disk,
 * that the earlier file survives.
 */
#include "platform/print/PdfOutput.h"
#include "platform/print/PrintComponent.h"
#include "platform/rtl/OutputFile.h"
#include "tests/support/FileSizeLimit.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace kolva::print;

namespace {

// Keeps one QGuiApplication alive for the whole run. Qt holds on to argc and argv for as long as
// the application exists, so they are members declared ahead of m_app, which is therefore
// destroyed before them.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "test_print";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

// Registers during static initialisation, before main runs the tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] auto *const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Returns a tool's output, or a text marked as failed when it cannot start, takes over 30 seconds
// or exits with an error. That text then fails the caller's checks and appears in their messages.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Index of the first line that contains the needle, or -1.
int lineOf(const QStringList &lines, const QString &needle)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(needle))
            return i;
    return -1;
}

} // namespace

TEST(Pdf, TextExtractionShowsTheCellsAtTheirColumns)
{
    PrintComponent rd;
    rd.setTamanhoQteLinhas(44);
    rd.setTamanhoQteColunas(136);
    rd.setFonteTamanhoPadrao(3);
    rd.openReport();
    rd.ImpF(15, 4, QStringLiteral("CARNE BOVINA"), 64);
    rd.ImpF(15, 72, QStringLiteral("      1.234,500"), 64);
    rd.ImpF(15, 109, QStringLiteral("CAIXA"), 64);
    rd.ImpF(17, 4, QStringLiteral("MIÚDOS AÇÃO"), 64);
    rd.ImpF(17, 130, QStringLiteral("FIM DO TEXTO"), 64); // runs past column 136: not clipped
    rd.ImpF(16, 4, QStringLiteral("XXXXX"), 64);
    // XXXXX fills columns 4 to 8, so the o at column 6 replaces the third X.
    rd.ImpF(16, 6, QStringLiteral("o"), 64); // overprint: the grid shows XXoXX
    rd.NovaPagina();
    rd.ImpF(50, 10, QStringLiteral("SEGUNDA"), FontFlag::Bold); // below the 44-line page
    rd.endReport();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    writePdf(rd.document(), pdf);

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();

    // -fixed pins pdftotext's character cell to the 17 cpi pitch (7/120 inch
    // = 4.2 pt), so the columns do not depend on its guess from the content.
    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("4.2"), pdf,
                              QStringLiteral("-")});
    const QStringList pages = text.split(u'\f');
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    const QStringList lines = pages[0].split(u'\n');

    const int row = lineOf(lines, QStringLiteral("CARNE BOVINA"));
    ASSERT_GE(row, 0) << text.toStdString();
    // Column 4 lies three characters after column 1, so origin is where column 1 falls in the
    // text. The other positions are measured from it, which keeps the page margin out of the
    // checks.
    const int origin = lines[row].indexOf(QStringLiteral("CARNE")) - 3; // column 4
    // Column 72 is 71 characters past column 1, and the value has six spaces before its first
    // digit.
    EXPECT_EQ(lines[row].indexOf(QStringLiteral("1.234,500")), origin + 71 + 6) << lines[row].toStdString();
    EXPECT_EQ(lines[row].indexOf(QStringLiteral("CAIXA")), origin + 108) << lines[row].toStdString();

    EXPECT_EQ(lineOf(lines, QStringLiteral("XXoXX")), row + 1) << text.toStdString();
    const int row17 = lineOf(lines, QStringLiteral("MIÚDOS AÇÃO"));
    EXPECT_EQ(row17, row + 2) << text.toStdString();
    ASSERT_GE(row17, 0);
    EXPECT_EQ(lines[row17].indexOf(QStringLiteral("MIÚDOS")), origin + 3);
    EXPECT_EQ(lines[row17].indexOf(QStringLiteral("FIM DO TEXTO")), origin + 129) << lines[row17].toStdString();

    EXPECT_TRUE(pages[1].contains(QStringLiteral("SEGUNDA"))) << text.toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("SEGUNDA")));

    // The bold cell is drawn with the bold face.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSansMono-Bold"))) << fonts.toStdString();
}

TEST(Pdf, UnwritableFileIsAnError)
{
    PrintComponent rd;
    rd.openReport();
    rd.endReport();
    EXPECT_THROW(writePdf(rd.document(), QStringLiteral("/nonexistent-dir/x.pdf")), std::runtime_error);
}

TEST(Pdf, AFullDiskKeepsThePreviousPdf)
{
    PrintComponent rd;
    rd.openReport();
    // 40 pages of 60 different lines, 2400 in all, make the PDF larger than the 16 KiB limit set
    // below.
    for (int page = 1; page <= 40; ++page) {
        for (int line = 1; line <= 60; ++line)
            rd.Imp(line, 1, QStringLiteral("PAGINA %1 LINHA %2").arg(page).arg(line));
        if (page < 40)
            rd.NovaPagina();
    }
    rd.endReport();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("certificado.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF previous");
    }
    {
        // The limit object lives only in this block, so the file is read back after it is gone.
        kolva::testing::FileSizeLimit disk(16 * 1024);
        ASSERT_TRUE(disk.active());
        EXPECT_THROW(writePdf(rd.document(), path), kolva::rtl::OutputFileError);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF previous"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("certificado.pdf")});
}
