#ifndef OPENENTRY_H
#define OPENENTRY_H

#include <QString>

class PlayerNode;

// How an entry still waiting for its player is named wherever the bracket
// is shown (drawing, tables, exports, dialogs): after the match that feeds it.
namespace OpenEntry {

QString Winner(int number);
QString Loser(int number);
QString NotNeeded();
// An open entry's name, marked as of a match played only if needed.
QString IfNeeded(const QString &name);
// The name of an entry without a player, `number` being the number of the
// match it waits for (PlayerNode::Feeder).
QString Text(const PlayerNode *entry, int number);

} // namespace OpenEntry

#endif // OPENENTRY_H
