/*
 * Parses each verb's arguments into a small result and throws UsageError on the first thing it
 * cannot accept. The parsers walk the list by index, and an option with a value takes the next
 * element by advancing that index. checkVerbArgs runs the parser of the chosen verb only for its
 * errors and drops the result, so a verb that needs the values parses the same list again.
 */
#include "hostapp/VerbArgs.h"

#include "hostapp/PrintVerb.h"

#include <limits>

namespace kolva::hostapp {

namespace {

// Puts the usage line under the message, so the user sees the accepted form along with the error.
[[noreturn]] void refuse(const QString &message, const QString &usage)
{
    throw UsageError((message + u'\n' + usage).toStdString());
}

// Refuses an option given twice (the last value would win without a word).
void once(QStringList &given, const QString &option, const QString &usage)
{
    if (given.contains(option))
        refuse(QStringLiteral("A opção %1 foi dada mais de uma vez.").arg(option), usage);
    given << option;
}

} // namespace

// Both limits are included. Blanks around the number are ignored, while "12x" or a number too big
// for 64 bits clears ok. The typed text is inserted last, so a "%1" in it is printed as it stands.
qint64 optionNumber(const QString &option, const QString &text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < min || n > max)
        throw UsageError(QStringLiteral("A opção %1 aceita um número inteiro de %2 a %3: %4")
                             .arg(option)
                             .arg(min)
                             .arg(max)
                             .arg(text)
                             .toStdString());
    return n;
}

OrderPrintArgs parseOrderPrintArgs(const QStringList &args, bool batch)
{
    const QString usage = QStringLiteral("Uso: kolva-host order-print --order N [--sheets] [--out ARQ.pdf]");
    OrderPrintArgs a;
    QStringList given;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Values are consumed by ++i below, so only elements in option position reach this test.
        if (arg.startsWith(QLatin1String("--")))
            once(given, arg, usage);
        // Without a following element this condition fails and the option ends in the last branch,
        // which refuses it.
        if (arg == QLatin1String("--order") && i + 1 < args.size())
            a.order = optionNumber(arg, args.at(++i), 1, std::numeric_limits<qint32>::max());
        else if (arg == QLatin1String("--sheets"))
            a.sheets = true;
        else if (arg == QLatin1String("--out") && i + 1 < args.size())
            a.out = args.at(++i);
        else
            refuse(QStringLiteral("Argumento desconhecido do verbo order-print: %1").arg(arg), usage);
    }
    // optionNumber accepts nothing below 1, so 0 can only mean that --order was not given.
    if (a.order <= 0)
        refuse(QStringLiteral("Informe a ordem de venda com --order."), usage);
    if (a.out.isEmpty() && batch)
        refuse(QStringLiteral("Sem tela, o verbo order-print grava um PDF: informe --out ARQ.pdf."), usage);
    return a;
}

// A load of 0 and an empty layout mean "not given"; the layout name is not checked here.
PrintDialogArgs parsePrintDialogArgs(const QStringList &args, bool batch)
{
    const QString usage = QStringLiteral("Uso: kolva-host print-dialog [--load N] [--layout EXPORTACAO]");
    PrintDialogArgs a;
    QStringList given;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg.startsWith(QLatin1String("--")))
            once(given, arg, usage);
        if (arg == QLatin1String("--load") && i + 1 < args.size())
            a.load = optionNumber(arg, args.at(++i), 1, std::numeric_limits<qint64>::max());
        else if (arg == QLatin1String("--layout") && i + 1 < args.size())
            a.layout = args.at(++i);
        else
            refuse(QStringLiteral("Argumento desconhecido do verbo print-dialog: %1").arg(arg), usage);
    }
    // Tested after the loop, so a bad argument is reported ahead of batch mode.
    if (batch)
        throw UsageError("O verbo print-dialog abre uma janela: rode kolva-host com uma tela (DISPLAY) e sem --batch.");
    return a;
}

qint64 parsePurchasesArgs(const QStringList &args, bool batch)
{
    const QString usage = QStringLiteral("Uso: kolva-host purchases [--export-order N]");
    // Zero is accepted as an order number, so the mark for "not given" has to be negative.
    qint64 order = -1;
    QStringList given;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--export-order") && i + 1 < args.size()) {
            once(given, args.at(i), usage);
            bool ok = false;
            // ++i moves on to the value, which is why args.at(i) in the message below shows the
            // number typed and not the option.
            order = args.at(++i).trimmed().toLongLong(&ok);
            if (!ok || order < 0 || order > std::numeric_limits<qint32>::max())
                refuse(QStringLiteral("Número de ordem de venda inválido: %1").arg(args.at(i)), usage);
            continue;
        }
        refuse(QStringLiteral("Argumento desconhecido do verbo purchases: %1").arg(args.at(i)), usage);
    }
    if (batch)
        throw UsageError("O verbo purchases abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.");
    return order;
}

// Repeating --modal is accepted, since it carries no value that could conflict.
bool parseWorkspaceArgs(const QStringList &args, bool batch)
{
    bool modal = false;
    for (const QString &a : args) {
        if (a != QLatin1String("--modal"))
            refuse(QStringLiteral("Argumento desconhecido do verbo workspace: %1").arg(a),
                   QStringLiteral("Uso: kolva-host workspace [--modal]"));
        modal = true;
    }
    if (batch)
        throw UsageError("O verbo workspace abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.");
    return modal;
}

// Other verbs pass without a check here; an unknown one is refused later, when main's runVerb
// finds no match.
void checkVerbArgs(const HostOptions &options)
{
    const QString &verb = options.verb;
    if (verb == QLatin1String("print"))
        checkPrintArgs(options.verbArgs);
    else if (verb == QLatin1String("print-dialog"))
        parsePrintDialogArgs(options.verbArgs, options.batch);
    else if (verb == QLatin1String("order-print"))
        parseOrderPrintArgs(options.verbArgs, options.batch);
    else if (verb == QLatin1String("purchases"))
        parsePurchasesArgs(options.verbArgs, options.batch);
    else if (verb == QLatin1String("workspace"))
        parseWorkspaceArgs(options.verbArgs, options.batch);
}

} // namespace kolva::hostapp
