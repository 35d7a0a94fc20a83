/*
 * Holds a report's bands and lays them out into a display-list document. Report owns the bands and
 * keeps side lists of groups and sub-details; prepare hands it to an Engine, which walks the
 * master dataset and sends each band through its event, layout and placement. The engine's current
 * height, body top and lower limit are shared by these steps, and any band that does not fit can
 * open a new page, which closes the old one with its footer and prints the headers. Order matters:
 * group footers come before the new record is accumulated, and the page total is filled in last.
 */
#include "platform/report/Report.h"

#include "platform/report/Units.h"
#include "platform/rtl/Clock.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kolva::report {

namespace {
// Slack for rounding in height comparisons, so that a band exactly filling the remaining space
// still fits.
constexpr double Epsilon = 1e-6;

// Kinds a report may hold once, which band(kind) can therefore find without ambiguity.
bool isSingleBand(BandKind kind)
{
    return kind != BandKind::SubDetail && kind != BandKind::GroupHeader && kind != BandKind::GroupFooter;
}

double itemBottom(const LaidItem &item) { return boundingRect(item.item).bottom(); }
double itemTop(const LaidItem &item) { return boundingRect(item.item).top(); }
} // namespace

Report::Report()
    : m_pageSize(QPageSize::A4)
{
}

Report::~Report() = default;

QSizeF Report::pageSizeUnits() const
{
    const QSizeF mm = m_pageSize.size(QPageSize::Millimeter);
    const QSizeF units(mmToUnits(mm.width()), mmToUnits(mm.height()));
    const bool landscape = m_orientation == QPageLayout::Landscape;
    // Swaps the sides only when they disagree with the orientation. A4 is 210 x 297 mm, so
    // Landscape transposes it and Portrait leaves it; a paper defined wider than tall is
    // transposed for Portrait instead.
    return (landscape == (units.width() < units.height())) ? units.transposed() : units;
}

double Report::bandWidth() const
{
    return pageSizeUnits().width() - mmToUnits(m_margins.left()) - mmToUnits(m_margins.right());
}

Band &Report::addBand(BandKind kind, const QString &name, double height)
{
    if (kind == BandKind::GroupHeader || kind == BandKind::GroupFooter)
        throw std::logic_error("Group bands are added with addGroup and addGroupFooter");
    if (isSingleBand(kind) && band(kind))
        throw std::logic_error(("The report already has a band of the kind of " + name).toStdString());
    // Each band is allocated on its own, so the returned reference and the pointers in the side
    // lists stay valid when m_bands grows.
    m_bands.push_back(std::make_unique<Band>(kind, name, height));
    Band &added = *m_bands.back();
    if (kind == BandKind::SubDetail)
        m_subDetails.push_back(&added);
    return added;
}

Band &Report::addGroup(const QString &name, const QString &breakField, double height)
{
    m_bands.push_back(std::make_unique<Band>(BandKind::GroupHeader, name, height));
    Band &header = *m_bands.back();
    header.setBreakField(breakField);
    // The order of adding is the nesting order: the first group is the outermost, and a break in
    // it also breaks those added later.
    m_groups.push_back(&header);
    return header;
}

Band &Report::addGroupFooter(Band &groupHeader, const QString &name, double height)
{
    // A header takes one footer. The footer is owned by m_bands, and the header only points to it.
    if (groupHeader.kind() != BandKind::GroupHeader || groupHeader.footer())
        throw std::logic_error(("Band " + groupHeader.name() + " cannot take a group footer").toStdString());
    m_bands.push_back(std::make_unique<Band>(BandKind::GroupFooter, name, height));
    groupHeader.setFooter(m_bands.back().get());
    return *m_bands.back();
}

Band *Report::band(BandKind kind) const
{
    for (const auto &b : m_bands)
        if (b->kind() == kind)
            return b.get();
    return nullptr;
}

Band *Report::bandByName(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name().compare(name, Qt::CaseInsensitive) == 0)
            return b.get();
    return nullptr;
}

std::vector<Band *> Report::bands() const
{
    std::vector<Band *> out;
    for (const auto &b : m_bands)
        out.push_back(b.get());
    return out;
}

Component *Report::findComponent(const QString &name) const
{
    for (const auto &b : m_bands)
        if (Component *c = b->component(name))
            return c;
    return nullptr;
}

// ------------------------------------------------------------------ engine

// Lays the bands out page by page. Items of a band are laid out in band
// coordinates, then placed at the page's left margin and the current height.
class Engine : public PrintContext {
public:
    // Serves one run: the document is moved out at the end and the page counters are not set back.
    explicit Engine(Report &report) : r(report) {}

    Document run();

    int pageNumber() const override { return m_pageNumber; }
    QDateTime printedAt() const override { return m_now; }
    QVariant fieldValue(const ReportDataset *dataset, const QString &field) const override;
    QString formatValue(const QVariant &value, const QString &format) const override
    {
        return r.m_formatter ? r.m_formatter(value, format) : processFormatter()(value, format);
    }

private:
    // Items in band coordinates, with the height the band needs, which may exceed its designed
    // height.
    struct Laid {
        std::vector<LaidItem> items;
        double height = 0;
    };

    Laid layoutBand(Band &band);
    bool runEvent(Band &band);
    void resetAggregates(Band &band);
    void accumulate(const ReportDataset *dataset);
    void printBand(Band *band);
    void flow(Band &band, Laid laid);
    void place(const LaidItem &item, double y);
    void placeFixed(Band *band);
    void newPage();
    void finishPage();
    // True while nothing has taken space below the page's headers. Page breaks are skipped then,
    // as another page would offer no more room and leave a blank one behind.
    bool atTop() const { return m_y <= m_bodyTop + Epsilon; }
    QVariantList groupKeys() const;
    void takeSnapshot();
    void printFooters(size_t fromLevel);

    Report &r;
    Document m_doc;
    QDateTime m_now;
    QSizeF m_pageSize;
    double m_left = 0, m_top = 0, m_bottom = 0;
    double m_y = 0, m_bodyTop = 0, m_limit = 0;
    int m_pageNumber = 0;
    bool m_pageOpen = false;
    // Aggregates grouped by the dataset whose records feed them.
    std::map<const ReportDataset *, std::vector<Aggregate *>> m_aggregates;
    QHash<QString, QVariant> m_snapshot;
    bool m_useSnapshot = false;
};

// A null dataset means the master. While group footers print, the master already stands on the
// next group's record or at the end, so its values come from the snapshot; upper-case keys make
// that lookup ignore case. Other datasets, and fields absent from the snapshot, are read live.
QVariant Engine::fieldValue(const ReportDataset *dataset, const QString &field) const
{
    const ReportDataset *ds = dataset ? dataset : r.m_dataset;
    if (!ds)
        throw std::invalid_argument(("No dataset for field " + field).toStdString());
    if (m_useSnapshot && ds == r.m_dataset) {
        const auto it = m_snapshot.constFind(field.toUpper());
        if (it != m_snapshot.constEnd())
            return *it;
    }
    return ds->value(field);
}

// Only breakable items stretch the band: with a height of 20 and a text line ending at 52, the
// result is 52. Other items may reach past the band's bottom without changing its height.
Engine::Laid Engine::layoutBand(Band &band)
{
    Laid laid;
    laid.height = band.height();
    for (const auto &component : band.components())
        if (component->isVisible())
            component->layout(*this, laid.items);
    for (const auto &item : laid.items)
        if (item.breakable)
            laid.height = std::max(laid.height, itemBottom(item));
    return laid;
}

// A disabled band returns before its handler is called. The event comes before layout, so what the
// handler changes in the components shows in this printing.
bool Engine::runEvent(Band &band)
{
    if (!band.isEnabled())
        return false;
    bool print = true;
    if (band.beforePrint)
        band.beforePrint(band, print);
    return print;
}

void Engine::resetAggregates(Band &band)
{
    for (const auto &component : band.components())
        if (auto *aggregate = dynamic_cast<Aggregate *>(component.get()); aggregate && aggregate->resetAfterPrint())
            aggregate->reset();
}

void Engine::accumulate(const ReportDataset *dataset)
{
    const auto it = m_aggregates.find(dataset);
    if (it == m_aggregates.end())
        return;
    // An aggregate without a field receives true for each record, so it can count records rather
    // than read a value.
    for (Aggregate *aggregate : it->second)
        aggregate->accumulate(aggregate->field().isEmpty() ? QVariant(true) : dataset->value(aggregate->field()));
}

void Engine::place(const LaidItem &laid, double y)
{
    DisplayItem item = laid.item;
    translate(item, QPointF(m_left, y));
    m_doc.pages.back().items.push_back(std::move(item));
}

void Engine::printBand(Band *band)
{
    if (!band)
        return;
    // The page break precedes the layout so that a page number in the band is that of the new
    // page. Aggregates are reset even when the band is not printed; otherwise a suppressed footer
    // would carry its total into the next group.
    if (runEvent(*band)) {
        if (band->startsNewPage() && !atTop())
            newPage();
        flow(*band, layoutBand(*band));
    }
    resetAggregates(*band);
}

// Puts a band at the current height. A band that does not fit goes to the
// next page; one with stretching text prints what fits here and continues
// its remaining lines on the next pages.
void Engine::flow(Band &band, Laid laid)
{
    // With a limit of 1000, a band of 100 at height 300 is placed at 900, and the current height
    // becomes 1000, so a following band of any real height goes to a new page. If earlier content
    // reaches below 900, a new page is taken first.
    if (band.alignToBottom()) {
        if (m_y + laid.height > m_limit + Epsilon && !atTop())
            newPage();
        const double y = std::max(m_y, m_limit - laid.height);
        for (const auto &item : laid.items)
            place(item, y);
        m_y = std::max(m_limit, y + laid.height);
        return;
    }
    if (m_y + laid.height <= m_limit + Epsilon) {
        for (const auto &item : laid.items)
            place(item, m_y);
        m_y += laid.height;
        return;
    }
    const bool breakable = std::any_of(laid.items.begin(), laid.items.end(), [](const LaidItem &i) { return i.breakable; });
    // A band that cannot be split moves whole. If it is taller than the page body it is printed
    // from the top and overruns the limit, as moving it again would not help.
    if (!breakable) {
        if (!atTop())
            newPage();
        for (const auto &item : laid.items)
            place(item, m_y);
        m_y += laid.height;
        return;
    }
    if (!atTop() && m_y + band.height() > m_limit + Epsilon)
        newPage(); // not even the band's fixed part fits here

    std::vector<LaidItem> items = std::move(laid.items);
    // The first part takes at least the band's designed height; continuation parts start from 0
    // and take only what their lines need.
    double partHeight = band.height();
    for (;;) {
        // Room left, measured from the band's top like the items. With a limit of 1000, a height
        // of 900 and eight lines of 20, the cut is 100: five lines stay, three go on.
        const double cut = m_limit - m_y;
        std::vector<LaidItem> rest;
        bool placedAny = false;
        for (auto &item : items) {
            // Unbreakable items all go with the first part, so whatever is carried over is
            // breakable.
            if (!item.breakable || itemBottom(item) <= cut + Epsilon) {
                place(item, m_y);
                partHeight = std::max(partHeight, itemBottom(item));
                placedAny = true;
            } else {
                rest.push_back(std::move(item));
            }
        }
        if (!placedAny && atTop()) {
            // A single line taller than the page: print it anyway rather than loop.
            place(rest.front(), m_y);
            partHeight = std::max(partHeight, itemBottom(rest.front()));
            rest.erase(rest.begin());
        }
        if (rest.empty()) {
            m_y += partHeight;
            return;
        }
        newPage();
        // Moves the remaining items up by one common amount, which keeps columns aligned with each
        // other. In the example above the tops 100, 120 and 140 become 0, 20 and 40.
        double shift = itemTop(rest.front());
        for (const auto &item : rest)
            shift = std::min(shift, itemTop(item));
        for (auto &item : rest)
            translate(item.item, QPointF(0, -shift));
        items = std::move(rest);
        partHeight = 0;
    }
}

// Places a header band without testing the limit. Going through flow could call newPage, which
// calls this again.
void Engine::placeFixed(Band *band)
{
    if (!band || !runEvent(*band)) {
        if (band)
            resetAggregates(*band);
        return;
    }
    const Laid laid = layoutBand(*band);
    for (const auto &item : laid.items)
        place(item, m_y);
    m_y += laid.height;
    resetAggregates(*band);
}

void Engine::finishPage()
{
    if (!m_pageOpen)
        return;
    // Cleared so that a second call does nothing; the very first newPage also finds no open page
    // to close.
    m_pageOpen = false;
    Band *footer = r.band(BandKind::PageFooter);
    if (!footer || !runEvent(*footer)) {
        if (footer)
            resetAggregates(*footer);
        return;
    }
    const Laid laid = layoutBand(*footer);
    // Uses the designed height, matching the space newPage reserved, so a footer that stretches
    // grows downwards.
    const double y = m_pageSize.height() - m_bottom - footer->height();
    for (const auto &item : laid.items)
        place(item, y);
    resetAggregates(*footer);
}

void Engine::newPage()
{
    // The old page is closed before the number advances and the new page is appended, because its
    // footer prints the current number and place writes to the last page.
    finishPage();
    ++m_pageNumber;
    r.m_currentPage = m_pageNumber;
    m_doc.pages.push_back(Page{m_pageSize, {}});
    m_pageOpen = true;
    m_y = m_top;
    Band *footer = r.band(BandKind::PageFooter);
    // Space is reserved for an enabled footer even if its handler later declines to print it.
    m_limit = m_pageSize.height() - m_bottom - (footer && footer->isEnabled() ? footer->height() : 0);
    placeFixed(r.band(BandKind::PageHeader));
    // On page one the column header comes after the title, so run prints it there.
    if (m_pageNumber > 1)
        placeFixed(r.band(BandKind::ColumnHeader));
    m_bodyTop = m_y;
}

QVariantList Engine::groupKeys() const
{
    QVariantList keys;
    // One key per level, outermost first. A group without a break field has a null key, which does
    // not change, so it breaks only along with an outer group.
    for (Band *group : r.m_groups)
        keys << (group->breakField().isEmpty() ? QVariant() : r.m_dataset->value(group->breakField()));
    return keys;
}

void Engine::takeSnapshot()
{
    m_snapshot.clear();
    for (const QString &field : r.m_dataset->fieldNames())
        m_snapshot.insert(field.toUpper(), r.m_dataset->value(field));
}

// Prints the footers of the groups from the innermost level up to fromLevel,
// with the values of the group's last record.
void Engine::printFooters(size_t fromLevel)
{
    m_useSnapshot = true;
    // Counts down without going below zero: with three groups and fromLevel 1 it prints levels 2
    // and 1; with fromLevel 3, none.
    for (size_t level = r.m_groups.size(); level-- > fromLevel;)
        printBand(r.m_groups[level]->footer());
    m_useSnapshot = false;
}

Document Engine::run()
{
    m_now = rtl::Clock::now();
    m_pageSize = r.pageSizeUnits();
    m_left = mmToUnits(r.m_margins.left());
    m_top = mmToUnits(r.m_margins.top());
    m_bottom = mmToUnits(r.m_margins.bottom());
    m_doc.title = r.m_title;

    for (const auto &band : r.m_bands) {
        for (const auto &component : band->components()) {
            if (auto *aggregate = dynamic_cast<Aggregate *>(component.get())) {
                // Clears totals left by an earlier prepare, including those that are not reset
                // after printing.
                aggregate->reset();
                m_aggregates[aggregate->dataset() ? aggregate->dataset() : r.m_dataset].push_back(aggregate);
            }
        }
    }

    ReportDataset *master = r.m_dataset;
    if (master)
        master->first();
    const bool empty = master && master->eof();
    // The result then has a title but no pages. With m_printIfEmpty set, the title, column header
    // and summary still print, without groups or details.
    if (empty && !r.m_printIfEmpty)
        return std::move(m_doc);

    newPage();
    printBand(r.band(BandKind::Title));
    printBand(r.band(BandKind::ColumnHeader));
    // Counts the title and column header as part of the top, so a first group that starts a new
    // page stays on page one.
    m_bodyTop = std::max(m_bodyTop, m_y);

    Band *detail = r.band(BandKind::Detail);
    auto printRecord = [&] {
        printBand(detail);
        for (Band *sub : r.m_subDetails) {
            if (!sub->dataset()) {
                printBand(sub);
                continue;
            }
            // Runs through the sub-detail's dataset from its start for every master record,
            // accumulating before printing so that running totals include the current line. An
            // empty dataset prints nothing.
            for (sub->dataset()->first(); !sub->dataset()->eof(); sub->dataset()->next()) {
                accumulate(sub->dataset());
                printBand(sub);
            }
        }
    };

    // Without a master dataset the detail and its sub-details are printed once.
    if (!master) {
        printRecord();
    } else if (!empty) {
        const bool grouped = !r.m_groups.empty();
        QVariantList previous;
        bool firstRecord = true;
        for (; !master->eof(); master->next()) {
            if (grouped) {
                const QVariantList keys = groupKeys();
                size_t changed = 0;
                if (!firstRecord) {
                    // Finds the outermost level whose key changed. With two groups, going from (A,
                    // 1) to (A, 2) gives 1 and renews the inner group; going from (A, 2) to (B, 2)
                    // gives 0 and renews both, though the inner key is equal. No change gives 2,
                    // which prints neither footers nor headers.
                    changed = r.m_groups.size();
                    for (qsizetype i = 0; i < keys.size(); ++i) {
                        if (keys[i] != previous[i]) {
                            changed = size_t(i);
                            break;
                        }
                    }
                    printFooters(changed);
                }
                for (size_t level = changed; level < r.m_groups.size(); ++level)
                    printBand(r.m_groups[level]);
                previous = keys;
            }
            // Follows the old group's footers, whose totals must not include this record, and
            // precedes the detail, whose running totals must.
            accumulate(master);
            printRecord();
            // Taken before next moves on, since the end of a group is known only once the
            // following record is read.
            if (grouped)
                takeSnapshot();
            firstRecord = false;
        }
        // No key change closes the last groups, so every level is closed here.
        if (grouped)
            printFooters(0);
    }

    printBand(r.band(BandKind::Summary));
    finishPage();

    // The total is known only now, so texts were laid out with a marker that is replaced on all
    // pages.
    const QString total = QString::number(m_doc.pageCount());
    for (auto &page : m_doc.pages)
        for (auto &item : page.items)
            if (auto *run = std::get_if<TextRun>(&item); run && run->text.contains(PageCountMarker))
                run->text.replace(PageCountMarker, total);
    return std::move(m_doc);
}

const Document &Report::prepare()
{
    // Cleared first, so if the engine throws, the report is left unprepared with an empty document
    // instead of the previous result.
    m_prepared = false;
    m_document = Document();
    Engine engine(*this);
    Document document = engine.run();
    m_currentPage = 0;
    m_document = std::move(document);
    m_prepared = true;
    return m_document;
}

} // namespace kolva::report
