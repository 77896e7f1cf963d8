#include <gtest/gtest.h>

#include "common/Files.h"
#include "support/QtPrinters.h"

namespace {

TEST(FilesTest, ASafeFileNameKeepsNoPathOrReservedCharacter) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"Smith-Jones", "Smith-Jones"}, {"../x", "x"},           {"a:b", "ab"},
        {"..\\..\\etc", "etc"},         {"/tmp/evil", "tmpevil"}, {"a*b?c\"d<e>f|g", "abcdefg"},
        {"  .hidden", "hidden"},        {"tab\there", "tabhere"}, {"Müller-Öberg", "Müller-Öberg"},
        {"...", ""},                    {"", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Globals::SafeFileName(QString::fromUtf8(test.name)), QString::fromUtf8(test.safe))
            << test.name;
}

}  // namespace
