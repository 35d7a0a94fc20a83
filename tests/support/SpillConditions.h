#pragma once
// The conditions a buffer that moves to an unnamed temporary file past a size
// must come through whole: the file kept in the temporary folder, no
// temporary file possible (the folder does not exist), and the disk filling
// up while it is written (no file may grow past `diskLimit`). `write` runs
// once under each, with TMPDIR at a fresh folder that must be left empty.
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace kolva::testing {

inline void underEachSpillCondition(rlim_t diskLimit, const std::function<void()> &write)
{
    struct Condition {
        const char *name;
        bool missingFolder;
        rlim_t limit; // 0: no limit
    };
    const Condition conditions[] = {
        {"kept in the temporary file", false, 0},
        {"no temporary file can be made", true, 0},
        {"the disk fills up while it is written", false, diskLimit},
    };
    for (const Condition &c : conditions) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        std::optional<FileSizeLimit> limit;
        if (c.limit) {
            limit.emplace(c.limit);
            ASSERT_TRUE(limit->active());
        }
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", (c.missingFolder ? folder.filePath(QStringLiteral("nao-existe")) : folder.path()).toLocal8Bit());
        write();
        qputenv("TMPDIR", before);
        limit.reset();
        EXPECT_TRUE(QDir(folder.path()).isEmpty()); // nothing left behind under a name
    }
}

} // namespace kolva::testing
