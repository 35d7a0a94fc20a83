#pragma once
#include "platform/ui/Interaction.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace kolva::ui {

// An interaction service for tests: records every call and answers from a
// script, so that a test can drive modal forms synchronously.
class ScriptedInteraction : public Interaction {
public:
    enum class CallType { Message, Modal, OpenFile, SaveFile, Clipboard, OpenInSystem, Sound };

    struct Call {
        CallType type = CallType::Message;
        MessageKind kind = MessageKind::Information;
        Buttons buttons = Buttons::Ok;
        QString caption;
        QString text;       // message text, clipboard text, file-dialog filter,
                            // file opened in the system or sound file
        QString formName;   // object name of a modally shown form
        QString formClass;  // its class name
        Result result = Result::None;
        bool scripted = true; // false when the script had no answer ready
    };

    // Runs while the form is shown "modally"; it may click buttons, type into
    // controls, or end the modal loop (QDialog::done) itself.
    using ModalAction = std::function<void(QDialog &)>;

    // Answer for the next message box.
    void answer(Result result) { m_answers.push_back(result); }
    // Script for the next modal show. When the action leaves the form open,
    // the form is closed as by its close button (result Cancel).
    void onModal(ModalAction action) { m_modals.push_back(std::move(action)); }
    // Answer for the next file dialog ("" is a cancelled dialog).
    void answerFile(const QString &path) { m_files.push_back(path); }

    // A modal action that lets events run (timers, device input, queued
    // calls) while the form is shown, until the form is closed or the time
    // is up; a timer that presses one of its buttons thus works as it does
    // with real dialogs. Returns whether the form was closed in time.
    static bool runUntilClosed(QDialog &form, int timeoutMs);
    static ModalAction waitForClose(int timeoutMs)
    {
        return [timeoutMs](QDialog &form) { runUntilClosed(form, timeoutMs); };
    }

    const std::vector<Call> &calls() const { return m_calls; }
    std::vector<Call> messages() const;
    int unscriptedCount() const;
    int pendingAnswers() const { return int(m_answers.size() + m_modals.size() + m_files.size()); }
    void clear();

    Result message(MessageKind kind, const QString &caption, const QString &text,
                   Buttons buttons) override;
    Result showModal(QDialog &form) override;
    QString openFileName(const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &directory,
                         const QString &filter) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() override { return m_clipboard; }
    // Records the call; a missing file raises as it does with the real service.
    void openInSystem(const QString &path) override;
    // Records the call (text: the sound file, empty for a plain beep).
    void playSound(const QString &wavFile) override;
    // The calls of one type, in order.
    std::vector<Call> callsOf(CallType type) const;

private:
    QString fileDialog(CallType type, const QString &caption, const QString &filter);

    std::vector<Call> m_calls;
    std::deque<Result> m_answers;
    std::deque<ModalAction> m_modals;
    std::deque<QString> m_files;
    QString m_clipboard;
};

} // namespace kolva::ui
