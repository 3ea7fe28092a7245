#ifndef RECENTDOCUMENTS_H
#define RECENTDOCUMENTS_H

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

// The documents last opened or saved, newest first, kept in the settings
// store, and the submenu that offers them again.
class RecentDocuments : public QObject
{
    Q_OBJECT
public:
    static constexpr int Most = 8;

    // The submenu belongs to `parent`, the window whose menu shows it.
    explicit RecentDocuments(QWidget *parent);

    QMenu *Menu() const { return menu; }
    // Absolute paths, newest first.
    QStringList Paths() const { return paths; }

    // Puts the document first, in place of any entry naming the same file.
    void Add(const QString &path);
    void Remove(const QString &path);
    void Clear();
    void Retranslate();

signals:
    // A document of the list was chosen, and its file is still there.
    void chosen(const QString &path);

private:
    void Choose(const QString &path);
    // What the store holds now: another window may have changed it.
    void Reload();
    void Store();
    void Rebuild();

    QMenu *menu;
    QAction *clearAction;
    QStringList paths;
};

#endif // RECENTDOCUMENTS_H
