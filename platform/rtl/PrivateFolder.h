#pragma once
#include <QByteArray>
#include <QString>

namespace kolva::rtl {

// Reduces a file name that comes from the database or from input to a name
// that can only stand for a file directly inside one folder: the part after
// the last "/" or "\" (stored names may carry a Windows folder or drive).
// A name with a ".." component, control characters, nothing left, "." or a
// name too long for the file system is refused with a std::runtime_error.
QString safeFileName(const QString &name);

// The process's private temporary folder: one folder per user and process
// under the system's temporary folder, created on first use with mode 0700
// (so no other user can read what is written there or plant a file in it),
// and removed with its contents when the process ends. Files shown to the
// user or attached to e-mail are written here.
class PrivateFolder {
public:
    // The folder's path (no trailing separator); created on the first call.
    // Throws std::runtime_error when it cannot be created.
    static QString path();

    // Full path of a file of that name in the folder (the name passes
    // through safeFileName first).
    static QString filePath(const QString &name);

    // Writes the bytes as a file of that name in the folder, replacing a file
    // of the same name: written under a temporary name and renamed, readable
    // and writable by the owner only, never executable. Returns the full path.
    // Throws std::runtime_error when the name is refused or the write fails.
    static QString writeFile(const QString &name, const QByteArray &bytes);

    // Removes the private folders of this user left by processes that were
    // killed (their process is gone); run at start-up. Returns how many.
    static int removeStale();
};

} // namespace kolva::rtl
