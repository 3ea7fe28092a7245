#ifndef SHAREPAGE_H
#define SHAREPAGE_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The page that the server shows at "/", and the one it shows there instead
// when the access code is missing or wrong.
//
// The page is a shell: its header, navigation and sections in the language
// of the moment, its style and its one script inline, nothing loaded from
// anywhere else and nothing of the document in it. The script fetches
// JsonPath and opens the live channel at LivePath (passing on the access code
// its own address carries), draws the bracket and the tables from the JSON,
// and follows every version the channel announces: a delta on top of the
// version shown is applied in place, anything else fetches the JSON again.
// A lost channel is opened again every few seconds.
namespace SharePage {

inline constexpr char JsonPath[] = "/api/tournament.json";
inline constexpr char LivePath[] = "/live";

// Every text the page and the refusal show, in the language of the moment,
// by name; the JSON carries them, so that an open page follows a switch of
// language. Call it on the window's thread.
QJsonObject Words();

// The shell; `title` is the document's (empty for an untitled one), `words`
// are Words().
QByteArray Html(const QString &title, const QJsonObject &words);
// Its Content-Security-Policy: its own style and script (by their hashes)
// are the only ones, and it talks only to its own server.
QByteArray SecurityPolicy();

// The page that says an access code is needed and asks for it: a form that
// opens "/" with the code typed as `?code=`. Nothing of the document is in
// it, not even its title.
QByteArray Refusal(const QJsonObject &words);
// Its Content-Security-Policy: no script at all, its own style, and its form
// may go only to its own server.
QByteArray RefusalSecurityPolicy();

} // namespace SharePage

#endif // SHAREPAGE_H
