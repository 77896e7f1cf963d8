#pragma once

#include <QHash>
#include <QString>

// The persons' names and keys of one fill of a list, label or export as they
// are shown: each stored text passes Globals::ToPrivitizedName once, so that
// every row of a person shows the same disguise under the privacy option.
class ShownNames {
  public:
    QString Of(const QString& stored);

  private:
    QHash<QString, QString> m_shown;
};
