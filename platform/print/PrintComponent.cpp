#include "platform/print/PrintComponent.h"
#include <stdexcept>

namespace kolva::print {

namespace {
constexpr int MaxPosition = 999;
}

PrintComponent::PrintComponent()
{
    m_doc.pageLines = 66;
    m_doc.pageColumns = 80;
    m_doc.defaultPitch = Pitch::Cpi10;
    setMessageBox({});
}

void PrintComponent::openReport()
{
    m_doc.cells.clear();
    m_doc.pageCount = 1;
    m_open = true;
}

void PrintComponent::endReport()
{
    m_open = false;
}

bool PrintComponent::ImpF(int line, int column, const QString &text, uint16_t fontFlags, uint32_t colour)
{
    PrintCell cell;
    cell.page = m_open ? m_doc.pageCount : 0;
    cell.line = line;
    cell.column = column;
    cell.text = m_acentuacao == Acentuacao::SemAcento ? semAcento(text) : text;
    cell.flags = fontFlags;
    if (!pitchFromFlags(fontFlags))
        cell.flags |= pitchFlag(m_doc.defaultPitch);
    cell.colour = colour;
    cell.gridPitch = m_doc.defaultPitch;

    if (!m_open) {
        cell.error = PrintError{6, errorReportNotOpenImp()};
    } else if (line < 1 || line > MaxPosition || column < 1 || column > MaxPosition
               || column > m_doc.pageColumns) {
        cell.error = PrintError{9, errorInvalidPosition(line, column)};
    }
    m_doc.cells.append(cell);
    if (cell.error) {
        // #06 falls back to the box; #09 goes to the error event only.
        report(*cell.error, cell.error->code == 6);
        return false;
    }
    return true;
}

bool PrintComponent::Imp(int line, int column, const QString &text, uint32_t colour)
{
    return ImpF(line, column, text, 0, colour);
}

int PrintComponent::NovaPagina()
{
    if (!m_open) {
        report(PrintError{4, errorReportNotOpenNewPage()}, true);
        return -1;
    }
    const int page = ++m_doc.pageCount;
    if (m_onNewPage)
        m_onNewPage(page);
    return page;
}

void PrintComponent::setTamanhoQteLinhas(int lines)
{
    m_doc.pageLines = lines;
}

void PrintComponent::setTamanhoQteColunas(int columns)
{
    m_doc.pageColumns = columns;
}

void PrintComponent::setFonteTamanhoPadrao(int code)
{
    const auto pitch = pitchFromCode(code);
    if (!pitch)
        throw std::invalid_argument("FonteTamanhoPadrao: unknown pitch code " + std::to_string(code));
    m_doc.defaultPitch = *pitch;
}

void PrintComponent::setMessageBox(MessageBox box)
{
    if (box)
        m_box = std::move(box);
    else
        m_box = [this](const QString &message) { m_recordedMessages.append(message); };
}

void PrintComponent::report(const PrintError &error, bool boxWhenNoEvent)
{
    if (m_onError)
        m_onError(error);
    else if (boxWhenNoEvent)
        m_box(error.message);
}

} // namespace kolva::print
