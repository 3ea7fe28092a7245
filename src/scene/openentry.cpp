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

QString Text(const PlayerNode *entry, int number)
{
    Q_ASSERT(!entry->info);
    if (entry->NotNeeded())
        return NotNeeded();
    return entry->source && entry->sourceLoser ? Loser(number) : Winner(number);
}

} // namespace OpenEntry
