/*
 * Takes the user's place while a BatchMode object lives: its Service receives what the module asks
 * through the interaction service, and an event filter on the application catches windows shown by
 * another way. A plain message is written and the run goes on, while a request for a choice sets
 * the unanswered flag and throws rtl::SilentAbort. A window caught by the filter sets the same
 * flag without throwing, so unanswered() is what reveals it afterwards.
 */
#include "hostapp/BatchMode.h"

#include "platform/rtl/SilentAbort.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>
#include <QWidget>

namespace kolva::hostapp {
namespace {

void writeLine(const QString &text)
{
    QTextStream err(stderr);
    err << "kolva-host: " << text << '\n';
    err.flush();
}

// What a window that asks for an answer is called in the messages.
QString windowName(const QWidget &w)
{
    const QString title = w.windowTitle().trimmed();
    return title.isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : title;
}

} // namespace

class BatchMode::Service : public ui::Interaction {
public:
    bool unanswered = false;

    ui::Result message(ui::MessageKind, const QString &, const QString &text, ui::Buttons buttons) override
    {
        writeLine(text);
        if (buttons == ui::Buttons::Ok)
            return ui::Result::Ok;
        // A question no option answers: the run ends here.
        stop(QStringLiteral("a pergunta acima pede uma resposta, e em modo batch ninguém responde; nada mais foi feito."));
    }
    ui::Result showModal(QDialog &form) override
    {
        stop(QStringLiteral("a janela \"%1\" pede uma resposta, e em modo batch ninguém responde; nada mais foi feito.")
                 .arg(windowName(form)));
    }
    QString openFileName(const QString &caption, const QString &, const QString &) override
    {
        stop(QStringLiteral("\"%1\" pede a escolha de um arquivo, e em modo batch ninguém escolhe; nada mais foi feito.")
                 .arg(caption));
    }
    QString saveFileName(const QString &caption, const QString &, const QString &) override
    {
        stop(QStringLiteral("\"%1\" pede a escolha de um arquivo, e em modo batch ninguém escolhe; nada mais foi feito.")
                 .arg(caption));
    }
    void setClipboardText(const QString &) override {}
    QString clipboardText() override { return {}; }

private:
    // The flag is set before the throw, so it stays set even if the exception is caught on the way
    // up. Being [[noreturn]], it lets the overrides above end in this call without a return value.
    [[noreturn]] void stop(const QString &text)
    {
        unanswered = true;
        writeLine(text);
        throw rtl::SilentAbort();
    }
};

BatchMode::BatchMode() : m_service(std::make_unique<Service>())
{
    // m_scope is declared after m_service and is therefore destroyed first, while the service it
    // was given still exists.
    m_scope = std::make_unique<ui::ScopedInteraction>(*m_service);
    // Needs an existing QApplication, which must also outlive this object because the destructor
    // uses qApp again.
    qApp->installEventFilter(this);
}

BatchMode::~BatchMode()
{
    qApp->removeEventFilter(this);
}

bool BatchMode::unanswered() const
{
    return m_service->unanswered;
}

bool BatchMode::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    // Child widgets get Show events too; only top-level windows count.
    if (!window->isWindow())
        return false;
    m_service->unanswered = true;
    if (const auto *box = qobject_cast<const QMessageBox *>(window); box && !box->text().isEmpty())
        writeLine(box->text());
    writeLine(QStringLiteral("a janela \"%1\" foi aberta em modo batch, onde ninguém responde: foi fechada sem resposta.")
                  .arg(windowName(*window)));
    // Closed once the show is over: a dialog's exec() returns as cancelled.
    QMetaObject::invokeMethod(
        window,
        [w = QPointer<QWidget>(window)] {
            // The window may have been deleted before the queued call runs; the QPointer is then
            // null.
            if (!w)
                return;
            if (auto *dialog = qobject_cast<QDialog *>(w.data()))
                dialog->reject();
            else
                w->close();
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace kolva::hostapp
