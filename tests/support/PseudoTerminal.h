#pragma once
// A pseudo-terminal pair standing for a serial cable: the code under test
// opens the slave side as its port (Qt SerialPort puts it in raw mode); the
// test writes on the master side what the device would send.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <pty.h>
#include <stdexcept>
#include <unistd.h>

namespace kolva::testing {

struct PseudoTerminal {
    int master = -1, slave = -1;
    QString slavePath;
    PseudoTerminal()
    {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        slavePath = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        ::close(master);
        ::close(slave);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    void write(const QByteArray &bytes) const
    {
        ASSERT_EQ(::write(master, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }
};

} // namespace kolva::testing
