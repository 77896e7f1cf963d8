#pragma once

#include <QAction>

// One template's entry of the Import Data menu: the template's description as
// its caption, its provider as its tag.
class ImportMenuItem : public QAction {
    Q_OBJECT

public:
    ImportMenuItem(const QString& description, const QString& provider, QObject* parent)
        : QAction(description, parent), m_provider(provider) {}

    const QString& Provider() const { return m_provider; }

private:
    QString m_provider;
};
