#include "core/datamodule/GlobalLibraryLogin.h"

#include "core/datamodule/GlobalLibrary.h"

#include <memory>

namespace kolva::core {

namespace {
int g_users = 0;
// The holder this counting made; a holder made elsewhere is left to its maker.
TGlobal_Library *g_owned = nullptr;
} // namespace

GlobalLibraryLogin::GlobalLibraryLogin(const QString &serverName, const QString &userName, const QString &password,
                                       const QString &defaultCompany)
{
    if (!Global_Library) {
        auto holder = std::make_unique<TGlobal_Library>();
        db::Connection &c = holder->DBXConnection;
        c.setParam(QStringLiteral("Database"), serverName);
        c.setParam(QStringLiteral("User_Name"), userName);
        c.setParam(QStringLiteral("Password"), password);
        c.setParam(QStringLiteral("DEFAULT COMPANY"), defaultCompany);
        c.open(); // a failure drops the holder: nothing is left behind
        Global_Library = holder.release();
        g_owned = Global_Library;
    }
    ++g_users;
}

GlobalLibraryLogin::~GlobalLibraryLogin()
{
    if (--g_users > 0)
        return;
    if (Global_Library && Global_Library == g_owned) {
        Global_Library->DBXConnection.close();
        delete Global_Library;
        Global_Library = nullptr;
    }
    g_owned = nullptr;
}

int GlobalLibraryLogin::users() { return g_users; }

} // namespace kolva::core
