#pragma once
// The order list and editor of EditorOrdemTest with what the order actions'
// tests add: a value of the database, the current order, typing, and a row
// chosen in the global search dialog.
#include "EditorFixture.h"
#include "tests/support/Keyboard.h"

#include <QLineEdit>
#include <QTest>

class ListaAcoesTest : public EditorOrdemTest {
protected:
    QVariant banco(const QString &sql) { return session->scalar(sql); }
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
        kolva::test::typeText(edit, texto);
    }
    // Chooses the row whose column holds the value in the search dialog.
    static void escolheNaPesquisa(const QString &coluna, const QVariant &valor)
    {
        auto &f = *kolva::framework::F_PesquisaGlobal5;
        ASSERT_TRUE(f.Query.locate(coluna, valor)) << valor.toString().toStdString();
        f.B_OK->click();
    }
};
