// A modal form made without a parent, as the module makes its editors, is
// shown by the real interaction service as a dialog of the window the person
// works in, so that the window manager keeps it above that window.
#include "platform/ui/Interaction.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace kolva::ui;

namespace {

TEST(ModalOwner, AFormWithoutParentIsShownAsADialogOfTheWindowItWasOpenedFrom)
{
    QtInteraction real;
    QWidget lista;
    lista.setWindowTitle(QStringLiteral("Ordem Venda de Exportação"));
    lista.resize(400, 300);
    lista.show();
    lista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lista));

    // The editor opened from the list, and a dialog opened from the editor.
    // Made as the module makes its forms: plain windows with their title bar buttons.
    QDialog editor, dialogo;
    const Qt::WindowFlags botoes = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    editor.setWindowFlags(Qt::Window | botoes);
    dialogo.setWindowFlags(Qt::Window | botoes);
    QWindow *donoDoEditor = nullptr, *donoDoDialogo = nullptr;
    Qt::WindowFlags comoEditor;
    QTimer::singleShot(0, &editor, [&] {
        donoDoEditor = editor.windowHandle()->transientParent();
        comoEditor = editor.windowHandle()->flags();
        QTimer::singleShot(0, &dialogo, [&] {
            donoDoDialogo = dialogo.windowHandle()->transientParent();
            dialogo.done(int(Result::Ok));
        });
        real.showModal(dialogo);
        editor.done(int(Result::Ok));
    });
    EXPECT_EQ(real.showModal(editor), Result::Ok);
    EXPECT_EQ(donoDoEditor, lista.windowHandle());
    EXPECT_EQ(donoDoDialogo, editor.windowHandle());
    // Mapped as a dialog (only a dialog is kept above its owner), its buttons kept.
    EXPECT_EQ(comoEditor & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(comoEditor & botoes, botoes);
}

TEST(ModalOwner, AFormWithAParentKeepsIt)
{
    QtInteraction real;
    QWidget lista, outra;
    lista.show();
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    QDialog editor(&lista);
    QWindow *dono = nullptr;
    QTimer::singleShot(0, &editor, [&] {
        dono = editor.windowHandle()->transientParent();
        editor.done(int(Result::Ok));
    });
    real.showModal(editor);
    EXPECT_EQ(dono, lista.windowHandle());
}

} // namespace
