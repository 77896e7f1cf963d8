/*
 * Brings the raw lines of a segment import into "~"-separated fields where the source writes them
 * differently. RewriteLines picks the rule by data source and passes it to RewriteEach, which
 * builds a new list and then puts it in place of the old one. The 23andMe rule looks at one line
 * at a time; the GedMatch rule carries the kits read so far from line to line, so it depends on
 * file order.
 */
#include "import/ProviderRewriting.h"

#include <utility>

#include "common/TextHelpers.h"
#include "import/TemplateTestLine.h"

namespace ProviderRewriting {

namespace {

bool Is(const QString& text, const char* name) {
    return text.compare(name, Qt::CaseInsensitive) == 0;
}

QString Rewrite23andMeLine(const QString& line) {
    QString text = Globals::ReplaceFirst(line, " / ", "~");
    text = Globals::ReplaceFirst(text, " vs ", "~");
    text = Globals::RemoveFirst(text, TemplateTestLine::kProfileLinkPrefix);
    return Globals::RemoveFirst(text, TemplateTestLine::kCompareLinkPrefix);
}

// The kits that the "Comparing Kit" lines seen so far name, with their names.
struct ComparedKits {
    QStringList kits;
    QStringList names;

    // "Comparing Kit A1 (*First Tester) and B2 (Second Tester)"; a part
    // without "(" is all kit id.
    void Read(const QString& line) {
        const QString text = Globals::RemoveFirst(line, "Comparing Kit");
        for (const QString& part : text.split(" and ", Qt::KeepEmptyParts, Qt::CaseInsensitive)) {
            // Without a "(" indexOf gives -1, and left(-1) returns the whole part. From "A1
            // (*First Tester)" the kit is "A1", and once the kit and the marks are taken out the
            // name is "First Tester".
            const QString kit = part.left(part.indexOf('(')).trimmed();
            QString name = Globals::RemoveFirst(part, kit);
            for (const char* mark : {"(", "*", ")"}) name = Globals::RemoveFirst(name, mark);
            kits.append(kit);
            names.append(name.trimmed());
        }
    }

    QString Prefix() const {
        // Read adds to the lists and nothing clears them, so once a third kit is read the prefix
        // stays empty for the remaining lines.
        if (kits.size() != 2 || names.size() != 2) return {};
        return kits[0] + "~" + names[0] + "~" + kits[1] + "~" + names[1] + "~";
    }
};

// The lines, each as rewrite(line) gives it.
template <typename Rewrite>
void RewriteEach(Utf8Lines& lines, Rewrite&& rewrite) {
    Utf8Lines rewritten;
    for (const QString& line : lines) rewritten.Append(rewrite(line));
    lines = std::move(rewritten);
}

}  // namespace

void RewriteLines(Utf8Lines& lines, const QString& dataSource, const QString& provider) {
    if (Is(dataSource, "23andMe")) {
        if (!Is(provider, "23andMe") && !Is(provider, "DNAGedcom")) return;
        RewriteEach(lines, Rewrite23andMeLine);
    } else if (Is(dataSource, "GedMatch")) {
        ComparedKits compared;
        RewriteEach(lines, [&compared](const QString& line) {
            // Read runs before Prefix, so the line that names the second kit already gets the
            // prefix itself.
            if (Globals::StartsWith(line, "Comparing Kit")) compared.Read(line);
            return compared.Prefix() + line;
        });
    }
}

}  // namespace ProviderRewriting
