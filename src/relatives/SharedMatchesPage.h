#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "relatives/RelativeICWSave.h"

// What a testing company's shared-matches page, copied in the web browser,
// tells: whose page it is and one ICW row per listed match. The markup is
// never rendered: it is cut at its double quotes and the pieces are
// recognised by how they begin.
struct SharedMatchesPage {
    // The owner's key, from the address in the clipboard's header (a text that
    // begins "Version:"), upper case.
    std::optional<QString> ownerKey;
    // The owner's name, from the page's search box.
    std::optional<QString> ownerName;
    // False when the page's names, keys, totals and flags do not pair up.
    bool fits = false;
    QVector<ICWEntry> matches;
};

// Nothing when the text holds no double quote. domain: the testing company's
// web address without a trailing "/".
std::optional<SharedMatchesPage> ReadSharedMatchesPage(const QString& html, const QString& domain);
