#pragma once
#include "platform/serial/PacketSplitter.h"
#include "platform/serial/SerialDevice.h"
#include "platform/serial/SerialSettings.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QWidget;

namespace kolva::serial {

// The serial barcode reader of a screen: opens the port with the workstation's
// settings, cuts what arrives into codes (packets ending in CR LF) and hands
// them to the screen's handler one at a time, in arrival order, on the
// user-interface thread, inside the slot guard.
//
// A handler never runs nested inside another: codes that arrive while a
// handler runs, or while a dialog opened after the reader was opened is
// showing (a message, a question, the setup dialog), wait in a queue and are
// handed over in order once it has closed.
class BarcodeReader : public QObject {
    Q_OBJECT
public:
    enum class State { NotConfigured, Closed, Open, Failed };
    using Handler = std::function<void(const QString &code)>;

    // Without a device, the real port (Qt SerialPort) is used.
    explicit BarcodeReader(std::unique_ptr<SerialDevice> device = nullptr, QObject *parent = nullptr);
    ~BarcodeReader() override;

    void setSettings(const SerialSettings &settings) { m_settings = settings; }
    const SerialSettings &settings() const { return m_settings; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Opens the port when it is not open yet; clears both buffers after a
    // successful open. A failure shows nothing: the port stays closed and
    // state()/status() say why. Returns whether the port is open.
    // Call it from the screen's show step: the dialogs open at that moment
    // (the screen's own modal show) do not hold codes back, later ones do.
    bool open();
    void close();
    bool isConnected() const;
    // Discards what the port received and did not hand over yet (the
    // device's buffers and a partial packet). Codes already complete and
    // waiting in the queue are still handed over.
    void clearBuffers();

    State state() const { return m_state; }
    // A sentence for the screen: which port, open or why not.
    QString status() const { return m_status; }

    // "&Configurar": closes the port, shows the setup dialog through the
    // interaction service, takes its settings when confirmed (they last until
    // the reader is destroyed; nothing is stored) and opens the port again.
    void configure(QWidget *parent = nullptr);

    // Codes waiting to be handed over.
    int pendingCodes() const { return int(m_queue.size()); }

signals:
    void stateChanged(State state);

private:
    void received(const QByteArray &bytes);
    void deliver();
    bool mayDeliver() const;
    void setState(State state, const QString &status);

    std::unique_ptr<SerialDevice> m_device;
    SerialSettings m_settings;
    PacketSplitter m_splitter;
    Handler m_handler;
    std::deque<QString> m_queue;
    QTimer m_retry;
    bool m_inHandler = false;
    int m_baseDepth = 0;
    State m_state = State::Closed;
    QString m_status;
};

} // namespace kolva::serial
