#pragma once

#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTextDocument>

class QMenu;
class QPlainTextEdit;
class QTextEdit;
class SpellChecker;

// The spelling entries for the misspelt word under a point of a text area:
// suggestions, "Add to Dictionary" and "Ignore All", put at the top of the
// area's own menu.
class SpellMenu {
  public:
    // The point is in the area's viewport.
    SpellMenu(QTextEdit* area, QPoint at);
    SpellMenu(QPlainTextEdit* area, QPoint at);

    // Underlines the area's misspelt words; with standardMenu, its right click
    // shows Qt's edit menu with the spelling entries on top.
    static void Attach(QTextEdit* area, bool standardMenu);
    static void Attach(QPlainTextEdit* area, bool standardMenu);

    // Empty when the word is right, spelling is off or nothing can be changed.
    QString Word() const { return m_word; }
    QStringList Suggestions() const { return m_suggestions; }

    // Inserts the entries before the menu's first item.
    void AddTo(QMenu& menu) const;

    // The suggestion takes the word's place with its formatting.
    void Replace(const QString& suggestion) const;
    void AddToDictionary() const;
    void IgnoreAll() const;

  private:
    SpellMenu(QTextDocument* document, int position, bool readOnly);
    bool WordIsStillThere() const;

    QPointer<QTextDocument> m_document;
    SpellChecker* m_checker = nullptr;
    int m_start = 0;
    QString m_word;
    QStringList m_suggestions;
};
