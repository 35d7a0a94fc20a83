#pragma once
// A small PDF writer for display-list pages, written for long runs of pages
// of one form (bank slips): each page goes to the device as soon as it is
// added, and only the cross-reference table waits for the end.
//
// What repeats is written once and shared by the pages that use it: the
// fonts (the standard Type 1 fonts, which need no embedding: Helvetica,
// Times and Courier in their four styles, text in WinAnsi encoding), every
// distinct picture (a logo) and the page's drawing of lines and boxes (a form
// XObject, reused by every page that draws the same). Texts and what changes
// from page to page go into the page's own content stream. A picture whose
// rows are all the same, in black and white only (a barcode), is drawn as
// filled rectangles, so each bar keeps its exact width at any resolution;
// other black-and-white pictures (a QR code) are written at one bit a pixel.
// Every stream is compressed (Flate).
#include "platform/report/DisplayList.h"

#include <QIODevice>
#include <QString>

#include <memory>

namespace kolva::report {

class PdfWriter {
public:
    // Writes the file's header into `device` (open for writing) at once.
    explicit PdfWriter(QIODevice &device, const QString &title = {}, const QString &creator = {});
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // Writes one page, with the page's own size. Throws std::runtime_error
    // when the device refuses a write.
    void addPage(const Page &page);
    int pageCount() const;
    // The document's title, written with the trailer.
    void setTitle(const QString &title);

    // Writes the page tree, the cross-reference table and the trailer. A
    // document without pages gets one blank A4 page. Nothing may be added
    // afterwards.
    void finish();

    struct State; // the writer's own

private:
    std::unique_ptr<State> d;
};

// Writes the whole document with PdfWriter, whole or not at all: when the
// file cannot be written it throws rtl::OutputFileError and an existing file
// stays as it was.
void writeCompactPdf(const Document &document, const QString &path);

} // namespace kolva::report
