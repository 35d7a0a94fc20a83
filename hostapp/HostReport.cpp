#include "hostapp/HostReport.h"

#include <QMessageBox>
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

} // namespace kolva::hostapp
