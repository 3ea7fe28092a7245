#include "net/shareaddresses.h"

#include <QNetworkInterface>

namespace {

bool Reachable(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback();
}

QUrl PageUrl(const QHostAddress &host, const ShareSettings &settings)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.toString());
    url.setPort(settings.port);
    // The path "/" with the code as its query: the form of address that the page's script reads
    // back with URLSearchParams.
    url.setPath(QStringLiteral("/"));
    // Every character but the unreserved ones encoded, so that a code with
    // '&', '#', '+' or spaces comes back to the server as typed.
    if (!settings.accessCode.isEmpty())
        url.setQuery(QLatin1String("code=") + QString::fromLatin1(QUrl::toPercentEncoding(settings.accessCode)),
                     QUrl::StrictMode);
    return url;
}

} // namespace

QList<QHostAddress> ShareAddresses::MachineAddresses()
{
    QList<QHostAddress> addresses;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = networkInterface.flags();
        // An interface must be both up and running; one that is up but not running gives no
        // address.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (Reachable(entry.ip()))
                addresses.append(entry.ip());
        }
    }
    return addresses;
}

QList<QUrl> ShareAddresses::Urls(const ShareSettings &settings, const QList<QHostAddress> &addresses)
{
    Q_ASSERT(settings.port > 0);
    QList<QUrl> urls;
    if (settings.allInterfaces) {
        for (const QHostAddress &address : addresses) {
            // An address held by two interfaces is one place to go.
            const QUrl url = PageUrl(address, settings);
            // Reachable is checked again here, since the list passed in need not come from
            // MachineAddresses.
            if (Reachable(address) && !urls.contains(url))
                urls.append(url);
        }
    }
    if (urls.isEmpty())
        urls.append(PageUrl(QHostAddress(QHostAddress::LocalHost), settings));
    return urls;
}
