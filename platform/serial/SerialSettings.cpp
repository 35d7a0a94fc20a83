/*
 * Turns stored text into serial port settings and port names into device paths. The first step
 * overwrites a SerialSettings the caller has already filled, column by column, so its earlier
 * values serve as fallbacks for speed, data bits and flow control. The second works on the name
 * alone and goes from the most specific answer to the most general, returning at the first that
 * fits.
 */
#include "platform/serial/SerialSettings.h"

#include "platform/rtl/UserSettings.h"

#include <QRegularExpression>

namespace kolva::serial {

namespace {

// Reads a number with either decimal mark: "1,5" and "1.5" both give 1.5. Null or empty text
// clears ok, which callers must test because the value returned is then 0.
double number(const QVariant &v, bool *ok)
{
    QString text = v.toString().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble(ok);
}

} // namespace

void applyReaderColumns(SerialSettings &s, const QVariant &port, const QVariant &baud,
                        const QVariant &dataBits, const QVariant &stopBits, const QVariant &parity,
                        const QVariant &flowControl)
{
    s.portName = port.isNull() ? QString() : port.toString().trimmed();

    bool ok = false;
    const double rate = number(baud, &ok);
    // Compared as double, so 9600.5 matches nothing, and 57600, absent from this list, keeps the
    // previous speed.
    for (int known : {2400, 4800, 9600, 14400, 19200, 38400})
        if (ok && rate == known)
            s.baudRate = known;

    const double bits = number(dataBits, &ok);
    for (int known : {5, 6, 7, 8})
        if (ok && bits == known)
            s.dataBits = known;

    const double stop = number(stopBits, &ok);
    s.stopBits = ok && stop == 1.0 ? StopBits::One : ok && stop == 1.5 ? StopBits::OneAndHalf : StopBits::Two;

    const QString p = parity.toString().trimmed();
    s.parity = p == QLatin1String("Nenhum") ? Parity::None
             : p == QLatin1String("Par") ? Parity::Even
             : p == QStringLiteral("Ímpar") ? Parity::Odd
             : p == QLatin1String("Marca") ? Parity::Mark
                                           : Parity::Space;

    const QString f = flowControl.toString().trimmed();
    if (f == QLatin1String("Nenhum"))
        s.flowControl = FlowControl::None;
    else if (f == QLatin1String("Hardware"))
        s.flowControl = FlowControl::Hardware;
    else if (f == QLatin1String("Software"))
        s.flowControl = FlowControl::Software;
}

QString devicePath(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.startsWith(QLatin1Char('/')) || name.isEmpty())
        return name;
    // Looked up before the COM rule, so a user's entry for COM3 wins over /dev/ttyS2.
    const QString mapped = rtl::UserSettings::text(QStringLiteral("PortasSeriais"), name).trimmed();
    if (!mapped.isEmpty())
        return mapped;
    // The number can't start with 0: "com3" gives 3 - 1, /dev/ttyS2, while "COM0" goes on to
    // /dev/COM0.
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]*)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(name);
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    // Only a plain device name is looked up in /dev.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return QString();
    return QStringLiteral("/dev/") + name;
}

} // namespace kolva::serial
