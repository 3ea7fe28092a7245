#ifndef SHARESETTINGS_H
#define SHARESETTINGS_H

#include <QString>
#include <QtGlobal>

// How the organiser shares the open document on the network.
struct ShareSettings
{
    quint16 port = 8080;
    // Every network interface, so phones on the same network reach it;
    // otherwise this computer only (127.0.0.1).
    bool allInterfaces = true;
    // Empty: anyone who can reach the port may watch.
    QString accessCode;

    // This computer only, on a port the system picks: sharing for a moment
    // within the program's own tools and tests.
    static ShareSettings Loopback(const QString &code = {}) { return {0, false, code}; }
};

#endif // SHARESETTINGS_H
