#pragma once
// Screens a person opens and leaves without typing: each must ask nothing
// and leave the database as it was (the digest of the demo database before
// and after), whichever editor or dialog it is.
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/DigestoBanco.h"

#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kolva::test {

struct TelaIntocada {
    const char *nome;
    std::function<void()> abreESai;
};

// `digesto` gives the database's digest (file bytes on the embedded engine,
// rows and sequences on the server).
template <class Digesto>
void esperaNadaPerguntadoNemAlterado(const std::vector<TelaIntocada> &telas, ui::ScriptedInteraction &script,
                                     Digesto digesto)
{
    for (const TelaIntocada &t : telas) {
        SCOPED_TRACE(t.nome);
        script.clear();
        const auto antes = digesto();
        t.abreESai();
        QStringList textos;
        for (const auto &m : script.messages())
            textos << m.text;
        EXPECT_TRUE(textos.isEmpty()) << t.nome << ": " << textos.join(u'|').toStdString();
        EXPECT_EQ(arquivosAlterados(antes, digesto()).join(u' ').toStdString(), "") << t.nome;
    }
}

// Every tab of an editor that is shown, one after the other, then the first.
inline void visitaAbas(QTabWidget &abas)
{
    for (int i = 0; i < abas.count(); ++i)
        if (abas.isTabVisible(i))
            abas.setCurrentIndex(i);
    abas.setCurrentIndex(0);
}

} // namespace kolva::test
