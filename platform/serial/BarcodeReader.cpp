/*
 * Moves bytes from the serial device through the packet splitter into a queue, and from there to
 * the handler. Arriving codes and the retry timer both lead to deliver(), which hands codes over
 * while no handler runs and no deeper dialog is showing. Opening records the dialog depth this
 * test compares against; the outcome of opening, closing or losing the port is kept as a state and
 * a sentence.
 */
#include "platform/serial/BarcodeReader.h"

#include "platform/serial/QtSerialDevice.h"
#include "platform/serial/SerialSetupDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace kolva::serial {

BarcodeReader::BarcodeReader(std::unique_ptr<SerialDevice> device, QObject *parent)
    : QObject(parent), m_device(device ? std::move(device) : std::make_unique<QtSerialDevice>())
{
    m_status = QStringLiteral("Leitor fechado.");
    connect(m_device.get(), &SerialDevice::dataReceived, this, &BarcodeReader::received);
    connect(m_device.get(), &SerialDevice::lost, this, [this](const QString &message) {
        // A half-received packet must not be joined to bytes that arrive after a reopen; complete
        // codes stay in the queue.
        m_splitter.clear();
        setState(State::Failed, QStringLiteral("A porta %1 do leitor foi perdida: %2")
                                    .arg(m_settings.portName, message));
    });
    // While a dialog holds the codes back, look again now and then.
    m_retry.setInterval(50);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &BarcodeReader::deliver);
}

BarcodeReader::~BarcodeReader()
{
    m_device->close();
}

bool BarcodeReader::open()
{
    // Codes go to the screen at the dialog level it opened the reader at.
    m_baseDepth = ui::modalDepth();
    // An open port is kept as it is, so changed settings take effect only after a close(); the
    // dialog depth above is renewed all the same.
    if (m_device->isOpen())
        return true;
    m_splitter.clear();
    if (m_settings.portName.trimmed().isEmpty()) {
        setState(State::NotConfigured, QStringLiteral("A porta do leitor não está configurada."));
        return false;
    }
    if (!m_device->open(m_settings)) {
        setState(State::Failed, QStringLiteral("Não foi possível abrir a porta %1 do leitor (%2): %3")
                                    .arg(m_settings.portName, devicePath(m_settings.portName),
                                         m_device->errorString()));
        return false;
    }
    m_device->clear();
    setState(State::Open, QStringLiteral("Leitor na porta %1 (%2) aberto.")
                              .arg(m_settings.portName, devicePath(m_settings.portName)));
    return true;
}

void BarcodeReader::close()
{
    m_device->close();
    m_splitter.clear();
    // A Failed or NotConfigured state keeps its sentence, so the reason stays readable after
    // close().
    if (m_state == State::Open)
        setState(State::Closed, QStringLiteral("Leitor fechado."));
}

bool BarcodeReader::isConnected() const
{
    return m_device->isOpen();
}

void BarcodeReader::clearBuffers()
{
    if (m_device->isOpen())
        m_device->clear();
    m_splitter.clear();
}

void BarcodeReader::configure(QWidget *parent)
{
    close();
    SerialSetupDialog dialog(m_settings, parent);
    if (ui::interaction().showModal(dialog) == ui::Result::Ok)
        m_settings = dialog.settings();
    // Runs after a cancelled dialog too, then with the settings as they were.
    open();
}

void BarcodeReader::setState(State state, const QString &status)
{
    // The text is set before the signal, so a slot reading status() sees the new one; a new text
    // under the same state emits nothing.
    m_status = status;
    if (m_state != state) {
        m_state = state;
        emit stateChanged(state);
    }
}

void BarcodeReader::received(const QByteArray &bytes)
{
    const QStringList codes = m_splitter.feed(bytes);
    for (const QString &code : codes)
        m_queue.push_back(code);
    if (!codes.isEmpty())
        deliver();
}

bool BarcodeReader::mayDeliver() const
{
    // For a reader opened at depth 1, a message box at depth 2 holds codes back until the depth is
    // 1 again.
    return !m_inHandler && ui::modalDepth() <= m_baseDepth;
}

void BarcodeReader::deliver()
{
    while (!m_queue.empty()) {
        if (m_inHandler)
            return; // the running handler's loop hands the rest over
        if (!mayDeliver()) {
            m_retry.start();
            return;
        }
        const QString code = m_queue.front();
        m_queue.pop_front();
        // Without a handler the code is dropped, not kept for a later one.
        if (!m_handler)
            continue;
        m_inHandler = true;
        ui::guard([&] { m_handler(code); });
        m_inHandler = false;
    }
}

} // namespace kolva::serial
