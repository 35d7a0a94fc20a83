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

ErrorParts errorParts(const std::exception &e)
{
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
    const ErrorParts parts = errorParts(e);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("kolva-host"), parts.text);
    if (!parts.details.isEmpty())
        box.setDetailedText(parts.details);
    box.exec();
}

} // namespace kolva::hostapp
