#pragma once
// How many pixels two pictures of the same size differ in (-1 when their
// sizes differ), for tests that compare a drawing with the one it stands for.
#include <QImage>

namespace kolva::test {

inline int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace kolva::test
