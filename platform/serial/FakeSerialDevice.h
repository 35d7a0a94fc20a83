#pragma once
#include "platform/serial/SerialDevice.h"

#include <QStringList>

namespace kolva::serial {

// A port for tests: opens unless told to fail, records what was done to it,
// and lets the test feed bytes as if they had arrived.
class FakeSerialDevice : public SerialDevice {
    Q_OBJECT
public:
    using SerialDevice::SerialDevice;

    // The next opens fail with this message (empty: they succeed).
    void failOpen(const QString &message) { m_failure = message; }
    // Bytes arriving from the device (only while open, as with a real port).
    void feed(const QByteArray &bytes)
    {
        if (m_open)
            emit dataReceived(bytes);
    }
    // The device goes away while open.
    void unplug(const QString &message)
    {
        m_open = false;
        m_error = message;
        emit lost(message);
    }

    bool open(const SerialSettings &settings) override
    {
        m_log << QStringLiteral("open ") + settings.portName;
        m_settings = settings;
        m_open = m_failure.isEmpty();
        m_error = m_failure;
        return m_open;
    }
    void close() override
    {
        if (m_open)
            m_log << QStringLiteral("close");
        m_open = false;
    }
    bool isOpen() const override { return m_open; }
    void clear() override { m_log << QStringLiteral("clear"); }
    QString errorString() const override { return m_error; }

    const QStringList &log() const { return m_log; }
    const SerialSettings &lastSettings() const { return m_settings; }

private:
    bool m_open = false;
    QString m_failure, m_error;
    QStringList m_log;
    SerialSettings m_settings;
};

} // namespace kolva::serial
