/*
 * Keeps a process-wide list of pending readers, one drain callback per owner, so that they can be
 * finished together. Owners enter with add and leave with remove, which both update the count
 * under the mutex; any reads that count without locking. drainAll runs the callbacks until the
 * list is empty, and isTransactionControl recognises statements by their leading keyword.
 */
#include "platform/db/PendingReads.h"

#include <QRegularExpression>

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace kolva::db {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<const void *, std::function<void()>>> readers;
    std::atomic<int> count{0}; // readers.size(), read without the lock
};

Registry &registry()
{
    static Registry *r = new Registry; // never destroyed: queries may outlive statics
    return *r;
}

} // namespace

void PendingReads::add(const void *owner, std::function<void()> drain)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    for (auto &entry : r.readers) {
        if (entry.first == owner) {
            entry.second = std::move(drain);
            return;
        }
    }
    r.readers.emplace_back(owner, std::move(drain));
    r.count = int(r.readers.size());
}

void PendingReads::remove(const void *owner)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.readers, [owner](const auto &entry) { return entry.first == owner; });
    r.count = int(r.readers.size());
}

bool PendingReads::any()
{
    // Relaxed order is enough for a yes or no, as the list itself is read only under the mutex.
    return registry().count.load(std::memory_order_relaxed) > 0;
}

void PendingReads::drainAll()
{
    std::exception_ptr failure;
    for (;;) {
        std::pair<const void *, std::function<void()>> next;
        {
            Registry &r = registry();
            std::lock_guard lock(r.mutex);
            if (r.readers.empty())
                break;
            // Copied out so the callback runs unlocked and may call remove itself; the mutex is
            // not recursive.
            next = r.readers.front();
        }
        try {
            next.second();
        } catch (...) {
            // Only the first failure is kept, and it is rethrown once the list is empty.
            if (!failure)
                failure = std::current_exception();
        }
        // A reader that did not take itself off (it failed) goes all the same.
        remove(next.first);
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool PendingReads::isTransactionControl(const QString &sql)
{
    static const QRegularExpression control(
        QStringLiteral("^\\s*(?:(?:--[^\\n]*\\n|/\\*.*?\\*/)\\s*)*(BEGIN|SAVEPOINT|COMMIT|END|RELEASE)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return control.match(sql).hasMatch();
}

} // namespace kolva::db
