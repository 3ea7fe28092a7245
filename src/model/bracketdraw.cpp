/*
 * Make builds a knockout draw round by round from a queue of entry numbers. It takes each round's
 * pairs off the tail and appends the round's winner entries after the entries that had a bye. Rows
 * walks that draw back from its final to list the players in display order.
 */
#include "model/bracketdraw.h"

#include <numeric>

QList<BracketDraw::Pairing> BracketDraw::Make(int players, const std::function<int()> &random)
{
    QList<Pairing> draw;
    draw.reserve(qMax(0, players - 1));
    QList<int> pending(qMax(0, players));
    std::iota(pending.begin(), pending.end(), 0);
    QList<int> winners;

    while (pending.size() >= 2) {
        // One round: b matches; the first c - n positions have a bye.
        const int size = int(pending.size());
        int c = 1;
        while (c < size)
            c *= 2;
        const int h = c / 2;
        const int b = size - h;
        bool firstIsPartner = b == h;

        for (int j = 0; j < b; ++j) {
            const int last = pending.takeLast();
            // Seeded, g is the first of the entries still to play this round, so the highest
            // remaining seed meets the lowest: with pending 0, 1, 2, 5, entry 5 meets 0, then 2
            // meets 1.
            const int g = random ? random() % int(pending.size()) : int(pending.size()) - 2 * (b - j) + 1;
            const int partner = pending.takeAt(g);
            if (random && random() % 2 == 1)
                firstIsPartner = !firstIsPartner;
            draw.append(firstIsPartner ? Pairing{last, partner} : Pairing{partner, last});
            winners.append(players + int(draw.size()) - 1);
            firstIsPartner = !firstIsPartner;
        }
        // The new matches follow the entries that had a bye.
        pending += winners;
        winners.clear();
    }
    return draw;
}

QList<int> BracketDraw::Rows(int players, const QList<Pairing> &draw)
{
    QList<int> rows;
    if (draw.isEmpty()) {
        rows.resize(qMax(0, players));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    rows.reserve(players);
    // Depth first from the final, without recursion: a bracket may be deep.
    QList<int> open{players + int(draw.size()) - 1};
    while (!open.isEmpty()) {
        const int entry = open.takeLast();
        if (entry < players) {
            rows.append(entry);
        } else {
            open.append(draw.at(entry - players).target);
            open.append(draw.at(entry - players).source);
        }
    }
    return rows;
}
