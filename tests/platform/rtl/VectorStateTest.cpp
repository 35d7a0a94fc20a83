// The upper halves of the vector registers: left in use by Qt's hash tables,
// cleared by clearUpperVectorState.
#include "platform/rtl/VectorState.h"

#include <QHash>
#include <QString>
#include <gtest/gtest.h>

using namespace kolva::rtl;

namespace {

TEST(VectorState, TheClearEndsWhatAHashTableLeftInUse)
{
    QHash<QString, int> table;
    table.insert(QStringLiteral("NUMBER(14,2)"), 1);
    if (!upperVectorStateInUse())
        GTEST_SKIP() << "this processor cannot tell, or this Qt leaves nothing in use";
    clearUpperVectorState();
    EXPECT_FALSE(upperVectorStateInUse());
}

} // namespace
