#pragma once
#include <QByteArray>
#include <QStringList>

namespace kolva::serial {

// Cuts the bytes read from a port into packets that end with a stop string
// (CR LF for the barcode reader). A packet split over several reads is kept
// until its end arrives; several packets in one read come out one by one.
// Packets come out without the stop string, as Latin-1 text; empty packets
// (a stop string right after another) carry no code and are dropped.
class PacketSplitter {
public:
    explicit PacketSplitter(QByteArray stop = QByteArrayLiteral("\r\n"), qsizetype maxPacket = 4096);

    // Adds bytes and returns the packets they complete, in order.
    QStringList feed(const QByteArray &bytes);
    // Forgets a partial packet.
    void clear() { m_buffer.clear(); }
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    QByteArray m_stop;
    qsizetype m_maxPacket;
    QByteArray m_buffer;
};

} // namespace kolva::serial
