#pragma once
#include <QString>
#include <QVariant>

namespace kolva::serial {

enum class StopBits { One, OneAndHalf, Two };
enum class Parity { None, Even, Odd, Mark, Space };
enum class FlowControl { None, Hardware, Software };

// Settings of a serial port; the defaults are those of a port just created.
struct SerialSettings {
    QString portName;  // as stored: "COM3", "ttyUSB0" or a device path
    int baudRate = 9600;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    Parity parity = Parity::None;
    FlowControl flowControl = FlowControl::None;

    bool operator==(const SerialSettings &) const = default;
};

// Applies the reader columns of a workstation's parameter row (port, baud,
// data bits, stop bits, parity, flow control). A value outside the known
// ones leaves the setting as it is, except stop bits (anything but 1 and 1.5
// is two) and parity (any other text is space). A null port leaves the port
// name empty: the reader is not configured.
void applyReaderColumns(SerialSettings &settings, const QVariant &port, const QVariant &baud,
                        const QVariant &dataBits, const QVariant &stopBits, const QVariant &parity,
                        const QVariant &flowControl);

// The device a stored port name stands for: a name that starts with "/" is
// used as is; otherwise the user setting PortasSeriais\<name> (for example
// COM3=/dev/ttyUSB0), else "COMn" is /dev/ttyS(n-1) and any other name is
// taken from /dev.
QString devicePath(const QString &portName);

} // namespace kolva::serial
