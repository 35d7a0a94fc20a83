#pragma once
#include "platform/print/PrintDocument.h"
#include <QStringList>
#include <functional>

namespace kolva::print {

// Stand-in for the host form's dot-matrix print component. The host opens a
// report, the layouts write text cells at line and column and break pages,
// the host ends the report and hands document() to one of the outputs
// (capture text, text grid, PDF, ESC/P).
//
// The component never shows anything itself: errors go to the error event
// when one is set, otherwise (#04 and #06) to the message-box callback, which
// the UI layer replaces; the default callback only records the message.
class PrintComponent {
public:
    using ErrorEvent = std::function<void(const PrintError &)>;
    using NewPageEvent = std::function<void(int page)>;
    using MessageBox = std::function<void(const QString &message)>;

    PrintComponent();
    // The host form owns one; the recording box refers to this instance.
    PrintComponent(const PrintComponent &) = delete;
    PrintComponent &operator=(const PrintComponent &) = delete;

    // Report state. Opening starts a fresh report on page 1 and drops the
    // previous one; ending keeps the pages for the outputs.
    void openReport();
    void endReport();
    bool isReportOpen() const { return m_open; }
    int currentPage() const { return m_open ? m_doc.pageCount : 0; }

    // Places text at a 1-based line and column. Returns true when accepted;
    // an empty text is accepted and places nothing.
    bool ImpF(int line, int column, const QString &text, uint16_t fontFlags, uint32_t colour = NoColour);
    // ImpF with the default font.
    bool Imp(int line, int column, const QString &text, uint32_t colour = NoColour);
    // Closes the current page, starts the next and fires OnNewPage.
    // Returns the new page number, or -1 when no report is open.
    int NovaPagina();

    // Page properties. Lines are recorded but never compared with the page
    // length; a cell that starts beyond the column count is refused.
    int TamanhoQteLinhas() const { return m_doc.pageLines; }
    void setTamanhoQteLinhas(int lines);
    int TamanhoQteColunas() const { return m_doc.pageColumns; }
    void setTamanhoQteColunas(int columns);
    // Default pitch as its ordinal code (see Pitch). Throws
    // std::invalid_argument for a code outside 0..4.
    int FonteTamanhoPadrao() const { return static_cast<int>(m_doc.defaultPitch); }
    void setFonteTamanhoPadrao(int code);
    // A further integer page setting that some layouts set; kept and shown in
    // the capture, it changes no output.
    int ConfiguracaoExtra() const { return m_doc.extraSetting; }
    void setConfiguracaoExtra(int value) { m_doc.extraSetting = value; }

    // Accented letters of the text placed from now on (see Acentuacao).
    Acentuacao acentuacao() const { return m_acentuacao; }
    void setAcentuacao(Acentuacao value) { m_acentuacao = value; }

    // Events.
    void setOnError(ErrorEvent handler) { m_onError = std::move(handler); }
    void setOnNewPage(NewPageEvent handler) { m_onNewPage = std::move(handler); }
    // The message box used for #04/#06 when no error event is set; an empty
    // function restores the recording default.
    void setMessageBox(MessageBox box);
    // Messages the default box recorded, oldest first.
    const QStringList &recordedMessages() const { return m_recordedMessages; }

    // The report: all calls in order and the page settings.
    const PrintDocument &document() const { return m_doc; }

private:
    void report(const PrintError &error, bool boxWhenNoEvent);

    PrintDocument m_doc;
    bool m_open = false;
    Acentuacao m_acentuacao = Acentuacao::Normal;
    ErrorEvent m_onError;
    NewPageEvent m_onNewPage;
    MessageBox m_box;
    QStringList m_recordedMessages;
};

} // namespace kolva::print
