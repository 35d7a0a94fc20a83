#include "platform/ui/Application.h"

#include "platform/ui/Interaction.h"

#include <QCoreApplication>

namespace kolva::ui {

Application &Application::instance()
{
    // Deliberately never destroyed: the host may tear down its QApplication
    // first, and deleting widgets after that would crash at exit.
    static Application *instance = new Application;
    return *instance;
}

Application::Application()
{
    setObjectName(QStringLiteral("Application"));
}

void Application::setExceptionHandler(ExceptionHandler handler)
{
    m_handler = std::move(handler);
}

void Application::removeExceptionHandler()
{
    m_handler = nullptr;
}

void Application::handleException(const std::exception &e) noexcept
{
    try {
        if (m_handler) {
            // Copy: the handler may remove itself while it runs.
            ExceptionHandler handler = m_handler;
            handler(e);
            return;
        }
        interaction().message(MessageKind::Error, m_title, exceptionMessage(e), Buttons::Ok);
    } catch (const std::exception &inner) {
        // The handler itself failed: the user still gets a message.
        try {
            interaction().message(MessageKind::Error, m_title, exceptionMessage(inner), Buttons::Ok);
        } catch (...) {
        }
    } catch (...) {
    }
}

void Application::adopt(QWidget *form)
{
    if (form)
        m_forms.emplace_back(form);
}

void Application::releaseForms()
{
    std::vector<QPointer<QWidget>> forms;
    forms.swap(m_forms);
    for (auto &form : forms)
        delete form.data();
}

int Application::formCount() const
{
    int n = 0;
    for (const auto &form : m_forms)
        if (form)
            ++n;
    return n;
}

void Application::processMessages()
{
    QCoreApplication::processEvents();
}

QString exceptionMessage(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace kolva::ui
