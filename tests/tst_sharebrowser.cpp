#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QWebSocket>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "childprocess.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "net/plainname.h"
#include "net/sharesession.h"
#include "testsupport.h"

namespace {

// Debian's package, which scripts/install-deps installs.
const QString ChromiumProgram = QStringLiteral("/usr/bin/chromium");

// A single wait for one answer of the browser.
constexpr int AnswerMilliseconds = 10000;

// Headless Chromium on a profile of its own, driven through its DevTools
// protocol: the test reads the page's DOM as a script on the page sees it.
class Browser
{
public:
    Browser() : process(QStringLiteral("chromium")) {}
    ~Browser()
    {
        // Closed through its own protocol the browser ends its helper
        // processes and is done with the profile before the folder goes.
        if (devtools.state() == QAbstractSocket::ConnectedState) {
            Command(QStringLiteral("Browser.close"), {});
            process.WaitForExit(AnswerMilliseconds);
        }
        devtools.abort();
        process.Stop();
    }
    Browser(const Browser &) = delete;
    Browser &operator=(const Browser &) = delete;

    // Starts the browser on `url` and connects to that page's target.
    bool Open(const QUrl &url, QString *failure)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Nothing of the browser lands in the home folder of whoever runs
        // the tests.
        environment.insert(QStringLiteral("HOME"), profile.path());
        process.SetEnvironment(environment);
        const QStringList arguments{
            QStringLiteral("--headless"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--disable-quic"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("profile")),
            QStringLiteral("--remote-debugging-port=0"),
            url.toString(),
        };
        if (!process.Start(ChromiumProgram, arguments)) {
            *failure = process.Report();
            return false;
        }

        // The browser writes the port it picked, then a line with the path of
        // its own target.
        QFile portFile(profile.filePath(QStringLiteral("profile/DevToolsActivePort")));
        quint16 port = 0;
        const auto portKnown = [&] {
            if (!portFile.open(QIODevice::ReadOnly))
                return false;
            const QList<QByteArray> lines = portFile.readAll().split('\n');
            portFile.close();
            port = lines.size() > 1 ? lines.first().toUShort() : 0;
            return port != 0;
        };
        if (!WaitUntil({&process}, QStringLiteral("DevToolsActivePort"), portKnown, SystemWaitMilliseconds, failure))
            return false;

        QNetworkAccessManager network;
        QString target;
        const auto pageListed = [&] {
            QNetworkReply *reply =
                network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json/list").arg(port))));
            QSignalSpy finished(reply, &QNetworkReply::finished);
            finished.wait(AnswerMilliseconds);
            const QJsonArray targets = QJsonDocument::fromJson(reply->readAll()).array();
            reply->deleteLater();
            for (const QJsonValue &entry : targets) {
                if (entry[QStringLiteral("type")].toString() == QStringLiteral("page"))
                    target = entry[QStringLiteral("webSocketDebuggerUrl")].toString();
            }
            return !target.isEmpty();
        };
        if (!WaitUntil({&process}, QStringLiteral("the page's target"), pageListed, SystemWaitMilliseconds, failure))
            return false;

        QObject::connect(&devtools, &QWebSocket::textMessageReceived, &devtools, [this](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QStringLiteral("id")))
                answers.insert(message[QStringLiteral("id")].toInt(), message);
        });
        devtools.open(QUrl(target));
        return WaitUntil(
            {&process}, QStringLiteral("the DevTools connection"),
            [this] { return devtools.state() == QAbstractSocket::ConnectedState; }, SystemWaitMilliseconds, failure);
    }

    // The answer to one DevTools command; empty when none comes in time.
    QJsonObject Command(const QString &method, const QJsonObject &params)
    {
        const int id = ++lastId;
        const QJsonObject command{{QStringLiteral("id"), id},
                                  {QStringLiteral("method"), method},
                                  {QStringLiteral("params"), params}};
        devtools.sendTextMessage(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
        QString failure;
        if (!WaitUntil({&process}, method, [&] { return answers.contains(id); }, AnswerMilliseconds, &failure)) {
            qWarning("%s", qPrintable(failure));
            return {};
        }
        return answers.take(id);
    }

    // What the expression gives in the page, as JSON.
    QJsonValue Evaluate(const QString &expression)
    {
        const QJsonObject answer = Command(QStringLiteral("Runtime.evaluate"),
                                           {{QStringLiteral("expression"), expression},
                                            {QStringLiteral("returnByValue"), true}});
        return answer[QStringLiteral("result")][QStringLiteral("result")][QStringLiteral("value")];
    }
    QString Text(const QString &expression) { return Evaluate(expression).toString(); }
    QStringList Texts(const QString &selector)
    {
        QStringList texts;
        const QJsonArray values =
            Evaluate(QStringLiteral("Array.from(document.querySelectorAll('%1')).map(function (e) {"
                                    "  return e.textContent; })")
                         .arg(selector))
                .toArray();
        for (const QJsonValue &value : values)
            texts << value.toString();
        return texts;
    }

    void Navigate(const QUrl &url) { Command(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url.toString()}}); }

    // The page is shown as a screen of this size shows it; `mobile` as a
    // phone's browser does, with touch and the viewport's meta tag.
    void Emulate(int width, int height, bool mobile)
    {
        Command(QStringLiteral("Emulation.setDeviceMetricsOverride"),
                {{QStringLiteral("width"), width},
                 {QStringLiteral("height"), height},
                 {QStringLiteral("deviceScaleFactor"), mobile ? 3 : 1},
                 {QStringLiteral("mobile"), mobile}});
    }

    // Opens the address on a screen of this size (see Emulate): the screen is
    // set on a blank page first, so the page lays itself out only once.
    bool OpenOnScreen(const QUrl &url, int width, int height, bool mobile, QString *failure)
    {
        if (!Open(QUrl(QStringLiteral("about:blank")), failure))
            return false;
        Emulate(width, height, mobile);
        Navigate(url);
        return true;
    }

    // Types into the field, key by key as far as the page can tell.
    void Type(const QString &field, const QString &text)
    {
        Evaluate(QStringLiteral("document.querySelector('%1').focus()").arg(field));
        Command(QStringLiteral("Input.insertText"), {{QStringLiteral("text"), text}});
    }

    QString Markup() { return Text(QStringLiteral("document.documentElement.outerHTML")); }

    // Whether the shared page has drawn a version of the document.
    bool PageShown()
    {
        return Evaluate(QStringLiteral("document.readyState === 'complete' && document.body !== null"
                                       " && document.body.hasAttribute('data-version')"))
            .toBool();
    }
    int VersionShown() { return Text(QStringLiteral("document.body.getAttribute('data-version')")).toInt(); }
    QString InstanceShown() { return Text(QStringLiteral("document.body.getAttribute('data-instance')")); }

    // The player the result table ranks first; empty while nobody is.
    QString Champion()
    {
        return Text(QStringLiteral("(function () {"
                                   "  var rows = document.querySelectorAll('#resultView tbody tr');"
                                   "  for (var i = 0; i < rows.length; ++i) {"
                                   "    if (rows[i].cells[0].textContent === '#1')"
                                   "      return rows[i].cells[1].textContent;"
                                   "  }"
                                   "  return '';"
                                   "})()"));
    }

private:
    QTemporaryDir profile;
    ChildProcess process;
    QWebSocket devtools;
    int lastId = 0;
    QHash<int, QJsonObject> answers;
};

// A name whose plain text reads like markup, and one that carries markup:
// neither may become an element of the page.
const QString TagText = QStringLiteral("&lt;img src=x onerror=window.injected=1&gt;");
const QString TagTextPlain = QStringLiteral("<img src=x onerror=window.injected=1>");
const QString TagMarkup = QStringLiteral("Evelyn Eagle<img src=x onerror=window.injected=2>");
// Two players of one name, who are two players all the same.
const QString Twin = QStringLiteral("Ann Alder");

// Four players, two of them of one name, the first round decided for the
// upper entry, the final open; the names as the page shows them.
QStringList SmallBracket(Controller &controller)
{
    const QStringList names{Twin, TagText, TagMarkup, Twin};
    for (const QString &name : names)
        BracketFixture::AddPlayer(controller, name);
    controller.ArrangeBrackets(false);
    const QList<MatchNode *> matches = controller.matches;
    for (MatchNode *match : matches) {
        if (match != matches.last())
            controller.SetWinner(match, 0);
    }
    QStringList shown;
    for (const QString &name : names)
        shown << PlainName::Of(name);
    return shown;
}

// Twelve players in double elimination, the first fourteen matches in
// playing order decided (every third one by a score); one name is longer
// than a phone is wide.
void DoubleBracket(Controller &controller)
{
    const QStringList names{QStringLiteral("Ann Alder"), QStringLiteral("Bo Birch"), QStringLiteral("Cy Cedar"),
                            QStringLiteral("Dan Drake"), QStringLiteral("Eve Elm"), QStringLiteral("Fay Fir"),
                            QStringLiteral("Gus Gale"), QStringLiteral("Hal Hazel"), QStringLiteral("Ivy Ide"),
                            QStringLiteral("Jo Juniper"),
                            QStringLiteral("Maximiliane Alexandrovna Wolkonskaja-Rasumowskaja von Hohenberg"),
                            QStringLiteral("Lu Larch")};
    for (const QString &name : names)
        BracketFixture::AddPlayer(controller, name);
    controller.SetFormat(TournamentFormat::DoubleElimination);
    controller.ArrangeBrackets(false);
    for (int decided = 0; decided < 14; ++decided) {
        for (MatchNode *match : controller.OrderedMatches()) {
            if (!match->result.info && match->player1->info && match->player2->info) {
                if (decided % 3 == 1)
                    controller.SetScore(match, 3, decided % 2);
                else
                    controller.SetWinner(match, decided % 2);
                break;
            }
        }
    }
}

QUrl PageUrl(quint16 port, const QString &query = {})
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(query));
}

// Elements of the page (but the drawing's insides, which scroll in their
// box) that reach past either side of the screen.
const QString Overflowing = QStringLiteral(
    "(function () {"
    "  var width = document.documentElement.clientWidth, wide = [];"
    "  document.querySelectorAll('body *').forEach(function (e) {"
    "    if (e.closest('svg'))"
    "      return;"
    "    var box = e.getBoundingClientRect();"
    "    if (box.width > 0 && (box.left < -0.5 || box.right > width + 0.5))"
    "      wide.push(e.tagName + (e.id ? '#' + e.id : '') + ' ' + Math.round(box.left) + '..' + Math.round(box.right));"
    "  });"
    "  if (document.documentElement.scrollWidth > width)"
    "    wide.push('the page, ' + document.documentElement.scrollWidth);"
    "  return wide.join('; ');"
    "})()");

} // namespace

class TestShareBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo(ChromiumProgram).isExecutable())
            QSKIP("Chromium is not installed at /usr/bin/chromium (scripts/install-deps installs it)");
        TestSupport::IsolateProgram();
    }

    // The drawing and the tables come from the JSON, every name as text;
    // a winner set in the program reaches the open page in place, where its
    // reader is.
    void drawsTheBracketLive()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        const QStringList names = SmallBracket(controller);
        QCOMPARE(names.at(1), TagTextPlain);
        ShareSession session([&window] { return window.Output(); });
        QSignalSpy browsers(&session, &ShareSession::clientCountChanged);
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));

        Browser browser;
        QString failure;
        QVERIFY2(browser.Open(PageUrl(session.Port()), &failure), qPrintable(failure));
        // Small enough that the page scrolls.
        browser.Emulate(500, 300, false);
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        // The page's live channel is open before the edit.
        QTRY_VERIFY_WITH_TIMEOUT(!browsers.isEmpty() && browsers.last().at(0).toInt() == 1, SystemWaitMilliseconds);
        for (const QString &part : {QStringLiteral("#drawing"), QStringLiteral("#orderView"),
                                    QStringLiteral("#resultView")}) {
            const QString text = browser.Text(QStringLiteral("document.querySelector('%1').textContent").arg(part));
            for (const QString &name : names)
                QVERIFY2(text.contains(name), qPrintable(part + QStringLiteral(": ") + name));
        }
        // The two of one name are two rows of the drawing, and two players
        // to find.
        QCOMPARE(browser.Evaluate(QStringLiteral("new Set(Array.from(document.querySelectorAll("
                                                 "'#drawing text[data-player]')).filter(function (t) {"
                                                 "  return t.textContent === '%1';"
                                                 "}).map(function (t) { return t.getAttribute('data-player'); })).size")
                                      .arg(Twin))
                     .toInt(),
                 2);
        browser.Type(QStringLiteral("#find"), Twin.toLower());
        QTRY_COMPARE_WITH_TIMEOUT(browser.Texts(QStringLiteral("#found h3")), QStringList({Twin, Twin}),
                                  AnswerMilliseconds);
        QCOMPARE(browser.Champion(), QString());

        browser.Evaluate(QStringLiteral("window.drawn = document.querySelector('#drawing svg');"
                                        "window.scrollTo(0, 80)"));
        const int scrolled = browser.Evaluate(QStringLiteral("window.scrollY")).toInt();
        QVERIFY(scrolled > 0);
        MatchNode *final = controller.matches.last();
        controller.SetWinner(final, 1);
        const QString champion = PlainName::Of(final->result.info->name);
        QTRY_COMPARE_WITH_TIMEOUT(browser.Champion(), champion, 2000);
        QCOMPARE(browser.VersionShown(), int(session.Version()));
        QCOMPARE(browser.Texts(QStringLiteral("#drawing text.winner")).count(champion), 2);
        // Changed in place: the same drawing, the reader where they were,
        // and what was found still marked.
        QVERIFY(browser.Evaluate(QStringLiteral("document.querySelector('#drawing svg') === window.drawn")).toBool());
        QCOMPARE(browser.Evaluate(QStringLiteral("window.scrollY")).toInt(), scrolled);
        QVERIFY(browser.Evaluate(QStringLiteral("document.querySelectorAll('#drawing text.hit').length")).toInt() >= 2);

        // Neither name ran anything or became a picture, before or after
        // the update.
        QCOMPARE(browser.Text(QStringLiteral("typeof window.injected")), QStringLiteral("undefined"));
        QCOMPARE(browser.Evaluate(QStringLiteral("document.querySelectorAll('img').length")).toInt(), 0);
        QVERIFY(browser.Text(QStringLiteral("document.body.innerText")).contains(TagTextPlain));
    }

    // A spectator types part of a name: that player's names and matches
    // stand out, and the matches are listed as played, to play (both
    // players known) and waiting for an opponent.
    void findsAPlayersMatches()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        DoubleBracket(controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
        Browser browser;
        QString failure;
        QVERIFY2(browser.Open(PageUrl(session.Port()), &failure), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);

        // A player with a match of each kind: played one, plays one now
        // or waits for one.
        QStringList played, current, next;
        const PlayerInfo *player = nullptr;
        for (const PlayerInfo *candidate : std::as_const(controller.players)) {
            played.clear();
            current.clear();
            next.clear();
            for (const MatchNode *match : controller.OrderedMatches()) {
                if (match->player1->info != candidate && match->player2->info != candidate)
                    continue;
                const QString number = QStringLiteral("#%1").arg(controller.MatchNumber(match));
                if (match->result.info)
                    played << number;
                else if (match->player1->info && match->player2->info)
                    current << number;
                else
                    next << number;
            }
            if (!played.isEmpty() && (!current.isEmpty() || !next.isEmpty())) {
                player = candidate;
                break;
            }
        }
        QVERIFY(player);
        browser.Type(QStringLiteral("#find"), player->name.left(5).toUpper());
        QTRY_COMPARE_WITH_TIMEOUT(browser.Texts(QStringLiteral("#found h3")), QStringList({player->name}),
                                  AnswerMilliseconds);
        const auto listed = [&browser](const QString &heading) {
            return browser.Evaluate(QStringLiteral("(function () {"
                                                   "  var numbers = [], h4 = Array.from(document.querySelectorAll("
                                                   "    '#found h4')).filter(function (h) {"
                                                   "      return h.textContent === '%1'; })[0];"
                                                   "  for (var e = h4 && h4.nextElementSibling;"
                                                   "       e && e.tagName === 'BUTTON'; e = e.nextElementSibling)"
                                                   "    numbers.push(e.querySelector('b').textContent);"
                                                   "  return numbers.join(' ');"
                                                   "})()")
                                        .arg(heading))
                .toString()
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        QCOMPARE(listed(QStringLiteral("Played")), played);
        QCOMPARE(listed(QStringLiteral("To play")), current);
        QCOMPARE(listed(QStringLiteral("Waiting for an opponent")), next);

        // Their names stand out in the drawing, nobody else's; their rows
        // in both tables.
        const QString id = QStringLiteral("p%1").arg(player->serial);
        QCOMPARE(browser.Evaluate(QStringLiteral("Array.from(document.querySelectorAll('#drawing text.hit'))"
                                                 ".every(function (t) { return t.getAttribute('data-player') === '%1'; })"
                                                 " && document.querySelectorAll('#drawing text.hit').length"
                                                 " === document.querySelectorAll('#drawing text[data-player=\"%1\"]')"
                                                 ".length")
                                      .arg(id))
                     .toBool(),
                 true);
        QCOMPARE(browser.Evaluate(QStringLiteral("document.querySelectorAll('#orderView tr.hit').length")).toInt(),
                 int(played.size() + current.size() + next.size()));
        QCOMPARE(browser.Texts(QStringLiteral("#resultView tr.hit td:last-child")), QStringList({player->name}));
    }

    // Sharing stopped and started again on the same port is another
    // instance: the open page says the channel is lost meanwhile, then
    // shows the document as it is now.
    void followsARestartOfSharing()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        SmallBracket(controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
        const quint16 port = session.Port();
        Browser browser;
        QString failure;
        QVERIFY2(browser.Open(PageUrl(port), &failure), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        const QString instance = browser.InstanceShown();
        QVERIFY(!instance.isEmpty());

        session.Stop();
        QTRY_COMPARE_WITH_TIMEOUT(browser.Text(QStringLiteral("document.getElementById('state').textContent")),
                                  QStringLiteral("Connection lost: trying again..."), AnswerMilliseconds);
        MatchNode *final = controller.matches.last();
        controller.SetWinner(final, 0);
        const QString champion = PlainName::Of(final->result.info->name);
        ShareSettings again = ShareSettings::Loopback();
        again.port = port;
        QVERIFY2(session.Start(again, &error), qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(browser.Champion(), champion, SystemWaitMilliseconds);
        QVERIFY(browser.InstanceShown() != instance);
        QCOMPARE(browser.VersionShown(), int(session.Version()));
        QTRY_COMPARE_WITH_TIMEOUT(browser.Text(QStringLiteral("document.getElementById('state').textContent")),
                                  QString(), AnswerMilliseconds);
    }

    // Another language in the program rewords the open page at once: its
    // navigation, headings, table headers and the word for a lost channel.
    void followsTheLanguage()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        controller.SetFormat(TournamentFormat::DoubleElimination);
        SmallBracket(controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
        Browser browser;
        QString failure;
        QVERIFY2(browser.Open(PageUrl(session.Port()), &failure), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        QCOMPARE(browser.Texts(QStringLiteral("nav a")),
                 QStringList({QStringLiteral("Brackets"), QStringLiteral("Orders"), QStringLiteral("Results")}));
        const int english = browser.VersionShown();

        window.chineseAction->trigger();
        QCoreApplication::sendPostedEvents();
        const QStringList sections{QStringLiteral("对阵图"), QStringLiteral("赛序"), QStringLiteral("成绩")};
        QTRY_COMPARE_WITH_TIMEOUT(browser.Texts(QStringLiteral("nav a")), sections, AnswerMilliseconds);
        QCOMPARE(browser.Texts(QStringLiteral("main h2")), sections);
        QCOMPARE(browser.Texts(QStringLiteral("#drawing h3")).mid(0, 2),
                 QStringList({QStringLiteral("胜者组"), QStringLiteral("败者组")}));
        QCOMPARE(browser.Texts(QStringLiteral("#orderView th")).mid(0, 3),
                 QStringList({QStringLiteral("场次"), QStringLiteral("轮次"), QStringLiteral("组别")}));
        QCOMPARE(browser.Texts(QStringLiteral("#resultView th")),
                 QStringList({QStringLiteral("名次"), QStringLiteral("选手")}));
        QVERIFY(browser.VersionShown() > english);

        session.Stop();
        QTRY_COMPARE_WITH_TIMEOUT(browser.Text(QStringLiteral("document.getElementById('state').textContent")),
                                  QStringLiteral("连接中断，正在重试..."), AnswerMilliseconds);
        window.englishAction->trigger();
    }

    void refusalAsksForTheCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as given") << QStringLiteral("k3Y");
        QTest::newRow("in capitals") << QStringLiteral("K3Y");
    }

    // Without the access code the page shows nothing of the document, only
    // a field for the code; the code typed there, in any case, opens it.
    void refusalAsksForTheCode()
    {
        QFETCH(QString, typed);
        MainWindow window;
        const QStringList names = SmallBracket(*window.controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(QStringLiteral("k3Y")), &error), qPrintable(error));

        Browser browser;
        QString failure;
        QVERIFY2(browser.Open(PageUrl(session.Port()), &failure), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(QStringLiteral("document.readyState === 'complete'"
                                                                 " && location.href !== 'about:blank'"))
                                     .toBool(),
                                 SystemWaitMilliseconds);
        QVERIFY(browser.Evaluate(QStringLiteral("document.querySelector('form input[name=code]') !== null")).toBool());
        const QString refused = browser.Markup();
        for (const QString &name : names) {
            QVERIFY2(!refused.contains(name), qPrintable(name));
            QVERIFY2(!refused.contains(name.toHtmlEscaped()), qPrintable(name));
        }
        QVERIFY(!refused.contains(QStringLiteral("injected")));
        QVERIFY(browser.Text(QStringLiteral("document.body.innerText")).contains(QStringLiteral("access code")));
        QVERIFY(!browser.PageShown());

        browser.Type(QStringLiteral("#code"), typed);
        browser.Evaluate(QStringLiteral("document.querySelector('form').requestSubmit()"));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        QCOMPARE(browser.Text(QStringLiteral("new URLSearchParams(location.search).get('code')")), typed);
        const QString shown = browser.Text(QStringLiteral("document.body.innerText"));
        for (const QString &name : names)
            QVERIFY2(shown.contains(name), qPrintable(name));
    }

    // On a phone nothing reaches past the screen's sides (the order table
    // turns into one card per match; the drawing scrolls in its own box),
    // and a section jumped to keeps its heading below the sticky header.
    void phoneShowsEverythingWithinItsWidth()
    {
        MainWindow window;
        DoubleBracket(*window.controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
        Browser browser;
        QString failure;
        QVERIFY2(browser.OpenOnScreen(PageUrl(session.Port()), 390, 844, true, &failure), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        QCOMPARE(browser.Evaluate(QStringLiteral("window.innerWidth")).toInt(), 390);
        browser.Type(QStringLiteral("#find"), QStringLiteral("maximiliane"));
        QTRY_VERIFY_WITH_TIMEOUT(!browser.Texts(QStringLiteral("#found h3")).isEmpty(), AnswerMilliseconds);
        QCOMPARE(browser.Text(Overflowing), QString());

        for (const QString &section : {QStringLiteral("orders"), QStringLiteral("results")}) {
            browser.Evaluate(QStringLiteral("location.hash = '#%1'").arg(section));
            QTRY_VERIFY_WITH_TIMEOUT(
                browser.Evaluate(QStringLiteral("(function () {"
                                                "  var heading = document.querySelector('#%1 h2').getBoundingClientRect();"
                                                "  var header = document.querySelector('header').getBoundingClientRect();"
                                                "  return heading.top >= header.bottom && heading.bottom <= innerHeight;"
                                                "})()")
                                     .arg(section))
                    .toBool(),
                AnswerMilliseconds);
        }
    }

    // On a TV the view fits the screen, whatever the bracket's size, and
    // turns from part to part by itself.
    void tvFitsTheScreen()
    {
        MainWindow window;
        DoubleBracket(*window.controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
        Browser browser;
        QString failure;
        QVERIFY2(browser.OpenOnScreen(PageUrl(session.Port(), QStringLiteral("?view=tv")), 1920, 1080, false, &failure), qPrintable(failure));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        const QString fits = QStringLiteral(
            "(function () {"
            "  var page = document.documentElement, shown = document.querySelector('#tv svg, #tv table');"
            "  if (!shown || page.scrollWidth > innerWidth || page.scrollHeight > innerHeight)"
            "    return false;"
            "  var box = shown.getBoundingClientRect();"
            "  return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;"
            "})()");
        const auto heading = [&browser] { return browser.Text(QStringLiteral("document.querySelector('#tv h2').textContent")); };
        QTRY_COMPARE_WITH_TIMEOUT(heading(), QStringLiteral("Winners' Bracket"), AnswerMilliseconds);
        QVERIFY(browser.Evaluate(fits).toBool());
        // The part is drawn larger than on a desktop's page, not smaller.
        QVERIFY(browser.Evaluate(QStringLiteral("document.querySelector('#tv svg').getBoundingClientRect().height"
                                                " > document.querySelector('#drawing svg').getAttribute('height')"))
                    .toBool());
        QTRY_COMPARE_WITH_TIMEOUT(heading(), QStringLiteral("Losers' Bracket"), SystemWaitMilliseconds);
        QVERIFY(browser.Evaluate(fits).toBool());

        // The button leaves the view, and takes the page back to its sections.
        browser.Evaluate(QStringLiteral("document.getElementById('tvButton').click()"));
        QVERIFY(!browser.Evaluate(QStringLiteral("document.body.classList.contains('tv')")).toBool());
        QCOMPARE(browser.Text(QStringLiteral("location.search")), QString());
        QVERIFY(browser.Evaluate(QStringLiteral("document.getElementById('drawing').offsetHeight > 0")).toBool());
    }
};

QTEST_MAIN(TestShareBrowser)
#include "tst_sharebrowser.moc"
