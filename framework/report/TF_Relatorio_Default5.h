#pragma once
#include "platform/report/Report.h"

#include <QImage>

#include <functional>
#include <memory>

namespace kolva::ui { class DbGrid; }

namespace kolva::framework {

class QueryDataset;

// The module's listing report: A4 portrait, margins of 10 mm, a page header
// with the company logo and the title, a page footer with the system's
// name, the print date and time, and the page number.
class TF_Relatorio_Default5 {
public:
    // Where the logo comes from; the current company's logo unless set.
    using LogoSource = std::function<QImage()>;

    TF_Relatorio_Default5();
    virtual ~TF_Relatorio_Default5();
    TF_Relatorio_Default5(const TF_Relatorio_Default5 &) = delete;
    TF_Relatorio_Default5 &operator=(const TF_Relatorio_Default5 &) = delete;

    report::Report &QuickRep1() { return *m_report; }

    report::Band *QRBand2;      // page header
    report::Label *QRLabel1;    // title
    report::Image *QRImage1;    // company logo
    report::Shape *QRShape1;
    report::Band *QRBand4;      // page footer
    report::Label *QRLabel4;
    report::Label *QRLabel5;
    report::SysData *QRSysData1; // print date and time
    report::Label *QRLabel6;
    report::SysData *QRSysData2; // page number
    report::Shape *ShapeRodape;

    void setLogoSource(LogoSource source) { m_logoSource = std::move(source); }
    bool logoLoaded() const { return m_logoLoaded; }

    // Lays the report out (what the viewer, the printer and the PDF file show).
    const report::Document &Prepara();
    // Shows the report in the viewer window, modally.
    void Preview();

protected:
    // Loads the logo once per report: only when the picture is shown and
    // has not been loaded yet. A failure leaves the picture as it was.
    void CarregaLogo();

    std::unique_ptr<report::Report> m_report;
    LogoSource m_logoSource;
    bool m_logoLoaded = false;
};

// A listing whose columns come from a grid, so any list screen can print
// what it shows. Columns that do not fit across the page turn it to
// landscape; those that still do not fit are left out.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    TF_Listagem5();
    ~TF_Listagem5() override;

    report::Band *ColumnHeaderBand1;
    report::Band *DetailBand1;

    // Builds the column titles and the detail from the grid's visible
    // columns, in the order shown. A grid without a dataset builds nothing.
    void CriaRelatorio(ui::DbGrid *Grid);

    // Distance the footer's date and page texts move on a landscape page.
    static constexpr double LandscapeShift = 328;

private:
    std::unique_ptr<QueryDataset> m_dataset;
};

} // namespace kolva::framework
