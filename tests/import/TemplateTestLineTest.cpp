/*
 * Checks the three steps that lead from a sample line to the field a template column would read:
 * Rewrite unifies a source's separators, Fields splits a line, and FieldOf picks a field by its
 * column text.
 */
#include <gtest/gtest.h>

#include "import/TemplateTestLine.h"
#include "support/QtPrinters.h"

namespace {

using TemplateTestLine::FieldOf;
using TemplateTestLine::Fields;
using TemplateTestLine::Rewrite;

// A line that is nothing but a prefix becomes empty.
TEST(TemplateTestLine, LinkPrefixesGoFirstWhateverTheSource) {
    const QString profile = TemplateTestLine::kProfileLinkPrefix;
    const QString compare = TemplateTestLine::kCompareLinkPrefix;
    EXPECT_EQ(Rewrite(profile + "0123abcd4567ef89", "FTDNA"), "0123abcd4567ef89");
    EXPECT_EQ(Rewrite(compare.toUpper() + "ab12", "FTDNA"), "ab12") << "letter case aside";
    EXPECT_EQ(Rewrite("x," + profile + "p1," + profile + "p2", "FTDNA"), "x,p1," + profile + "p2")
        << "only the first of each";
    EXPECT_EQ(Rewrite(profile, "23andMe"), "");
}

TEST(TemplateTestLine, EachSourceRewritesItsOwnSeparators) {
    struct Case {
        const char* line;
        const char* source;
        const char* rewritten;
    };
    // 23andMe turns only the first " / " and the first " vs ", so later ones stay in the names.
    // GedMatch also drops commas: A123,456 becomes A123456.
    const Case cases[] = {
        {"a\tb\tc", "FTDNA", "a~b~c"},
        {"Ann / Bo / Cy vs Di vs Ed", "23andMe", "Ann~Bo / Cy,Di vs Ed"},
        {"Ann / Bo vs Cy", "23ANDME", "Ann~Bo,Cy"},
        {"A123,456 - Jane - Doe\t1,234", "GedMatch", "A123456~Jane - Doe~1234"},
        {"Ann / Bo - Cy", "MyHeritage", "Ann / Bo - Cy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewrite(c.line, c.source), c.rewritten) << c.line << " / " << c.source;
}

TEST(TemplateTestLine, FieldsAreReadAsOneCsvRecord) {
    // Commas and tildes both separate fields; blanks are kept.
    EXPECT_EQ(Fields("a,\"b, c\",d"), (QStringList{"a", "b, c", "d"}));
    EXPECT_EQ(Fields("a~b, c,\"\""), (QStringList{"a", "b", " c", ""}));
    EXPECT_EQ(Fields(""), QStringList{""});
}

// Columns count from 1 and are cut to whole numbers: 1.9 reads field 1, while 0.5 becomes 0, which
// has no field.
TEST(TemplateTestLine, AColumnTextGivesTheFieldTheImportWouldRead) {
    const QStringList fields{"first", " second ", "third"};
    struct Case {
        const char* column;
        std::optional<QString> field;
    };
    const Case cases[] = {
        {"1", "first"},      {"1.9", "first"},    {"2", " second "},     {"3abc", "third"},
        {"4", std::nullopt}, {"0", std::nullopt}, {"0.5", std::nullopt}, {"-1", std::nullopt},
        {"", std::nullopt},  {"x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldOf(fields, c.column), c.field) << c.column;
}

}  // namespace
