#include "hostapp/PurchasesVerb.h"

#include "hostapp/HostOptions.h"

namespace kolva::hostapp {

int runPurchasesVerb(const QStringList &args, bool batch, const std::function<HostPurchasesProc()> &entry)
{
    const QString uso = QStringLiteral("Uso: kolva-host purchases [--export-order N]");
    double ordemVenda = -1;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--export-order") && i + 1 < args.size()) {
            bool ok = false;
            ordemVenda = args.at(++i).toDouble(&ok);
            if (!ok || ordemVenda < 0)
                throw UsageError(
                    QStringLiteral("Número de ordem de venda inválido: %1\n%2").arg(args.at(i), uso).toStdString());
            continue;
        }
        throw UsageError(
            QStringLiteral("Argumento desconhecido do verbo purchases: %1\n%2").arg(args.at(i), uso).toStdString());
    }
    if (batch)
        throw UsageError("O verbo purchases abre janelas: rode kolva-host com uma tela (DISPLAY) e sem --batch.");
    entry()(ordemVenda);
    return 0;
}

} // namespace kolva::hostapp
