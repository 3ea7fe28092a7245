#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTcpServer>
#include <QWebSocket>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "app/sharedialog.h"
#include "app/sharing.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "shownwindow.h"
#include "servedjson.h"
#include "testsupport.h"

namespace {

quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

// Answers the Share on Network dialog the menu opens: this computer only,
// on `port` with `code`, started and closed.
void StartFromDialog(quint16 port, const QString &code = QString())
{
    BracketFixture::OnNextModal([port, code](QWidget *widget) {
        auto *dialog = qobject_cast<ShareDialog *>(widget);
        QVERIFY(dialog);
        dialog->portSpinBox->setValue(port);
        dialog->thisComputerButton->setChecked(true);
        dialog->codeEdit->setText(code);
        dialog->StartButton()->click();
        QVERIFY(dialog->IsStarted());
        BracketFixture::Press(dialog, QDialogButtonBox::Close);
    });
}

int StatusOf(const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000))
        return -1;
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QLabel *SharingStatus(MainWindow &window)
{
    for (QLabel *label : window.statusBar()->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("Sharing")))
            return label;
    }
    return nullptr;
}

} // namespace

// File > Share on Network... from the window: the entry opens the dialog
// that starts sharing and, while it runs, shows it again and stops it; the
// status bar counts the browsers, and sharing ends with the window too.
class TestSharing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }
    void init();
    void cleanup() { window.End(); }
    void startsAndStopsFromTheFileMenu();
    void refusedPortLeavesSharingOff();
    void endsWithTheWindow();
    void everyChangeShownIsAVersion_data();
    void everyChangeShownIsAVersion();
    void eachStartIsAnInstance();

private:
    ShownWindow window;
    quint16 port = 0;
};

void TestSharing::init()
{
    TestSupport::ResetProgram();
    QVERIFY(window.Start());
    port = FreePort();
    QVERIFY(port >= 1024);
}

void TestSharing::startsAndStopsFromTheFileMenu()
{
    BracketFixture::AddPlayer(*window->controller, "Ann");
    const QUrl page(QStringLiteral("http://127.0.0.1:%1/?code=k7mq2x").arg(port));
    QCOMPARE(window->shareAction->text(), QStringLiteral("S&hare on Network..."));
    StartFromDialog(port, "k7mq2x");
    window->shareAction->trigger();
    QVERIFY(window->sharing->IsOn());
    QCOMPARE(window->shareAction->text(), QStringLiteral("S&hare on Network..."));
    QLabel *status = SharingStatus(*window);
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Sharing on port %1: 0 browsers connected").arg(port));
    QCOMPARE(StatusOf(page), 200);

    // A page's live channel counts as a browser.
    QWebSocket browser;
    browser.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live?code=k7mq2x").arg(port)));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Sharing on port %1: 1 browser connected").arg(port), 5000);
    browser.close();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Sharing on port %1: 0 browsers connected").arg(port), 5000);

    // The entry shows the address again, as sharing runs; closed, sharing
    // goes on.
    QList<QUrl> shown;
    BracketFixture::OnNextModal([&shown](QWidget *widget) {
        auto *dialog = qobject_cast<ShareDialog *>(widget);
        QVERIFY(dialog && dialog->IsStarted());
        QVERIFY(dialog->addressesPanel->isVisible());
        QVERIFY(dialog->StopButton()->isVisible());
        shown = dialog->Urls();
        BracketFixture::Press(dialog, QDialogButtonBox::Close);
    });
    window->shareAction->trigger();
    QCOMPARE(shown, QList<QUrl>{page});
    QVERIFY(window->sharing->IsOn());
    QCOMPARE(StatusOf(page), 200);

    // Its Stop Sharing ends it.
    BracketFixture::OnNextModal([](QWidget *widget) {
        auto *dialog = qobject_cast<ShareDialog *>(widget);
        QVERIFY(dialog);
        dialog->StopButton()->click();
        QVERIFY(!dialog->IsStarted());
        BracketFixture::Press(dialog, QDialogButtonBox::Close);
    });
    window->shareAction->trigger();
    QVERIFY(!window->sharing->IsOn());
    QVERIFY(!status->isVisible());
    QCOMPARE(window->shareAction->text(), QStringLiteral("S&hare on Network..."));
    QCOMPARE(StatusOf(page), 0);
}

// A port that another program holds: the dialog says so, and closed, nothing
// is shared.
void TestSharing::refusedPortLeavesSharingOff()
{
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost, port));
    QString error;
    BracketFixture::OnNextModal([this, &error](QWidget *widget) {
        auto *dialog = qobject_cast<ShareDialog *>(widget);
        QVERIFY(dialog);
        dialog->portSpinBox->setValue(port);
        dialog->thisComputerButton->setChecked(true);
        dialog->StartButton()->click();
        QVERIFY(!dialog->IsStarted());
        error = dialog->errorLabel->text();
        BracketFixture::Press(dialog, QDialogButtonBox::Close);
    });
    window->shareAction->trigger();
    QVERIFY2(error.contains(QString::number(port)), qPrintable(error));
    QVERIFY(!window->sharing->IsOn());
    QVERIFY(!SharingStatus(*window)->isVisible());
}

// An unchanged document closes without a question.
void TestSharing::endsWithTheWindow()
{
    StartFromDialog(port);
    window->shareAction->trigger();
    QVERIFY(window->sharing->IsOn());
    QVERIFY(window->close());
    QVERIFY(!window->sharing->IsOn());
}

// What the page and the JSON show changes with the document's name and
// the language too, and each such change is a version of its own, at once.
void TestSharing::everyChangeShownIsAVersion_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("save as") << true;
    QTest::newRow("language") << false;
}

void TestSharing::everyChangeShownIsAVersion()
{
    QFETCH(bool, saveAs);
    BracketFixture::AddPlayer(*window->controller, "Ann");
    ShareSession &session = window->sharing->Session();
    QString error;
    QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
    const QJsonObject first = ServedJson(session.Port());
    QCOMPARE(first["version"].toInt(), 1);
    QCOMPARE(first["title"].toString(), QStringLiteral("Untitled"));

    QTemporaryDir folder;
    if (saveAs) {
        Prompt::PushAnswer(folder.filePath(QStringLiteral("Spring Cup.lmr")));
        QVERIFY(window->fileOpenUtility->SaveFileAs());
    } else {
        window->DoSwitchLanguage(window->chineseAction);
    }
    // The server has a version once the thread that writes it hands it over.
    QJsonObject second;
    QTRY_COMPARE_WITH_TIMEOUT((second = ServedJson(session.Port()))["version"].toInt(), 2, 5000);
    QCOMPARE(second["instance"], first["instance"]);
    if (saveAs) {
        QCOMPARE(second["title"].toString(), QStringLiteral("Spring Cup"));
        QCOMPARE(second["words"], first["words"]);
    } else {
        QVERIFY(second["title"] != first["title"]);
        QVERIFY(second["words"] != first["words"]);
        window->DoSwitchLanguage(window->englishAction);
    }
}

// A page compares versions only within one run of sharing: each start
// names a new one, and counts from 1 again.
void TestSharing::eachStartIsAnInstance()
{
    BracketFixture::AddPlayer(*window->controller, "Ann");
    ShareSession &session = window->sharing->Session();
    QString error;
    QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
    BracketFixture::AddPlayer(*window->controller, "Bo");
    QJsonObject first;
    QTRY_COMPARE_WITH_TIMEOUT((first = ServedJson(session.Port()))["version"].toInt(), 2, 5000);
    QCOMPARE(first["instance"].toString().size(), 16);

    session.Stop();
    QVERIFY2(session.Start(ShareSettings::Loopback(), &error), qPrintable(error));
    const QJsonObject second = ServedJson(session.Port());
    QCOMPARE(second["version"].toInt(), 1);
    QCOMPARE(second["instance"].toString().size(), 16);
    QVERIFY(second["instance"] != first["instance"]);
    QCOMPARE(second["players"], first["players"]);
}

QTEST_MAIN(TestSharing)
#include "tst_sharing.moc"
