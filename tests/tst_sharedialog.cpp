/*
 * Tests the sharing dialog and the address helpers behind it, driving the real dialog with fake
 * start and stop callbacks and a fixed list of machine addresses. FakeServer hands the dialog
 * callbacks that record each ShareSettings they are given and answer with a preset error. Shown
 * builds the dialog on those callbacks and shows it, and its Start clicks the Start button as a
 * user would. Data-driven tests pair a _data function that fills rows with a test that fetches
 * them by column name.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrlQuery>

#include "app/sharedialog.h"
#include "model/settingsstore.h"
#include "net/qrcode.h"
#include "net/shareaddresses.h"
#include "testsupport.h"

namespace {

const QList<QHostAddress> TwoNetworks = {QHostAddress(QStringLiteral("192.168.1.5")),
                                         QHostAddress(QStringLiteral("10.0.0.2"))};

// Parses each text into a QHostAddress in order; an empty list gives an empty list.
QList<QHostAddress> Addresses(const QStringList &texts)
{
    QList<QHostAddress> addresses;
    for (const QString &text : texts)
        addresses.append(QHostAddress(text));
    return addresses;
}

// FullyEncoded keeps percent escapes such as %20 as they are, so the rows can spell out the exact
// encoded URLs and QCOMPARE prints readable differences.
QStringList Texts(const QList<QUrl> &urls)
{
    QStringList texts;
    for (const QUrl &url : urls)
        texts.append(url.toString(QUrl::FullyEncoded));
    return texts;
}

// Start and stop functions that record what they were asked; starting
// answers with `error` (started when empty).
struct FakeServer
{
    // With the default empty error, every start succeeds.
    explicit FakeServer(const QString &error = QString()) : error(error) {}

    ShareDialog::StartFunction Start()
    {
        // The lambda captures this, so the FakeServer must outlive the dialog holding it; each
        // test declares the server before Shown, so it is destroyed after the dialog. The message
        // is written even when empty, and the result is true only when error is empty.
        return [this](const ShareSettings &settings, QString *message) {
            asked.append(settings);
            *message = error;
            return error.isEmpty();
        };
    }
    ShareDialog::StopFunction Stop()
    {
        // Counts calls, so a test can check that Stop Sharing stopped exactly once.
        return [this] { ++stops; };
    }

    // Public so a test can clear it between two starts and turn a refusal into a success.
    QString error;
    QList<ShareSettings> asked;
    int stops = 0;
};

// The dialog as the user sees it, on fixed addresses.
struct Shown
{
    // The addresses are captured by value, so the dialog keeps its own copy whatever the caller's
    // list does afterwards.
    explicit Shown(FakeServer &server, const QList<QHostAddress> &addresses = TwoNetworks)
        : dialog(nullptr, server.Start(), server.Stop(), [addresses] { return addresses; })
    {
        // Showing is needed for the isVisible checks and for the layout to give widgets their real
        // geometry.
        dialog.show();
    }

    // Goes through a real mouse click on the button rather than calling the dialog directly.
    void Start() { QTest::mouseClick(dialog.StartButton(), Qt::LeftButton); }

    // Nothing but the dialog's own spacing between the settings and what
    // follows them.
    int GapBelowTheSettings() const
    {
        // Whatever follows the settings: the error label when it is shown, otherwise the addresses
        // intro, whose top mapTo gives in the dialog's coordinates.
        const int below = dialog.errorLabel->isVisible() ? dialog.errorLabel->geometry().top()
                                                         : dialog.addressesIntro->mapTo(&dialog, QPoint()).y();
        // The code row's label, edit and button can differ in height, so the settings end at the
        // lowest of the three.
        const int settings = std::max({dialog.codeLabel->geometry().bottom(), dialog.codeEdit->geometry().bottom(),
                                       dialog.randomCodeButton->geometry().bottom()});
        // QRect::bottom() is top plus height minus one, hence the extra 1: settings ending at 99
        // and the next widget starting at 106 leave 6 pixels.
        return below - settings - 1;
    }

    ShareDialog dialog;
};

} // namespace

// Each private slot is a test; initTestCase runs once, init before each test function and each
// data row.
class TestShareDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }
    void init() { TestSupport::ResetProgram(); }

    void addressesForPortInterfacesAndCode_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("allInterfaces");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("two networks") << QStringList{"192.168.1.5", "10.0.0.2"} << 8080 << true << QString()
                                      << QStringList{"http://192.168.1.5:8080/", "http://10.0.0.2:8080/"};
        QTest::newRow("loopback and IPv6 left out")
            << QStringList{"127.0.0.1", "::1", "fe80::1", "192.168.1.5"} << 8080 << true << QString()
            << QStringList{"http://192.168.1.5:8080/"};
        QTest::newRow("one address twice") << QStringList{"192.168.1.5", "192.168.1.5"} << 80 << true << QString()
                                           << QStringList{"http://192.168.1.5:80/"};
        QTest::newRow("this computer only") << QStringList{"192.168.1.5"} << 9000 << false << QString()
                                            << QStringList{"http://127.0.0.1:9000/"};
        QTest::newRow("no network") << QStringList{"127.0.0.1"} << 8080 << true << QString()
                                    << QStringList{"http://127.0.0.1:8080/"};
        QTest::newRow("code") << QStringList{"192.168.1.5"} << 8080 << true << "k7mq2x"
                              << QStringList{"http://192.168.1.5:8080/?code=k7mq2x"};
        // Space, &, #, +, / and = are all escaped so the code cannot end or split the query, and é
        // goes as its UTF-8 bytes %C3%A9; 65535 is the highest port.
        QTest::newRow("code percent-encoded")
            << QStringList{"192.168.1.5", "10.0.0.2"} << 65535 << true << QString::fromUtf8("a b&c#+/=é")
            << QStringList{"http://192.168.1.5:65535/?code=a%20b%26c%23%2B%2F%3D%C3%A9",
                           "http://10.0.0.2:65535/?code=a%20b%26c%23%2B%2F%3D%C3%A9"};
        // Even with no addresses at all, this computer only still gives the loopback URL, with <
        // and > escaped.
        QTest::newRow("code, this computer only") << QStringList() << 8080 << false << "<b>"
                                                  << QStringList{"http://127.0.0.1:8080/?code=%3Cb%3E"};
    }
    void addressesForPortInterfacesAndCode()
    {
        QFETCH(QStringList, addresses);
        QFETCH(int, port);
        QFETCH(bool, allInterfaces);
        QFETCH(QString, code);
        QFETCH(QStringList, urls);
        ShareSettings settings;
        settings.port = quint16(port);
        settings.allInterfaces = allInterfaces;
        settings.accessCode = code;
        // Urls is checked on its own, without a dialog, from the settings and the given addresses.
        const QList<QUrl> made = ShareAddresses::Urls(settings, Addresses(addresses));
        QCOMPARE(Texts(made), urls);
        // The server reads the code back as typed.
        for (const QUrl &url : made)
            QCOMPARE(QUrlQuery(url).queryItemValue("code", QUrl::FullyDecoded), code);
    }

    // Runs on the real machine, so any list passes, an empty one too, as long as every address is
    // IPv4 and not loopback.
    void machineAddressesAreReachableIPv4()
    {
        for (const QHostAddress &address : ShareAddresses::MachineAddresses()) {
            QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
            QVERIFY(!address.isLoopback());
        }
    }

    // Before any start: port 8080 within 1 to 65535, all interfaces, no code, Start as default
    // button, and the server not yet asked.
    void startsFromTheDefaults()
    {
        FakeServer server;
        Shown shown(server);
        ShareDialog &dialog = shown.dialog;
        QCOMPARE(dialog.portSpinBox->value(), 8080);
        QCOMPARE(dialog.portSpinBox->minimum(), 1);
        QCOMPARE(dialog.portSpinBox->maximum(), 65535);
        QVERIFY(dialog.allInterfacesButton->isChecked());
        QVERIFY(!dialog.thisComputerButton->isChecked());
        QVERIFY(dialog.codeEdit->text().isEmpty());
        QVERIFY(dialog.StartButton()->isEnabled());
        QVERIFY(dialog.StartButton()->isDefault());
        QVERIFY(!dialog.errorLabel->isVisible());
        QVERIFY(!dialog.addressesPanel->isVisible());
        QVERIFY(!dialog.IsStarted());
        QVERIFY(server.asked.isEmpty());
    }

    // A refused start keeps the dialog open with the server's message, keeps the entered values
    // and leaves the inputs enabled for another try.
    void failureShowsTheMessageAndKeepsTheValues()
    {
        FakeServer server(QStringLiteral("Port 8080 is in use."));
        Shown shown(server);
        ShareDialog &dialog = shown.dialog;
        dialog.thisComputerButton->setChecked(true);
        dialog.codeEdit->setText("k7mq2x");
        shown.Start();

        QCOMPARE(server.asked.size(), 1);
        QCOMPARE(server.asked[0].port, quint16(8080));
        QVERIFY(!server.asked[0].allInterfaces);
        QCOMPARE(server.asked[0].accessCode, QStringLiteral("k7mq2x"));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.IsStarted());
        QVERIFY(dialog.errorLabel->isVisible());
        QCOMPARE(dialog.errorLabel->text(), QStringLiteral("Port 8080 is in use."));
        QCOMPARE(dialog.portSpinBox->value(), 8080);
        QVERIFY(dialog.thisComputerButton->isChecked());
        QCOMPARE(dialog.codeEdit->text(), QStringLiteral("k7mq2x"));
        QVERIFY(dialog.StartButton()->isEnabled());
        QVERIFY(dialog.portSpinBox->isEnabled());
        QVERIFY(!dialog.addressesPanel->isVisible());
        QVERIFY(dialog.Urls().isEmpty());

        // Another port, and it starts: the message goes.
        server.error.clear();
        dialog.portSpinBox->setValue(8081);
        shown.Start();
        // The second start asks the server again, this time with the new port, and success hides
        // the old message.
        QCOMPARE(server.asked.size(), 2);
        QCOMPARE(server.asked[1].port, quint16(8081));
        QVERIFY(dialog.IsStarted());
        QVERIFY(!dialog.errorLabel->isVisible());
    }

    void successShowsTheLinksAndTheCode()
    {
        FakeServer server;
        Shown shown(server);
        ShareDialog &dialog = shown.dialog;
        // A space and an ampersand test both the URL encoding and the link markup.
        dialog.codeEdit->setText("a b&c");
        shown.Start();

        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.IsStarted());
        QVERIFY(dialog.addressesPanel->isVisible());
        const QStringList urls = {"http://192.168.1.5:8080/?code=a%20b%26c", "http://10.0.0.2:8080/?code=a%20b%26c"};
        QCOMPARE(Texts(dialog.Urls()), urls);
        const QString links = dialog.addressesLabel->text();
        for (const QString &url : urls) {
            // The label shows rich text, so href and link text are expected HTML-escaped.
            const QString escaped = url.toHtmlEscaped();
            QVERIFY2(links.contains("<a href=\"" + escaped + "\">" + escaped + "</a>"), qPrintable(links));
        }
        QVERIFY(dialog.addressesLabel->openExternalLinks());
        QVERIFY(dialog.addressesIntro->text().contains("same network"));

        // The code of the first address, at a whole number of pixels a module.
        const QImage shownCode = dialog.qrLabel->pixmap().toImage();
        QVERIFY(!shownCode.isNull());
        QVERIFY(dialog.qrLabel->isVisible());
        // Integer division of the shown width by the width at one pixel per module; for instance
        // 174 over 29 gives 6. The comparison below then holds only if the pixmap is exactly that
        // image, with no fractional stretch.
        const int scale = shownCode.width() / QrCode::Image(urls[0], 1).width();
        QVERIFY(scale >= 1);
        QCOMPARE(shownCode.convertToFormat(QImage::Format_Grayscale8), QrCode::Image(urls[0], scale));

        // Nothing left to change but to stop; Close closes.
        for (QWidget *input : QList<QWidget *>{dialog.portSpinBox, dialog.allInterfacesButton,
                                               dialog.thisComputerButton, dialog.codeEdit,
                                               dialog.randomCodeButton})
            QVERIFY(!input->isEnabled());
        // Start gives way to Stop while sharing runs.
        QVERIFY(!dialog.StartButton()->isVisible());
        QVERIFY(dialog.StopButton()->isVisible());
        QPushButton *close = dialog.buttonBox->button(QDialogButtonBox::Close);
        QVERIFY(close->isEnabled());
        // Close is the default, so Enter closes the dialog instead of acting on a hidden Start.
        QVERIFY(close->isDefault());
        QTest::mouseClick(close, Qt::LeftButton);
        // Closing hides the dialog but leaves sharing running.
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.IsStarted());
    }

    // A phone reaches only an address of the network: 127.0.0.1 on a phone
    // is the phone itself, so there the dialog says so and shows no code.
    void phonesAreOfferedOnlyWhatTheyReach_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<bool>("allInterfaces");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<bool>("phones");
        QTest::newRow("all network interfaces")
            << QStringList{"192.168.1.5", "10.0.0.2"} << true
            << QStringList{"http://192.168.1.5:8080/", "http://10.0.0.2:8080/"}
            << "Open one of these addresses in a browser on the same network:" << true;
        QTest::newRow("this computer only") << QStringList{"192.168.1.5"} << false
                                            << QStringList{"http://127.0.0.1:8080/"}
                                            << "Open this address in a browser on this computer:" << false;
        // All interfaces chosen but no usable address, so it falls back to the loopback URL and
        // the same intro as this computer only.
        QTest::newRow("no network") << QStringList() << true << QStringList{"http://127.0.0.1:8080/"}
                                    << "Open this address in a browser on this computer:" << false;
    }
    void phonesAreOfferedOnlyWhatTheyReach()
    {
        QFETCH(QStringList, addresses);
        QFETCH(bool, allInterfaces);
        QFETCH(QStringList, urls);
        QFETCH(QString, intro);
        QFETCH(bool, phones);
        FakeServer server;
        Shown shown(server, Addresses(addresses));
        ShareDialog &dialog = shown.dialog;
        (allInterfaces ? dialog.allInterfacesButton : dialog.thisComputerButton)->setChecked(true);
        shown.Start();
        QCOMPARE(Texts(dialog.Urls()), urls);
        QCOMPARE(dialog.addressesIntro->text(), intro);
        QCOMPARE(dialog.qrLabel->isVisible(), phones);
        QCOMPARE(dialog.qrCaption->isVisible(), phones);
        QCOMPARE(dialog.localNote->isVisible(), !phones);
        // The note's text is checked in every row, since it keeps its text while hidden.
        QVERIFY(dialog.localNote->text().contains("cannot open this address"));
    }

    // The addresses follow the settings at the dialog's own spacing, however
    // the dialog's lines wrap.
    void noGapAboveTheAddresses_data()
    {
        QTest::addColumn<bool>("allInterfaces");
        QTest::addColumn<QString>("error");
        QTest::newRow("all network interfaces") << true << QString();
        QTest::newRow("this computer only") << false << QString();
        // A long message so the error label may wrap over several lines.
        QTest::newRow("refused") << true << "Port 8080 is already in use by another program. Choose another port.";
    }
    void noGapAboveTheAddresses()
    {
        QFETCH(bool, allInterfaces);
        QFETCH(QString, error);
        FakeServer server(error);
        Shown shown(server);
        (allInterfaces ? shown.dialog.allInterfacesButton : shown.dialog.thisComputerButton)->setChecked(true);
        shown.Start();
        // One of the two must be shown, else the gap would be measured from a hidden widget.
        QVERIFY(shown.dialog.errorLabel->isVisible() || shown.dialog.addressesPanel->isVisible());
        QCOMPARE(shown.GapBelowTheSettings(), shown.dialog.verticalLayout->spacing());
    }

    // Reopened while sharing runs, the dialog shows what it runs with, as
    // Start left it, and starts nothing.
    void showsTheRunningSharing()
    {
        FakeServer server;
        Shown shown(server);
        ShareDialog &dialog = shown.dialog;
        // The braces fill port, allInterfaces and accessCode in that order, as the checks below
        // read them back; the server must not be asked.
        dialog.ShowStarted(ShareSettings{9000, true, QStringLiteral("k7mq2x")});
        QVERIFY(server.asked.isEmpty());
        QVERIFY(dialog.IsStarted());
        QCOMPARE(dialog.portSpinBox->value(), 9000);
        QVERIFY(dialog.allInterfacesButton->isChecked());
        QCOMPARE(dialog.codeEdit->text(), QStringLiteral("k7mq2x"));
        QCOMPARE(Texts(dialog.Urls()),
                 QStringList({"http://192.168.1.5:9000/?code=k7mq2x", "http://10.0.0.2:9000/?code=k7mq2x"}));
        QVERIFY(dialog.addressesLabel->text().contains("http://10.0.0.2:9000/?code=k7mq2x"));
        QVERIFY(dialog.qrLabel->isVisible());
        QVERIFY(!dialog.codeEdit->isEnabled());
        QVERIFY(!dialog.StartButton()->isVisible());
        QVERIFY(dialog.StopButton()->isVisible());
        QVERIFY(dialog.buttonBox->button(QDialogButtonBox::Close)->isDefault());
        QCOMPARE(shown.GapBelowTheSettings(), dialog.verticalLayout->spacing());
    }

    // Stop Sharing stops and leaves the dialog as it was before Start, with
    // the values sharing ran with, ready to start again.
    void stopOffersToStartAgain()
    {
        FakeServer server;
        Shown shown(server);
        ShareDialog &dialog = shown.dialog;
        // Taken before Start, so the check after Stop shows the dialog gives back the room the
        // addresses took.
        const QSize before = dialog.size();
        dialog.portSpinBox->setValue(8081);
        shown.Start();
        QTest::mouseClick(dialog.StopButton(), Qt::LeftButton);

        // Exactly one stop per click.
        QCOMPARE(server.stops, 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.IsStarted());
        QVERIFY(dialog.Urls().isEmpty());
        QVERIFY(!dialog.addressesPanel->isVisible());
        QVERIFY(!dialog.StopButton()->isVisible());
        QVERIFY(dialog.StartButton()->isVisible());
        QVERIFY(dialog.StartButton()->isDefault());
        QVERIFY(dialog.portSpinBox->isEnabled());
        QCOMPARE(dialog.portSpinBox->value(), 8081);
        QCOMPARE(dialog.size(), before);

        // Starting again asks the server a second time.
        shown.Start();
        QCOMPARE(server.asked.size(), 2);
        QVERIFY(dialog.IsStarted());
    }

    void randomCodeIsReadable()
    {
        FakeServer server;
        Shown shown(server);
        QTest::mouseClick(shown.dialog.randomCodeButton, Qt::LeftButton);
        const QString first = shown.dialog.codeEdit->text();
        // Eight characters from 24 letters (no l or o) and 8 digits (no 0 or 1), so no 0/o or 1/l
        // confusion when read aloud or typed.
        QVERIFY2(QRegularExpression("^[a-km-np-z2-9]{8}$").match(first).hasMatch(), qPrintable(first));
        QTest::mouseClick(shown.dialog.randomCodeButton, Qt::LeftButton);
        // With 32 characters over 8 places there are 2^40 codes, so two equal codes in a row are
        // practically impossible.
        QVERIFY(shown.dialog.codeEdit->text() != first);
    }

    // The port and the interfaces that last worked come back; the access
    // code, a secret, is never stored.
    void remembersWhatLastStarted()
    {
        {
            // Each block destroys its dialog and server at its closing brace before the next
            // dialog opens.
            FakeServer server;
            Shown shown(server);
            shown.dialog.portSpinBox->setValue(9123);
            shown.dialog.thisComputerButton->setChecked(true);
            shown.dialog.codeEdit->setText("k7mq2x");
            shown.Start();
        }
        {
            // A refused start on 9124 with all interfaces must not replace what last worked.
            FakeServer refused(QStringLiteral("Port 9124 is in use."));
            Shown shown(refused);
            shown.dialog.portSpinBox->setValue(9124);
            shown.dialog.allInterfacesButton->setChecked(true);
            shown.Start();
        }
        FakeServer server;
        Shown shown(server);
        // The reopened dialog shows the values of the last start that worked, not those of the
        // refused one, and an empty code.
        QCOMPARE(shown.dialog.portSpinBox->value(), 9123);
        QVERIFY(shown.dialog.thisComputerButton->isChecked());
        QVERIFY(shown.dialog.codeEdit->text().isEmpty());

        // sync writes out and reloads, so every key is seen as stored.
        QSettings settings = SettingsStore();
        settings.sync();
        for (const QString &key : settings.allKeys())
            QVERIFY2(!settings.value(key).toString().contains("k7mq2x"), qPrintable(key));
        // Also scans the raw files, in case the code is stored in a form the keys' values do not
        // show as text.
        QDirIterator files(TestSupport::SettingsFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            QVERIFY(!TestSupport::ReadAll(files.next()).contains("k7mq2x"));
    }

    // Text forms of a valid value are accepted; anything else falls back to 8080 and all
    // interfaces. An invalid QVariant leaves the key unwritten.
    void oddStoredValuesGiveTheDefaults_data()
    {
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<QVariant>("allInterfaces");
        QTest::addColumn<int>("shownPort");
        QTest::addColumn<bool>("shownAllInterfaces");
        QTest::newRow("as stored") << QVariant(8081) << QVariant(false) << 8081 << false;
        QTest::newRow("as text") << QVariant("8082") << QVariant("false") << 8082 << false;
        QTest::newRow("not a number") << QVariant("http") << QVariant("junk") << 8080 << true;
        QTest::newRow("zero") << QVariant(0) << QVariant(true) << 8080 << true;
        QTest::newRow("beyond the last port") << QVariant(65536) << QVariant() << 8080 << true;
        QTest::newRow("negative") << QVariant(-1) << QVariant("true") << 8080 << true;
    }
    void oddStoredValuesGiveTheDefaults()
    {
        QFETCH(QVariant, port);
        QFETCH(QVariant, allInterfaces);
        QFETCH(int, shownPort);
        QFETCH(bool, shownAllInterfaces);
        {
            // Scoped so that QSettings is destroyed, and its writes flushed, before the dialog
            // reads the settings.
            QSettings settings = SettingsStore();
            settings.setValue("share_port", port);
            if (allInterfaces.isValid())
                settings.setValue("share_all_interfaces", allInterfaces);
        }
        FakeServer server;
        Shown shown(server);
        QCOMPARE(shown.dialog.portSpinBox->value(), shownPort);
        QCOMPARE(shown.dialog.allInterfacesButton->isChecked(), shownAllInterfaces);
        QCOMPARE(shown.dialog.thisComputerButton->isChecked(), !shownAllInterfaces);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the tests; the moc include
// supplies the meta-object for a class declared in this file.
QTEST_MAIN(TestShareDialog)
#include "tst_sharedialog.moc"
