#pragma once
// Output files written whole or not at all. The content goes to a temporary
// file in the target's folder, written without any buffer between the
// producer and the kernel; every write, the flush to disk (fsync) and the
// close are checked, and only then the temporary file is renamed over the
// target and the folder synced. A failure (full disk, missing folder, no
// permission, a crash half-way) leaves an existing target as it was and no
// file under its name but the old one.
//
// An output is a regular file or a new name: a folder, a device node, a pipe
// or a socket is refused, and so is any file in the folder of an open
// database (see protectFolder). A symbolic link is followed only to a regular
// file, which is then replaced where it lies and the link is kept; a link to
// anything else, or to nothing, is refused.
#include <QByteArrayView>
#include <QFileDevice>
#include <QIODevice>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kolva::rtl {

// The file could not be written; the message is Portuguese and names it
// ("Não foi possível gravar o arquivo X: não há espaço livre no disco.").
class OutputFileError : public std::runtime_error {
public:
    explicit OutputFileError(const QString &message, const QString &path = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_path(path) {}
    const QString &message() const noexcept { return m_message; }
    // The name of the file that was not written, when known.
    const QString &path() const noexcept { return m_path; }

private:
    QString m_message;
    QString m_path;
};

// One output file on its way: created under a temporary name beside the
// target, put in place by commit(). Destroyed without commit, the temporary
// file is removed and the target stays as it was.
class PendingOutputFile {
public:
    // Checks the target and creates the temporary file (with the target's
    // permissions, or those of a new file). Raises OutputFileError.
    explicit PendingOutputFile(const QString &path);
    ~PendingOutputFile();
    PendingOutputFile(const PendingOutputFile &) = delete;
    PendingOutputFile &operator=(const PendingOutputFile &) = delete;

    // The name given, and the file that will be replaced (a link followed).
    const QString &path() const;
    const QString &target() const;

    // The device producers write into: unbuffered, every write checked.
    QIODevice &device();

    // Raises OutputFileError when a write to the device was refused.
    void checkWrites() const;

    // The permissions the file will have (by default those of the file it
    // replaces, or of a new file).
    void setPermissions(QFileDevice::Permissions permissions);

    // The temporary file's name, for a library that writes to a path (it
    // opens, writes and closes the file itself; then finish() checks it).
    const QString &temporaryPath() const;

    // Everything written is on the disk: the device's writes succeeded, the
    // file holds at least one byte when `mustHaveContent`, fsync and close
    // succeeded. Raises OutputFileError (the target untouched).
    void finish(bool mustHaveContent = false);

    // finish() when not done, then the temporary file takes the target's
    // place and the folder is synced. Raises OutputFileError. While an
    // OutputGroup is open on this thread, the finished file is handed to the
    // group instead, which puts it in place with the others.
    void commit();
    // The two halves of commit(), for several files put in place together:
    // all renamed first, then their folders synced.
    void putInPlace();
    void syncFolder() const;

    // Raises OutputFileError for the error number `error` of a write done
    // outside the device (by a library that reported failing); a zero
    // number is read as the state of the disk (full or not).
    [[noreturn]] void fail(int error) const;

private:
    friend class OutputGroup;
    struct State;
    explicit PendingOutputFile(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

// The output files of one run, whole or nothing together. While a group is
// open on a thread (from its construction to its destruction), every output
// file committed on that thread (writeOutputFile, PendingOutputFile::commit)
// is finished under its temporary name and kept by the group; commit() then
// puts them all in place, and only then. A group destroyed without commit
// removes every temporary file it holds: every target stays as it was.
// Two outputs of one group for the same file are refused. Groups nest: the
// innermost one open takes the files. The program's own files (settings, the
// private folder) are written outside any group (see Outside).
class OutputGroup {
public:
    OutputGroup();
    ~OutputGroup();
    OutputGroup(const OutputGroup &) = delete;
    OutputGroup &operator=(const OutputGroup &) = delete;

    // While one lives, no group is open on the thread: what is committed
    // goes straight in place (a file the program reads back at once, not an
    // output of the run).
    class Outside {
    public:
        Outside();
        ~Outside();
        Outside(const Outside &) = delete;
        Outside &operator=(const Outside &) = delete;

    private:
        OutputGroup *m_suspended;
    };

    // How many files wait to be put in place.
    qsizetype size() const;

    // Every file takes its target's place, then their folders are synced;
    // the group is closed (later commits on the thread go straight in place).
    // Raises OutputFileError.
    void commit();

private:
    friend class PendingOutputFile;
    void adopt(PendingOutputFile &file);
    static OutputGroup *current();

    std::vector<std::unique_ptr<PendingOutputFile>> m_files;
    QSet<QString> m_targets;  // the files the group replaces, by sameFileKey
    OutputGroup *m_outer = nullptr;
    bool m_open = true;
};

// Writes `bytes` as the whole content of `path`. Raises OutputFileError.
void writeOutputFile(const QString &path, QByteArrayView bytes);

// Has `produce` write the content into the device (a QPdfWriter, a stream);
// an exception from `produce` passes through and nothing is written.
void writeOutputFile(const QString &path, const std::function<void(QIODevice &)> &produce);

// Checks that `path` may be an output file (see above) and returns the file
// that would be replaced: the path itself, or the regular file a link leads
// to. Raises OutputFileError.
QString checkOutputPath(const QString &path);

// While protected (an open database), no output file may lie in the folder
// or below it. Calls nest: each protectFolder is undone by one release.
void protectFolder(const QString &folder);
void releaseFolder(const QString &folder);

} // namespace kolva::rtl
