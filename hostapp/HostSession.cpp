#include "hostapp/HostSession.h"

#include "enterprise/Enterprise.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QDir>
#include <QFileInfo>

namespace kolva::hostapp {

std::shared_ptr<db::Session> openHostSession(const HostOptions &options)
{
    enterprise::registerRoutines();
    const QDir folder(options.dbFolder);
    if (folder.exists() && !folder.isEmpty())
        return enterprise::openSession(options.dbFolder, options.user);
    enterprise::CreateOptions create;
    create.user = options.user;
    return enterprise::createDatabase(options.dbFolder, create);
}

void writeSessionParameters(db::Session &session, const HostOptions &options)
{
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("LANGUAGE"), options.language},
        {QStringLiteral("DEFAULT COMPANY"), options.company},
        {QStringLiteral("SERVER NAME"), options.serverName},
        {QStringLiteral("USER NAME"), options.user},
        {QStringLiteral("PASSWORD"), qEnvironmentVariable("KOLVA_DB_PASSWORD")},
    };
    const QString sql = QStringLiteral(
        "INSERT INTO KOLVA.KOLVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)");
    int position = 1;
    for (const auto &row : rows) {
        db::Params params;
        params.parse(sql);
        params.byName(QStringLiteral("NAME")).setValue(QStringLiteral("*BDE*") + row.first);
        params.byName(QStringLiteral("C_VALUE")).setValue(row.second);
        params.byName(QStringLiteral("N_VALUE")).setValue(position++);
        session.execute(sql, params);
    }
}

QStringList maskPasswords(const QStringList &params)
{
    QStringList out;
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        if (eq >= 0 && name.contains(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) && eq + 1 < line.size())
            out << name + QStringLiteral("=********");
        else
            out << line;
    }
    return out;
}

} // namespace kolva::hostapp
