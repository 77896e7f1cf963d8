#pragma once

#include <QHash>
#include <QString>
#include <utility>

// The persons' names and keys of one fill of a list, label or export as they
// are shown: each stored text passes Globals::ToPrivitizedName once, so that
// every row of a person shows the same disguise under the privacy option.
class ShownNames {
  public:
    QString Of(const QString& stored);
    // The form in which names are shown: the privacy option and the initials
    // choice. A list that keeps shown names makes them anew when it changes.
    static std::pair<bool, bool> Form();

  private:
    QHash<QString, QString> m_shown;
};
