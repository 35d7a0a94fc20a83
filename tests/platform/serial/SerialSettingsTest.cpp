/*
 * Covers the steps between a stored workstation row and a finished code: columns become serial
 * settings, a stored port name becomes a device path, and the bytes read are cut into codes at CR
 * LF. Values that are not recognised fall back by a rule of their own column instead of failing.
 * The port mapping is read from the user settings, whose folder is shared by the process, so the
 * test that needs it points it to a temporary one and resets it at the end.
 */
#include "platform/rtl/UserSettings.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kolva::serial;

namespace {

TEST(SerialSettings, ReaderColumnsOfTheWorkstationRow)
{
    const QVariant null;
    const struct {
        // Columns may hold numbers or text: 38400 is also taken from a string, and 1,5 with a
        // decimal comma. 1.5e3 is 1500, which is not accepted as a speed, so 9600 stays; 2 data
        // bits likewise leave 8.
        QVariant port, baud, data, stop, parity, flow;
        SerialSettings expected;
    } cases[] = {
        {"COM3", 19200, 7, 1, "Par", "Hardware",
         {"COM3", 19200, 7, StopBits::One, Parity::Even, FlowControl::Hardware}},
        {" COM1 ", "38400", "8", "1,5", QStringLiteral("Ímpar"), "Software",
         {"COM1", 38400, 8, StopBits::OneAndHalf, Parity::Odd, FlowControl::Software}},
        {"COM2", 1.5e3, 2.0, 2, "Marca", "Nenhum",
         {"COM2", 9600, 8, StopBits::Two, Parity::Mark, FlowControl::None}},
        // Unknown values: baud, data bits and flow keep the port's; stop bits
        // become two and parity space.
        {"COM4", 115200, 9, 0, "Espaco", "RTS",
         {"COM4", 9600, 8, StopBits::Two, Parity::Space, FlowControl::None}},
        {null, null, null, null, null, null, {"", 9600, 8, StopBits::Two, Parity::Space, FlowControl::None}},
    };
    for (const auto &c : cases) {
        SerialSettings s;
        applyReaderColumns(s, c.port, c.baud, c.data, c.stop, c.parity, c.flow);
        EXPECT_EQ(s.portName, c.expected.portName);
        EXPECT_EQ(s.baudRate, c.expected.baudRate) << c.baud.toString().toStdString();
        EXPECT_EQ(s.dataBits, c.expected.dataBits) << c.data.toString().toStdString();
        EXPECT_EQ(s.stopBits, c.expected.stopBits) << c.stop.toString().toStdString();
        EXPECT_EQ(s.parity, c.expected.parity) << c.parity.toString().toStdString();
        EXPECT_EQ(s.flowControl, c.expected.flowControl) << c.flow.toString().toStdString();
    }
    // Flow control not recognised leaves what was set before.
    SerialSettings s;
    // Set to something other than the default None; otherwise keeping the old value and resetting
    // it would look the same.
    s.flowControl = FlowControl::Hardware;
    applyReaderColumns(s, "COM1", 9600, 8, 1, "Nenhum", "???");
    EXPECT_EQ(s.flowControl, FlowControl::Hardware);
}

TEST(SerialSettings, StoredWindowsNamesMapToDevices)
{
    QTemporaryDir dir;
    kolva::rtl::UserSettings::setFolder(dir.path());
    // An entry here wins over the built-in rule, which would make COM3 /dev/ttyS2, as COM1 becomes
    // /dev/ttyS0.
    kolva::rtl::UserSettings::setValue(QStringLiteral("PortasSeriais"), QStringLiteral("COM3"),
                                       QStringLiteral("/dev/ttyUSB0"));
    // Case does not matter for COM names. COM0 has no port number below it, so it is treated like
    // any bare name and put under /dev/. A relative name with a slash gives an empty path.
    const struct {
        const char *stored, *device;
    } cases[] = {
        {"COM3", "/dev/ttyUSB0"}, {"COM1", "/dev/ttyS0"}, {"com2", "/dev/ttyS1"},
        {"/dev/pts/7", "/dev/pts/7"}, {"ttyACM0", "/dev/ttyACM0"}, {"COM0", "/dev/COM0"},
        {"../sda", ""}, {"a/b", ""}, {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(devicePath(QString::fromLatin1(c.stored)), QString::fromLatin1(c.device)) << c.stored;
    kolva::rtl::UserSettings::setFolder(QString());
}

TEST(PacketSplitter, CodesEndAtCrLf)
{
    const struct {
        // One feed call per element. The Latin-1 literal below is split after \xd3 because the D
        // that follows is a hex digit and would be read as part of the escape.
        std::vector<QByteArray> reads;
        QStringList codes;
        // Bytes still held after the last read: for A1, B2 and an unfinished C3 that is 2.
        qsizetype pending;
    } cases[] = {
        {{"0001234500\r\n"}, {"0001234500"}, 0},
        {{"00012", "34500\r", "\n"}, {"0001234500"}, 0},                // split over reads, even CR from LF
        {{"A1\r\nB2\r\nC3"}, {"A1", "B2"}, 2},                           // joined, partial kept
        {{"A1\r\nB2\r\nC3", "\r\n"}, {"A1", "B2", "C3"}, 0},
        {{"\r\n\r\nX\r\n"}, {"X"}, 0},                                   // empty packets carry no code
        {{"P00000000000042\n\r\n"}, {"P00000000000042\n"}, 0},           // LF alone is no stop
        {{QByteArray("C\xd3" "D\r\n")}, {QStringLiteral("CÓD")}, 0},    // Latin-1 text
    };
    for (const auto &c : cases) {
        PacketSplitter splitter;
        QStringList got;
        for (const QByteArray &read : c.reads)
            got += splitter.feed(read);
        EXPECT_EQ(got, c.codes) << c.reads.front().constData();
        EXPECT_EQ(splitter.pendingBytes(), c.pending);
    }
}

TEST(PacketSplitter, NoiseWithoutStopIsBoundedAndACodeAfterItStillComes)
{
    PacketSplitter splitter(QByteArrayLiteral("\r\n"), 64);
    EXPECT_TRUE(splitter.feed(QByteArray(1000, 'x') + "\r").isEmpty());
    // 1001 bytes went in with no stop among them, and at most the limit of 64 may be held.
    EXPECT_LE(splitter.pendingBytes(), 64);
    // The CR kept at the end still pairs with the LF that follows.
    EXPECT_EQ(splitter.feed("\nOK\r\n"), QStringList{QStringLiteral("OK")});
}

} // namespace
