#include "platform/ui/Interaction.h"

#include "platform/ui/SoundPlayer.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <stdexcept>

namespace kolva::ui {

namespace {
Interaction *g_installed = nullptr;
int g_modalDepth = 0;

Interaction &qtInteraction()
{
    static QtInteraction *service = new QtInteraction;
    return *service;
}

// Caption of a box called without one: the kind's usual title.
QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Erro");
    case MessageKind::Warning: return QStringLiteral("Aviso");
    case MessageKind::Information: return QStringLiteral("Informação");
    case MessageKind::Confirmation: return QStringLiteral("Confirmação");
    }
    return QString();
}
// A form made without a parent (the module makes its editors and dialogs so)
// is shown as a dialog of the window the person works in: the open modal
// form, or else the active window. The window manager then keeps it above
// that window; without it, a window manager that keeps a new window from
// taking the focus mapped the order editor behind the maximised order list,
// where nobody saw it while it blocked the list.
void showAboveOwner(QDialog &form)
{
    // A plain window is never mapped as anyone's dialog: a dialog, with the
    // form's own title bar buttons.
    if ((form.windowFlags() & Qt::WindowType_Mask) == Qt::Window)
        form.setWindowFlags((form.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    if (form.parentWidget())
        return;
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner || owner == &form)
        owner = QApplication::activeWindow();
    if (!owner || owner == &form || !owner->isVisible())
        return;
    form.winId(); // the form's window, made now so that it is mapped as the owner's dialog
    if (QWindow *window = form.windowHandle())
        window->setTransientParent(owner->window()->windowHandle());
}
} // namespace

Result resultFromCode(int code)
{
    switch (code) {
    case int(Result::Ok): return Result::Ok;
    case int(Result::Yes): return Result::Yes;
    case int(Result::No): return Result::No;
    case int(Result::Cancel):
    case 0: return Result::Cancel;
    default: return Result::None;
    }
}

int modalDepth()
{
    return g_modalDepth;
}

ModalScope::ModalScope()
{
    ++g_modalDepth;
}

ModalScope::~ModalScope()
{
    --g_modalDepth;
}

Interaction &interaction()
{
    return g_installed ? *g_installed : qtInteraction();
}

void setInteraction(Interaction *service)
{
    g_installed = service;
}

ScopedInteraction::ScopedInteraction(Interaction &service) : m_previous(g_installed)
{
    g_installed = &service;
}

ScopedInteraction::~ScopedInteraction()
{
    g_installed = m_previous;
}

Result QtInteraction::message(MessageKind kind, const QString &caption, const QString &text,
                              Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption.isEmpty() ? defaultCaption(kind) : caption);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (kind) {
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    QPushButton *ok = nullptr, *yes = nullptr, *no = nullptr, *cancel = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case Buttons::YesNoCancel:
        cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        [[fallthrough]];
    case Buttons::YesNo:
        yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel ? cancel : no);
        break;
    }
    {
        ModalScope modal;
        box.exec();
    }
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == ok) return Result::Ok;
    if (clicked && clicked == yes) return Result::Yes;
    if (clicked && clicked == no) return Result::No;
    if (buttons == Buttons::Ok) return Result::Ok;
    return cancel ? Result::Cancel : Result::No;
}

Result QtInteraction::showModal(QDialog &form)
{
    ModalScope modal;
    showAboveOwner(form);
    return resultFromCode(form.exec());
}

QString QtInteraction::openFileName(const QString &caption, const QString &directory,
                                    const QString &filter)
{
    ModalScope modal;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, directory, filter);
}

QString QtInteraction::saveFileName(const QString &caption, const QString &directory,
                                    const QString &filter)
{
    ModalScope modal;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, directory, filter);
}

void QtInteraction::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtInteraction::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void Interaction::openInSystem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw std::runtime_error(
            QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(path).toStdString());
    // The desktop's opener (xdg-open and the like) is started with an
    // argument vector; the file itself is never run.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        throw std::runtime_error(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": nenhum programa do sistema "
                           "abre arquivos deste tipo.")
                .arg(path)
                .toStdString());
}

void Interaction::playSound(const QString &wavFile)
{
    playWavOrBeep(wavFile);
}

} // namespace kolva::ui
