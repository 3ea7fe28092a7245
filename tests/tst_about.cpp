/*
 * Tests the About box that Help > About opens: its title, size, icon, rich-text info lines and
 * Close button in English, a click on the link routed to a recording URL handler, and the Chinese
 * texts after switching language. WithAboutBox queues checks that run while the box is open, and
 * the RecordUrl slot collects each URL the label hands to the desktop services.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "app/mainwindow.h"
#include "files/prompt.h"
#include "testsupport.h"

namespace {

#if defined(Q_OS_WIN)
// Expected after "Platform: " in the info lines, chosen by the platform the test is built for.
const QString BuiltFor = QStringLiteral("WINDOWS");
#elif defined(Q_OS_MACOS)
const QString BuiltFor = QStringLiteral("MACOS");
#else
const QString BuiltFor = QStringLiteral("LINUX");
#endif

const QString Site = QStringLiteral("https://www.example.com/lumora");

// Runs the callback on the About box that Help > About opens, then closes
// the box if the callback left it open.
void WithAboutBox(MainWindow &window, const std::function<void(QDialog *)> &callback)
{
    bool shown = false;
    // The zero-delay timer runs the checks from inside the event loop the modal box runs, since
    // trigger() below is expected to return only after the box has closed.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // QVERIFY returns only from this lambda, so the QVERIFY(shown) after trigger() is what
        // fails the test when no box appeared.
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("AboutDialog"));
        QCOMPARE(dialog->parentWidget(), &window);
        shown = true;
        callback(dialog);
        // Rejecting a box the callback left open lets trigger() return and the test go on.
        if (dialog->isVisible())
            dialog->reject();
    });
    window.aboutAction->trigger();
    QVERIFY(shown);
}

QStringList InfoLines(QDialog *dialog)
{
    // The text is split on <br>, so the trailing breaks give the empty entries at the end of the
    // list.
    return dialog->findChild<QLabel *>("infoLabel")->text().split("<br>");
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> openedUrls;

public slots:
    void RecordUrl(const QUrl &url) { openedUrls << url; }

private slots:
    void initTestCase()
    {
        TestSupport::IsolateProgram();
        QLocale::setDefault(QLocale(QLocale::English));
    }

    void showsNameVersionPlatformAndMaker()
    {
        MainWindow window;
        WithAboutBox(window, [](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("About..."));
            QCOMPARE(dialog->size(), QSize(494, 243));

            auto *icon = dialog->findChild<QLabel *>("iconLabel");
            QVERIFY(!icon->pixmap().isNull());
            QCOMPARE(icon->pixmap().size(), QPixmap(":/images/lumora.png").size());

            auto *info = dialog->findChild<QLabel *>("infoLabel");
            QCOMPARE(info->textFormat(), Qt::RichText);
            QVERIFY(info->openExternalLinks());
            // Eight entries: name, blank, version, platform, maker, link, and two empty strings
            // from the trailing breaks.
            QCOMPARE(InfoLines(dialog), QStringList({"<b><font size=\"70\">Lumora</font></b>", "", "Version: 0.02",
                                                     "Platform: " + BuiltFor, "Vantrel",
                                                     "<a href=\"" + Site + "\">" + Site + "</a>", "", ""}));

            QVERIFY(dialog->findChild<QLabel *>("copyrightLabel")->text().contains("Vantrel"));

            auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
            QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Close);
            buttons->button(QDialogButtonBox::Close)->click();
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QVERIFY(!dialog->isVisible());
        });
    }

    void linkOpensOutsideAndLeavesTheBoxOpen()
    {
        MainWindow window;
        openedUrls.clear();
        // Routing https URLs to this object's RecordUrl slot records the link's URL instead of
        // opening a browser.
        QDesktopServices::setUrlHandler("https", this, "RecordUrl");
        WithAboutBox(window, [this](QDialog *dialog) {
            auto *info = dialog->findChild<QLabel *>("infoLabel");
            // The pointer turns into a hand over the link; click there.
            QPoint link(-1, -1);
            // The label is scanned from (2, 2) in steps of 4 pixels across and 3 down until the
            // cursor becomes a pointing hand, so the click lands on the link wherever the layout
            // puts it.
            for (int y = 2; y < info->height() && link.x() < 0; y += 3) {
                for (int x = 2; x < info->width() && link.x() < 0; x += 4) {
                    QTest::mouseMove(info, QPoint(x, y));
                    if (info->cursor().shape() == Qt::PointingHandCursor)
                        link = QPoint(x, y);
                }
            }
            QVERIFY(link.x() >= 0);
            QTest::mouseClick(info, Qt::LeftButton, Qt::NoModifier, link);
            // Exactly one URL, the site's, must have reached the handler, and the box must still
            // be open.
            QCOMPARE(openedUrls, QList<QUrl>({QUrl(Site)}));
            QVERIFY(dialog->isVisible());
        });
        // Removing the handler gives later tests the default https handling again.
        QDesktopServices::unsetUrlHandler("https");
    }

    void speaksChinese()
    {
        MainWindow window;
        // The language is switched before the box is opened, so the box is built with the Chinese
        // texts.
        window.chineseAction->trigger();
        WithAboutBox(window, [](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString::fromUtf8("关于..."));
            // value() gives an empty string for a missing line, so a short list fails a comparison
            // instead of reading past the end.
            const QStringList lines = InfoLines(dialog);
            QCOMPARE(lines.value(0), QString::fromUtf8("<b><font size=\"70\">Lumora 对阵编排</font></b>"));
            QCOMPARE(lines.value(2), QString::fromUtf8("版本：0.02"));
            QCOMPARE(lines.value(3), QString::fromUtf8("平台：") + BuiltFor);
            QCOMPARE(lines.value(4), QString::fromUtf8("出品：Vantrel"));
            QCOMPARE(lines.value(5), "<a href=\"" + Site + "\">" + Site + "</a>");
            QVERIFY(dialog->findChild<QLabel *>("copyrightLabel")->text().contains(QString::fromUtf8("版权所有")));
            auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
            QCOMPARE(buttons->button(QDialogButtonBox::Close)->text(), QString::fromUtf8("关闭"));
        });
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
