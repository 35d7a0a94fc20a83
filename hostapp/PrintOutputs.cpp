/*
 * Carries one print document to up to three kinds of file in two phases. The constructor claims a
 * pending file for each path given, write() fills and finishes them all, and place() moves them to
 * their targets. The caller runs its own commit between the last two.
 */
#include "hostapp/PrintOutputs.h"

#include "platform/print/EscpOutput.h"
#include "platform/print/PdfOutput.h"
#include "platform/print/TextOutput.h"

#include <QFileInfo>

namespace kolva::hostapp {
namespace {

// The file a target names, whatever way its folder was reached.
QString sameFileKey(const QString &target)
{
    // Only the folder is resolved, as the target itself may not exist yet: "a/../x.pdf" and
    // "x.pdf" give the same key when folder a exists.
    const QFileInfo info(target);
    return QFileInfo(info.absolutePath()).canonicalFilePath() + u'/' + info.fileName();
}

} // namespace

PrintOutputs::PrintOutputs(const QList<Output> &outputs)
{
    for (const Output &output : outputs) {
        // An empty path means the output was not asked for.
        if (output.path.isEmpty())
            continue;
        auto file = std::make_unique<rtl::PendingOutputFile>(output.path);
        for (const File &other : m_files)
            if (sameFileKey(other.file->target()) == sameFileKey(file->target()))
                throw rtl::OutputFileError(
                    QStringLiteral("Não foi possível gravar o arquivo %1: o mesmo arquivo foi dado para duas saídas.")
                        .arg(output.path));
        m_files.push_back({output.kind, std::move(file)});
    }
}

void PrintOutputs::write(const print::PrintDocument &doc)
{
    for (File &f : m_files) {
        QIODevice &device = f.file->device();
        switch (f.kind) {
        case Kind::Pdf: {
            try {
                print::writePdf(doc, &device);
            } catch (...) {
                // If a failed write is behind the exception, checkWrites can raise that error
                // instead; otherwise the original one goes on.
                f.file->checkWrites();
                throw;
            }
            break;
        }
        case Kind::Capture: device.write(print::captureText(doc).toUtf8()); break;
        case Kind::Escp: device.write(print::escpBytes(doc)); break;
        }
        f.file->finish();
    }
}

void PrintOutputs::place()
{
    // All renamed at once, then made lasting: no file waits for another's
    // sync to take its place.
    for (File &f : m_files)
        f.file->putInPlace();
    for (const File &f : m_files)
        f.file->syncFolder();
}

} // namespace kolva::hostapp
