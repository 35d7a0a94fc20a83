#pragma once
#include <QString>
#include <memory>

class QDialog;

namespace kolva::ui {

enum class MessageKind { Error, Warning, Information, Confirmation };
enum class Buttons { Ok, YesNo, YesNoCancel };

// Result of a message box or of a modal form; the values are the classic
// modal results (mrOk 1, mrCancel 2, mrYes 6, mrNo 7).
enum class Result { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Converts a QDialog result code to a Result: 0 (rejected) reads as Cancel.
Result resultFromCode(int code);

// Every dialog the module shows goes through this service, so that tests can
// replace it with a scripted one.
class Interaction {
public:
    virtual ~Interaction() = default;

    // Shows a message box; caption and text are shown exactly as given.
    virtual Result message(MessageKind kind, const QString &caption, const QString &text,
                           Buttons buttons) = 0;
    // Shows a form modally and returns its modal result.
    virtual Result showModal(QDialog &form) = 0;
    // File dialogs; an empty string means the user cancelled.
    virtual QString openFileName(const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() = 0;
    // Opens a file with the desktop's default application for its type, as
    // the shell's "open" does (never through a shell). Throws
    // std::runtime_error when the file is missing or cannot be opened.
    // The base does the real thing; the scripted service records instead.
    virtual void openInSystem(const QString &path);
    // Plays a WAV file without waiting for its end; the system beep sounds
    // instead when the name is empty, the file is missing or cannot be played.
    virtual void playSound(const QString &wavFile);
};

// Number of dialogs the interaction service is showing at this moment
// (message boxes, modal forms, file dialogs; nested ones each count).
// Device input waits while a dialog opened after it started is showing.
int modalDepth();

// Counts one dialog for modalDepth while it lives; the services put one
// around every dialog they show.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};

// The service in use (the Qt one unless another was installed).
Interaction &interaction();
// Installs a service (not owned); nullptr returns to the Qt one.
void setInteraction(Interaction *service);

// Shows real Qt dialogs.
class QtInteraction : public Interaction {
public:
    Result message(MessageKind kind, const QString &caption, const QString &text,
                   Buttons buttons) override;
    Result showModal(QDialog &form) override;
    QString openFileName(const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &directory,
                         const QString &filter) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() override;
};

// Installs a service for the lifetime of the object and restores the
// previous one afterwards.
class ScopedInteraction {
public:
    explicit ScopedInteraction(Interaction &service);
    ~ScopedInteraction();
    ScopedInteraction(const ScopedInteraction &) = delete;
    ScopedInteraction &operator=(const ScopedInteraction &) = delete;

private:
    Interaction *m_previous;
};

// Shorthands used by the screens.
inline Result showError(const QString &text, const QString &caption = QString())
{
    return interaction().message(MessageKind::Error, caption, text, Buttons::Ok);
}
inline Result showWarning(const QString &text, const QString &caption = QString())
{
    return interaction().message(MessageKind::Warning, caption, text, Buttons::Ok);
}
inline Result showInformation(const QString &text, const QString &caption = QString())
{
    return interaction().message(MessageKind::Information, caption, text, Buttons::Ok);
}
inline Result ask(const QString &text, Buttons buttons = Buttons::YesNo,
                  const QString &caption = QString())
{
    return interaction().message(MessageKind::Confirmation, caption, text, buttons);
}

} // namespace kolva::ui
