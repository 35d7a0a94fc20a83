/*
 * Turns a failure into text for a person: a line on standard error in batch mode, a modal message
 * box otherwise. Outside batch mode an exception is split by errorParts and laid out by errorBox
 * before it is shown; batch mode bypasses both and prints what() whole.
 */
#include "hostapp/HostReport.h"

#include "platform/db/DbError.h"

#include <QMessageBox>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace kolva::hostapp {

void showError(const QString &message, bool batch)
{
    if (batch) {
        QTextStream err(stderr);
        err << "kolva-host: " << message << '\n';
        return;
    }
    QMessageBox::critical(nullptr, QStringLiteral("kolva-host"), message);
}

QString outOfMemoryMessage()
{
    return QStringLiteral("Memória insuficiente para concluir a operação: confira se os arquivos indicados são os "
                          "certos. Nada foi gravado.");
}

ErrorParts errorParts(const std::exception &e)
{
    // A database error keeps its technical part separate: the backend's message, then the trimmed
    // statement, each left out when empty. With neither, details stays empty and errorBox adds no
    // details text.
    if (const auto *db = dynamic_cast<const db::DbError *>(&e)) {
        QStringList details;
        if (!db->backendMessage().isEmpty())
            details << db->backendMessage();
        if (!db->sql().isEmpty())
            details << QStringLiteral("SQL: ") + db->sql().trimmed();
        return {db->message(), details.join(u'\n')};
    }
    return {QString::fromUtf8(e.what()), QString()};
}

void showError(const std::exception &e, bool batch)
{
    if (batch) {
        showError(QString::fromUtf8(e.what()), true);
        return;
    }
    // The temporary box lives until this statement ends, so it outlasts the modal exec().
    errorBox(e)->exec();
}

std::unique_ptr<QMessageBox> errorBox(const std::exception &e)
{
    const ErrorParts parts = errorParts(e);
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("kolva-host"), parts.text);
    if (!parts.details.isEmpty())
        box->setDetailedText(parts.details);
    return box;
}

} // namespace kolva::hostapp
