// The reading screen's port, its layouts, its refusals that need no box in
// the database, manual entry and the timer that closes messages.
#include "LeituraFixture.h"

#include "platform/ui/ButtonTimer.h"

#include <QCheckBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QTest>

using namespace kolva;
using serial::FlowControl;
using serial::Parity;
using serial::StopBits;
using ui::ScriptedInteraction;

TEST_F(LeituraTest, PortOfTheWorkstationRowIsOpenedAtShow)
{
    configuraPorta(QStringLiteral("COM3"));
    abreTela(101, 102, QStringLiteral("1010"));
    EXPECT_EQ(porta->log(), QStringList({"open COM3", "clear"}));
    const serial::SerialSettings &s = porta->lastSettings();
    EXPECT_EQ(s.baudRate, 19200);
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.stopBits, StopBits::Two);
    EXPECT_EQ(s.parity, Parity::Even);
    EXPECT_EQ(s.flowControl, FlowControl::Hardware);
    EXPECT_TRUE(tela->ComPortLeitor->isConnected());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(tela->lblOrigem->text().section(QLatin1Char('-'), 0, 0), QStringLiteral("101"));
    EXPECT_EQ(tela->lblDestino->text().section(QLatin1Char('-'), 0, 0), QStringLiteral("102"));
}

TEST_F(LeituraTest, WithoutAPortTheScreenSaysSoAndStaysInManualMode)
{
    // Another workstation's row does not count.
    exec(QStringLiteral("INSERT INTO KOLVA_PCP.PARAMETRO_BALANCA (ESTACAO, CODIGO_EMPRESA, PORTA_LEITOR) "
                        "VALUES ('OUTRA', 1, 'COM1'), ('LEITOR01', 1, NULL)"));
    abreTela(101, 102, QStringLiteral("1010"));
    EXPECT_TRUE(porta->log().isEmpty());
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(mensagens().at(0), QStringLiteral("É necessário configurar a porta do Leitor nos \"Parâmetros de Produção\"!"));
    EXPECT_EQ(tela->F_ImpressaoEtiquetasMensagem->Label1->text(),
              QStringLiteral("É necessário configurar a porta do Leitor\nnos \"Parâmetros de Produção\"!"));
    EXPECT_TRUE(tela->F_ImpressaoEtiquetasMensagem->captionPainel().isEmpty());

    // Manual mode still reads.
    layout(1, 10, 5, 8);
    tela->checkManual->click();
    EXPECT_TRUE(tela->EdtCodBar->isEnabled());
    tela->EdtCodBar->setText(QStringLiteral("123"));
    tela->EdtCodBarExit();
    EXPECT_EQ(mensagens().value(1), QStringLiteral("Código de Barras não parametrizado!"));
    EXPECT_TRUE(tela->EdtCodBar->text().isEmpty()); // emptied for the next code
    tela->checkManual->click();
    EXPECT_FALSE(tela->EdtCodBar->isEnabled());
}

TEST_F(LeituraTest, APortThatDoesNotOpenIsSilent)
{
    configuraPorta();
    porta = nullptr;
    auto *p = new serial::FakeSerialDevice;
    p->failOpen(QStringLiteral("Permission denied"));
    tela = std::make_unique<labeltransfer::TF_OrdemVendaLeituraEtiquetas>(std::unique_ptr<serial::SerialDevice>(p));
    tela->show();
    EXPECT_FALSE(tela->ComPortLeitor->isConnected());
    EXPECT_TRUE(script.calls().empty());
}

TEST_F(LeituraTest, RefusalsThatNeedNoBoxAndTheReaderGoesOn)
{
    configuraPorta();
    layout(1, 10, 5, 8);  // codes of 10 characters: too short for 8 from position 5
    layout(2, 12, 1, 8);
    abreTela(101, 102, QStringLiteral("1010"));
    exec(QStringLiteral("DELETE FROM KOLVA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS WHERE ID_PARAMETRO_CODIGO_BARRAS = 2"));
    exec(QStringLiteral("INSERT INTO KOLVA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS VALUES (21, 2, 'CODIGO_FABRICA', 9, 3)"));
    const int clearsAntes = int(porta->log().count(QStringLiteral("clear")));

    le("123");            // no layout for 3 characters
    le("0101123456");     // the layout's box number does not fit: nothing at all
    le("PABC");           // a pallet code that is no number
    le("0101123456AB");   // a layout without a box number item
    EXPECT_EQ(mensagens(), QStringList({"Código de Barras não parametrizado!", "Código de barra inválido !",
                                         "Código de barra inválido !"}));
    // The buffers are cleared after the handled reads, not after the
    // unknown layout.
    EXPECT_EQ(porta->log().count(QStringLiteral("clear")) - clearsAntes, 3);
    EXPECT_EQ(tela->tot_caixas, 0);
    EXPECT_TRUE(tela->DadosEntrada.isEmpty());
}

TEST_F(LeituraTest, MessagesCloseThemselvesOnlyWithAutomaticMessages)
{
    configuraPorta();
    mensagemAutomatica(1);
    abreTela(101, 102, QStringLiteral("1010"), 1000);
    // Shown 700 ms after the screen was made: the countdown that began then
    // is not restarted, so the message closes about 300 ms later.
    QTest::qWait(700);
    QElapsedTimer relogio;
    bool fechou = false;
    qint64 aberta = 0;
    script.onModal([&](QDialog &d) {
        relogio.start();
        fechou = ScriptedInteraction::runUntilClosed(d, 3000);
        aberta = relogio.elapsed();
    });
    le("123");
    EXPECT_TRUE(fechou);
    EXPECT_LT(aberta, 900);
    EXPECT_EQ(tela->F_ImpressaoEtiquetasMensagem->resultado, 1); // pressed OK

    // The next message starts a countdown of its own.
    script.onModal([&](QDialog &d) {
        relogio.start();
        fechou = ScriptedInteraction::runUntilClosed(d, 3000);
        aberta = relogio.elapsed();
    });
    tela->F_ImpressaoEtiquetasMensagem->resultado = 0;
    le("1234");
    EXPECT_TRUE(fechou);
    EXPECT_GE(aberta, 950);
    EXPECT_EQ(tela->F_ImpressaoEtiquetasMensagem->resultado, 1);
}

TEST_F(LeituraTest, WithoutAutomaticMessagesTheOperatorCloses)
{
    configuraPorta();
    mensagemAutomatica(0);
    abreTela(101, 102, QStringLiteral("1010"), 300);
    bool fechou = true;
    // Shown at once: the countdown of the screen's creation ends while it is
    // open, and presses nothing.
    script.onModal([&](QDialog &d) { fechou = ScriptedInteraction::runUntilClosed(d, 800); });
    le("123");
    EXPECT_FALSE(fechou);
    EXPECT_EQ(tela->F_ImpressaoEtiquetasMensagem->resultado, 0);
}
