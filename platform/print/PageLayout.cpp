#include "platform/print/PageLayout.h"
#include <algorithm>

namespace kolva::print {

QString printableText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch.category() != QChar::Other_Control)
            out.append(ch);
    }
    return out;
}

namespace {

void placeRun(std::vector<TextRun> &runs, TextRun run)
{
    const int x0 = run.x;
    const int x1 = run.end();
    std::vector<TextRun> kept;
    kept.reserve(runs.size() + 2);
    for (TextRun &old : runs) {
        if (old.end() <= x0 || old.x >= x1) {
            kept.push_back(std::move(old));
            continue;
        }
        const int n = int(old.text.size());
        const int w = old.charWidth;
        // Characters wholly left of the new run, and wholly right of it.
        const int leftCount = std::clamp((x0 - old.x) / w, 0, n);
        const int rightStart = std::clamp((x1 - old.x + w - 1) / w, 0, n);
        if (leftCount > 0) {
            TextRun left = old;
            left.text = old.text.left(leftCount);
            kept.push_back(std::move(left));
        }
        if (rightStart < n) {
            TextRun right = old;
            right.x = old.x + rightStart * w;
            right.text = old.text.mid(rightStart);
            kept.push_back(std::move(right));
        }
    }
    kept.push_back(std::move(run));
    runs = std::move(kept);
}

} // namespace

std::vector<LaidOutPage> layoutPages(const PrintDocument &doc, Geometry geometry)
{
    std::vector<LaidOutPage> pages(std::max(doc.pageCount, 0));
    for (int i = 0; i < int(pages.size()); ++i)
        pages[i].number = i + 1;

    for (const PrintCell &cell : doc.cells) {
        if (!cell.placed() || cell.page < 1 || cell.page > int(pages.size()))
            continue;
        TextRun run;
        run.text = printableText(cell.text);
        if (run.text.isEmpty())
            continue;
        run.flags = cell.flags;
        run.colour = cell.colour;
        if (geometry == Geometry::Physical) {
            run.charWidth = charWidthUnits(cell.flags);
            run.x = (cell.column - 1) * charWidthUnits(cell.gridPitch);
        } else {
            run.charWidth = 1;
            run.x = cell.column - 1;
        }
        placeRun(pages[cell.page - 1].lines[cell.line], std::move(run));
    }

    for (LaidOutPage &page : pages) {
        for (auto &[line, runs] : page.lines) {
            std::sort(runs.begin(), runs.end(),
                      [](const TextRun &a, const TextRun &b) { return a.x < b.x; });
        }
    }
    return pages;
}

} // namespace kolva::print
