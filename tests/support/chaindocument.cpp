/*
 * Writes a bracket test document as XML: rounds + 1 players, then a chain of rounds in which each
 * round's first side is the round before it.
 */
#include "chaindocument.h"

#include <QFile>
#include <QTextStream>

bool WriteChainDocument(const QString &path, int rounds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\"?>\n<match name=\"\">\n<players>\n";
    for (int i = 0; i <= rounds; ++i)
        out << "<player id=\"" << i << "\" name=\"P" << i << "\" memo=\"\" logofile=\"\"/>\n";
    out << "</players>\n<rounds>\n";
    for (int k = 0; k < rounds; ++k) {
        const int winner = k == rounds - 1 ? 1 : k < rounds / 2 ? 0 : -1;
        // Round ids start at rounds + 1, past the last player id, so player1 can name the previous
        // round: rounds = 4 gives rounds 5 to 8, and round 6 takes 5.
        out << "<round id=\"" << rounds + 1 + k << "\" player1=\"" << (k == 0 ? 0 : rounds + k)
            << "\" player2=\"" << k + 1 << "\" winner=\"" << winner << "\"/>\n";
    }
    out << "</rounds>\n</match>\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.flush();
}
