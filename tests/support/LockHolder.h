#pragma once
// Another program on the database folder: a python3 process that takes the
// write lock of one schema file (BEGIN IMMEDIATE and a write, or BEGIN
// EXCLUSIVE, which keeps readers out too), or keeps a read of it open, and
// holds it for some time.
#include <QProcess>
#include <QString>
#include <memory>

namespace kolva::db::test {

class LockHolder {
public:
    // Returns once the lock is held (false when python3 could not take it).
    bool start(const QString &file, int holdMs, bool exclusive = false)
    {
        return run(file, holdMs, exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"),
                   QStringLiteral("CREATE TABLE IF NOT EXISTS kolva_lock_probe (x)"));
    }
    // A read left open instead: writers of the file can start, but none can
    // commit while it is held.
    bool startReading(const QString &file, int holdMs)
    {
        return run(file, holdMs, QStringLiteral("BEGIN"), QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    }
    ~LockHolder()
    {
        if (m_process) {
            m_process->waitForFinished(30000);
        }
    }
    // Ends the hold now (a kill: the engine drops a dead process's locks).
    void kill()
    {
        if (m_process) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }

private:
    bool run(const QString &file, int holdMs, const QString &begin, const QString &statement)
    {
        const QString script = QStringLiteral(
            "import sqlite3, sys, time\n"
            "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=30)\n"
            "c.execute('%1')\n"
            "c.execute('%2').fetchall()\n"
            "print('held', flush=True)\n"
            "time.sleep(int(sys.argv[2]) / 1000.0)\n"
            "c.execute('ROLLBACK')\n").arg(begin, statement);
        m_process = std::make_unique<QProcess>();
        m_process->start(QStringLiteral("python3"), {QStringLiteral("-c"), script, file, QString::number(holdMs)});
        if (!m_process->waitForReadyRead(10000))
            return false;
        return m_process->readLine().trimmed() == "held";
    }

    std::unique_ptr<QProcess> m_process;
};

} // namespace kolva::db::test
