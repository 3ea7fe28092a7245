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

    void Navigate(const QUrl &url) { Command(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url.toString()}}); }

    QString Markup() { return Evaluate(QStringLiteral("document.documentElement.outerHTML")).toString(); }

    // Whether the shared page has loaded and shows its first version.
    bool PageShown()
    {
        return Evaluate(QStringLiteral("document.readyState === 'complete' && document.body !== null"
                                       " && document.body.hasAttribute('data-version')"))
            .toBool();
    }

    // The player the result table ranks first; empty while nobody is.
    QString Champion()
    {
        return Evaluate(QStringLiteral("(function () {"
                                       "  var rows = document.querySelectorAll('#resultView tbody tr');"
                                       "  for (var i = 0; i < rows.length; ++i) {"
                                       "    if (rows[i].cells[0].textContent === '#1')"
                                       "      return rows[i].cells[1].textContent;"
                                       "  }"
                                       "  return '';"
                                       "})()"))
            .toString();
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

// Four players, the first round decided for the upper entry, the final
// open; the names as the page shows them.
QStringList SmallBracket(Controller &controller)
{
    const QStringList names{QStringLiteral("Ann Alder"), TagText, TagMarkup, QStringLiteral("Dan Drake")};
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

QUrl PageUrl(quint16 port, const QString &query = {})
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(query));
}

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

    void pageShowsTheWinnerLive()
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
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        // The page's live channel is open before the edit.
        QTRY_VERIFY_WITH_TIMEOUT(!browsers.isEmpty() && browsers.last().at(0).toInt() == 1, SystemWaitMilliseconds);
        const QString text = browser.Evaluate(QStringLiteral("document.body.innerText")).toString();
        for (const QString &name : names)
            QVERIFY2(text.contains(name), qPrintable(name));
        QCOMPARE(browser.Champion(), QString());

        MatchNode *final = controller.matches.last();
        controller.SetWinner(final, 1);
        const QString champion = PlainName::Of(final->result.info->name);
        QTRY_COMPARE_WITH_TIMEOUT(browser.Champion(), champion, 2000);
        QCOMPARE(browser.Evaluate(QStringLiteral("Number(document.body.getAttribute('data-version'))")).toInt(),
                 int(session.Version()));

        // Neither name ran anything or became a picture, before or after
        // the update.
        QCOMPARE(browser.Evaluate(QStringLiteral("typeof window.injected")).toString(), QStringLiteral("undefined"));
        QCOMPARE(browser.Evaluate(QStringLiteral("document.querySelectorAll('img').length")).toInt(), 0);
        QVERIFY(browser.Evaluate(QStringLiteral("document.body.innerText")).toString().contains(TagTextPlain));
    }

    void accessCodeHidesTheBracket()
    {
        MainWindow window;
        const QStringList names = SmallBracket(*window.controller);
        ShareSession session([&window] { return window.Output(); });
        QString error;
        QVERIFY2(session.Start(ShareSettings::Loopback(QStringLiteral("k3y")), &error), qPrintable(error));

        Browser browser;
        QString failure;
        const QUrl withoutCode = PageUrl(session.Port());
        QVERIFY2(browser.Open(withoutCode, &failure), qPrintable(failure));
        // A refusal without a body shows the browser's own error page, at
        // an address of its own.
        QTRY_VERIFY_WITH_TIMEOUT(browser.Evaluate(QStringLiteral("document.readyState === 'complete'"
                                                                 " && location.href !== 'about:blank'"))
                                     .toBool(),
                                 SystemWaitMilliseconds);
        const QString refused = browser.Markup();
        QVERIFY(!refused.isEmpty());
        for (const QString &name : names) {
            QVERIFY2(!refused.contains(name), qPrintable(name));
            QVERIFY2(!refused.contains(name.toHtmlEscaped()), qPrintable(name));
        }
        QVERIFY(!refused.contains(QStringLiteral("injected")));
        QVERIFY(!browser.PageShown());

        browser.Navigate(PageUrl(session.Port(), QStringLiteral("?code=k3y")));
        QTRY_VERIFY_WITH_TIMEOUT(browser.PageShown(), SystemWaitMilliseconds);
        const QString shown = browser.Evaluate(QStringLiteral("document.body.innerText")).toString();
        for (const QString &name : names)
            QVERIFY2(shown.contains(name), qPrintable(name));
    }
};

QTEST_MAIN(TestShareBrowser)
#include "tst_sharebrowser.moc"
