#pragma once
// The arguments of kolva-host's verbs, read and checked before anything is
// opened or created: a bad one ends the program with a message naming it
// (UsageError) and leaves no database folder behind.
#include "hostapp/HostOptions.h"

#include <QString>
#include <QStringList>

namespace kolva::hostapp {

struct OrderPrintArgs {
    qint64 order = 0;
    bool sheets = false;
    QString out;
};
OrderPrintArgs parseOrderPrintArgs(const QStringList &args, bool batch);

struct PrintDialogArgs {
    qint64 load = 0;
    QString layout;
};
PrintDialogArgs parsePrintDialogArgs(const QStringList &args, bool batch);

// --export-order N; -1 when not given.
qint64 parsePurchasesArgs(const QStringList &args, bool batch);

// Whether --modal was given.
bool parseWorkspaceArgs(const QStringList &args, bool batch);

// A whole number for an option: refused (naming the option) when it is not
// one, or does not fit between min and max.
qint64 optionNumber(const QString &option, const QString &text, qint64 min, qint64 max);

// Checks the verb's arguments (and reads the files they name, as the verb
// would) without opening the database.
void checkVerbArgs(const HostOptions &options);

} // namespace kolva::hostapp
