/*
 * Builds a form from a SerialSettings and reads a new one back from its controls. Apart from the
 * port, each list item carries its value as item data, an enum being stored as int, so the visible
 * labels can change without affecting what is read. The constructor fills each list before
 * selecting the current value in it. Nothing is written to the caller's settings: the caller asks
 * for settings() once the dialog is accepted.
 */
#include "platform/serial/SerialSetupDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace kolva::serial {

namespace {

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Selects by item data, not label. findData gives -1 for a value not in the list, which qMax turns
// into 0, the first item.
void select(QComboBox *box, const QVariant &value)
{
    box->setCurrentIndex(qMax(0, box->findData(value)));
}

} // namespace

SerialSetupDialog::SerialSetupDialog(const SerialSettings &s, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SerialSetupDialog"));
    setWindowTitle(QStringLiteral("Configuração da Porta Serial"));

    m_port = combo(this, "cbPorta");
    m_port->setEditable(true);
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        m_port->addItem(info.systemLocation());
    // Must follow the loop: the first item added to an empty box becomes current, and this
    // replaces it with the stored name. As the box is editable, a name not in the list, or an
    // empty one, is shown as it is.
    m_port->setCurrentText(s.portName);

    m_baud = combo(this, "cbVelocidade");
    for (int rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200})
        m_baud->addItem(QString::number(rate), rate);
    // A speed not listed, say 250000, is added at the end. Without this, select would fall back to
    // the first item and OK would turn 250000 into 110.
    if (m_baud->findData(s.baudRate) < 0)
        m_baud->addItem(QString::number(s.baudRate), s.baudRate);
    select(m_baud, s.baudRate);

    m_dataBits = combo(this, "cbBitsDados");
    for (int bits : {5, 6, 7, 8})
        m_dataBits->addItem(QString::number(bits), bits);
    // No such addition here: a value outside 5 to 8 shows as 5.
    select(m_dataBits, s.dataBits);

    m_stopBits = combo(this, "cbBitsParada");
    m_stopBits->addItem(QStringLiteral("1"), int(StopBits::One));
    m_stopBits->addItem(QStringLiteral("1,5"), int(StopBits::OneAndHalf));
    m_stopBits->addItem(QStringLiteral("2"), int(StopBits::Two));
    select(m_stopBits, int(s.stopBits));

    m_parity = combo(this, "cbParidade");
    m_parity->addItem(QStringLiteral("Nenhum"), int(Parity::None));
    m_parity->addItem(QStringLiteral("Par"), int(Parity::Even));
    m_parity->addItem(QStringLiteral("Ímpar"), int(Parity::Odd));
    m_parity->addItem(QStringLiteral("Marca"), int(Parity::Mark));
    m_parity->addItem(QStringLiteral("Espaço"), int(Parity::Space));
    select(m_parity, int(s.parity));

    m_flow = combo(this, "cbControleFluxo");
    m_flow->addItem(QStringLiteral("Nenhum"), int(FlowControl::None));
    m_flow->addItem(QStringLiteral("Hardware"), int(FlowControl::Hardware));
    m_flow->addItem(QStringLiteral("Software"), int(FlowControl::Software));
    select(m_flow, int(s.flowControl));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Porta"), m_port);
    form->addRow(QStringLiteral("Bits por segundo"), m_baud);
    form->addRow(QStringLiteral("Bits de dados"), m_dataBits);
    form->addRow(QStringLiteral("Bits de parada"), m_stopBits);
    form->addRow(QStringLiteral("Paridade"), m_parity);
    form->addRow(QStringLiteral("Controle de fluxo"), m_flow);

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("B_OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("B_Cancelar"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Reads the controls as they stand, whichever button closed the dialog, so the caller must check
// the dialog's result before using it.
SerialSettings SerialSetupDialog::settings() const
{
    SerialSettings s;
    s.portName = m_port->currentText().trimmed();
    s.baudRate = m_baud->currentData().toInt();
    s.dataBits = m_dataBits->currentData().toInt();
    // The casts undo the int(...) given to addItem, so both sides must use the same enum.
    s.stopBits = StopBits(m_stopBits->currentData().toInt());
    s.parity = Parity(m_parity->currentData().toInt());
    s.flowControl = FlowControl(m_flow->currentData().toInt());
    return s;
}

} // namespace kolva::serial
