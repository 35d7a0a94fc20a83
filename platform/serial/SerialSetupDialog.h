#pragma once
#include "platform/serial/SerialSettings.h"

#include <QDialog>

class QComboBox;

namespace kolva::serial {

// The port's setup dialog ("&Configurar" of the reading screen): port,
// speed, data bits, stop bits, parity and flow control. The port list offers
// the machine's serial devices; any other name or device path can be typed.
class SerialSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SerialSetupDialog(const SerialSettings &settings, QWidget *parent = nullptr);

    // The settings as chosen in the controls.
    SerialSettings settings() const;

private:
    QComboBox *m_port, *m_baud, *m_dataBits, *m_stopBits, *m_parity, *m_flow;
};

} // namespace kolva::serial
