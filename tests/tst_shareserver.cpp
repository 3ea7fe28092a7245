/*
 * Tests the program's HTTP and WebSocket sharing server end to end over real loopback sockets. The
 * tests cover routing, answer headers, access codes, Host checks, connection limits, memory bounds
 * and live version pushes. The helpers in the anonymous namespace write raw request bytes on a
 * QTcpSocket of their own and cut the byte stream back into answers (Read, then Converse, then
 * Exchange), so a test sees exactly what the server sent, even a cut-off or overlong answer. Most
 * tests build a MainWindow with a bracket and start a ShareSession that serves window.Output().
 * Others drive a ShareServerThread directly with Snapshot values to choose versions and page
 * sizes. Client(n) and LivePage let one machine pose as many browsers from separate 127.x
 * addresses, which the per-address limits depend on.
 */
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUndoStack>
#include <QWebSocket>

#include <memory>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "files/fileopenutility.h"
#include "bracketfixture.h"
#include "livepage.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "net/guardedtcpserver.h"
#include "net/sharesession.h"
#include "shareserverthread.h"
#include "testsupport.h"

namespace {

// One answer as Read cut it out of the stream: the status from the status line, the head without
// its closing blank line, and a body exactly as long as its Content-Length said.
struct Reply
{
    // 0: the connection closed without an answer.
    int status = 0;
    // The status line and header lines, still separated by CRLF. Header splits on '\n' and trims,
    // so each trailing '\r' drops out.
    QByteArray head;
    QByteArray body;

    // A header's value; null when the answer has none.
    QByteArray Header(const QByteArray &name) const
    {
        // The status line "HTTP/1.1 200 OK" has no colon, so it never matches. A header that
        // appears twice returns its first value.
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // colon > 0 skips a line that starts with ':'. Names are compared without case, so
            // Header("etag") finds "ETag: ...".
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        // A default QByteArray is null. It compares equal to an empty QByteArray, which
        // closesAfterTheAnswer relies on when the Connection header is absent.
        return {};
    }
};

// Every whole answer one connection gave, in order, plus whether it ended and which bytes were
// left over.
struct Conversation
{
    QList<Reply> replies;
    // The server closed the connection.
    bool closed = false;
    // What followed the last whole answer.
    QByteArray rest;
};

// Reads answers (without their bodies after HEAD) until `count` have come,
// and then, with `untilClosed`, until the server closes; or until more
// come than that, or the server closes, or 15 s have passed.
Conversation Read(QTcpSocket &socket, int count, bool head = false, bool untilClosed = false)
{
    // Bytes received but not yet cut into answers; an incomplete answer stays here across passes
    // of the outer loop.
    Conversation conversation;
    QByteArray data;
    // The 15 s budget covers the whole conversation, not each wait, so a server that trickles
    // bytes can't keep the loop alive forever.
    const QDeadlineTimer deadline(15000);
    for (;;) {
        // Appends whatever has arrived; the inner loop then removes as many whole answers as the
        // buffer holds.
        data += socket.readAll();
        for (;;) {
            // The blank line that ends a head. Without it, the head is still incomplete and
            // nothing is parsed on this pass.
            const qsizetype end = data.indexOf("\r\n\r\n");
            if (end < 0)
                break;
            Reply reply;
            reply.head = data.left(end);
            // The three digits after "HTTP/1.1 " (9 bytes) are the code, e.g. "200" from "HTTP/1.1
            // 200 OK". Bytes that aren't digits give 0.
            reply.status = data.mid(9, 3).toInt();
            // After HEAD the server still names the length of the body it would send, but sends
            // none, so the length is taken as 0. A missing header also gives 0, which lets a 304
            // or 204 without Content-Length parse.
            const qint64 length = head ? 0 : reply.Header("content-length").toLongLong();
            // The body hasn't fully arrived yet. The head stays in data and is parsed again once
            // more bytes come.
            if (data.size() < end + 4 + length)
                break;
            reply.body = data.mid(end + 4, length);
            // Only this answer is removed, so the bytes of a following answer stay in front for
            // the next inner pass.
            data.remove(0, end + 4 + length);
            conversation.replies.append(reply);
        }
        const qsizetype answers = conversation.replies.size();
        // More answers than expected stop the read at once, so the caller can see the excess. With
        // untilClosed, reaching count is not enough and the loop goes on until the server closes
        // the connection or the deadline passes.
        if (answers > count || (answers == count && !untilClosed) || conversation.closed || deadline.hasExpired())
            break;
        // waitForReadyRead also returns false after a quiet 200 ms. Only a socket that is no
        // longer connected counts as closed; a quiet live connection just loops again until the
        // deadline.
        if (!socket.waitForReadyRead(200) && socket.state() != QAbstractSocket::ConnectedState)
            conversation.closed = true;
    }
    // Holds a partial answer, or bytes beyond the last whole one. Exchange uses both cases.
    conversation.rest = data;
    return conversation;
}

// Sends the raw bytes on a connection of its own, from that address, and
// reads the answers.
Conversation Converse(quint16 port, const QByteArray &request, int count, bool head = false, bool untilClosed = false,
                      const QHostAddress &from = QHostAddress::LocalHost)
{
    // Each call has its own socket, so a test's requests never share a connection unless they are
    // sent in one request.
    QTcpSocket socket;
    // Binding first sets the source address the server sees. Client(n) addresses let one test
    // count as several machines.
    socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A failed connect gives an empty Conversation: no replies, and closed stays false.
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    return Read(socket, count, head, untilClosed);
}

// One request, one answer; -1 when more follows than its length said.
Reply Exchange(quint16 port, const QByteArray &request, bool head = false,
               const QHostAddress &from = QHostAddress::LocalHost)
{
    // A count of 1 stops Read after the first whole answer, unless more already arrived in the
    // same read, which shows up in rest or as a second reply.
    const Conversation conversation = Converse(port, request, 1, head, false, from);
    Reply reply = conversation.replies.value(0);
    // No whole answer came, but the bytes start with a status line. This happens when the head
    // never ended or the body fell short, for example when the server stops before the promised
    // length. The code is still taken from those bytes.
    if (conversation.replies.isEmpty() && conversation.rest.startsWith("HTTP/1.1 "))
        reply.status = conversation.rest.mid(9, 3).toInt();
    // Bytes after the first whole answer mean the server sent more than its length said, or
    // answered twice. -1 matches no expected status, and it also fails the not-2xx check.
    if (!conversation.replies.isEmpty() && !conversation.rest.isEmpty())
        reply.status = -1;
    return reply;
}

QByteArray RequestOf(const QByteArray &method, const QByteArray &target, const QByteArray &fields = {})
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           + (method == "POST" || method == "PUT" ? "Content-Length: 0\r\n" : "") + fields + "\r\n";
}

QJsonObject Json(quint16 port, const QByteArray &query = {})
{
    // query is appended raw, e.g. "?code=k". Any failed exchange leaves the body empty, and
    // fromJson then yields a null document, whose object() is empty.
    return QJsonDocument::fromJson(Exchange(port, RequestOf("GET", "/api/tournament.json" + query)).body).object();
}

// Another client on this machine: Linux takes all of 127.0.0.0/8 as its own.
QHostAddress Client(int number)
{
    return QHostAddress(QHostAddress(QStringLiteral("127.0.0.2")).toIPv4Address() + quint32(number));
}

// The memory the test program holds.
qint64 Resident()
{
    // statm lists sizes in pages. Its second field is the resident set, so multiplying by the page
    // size gives bytes.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // A missing or unreadable field gives 0 through value() and toLongLong().
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The upgrade fields of a WebSocket opening request, without a request line, Host or final blank
// line, so a test can paste them after any request line and close the head itself.
const QByteArray Handshake = "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
class TestShareServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, before every test.
        TestSupport::IsolateProgram();
        // The test's own clients need files as well as the server's
        // connections.
        rlimit files{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &files), 0);
        // Raising the soft limit to the hard one needs no privilege. Tests such as
        // thousandPagesStayConnected hold a socket per page on both the client side and the server
        // side.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // change selects a branch of the switch in changesAreReportedOnce. reports is how many
    // shownChanged signals that one change must cause.
    void changesAreReportedOnce_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("reports");
        QTest::newRow("winner") << 0 << 1;
        QTest::newRow("undo") << 1 << 1;
        QTest::newRow("redo") << 2 << 1;
        QTest::newRow("format") << 3 << 1;
        // Closing the old document is a change of its own, before the new
        // one starts or is read.
        QTest::newRow("new document") << 4 << 2;
        QTest::newRow("language") << 5 << 1;
        QTest::newRow("add player") << 6 << 1;
        QTest::newRow("round numbers") << 7 << 1;
        // Opening a file also closes the document that was open, so it is reported twice, like a
        // new document.
        QTest::newRow("open document") << 8 << 2;
    }

    void changesAreReportedOnce()
    {
        QFETCH(int, change);
        QFETCH(int, reports);
        MainWindow window;
        Controller &controller = *window.controller;
        // A four-player bracket. Setting a winner and undoing it leaves a step that the redo row
        // can take again.
        BracketFixture::NamedBracket(controller, 4);
        controller.SetWinner(controller.matches.first(), 1);
        window.undoStack->undo();
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("four.lmr"));
        // The saved file is what the open-document row loads back; its four players are checked
        // after opening.
        QVERIFY(controller.SaveDocument(saved));
        window.undoStack->setClean();
        // The spy starts only after all setup, so only the change under test is counted.
        QSignalSpy shown(&controller, &Controller::shownChanged);
        switch (change) {
        case 0:
            controller.SetWinner(controller.matches.first(), 1);
            break;
        case 1:
            window.undoStack->undo();
            break;
        case 2:
            window.undoStack->redo();
            break;
        case 3:
            controller.SetFormat(TournamentFormat::DoubleElimination);
            break;
        case 4:
            window.DoNewFile();
            QVERIFY(controller.players.isEmpty());
            break;
        case 5:
            window.DoSwitchLanguage(window.chineseAction);
            window.DoSwitchLanguage(window.englishAction);
            // The two switches must report two changes in all. Dropping the first report leaves
            // one for the switch back, so the row's expected count of 1 also checks that each
            // switch reported exactly once.
            shown.removeFirst();
            break;
        case 6:
            BracketFixture::AddPlayer(controller, QStringLiteral("Late"));
            break;
        case 7:
            controller.SetShowRoundNumber(!controller.showRoundNumber);
            break;
        case 8:
            QVERIFY(window.fileOpenUtility->OpenFile(saved));
            QCOMPARE(controller.players.size(), 4);
            break;
        }
        // A second report for the same change, or none, fails here.
        QCOMPARE(shown.count(), reports);
    }

    void routes_data()
    {
        // An empty access code means the session asks for none. With a code, the target must carry
        // ?code= for the page and the JSON.
        QTest::addColumn<QString>("accessCode");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("body");

        QTest::newRow("page") << "" << QByteArray("GET") << QByteArray("/") << 200 << true;
        QTest::newRow("page head") << "" << QByteArray("HEAD") << QByteArray("/") << 200 << false;
        QTest::newRow("json") << "" << QByteArray("GET") << QByteArray("/api/tournament.json") << 200 << true;
        QTest::newRow("json head") << "" << QByteArray("HEAD") << QByteArray("/api/tournament.json") << 200 << false;
        QTest::newRow("json with a query") << "" << QByteArray("GET") << QByteArray("/api/tournament.json?x=1") << 200
                                           << true;
        QTest::newRow("other file") << "" << QByteArray("GET") << QByteArray("/index.html") << 404 << false;
        QTest::newRow("api folder") << "" << QByteArray("GET") << QByteArray("/api/") << 404 << false;
        // Even if the server resolved a path from disk, a dot segment must never lead out: the
        // answer is 404, not a file.
        QTest::newRow("traversal") << "" << QByteArray("GET") << QByteArray("/../etc/passwd") << 404 << false;
        QTest::newRow("encoded traversal") << "" << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404
                                           << false;
        // Dot segments aren't resolved into a served path, so a target that would normalise to the
        // JSON is still unknown.
        QTest::newRow("traversal to the json")
            << "" << QByteArray("GET") << QByteArray("/api/x/../tournament.json") << 404 << false;
        // Known paths answer 405 to other methods, while an unknown path answers 404 whatever the
        // method.
        QTest::newRow("post page") << "" << QByteArray("POST") << QByteArray("/") << 405 << false;
        QTest::newRow("put json") << "" << QByteArray("PUT") << QByteArray("/api/tournament.json") << 405 << false;
        QTest::newRow("delete page") << "" << QByteArray("DELETE") << QByteArray("/") << 405 << false;
        QTest::newRow("post elsewhere") << "" << QByteArray("POST") << QByteArray("/upload") << 404 << false;
        // /live serves only WebSocket upgrades; a plain GET to it is a bad request.
        QTest::newRow("live without upgrade") << "" << QByteArray("GET") << QByteArray("/live") << 400 << false;
        // Overlays on other sites ask before they read the JSON.
        QTest::newRow("json preflight") << "" << QByteArray("OPTIONS") << QByteArray("/api/tournament.json") << 204
                                        << false;
        // Only the JSON answers a preflight. The page refuses OPTIONS like any other method it
        // doesn't take.
        QTest::newRow("page options") << "" << QByteArray("OPTIONS") << QByteArray("/") << 405 << false;
        // The page without the code asks for it.
        QTest::newRow("page, no code") << "s3cret" << QByteArray("GET") << QByteArray("/") << 403 << true;
        QTest::newRow("page head, no code") << "s3cret" << QByteArray("HEAD") << QByteArray("/") << 403 << false;
        // A prefix of the code is refused, so the comparison checks the whole value.
        QTest::newRow("page, wrong code") << "s3cret" << QByteArray("GET") << QByteArray("/?code=s3cre") << 403 << true;
        QTest::newRow("page, code") << "s3cret" << QByteArray("GET") << QByteArray("/?code=s3cret") << 200 << true;
        QTest::newRow("json, no code") << "s3cret" << QByteArray("GET") << QByteArray("/api/tournament.json") << 403
                                       << false;
        QTest::newRow("json, code") << "s3cret" << QByteArray("GET") << QByteArray("/api/tournament.json?code=s3cret")
                                    << 200 << true;
        // Phones start what is typed with a capital letter.
        QTest::newRow("code in another case") << "s3cret" << QByteArray("GET") << QByteArray("/?code=S3CRET") << 200
                                              << true;
        // The query value is percent-decoded before it is compared: %20 is a space and %26 is '&'.
        QTest::newRow("encoded code") << "a b&c" << QByteArray("GET") << QByteArray("/?code=a%20b%26c") << 200
                                      << true;
        // %25 decodes to '%' and %2B to '+'. A literal '+' has to come encoded, because a bare '+'
        // reads as a space.
        QTest::newRow("code with escapes") << "50%+1" << QByteArray("GET") << QByteArray("/?code=50%25%2B1") << 200
                                           << true;
        // The refusal page's form sends a space as '+'.
        QTest::newRow("code from the form") << "my code" << QByteArray("GET") << QByteArray("/?code=My+Code") << 200
                                            << true;
        // A right code doesn't make an unknown path exist.
        QTest::newRow("other file, code") << "s3cret" << QByteArray("GET") << QByteArray("/x?code=s3cret") << 404
                                          << false;
    }

    void routes()
    {
        QFETCH(QString, accessCode);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(bool, body);
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        // The session calls the lambda whenever it needs the current output, and the lambda reads
        // from window. Declared after window, the session is destroyed first.
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(accessCode), &error), qPrintable(error));

        // HEAD answers are parsed without bodies, so a HEAD row expects an empty body.
        const Reply reply = Exchange(session.Port(), RequestOf(method, target), method == "HEAD");
        QCOMPARE(reply.status, status);
        QCOMPARE(!reply.body.isEmpty(), body);
        if (status == 200) {
            // The content type follows the path: the JSON under /api, HTML for the page.
            QVERIFY(reply.head.contains(target.startsWith("/api") ? "application/json" : "text/html"));
            // A 200 must announce a real length, and for HEAD that is the length a GET would get.
            QVERIFY(!reply.head.contains("Content-Length: 0"));
        }
        // A refused page is an HTML page with a form for the code, while the refused JSON carries
        // no body.
        if (status == 403 && !target.startsWith("/api"))
            QVERIFY(reply.head.contains("text/html"));
        // The 405 answer names the methods the path does take.
        if (status == 405)
            QVERIFY(reply.head.contains("Allow: GET, HEAD"));
    }

    // Each row lists fields that must appear in the answer's head and field names that must not.
    void answerHeaders_data()
    {
        // PORT and ETAG stand for the server's port and the JSON's entity tag.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArrayList>("present");
        QTest::addColumn<QByteArrayList>("absent");

        const QByteArray page = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        const QByteArray json = "GET /api/tournament.json HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        // Any origin gets the wildcard. Without Accept-Encoding, the JSON goes out uncompressed
        // but still says Vary, since other requests may get gzip.
        QTest::newRow("json for any site")
            << json + "Origin: http://overlay.example\r\n\r\n" << 200
            << QByteArrayList{"Access-Control-Allow-Origin: *", "Cache-Control: no-cache", "ETag: ETAG",
                              "Vary: Accept-Encoding"}
            << QByteArrayList{"Content-Encoding"};
        // The current tag gives 304 and no Content-Length, since no body follows.
        QTest::newRow("json not modified") << json + "If-None-Match: ETAG\r\n\r\n" << 304
                                           << QByteArrayList{"ETag: ETAG", "Access-Control-Allow-Origin: *"}
                                           << QByteArrayList{"Content-Length"};
        // One entry of a tag list is enough, and a weak W/ form of the current tag matches, so the
        // comparison is weak.
        QTest::newRow("json, one of the tags not modified")
            << json + "If-None-Match: \"0-0\", W/ETAG\r\n\r\n" << 304 << QByteArrayList{"ETag: ETAG"}
            << QByteArrayList{};
        // A tag that isn't the current one gets the full answer.
        QTest::newRow("json modified") << json + "If-None-Match: \"0-0\"\r\n\r\n" << 200
                                       << QByteArrayList{"ETag: ETAG"} << QByteArrayList{};
        // The preflight is allowed for every site and names the If-None-Match field with its usual
        // capitals, even though it was asked for in lower case.
        QTest::newRow("preflight")
            << QByteArray("OPTIONS /api/tournament.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Origin: http://overlay.example\r\nAccess-Control-Request-Method: GET\r\n"
                          "Access-Control-Request-Headers: if-none-match\r\n\r\n")
            << 204
            << QByteArrayList{"Access-Control-Allow-Origin: *", "Access-Control-Allow-Methods: GET, HEAD, OPTIONS",
                              "Access-Control-Allow-Headers: If-None-Match"}
            << QByteArrayList{"Content-Length"};
        // br is listed first, but the server has only gzip to give, and picks it.
        QTest::newRow("page in gzip") << page + "Accept-Encoding: gzip, deflate, br\r\n\r\n" << 200
                                      << QByteArrayList{"Content-Encoding: gzip", "Vary: Accept-Encoding"}
                                      << QByteArrayList{"Access-Control-Allow-Origin"};
        // With quality values, br preferred and gzip at 0.8 still results in gzip.
        QTest::newRow("json in gzip") << json + "Accept-Encoding: br;q=1.0, gzip;q=0.8\r\n\r\n" << 200
                                      << QByteArrayList{"Content-Encoding: gzip", "Access-Control-Allow-Origin: *"}
                                      << QByteArrayList{};
        // gzip;q=0 refuses gzip by name, and that wins over the '*' that allows the rest, so the
        // page goes out uncompressed.
        QTest::newRow("gzip refused") << page + "Accept-Encoding: gzip;q=0, *\r\n\r\n" << 200
                                      << QByteArrayList{"Vary: Accept-Encoding"} << QByteArrayList{"Content-Encoding"};
        // A bare '*' admits gzip.
        QTest::newRow("any encoding") << page + "Accept-Encoding: *\r\n\r\n" << 200
                                      << QByteArrayList{"Content-Encoding: gzip"} << QByteArrayList{};
        // The page is no-store, while the JSON rows expect no-cache.
        QTest::newRow("no encoding asked") << page + "\r\n" << 200
                                           << QByteArrayList{"Vary: Accept-Encoding", "Cache-Control: no-store"}
                                           << QByteArrayList{"Content-Encoding"};
        // A page of another site whose name was pointed at this machine
        // reaches the server under that name.
        QTest::newRow("host with the port") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n\r\n") << 200
                                            << QByteArrayList{} << QByteArrayList{};
        // The host name is compared without case, and localhost counts as this machine.
        QTest::newRow("localhost") << QByteArray("GET / HTTP/1.1\r\nHost: LocalHost:PORT\r\n\r\n") << 200
                                   << QByteArrayList{} << QByteArrayList{};
        // A bracketed IPv6 loopback literal with the port is also accepted.
        QTest::newRow("ipv6 loopback") << QByteArray("GET / HTTP/1.1\r\nHost: [::1]:PORT\r\n\r\n") << 200
                                       << QByteArrayList{} << QByteArrayList{};
        // 421 tells the browser this server doesn't serve that name, with or without a port.
        QTest::newRow("another name") << QByteArray("GET / HTTP/1.1\r\nHost: rebound.example:PORT\r\n\r\n") << 421
                                      << QByteArrayList{} << QByteArrayList{};
        QTest::newRow("another name, json")
            << QByteArray("GET /api/tournament.json HTTP/1.1\r\nHost: rebound.example\r\n\r\n") << 421
            << QByteArrayList{} << QByteArrayList{};
        // A literal address that isn't this machine's loopback is refused like a name.
        QTest::newRow("another address") << QByteArray("GET / HTTP/1.1\r\nHost: 192.0.2.7:PORT\r\n\r\n") << 421
                                         << QByteArrayList{} << QByteArrayList{};
        // The right address on another port is refused too: the port in Host must be the server's
        // own.
        QTest::newRow("another port") << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n") << 421
                                      << QByteArrayList{} << QByteArrayList{};
        // An HTTP/1.1 request without Host, or with two Host fields, is malformed.
        QTest::newRow("no host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400 << QByteArrayList{}
                                 << QByteArrayList{};
        QTest::newRow("two hosts") << page + "Host: rebound.example\r\n\r\n" << 400 << QByteArrayList{}
                                   << QByteArrayList{};
    }

    void answerHeaders()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QByteArrayList, present);
        QFETCH(QByteArrayList, absent);
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        // Fetches the current tag once, before the row's request. Nothing changes in between, so
        // the tag is still current when the row uses it.
        const QByteArray etag = Exchange(session.Port(), RequestOf("GET", "/api/tournament.json")).Header("etag");
        QVERIFY(etag.startsWith('"'));
        // Fills PORT and ETAG in both the request and the expected fields, so the tag compares as
        // it was sent.
        const auto placed = [&](QByteArray text) {
            return text.replace("PORT", QByteArray::number(session.Port())).replace("ETAG", etag);
        };

        const Reply reply = Exchange(session.Port(), placed(request));
        QCOMPARE(reply.status, status);
        for (const QByteArray &field : present)
            QVERIFY2(reply.head.contains(placed(field)), qPrintable(field + " in\n" + reply.head));
        for (const QByteArray &field : absent)
            QVERIFY2(!reply.head.contains(field), qPrintable(field + " in\n" + reply.head));
        // A gzip body has to start with gzip's two-byte signature.
        if (reply.Header("content-encoding") == "gzip")
            QVERIFY(reply.body.startsWith("\x1f\x8b"));
    }

    // Keeps the last non-loopback IPv4 address found; which one doesn't matter, only that it
    // belongs to this machine.
    void hostOfEveryInterface()
    {
        QHostAddress own;
        for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
            if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
                own = address;
        }
        if (own.isNull())
            QSKIP("This machine has no address on a network.");
        MainWindow window;
        ShareSession session([&window] { return window.Output(); });
        QString error;
        // These settings differ from Loopback() in their second value. With them, a Host naming
        // this machine's network address is accepted, while the connection itself still comes over
        // loopback.
        QVERIFY(session.Start(ShareSettings{0, true, QString()}, &error));
        const QByteArray port = QByteArray::number(session.Port());
        QCOMPARE(Exchange(session.Port(), "GET / HTTP/1.1\r\nHost: " + own.toString().toLatin1() + ':' + port
                                              + "\r\n\r\n")
                     .status,
                 200);
        QCOMPARE(Exchange(session.Port(), "GET / HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n").status, 200);
        // A name that isn't this machine's is still refused with these settings.
        QCOMPARE(Exchange(session.Port(), "GET / HTTP/1.1\r\nHost: rebound.example:" + port + "\r\n\r\n").status,
                 421);
    }

    void closesAfterTheAnswer_data()
    {
        // answers is how many of the two pipelined requests get an answer. closed is whether the
        // server then ends the connection.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("answers");
        QTest::addColumn<bool>("closed");

        // Each is followed by another request on the same connection.
        QTest::newRow("connection close")
            << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n") << 1 << true;
        // A close token anywhere in the list counts, without regard to case, and a 404 closes just
        // as a 200 does.
        QTest::newRow("refused, close")
            << QByteArray("GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Keep-Alive, Close\r\n\r\n") << 1 << true;
        // HTTP/1.0 closes after one answer unless it asks to keep the connection.
        QTest::newRow("http/1.0") << QByteArray("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n") << 1 << true;
        QTest::newRow("http/1.0, keep-alive")
            << QByteArray("GET / HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n") << 2 << false;
        QTest::newRow("http/1.1") << RequestOf("GET", "/") << 2 << false;
    }

    // The JSON request follows on the same connection, so a second answer proves it stayed open.
    void closesAfterTheAnswer()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, answers);
        QFETCH(bool, closed);
        MainWindow window;
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));

        const Conversation conversation
            = Converse(session.Port(), request + RequestOf("GET", "/api/tournament.json"), answers, false, closed);
        QCOMPARE(conversation.replies.size(), answers);
        QCOMPARE(conversation.closed, closed);
        // The first answer says close when closing. For HTTP/1.0 with keep-alive it echoes
        // keep-alive, and for HTTP/1.1 it carries no Connection field, whose null value equals the
        // empty QByteArray.
        const QByteArray connection = conversation.replies.first().Header("connection");
        if (closed)
            QCOMPARE(connection, QByteArray("close"));
        else
            QCOMPARE(connection, QByteArray(request.contains("HTTP/1.0") ? "keep-alive" : ""));
    }

    void portInUse()
    {
        QTcpServer taken;
        // Occupies a loopback port for the whole test, so the session can't bind it.
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        MainWindow window;
        ShareSession session([&window] { return window.Output(); });
        QSignalSpy running(&session, &ShareSession::runningChanged);
        ShareSettings settings = ShareSettings::Loopback();
        settings.port = taken.serverPort();
        QString error;
        QVERIFY(!session.Start(settings, &error));
        // The error names the port and fits on one line.
        QVERIFY(error.contains(QString::number(settings.port)));
        QVERIFY(!error.contains(u'\n'));
        QVERIFY(!session.IsRunning());
        // A failed start emits nothing, so the running state was never on.
        QCOMPARE(running.count(), 0);
        // The same session starts on a free port afterwards.
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        QCOMPARE(running.count(), 1);
        session.Stop();
        QCOMPARE(running.count(), 2);
        // After Stop the port reads 0, so no stale port is shown.
        QCOMPARE(session.Port(), quint16(0));
    }

    void hostileRequests_data()
    {
        // Requests that are malformed or oversized. Each one must get the given code, or, with 0,
        // anything but a success.
        QTest::addColumn<QByteArray>("request");
        // 0: any answer but a success, or none.
        QTest::addColumn<int>("status");

        // 20000 bytes of 'a', used both as a header value and as a path.
        const QByteArray huge(20000, 'a');
        QTest::newRow("huge header") << "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + huge + "\r\n\r\n" << 431;
        // 3000 tiny header lines add up to far more bytes than a head may have. The answer is 431,
        // even though the head has no Host.
        QTest::newRow("many headers") << "GET / HTTP/1.1\r\n" + QByteArray("X: y\r\n").repeated(3000) + "\r\n" << 431;
        QTest::newRow("overlong url") << "GET /" + huge + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414;
        // The request line never ends. The server answers 414 once it has read too much, without
        // waiting for the line's end.
        QTest::newRow("overlong line without end") << "GET /" + huge << 414;
        // The request line may be as long as a head; the head around it
        // then is not.
        const qsizetype room = GuardedTcpServer::MaxHead - QByteArray("GET / HTTP/1.1").size();
        QTest::newRow("request line at the limit")
            << "GET /" + QByteArray(room, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" << 431;
        QTest::newRow("request line past the limit")
            << "GET /" + QByteArray(room + 1, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" << 414;
        // Cases that only need no success: an unknown method, a request line without a version,
        // and bytes that aren't HTTP at all.
        QTest::newRow("bad method") << QByteArray("FROB / HTTP/1.1\r\nHost: x\r\n\r\n") << 0;
        QTest::newRow("no http") << QByteArray("GET /\r\n\r\n") << 0;
        QTest::newRow("binary") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << 0;
        // An absolute-form target with dot segments.
        QTest::newRow("absolute traversal") << RequestOf("GET", "http://127.0.0.1/../../etc/passwd") << 404;
        // Backslashes aren't path separators, and a doubled slash doesn't lead to the root of the
        // filesystem.
        QTest::newRow("backslashes") << RequestOf("GET", "/..\\..\\etc\\passwd") << 404;
        QTest::newRow("double slash") << RequestOf("GET", "//etc/passwd") << 404;
        QTest::newRow("nul") << RequestOf("GET", "/%00") << 404;
        // The server takes no bodies, and waits for none.
        QTest::newRow("body on get") << QByteArray("GET /x HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\nab")
                                     << 413;
        QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                    "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")
                                      << 413;
        // A WebSocket handshake only upgrades on /live; to other paths it gets no success.
        QTest::newRow("websocket elsewhere") << "GET /etc/passwd HTTP/1.1\r\nHost: x\r\n" + Handshake + "\r\n" << 0;
        // The page and the JSON don't upgrade, and a handshake to them is a bad request.
        QTest::newRow("websocket to the page") << "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Handshake + "\r\n" << 400;
        QTest::newRow("websocket to the json")
            << "GET /api/tournament.json HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Handshake + "\r\n" << 400;
        // Without "Connection: Upgrade", Qt's parser takes it as a plain request.
        QTest::newRow("websocket without the connection's upgrade")
            << "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\n" + QByteArray(Handshake).replace("Connection: Upgrade\r\n", "")
                   + "\r\n"
            << 400;
    }

    void hostileRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));

        // One connection per request, so a server that hangs up leaves the later checks
        // unaffected.
        const Reply reply = Exchange(session.Port(), request);
        if (status)
            QCOMPARE(reply.status, status);
        else
            QVERIFY2(reply.status < 200 || reply.status >= 300, qPrintable(QString::number(reply.status)));
        // Whatever the answer, it must not carry the contents of a system file.
        QVERIFY(!reply.body.contains("root:"));
        // The server still serves, and the window still turns its loop.
        QCOMPARE(Exchange(session.Port(), RequestOf("GET", "/")).status, 200);
        bool turned = false;
        // The timer runs only when the main loop turns. QTRY_VERIFY keeps processing events while
        // it waits, so a blocked loop fails here.
        QTimer::singleShot(0, &window, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
    }

    void stalledConnectionsAreClosed()
    {
        MainWindow window;
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        // halfOpen sends a request line but never ends the head.
        QTcpSocket halfOpen;
        halfOpen.connectToHost(QHostAddress::LocalHost, session.Port());
        QVERIFY(halfOpen.waitForConnected(5000));
        halfOpen.write("GET / HTTP/1.1\r\n");
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, session.Port());
        QVERIFY(slow.waitForConnected(5000));
        QTimer drip;
        // slow sends a byte every 300 ms, so data keeps arriving but the head never ends. Only a
        // limit on the whole request, not on idle time, closes it.
        connect(&drip, &QTimer::timeout, &slow, [&slow] { slow.write("X"); });
        slow.write("GET / HTTP/1.1\r\nX-Slow: ");
        drip.start(300);
        // silent connects and sends nothing.
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, session.Port());
        QVERIFY(silent.waitForConnected(5000));

        // Meanwhile others are served.
        QCOMPARE(Exchange(session.Port(), RequestOf("GET", "/")).status, 200);
        // Each stalled connection gets the server's request timeout plus 5 s of slack before it
        // must be closed.
        const int limit = GuardedTcpServer::RequestTimeout + 5000;
        QTRY_COMPARE_WITH_TIMEOUT(halfOpen.state(), QAbstractSocket::UnconnectedState, limit);
        QTRY_COMPARE_WITH_TIMEOUT(slow.state(), QAbstractSocket::UnconnectedState, limit);
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QAbstractSocket::UnconnectedState, limit);
        // The unfinished request must not have been answered as if it were whole.
        QVERIFY(!halfOpen.readAll().contains("200 OK"));
    }

    // Qt's parser reads one request at a time: each is measured alone.
    void pipelinedRequestsAreAnswered()
    {
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));

        // The thousand requests are written at once, about 55 bytes each, far more in total than
        // the huge-header row may send. A parser that measured them together would refuse them.
        const int count = 1000;
        const Conversation conversation
            = Converse(session.Port(), RequestOf("GET", "/api/tournament.json").repeated(count), count);
        QCOMPARE(conversation.replies.size(), count);
        for (const Reply &reply : conversation.replies)
            QCOMPARE(reply.status, 200);
    }

    // A client that sends requests and reads nothing holds a few answers,
    // shared; once it reads, it has all.
    void unreadAnswersHoldLittle()
    {
        // ShareServerThread's own page is replaced by a 1 MiB snapshot at version 2.
        ShareServerThread server;
        const QByteArray page(1 << 20, 'p');
        server.Show(ShareServerThread::Snapshot(2, page));
        // Measured after the page exists, so only what the connection holds afterwards counts.
        const qint64 before = Resident();
        QTcpSocket client;
        // A read buffer of one byte stops the socket from taking more from the kernel, so the
        // server's writes back up.
        client.setReadBufferSize(1);
        client.connectToHost(QHostAddress::LocalHost, server.Port());
        QVERIFY(client.waitForConnected(5000));
        const int count = 100;
        // Unshared, a hundred answers of 1 MiB would hold about 100 MiB; the test allows less than
        // 32 MiB of growth.
        client.write(RequestOf("GET", "/").repeated(count));
        QVERIFY(client.waitForBytesWritten(5000));
        // The server answers meanwhile what it will.
        QTest::qWait(1000);
        const qint64 grown = Resident() - before;
        QVERIFY2(grown < 32 * 1024 * 1024, qPrintable(QString::number(grown)));

        // 0 lifts the limit. Read then gets all hundred answers, each with the whole page.
        client.setReadBufferSize(0);
        const Conversation conversation = Read(client, count);
        QCOMPARE(conversation.replies.size(), count);
        for (const Reply &reply : conversation.replies) {
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.body.size(), page.size());
        }
    }

    // All the answers waiting for their clients together stay within a
    // bound: past it, a request gets 503.
    void waitingAnswersAreBounded()
    {
        ShareServerThread server;
        // A 32 MiB page, so sixteen waiting answers would hold 512 MiB if all were kept.
        const QByteArray page(32 << 20, 'p');
        server.Show(ShareServerThread::Snapshot(2, page));
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 16; ++i) {
            auto client = std::make_unique<QTcpSocket>();
            // Like in unreadAnswersHoldLittle, a one-byte buffer leaves every answer waiting at
            // the server.
            client->setReadBufferSize(1);
            client->connectToHost(QHostAddress::LocalHost, server.Port());
            QVERIFY(client->waitForConnected(5000));
            client->write(RequestOf("GET", "/"));
            QVERIFY(client->waitForBytesWritten(5000));
            clients.push_back(std::move(client));
        }
        QTest::qWait(1000);
        int refused = 0;
        for (const auto &client : clients) {
            client->setReadBufferSize(0);
            // Parsed as for HEAD, so only the head is needed: a served answer's body is never
            // read, only its length is checked.
            const Conversation conversation = Read(*client, 1, true);
            QCOMPARE(conversation.replies.size(), 1);
            const Reply &reply = conversation.replies.first();
            if (reply.status == 503)
                ++refused;
            else
                QCOMPARE(reply.Header("content-length").toLongLong(), page.size());
        }
        // Some requests are refused and some are served, so the bound lies between one and sixteen
        // pages.
        QVERIFY(refused > 0);
        QVERIFY(refused < 16);
    }

    void connectionLimits_data()
    {
        // addresses machines open each connections. refused of them must receive an answer
        // starting with status.
        QTest::addColumn<int>("addresses");
        QTest::addColumn<int>("each");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QByteArray>("status");
        // One machine may not take the whole table.
        QTest::newRow("one machine") << 1 << GuardedTcpServer::MaxPerAddress + 5 << 5 << QByteArray("429");
        // One address more than the table holds, each address at its own limit. If MaxConnections
        // were 100 and MaxPerAddress 20, six addresses would open 120 connections and 20 would get
        // 503.
        QTest::newRow("every seat taken") << GuardedTcpServer::MaxConnections / GuardedTcpServer::MaxPerAddress + 1
                                          << GuardedTcpServer::MaxPerAddress << GuardedTcpServer::MaxPerAddress
                                          << QByteArray("503");
    }

    void connectionLimits()
    {
        QFETCH(int, addresses);
        QFETCH(int, each);
        QFETCH(int, refused);
        QFETCH(QByteArray, status);
        ShareServerThread server;
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        // Counted by signals, so they only change while the QTRY macros spin the event loop.
        int connected = 0;
        int told = 0;
        for (int address = 0; address < addresses; ++address) {
            for (int i = 0; i < each; ++i) {
                auto socket = std::make_unique<QTcpSocket>();
                connect(socket.get(), &QTcpSocket::connected, this, [&connected] { ++connected; });
                // Counts a connection whose first data starts with the row's status. The socket
                // pointer stays valid while sockets owns it; clearing sockets destroys each socket
                // and its connections.
                connect(socket.get(), &QTcpSocket::readyRead, this, [&told, &status, s = socket.get()] {
                    if (s->readAll().startsWith("HTTP/1.1 " + status))
                        ++told;
                });
                // Each group of connections comes from its own loopback address.
                socket->bind(Client(address));
                socket->connectToHost(QHostAddress::LocalHost, server.Port());
                sockets.push_back(std::move(socket));
            }
        }
        const int total = addresses * each;
        // Even connections past a limit are accepted at the TCP level; the server tells them
        // afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(connected, total, 30000);
        // Every connection past a limit is told so; the others wait.
        QTRY_COMPARE_WITH_TIMEOUT(told, refused, 30000);
        // The refused ones are closed by the server, and those within the limits are held open
        // without a request.
        QTRY_COMPARE_WITH_TIMEOUT(server.Connections(), total - refused, 30000);
        // A fresh address is within its own limit, so it is refused only when the whole table is
        // full.
        const QByteArray other = addresses * each > GuardedTcpServer::MaxConnections ? "503" : "200";
        QCOMPARE(QByteArray::number(Exchange(server.Port(), RequestOf("GET", "/"), false, Client(addresses)).status),
                 other);
        // Once they go, the page is served again.
        sockets.clear();
        QTRY_COMPARE_WITH_TIMEOUT(server.Connections(), 0, 30000);
        QCOMPARE(Exchange(server.Port(), RequestOf("GET", "/")).status, 200);
    }

    void jsonAndPageEscapeNames()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        // A name that is already entity-escaped, and one with a tag carrying a script handler.
        const QString scriptName = QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
        const QString imageName = QStringLiteral("Eve<img src=x onerror=alert(2)>");
        const QString fontName = QStringLiteral("<font face='x\"/><script>alert(4)</script>'>Fay</font>");
        // The second argument becomes the memo, which the JSON gives back as plain text.
        BracketFixture::AddPlayer(controller, scriptName, QStringLiteral("<script>alert(3)</script>"));
        BracketFixture::AddPlayer(controller, imageName);
        BracketFixture::AddPlayer(controller, fontName);
        BracketFixture::AddPlayer(controller, QStringLiteral("Dan"));
        controller.ArrangeBrackets(false);
        controller.SetWinner(controller.matches.first(), 0);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));

        const QJsonObject json = Json(session.Port());
        // The session was started after every edit, so the first version it publishes is 1.
        QCOMPARE(json.value("version").toInt(), 1);
        QCOMPARE(json.value("format").toString(), QStringLiteral("single-elimination"));
        const QJsonArray players = json.value("players").toArray();
        QCOMPARE(players.size(), 4);
        QHash<QString, QJsonObject> byName;
        // richName is the name as entered, so each player can be looked up by it.
        for (const QJsonValue &player : players)
            byName.insert(player["richName"].toString(), player.toObject());
        // name is the plain text of the rich name: entities decode to characters, and tags are
        // dropped, as for Eve and Fay.
        QCOMPARE(byName[scriptName]["name"].toString(), QStringLiteral("<script>alert(1)</script>"));
        QCOMPARE(byName[scriptName]["memo"].toString(), QStringLiteral("<script>alert(3)</script>"));
        QCOMPARE(byName[imageName]["name"].toString(), QStringLiteral("Eve"));
        QCOMPARE(byName[fontName]["name"].toString(), QStringLiteral("Fay"));
        QVERIFY(byName[QStringLiteral("Dan")].contains("place"));
        const QJsonArray matches = json.value("matches").toArray();
        // Four players in single elimination play three matches: two first-round ones and the
        // match between their winners.
        QCOMPARE(matches.size(), 3);
        for (int i = 0; i < matches.size(); ++i) {
            const QJsonObject match = matches.at(i).toObject();
            QCOMPARE(match["number"].toInt(), i + 1);
            QCOMPARE(match["bracket"].toString(), QStringLiteral("winners"));
            QCOMPARE(match["entries"].toArray().size(), 2);
        }
        const QJsonObject first = matches.at(0).toObject();
        QCOMPARE(first["round"].toInt(), 1);
        QVERIFY(first["winner"].isString());
        // Only the first match has a winner so far, so the last has none.
        QVERIFY(matches.at(2).toObject()["winner"].isNull());
        // The last match's first entry names where it comes from: the winner of an earlier match.
        const QJsonObject fed = matches.at(2).toObject()["entries"].toArray().at(0).toObject();
        QCOMPARE(fed["from"].toObject()["outcome"].toString(), QStringLiteral("winner"));

        const QByteArray page = Exchange(session.Port(), RequestOf("GET", "/")).body;
        QVERIFY(!page.isEmpty());
        // The page's own script is its only one, and the page holds nothing
        // of the players: its script sets their names as text from the JSON.
        QCOMPARE(page.count("<script"), 1);
        // None of the players' markup reaches the page, not even as text.
        for (const char *fragment : {"onerror", "<img", "alert(", "<font"})
            QVERIFY2(!page.contains(fragment), fragment);
        QVERIFY(page.contains("name=\"viewport\""));
    }

    void liveChannelGetsEveryVersion_data()
    {
        // PORT stands for the server's port.
        QTest::addColumn<QString>("accessCode");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("open") << "" << "" << "" << true;
        QTest::newRow("code") << "k" << "?code=k" << "" << true;
        QTest::newRow("code in another case") << "k" << "?code=K" << "" << true;
        QTest::newRow("no code") << "k" << "" << "" << false;
        QTest::newRow("wrong code") << "k" << "?code=x" << "" << false;
        // An origin naming this server with its own port is accepted.
        QTest::newRow("the page's own") << "" << "" << "http://127.0.0.1:PORT" << true;
        // A page of another site may not watch through a visitor's browser.
        QTest::newRow("another site") << "" << "" << "http://rebound.example" << false;
        QTest::newRow("another port") << "" << "" << "http://127.0.0.1:1" << false;
    }

    void liveChannelGetsEveryVersion()
    {
        QFETCH(QString, accessCode);
        QFETCH(QString, query);
        QFETCH(QString, origin);
        QFETCH(bool, admitted);
        MainWindow window;
        Controller &controller = *window.controller;
        BracketFixture::NamedBracket(controller, 4);
        ShareSession session([&window] { return window.Output(); });
        QSignalSpy browsers(&session, &ShareSession::clientCountChanged);
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(accessCode), &error));

        // Fills PORT in the origin before the socket is built, since the origin is fixed at
        // construction.
        QWebSocket client(QString(origin).replace(QLatin1String("PORT"), QString::number(session.Port())));
        QList<QJsonObject> received;
        connect(&client, &QWebSocket::binaryMessageReceived, this,
                [&received](const QByteArray &message) { received.append(QJsonDocument::fromJson(message).object()); });
        QSignalSpy closed(&client, &QWebSocket::disconnected);
        client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live%2").arg(session.Port()).arg(query)));
        // A refused channel closes without any message, and the session's client count never
        // changes.
        if (!admitted) {
            QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
            QVERIFY(received.isEmpty());
            QVERIFY(browsers.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
        QCOMPARE(received.last()["type"].toString(), QStringLiteral("hello"));
        QCOMPARE(received.last()["version"].toInt(), 1);
        const QString instance = received.last()["instance"].toString();
        // Every message of a session carries the same instance string; its length is checked here.
        QCOMPARE(instance.size(), 16);
        QTRY_COMPARE(browsers.size(), 1);
        QCOMPARE(browsers.last().at(0).toInt(), 1);

        // An edit makes one version, which the page is told of: what
        // changed, or, without that, the version to fetch.
        MatchNode *final = controller.matches.last();
        // Picks the player who isn't the current winner of the last match, so SetWinner changes
        // something. If player1 is the winner, other is 1, the second entry.
        const int other = final->result.info == final->player1->info ? 1 : 0;
        controller.SetWinner(final, other);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        QCOMPARE(received.last()["version"].toInt(), 2);
        QCOMPARE(received.last()["instance"].toString(), instance);
        const QString type = received.last()["type"].toString();
        // The server may send either a delta or a hello for version 2; both tell the page the new
        // version.
        QVERIFY2(type == QLatin1String("delta") || type == QLatin1String("hello"), qPrintable(type));
        QCOMPARE(session.Version(), quint64(2));
        // Uses the same query, so with an access code the JSON is still admitted, and it reports
        // the version the channel announced.
        const QJsonObject json = Json(session.Port(), query.toUtf8());
        QCOMPARE(json["version"].toInt(), 2);

        // Undo is a change too; a change that shows nothing new is no version.
        window.undoStack->undo();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 10000);
        QCOMPARE(received.last()["version"].toInt(), 3);
        // This call changes the match once and makes version 4. Repeating it shows nothing new,
        // and after a short wait the version is still 4.
        controller.SetWinner(final, 7);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 4, 10000);
        controller.SetWinner(final, 7);
        QTest::qWait(50);
        QCOMPARE(session.Version(), quint64(4));

        client.close();
        // Closing the channel brings the reported count back to 0.
        QTRY_COMPARE(browsers.last().at(0).toInt(), 0);
        session.Stop();
        QVERIFY(!session.IsRunning());
    }

    // A page that has every version up to the one before gets the delta;
    // one that just came, or missed one, the hello.
    void liveChannelsGetDeltasInTurn()
    {
        ShareServerThread server;
        LivePage first(server.Port());
        QTRY_COMPARE_WITH_TIMEOUT(first.Messages().size(), 1, 10000);
        // 101 means the server switched the connection to WebSocket.
        QCOMPARE(first.Status(), 101);
        // Qt names the server in the handshake as the program and its version.
        const QByteArray name = Reply{101, first.Answer(), {}}.Header("server");
        QVERIFY2(name.contains("/" LUMORA_VERSION), name.constData());
        // A message must carry the type, the version and the server's fixed instance.
        const auto is = [](const QJsonObject &message, const char *type, int version) {
            return message["type"].toString() == QLatin1String(type) && message["version"].toInt() == version
                   && message["instance"].toString() == QLatin1String(ShareServerThread::Instance);
        };
        QVERIFY(is(first.Messages().last(), "hello", 1));

        server.Show(ShareServerThread::Snapshot(2, "<p>2</p>", 10));
        QTRY_COMPARE(first.Messages().size(), 2);
        QVERIFY(is(first.Messages().last(), "delta", 2));
        // The delta names its base, the version it applies to: the 1 this page holds.
        QCOMPARE(first.Messages().last()["base"].toInt(), 1);
        // A page joining at version 2 gets a hello, not a delta it couldn't apply.
        LivePage second(server.Port());
        QTRY_COMPARE_WITH_TIMEOUT(second.Messages().size(), 1, 10000);
        QVERIFY(is(second.Messages().last(), "hello", 2));
        QTRY_COMPARE(server.Browsers(), 2);

        server.Show(ShareServerThread::Snapshot(3, "<p>3</p>", 10));
        QTRY_COMPARE(first.Messages().size(), 3);
        QTRY_COMPARE(second.Messages().size(), 2);
        QVERIFY(is(first.Messages().last(), "delta", 3));
        QVERIFY(is(second.Messages().last(), "delta", 3));
        // Without a delta, the version to fetch.
        server.Show(ShareServerThread::Snapshot(4));
        QTRY_COMPARE(first.Messages().size(), 4);
        QVERIFY(is(first.Messages().last(), "hello", 4));
        // A version the pages never had: its delta would not apply.
        server.Show(ShareServerThread::Snapshot(6, "<p>6</p>", 10));
        QTRY_COMPARE(first.Messages().size(), 5);
        QTRY_COMPARE(second.Messages().size(), 4);
        QVERIFY(is(first.Messages().last(), "hello", 6));
        QVERIFY(is(second.Messages().last(), "hello", 6));
    }

    void stalledPage_data()
    {
        QTest::addColumn<bool>("resumes");
        QTest::newRow("reads again") << true;
        QTest::newRow("never reads") << false;
    }

    // A page that stops reading skips versions instead of holding them,
    // gets the newest once it has taken what it had, and is closed when it
    // takes nothing for too long; the others get every version meanwhile.
    void stalledPage()
    {
        QFETCH(bool, resumes);
        ShareServerThread server;
        LivePage steady(server.Port());
        LivePage stalled(server.Port());
        QTRY_COMPARE_WITH_TIMEOUT(steady.Messages().size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(stalled.Messages().size(), 1, 10000);
        // From here on, the stalled page takes nothing off its socket.
        stalled.StopReading();
        const int last = 41;
        for (int version = 2; version <= last; ++version) {
            // Forty versions in a row, each built with 400 * 1024 as its third value. The steady
            // page must get each one as a delta before the next is shown.
            server.Show(ShareServerThread::Snapshot(quint64(version), "<p></p>", 400 * 1024));
            QTRY_COMPARE_WITH_TIMEOUT(steady.Messages().size(), version, 10000);
            QCOMPARE(steady.Messages().last()["type"].toString(), QStringLiteral("delta"));
        }
        if (!resumes) {
            // A page that never reads again is closed within the request timeout plus 10 s, which
            // leaves one browser.
            QTRY_COMPARE_WITH_TIMEOUT(server.Browsers(), 1, GuardedTcpServer::RequestTimeout + 10000);
            return;
        }
        stalled.Read();
        // Once it reads, the stalled page ends on the last version as a hello, since it missed
        // versions whose deltas it would need.
        QTRY_COMPARE_WITH_TIMEOUT(stalled.Messages().last()["version"].toInt(), last, 10000);
        QCOMPARE(stalled.Messages().last()["type"].toString(), QStringLiteral("hello"));
        QVERIFY(stalled.Messages().size() < last);
        // The versions it got only ever rise, and it got fewer than forty-one messages, so stale
        // ones were skipped, not queued.
        for (qsizetype i = 1; i < stalled.Messages().size(); ++i)
            QVERIFY(stalled.Messages()[i]["version"].toInt() > stalled.Messages()[i - 1]["version"].toInt());
        QCOMPARE(server.Browsers(), 2);
    }

    // A live channel's place in the table goes with it: one browser after
    // another, and many more, leave the table empty.
    void liveChannelsLeaveTheirPlace()
    {
        ShareServerThread server;
        const QUrl live(QStringLiteral("ws://127.0.0.1:%1/live").arg(server.Port()));
        // One page at a time: after each close, both the browser count and the connection table go
        // back to zero.
        for (int i = 0; i < 6; ++i) {
            QWebSocket page;
            QSignalSpy hello(&page, &QWebSocket::binaryMessageReceived);
            page.open(live);
            QTRY_COMPARE_WITH_TIMEOUT(hello.count(), 1, 10000);
            page.close();
            QTRY_COMPARE(server.Browsers(), 0);
            QTRY_COMPARE(server.Connections(), 0);
        }
        // Thirty rounds of a full set of pages from one address. Places that weren't freed would
        // leave later rounds short of the per-address limit.
        for (int round = 0; round < 30; ++round) {
            std::vector<std::unique_ptr<QWebSocket>> pages;
            for (int i = 0; i < GuardedTcpServer::MaxPerAddress; ++i) {
                pages.push_back(std::make_unique<QWebSocket>());
                pages.back()->open(live);
            }
            QTRY_COMPARE_WITH_TIMEOUT(server.Browsers(), GuardedTcpServer::MaxPerAddress, 10000);
            // Destroying the pages ends their channels, which must free every place.
            pages.clear();
            QTRY_COMPARE_WITH_TIMEOUT(server.Connections(), 0, 10000);
        }
        // Ten addresses in turn must still be served, so no place is left anywhere.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(Exchange(server.Port(), RequestOf("GET", "/"), false, Client(i % 10)).status, 200);
    }

    // A thousand pages, twenty from each of fifty machines, stay connected;
    // their channels count as their machines' connections.
    void thousandPagesStayConnected()
    {
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        ShareSession session([&window] { return window.Output(); });
        // Set by clientCountChanged, so it follows the session's count while the QTRY macros spin
        // the loop.
        int browsers = 0;
        connect(&session, &ShareSession::clientCountChanged, this, [&browsers](int count) { browsers = count; });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        const int machines = 50;
        std::vector<std::unique_ptr<LivePage>> pages;
        for (int machine = 0; machine < machines; ++machine) {
            for (int i = 0; i < GuardedTcpServer::MaxPerAddress; ++i)
                pages.push_back(std::make_unique<LivePage>(session.Port(), Client(machine)));
        }
        // Every page reaches the session's count within a minute.
        QTRY_COMPARE_WITH_TIMEOUT(browsers, machines * GuardedTcpServer::MaxPerAddress, 60000);
        const auto welcomed = [&pages] {
            return std::all_of(pages.begin(), pages.end(),
                               [](const auto &page) { return page->Messages().size() == 1; });
        };
        // Each page gets its hello and nothing more, since the document doesn't change.
        QTRY_VERIFY_WITH_TIMEOUT(welcomed(), 30000);
        // The channels fill their machine's quota, so a plain request from one of those machines
        // gets 429.
        QCOMPARE(Exchange(session.Port(), RequestOf("GET", "/"), false, Client(0)).status, 429);
        // A machine with no channels is still served, so the pages together don't fill the table.
        QCOMPARE(Exchange(session.Port(), RequestOf("GET", "/"), false, Client(machines)).status, 200);
    }
};

// QTEST_MAIN supplies main(): it creates the application object and runs every private slot.
QTEST_MAIN(TestShareServer)
#include "tst_shareserver.moc"
