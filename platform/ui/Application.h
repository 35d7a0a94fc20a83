#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <vector>

namespace kolva::ui {

// Receives every exception that escapes an event handler of the module's forms.
using ExceptionHandler = std::function<void(const std::exception &)>;

// The module's application object: a plain QObject root (the host owns the
// QApplication). It owns the module's long-lived forms and holds the exception
// handler that the slot guard calls.
class Application : public QObject {
    Q_OBJECT
public:
    // The single instance, created on first use. Never touch it from a static
    // initialiser: forms it owns need the host's QApplication.
    static Application &instance();

    void setExceptionHandler(ExceptionHandler handler);
    void removeExceptionHandler();
    bool hasExceptionHandler() const { return static_cast<bool>(m_handler); }

    // Passes an exception to the installed handler, or, without one, shows
    // its message in a plain error box. Never throws.
    void handleException(const std::exception &e) noexcept;

    // Takes ownership of a top-level form; releaseForms deletes the owned
    // forms in the order they were adopted. A form deleted earlier is skipped.
    void adopt(QWidget *form);
    void releaseForms();
    int formCount() const;

    // Caption of the plain error box shown before a handler is installed.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // Lets pending events run (the classic ProcessMessages).
    static void processMessages();

private:
    Application();
    ExceptionHandler m_handler;
    std::vector<QPointer<QWidget>> m_forms;
    QString m_title = QStringLiteral("Kolva");
};

inline Application &app() { return Application::instance(); }

// The text of an exception as shown to the user (our exceptions carry UTF-8).
QString exceptionMessage(const std::exception &e);

} // namespace kolva::ui
