/*
 * Opens the message dialog, answers it by button click or the Escape key, and checks the result
 * code, the modal result and the sound requested on opening. In the Mensagem fixture a
 * ScriptedInteraction stands in for the user: a handler queued with onModal acts inside showModal,
 * and sounds are recorded as calls to be read afterwards. The sound setting lives in a temporary
 * settings folder and is written before the dialog is created. The last test has no fixture, so it
 * sets and resets that folder itself and uses show instead of showModal.
 */
#include "labeltransfer/MensagemEtiquetas.h"

#include "platform/rtl/UserSettings.h"
#include "platform/ui/ScriptedInteraction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kolva;
using labeltransfer::TF_ImpressaoEtiquetasMensagem;
using ui::ScriptedInteraction;

namespace {

struct Mensagem : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        rtl::UserSettings::setFolder(pasta.path());
    }
    // Runs before the members are destroyed, so the settings have left the temporary folder by the
    // time pasta deletes it.
    void TearDown() override { rtl::UserSettings::setFolder(QString()); }

    QTemporaryDir pasta;
    ScriptedInteraction script;
    ui::ScopedInteraction scope{script};
};

} // namespace

TEST_F(Mensagem, EachAnswerGivesItsResult)
{
    const struct {
        const char *acao;
        int resultado;
        ui::Result modal;
    } casos[] = {
        {"Sim", 6, ui::Result::Ok},
        {"OK", 1, ui::Result::Ok},
        {"Não", 7, ui::Result::Cancel},
        {"Esc", 7, ui::Result::Cancel},
    };
    for (const auto &c : casos) {
        TF_ImpressaoEtiquetasMensagem m;
        m.setTextos(QString(), QStringLiteral("Deseja transferir?"));
        const QString acao = QString::fromUtf8(c.acao);
        // The handler captures m and acao by reference and runs inside showModal below, while both
        // are still alive. An ASSERT in it leaves the lambda, not the test.
        script.onModal([&](QDialog &d) {
            if (acao == QLatin1String("Esc")) {
                d.activateWindow();
                QApplication::setActiveWindow(&d);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                QTest::keyClick(&d, Qt::Key_Escape);
            } else if (acao == QLatin1String("Sim")) {
                m.SpeedButton2->click();
            } else if (acao == QLatin1String("OK")) {
                m.SpeedButton1->click();
            } else {
                m.SpeedButton3->click();
            }
            EXPECT_FALSE(d.isVisible()) << c.acao; // the answer closed the form
        });
        EXPECT_EQ(m.showModal(), c.modal) << c.acao;
        EXPECT_EQ(m.resultado, c.resultado) << c.acao;
    }
}

TEST_F(Mensagem, OpensWithTheErrorSoundOfTheSettingOrABeep)
{
    {
        TF_ImpressaoEtiquetasMensagem m;
        m.setTextos(QStringLiteral("linha 1\nlinha 2"), QString());
        m.showModal();
        EXPECT_EQ(m.windowTitle(), QStringLiteral("linha 1 linha 2"));
    }
    ASSERT_TRUE(rtl::UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Erro"),
                                            QStringLiteral("/opt/sons/erro.wav")));
    {
        TF_ImpressaoEtiquetasMensagem m;
        m.somenteOk();
        m.showModal();
        // The dialog is hidden again once showModal returns, so isVisible would be false for its
        // buttons in either case; isVisibleTo tells whether the button would show with its window.
        EXPECT_FALSE(m.SpeedButton2->isVisibleTo(&m));
        EXPECT_FALSE(m.SpeedButton3->isVisibleTo(&m));
        EXPECT_TRUE(m.SpeedButton1->isVisibleTo(&m));
    }
    const auto sons = script.callsOf(ScriptedInteraction::CallType::Sound);
    ASSERT_EQ(sons.size(), 2u);
    EXPECT_EQ(sons[0].text, QString());                         // no setting: the beep
    EXPECT_EQ(sons[1].text, QStringLiteral("/opt/sons/erro.wav")); // the file of the setting
}

TEST(MensagemSom, AMissingSoundFileStillOpensTheWindow)
{
    // With the real service: the file does not exist, the beep sounds.
    QTemporaryDir pasta;
    rtl::UserSettings::setFolder(pasta.path());
    rtl::UserSettings::setValue(QStringLiteral("Sons"), QStringLiteral("Erro"), pasta.filePath("nao-existe.wav"));
    TF_ImpressaoEtiquetasMensagem m;
    m.setTextos(QString(), QStringLiteral("Etiqueta não localizada!"));
    m.show();
    EXPECT_TRUE(m.isVisible());
    m.SpeedButton1->click();
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(m.resultado, 1);
    rtl::UserSettings::setFolder(QString());
}
