#ifndef SHARESNAPSHOT_H
#define SHARESNAPSHOT_H

#include <QByteArray>
#include <QtGlobal>

#include <memory>

struct ShareContent;

// One version of what the server serves, made once per change from the
// content read on the window's thread, in a thread of its own, and never
// changed afterwards: every request and every open page shares its bytes
// (compressed ones included), and the server thread only reads them.
struct ShareSnapshot
{
    // Chosen at random each time sharing starts: a version number means
    // something only together with it, so a client that sees another
    // instance starts afresh instead of comparing numbers.
    QByteArray instance;
    // Grows with every change shown, from 1 at the start of an instance.
    quint64 version = 0;
    // The page at "/", and its gzip form.
    QByteArray page;
    QByteArray pageGzip;
    // "/api/tournament.json", and its gzip form.
    QByteArray json;
    QByteArray jsonGzip;
    // The JSON's entity tag, quoted as the ETag header carries it: the
    // instance and the version.
    QByteArray etag;
    // The page that "/" answers with 403 when the access code is missing or
    // wrong: it says that a code is needed and asks for it.
    QByteArray refusal;
    // On the live channel: `hello` names the instance and the version (a
    // page that shows another fetches the JSON); `delta` brings a page that
    // shows the version before this one to this one, and is empty for the
    // first version of an instance.
    QByteArray hello;
    QByteArray delta;

    // `previous` is the content of the version before, or null for the first
    // of an instance.
    static std::shared_ptr<const ShareSnapshot> Make(const ShareContent &content, const QByteArray &instance,
                                                     quint64 version, const ShareContent *previous);
};

#endif // SHARESNAPSHOT_H
