#ifndef SHARESNAPSHOT_H
#define SHARESNAPSHOT_H

#include <QByteArray>
#include <QtGlobal>

#include <memory>

struct ShareContent;

// One version of what the server serves, made once per change from the
// content read on the window's thread, in a thread of its own (making the
// drawing safe and writing the page take longer than reading it), and never
// changed afterwards: every request and every open page shares its bytes,
// and the server thread only reads them.
struct ShareSnapshot
{
    // Grows with every change shown.
    quint64 version = 0;
    // The page at "/".
    QByteArray page;
    // "/api/tournament.json".
    QByteArray json;
    // What every open page receives on its live channel for this version.
    QByteArray live;

    static std::shared_ptr<const ShareSnapshot> Make(const ShareContent &content, quint64 version);
};

#endif // SHARESNAPSHOT_H
