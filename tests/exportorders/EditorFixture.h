#pragma once
// The export order list shown on the demo database with its order editor and
// the global search dialog, for tests that drive the editor's tabs.
#include "Digita.h"
#include "FrameworkFixture.h"

#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

class EditorOrdemTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        kolva::framework::F_PesquisaGlobal5 = new kolva::framework::TF_PesquisaGlobal5();
        lista = std::make_unique<kolva::exportorders::TF_OrdemVendaExportacao>();
        lista->show();
        lista->RdBtnAmbas->click();
        editor = lista->editor();
    }
    void TearDown() override
    {
        lista.reset();
        delete kolva::framework::F_PesquisaGlobal5;
        kolva::framework::F_PesquisaGlobal5 = nullptr;
        FrameworkDbTest::TearDown();
    }
    // Opens order `id` in the editor, on `aba` when given, runs `passos`, and
    // leaves the editor without saving the order.
    void naOrdem(int id, QWidget *aba, const std::function<void()> &passos)
    {
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
        script.onModal([&](QDialog &d) {
            showActive(d);
            if (aba)
                editor->PageControl1->setCurrentWidget(aba);
            passos();
            script.clear();
            script.answer(kolva::ui::Result::No); // the order itself is not saved
            editor->B_Sair->click();
        });
        lista->B_Altera->click();
    }
    // Types `texto` over the control's text, then moves the focus to `depois`.
    static void digita(QWidget *e, const QString &texto, QWidget *depois) { ::digita(e, texto, depois); }
    kolva::db::Field &campo(const char *nome) { return lista->MainTable->fieldByName(QLatin1String(nome)); }
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }

    std::unique_ptr<kolva::exportorders::TF_OrdemVendaExportacao> lista;
    kolva::exportorders::TF_OrdemVendaExportacaoDetalhe *editor = nullptr;
};
