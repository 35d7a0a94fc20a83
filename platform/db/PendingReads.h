#pragma once
// The process's unfinished reads: queries that read their rows on demand and
// still hold an open statement. With SQLite's rollback journal an unfinished
// statement keeps a shared lock on the files it reads, so no connection (of
// this process or another program) can commit until it ends. Every write and
// every transaction start of this process first reads these to the end
// (drainAll), so the process never waits on itself and reads nothing that
// its own write changes half-way.
#include <QString>

#include <functional>

namespace kolva::db {

class PendingReads {
public:
    // Registers a reader under a key (its owner); drain reads the rest and
    // finalizes the statement, and the owner removes itself when done.
    static void add(const void *owner, std::function<void()> drain);
    static void remove(const void *owner);
    static bool any();
    // Reads every registered reader to the end. A reader that fails is
    // removed all the same; the first failure is raised after the others
    // have been drained.
    static void drainAll();
    // Whether a statement controls a transaction (BEGIN, SAVEPOINT, COMMIT,
    // RELEASE): an engine may call those read-only, but they need the
    // pending reads finished as a write does.
    static bool isTransactionControl(const QString &sql);
};

} // namespace kolva::db
