#pragma once
#include "platform/report/Band.h"
#include "platform/report/DisplayList.h"
#include "platform/report/ValueFormat.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include <memory>
#include <vector>

namespace kolva::report {

// A banded report: page set-up, bands with their components, the dataset it
// runs through. prepare() lays everything out into a display list (one
// Page per printed page); the page count is known once it returns.
// Preparing needs a QGuiApplication (fonts) but no widget.
//
// Group footers print after the dataset has moved past their group; their
// data texts read the values of the group's last record (kept by the
// engine), while band events see the dataset as it stands. "Page N of M"
// works in one pass: the page count is written into the texts once the
// last page is known.
class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Page set-up. Defaults: A4, portrait, margins of 10 mm on every side.
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &size) { m_pageSize = size; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QMarginsF margins() const { return m_margins; } // millimetres
    void setMargins(const QMarginsF &millimetres) { m_margins = millimetres; }
    // Page size in design units, turned to the orientation.
    QSizeF pageSizeUnits() const;
    // Room between the left and right margins, in design units.
    double bandWidth() const;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The dataset the detail band runs through; nullptr prints the detail once.
    ReportDataset *dataset() const { return m_dataset; }
    void setDataset(ReportDataset *dataset) { m_dataset = dataset; }
    // With an empty dataset the report still prints its title, headers and
    // summary unless this is switched off (then it has no pages).
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }
    // Formatter of field values; the process formatter unless set.
    void setFormatter(ValueFormatter formatter) { m_formatter = std::move(formatter); }

    // Adds a band. Title, page header, column header, detail, summary and
    // page footer exist once each (std::logic_error for a second one);
    // sub-details print in the order they were added.
    Band &addBand(BandKind kind, const QString &name, double height);
    // Adds a group level; the first one added is the outermost.
    Band &addGroup(const QString &name, const QString &breakField, double height);
    Band &addGroupFooter(Band &groupHeader, const QString &name, double height);
    Band *band(BandKind kind) const;
    Band *bandByName(const QString &name) const;
    std::vector<Band *> bands() const;

    Component *findComponent(const QString &name) const;
    template <class T>
    T *find(const QString &name) const { return dynamic_cast<T *>(findComponent(name)); }

    // Lays the report out again from the start of its dataset.
    const Document &prepare();
    bool isPrepared() const { return m_prepared; }
    const Document &document() const { return m_document; }
    int pageCount() const { return m_document.pageCount(); }
    // While preparing: the number of the page being filled (for band events).
    int currentPageNumber() const { return m_currentPage; }

private:
    friend class Engine;

    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
    QString m_title;
    ReportDataset *m_dataset = nullptr;
    bool m_printIfEmpty = true;
    ValueFormatter m_formatter;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<Band *> m_groups;
    std::vector<Band *> m_subDetails;
    Document m_document;
    bool m_prepared = false;
    int m_currentPage = 0;
};

} // namespace kolva::report
