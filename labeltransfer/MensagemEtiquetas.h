#pragma once
// The borderless message window of the reading station: large dark-red text,
// up to three answer buttons ("&Sim", "&OK", "&Não") and the error sound when
// it opens. The caller fills the texts, picks the visible buttons and shows
// it modally; resultado holds the answer (Sim 6, OK 1, Não or Esc 7).
#include "platform/ui/Form.h"

class QAbstractButton;
class QFrame;
class QLabel;

namespace kolva::labeltransfer {

class TF_ImpressaoEtiquetasMensagem : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget *parent = nullptr);

    QFrame *Panel1;
    QLabel *Panel1Caption; // the panel's caption, where most messages go
    QLabel *Label1;
    QToolButton *SpeedButton2; // "&Sim"
    QToolButton *SpeedButton1; // "&OK"
    QToolButton *SpeedButton3; // "&Não"
    QAction *No2;              // hidden menu item: Esc answers "&Não"

    int resultado = 0;
    bool montagem_pallet = false;

    // The label's text and the panel caption; the window's title takes the
    // text shown (what a task bar or a screen reader names the window by).
    void setTextos(const QString &label, const QString &captionPainel);
    QString captionPainel() const;
    // Only the OK button visible (a refusal or a notice).
    void somenteOk();
    QAbstractButton *okButton() const;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void onShow() override;

private:
    // The error sound: the WAV file of the setting Sons\Erro, or the beep.
    void SomErro();
};

} // namespace kolva::labeltransfer
