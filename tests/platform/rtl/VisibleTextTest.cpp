// A piece of an input as a message shows it: nothing of it acts on the
// terminal or breaks the message's line, and a long one is cut.
#include "platform/rtl/VisibleText.h"

#include <gtest/gtest.h>

using kolva::rtl::visibleText;

TEST(VisibleText, ControlCharactersAndBytesThatAreNotUtf8AreEscaped)
{
    const struct {
        QByteArray bytes;
        qsizetype max;
        const char *shown;
    } cases[] = {
        {"São João", 40, "São João"},
        {"\x1b[2J\x1b]0;x\x07", 40, "\\x1B[2J\\x1B]0;x\\x07"},
        {"a\nb\rc\td\x7f", 40, "a\\nb\\rc\\td\\x7F"},
        // C1 controls (CSI U+009B) written as UTF-8, and a lone 0x9B byte.
        {"\xc2\x9b" "31m \x9b" "31m", 40, "\\x9B31m \\x9B31m"},
        // Bytes that are not UTF-8: a cut sequence, an overlong form, a surrogate.
        {"\xe2\x82 \xc0\xaf \xed\xa0\x80", 40, "\\xE2\\x82 \\xC0\\xAF \\xED\\xA0\\x80"},
        {"\xf0\x9f\x98\x80 ok", 40, "\xf0\x9f\x98\x80 ok"},
        {"abcdef", 3, "abc…"},
        {"abc", 3, "abc"},
        {"çãé\n", 3, "çãé…"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(visibleText(QByteArrayView(c.bytes), c.max), QString::fromUtf8(c.shown));
    }
    // A text already decoded: the same escapes; a character outside the BMP counts once.
    EXPECT_EQ(visibleText(QStringLiteral("--x\x1b[2J\n"), 40), QStringLiteral("--x\\x1B[2J\\n"));
    EXPECT_EQ(visibleText(QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80z"), 2), QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9f\x98\x80…"));
}
