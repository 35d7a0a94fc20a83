#pragma once
// Work folders a process names after itself ("<prefix><pid>-XXXXXX") and
// removes when it ends: a process that was killed leaves its folder behind
// (a half-made database, PDFs of people's data). The next start removes
// those of this user whose process is gone.
#include <QString>

namespace kolva::rtl {

// Whether a process of that id exists.
bool processExists(qint64 pid);

// Removes, in `parent`, the folders named "<prefix><pid>-..." that belong to
// this user and whose process no longer exists; links and folders of other
// users are left alone. Returns how many were removed.
int removeStaleFolders(const QString &parent, const QString &prefix);

} // namespace kolva::rtl
