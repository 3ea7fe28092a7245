#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUndoStack>
#include <QWebSocket>

#include <memory>
#include <vector>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "files/fileopenutility.h"
#include "bracketfixture.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "net/guardedtcpserver.h"
#include "net/sharesession.h"
#include "testsupport.h"

namespace {

struct Reply
{
    // 0: the connection closed without an answer.
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// Sends the raw bytes on a connection of its own and reads one answer.
Reply Exchange(quint16 port, const QByteArray &request, bool head = false)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray data;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end >= 0) {
            const QByteArray headers = data.left(end);
            const qsizetype at = headers.toLower().indexOf("content-length:");
            const qint64 length = at < 0 ? 0 : headers.mid(at + 15, headers.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (head || data.size() >= end + 4 + length) {
                Reply reply;
                reply.status = data.mid(9, 3).toInt();
                reply.head = headers;
                reply.body = data.mid(end + 4, head ? 0 : length);
                // Nothing follows what the length said.
                if (data.size() > end + 4 + (head ? 0 : length))
                    reply.status = -1;
                return reply;
            }
        }
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200)
            && socket.state() != QAbstractSocket::ConnectedState)
            break;
        data += socket.readAll();
    }
    Reply reply;
    if (data.startsWith("HTTP/1.1 "))
        reply.status = data.mid(9, 3).toInt();
    return reply;
}

QByteArray RequestOf(const QByteArray &method, const QByteArray &target)
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
           + (method == "POST" || method == "PUT" ? "Content-Length: 0\r\n" : "") + "\r\n";
}

QJsonObject Json(quint16 port, const QByteArray &query = {})
{
    return QJsonDocument::fromJson(Exchange(port, RequestOf("GET", "/api/tournament.json" + query)).body).object();
}

} // namespace

class TestShareServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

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
        QTest::newRow("open document") << 8 << 2;
    }

    void changesAreReportedOnce()
    {
        QFETCH(int, change);
        QFETCH(int, reports);
        MainWindow window;
        Controller &controller = *window.controller;
        BracketFixture::NamedBracket(controller, 4);
        controller.SetWinner(controller.matches.first(), 1);
        window.undoStack->undo();
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("four.lmr"));
        QVERIFY(controller.SaveDocument(saved));
        window.undoStack->setClean();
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
        QCOMPARE(shown.count(), reports);
    }

    void routes_data()
    {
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
        QTest::newRow("traversal") << "" << QByteArray("GET") << QByteArray("/../etc/passwd") << 404 << false;
        QTest::newRow("encoded traversal") << "" << QByteArray("GET") << QByteArray("/%2e%2e/%2e%2e/etc/passwd") << 404
                                           << false;
        QTest::newRow("traversal to the json")
            << "" << QByteArray("GET") << QByteArray("/api/x/../tournament.json") << 404 << false;
        QTest::newRow("post page") << "" << QByteArray("POST") << QByteArray("/") << 405 << false;
        QTest::newRow("put json") << "" << QByteArray("PUT") << QByteArray("/api/tournament.json") << 405 << false;
        QTest::newRow("delete page") << "" << QByteArray("DELETE") << QByteArray("/") << 405 << false;
        QTest::newRow("post elsewhere") << "" << QByteArray("POST") << QByteArray("/upload") << 404 << false;
        QTest::newRow("live without upgrade") << "" << QByteArray("GET") << QByteArray("/live") << 400 << false;
        QTest::newRow("page, no code") << "s3cret" << QByteArray("GET") << QByteArray("/") << 403 << false;
        QTest::newRow("page head, no code") << "s3cret" << QByteArray("HEAD") << QByteArray("/") << 403 << false;
        QTest::newRow("page, wrong code") << "s3cret" << QByteArray("GET") << QByteArray("/?code=s3cre") << 403 << false;
        QTest::newRow("page, code") << "s3cret" << QByteArray("GET") << QByteArray("/?code=s3cret") << 200 << true;
        QTest::newRow("json, no code") << "s3cret" << QByteArray("GET") << QByteArray("/api/tournament.json") << 403
                                       << false;
        QTest::newRow("json, code") << "s3cret" << QByteArray("GET") << QByteArray("/api/tournament.json?code=s3cret")
                                    << 200 << true;
        QTest::newRow("code in another case") << "s3cret" << QByteArray("GET") << QByteArray("/?code=S3CRET") << 403
                                              << false;
        QTest::newRow("encoded code") << "a b&c" << QByteArray("GET") << QByteArray("/?code=a%20b%26c") << 200
                                      << true;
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
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(accessCode), &error), qPrintable(error));

        const Reply reply = Exchange(session.Port(), RequestOf(method, target), method == "HEAD");
        QCOMPARE(reply.status, status);
        QCOMPARE(!reply.body.isEmpty(), body);
        if (status == 200) {
            QVERIFY(reply.head.contains(target.startsWith("/api") ? "application/json" : "text/html"));
            QVERIFY(!reply.head.contains("Content-Length: 0"));
        }
        if (status == 405)
            QVERIFY(reply.head.contains("Allow: GET, HEAD"));
    }

    void portInUse()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        MainWindow window;
        ShareSession session([&window] { return window.Output(); });
        QSignalSpy running(&session, &ShareSession::runningChanged);
        ShareSettings settings = ShareSettings::Loopback();
        settings.port = taken.serverPort();
        QString error;
        QVERIFY(!session.Start(settings, &error));
        QVERIFY(error.contains(QString::number(settings.port)));
        QVERIFY(!error.contains(u'\n'));
        QVERIFY(!session.IsRunning());
        QCOMPARE(running.count(), 0);
        // The same session starts on a free port afterwards.
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        QCOMPARE(running.count(), 1);
        session.Stop();
        QCOMPARE(running.count(), 2);
        QCOMPARE(session.Port(), quint16(0));
    }

    void hostileRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        // 0: any answer but a success, or none.
        QTest::addColumn<int>("status");

        const QByteArray huge(20000, 'a');
        QTest::newRow("huge header") << "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + huge + "\r\n\r\n" << 431;
        QTest::newRow("many headers") << "GET / HTTP/1.1\r\n" + QByteArray("X: y\r\n").repeated(3000) + "\r\n" << 431;
        QTest::newRow("overlong url") << "GET /" + huge + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414;
        QTest::newRow("overlong line without end") << "GET /" + huge << 414;
        QTest::newRow("bad method") << QByteArray("FROB / HTTP/1.1\r\nHost: x\r\n\r\n") << 0;
        QTest::newRow("no http") << QByteArray("GET /\r\n\r\n") << 0;
        QTest::newRow("binary") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << 0;
        QTest::newRow("absolute traversal") << RequestOf("GET", "http://127.0.0.1/../../etc/passwd") << 404;
        QTest::newRow("backslashes") << RequestOf("GET", "/..\\..\\etc\\passwd") << 404;
        QTest::newRow("double slash") << RequestOf("GET", "//etc/passwd") << 404;
        QTest::newRow("nul") << RequestOf("GET", "/%00") << 404;
        QTest::newRow("body on get") << QByteArray("GET /x HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\nab") << 0;
        QTest::newRow("websocket elsewhere")
            << QByteArray("GET /etc/passwd HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n")
            << 0;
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

        const Reply reply = Exchange(session.Port(), request);
        if (status)
            QCOMPARE(reply.status, status);
        else
            QVERIFY2(reply.status < 200 || reply.status >= 300, qPrintable(QString::number(reply.status)));
        QVERIFY(!reply.body.contains("root:"));
        // The server still serves, and the window still turns its loop.
        QCOMPARE(Exchange(session.Port(), RequestOf("GET", "/")).status, 200);
        bool turned = false;
        QTimer::singleShot(0, &window, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
    }

    void stalledConnectionsAreClosed()
    {
        MainWindow window;
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        QTcpSocket halfOpen;
        halfOpen.connectToHost(QHostAddress::LocalHost, session.Port());
        QVERIFY(halfOpen.waitForConnected(5000));
        halfOpen.write("GET / HTTP/1.1\r\n");
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, session.Port());
        QVERIFY(slow.waitForConnected(5000));
        QTimer drip;
        connect(&drip, &QTimer::timeout, &slow, [&slow] { slow.write("X"); });
        slow.write("GET / HTTP/1.1\r\nX-Slow: ");
        drip.start(300);
        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, session.Port());
        QVERIFY(silent.waitForConnected(5000));

        // Meanwhile others are served.
        QCOMPARE(Exchange(session.Port(), RequestOf("GET", "/")).status, 200);
        const int limit = GuardedTcpServer::RequestTimeout + 5000;
        QTRY_COMPARE_WITH_TIMEOUT(halfOpen.state(), QAbstractSocket::UnconnectedState, limit);
        QTRY_COMPARE_WITH_TIMEOUT(slow.state(), QAbstractSocket::UnconnectedState, limit);
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QAbstractSocket::UnconnectedState, limit);
        QVERIFY(!halfOpen.readAll().contains("200 OK"));
    }

    void manyConnectsAtOnce()
    {
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(), &error));
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        int connected = 0;
        int refused = 0;
        for (int i = 0; i < 1000; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            connect(socket.get(), &QTcpSocket::connected, this, [&connected] { ++connected; });
            connect(socket.get(), &QTcpSocket::readyRead, this, [&refused, s = socket.get()] {
                if (s->readAll().contains("503"))
                    ++refused;
            });
            socket->connectToHost(QHostAddress::LocalHost, session.Port());
            sockets.push_back(std::move(socket));
        }
        QTRY_COMPARE_WITH_TIMEOUT(connected, 1000, 30000);
        // Every connection past the limit is told so; the others wait.
        QTRY_COMPARE_WITH_TIMEOUT(refused, 1000 - GuardedTcpServer::MaxConnections, 30000);
        // Once they go, the page is served again.
        sockets.clear();
        QTRY_COMPARE_WITH_TIMEOUT(Exchange(session.Port(), RequestOf("GET", "/")).status, 200, 30000);
    }

    void jsonAndPageEscapeNames()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        const QString scriptName = QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
        const QString imageName = QStringLiteral("Eve<img src=x onerror=alert(2)>");
        const QString fontName = QStringLiteral("<font face='x\"/><script>alert(4)</script>'>Fay</font>");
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
        QCOMPARE(json.value("version").toInt(), 1);
        QCOMPARE(json.value("format").toString(), QStringLiteral("single-elimination"));
        const QJsonArray players = json.value("players").toArray();
        QCOMPARE(players.size(), 4);
        QHash<QString, QJsonObject> byName;
        for (const QJsonValue &player : players)
            byName.insert(player["richName"].toString(), player.toObject());
        QCOMPARE(byName[scriptName]["name"].toString(), QStringLiteral("<script>alert(1)</script>"));
        QCOMPARE(byName[scriptName]["memo"].toString(), QStringLiteral("<script>alert(3)</script>"));
        QCOMPARE(byName[imageName]["name"].toString(), QStringLiteral("Eve"));
        QCOMPARE(byName[fontName]["name"].toString(), QStringLiteral("Fay"));
        QVERIFY(byName[QStringLiteral("Dan")].contains("place"));
        const QJsonArray matches = json.value("matches").toArray();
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
        QVERIFY(matches.at(2).toObject()["winner"].isNull());
        const QJsonObject fed = matches.at(2).toObject()["entries"].toArray().at(0).toObject();
        QCOMPARE(fed["from"].toObject()["outcome"].toString(), QStringLiteral("winner"));

        const QByteArray page = Exchange(session.Port(), RequestOf("GET", "/")).body;
        QVERIFY(!page.isEmpty());
        // The page's own script is its only one, and no name adds a picture,
        // a handler or an element.
        QCOMPARE(page.count("<script"), 1);
        QVERIFY(!page.contains("onerror"));
        QVERIFY(!page.contains("<img"));
        QVERIFY(!page.contains("alert(3)"));
        QVERIFY(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        // The font a name asks for reaches the drawing only as an inert family.
        QVERIFY(!page.contains("<script>alert(4)"));
        QVERIFY(page.contains("<svg"));
        QVERIFY(page.contains("Dan"));
        QVERIFY(page.contains("name=\"viewport\""));
    }

    void liveChannelGetsEveryVersion_data()
    {
        QTest::addColumn<QString>("accessCode");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("open") << "" << "" << true;
        QTest::newRow("code") << "k" << "?code=k" << true;
        QTest::newRow("no code") << "k" << "" << false;
        QTest::newRow("wrong code") << "k" << "?code=K" << false;
    }

    void liveChannelGetsEveryVersion()
    {
        QFETCH(QString, accessCode);
        QFETCH(QString, query);
        QFETCH(bool, admitted);
        MainWindow window;
        Controller &controller = *window.controller;
        BracketFixture::NamedBracket(controller, 4);
        ShareSession session([&window] { return window.Output(); });
        QSignalSpy browsers(&session, &ShareSession::clientCountChanged);
        QString error;
        QVERIFY(session.Start(ShareSettings::Loopback(accessCode), &error));

        QWebSocket client;
        QList<QJsonObject> received;
        connect(&client, &QWebSocket::binaryMessageReceived, this,
                [&received](const QByteArray &message) { received.append(QJsonDocument::fromJson(message).object()); });
        QSignalSpy closed(&client, &QWebSocket::disconnected);
        client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live%2").arg(session.Port()).arg(query)));
        if (!admitted) {
            QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
            QVERIFY(received.isEmpty());
            QVERIFY(browsers.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
        QCOMPARE(received.last()["version"].toInt(), 1);
        QTRY_COMPARE(browsers.size(), 1);
        QCOMPARE(browsers.last().at(0).toInt(), 1);

        // An edit makes one version, and what it changed is in it.
        MatchNode *final = controller.matches.last();
        const int other = final->result.info == final->player1->info ? 1 : 0;
        controller.SetWinner(final, other);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 10000);
        QCOMPARE(received.last()["version"].toInt(), 2);
        QVERIFY(received.last()["orders"].toString().contains("<table>"));
        QVERIFY(received.last()["bracket"].toString().contains("<svg"));
        QCOMPARE(session.Version(), quint64(2));
        const QJsonObject json = Json(session.Port(), query.toUtf8());
        QCOMPARE(json["version"].toInt(), 2);

        // Undo is a change too; a change that shows nothing new is no version.
        window.undoStack->undo();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 10000);
        QCOMPARE(received.last()["version"].toInt(), 3);
        controller.SetWinner(final, 7);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 4, 10000);
        controller.SetWinner(final, 7);
        QTest::qWait(50);
        QCOMPARE(session.Version(), quint64(4));

        client.close();
        QTRY_COMPARE(browsers.last().at(0).toInt(), 0);
        session.Stop();
        QVERIFY(!session.IsRunning());
    }
};

QTEST_MAIN(TestShareServer)
#include "tst_shareserver.moc"
