#pragma once
#include "platform/report/Components.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace kolva::report {

enum class BandKind {
    Title,        // once, at the start of the report
    PageHeader,   // top of every page
    ColumnHeader, // after the title on the first page, after the page header on the others
    GroupHeader,  // when the value of its break field changes
    GroupFooter,  // after the last record of its group
    Detail,       // once per record of the report's dataset (once when it has none)
    SubDetail,    // after the detail, once per record of its own dataset (once when it has none)
    Summary,      // once, after the last record
    PageFooter,   // bottom of every page
};

// A component's name as look-ups compare it: in any case, hashed without a
// case-folded copy.
struct ComponentName {
    QString name;
};
inline bool operator==(const ComponentName &a, const ComponentName &b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}
size_t qHash(const ComponentName &key, size_t seed = 0) noexcept;

// A horizontal strip of the report with its components. Components draw in
// the order they were added (the last on top); bringToFront and sendToBack
// change that order.
class Band {
public:
    // Runs before the band is laid out; it may change the components or set
    // printBand to false to leave the band out this time.
    using BeforePrint = std::function<void(Band &band, bool &printBand)>;

    Band(BandKind kind, const QString &name, double height) : m_kind(kind), m_name(name), m_height(height) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    // Design height in design units; text that stretches makes it taller.
    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    // A disabled band never prints and runs no event.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // A band aligned to the bottom prints at the foot of the page's printable
    // room (above the page footer), on a new page when it does not fit below
    // what is already printed; what follows it starts on the next page.
    bool alignToBottom() const { return m_alignToBottom; }
    void setAlignToBottom(bool align) { m_alignToBottom = align; }
    // A band that starts a new page prints at the top of a page's body (under
    // the page and column headers, and the title on the first page): when
    // other bands are already printed there, a new page begins.
    bool startsNewPage() const { return m_startsNewPage; }
    void setStartsNewPage(bool start) { m_startsNewPage = start; }

    template <class T, class... Args>
    T &add(Args &&...args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T &ref = *component;
        m_components.push_back(std::move(component));
        noteAdded(ref);
        return ref;
    }
    // Removes and destroys a component of this band.
    void remove(Component *component);
    // The first component of the name, in any case (nullptr: none).
    Component *component(const QString &name) const;
    template <class T>
    T *find(const QString &name) const { return dynamic_cast<T *>(component(name)); }
    const std::vector<std::unique_ptr<Component>> &components() const { return m_components; }
    void bringToFront(Component *component);
    void sendToBack(Component *component);

    BeforePrint beforePrint;

    // Group header: the field of the report's dataset whose change starts a
    // new group (empty: one group for the whole report), and its footer.
    QString breakField() const { return m_breakField; }
    void setBreakField(const QString &field) { m_breakField = field; }
    Band *footer() const { return m_footer; }
    void setFooter(Band *footer) { m_footer = footer; }

    // Sub-detail: the dataset it runs through for each record of the report.
    ReportDataset *dataset() const { return m_dataset; }
    void setDataset(ReportDataset *dataset) { m_dataset = dataset; }

private:
    void noteAdded(Component &component);
    void noteMoved(const Component &component);

    BandKind m_kind;
    QString m_name;
    double m_height;
    bool m_enabled = true;
    bool m_alignToBottom = false;
    bool m_startsNewPage = false;
    std::vector<std::unique_ptr<Component>> m_components;
    // The first component of each case-folded name: forms look components up
    // by name hundreds of times while they are built and filled. Kept as
    // components are added; made again after a removal or a move.
    struct Named {
        Component *first;
        int count;
    };
    mutable QHash<ComponentName, Named> m_byName;
    mutable bool m_indexed = false;
    QString m_breakField;
    Band *m_footer = nullptr;
    ReportDataset *m_dataset = nullptr;
};

} // namespace kolva::report
