#include "printing/midsize/MemoExibido.h"

#include <algorithm>

namespace kolva::printing {

void MantemLinhasExibidas(TMemo &memo, int maximo)
{
    // Shown lines are never longer than the width, so once they are the
    // memo's lines each shows as itself: deleting the last one at a time
    // leaves the first `maximo`. Done so, each deletion wrapped the whole
    // memo again (16,000 lines took half a minute).
    QStringList exibidas = memo.LinhasExibidas();
    if (exibidas.size() <= maximo)
        return;
    exibidas.erase(exibidas.begin() + std::max(maximo, 0), exibidas.end());
    memo.setLines(exibidas);
}

} // namespace kolva::printing
