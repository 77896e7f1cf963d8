/*
 * Prepares a sample line and picks fields from it. Rewrite comes first, since it sets the
 * separators that Fields then cuts at; FieldOf looks up a column in the result.
 */
#include "import/TemplateTestLine.h"

#include "app/App.h"
#include "common/TextHelpers.h"
#include "import/ColumnMap.h"

namespace TemplateTestLine {

const QString kProfileLinkPrefix = "https://you.23andme.com/user/?profile=";
const QString kCompareLinkPrefix = "https://www.23andme.com/tools/compare/match/?remote_id=";
const QString kProfilePagePrefix = "https://you.23andme.com/profile/";

QString Rewrite(const QString& line, const QString& sourceName) {
    QString text = Globals::RemoveFirst(line, kProfileLinkPrefix);
    text = Globals::RemoveFirst(text, kCompareLinkPrefix);
    text.replace(App::Tab(), "~");
    if (sourceName.compare("23andMe", Qt::CaseInsensitive) == 0) {
        // "Ann / Bob vs Cy" becomes "Ann~Bob,Cy".
        text = Globals::ReplaceFirst(text, " / ", "~");
        text = Globals::ReplaceFirst(text, " vs ", ",");
    } else if (sourceName.compare("GedMatch", Qt::CaseInsensitive) == 0) {
        // Commas go before the line is read as CSV, where "1,234" would fall into two fields.
        text.remove(',');
        text = Globals::ReplaceFirst(text, " - ", "~");
    }
    return text;
}

QStringList Fields(const QString& preparedLine) {
    return App::ConvertToTabDelimitedLine(preparedLine).split('~');
}

std::optional<QString> FieldOf(const QStringList& fields, const QString& columnText) {
    if (!ColumnMap::NamesColumn(columnText)) return std::nullopt;
    // Columns count from 1 and fields from 0: column 3 is fields.at(2), and a line of two fields
    // gives nullopt.
    const qint64 index = ColumnMap::ColumnNumber(columnText) - 1;
    if (index >= fields.size()) return std::nullopt;
    return fields.at(index);
}

}  // namespace TemplateTestLine
