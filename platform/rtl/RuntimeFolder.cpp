/*
 * Gives the process an XDG_RUNTIME_DIR when the environment has none or an empty one; the variable
 * is set last, after the folder passes the checks, so a failure on the way returns with it
 * unchanged.
 */
#include "platform/rtl/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kolva::rtl {

void ensureRuntimeFolder()
{
    const char *current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current)
        return;
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const passwd *user = getpwuid(geteuid());
    const std::string name = user && user->pw_name ? user->pw_name : std::to_string(geteuid());
    const std::string folder = base + "/runtime-" + name;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat st {};
    // lstat examines the entry itself, so a link of that name fails S_ISDIR even when it points to
    // a folder.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()
        || (st.st_mode & 0777) != 0700)
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace kolva::rtl
