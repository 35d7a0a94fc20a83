#pragma once
#include <QList>
#include <QString>

namespace kolva::office {

// One tag of a Word model and the text that replaces it.
struct DocxTag {
    QString tag;   // the whole tag as it stands in the document: "<<NUMERO_INVOICE>>"
    QString value; // plain text
};

// The tag of a query column: "<<" + column + ">>".
inline QString docxTagOf(const QString &column)
{
    return QStringLiteral("<<") + column + QStringLiteral(">>");
}

// Fills a Word model (.docx): in the document's main part, every occurrence
// of each tag, in list order and whatever its letter case (as the word
// processor's find matches), is replaced by its value. The text runs of a
// paragraph are read as one text first, because Word often splits a tag over
// several runs (spelling marks, formatting); the value takes the formatting
// of the run where the tag began, the other runs keep theirs. Values are
// escaped for XML. Tags not in the list stay as they are. A value that holds
// its own tag is inserted once per occurrence present before (never searched
// again), so it cannot loop; a later tag inside an earlier value is replaced.
// Headers, footers and text boxes outside the main part are left alone.
//
// The result is written to `output` (which may be the model itself) as a
// whole through a temporary name. Returns the number of replacements.
// Throws std::runtime_error with a Portuguese message for a .doc or .rtf
// model, a file that is not a .docx, or a write that fails.
int fillDocxTemplate(const QString &model, const QString &output, const QList<DocxTag> &tags);

} // namespace kolva::office
