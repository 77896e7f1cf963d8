#include "ancestors/ui/AncestorContainer.h"

// Stand-ins until the tree's derived data is built.
void AncestorContainer::StandardizeSurnames(qint64) {}
void AncestorContainer::SetGroupNames(qint64) {}
void AncestorContainer::UpdateProfileSurnames(qint64, const QStringList&) {}
