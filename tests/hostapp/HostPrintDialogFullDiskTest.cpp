// The host's print form printing onto a real full disk (a 64 KB tmpfs filled
// to the last byte, tests/support/on-full-disk.sh): the clerk is told why,
// the previous file keeps its bytes and the lot is not stamped.
#include "PrintDialogFixture.h"
#include "tests/support/FullDisk.h"

#include <QSpinBox>

using kolva::testing::HostPrintDialogTest;

TEST_F(HostPrintDialogTest, AFullDiskStampsNothingAndSaysWhy)
{
    const QByteArray previous("certificado anterior, que tem de ficar\n");
    for (const char *name : {"certificado.pdf", "certificado.prn"}) {
        SCOPED_TRACE(name);
        kolva::testing::FullDiskFolder disk;
        ASSERT_TRUE(disk.valid()) << "run under tests/support/on-full-disk.sh";
        const QString file = disk.filePath(QString::fromLatin1(name));
        kolva::testing::putFile(file, previous);
        ASSERT_TRUE(disk.fill());

        clickRow("DBGrid1", QStringLiteral("2"));
        chooseLayout("ex_impressao_certificado_sanitario_pevrio");
        control<QSpinBox>("edDocumento")->setValue(4321);
        script.answerFile(file);
        script.answer(kolva::ui::Result::Ok);
        const size_t before = script.messages().size();
        click("B_Imprime");
        ASSERT_EQ(script.messages().size(), before + 1);
        EXPECT_TRUE(script.messages().back().text.contains(
            QStringLiteral("Não foi possível gravar o arquivo %1: não há espaço livre no disco.").arg(file)))
            << script.messages().back().text.toStdString();
        EXPECT_EQ(kolva::testing::fileBytes(file), previous);
        EXPECT_EQ(disk.names(), QStringList{QString::fromLatin1(name)});
        EXPECT_EQ(lot(5), QStringLiteral("-/0"));
        EXPECT_EQ(lot(6), QStringLiteral("-/0"));
    }
}
