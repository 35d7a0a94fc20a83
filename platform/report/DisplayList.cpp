/*
 * Moves and measures display items, searches a page's texts and joins documents. The two visitors
 * treat lines and pictures apart and take every other alternative as a plain rectangle. The
 * searches share one pass over the page's items and return pointers into them, while joining moves
 * pages from one document to the other.
 */
#include "platform/report/DisplayList.h"

namespace kolva::report {

void translate(DisplayItem &item, QPointF offset)
{
    std::visit([&](auto &it) {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, LineItem>) {
            it.line.translate(offset);
        } else if constexpr (std::is_same_v<T, ImageItem>) {
            it.rect.translate(offset);
            // An empty clip means no clipping, so it is left as it is.
            if (!it.clip.isEmpty())
                it.clip.translate(offset);
        } else {
            it.rect.translate(offset);
        }
    }, item);
}

QRectF boundingRect(const DisplayItem &item)
{
    // Normalizing gives a line drawn leftwards or upwards a positive width and height.
    return std::visit([](const auto &it) -> QRectF {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, LineItem>)
            return QRectF(it.line.p1(), it.line.p2()).normalized();
        else if constexpr (std::is_same_v<T, ImageItem>)
            return it.clip.isEmpty() ? it.rect : it.rect.intersected(it.clip);
        else
            return it.rect;
    }, item);
}

std::vector<const TextRun *> Page::textRuns() const
{
    // The pointers lead into items and hold only until that vector changes.
    std::vector<const TextRun *> out;
    for (const auto &item : items)
        if (const auto *run = std::get_if<TextRun>(&item))
            out.push_back(run);
    return out;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const auto *run : textRuns())
        out << run->text;
    return out;
}

std::vector<const TextRun *> Page::find(const QString &text) const
{
    std::vector<const TextRun *> out;
    for (const auto *run : textRuns())
        if (run->text == text)
            out.push_back(run);
    return out;
}

void appendDocument(Document &target, Document &&source)
{
    // A title the target already has wins.
    if (target.title.isEmpty())
        target.title = source.title;
    target.pages.reserve(target.pages.size() + source.pages.size());
    for (Page &page : source.pages)
        target.pages.push_back(std::move(page));
    source.pages.clear();
}

} // namespace kolva::report
