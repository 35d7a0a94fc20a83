#pragma once
#include "host/kolvaexp.h"

#include <QString>

namespace kolva::hostapp {

// Loads libkolvaexp.so with dlopen, as the enterprise application loads its
// plug-ins, and resolves the entry points. The export table must agree with
// the symbols the library exports; otherwise loading fails.
class ModuleLoader {
public:
    // `option` is the command-line option that named the path ("--module"),
    // for the message when it cannot be loaded; empty for the default path.
    explicit ModuleLoader(const QString &path, const QString &option = QString());
    ~ModuleLoader(); // dlclose
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    DBSyncProc DBSync = nullptr;
    LibExitProc LibExit = nullptr;
    // An export by name from the table; nullptr when this build lacks it.
    void *exportByName(const char *name) const;
    // One of the entry points the module exports for this host's own verbs
    // (outside the table); raises std::runtime_error when it is missing.
    void *hostEntryPoint(const char *name) const;

    // The library next to the host program in the build tree.
    static QString defaultPath();

private:
    void *m_handle = nullptr;
    const KolvaExport *m_table = nullptr;
    int m_count = 0;
};

} // namespace kolva::hostapp
