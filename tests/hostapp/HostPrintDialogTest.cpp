// The host's print form as a clerk uses it: a load and its orders chosen in
// the lists, a layout, the document number and the fields typed, then a
// preview and a print to a file, through the scripted interaction service,
// with the module loaded as kolva-host loads it.
#include "PrintDialogFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kolva;
using kolva::testing::HostPrintDialogTest;

namespace {

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Load 2 holds orders 7101 (lot 5) and 7102 (lot 6): the preview shows both
// orders' two pages and stamps nothing; the print of order 7101 alone writes
// the PDF and stamps only its lot.
TEST_F(HostPrintDialogTest, QtsOwnMenusSpeakPortugueseOnceTheModuleStarted)
{
    // The edit menu of a field of the form, under whatever locale the machine has.
    const std::unique_ptr<QMenu> menu(control<QLineEdit>("edGrau1")->createStandardContextMenu());
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << a->text().section(u'\t', 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Copiar"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("C&olar")));
}

TEST_F(HostPrintDialogTest, PreviewThenPrintOneOrderOfTheLoadToPdf)
{
    clickRow("DBGrid1", QStringLiteral("2"));
    auto *orders = control<QTableWidget>("DBGrid2");
    ASSERT_EQ(orders->rowCount(), 2);
    EXPECT_EQ(dialog->selectedOrders(), (QList<qint64>{7101, 7102}));
    EXPECT_EQ(control<QPlainTextEdit>("DBMemo1")->toPlainText(),
              QStringLiteral("Produto destinado à exportação; manter a -18 °C."));
    chooseLayout("ex_impressao_certificado_sanitario_pevrio");
    EXPECT_TRUE(control<QRadioButton>("rbTipo1")->isChecked());
    control<QSpinBox>("edDocumento")->setValue(4321);
    type("edSerie", QStringLiteral("7"));
    QTest::keyClicks(control<QPlainTextEdit>("Memo1"), QStringLiteral("Carga lacrada na plataforma 3."));

    QString pages, afterNext;
    bool nextEnabledAtEnd = true;
    bool hasImage = false;
    script.onModal([&](QDialog &preview) {
        EXPECT_EQ(preview.objectName(), QStringLiteral("F_Visualizacao"));
        auto *number = preview.findChild<QLabel *>(QStringLiteral("lbNumeroPagina"));
        pages = number->text();
        const QPixmap image = preview.findChild<QLabel *>(QStringLiteral("lbPagina"))->pixmap();
        hasImage = !image.isNull() && image.width() > 500;
        QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("B_Proxima")), Qt::LeftButton);
        afterNext = number->text();
        nextEnabledAtEnd = preview.findChild<QPushButton *>(QStringLiteral("B_Proxima"))->isEnabled();
        QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("B_Fechar")), Qt::LeftButton);
    });
    click("B_Visualiza");
    EXPECT_EQ(pages, QStringLiteral("Página 1 de 2"));
    EXPECT_EQ(afterNext, QStringLiteral("Página 2 de 2"));
    EXPECT_FALSE(nextEnabledAtEnd);
    EXPECT_TRUE(hasImage);
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(lot(5), QStringLiteral("-/0"));

    // Order 7102 left out; printed to a PDF.
    clickRow("DBGrid2", QStringLiteral("7102"));
    EXPECT_EQ(dialog->selectedOrders(), (QList<qint64>{7101}));
    const QString pdf = saida.filePath(QStringLiteral("certificado.pdf"));
    script.answerFile(pdf);
    script.answer(ui::Result::Ok);
    click("B_Imprime");
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages().at(0).text,
              QStringLiteral("Documento 4321 gravado em %1: 1 página(s); 1 lote(s) com o documento.").arg(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("CONTRAFILÉ BOVINO CONGELADO"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("LAGARTO BOVINO CONGELADO"))); // only on order 7102
    EXPECT_TRUE(text.contains(QStringLiteral("Carga lacrada na plataforma 3.")));
    EXPECT_EQ(lot(5), QStringLiteral("C/4321"));
    EXPECT_EQ(lot(6), QStringLiteral("-/0"));
}

// A guide layout chooses the guide; a .prn file receives the printer's bytes.
TEST_F(HostPrintDialogTest, GuideToTheDotMatrixPrinterFile)
{
    clickRow("DBGrid1", QStringLiteral("1"));
    chooseLayout("ex_ImpressaoGuiaTransitoPevrio");
    EXPECT_TRUE(control<QRadioButton>("rbTipo0")->isChecked());
    control<QSpinBox>("edDocumento")->setValue(88);
    const QString prn = saida.filePath(QStringLiteral("guia.prn"));
    script.answerFile(prn);
    script.answer(ui::Result::Ok);
    click("B_Imprime");
    QFile f(prn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\x1b@")) << bytes.left(8).toHex().toStdString();
    EXPECT_TRUE(bytes.contains("CONTRAFIL")) << bytes.left(200).toStdString();
    EXPECT_EQ(lot(1), QStringLiteral("G/88"));
}

// What stops a print before anything is written: no order, no layout, a
// cancelled file dialog, and the layout's own message for a load without
// products.
TEST_F(HostPrintDialogTest, NothingIsPrintedWithoutOrdersLayoutOrProducts)
{
    clickRow("DBGrid1", QStringLiteral("2"));
    click("B_Imprime");
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages().at(0).text, QStringLiteral("Escolha o modelo do cliente."));

    chooseLayout("ex_impressao_certificado_sanitario_pevrio");
    clickRow("DBGrid2", QStringLiteral("7101"));
    clickRow("DBGrid2", QStringLiteral("7102"));
    click("B_Visualiza");
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages().at(1).text, QStringLiteral("Selecione ao menos um pedido da carga."));
    EXPECT_TRUE(script.callsOf(ui::ScriptedInteraction::CallType::SaveFile).empty());

    clickRow("DBGrid2", QStringLiteral("7101"));
    script.answerFile(QString()); // the clerk cancels the file dialog
    click("B_Imprime");
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(lot(5), QStringLiteral("-/0"));

    clickRow("DBGrid1", QStringLiteral("3"));
    EXPECT_EQ(dialog->selectedOrders(), (QList<qint64>{7003}));
    const QString pdf = saida.filePath(QStringLiteral("nada.pdf"));
    script.answerFile(pdf);
    script.answer(ui::Result::Ok);
    click("B_Imprime");
    ASSERT_EQ(script.messages().size(), 3u);
    EXPECT_EQ(script.messages().at(2).text, QStringLiteral("Não há produtos para imprimir!"));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The temperature prints before its unit: what is not a number is refused
// with the focus back in it, and nothing is previewed or printed.
TEST_F(HostPrintDialogTest, ATemperatureThatIsNotANumberIsRefused)
{
    dialog->activateWindow();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    clickRow("DBGrid1", QStringLiteral("2"));
    chooseLayout("ex_impressao_certificado_sanitario_pevrio");
    for (const QString &texto : {QStringLiteral("abc"), QStringLiteral("12x"), QStringLiteral("")}) {
        SCOPED_TRACE(texto.toStdString());
        script.clear();
        type("edGrau1", texto);
        if (texto.isEmpty())
            QTest::keyClick(control<QLineEdit>("edGrau1"), Qt::Key_Delete);
        control<QLineEdit>("edSerie")->setFocus();
        click("B_Visualiza");
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages().at(0).text,
                  QStringLiteral("A temperatura \"%1\" não é um número: informe-a em graus, como -18 ou 4,5.").arg(texto));
        EXPECT_TRUE(script.callsOf(ui::ScriptedInteraction::CallType::Modal).empty()) << "no preview";
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("edGrau1"));
    }
    for (const QString &texto : {QStringLiteral("-18"), QStringLiteral("4,5")}) {
        SCOPED_TRACE(texto.toStdString());
        script.clear();
        type("edGrau1", texto);
        click("B_Visualiza");
        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(script.callsOf(ui::ScriptedInteraction::CallType::Modal).size(), 1u) << "the preview";
    }
}

