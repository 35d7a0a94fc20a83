#include "hostapp/HostOptions.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QStandardPaths>
#include <stdexcept>

namespace kolva::hostapp {

QString hostUsage()
{
    return QStringLiteral(
        "Uso: kolva-host [opções] [VERBO [argumentos]]\n"
        "Sem verbo: workspace quando há tela, check sem ela (ou com --batch).\n"
        "Verbos:\n"
        "  check              conecta o módulo, mostra os parâmetros carregados e o idioma\n"
        "  workspace [--modal]\n"
        "                     abre a lista de ordens de venda de exportação (precisa de tela)\n"
        "  print EXPORT [--load N] [--orders A,B] [--document N] [--kind 0|1|2]\n"
        "        [--out ARQ.pdf] [--capture ARQ] [--escp ARQ]\n"
        "                     imprime a guia ou o certificado de uma carga do banco de\n"
        "                     demonstração pela exportação EXPORT do módulo\n"
        "  print-dialog [--load N] [--layout EXPORT]\n"
        "                     abre o formulário de impressão (Certificado de Inspeção): a carga,\n"
        "                     seus pedidos, o modelo e os campos; visualiza e imprime em PDF\n"
        "                     ou nos bytes da impressora matricial (precisa de tela)\n"
        "  order-print --order N [--sheets] [--out ARQ.pdf]\n"
        "                     a impressão da ordem de venda (e, com --sheets, as fichas técnicas\n"
        "                     dos seus produtos) em PDF; sem --out abre o diálogo (precisa de tela)\n"
        "  purchases [--export-order N]\n"
        "                     abre a lista de ordens de compra diretas (todas as da empresa\n"
        "                     nos últimos 30 dias, ou as de uma ordem de venda)\n"
        "  init [--demo]      cria as tabelas e funções do sistema no banco do servidor indicado\n"
        "                     em --db (e, com --demo, os dados de demonstração); numa pasta\n"
        "                     vazia, o banco de demonstração\n"
        "  slips ARGS         boletos: código de barras, linha digitável, remessa e retorno\n"
        "                     (kolva-host slips --help mostra os argumentos)\n"
        "Opções:\n"
        "  --db PASTA         pasta do banco de demonstração (criada no primeiro uso)\n"
        "  --db postgresql://USUARIO@SERVIDOR/BANCO\n"
        "                     o banco de um servidor PostgreSQL (também ?host=/pasta/do/socket\n"
        "                     e as demais formas da libpq); criado só por init\n"
        "  --module ARQUIVO   caminho de libkolvaexp.so\n"
        "  --user USUARIO     usuário do banco (padrão KOLVA)\n"
        "  --company N        empresa padrão (padrão 1)\n"
        "  --language N       idioma: 1 português, 2 espanhol, 3 inglês\n"
        "  --server NOME      nome do servidor (padrão: a pasta do banco)\n"
        "  --batch            mensagens no terminal, sem janelas\n"
        "A senha do banco vem da variável de ambiente KOLVA_DB_PASSWORD.\n");
}

QString defaultDbFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/kolva/demo-db");
}

QString serverNameOf(const QString &location)
{
    // A URI's password (never to be shown) is left out.
    const QUrl url(location);
    QString out = url.isValid() && url.scheme().startsWith(QLatin1String("postgres")) ? url.toString(QUrl::RemovePassword)
                                                                                       : location;
    static const QRegularExpression password(QStringLiteral("\\bpassword\\s*=\\s*('[^']*'|[^&\\s]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return out.replace(password, QStringLiteral("password=********"));
}

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// What the options say is checked before anything is opened or created.
void checkValues(const HostOptions &o, bool dbGiven)
{
    if (dbGiven && o.dbFolder.trimmed().isEmpty())
        refuse(QStringLiteral("A opção --db precisa de uma pasta ou do endereço de um servidor."));
    bool ok = false;
    const qint64 company = o.company.trimmed().toLongLong(&ok);
    if (!ok || company < 1 || company > 999999)
        refuse(QStringLiteral("A opção --company precisa do código de uma empresa (um número inteiro de 1 a 999999): %1")
                   .arg(o.company));
    const QString language = o.language.trimmed();
    if (language != QLatin1String("1") && language != QLatin1String("2") && language != QLatin1String("3"))
        refuse(QStringLiteral("A opção --language aceita 1 (português), 2 (espanhol) ou 3 (inglês): %1").arg(o.language));
    static const QStringList verbs = {QStringLiteral("check"),       QStringLiteral("workspace"),
                                      QStringLiteral("print"),       QStringLiteral("print-dialog"),
                                      QStringLiteral("order-print"), QStringLiteral("purchases"),
                                      QStringLiteral("slips"),       QStringLiteral("init")};
    if (!o.help && !verbs.contains(o.verb))
        refuse(QStringLiteral("Verbo desconhecido: %1").arg(o.verb));
}

} // namespace

HostOptions parseHostOptions(const QStringList &args)
{
    HostOptions o;
    bool verbSeen = false, dbGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (verbSeen) {
            o.verbArgs << a;
            continue;
        }
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                throw std::invalid_argument(QStringLiteral("A opção %1 precisa de um valor.").arg(a).toStdString());
            return args.at(++i);
        };
        if (a == QLatin1String("--db")) {
            o.dbFolder = next();
            dbGiven = true;
        }
        else if (a == QLatin1String("--module")) o.modulePath = next();
        else if (a == QLatin1String("--user")) o.user = next();
        else if (a == QLatin1String("--company")) o.company = next();
        else if (a == QLatin1String("--language")) o.language = next();
        else if (a == QLatin1String("--server")) o.serverName = next();
        else if (a == QLatin1String("--batch")) o.batch = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) o.help = true;
        else if (a.startsWith(QLatin1String("--")))
            throw std::invalid_argument(QStringLiteral("Opção desconhecida: %1").arg(a).toStdString());
        else {
            o.verb = a;
            verbSeen = true;
        }
    }
    if (!verbSeen)
        o.verb = o.batch ? QStringLiteral("check") : QStringLiteral("workspace");
    checkValues(o, dbGiven);
    if (o.dbFolder.isEmpty())
        o.dbFolder = defaultDbFolder();
    if (o.serverName.isEmpty())
        o.serverName = serverNameOf(o.dbFolder);
    return o;
}

} // namespace kolva::hostapp
