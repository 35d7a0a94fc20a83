/*
 * Prints one sales order through the module's entry point, reporting the page count when a file
 * was named. The arguments are parsed before entry() is called, so a bad command line fails
 * without resolving the module's function.
 */
#include "hostapp/OrderPrintVerb.h"

#include "hostapp/VerbArgs.h"

#include <QFileInfo>

#include <stdexcept>

namespace kolva::hostapp {

int runOrderPrintVerb(const QStringList &args, bool batch, const std::function<HostOrderPrintProc()> &entry,
                      QTextStream &out)
{
    const OrderPrintArgs a = parseOrderPrintArgs(args, batch);
    const double ordem = double(a.order);
    const bool fichas = a.sheets;
    const QString &arquivo = a.out;
    // Held in a local so that the pointer passed below stays valid throughout the call.
    const QByteArray caminho = arquivo.toUtf8();
    const int paginas = entry()(ordem, fichas, arquivo.isEmpty() ? nullptr : caminho.constData());
    // A negative count means the order was not found; zero pages is not an error.
    if (paginas < 0)
        throw std::runtime_error(QStringLiteral("Ordem de venda %1 não encontrada.").arg(qint64(ordem)).toStdString());
    if (!arquivo.isEmpty())
        out << "Ordem de venda " << qint64(ordem) << ": " << paginas << " página(s) em "
            << QFileInfo(arquivo).absoluteFilePath() << '\n';
    return 0;
}

} // namespace kolva::hostapp
