#include "hostapp/PurchasesVerb.h"

#include "framework/search/PesquisaGlobal.h"
#include "hostapp/HostOptions.h"
#include "platform/db/Database.h"
#include "platform/ui/Interaction.h"
#include "purchasing/OrdemCompraDireta.h"

#include <stdexcept>

namespace kolva::hostapp {

int runPurchasesVerb(const QStringList &args, bool batch)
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
    const db::Database *database = db::Database::find(QStringLiteral("Data_Base"));
    if (!database || !database->connected())
        throw std::runtime_error("O módulo não conectou seu banco de dados à sessão do host.");
    // The search dialog of the module's own connection, for the lookups.
    const framework::PesquisaXEGarantida pesquisa;

    purchasing::TF_OrdemCompraDireta lista(nullptr, database->param(QStringLiteral("SERVER NAME")),
                                           database->param(QStringLiteral("USER NAME")),
                                           database->param(QStringLiteral("PASSWORD")),
                                           database->param(QStringLiteral("DEFAULT COMPANY")));
    purchasing::F_OrdemCompraDireta = &lista;
    if (ordemVenda >= 0) {
        lista.OrigemOrdemCompra = QStringLiteral("O");
        lista.IdOrdemVenda = ordemVenda;
    }
    lista.showModal();
    return 0;
}

} // namespace kolva::hostapp
