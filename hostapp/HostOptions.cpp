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

HostOptions parseHostOptions(const QStringList &args)
{
    HostOptions o;
    bool verbSeen = false;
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
        if (a == QLatin1String("--db")) o.dbFolder = next();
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
    if (o.dbFolder.isEmpty())
        o.dbFolder = defaultDbFolder();
    if (o.serverName.isEmpty())
        o.serverName = serverNameOf(o.dbFolder);
    return o;
}

} // namespace kolva::hostapp
