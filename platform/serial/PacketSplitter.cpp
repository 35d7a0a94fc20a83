#include "platform/serial/PacketSplitter.h"

namespace kolva::serial {

PacketSplitter::PacketSplitter(QByteArray stop, qsizetype maxPacket)
    : m_stop(std::move(stop)), m_maxPacket(maxPacket)
{
}

QStringList PacketSplitter::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    QStringList packets;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf(m_stop, start);
        if (end < 0)
            break;
        if (end > start)
            packets << QString::fromLatin1(m_buffer.constData() + start, end - start);
        start = end + m_stop.size();
    }
    m_buffer.remove(0, start);
    // Line noise without any stop string must not grow without bound; keep
    // the tail, where a stop string may still begin.
    if (m_buffer.size() > m_maxPacket)
        m_buffer.remove(0, m_buffer.size() - (m_stop.size() - 1));
    return packets;
}

} // namespace kolva::serial
