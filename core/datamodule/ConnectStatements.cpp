#include "core/datamodule/ConnectStatements.h"

#include "core/datamodule/ModuleSettings.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/rtl/Parse.h"

namespace kolva::core {

double defaultCompanyOf(const QStringList &params, double fallback)
{
    const QString text = db::paramValue(params, QStringLiteral("DEFAULT COMPANY")).trimmed();
    double value = 0;
    if (!text.isEmpty() && rtl::TryStrToFloat(text, value))
        return value;
    return fallback;
}

void runConnectStatements(db::Session &session, const QStringList &params, double defaultCompany)
{
    const QString password = ModuleSettings::rolePassword();
    try {
        // The role cannot take its password as a bound value in SQL text, so the
        // stand-in receives it as a routine argument and it never enters a statement.
        session.call(QStringLiteral("KOLVA.SET_ROLE"), {QStringLiteral("KOLVA_USER"), password});
        session.call(QStringLiteral("KOLVA.SET_NLS_PARAMETERS"));
        session.call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {defaultCompanyOf(params, defaultCompany)});
    } catch (const db::DbError &e) {
        throw db::DbError(maskSecret(e.message(), password), maskSecret(e.sql(), password),
                          maskSecret(e.backendMessage(), password));
    } catch (const std::exception &e) {
        throw db::DbError(maskSecret(QString::fromUtf8(e.what()), password));
    }
}

} // namespace kolva::core
