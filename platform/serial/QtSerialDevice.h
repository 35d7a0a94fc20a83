#pragma once
#include "platform/serial/SerialDevice.h"

#include <QSerialPort>

namespace kolva::serial {

// The real port, on Qt SerialPort; the port name maps to a device through
// devicePath. Opening puts the line in raw mode.
class QtSerialDevice : public SerialDevice {
    Q_OBJECT
public:
    explicit QtSerialDevice(QObject *parent = nullptr);

    bool open(const SerialSettings &settings) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    void clear() override;
    QString errorString() const override { return m_error; }

private:
    QSerialPort m_port;
    QString m_error;
};

} // namespace kolva::serial
