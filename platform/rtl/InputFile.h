#pragma once
// Input files read whole (a form, a slip batch): never more than a sane size,
// so that a wrong name (/dev/zero, a disk image) is refused with a message
// instead of filling the memory.
#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace kolva::rtl {

// Refused or unreadable input; the message is Portuguese and names the file.
class InputFileError : public std::runtime_error {
public:
    explicit InputFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Why an input file cannot be opened or read, in words a person reads ("o
// arquivo não existe") instead of the system's English; `error` is the
// errno of the call.
QString inputFileErrorReason(int error);

// The text of the refusal of a file above `maxBytes`.
QString tooLargeMessage(const QString &path, qint64 maxBytes);

// Reads the whole regular file, refusing one of more than `maxBytes`
// without reading further, and anything else (a folder, a FIFO, a device)
// saying what it is (see openRegularInputFile).
QByteArray readInputFile(const QString &path, qint64 maxBytes);

// Opens `path` for reading when it names a regular file of at most
// `maxBytes`, and returns its descriptor (close-on-exec; the caller owns it).
// A folder, a FIFO, a device or a socket is refused with InputFileError
// saying what it is (a FIFO without a writer is never waited on), and so is
// a larger file. Returns -1, with errno set, when the name cannot be opened
// at all (missing, no permission), so that the caller tells why.
int openRegularInputFile(const QString &path, qint64 maxBytes);

// "uma pasta", "um FIFO (pipe)", ... for a file mode that is not a regular
// file's.
QString notRegularFileKind(unsigned mode);

} // namespace kolva::rtl
