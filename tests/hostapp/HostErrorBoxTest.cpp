// The host's message box of a failure speaks Portuguese, its details button
// included.
#include "hostapp/HostReport.h"
#include "platform/db/DbError.h"
#include "platform/ui/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

TEST(HostErrorBox, TheDetailsButtonOfADatabaseFailureIsInPortuguese)
{
    // Must come before the box is built, since Qt looks up a button's text when it creates the
    // button.
    ASSERT_TRUE(kolva::ui::installPortugueseQtTranslations());
    const kolva::db::DbError failure(QStringLiteral("Erro ao executar o comando SQL"), QStringLiteral("SELECT 1"),
                                     QStringLiteral("no such table: X"));
    const auto box = kolva::hostapp::errorBox(failure);
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts << b->text();
    // The details button is Qt's own, so its text comes from the installed translation and not
    // from the host.
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Mostrar detalhes..."))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("Show"))) << texts.join(u'|').toStdString();
    // The engine's text comes first and the statement follows on its own line, though the
    // constructor takes them the other way round.
    EXPECT_EQ(box->detailedText(), QStringLiteral("no such table: X\nSQL: SELECT 1"));
}
