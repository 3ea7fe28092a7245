#ifndef SHAREADDRESSES_H
#define SHAREADDRESSES_H

#include <QHostAddress>
#include <QList>
#include <QUrl>

#include "net/sharesettings.h"

// The addresses at which browsers reach the shared document.
class ShareAddresses
{
public:
    // The IPv4 addresses, loopback left out, of this machine's interfaces
    // that are up and running.
    static QList<QHostAddress> MachineAddresses();

    // The page's address at each IPv4 address of `addresses` but loopback,
    // in their order; this computer's own (127.0.0.1) when sharing is for
    // this computer only or no such address is left. The access code, when
    // there is one, goes along as `?code=`, percent-encoded.
    static QList<QUrl> Urls(const ShareSettings &settings, const QList<QHostAddress> &addresses);
};

#endif // SHAREADDRESSES_H
