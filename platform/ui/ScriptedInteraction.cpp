/*
 * Each service call is logged as a Call in m_calls, and its reply comes from the front of one of
 * three queues: message boxes use m_answers, modal forms m_modals and file dialogs m_files. A test
 * fills the queues beforehand, in the order in which calls of that kind will come. An empty queue
 * does not block: the call gets a cautious default reply and is marked unscripted, which
 * unscriptedCount() then reveals. Clipboard, sound and open-in-system calls need no script.
 */
#include "platform/ui/ScriptedInteraction.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <stdexcept>

namespace kolva::ui {

std::vector<ScriptedInteraction::Call> ScriptedInteraction::messages() const
{
    return callsOf(CallType::Message);
}

std::vector<ScriptedInteraction::Call> ScriptedInteraction::callsOf(CallType type) const
{
    std::vector<Call> out;
    for (const auto &c : m_calls)
        if (c.type == type)
            out.push_back(c);
    return out;
}

int ScriptedInteraction::unscriptedCount() const
{
    int n = 0;
    for (const auto &c : m_calls)
        if (!c.scripted)
            ++n;
    return n;
}

// Drops the unused script along with the log, so pendingAnswers() and unscriptedCount() both
// return 0 afterwards.
void ScriptedInteraction::clear()
{
    m_calls.clear();
    m_answers.clear();
    m_modals.clear();
    m_files.clear();
    m_clipboard.clear();
}

Result ScriptedInteraction::message(MessageKind kind, const QString &caption,
                                    const QString &text, Buttons buttons)
{
    ModalScope modal;
    Call call;
    call.type = CallType::Message;
    call.kind = kind;
    call.buttons = buttons;
    call.caption = caption;
    call.text = text;
    if (!m_answers.empty()) {
        call.result = m_answers.front();
        m_answers.pop_front();
    } else {
        // Nothing scripted: the answer that changes nothing.
        call.scripted = false;
        call.result = buttons == Buttons::Ok ? Result::Ok
                    : buttons == Buttons::YesNo ? Result::No
                                                : Result::Cancel;
    }
    m_calls.push_back(call);
    return call.result;
}

Result ScriptedInteraction::showModal(QDialog &form)
{
    // Counts from the show on, as the real modal loop does.
    ModalScope modal;
    // The entry is reached by index because the action may make further calls on this service;
    // they append to m_calls and can reallocate it, which would leave a reference dangling.
    const size_t index = m_calls.size();
    Call call;
    call.type = CallType::Modal;
    call.formName = form.objectName();
    call.formClass = QString::fromLatin1(form.metaObject()->className());
    call.text = form.windowTitle();
    // Logged before the action runs, so the form comes ahead of the calls made from within it. The
    // result is filled in at the end.
    m_calls.push_back(call);

    ModalAction action;
    if (!m_modals.empty()) {
        // Taken off the queue before it runs, so a form shown from inside this action gets the
        // next script and not this one again.
        action = std::move(m_modals.front());
        m_modals.pop_front();
    } else {
        m_calls[index].scripted = false;
    }

    // Clears the code of an earlier show; otherwise a reused form that was once accepted could
    // report that again.
    form.setResult(0);
    form.setModal(true);
    // show() returns at once, unlike exec(), which lets the action run synchronously on the
    // visible form.
    form.show();
    if (action)
        action(form);
    if (form.isVisible()) {
        form.close();
        if (form.isVisible()) // the form refused to close: the script ends it
            form.hide();
    }
    const Result result = resultFromCode(form.result());
    m_calls[index].result = result;
    return result;
}

QString ScriptedInteraction::fileDialog(CallType type, const QString &caption,
                                        const QString &filter)
{
    Call call;
    call.type = type;
    call.caption = caption;
    call.text = filter;
    QString path;
    // A scripted empty path and an empty queue both return an empty path with Result::Cancel; only
    // the scripted flag tells them apart.
    if (!m_files.empty()) {
        path = m_files.front();
        m_files.pop_front();
    } else {
        call.scripted = false;
    }
    call.result = path.isEmpty() ? Result::Cancel : Result::Ok;
    m_calls.push_back(call);
    return path;
}

QString ScriptedInteraction::openFileName(const QString &caption, const QString &,
                                          const QString &filter)
{
    return fileDialog(CallType::OpenFile, caption, filter);
}

QString ScriptedInteraction::saveFileName(const QString &caption, const QString &,
                                          const QString &filter)
{
    return fileDialog(CallType::SaveFile, caption, filter);
}

void ScriptedInteraction::setClipboardText(const QString &text)
{
    Call call;
    call.type = CallType::Clipboard;
    call.text = text;
    m_calls.push_back(call);
    m_clipboard = text;
}

void ScriptedInteraction::openInSystem(const QString &path)
{
    Call call;
    call.type = CallType::OpenInSystem;
    call.text = path;
    // Logged before the check, so a call that throws still appears in calls(). A directory throws
    // too, since isFile() is false for it.
    m_calls.push_back(call);
    if (!QFileInfo(path).isFile())
        throw std::runtime_error(
            QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(path).toStdString());
}

void ScriptedInteraction::playSound(const QString &wavFile)
{
    Call call;
    call.type = CallType::Sound;
    call.text = wavFile;
    m_calls.push_back(call);
}

bool ScriptedInteraction::runUntilClosed(QDialog &form, int timeoutMs)
{
    // A form that is already closed will not emit finished again, so waiting would last the whole
    // timeout.
    if (!form.isVisible())
        return true;
    QEventLoop loop;
    QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so when the form closes early the pending shot is
    // dropped together with the loop.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !form.isVisible();
}

} // namespace kolva::ui
