/*
 * Gives each test a database in its own temporary folder, a loaded module and a visible dialog,
 * then lets it act through real mouse and key events. SetUp builds these in dependency order and
 * TearDown takes the dialog down first, since the dialog looks up its exports in the module. Tests
 * reach widgets by object name and read results back from the session with SQL.
 */
#pragma once
// The host's print form on a fresh demo database with the module loaded as
// kolva-host loads it, driven through the scripted interaction service.
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "hostapp/HostOptions.h"
#include "hostapp/HostSession.h"
#include "hostapp/ModuleLoader.h"
#include "hostapp/PrintDialog.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/Keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kolva::testing {

inline QApplication &application()
{
    // QApplication keeps a reference to argc and the argv pointers, so all three must be static to
    // outlive this call.
    static int argc = 1;
    static char name[] = "test_print_dialog";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv); // lives to the end of the process
    return *app;
}

class HostPrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before any widget is constructed.
        application();
        ASSERT_TRUE(dir.isValid());
        enterprise::registerRoutines();
        session = kolva::test::createDemoDatabase(dir.path());
        hostapp::HostOptions options;
        options.dbFolder = dir.path();
        hostapp::writeSessionParameters(*session, options);
        hostapp::enterCompany(*session, options);
        module = std::make_unique<hostapp::ModuleLoader>(QStringLiteral(KOLVAEXP_PATH));
        KolvaDatabaseHandle handle{session, "Default"};
        module->DBSync(nullptr, &handle, nullptr);
        // Installed before the dialog exists, so the script is already in place for whatever it
        // asks.
        scoped = std::make_unique<ui::ScopedInteraction>(script);
        // The lambda reads the module member on each lookup, so the module must stay set while the
        // dialog lives.
        dialog = std::make_unique<hostapp::HostPrintDialog>(
            session, [this](const QString &name) { return module->exportByName(name.toUtf8().constData()); });
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        dialog.reset();
        scoped.reset();
        module->LibExit();
    }

    template <typename T>
    T *control(const char *name)
    {
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Clicks the row of a list whose first cell shows `key`.
    void clickRow(const char *grid, const QString &key)
    {
        auto *g = control<QTableWidget>(grid);
        const auto found = g->findItems(key, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << key.toStdString();
        // visualItemRect gives viewport coordinates, hence the click on the viewport and not on
        // the table.
        const QRect r = g->visualItemRect(found.first());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    void chooseLayout(const char *exportName)
    {
        auto *c = control<QComboBox>("cbModelo");
        // findData matches the item's data, not its visible text; an unknown name gives -1, which
        // clears the selection.
        c->setCurrentIndex(c->findData(QString::fromLatin1(exportName)));
    }
    void type(const char *name, const QString &text)
    {
        auto *e = control<QLineEdit>(name);
        // With the old text selected, the first key typed replaces it.
        e->selectAll();
        kolva::test::typeText(e, text);
    }
    void click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // Returns type and number joined by a slash: type NF with number 12 reads "NF/12", and a lot
    // with both columns null reads "-/0".
    QString lot(int id)
    {
        db::Params p;
        p.add(QStringLiteral("L")).setAsInteger(id);
        return session
            ->scalar(QStringLiteral("SELECT COALESCE(TIPO_DOCUMENTO, '-') || '/' || "
                                    "COALESCE(CAST(NUMERO_DOCUMENTO AS INTEGER), 0) "
                                    "FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :L"),
                     p)
            .toString();
    }

    QTemporaryDir dir;
    QTemporaryDir saida; // the outputs: nothing is written among the database's files
    std::shared_ptr<db::Session> session;
    std::unique_ptr<hostapp::ModuleLoader> module;
    ui::ScriptedInteraction script;
    std::unique_ptr<ui::ScopedInteraction> scoped;
    std::unique_ptr<hostapp::HostPrintDialog> dialog;
};

} // namespace kolva::testing
