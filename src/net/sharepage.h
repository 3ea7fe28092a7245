#ifndef SHAREPAGE_H
#define SHAREPAGE_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The one self-contained page that the server shows at "/" (its style and
// script inline, nothing loaded from anywhere), and the message that brings
// an open page to a new version through the live channel.
//
// The page opens a WebSocket to LivePath, passing on the access code its own
// address carries, and replaces the drawing and the tables in place with
// each message of a newer version, keeping where the reader has scrolled to;
// a lost channel is opened again every few seconds.
namespace SharePage {

inline constexpr char LivePath[] = "/live";

// The page of the document named `title`, in `words`.
QByteArray Html(const QString &title, const QJsonObject &words);
// The page's own words in the language of the moment, by their keys.
QJsonObject Words();
// The page's Content-Security-Policy: its own script (by its hash) is the
// only one that runs, and it talks only to its own server.
QByteArray SecurityPolicy();

} // namespace SharePage

#endif // SHAREPAGE_H
