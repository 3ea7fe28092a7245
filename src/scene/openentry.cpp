/*
 * Builds the translated names of bracket entries still without a player: the winner or loser of
 * the feeding match, "Not needed", or a name marked as conditional.
 */
#include "scene/openentry.h"

#include <QCoreApplication>

#include "model/node.h"

namespace OpenEntry {

QString Winner(int number)
{
    return QCoreApplication::translate("OpenEntry", "#%1 Winner").arg(number);
}

QString Loser(int number)
{
    return QCoreApplication::translate("OpenEntry", "#%1 Loser").arg(number);
}

QString NotNeeded()
{
    return QCoreApplication::translate("OpenEntry", "Not needed");
}

QString IfNeeded(const QString &name)
{
    return QCoreApplication::translate("OpenEntry", "%1 (if needed)").arg(name);
}

QString Text(const PlayerNode *entry, int number)
{
    Q_ASSERT(!entry->info);
    if (entry->NotNeeded())
        return NotNeeded();
    // The loser's name only when there is a source flagged as loser; otherwise, with number 7, the
    // untranslated text is "#7 Winner".
    const QString name = entry->source && entry->sourceLoser ? Loser(number) : Winner(number);
    return entry->ifNeeded ? IfNeeded(name) : name;
}

} // namespace OpenEntry
