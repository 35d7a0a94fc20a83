#pragma once
// One user of the module's own connection, made from login data: the first
// user creates the holder Global_Library and connects DBXConnection (the
// after-connect statements enable the role and set the company from
// "DEFAULT COMPANY"); later users find it connected and share it; the holder
// is closed and freed when the last user ends. A failed connect leaves no
// holder, so the next login makes a new one.
//
//   core::GlobalLibraryLogin login(server, user, password, company);  // may throw
//   ... core::Global_Library->DBXConnection ...
//   // freed with the last login alive
#include <QString>

namespace kolva::core {

class GlobalLibraryLogin {
public:
    GlobalLibraryLogin(const QString &serverName, const QString &userName, const QString &password,
                       const QString &defaultCompany);
    ~GlobalLibraryLogin();
    GlobalLibraryLogin(const GlobalLibraryLogin &) = delete;
    GlobalLibraryLogin &operator=(const GlobalLibraryLogin &) = delete;

    // How many logins hold the holder now.
    static int users();
};

} // namespace kolva::core
