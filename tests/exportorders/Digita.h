#pragma once
// Types into an edit or a memo as a person does: focus, select all, delete,
// keys, and leave for `depois` (its exit handler runs).
#include "tests/support/Keyboard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

inline void digita(QWidget *e, const QString &texto, QWidget *depois)
{
    e->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(e))
        l->selectAll();
    else if (auto *m = qobject_cast<QPlainTextEdit *>(e))
        m->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    kolva::test::typeText(e, texto);
    depois->setFocus();
}
