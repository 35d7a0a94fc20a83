#include "platform/serial/QtSerialDevice.h"

namespace kolva::serial {

namespace {

QSerialPort::StopBits qtStopBits(StopBits s)
{
    switch (s) {
    case StopBits::One: return QSerialPort::OneStop;
    case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case StopBits::Two: return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

QSerialPort::Parity qtParity(Parity p)
{
    switch (p) {
    case Parity::None: return QSerialPort::NoParity;
    case Parity::Even: return QSerialPort::EvenParity;
    case Parity::Odd: return QSerialPort::OddParity;
    case Parity::Mark: return QSerialPort::MarkParity;
    case Parity::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl qtFlow(FlowControl f)
{
    switch (f) {
    case FlowControl::None: return QSerialPort::NoFlowControl;
    case FlowControl::Hardware: return QSerialPort::HardwareControl;
    case FlowControl::Software: return QSerialPort::SoftwareControl;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

QtSerialDevice::QtSerialDevice(QObject *parent) : SerialDevice(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = m_port.readAll();
        if (!bytes.isEmpty())
            emit dataReceived(bytes);
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::ResourceError && m_port.isOpen()) {
            m_error = m_port.errorString();
            m_port.close();
            emit lost(m_error);
        }
    });
}

bool QtSerialDevice::open(const SerialSettings &settings)
{
    close();
    m_error.clear();
    const QString device = devicePath(settings.portName);
    if (device.isEmpty()) {
        m_error = QStringLiteral("nome de porta inválido");
        return false;
    }
    // Linux serial lines have no one-and-a-half stop bits; Qt would open
    // the port with another framing without a word, so the setting is refused.
    if (settings.stopBits == StopBits::OneAndHalf) {
        m_error = QStringLiteral("1,5 bits de parada não são suportados neste sistema");
        return false;
    }
    m_port.setPortName(device);
    // Set before opening, the settings are applied by the open itself, which
    // fails (and leaves the port closed) when the device refuses one.
    const bool set = m_port.setBaudRate(settings.baudRate)
                     && m_port.setDataBits(QSerialPort::DataBits(settings.dataBits))
                     && m_port.setStopBits(qtStopBits(settings.stopBits))
                     && m_port.setParity(qtParity(settings.parity))
                     && m_port.setFlowControl(qtFlow(settings.flowControl));
    if (!set || !m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        if (m_port.isOpen())
            m_port.close();
        return false;
    }
    return true;
}

void QtSerialDevice::close()
{
    if (m_port.isOpen())
        m_port.close();
}

void QtSerialDevice::clear()
{
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::AllDirections);
        m_port.readAll(); // what Qt had already read into its own buffer
    }
}

} // namespace kolva::serial
