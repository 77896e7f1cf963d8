// The Merge tab's key list: the From relative's keys at the testing
// companies, with the menu that copies and deletes them.

#include "common/Names.h"
#include "import/CsvExport.h"
#include "relatives/RelativeMerge.h"
#include "relatives/ui/KeyList.h"
#include "relatives/ui/MergeContainer.h"
#include "ui/ListBox.h"

namespace {

// These captions are also what MergeKeys_ContextualMenuAction compares the chosen item with, so
// menu and action must share them.
const QString kCopyKey = "Copy Key to Clipboard";
const QString kCopyAllKeys = "Copy All Keys to Clipboard";
const QString kDeleteKey = "Delete Source Key";

}  // namespace

void MergeContainer::LoadMergeKeys(qint64 relativeId) { KeyList::Load(*MergeKeys, relativeId); }

QStringList MergeContainer::MergeKeys_ConstructContextualMenu(const QPoint& at) const {
    // No menu without a selected key, or when the click lies below the last row, where rowAt gives
    // -1.
    if (MergeKeys->ListIndex() < 0 || MergeKeys->rowAt(at.y()) < 0) return {};
    return {kCopyKey, kCopyAllKeys, kDeleteKey};
}

void MergeContainer::MergeKeys_ContextualMenuAction(const QString& item) {
    const int row = MergeKeys->ListIndex();
    if (row < 0) return;
    if (item == kCopyKey) {
        Globals::ToClipboard(KeyList::CopiedKey(*MergeKeys, row));
    } else if (item == kCopyAllKeys) {
        // The copied list is headed by the privatized name, or an empty one while no From relative
        // is loaded.
        const QString name =
            FromRelative ? Globals::ToPrivitizedName(FromRelative->Text("Relative_Name")) : "";
        Globals::ToClipboard(KeyList::CopiedKeys(*MergeKeys, name));
    } else if (item == kDeleteKey) {
        // The rows are read again only when the deletion reports success; otherwise the list stays
        // as it was.
        if (KeyList::DeleteSourceKey(*MergeKeys, row, RelativeMerge::kTitle))
            LoadMergeKeys(MergeFrom);
    }
}
