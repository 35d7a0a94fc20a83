#include "hostapp/PrintVerb.h"

#include "core/Kolva.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/print/EscpOutput.h"
#include "platform/print/PdfOutput.h"
#include "platform/print/TextOutput.h"
#include "platform/ui/Interaction.h"
#include "printing/hostform/CertificadoInspecaoMemoria.h"

#include <QFile>
#include <QSaveFile>
#include <optional>
#include <set>
#include <stdexcept>

namespace kolva::hostapp {

namespace {

using printing::CertificadoInspecaoMemoria;
using printing::TF_CertificadoInspecao;
using PrintExportProc = void (*)(TF_CertificadoInspecao **);

struct PrintArgs {
    QString exportName;
    qint64 load = 1;
    QList<qint64> orders;
    qint64 document = 1;
    int kind = 1;
    QString pdf, capture, escp;
};

[[noreturn]] void badArgs(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

qint64 number(const QString &option, const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        badArgs(QStringLiteral("A opção %1 precisa de um número: %2").arg(option, text));
    return n;
}

PrintArgs parseArgs(const QStringList &args)
{
    PrintArgs a;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                badArgs(QStringLiteral("A opção %1 precisa de um valor.").arg(arg));
            return args.at(++i);
        };
        if (arg == QLatin1String("--load")) a.load = number(arg, next());
        else if (arg == QLatin1String("--orders")) {
            for (const QString &o : next().split(u',', Qt::SkipEmptyParts))
                a.orders << number(arg, o);
        } else if (arg == QLatin1String("--document")) a.document = number(arg, next());
        else if (arg == QLatin1String("--kind")) {
            a.kind = int(number(arg, next()));
            if (a.kind < 0 || a.kind > 2)
                badArgs(QStringLiteral("--kind aceita 0 (guia), 1 (certificado) ou 2 (certificado adicional)."));
        } else if (arg == QLatin1String("--out")) a.pdf = next();
        else if (arg == QLatin1String("--capture")) a.capture = next();
        else if (arg == QLatin1String("--escp")) a.escp = next();
        else if (arg.startsWith(QLatin1String("--")))
            badArgs(QStringLiteral("Opção desconhecida do verbo print: %1").arg(arg));
        else if (a.exportName.isEmpty()) a.exportName = arg;
        else badArgs(QStringLiteral("Argumento a mais no verbo print: %1").arg(arg));
    }
    if (a.exportName.isEmpty())
        badArgs(QStringLiteral("Uso: print EXPORTACAO [--load N] [--orders A,B] [--document N] [--kind 0|1|2] "
                               "[--out ARQUIVO.pdf] [--capture ARQUIVO] [--escp ARQUIVO]"));
    return a;
}

// Message boxes of the module in batch mode: written to standard error, OK.
class BatchInteraction : public ui::Interaction {
public:
    ui::Result message(ui::MessageKind, const QString &, const QString &text, ui::Buttons buttons) override
    {
        QTextStream err(stderr);
        err << "kolva-host: " << text << '\n';
        return buttons == ui::Buttons::Ok ? ui::Result::Ok : ui::Result::Cancel;
    }
    ui::Result showModal(QDialog &) override { return ui::Result::Cancel; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void setClipboardText(const QString &) override {}
    QString clipboardText() override { return {}; }
};

std::unique_ptr<db::Query> query(const std::shared_ptr<db::Session> &session, const QStringList &lines)
{
    auto q = std::make_unique<db::Query>();
    q->setSession(session);
    for (const QString &line : lines)
        q->sql() << line;
    return q;
}

// The report rows of the compact certificate: one row per item of the
// outgoing notes of the orders under key 0 that belong to the load.
QStringList relatorioSql()
{
    return {
        QStringLiteral("SELECT PROD.DESCRICAO, ITEM.PESO, ITEM.QUANTIDADE, PROD.NATUREZA_VOLUME,"),
        QStringLiteral("       CLI.RAZAO_SOCIAL CONSIGNATARIO,"),
        QStringLiteral("       CP.CIDADE_DESTINO || ' - ' || CP.UF_DESTINO DESTINO,"),
        QStringLiteral("       N.NOTAS,"),
        QStringLiteral("       E.DESCRICAO_CIDADE || ' - ' || E.UF PONTO_EMBARQUE,"),
        QStringLiteral("       C.MARCA, C.ESTABELECIMENTO_ORIGEM, E.SIF, E.SIF SIF_EMPRESA,"),
        QStringLiteral("       C.PLACA_VEICULO, C.NUMERO_LACRE,"),
        QStringLiteral("       E.RAZAO_SOCIAL REMETENTE, E.RAZAO_SOCIAL EMBARCADOR,"),
        QStringLiteral("       P.SEQUENCIAL_PEDIDO, PROD.SEQUENCIAL_PRODUTO, CP.OBSERVACAO_CERTIFICADO"),
        QStringLiteral("  FROM KOLVA_MAT.NOTA_SAIDA NOTA"),
        QStringLiteral("  JOIN KOLVA_VEN.ITEM_SAIDA_PRODUTO ITEM ON ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("  JOIN KOLVA_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  JOIN KOLVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NOTA.SEQUENCIAL_PEDIDO"),
        QStringLiteral("  JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA"),
        QStringLiteral("  JOIN KOLVA_VEN.CARGA_PEDIDO CP ON CP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND CP.ID_CARGA = :CARGA"),
        QStringLiteral("  JOIN KOLVA_VEN.CARGA C ON C.ID_CARGA = CP.ID_CARGA"),
        QStringLiteral("  LEFT JOIN KOLVA_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = P.CODIGO_CLIENTE"),
        QStringLiteral(" CROSS JOIN (SELECT CASE WHEN MIN(N2.NOTA_SAIDA) = MAX(N2.NOTA_SAIDA)"),
        QStringLiteral("                         THEN CAST(MIN(N2.NOTA_SAIDA) AS VARCHAR(20))"),
        QStringLiteral("                         ELSE CAST(MIN(N2.NOTA_SAIDA) AS VARCHAR(20)) || ' a ' ||"),
        QStringLiteral("                              CAST(MAX(N2.NOTA_SAIDA) AS VARCHAR(20)) END NOTAS"),
        QStringLiteral("               FROM KOLVA_MAT.NOTA_SAIDA N2"),
        QStringLiteral("              WHERE N2.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)) N"),
        QStringLiteral(" WHERE NOTA.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)"),
        QStringLiteral(" ORDER BY NOTA.NOTA_SAIDA, ITEM.SEQUENCIAL_ITEM_SAIDA"),
    };
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2")
                                     .arg(fileName, file.errorString())
                                     .toStdString());
}

} // namespace

int runPrintVerb(const HostOptions &options, const std::shared_ptr<db::Session> &session,
                 const ExportLookup &exportByName, QTextStream &out)
{
    if (options.verbArgs.contains(QStringLiteral("--help")) || options.verbArgs.contains(QStringLiteral("-h"))) {
        out << "uso: print EXPORTACAO [--load N] [--orders A,B,...] [--document N] [--kind 0|1|2]\n"
               "             [--out ARQ.pdf] [--capture ARQ] [--escp ARQ]\n"
               "  --load N       carga do banco de demonstração (todos os seus pedidos, salvo --orders)\n"
               "  --document N   número do documento gravado nos lotes (padrão 1)\n"
               "  --kind K       0 guia, 1 certificado, 2 certificado adicional (padrão 1)\n"
               "  --out/--capture/--escp  PDF, captura de células ou bytes ESC/P; sem eles, a grade de texto\n";
        return 0;
    }
    const PrintArgs args = parseArgs(options.verbArgs);
    auto exportProc = reinterpret_cast<PrintExportProc>(exportByName(args.exportName));
    if (!exportProc)
        badArgs(QStringLiteral("O módulo não tem a exportação %1.").arg(args.exportName));

    // The load and its company.
    db::Params loadParam;
    loadParam.add(QStringLiteral("CARGA")).setAsInteger(args.load);
    const QVariant empresa = session->scalar(
        QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.CARGA WHERE ID_CARGA = :CARGA"), loadParam);
    if (empresa.isNull())
        badArgs(QStringLiteral("Carga %1 não encontrada.").arg(args.load));

    auto form = std::make_unique<CertificadoInspecaoMemoria>();

    auto empresaQuery = query(session, {QStringLiteral("SELECT CODIGO_EMPRESA, DESCRICAO_CIDADE || ' - ' || UF CIDADE,"),
                                        QStringLiteral("       RAZAO_SOCIAL NOME_EMPRESA"),
                                        QStringLiteral("  FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA")});
    empresaQuery->paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa.toLongLong());
    empresaQuery->open();

    auto pedidos = query(session, {QStringLiteral("SELECT SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO"),
                                   QStringLiteral("  FROM KOLVA_VEN.CARGA_PEDIDO WHERE ID_CARGA = :CARGA"),
                                   QStringLiteral(" ORDER BY SEQUENCIAL_PEDIDO")});
    pedidos->paramByName(QStringLiteral("CARGA")).setAsInteger(args.load);
    pedidos->open();
    std::set<qint64> ofLoad;
    for (pedidos->first(); !pedidos->eof(); pedidos->next())
        ofLoad.insert(pedidos->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger());
    QList<qint64> selected = args.orders;
    if (selected.isEmpty())
        selected = QList<qint64>(ofLoad.begin(), ofLoad.end());
    for (qint64 order : selected)
        if (!ofLoad.count(order))
            badArgs(QStringLiteral("O pedido %1 não pertence à carga %2.").arg(order).arg(args.load));

    // The selected orders under key 0, as the host lists them before a print.
    core::ApagaClausulaIn(*session, 0);
    for (qint64 order : selected)
        core::InsereClausulaIn(*session, 0, QVariant(double(order)));

    // The order observation shown in DBMemo1 is that of the first selected
    // order. A load without orders lists nothing; the layout then finds no
    // product and says so.
    if (!selected.isEmpty()) {
        pedidos->locate(QStringLiteral("SEQUENCIAL_PEDIDO"), QVariant(double(selected.first())));
        form->DBMemo1().setText(pedidos->fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).asString());
    }

    auto relatorio = query(session, relatorioSql());
    relatorio->paramByName(QStringLiteral("CARGA")).setAsInteger(args.load);
    relatorio->open();

    auto sif = query(session, {QStringLiteral("SELECT DISTINCT LE.CODIGO_SIF SIF"),
                               QStringLiteral("  FROM KOLVA_VEN.ITEM_PEDIDO IP"),
                               QStringLiteral("  JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO"),
                               QStringLiteral("  JOIN KOLVA_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_PEDIDO_LOTE = IPL.ID_ITEM_PEDIDO_LOTE"),
                               QStringLiteral(" WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)"),
                               QStringLiteral(" ORDER BY 1")});
    sif->open();

    form->setQ_Empresa(std::move(empresaQuery));
    form->setQ_Pedidos(std::move(pedidos));
    form->setQ_Relatorio(std::move(relatorio));
    form->setQ_SIF(std::move(sif));
    form->AdrockRadioGroup1().setItemIndex(args.kind);
    form->NumeroDocumentoLote = int(args.document);
    form->DBGrid2().setSelectedRowsCount(int(selected.size()));
    form->ContadorDiversos = int(selected.size());

    std::optional<ui::ScopedInteraction> batchBoxes;
    BatchInteraction batchInteraction;
    if (options.batch)
        batchBoxes.emplace(batchInteraction);

    print::PrintComponent &rd = form->RDprint1();
    rd.openReport();
    TF_CertificadoInspecao *variavel = form.get();
    exportProc(&variavel);
    rd.endReport();

    const print::PrintDocument &doc = rd.document();
    if (!args.pdf.isEmpty())
        print::writePdf(doc, args.pdf);
    if (!args.capture.isEmpty())
        writeFile(args.capture, print::captureText(doc).toUtf8());
    if (!args.escp.isEmpty())
        writeFile(args.escp, print::escpBytes(doc));
    if (args.pdf.isEmpty() && args.capture.isEmpty() && args.escp.isEmpty())
        out << print::gridText(doc) << '\n';

    db::Params docParams;
    docParams.add(QStringLiteral("NUMERO")).setAsInteger(args.document);
    const qint64 stamped = session->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA LE"
        "  JOIN KOLVA_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE"
        "  JOIN KOLVA_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO"
        " WHERE IP.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0)"
        "   AND LE.NUMERO_DOCUMENTO = :NUMERO"), docParams).toLongLong();
    out << QStringLiteral("Páginas: %1\nLotes com o documento %2: %3\n").arg(doc.pageCount).arg(args.document).arg(stamped);
    return 0;
}

} // namespace kolva::hostapp
