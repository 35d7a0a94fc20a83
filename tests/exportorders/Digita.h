#pragma once
// Types into an edit as a person does: focus, select all, delete, keys, and
// leave for `depois` (its exit handler runs).
#include <QLineEdit>
#include <QTest>
#include <QWidget>

inline void digita(QWidget *e, const QString &texto, QWidget *depois)
{
    e->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(e))
        l->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    depois->setFocus();
}
