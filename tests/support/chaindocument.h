#ifndef CHAINDOCUMENT_H
#define CHAINDOCUMENT_H

#include <QString>

// Writes a document of `rounds` rounds in which each round joins the
// previous round's result with the next player: the deepest bracket there
// is. P0 wins the first half of the rounds; the second half is open except
// for its final, won by the last player, so ranking walks half the chain.
// False when the file cannot be written.
bool WriteChainDocument(const QString &path, int rounds);

#endif // CHAINDOCUMENT_H
