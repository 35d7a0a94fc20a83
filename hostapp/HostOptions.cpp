/*
 * Turns the command line into a HostOptions. Host options are read up to the first word that is
 * not one; that word becomes the verb, and what follows is kept for the verb, apart from --batch.
 * The values are checked once the scan is over, and only then are a missing database folder and
 * server name filled in, so the checks see what the user typed. Bad input leaves through refuse()
 * as std::invalid_argument, and nothing is created on disk here.
 */
#include "hostapp/HostOptions.h"

#include "platform/db/Backend.h"
#include "platform/rtl/VisibleText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        "  --batch            mensagens no terminal, sem janelas (antes ou depois do verbo;\n"
        "                     no verbo slips, --batch é o arquivo do lote)\n"
        "A senha do banco vem da variável de ambiente KOLVA_DB_PASSWORD.\n");
}

// With XDG_DATA_HOME set to /data the result is /data/kolva/demo-db; unset or empty, it is
// .local/share/kolva/demo-db under the home folder.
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
    // A quoted value is matched up to its closing quote, so spaces inside it are masked too. An
    // unquoted one ends at "&" or white space: "password=abc&host=x" becomes
    // "password=********&host=x".
    static const QRegularExpression password(QStringLiteral("\\bpassword\\s*=\\s*('[^']*'|[^&\\s]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return out.replace(password, QStringLiteral("password=********"));
}

namespace {

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// The characters of a path a message shows.
constexpr qsizetype kShownPath = 80;

// A database folder the program can make and open: a folder (or nothing yet)
// under folders, with names the file system takes. The database is made in a
// work folder beside it named ".NAME-novo-PID-XXXXXX", and its files inside
// have names of up to some thirty bytes.
void checkDbFolder(const QString &folder)
{
    constexpr qsizetype kNameMax = 255;         // bytes of one name (NAME_MAX)
    // In order: the leading dot, "-novo-", a process number of up to seven digits, and a hyphen
    // with six characters. That makes 21 bytes, so the last folder name may take 255 - 21 = 234.
    constexpr qsizetype kWorkName = 1 + 6 + 7 + 7;  // what the work folder's name adds
    constexpr qsizetype kPathMax = 4096 - 64;   // PATH_MAX less the files inside
    const QString shown = rtl::visibleText(folder, kShownPath);
    // Made absolute and cleaned of "." and ".." first, so that a short relative path is measured
    // at its full length.
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The limits are in bytes, so the encoded name is measured: an accented letter counts as two
    // in UTF-8.
    if (QFile::encodeName(absolute).size() > kPathMax)
        refuse(QStringLiteral("A opção --db indica um caminho longo demais (o sistema aceita até %1 bytes): %2")
                   .arg(kPathMax)
                   .arg(shown));
    const QStringList names = absolute.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    // Walks down from the root with prefix as the path so far: /srv/kolva/demo is tested as /srv,
    // /srv/kolva and /srv/kolva/demo. Only the last name has to leave room for the work folder's
    // additions, since that folder is made beside it.
    for (qsizetype i = 0; i < names.size(); ++i) {
        prefix += u'/' + names.at(i);
        const bool last = i + 1 == names.size();
        const qsizetype room = last ? kNameMax - kWorkName : kNameMax;
        if (QFile::encodeName(names.at(i)).size() > room)
            refuse(QStringLiteral("A opção --db indica um nome de pasta longo demais (o sistema aceita até %1 bytes "
                                  "num nome): %2")
                       .arg(room)
                       .arg(rtl::visibleText(names.at(i), kShownPath)));
        const QFileInfo info(prefix);
        // A part that does not exist yet is accepted, because it can still be created; something
        // that exists must be a folder.
        if (info.exists() && !info.isDir())
            refuse(last ? QStringLiteral("A opção --db precisa de uma pasta: %1 não é uma pasta.").arg(shown)
                        : QStringLiteral("A opção --db indica %1, mas %2 não é uma pasta.")
                              .arg(shown, rtl::visibleText(prefix, kShownPath)));
    }
}

// What the options say is checked before anything is opened or created.
void checkValues(const HostOptions &o, bool dbGiven)
{
    // dbGiven tells an empty --db value from an absent option. Without it, an empty value would
    // silently select the default folder.
    if (dbGiven && o.dbFolder.trimmed().isEmpty())
        refuse(QStringLiteral("A opção --db precisa de uma pasta ou do endereço de um servidor."));
    if (dbGiven && !db::backend::isServerLocation(o.dbFolder))
        checkDbFolder(o.dbFolder);
    bool ok = false;
    // ok turns false for text such as "12a" and for numbers too large for qint64, so the range
    // test alone would not be enough.
    const qint64 company = o.company.trimmed().toLongLong(&ok);
    if (!ok || company < 1 || company > 999999)
        refuse(QStringLiteral("A opção --company precisa do código de uma empresa (um número inteiro de 1 a 999999): %1")
                   .arg(rtl::visibleText(o.company)));
    const QString language = o.language.trimmed();
    if (language != QLatin1String("1") && language != QLatin1String("2") && language != QLatin1String("3"))
        refuse(QStringLiteral("A opção --language aceita 1 (português), 2 (espanhol) ou 3 (inglês): %1")
                   .arg(rtl::visibleText(o.language)));
    static const QStringList verbs = {QStringLiteral("check"),       QStringLiteral("workspace"),
                                      QStringLiteral("print"),       QStringLiteral("print-dialog"),
                                      QStringLiteral("order-print"), QStringLiteral("purchases"),
                                      QStringLiteral("slips"),       QStringLiteral("init")};
    // With --help before the verb an unknown verb is let through, though the other values are
    // still checked.
    if (!o.help && !verbs.contains(o.verb))
        refuse(QStringLiteral("Verbo desconhecido: %1").arg(rtl::visibleText(o.verb)));
}

} // namespace

HostOptions parseHostOptions(const QStringList &args, bool noScreen)
{
    HostOptions o;
    // Without a screen the run starts in batch mode, and no option turns it off again.
    o.batch = noScreen;
    bool verbSeen = false, dbGiven = false;
    QStringList given;  // the options with a value read so far
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // From here on the words belong to the verb: "check --user ANA" leaves o.user at its
        // default and puts both words in verbArgs.
        if (verbSeen) {
            // Batch mode wherever it is asked; the slips verb's --batch is its batch file.
            if (a == QLatin1String("--batch") && o.verb != QLatin1String("slips"))
                o.batch = true;
            else
                o.verbArgs << a;
            continue;
        }
        // Fetches the value of the current option and advances i past it, so the loop does not
        // take the value for a verb. Only options with a value pass through here, so repeating
        // --batch or --help is not refused.
        auto next = [&]() -> QString {
            if (given.contains(a))
                refuse(QStringLiteral("A opção %1 foi dada mais de uma vez.").arg(a));
            given << a;
            // "--user --batch": the option is missing its value, "--batch" is no user.
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                refuse(QStringLiteral("A opção %1 precisa de um valor.").arg(a));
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
            refuse(QStringLiteral("Opção desconhecida: %1").arg(rtl::visibleText(a)));
        else {
            // Reached by a word that does not start with "--" and is not "-h", so "-x" also lands
            // here and is refused later as an unknown verb.
            o.verb = a;
            verbSeen = true;
        }
    }
    // Decided after the loop because --batch may come anywhere among the options.
    if (!verbSeen)
        o.verb = o.batch ? QStringLiteral("check") : QStringLiteral("workspace");
    checkValues(o, dbGiven);
    if (o.dbFolder.isEmpty())
        o.dbFolder = defaultDbFolder();
    // Must follow the default folder above, since the name is derived from it when --server is
    // absent.
    if (o.serverName.isEmpty())
        o.serverName = serverNameOf(o.dbFolder);
    return o;
}

} // namespace kolva::hostapp
