#pragma once
// The export order list shown on company 1 with every situation, the global
// search dialog, and helpers for the texts the user was shown.
#include "FrameworkFixture.h"

#include "exportorders/TF_OrdemVendaExportacao.h"
#include "exportorders/TF_OrdemVendaExportacaoDetalhe.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <ostream>

// Texts in failure messages as text, not as bytes.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

class ListaAcoesTest : public FrameworkDbTest {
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
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }
    void seleciona(int id)
    {
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
    }
    // Types into an edit as a person does, replacing its text.
    static void digita(QWidget *edit, const QString &texto)
    {
        edit->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(edit))
            e->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // Chooses the row whose column holds the value in the search dialog.
    static void escolheNaPesquisa(const QString &coluna, const QVariant &valor)
    {
        auto &f = *kolva::framework::F_PesquisaGlobal5;
        ASSERT_TRUE(f.Query.locate(coluna, valor)) << valor.toString().toStdString();
        f.B_OK->click();
    }

    std::unique_ptr<kolva::exportorders::TF_OrdemVendaExportacao> lista;
    kolva::exportorders::TF_OrdemVendaExportacaoDetalhe *editor = nullptr;
};
