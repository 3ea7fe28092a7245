#ifndef BRACKETDRAW_H
#define BRACKETDRAW_H

#include <QList>

#include <functional>

// Who meets whom when the whole bracket is built at once, worked out from the
// number of players alone. Entries 0..n-1 are the players in entry order (the
// seeding); the k-th pairing makes entry n + k, its winner.
class BracketDraw
{
public:
    struct Pairing
    {
        int target;
        // The first entry of the match.
        int source;
    };

    // Seeded: each round pairs its entries from the outside in, top seeds
    // taking the byes. With `random`, which returns numbers as rand() does,
    // partners and the upper/lower placement are drawn instead.
    static QList<Pairing> Make(int players, const std::function<int()> &random = {});

    // The players in the order of the rows that show the draw: the rows of
    // each match's first entry, then those of its second.
    static QList<int> Rows(int players, const QList<Pairing> &draw);
};

#endif // BRACKETDRAW_H
