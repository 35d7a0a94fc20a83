#pragma once
#include "platform/serial/SerialSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kolva::serial {

// A serial port as the reader needs it: open with settings, close, clear the
// buffers, and the bytes that arrive, on the user-interface thread.
class SerialDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the port with the settings; false (with errorString) when the
    // device is missing or refuses one of the settings, and then it is closed.
    virtual bool open(const SerialSettings &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Discards what was received and not read, and what waits to be sent.
    virtual void clear() = 0;
    virtual QString errorString() const = 0;

signals:
    void dataReceived(const QByteArray &bytes);
    // The port failed while open (device unplugged); it is closed.
    void lost(const QString &message);
};

} // namespace kolva::serial
