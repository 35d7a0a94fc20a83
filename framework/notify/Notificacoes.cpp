/*
 * Keeps a recipient's tags and finds them by scanning the list from the front, so a pointer from
 * tag() is good only until the list changes.
 */
#include "framework/notify/Notificacoes.h"

namespace kolva::framework {

bool TEntidade::adicionarTag(const TTag &tag)
{
    ListaTags.append({tag.variavel.toString(), tag});
    return true;
}

bool TEntidade::adicionarTag(const QVariant &variavel, const QVariant &valor)
{
    return adicionarTag(TTag{variavel, valor});
}

TTag *TEntidade::tag(const QString &variavel)
{
    for (auto &entrada : ListaTags)
        if (entrada.first.compare(variavel, Qt::CaseInsensitive) == 0)
            return &entrada.second;
    return nullptr;
}

} // namespace kolva::framework
