/*
 * Keeps the recent-documents menu in step with a list stored in the settings under one key. Each
 * change reloads the stored list, edits and tidies it, stores it back and rebuilds the menu.
 * Choosing an entry emits chosen for a file that still exists; a missing one is reported and
 * removed.
 */
#include "files/recentdocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "files/prompt.h"
#include "model/settingsstore.h"

namespace {

const QString RecentDocumentsKey = QStringLiteral("recent_documents");

// Two spellings of one file, or a link to it, are one document.
QString SameFileKey(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // A missing file has no canonical path, so its cleaned absolute path stands in for it.
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

// Newest first, each file once, at most `most`; the store may have been
// edited by hand.
QStringList Tidied(const QStringList &candidates, int most)
{
    QStringList tidied;
    QStringList keys;
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const QString key = SameFileKey(candidate);
        // The first spelling met wins, so the newest entry of a file is the one kept.
        if (keys.contains(key))
            continue;
        keys << key;
        tidied << QFileInfo(candidate).absoluteFilePath();
        // For example, with most 2, ["b", "a", "b", "c"] gives ["b", "a"].
        if (tidied.size() == most)
            break;
    }
    return tidied;
}

} // namespace

RecentDocuments::RecentDocuments(QWidget *parent) : QObject(parent), menu(new QMenu(parent))
{
    // The entries show names only; the tooltip tells two of one name apart.
    menu->setToolTipsVisible(true);
    // Parented to this object rather than the menu, so menu->clear() in Rebuild leaves it alive to
    // be added again.
    clearAction = new QAction(this);
    connect(clearAction, &QAction::triggered, this, &RecentDocuments::Clear);
    Retranslate();
    Reload();
    Rebuild();
}

void RecentDocuments::Add(const QString &path)
{
    // Reloads first so that entries stored since the last read are kept.
    Reload();
    // The new path goes first; an older entry for the same file is dropped as a duplicate.
    paths = Tidied(QStringList(path) + paths, Most);
    Store();
    Rebuild();
}

void RecentDocuments::Remove(const QString &path)
{
    Reload();
    const QString key = SameFileKey(path);
    // Removes every entry naming the same file, whatever its spelling.
    paths.removeIf([&key](const QString &entry) { return SameFileKey(entry) == key; });
    Store();
    Rebuild();
}

void RecentDocuments::Clear()
{
    paths.clear();
    Store();
    Rebuild();
}

void RecentDocuments::Retranslate()
{
    menu->setTitle(tr("&Recent Documents"));
    clearAction->setText(tr("&Clear List"));
}

void RecentDocuments::Choose(const QString &path)
{
    if (QFileInfo::exists(path)) {
        emit chosen(path);
        return;
    }
    Prompt::Critical(menu->parentWidget(),
                     tr("The document %1 no longer exists. It is taken off the list of recent documents.")
                         .arg(QDir::toNativeSeparators(path)));
    Remove(path);
}

void RecentDocuments::Reload()
{
    paths = Tidied(SettingsStore().value(RecentDocumentsKey).toStringList(), Most);
}

void RecentDocuments::Store()
{
    QSettings settings = SettingsStore();
    // An empty list removes the key instead of storing an empty value.
    if (paths.isEmpty())
        settings.remove(RecentDocumentsKey);
    else
        settings.setValue(RecentDocumentsKey, paths);
}

void RecentDocuments::Rebuild()
{
    menu->clear();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        QString name = QFileInfo(path).fileName();
        // Doubling & keeps it literal, so that only the number's "&1" becomes the entry's
        // shortcut.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(entry->toolTip());
        // Once the menu has let go of the entry: choosing a missing file
        // rebuilds the menu, which deletes it.
        connect(entry, &QAction::triggered, this, [this, path] { Choose(path); }, Qt::QueuedConnection);
    }
    menu->addSeparator();
    menu->addAction(clearAction);
    // With no documents, only the Clear entry would remain, so the whole menu is disabled.
    menu->setEnabled(!paths.isEmpty());
}
