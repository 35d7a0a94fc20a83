/*
 * Drives the barcode reader from raw bytes on a port to codes in a handler, first over a fake
 * device and then over a pseudo-terminal. Bytes are fed in arbitrary pieces, complete codes queue
 * up, and the handler gets them one at a time, held back while a dialog opened above the reader's
 * own level is showing. Port failures are expected as a state and a status text, not as messages
 * or exceptions. Dialogs are answered by a script, so each modal test must register its onModal
 * step before the code that shows the dialog runs.
 */
#include "platform/serial/BarcodeReader.h"
#include "platform/serial/FakeSerialDevice.h"
#include "platform/serial/QtSerialDevice.h"
#include "platform/ui/Application.h"
#include "platform/ui/ButtonTimer.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>

#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>

using namespace kolva::serial;
using namespace kolva::ui;
using CallType = ScriptedInteraction::CallType;

namespace {

// Gives no sign of a timeout, so callers check the result afterwards. A condition that stays false
// turns it into a fixed wait of timeoutMs.
void runEventsUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The members depend on their order: scope needs script, and reader takes over the device that
// port points to. Destruction runs backwards, so reader goes before the script.
struct FakeReader : ::testing::Test {
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    // Owned by the unique_ptr handed to reader; this plain pointer is for feeding bytes and
    // reading the log, and is valid as long as reader lives.
    FakeSerialDevice *port = new FakeSerialDevice;
    BarcodeReader reader{std::unique_ptr<SerialDevice>(port)};
    QStringList codes;

    void SetUp() override
    {
        SerialSettings s;
        s.portName = QStringLiteral("COM1");
        reader.setSettings(s);
        reader.setHandler([this](const QString &code) { codes << code; });
    }
    // The application object outlives the test, and a handler set by a test captures that test's
    // locals, so it must not stay installed.
    void TearDown() override { app().removeExceptionHandler(); }
};

TEST_F(FakeReader, NotConfiguredOrFailingPortStaysClosedSilently)
{
    reader.setSettings(SerialSettings{});
    EXPECT_FALSE(reader.open());
    EXPECT_EQ(reader.state(), BarcodeReader::State::NotConfigured);
    EXPECT_TRUE(port->log().isEmpty()); // nothing tried without a port

    SerialSettings s;
    s.portName = QStringLiteral("COM7");
    reader.setSettings(s);
    port->failOpen(QStringLiteral("Permission denied"));
    EXPECT_FALSE(reader.open());
    EXPECT_FALSE(reader.isConnected());
    EXPECT_EQ(reader.state(), BarcodeReader::State::Failed);
    EXPECT_TRUE(reader.status().contains(QStringLiteral("COM7"))) << reader.status().toStdString();
    EXPECT_TRUE(reader.status().contains(QStringLiteral("Permission denied")));
    EXPECT_TRUE(script.calls().empty()); // no message shown

    port->failOpen(QString());
    EXPECT_TRUE(reader.open());
    EXPECT_EQ(reader.state(), BarcodeReader::State::Open);
    // The refused attempt is logged as an open with no clear after it; the successful one clears
    // the port right after opening.
    EXPECT_EQ(port->log(), QStringList({"open COM7", "open COM7", "clear"}));
    EXPECT_TRUE(reader.open()); // already open: nothing again
    EXPECT_EQ(port->log().size(), 3);
}

TEST_F(FakeReader, CodesReachTheHandlerOneByOneInOrder)
{
    ASSERT_TRUE(reader.open());
    // 222 is split over the two reads as "22" and "2", and must come out as one code.
    port->feed("111\r\n22");
    port->feed("2\r\n333\r\n444");
    EXPECT_EQ(codes, QStringList({"111", "222", "333"}));
    reader.clearBuffers(); // the partial "444" is dropped
    port->feed("555\r\n");
    EXPECT_EQ(codes, QStringList({"111", "222", "333", "555"}));
}

TEST_F(FakeReader, CodesArrivingDuringAModalWaitUntilItCloses)
{
    ASSERT_TRUE(reader.open());
    // The first code's handler shows a message; while it is open two more
    // codes arrive (the modal runs an event loop, as a real one does).
    int nested = 0, depthAtHandler = -1;
    QStringList seenWhileOpen;
    reader.setHandler([&](const QString &code) {
        // codes counts the handlers entered and nested those finished. If B came in while A still
        // showed its dialog, they would be 1 and 0.
        if (!codes.isEmpty() && codes.size() != nested)
            ADD_FAILURE() << "handler entered while another runs";
        codes << code;
        depthAtHandler = modalDepth();
        if (code == QLatin1String("A")) {
            QDialog message;
            auto *ok = new QPushButton(QStringLiteral("&OK"), &message);
            QObject::connect(ok, &QPushButton::clicked, &message, &QDialog::accept);
            ButtonTimer timer(60);
            timer.setButton([ok] { return ok; });
            script.onModal([&](QDialog &d) {
                port->feed("B\r\nC");
                port->feed("\r\n");
                // Started after B and C have been fed, so both are already waiting when the dialog
                // closes.
                timer.start();
                ScriptedInteraction::runUntilClosed(d, 5000);
                // Taken after the dialog has closed but before A's handler returns: even then B
                // must not have been delivered.
                seenWhileOpen = codes;
            });
            interaction().showModal(message);
        }
        ++nested;
    });
    port->feed("A\r\n");
    EXPECT_EQ(seenWhileOpen, QStringList({"A"}));
    // No event loop is run here after feed, so the codes held back must have been delivered by the
    // time feed returns.
    EXPECT_EQ(codes, QStringList({"A", "B", "C"}));
    EXPECT_EQ(depthAtHandler, 0);
    EXPECT_EQ(reader.pendingCodes(), 0);
}

TEST_F(FakeReader, ADialogOpenedElsewhereHoldsCodesBackUntilItCloses)
{
    ASSERT_TRUE(reader.open());
    {
        ModalScope someDialog; // e.g. a question shown by the screen itself
        port->feed("X\r\nY\r\n");
        // Gives a postponed delivery its chance to run; the codes must still be waiting
        // afterwards.
        QCoreApplication::processEvents();
        EXPECT_TRUE(codes.isEmpty());
        EXPECT_EQ(reader.pendingCodes(), 2);
    }
    // The end of the scope need not deliver by itself, so events are run until both codes have
    // come.
    runEventsUntil([&] { return codes.size() == 2; });
    EXPECT_EQ(codes, QStringList({"X", "Y"}));
}

TEST_F(FakeReader, ReaderOpenedInsideTheScreensModalShowDeliversThere)
{
    // The reading screen is itself shown modally and opens the reader when
    // it shows (here also once before, as a screen may when created); its
    // codes must not wait for its own dialog to close.
    ASSERT_TRUE(reader.open());
    QDialog screen;
    script.onModal([&](QDialog &) {
        // The port is open already, yet this call matters: it moves the level at which codes are
        // delivered to the one inside this dialog. Without it, 0001 would wait as X and Y do in
        // the test before.
        ASSERT_TRUE(reader.open());
        port->feed("0001\r\n");
        EXPECT_EQ(codes, QStringList({"0001"}));
        {
            ModalScope message; // a message over the screen holds codes back
            port->feed("0002\r\n");
            EXPECT_EQ(codes.size(), 1);
        }
        // Runs while the screen is still showing, so 0002 needs the message to end, not the
        // screen.
        runEventsUntil([&] { return codes.size() == 2; });
    });
    interaction().showModal(screen);
    EXPECT_EQ(codes, QStringList({"0001", "0002"}));
}

TEST_F(FakeReader, AFailingHandlerGoesToTheErrorHandlerAndTheNextCodeStillComes)
{
    QStringList errors;
    app().setExceptionHandler([&](const std::exception &e) { errors << exceptionMessage(e); });
    reader.setHandler([&](const QString &code) {
        if (code == QLatin1String("P12X"))
            throw std::runtime_error("'12X' não é um número válido");
        codes << code;
    });
    ASSERT_TRUE(reader.open());
    // Both codes come in one read: the exception from the first must neither leave feed nor drop
    // the second from the queue.
    port->feed("P12X\r\n0042\r\n");
    EXPECT_EQ(errors, QStringList({QStringLiteral("'12X' não é um número válido")}));
    EXPECT_EQ(codes, QStringList({"0042"}));
}

TEST_F(FakeReader, ConfigureClosesShowsTheSetupAndReopensWithTheChoice)
{
    ASSERT_TRUE(reader.open());
    script.onModal([](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("cbPorta"))->setCurrentText(QStringLiteral("/dev/ttyUSB1"));
        auto *baud = d.findChild<QComboBox *>(QStringLiteral("cbVelocidade"));
        baud->setCurrentIndex(baud->findData(4800));
        auto *parity = d.findChild<QComboBox *>(QStringLiteral("cbParidade"));
        parity->setCurrentIndex(parity->findText(QStringLiteral("Ímpar")));
        d.findChild<QPushButton *>(QStringLiteral("B_OK"))->click();
    });
    reader.configure();
    // The close comes before the second open, so the old port is released even when the choice
    // names another one. The first two entries are from the open at the start of the test.
    EXPECT_EQ(port->log(), QStringList({"open COM1", "clear", "close", "open /dev/ttyUSB1", "clear"}));
    EXPECT_EQ(port->lastSettings().baudRate, 4800);
    EXPECT_EQ(port->lastSettings().parity, Parity::Odd);
    // The script did not touch the data bits, so they keep the value they had.
    EXPECT_EQ(port->lastSettings().dataBits, 8);
    EXPECT_TRUE(reader.isConnected());
    ASSERT_EQ(script.callsOf(CallType::Modal).size(), 1u);
    EXPECT_EQ(script.calls()[0].formName, QStringLiteral("SerialSetupDialog"));

    // Cancelled: the port opens again with the settings it had.
    script.onModal([](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("cbPorta"))->setCurrentText(QStringLiteral("COM9"));
        d.findChild<QPushButton *>(QStringLiteral("B_Cancelar"))->click();
    });
    reader.configure();
    // Skips the five entries checked above. COM9 was entered but cancelled, so it must not show up
    // here.
    EXPECT_EQ(port->log().mid(5), QStringList({"close", "open /dev/ttyUSB1", "clear"}));
}

TEST_F(FakeReader, LostDeviceIsAStateNotACrash)
{
    ASSERT_TRUE(reader.open());
    // The state has to change with no call to the reader in between.
    port->unplug(QStringLiteral("No such device"));
    EXPECT_FALSE(reader.isConnected());
    EXPECT_EQ(reader.state(), BarcodeReader::State::Failed);
    EXPECT_TRUE(reader.status().contains(QStringLiteral("No such device")));
    EXPECT_TRUE(reader.open()); // it can be opened again
}

using Pty = kolva::testing::PseudoTerminal;

// A default-constructed reader opens the path by itself, so real line settings and real reads are
// involved and bytes arrive only as events run.
TEST(PtyReader, CodesWrittenOnTheLineArriveAsCodes)
{
    Pty pty;
    BarcodeReader reader;
    SerialSettings s;
    s.portName = pty.slavePath;
    s.baudRate = 19200;
    s.parity = Parity::Even;
    s.dataBits = 7;
    reader.setSettings(s);
    QStringList codes;
    reader.setHandler([&](const QString &code) { codes << code; });
    ASSERT_TRUE(reader.open()) << reader.status().toStdString();
    EXPECT_EQ(reader.state(), BarcodeReader::State::Open);

    // Raw mode: CR is not turned into LF, and nothing waits for a line end.
    pty.write("00012345");
    // Waits the full 100 ms, so that an empty list means the code was held for its CR LF and not
    // that the bytes were late.
    runEventsUntil([&] { return false; }, 100);
    EXPECT_TRUE(codes.isEmpty());
    pty.write("67890\r\n");
    runEventsUntil([&] { return codes.size() >= 1; });
    pty.write("P00000000000042\r\n0009999900\r\n");
    runEventsUntil([&] { return codes.size() >= 3; });
    EXPECT_EQ(codes, QStringList({"0001234567890", "P00000000000042", "0009999900"}));

    // Clearing drops a partial code that was on the line.
    pty.write("123");
    // Lets 123 reach the reader first, so that the clear has something to drop; if it were kept,
    // the next code would be 123456.
    runEventsUntil([&] { return false; }, 100);
    reader.clearBuffers();
    pty.write("456\r\n");
    runEventsUntil([&] { return codes.size() >= 4; });
    // value() gives an empty string when no fourth code came in time, so a timeout fails the check
    // instead of reading past the list.
    EXPECT_EQ(codes.value(3), QStringLiteral("456"));
    reader.close();
    EXPECT_FALSE(reader.isConnected());
}

TEST(PtyReader, RefusedSettingOrMissingDeviceLeavesThePortClosedWithItsStatus)
{
    Pty pty;
    // The first case uses a line that can be opened, so it is the stop bits that must make open
    // fail. Each case gets a new reader, so no state is carried over.
    const struct {
        QString port;
        StopBits stop;
    } cases[] = {
        {pty.slavePath, StopBits::OneAndHalf}, // Linux lines have no 1.5 stop bits
        {QStringLiteral("/dev/null"), StopBits::One},       // not a serial line
        {QStringLiteral("/dev/kolva-nao-existe"), StopBits::One},
    };
    for (const auto &c : cases) {
        BarcodeReader reader;
        SerialSettings s;
        s.portName = c.port;
        s.stopBits = c.stop;
        reader.setSettings(s);
        EXPECT_FALSE(reader.open()) << c.port.toStdString();
        EXPECT_FALSE(reader.isConnected());
        EXPECT_EQ(reader.state(), BarcodeReader::State::Failed);
        // Only the start of the text is fixed; what follows the port name is left open.
        EXPECT_TRUE(reader.status().startsWith(QStringLiteral("Não foi possível abrir a porta ") + c.port))
            << reader.status().toStdString();
    }
}

} // namespace
