#include "hostapp/OrderPrintVerb.h"

#include "exportorders/impressao/TF_OrdemVendaImpressao.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/report/Render.h"

#include <QCheckBox>
#include <QFileInfo>

namespace kolva::hostapp {

int runOrderPrintVerb(const QStringList &args, bool batch, QTextStream &out)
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
    const db::Database *database = db::Database::find(QStringLiteral("Data_Base"));
    if (!database || !database->connected()) {
        out << "O módulo não conectou seu banco de dados à sessão do host.\n";
        return 1;
    }
    db::Params chave;
    chave.add(QStringLiteral("ID")).setValue(ordem);
    if (database->session()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :ID"), chave)
            .toInt()
        == 0) {
        out << "Ordem de venda " << qint64(ordem) << " não encontrada.\n";
        return 1;
    }
    exportorders::TF_OrdemVendaImpressao dialogo(ordem, nullptr);
    dialogo.chkFichaTecnica->setChecked(fichas);
    if (arquivo.isEmpty()) {
        dialogo.showModal();
        return 0;
    }
    const report::Document documento = dialogo.geraDocumento();
    report::writePdf(documento, arquivo);
    out << "Ordem de venda " << qint64(ordem) << ": " << documento.pageCount() << " página(s) em "
        << QFileInfo(arquivo).absoluteFilePath() << '\n';
    return 0;
}

} // namespace kolva::hostapp
