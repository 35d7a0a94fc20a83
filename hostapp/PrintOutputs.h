#pragma once
// The output files of one print, whole or nothing, and never disagreeing with
// the print's lot stamps: every file is written whole under a temporary name
// beside its target before the stamps are committed, and all of them are put
// in place only after the stamps are. A failure before that leaves every
// previous file as it was and nothing stamped.
#include "platform/print/PrintDocument.h"
#include "platform/rtl/OutputFile.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace kolva::hostapp {

class PrintOutputs {
public:
    enum class Kind { Pdf, Capture, Escp };
    struct Output {
        Kind kind;
        QString path;
    };

    // Checks every path (a file given for two outputs among the refusals)
    // and takes the temporary names. Raises rtl::OutputFileError.
    explicit PrintOutputs(const QList<Output> &outputs);

    bool empty() const { return m_files.empty(); }

    // Writes every output of the document under its temporary name and
    // checks it is on the disk. Raises rtl::OutputFileError.
    void write(const print::PrintDocument &doc);

    // Puts every file in place (after the stamps were committed).
    void place();

private:
    struct File {
        Kind kind;
        std::unique_ptr<rtl::PendingOutputFile> file;
    };
    std::vector<File> m_files;
};

} // namespace kolva::hostapp
