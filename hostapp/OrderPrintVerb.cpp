#include "hostapp/OrderPrintVerb.h"

#include <QFileInfo>

namespace kolva::hostapp {

int runOrderPrintVerb(const QStringList &args, bool batch, const std::function<HostOrderPrintProc()> &entry,
                      QTextStream &out)
{
    const QString uso = QStringLiteral("Uso: kolva-host order-print --order N [--sheets] [--out ARQ.pdf]\n");
    double ordem = -1;
    bool fichas = false;
    QString arquivo;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--order") && i + 1 < args.size()) {
            bool ok = false;
            ordem = args.at(++i).toDouble(&ok);
            if (!ok || ordem <= 0) {
                out << "Número de ordem de venda inválido: " << args.at(i) << '\n' << uso;
                return 2;
            }
        } else if (a == QLatin1String("--sheets")) {
            fichas = true;
        } else if (a == QLatin1String("--out") && i + 1 < args.size()) {
            arquivo = args.at(++i);
        } else {
            out << "Argumento desconhecido do verbo order-print: " << a << '\n' << uso;
            return 2;
        }
    }
    if (ordem <= 0) {
        out << "Informe a ordem de venda com --order.\n" << uso;
        return 2;
    }
    if (arquivo.isEmpty() && batch) {
        out << "Sem tela, o verbo order-print grava um PDF: informe --out ARQ.pdf.\n";
        return 2;
    }
    const QByteArray caminho = arquivo.toUtf8();
    const int paginas = entry()(ordem, fichas, arquivo.isEmpty() ? nullptr : caminho.constData());
    if (paginas < 0) {
        out << "Ordem de venda " << qint64(ordem) << " não encontrada.\n";
        return 1;
    }
    if (!arquivo.isEmpty())
        out << "Ordem de venda " << qint64(ordem) << ": " << paginas << " página(s) em "
            << QFileInfo(arquivo).absoluteFilePath() << '\n';
    return 0;
}

} // namespace kolva::hostapp
