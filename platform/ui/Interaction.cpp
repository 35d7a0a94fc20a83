#include "platform/ui/Interaction.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kolva::ui {

namespace {
Interaction *g_installed = nullptr;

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
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == ok) return Result::Ok;
    if (clicked && clicked == yes) return Result::Yes;
    if (clicked && clicked == no) return Result::No;
    if (buttons == Buttons::Ok) return Result::Ok;
    return cancel ? Result::Cancel : Result::No;
}

Result QtInteraction::showModal(QDialog &form)
{
    return resultFromCode(form.exec());
}

QString QtInteraction::openFileName(const QString &caption, const QString &directory,
                                    const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, directory, filter);
}

QString QtInteraction::saveFileName(const QString &caption, const QString &directory,
                                    const QString &filter)
{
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

} // namespace kolva::ui
