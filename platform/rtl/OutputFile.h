#pragma once
// Output files written whole or not at all. The content goes to a temporary
// file in the target's folder; every write and the final flush to disk are
// checked, and only then the temporary file is renamed over the target. A
// failure (full disk, missing folder, no permission, a crash half-way) leaves
// an existing target as it was and no partial file under its name.
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <stdexcept>

namespace kolva::rtl {

// The file could not be written; the message is Portuguese and names it
// ("Não foi possível gravar o arquivo X: não há espaço livre no disco.").
class OutputFileError : public std::runtime_error {
public:
    explicit OutputFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// Writes `bytes` as the whole content of `path`. Raises OutputFileError.
void writeOutputFile(const QString &path, QByteArrayView bytes);

// Has `produce` write the content into the device (a QPdfWriter, a stream);
// an exception from `produce` passes through and nothing is written.
void writeOutputFile(const QString &path, const std::function<void(QIODevice &)> &produce);

} // namespace kolva::rtl
