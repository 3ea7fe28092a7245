/*
 * Runs the built program as a child process on a private Xvfb display and drives it with typed
 * keys, reading window titles, message boxes and window state back from the X server. Each test
 * gets a fresh configuration folder through XDG_CONFIG_HOME, starts the program with its own
 * arguments through Start, waits with AWAIT for a titled main window, and leaves through
 * ExitByShortcut or ExpectCleanExit, both of which require a clean exit. cleanup stops the program
 * after every test and, when the test failed, logs the window names the server reports; the X
 * server lives for the whole run. One test also installs the build with cmake into a temporary
 * prefix and starts the program through the installed link.
 */
#include <QtTest>

#include "childprocess.h"
#include "testsupport.h"
#include "x11server.h"

namespace {

// Title prefix of the main window; the tests append the document's name, or Untitled, to it when
// they look for the window.
const QString MainTitle = QStringLiteral("Match Lumora - 0.02 - ");
// Sent to the main window to arrange the loaded document again, which marks it changed without
// altering its brackets.
const QString AutoArrangeKey = QStringLiteral("ctrl+shift+n");

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::IsolateSettings();
        QString failure;
        // The display is started once for all tests; if Xvfb fails, the suite stops here with the
        // reason it gave.
        QVERIFY2(x11.Start(&failure), qPrintable("Xvfb did not start: " + failure));
    }

    // Stopped only after the last test, since every test runs on the same display.
    void cleanupTestCase() { x11.server.Stop(); }

    void init()
    {
        // A new empty folder per test, handed to the program as XDG_CONFIG_HOME in Start, so
        // settings one run writes never reach the next.
        config.reset(new QTemporaryDir);
        QVERIFY(config->isValid());
    }

    void cleanup()
    {
        // Only on failure, the window names the server reports are logged, to show what was on
        // screen instead of the awaited window.
        if (QTest::currentTestFailed()) {
            const QMap<QString, QString> windows = x11.Windows(QStringLiteral("."));
            qInfo("visible windows: %s", qPrintable(QStringList(windows.values()).join(QStringLiteral(", "))));
        }
        // The program is stopped after every test, passed or failed, so the next test starts it
        // afresh.
        lumora.Stop();
    }

    void startsUntitledAndExitsByShortcut()
    {
        // Started before launch so the check below measures from process start to the main
        // window's appearance.
        QElapsedTimer sinceStart;
        sinceStart.start();
        Start({});
        QString window;
        AWAIT(!(window = x11.MainWindowTitled(MainTitle + "Untitled")).isEmpty());
        // The splash stands alone for at least two seconds.
        QVERIFY(sinceStart.elapsed() >= 2000);
        // xprop prints the window's _NET_WM_STATE; both maximized atoms must be present for the
        // window to count as maximized.
        const QString state = x11.Output("xprop", {"-display", x11.display, "-id", window, "_NET_WM_STATE"});
        QVERIFY2(state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ"),
                 qPrintable(state));

        ExitByShortcut(window);
    }

    void openingAMissingFileShowsOneErrorThenUntitled()
    {
        // A missing document yields exactly one message box; Return dismisses it, and then the
        // Untitled window must appear with no further box.
        Start({"-open", config->filePath("missing.lmr")});
        AWAIT(x11.Boxes().size() == 1);
        TYPE(x11.Boxes().first(), "Return");
        AWAIT(x11.Boxes().isEmpty());
        QString window;
        AWAIT(!(window = x11.MainWindowTitled(MainTitle + "Untitled")).isEmpty());
        QVERIFY(x11.Boxes().isEmpty());

        ExitByShortcut(window);
    }

    void openingADocumentShowsItsPath()
    {
        lumora.SetWorkingDirectory(QStringLiteral(LUMORA_TEST_DATA "/startup"));
        // Relative paths resolve against the working directory set above; with a second -open
        // naming a missing file, the title still shows cup.lmr and no message box appears.
        Start({"-open", "cup.lmr", "-open", "missing.lmr"});
        QString window;
        AWAIT(!(window = x11.MainWindowTitled(MainTitle + "cup.lmr")).isEmpty());
        QVERIFY(x11.Boxes().isEmpty());

        ExitByShortcut(window);
    }

    void exitWithChangesAsksFirst()
    {
        lumora.SetWorkingDirectory(QStringLiteral(LUMORA_TEST_DATA "/startup"));
        Start({"-open", "cup.lmr"});
        QString window;
        AWAIT(!(window = x11.MainWindowTitled(MainTitle + "cup.lmr")).isEmpty());
        QElapsedTimer sinceTitle;
        sinceTitle.start();
        // Arranging again changes nothing, so the key may be repeated until
        // the window, just shown, has taken it.
        QString waitFailure;
        // Each round types the key and waits up to 5000 ms for the changed title; it stops once
        // the title ends in " *", when the program has exited, or when SystemWaitMilliseconds have
        // passed since the title appeared.
        do {
            TYPE(window, AutoArrangeKey);
        } while (!WaitUntil(watched, QStringLiteral("the arranged document"),
                            [&] { return x11.WindowName(window) == MainTitle + "cup.lmr *"; }, 5000, &waitFailure)
                 && lumora.IsRunning() && sinceTitle.elapsed() < SystemWaitMilliseconds);
        QVERIFY2(x11.WindowName(window) == MainTitle + "cup.lmr *", qPrintable(waitFailure));

        // The first exit request meets unsaved changes: one box asks, Escape cancels it, and the
        // same main window stays with the program still running.
        TYPE(window, "ctrl+x");
        AWAIT(x11.Boxes().size() == 1);
        TYPE(x11.Boxes().first(), "Escape");
        AWAIT(x11.Boxes().isEmpty());
        AWAIT(x11.MainWindow() == window);
        QVERIFY(lumora.IsRunning());

        TYPE(window, "ctrl+x");
        AWAIT(x11.Boxes().size() == 1);
        // The second request is answered with the box's alt+n choice, after which the program must
        // end on its own with a clean exit.
        TYPE(x11.Boxes().first(), "alt+n");
        ExpectCleanExit();
    }

    void installedProgramOpensDocumentsFromTheDesktop()
    {
        QTemporaryDir prefix;
        // Installs the build tree into a temporary prefix, with twice the usual system wait as its
        // time limit, so that the installed layout can be checked.
        const ToolRun install = RunTool("cmake", {"--install", LUMORA_BINARY_DIR, "--prefix", prefix.path()},
                                        QProcessEnvironment::systemEnvironment(), 2 * SystemWaitMilliseconds);
        QVERIFY2(install.succeeded, qPrintable(install.failure));

        // The desktop entry passes the document to -open as %f and ties the program to the
        // application/x-lumora type, which the MIME package below maps to *.lmr files.
        const QString entry = ReadText(prefix.filePath("share/applications/lumora.desktop"));
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nExec=lumora -open %f\n"));
        QVERIFY(entry.contains("\nIcon=lumora\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-lumora;\n"));
        const QString type = ReadText(prefix.filePath("share/mime/packages/lumora.xml"));
        QVERIFY(type.contains("<mime-type type=\"application/x-lumora\">"));
        QVERIFY(type.contains("<glob pattern=\"*.lmr\"/>"));
        // Both the program icon and the document-type icon must load as 64 by 64 images from the
        // hicolor theme.
        for (const char *icon : {"apps/lumora.png", "mimetypes/application-x-lumora.png"})
            QCOMPARE(QImage(prefix.filePath(QStringLiteral("share/icons/hicolor/64x64/") + icon)).size(),
                     QSize(64, 64));

        // The link on the PATH starts the program in its own folder, where
        // Help looks for the manuals.
        const QFileInfo link(prefix.filePath("bin/lumora"));
        QVERIFY(link.isSymLink());
        // The installed link must point into libexec/lumora and at an executable file there, where
        // both manuals must also be present and not empty.
        QCOMPARE(QFileInfo(link.symLinkTarget()).dir(), QDir(prefix.filePath("libexec/lumora")));
        QVERIFY(QFileInfo(link.symLinkTarget()).isExecutable());
        for (const char *manual : {"manual_eng.pdf", "manual_chs.pdf"})
            QVERIFY2(QFileInfo(prefix.filePath(QStringLiteral("libexec/lumora/") + manual)).size() > 0, manual);

        // As the file manager starts it for a double-clicked document.
        lumora.SetWorkingDirectory(QStringLiteral(LUMORA_TEST_DATA "/startup"));
        // Started through the installed link rather than the build's executable, with an absolute
        // path, so the title is expected to show that full path.
        Start({"-open", QStringLiteral(LUMORA_TEST_DATA "/startup/cup.lmr")}, link.filePath());
        QString window;
        AWAIT(!(window = x11.MainWindowTitled(MainTitle + LUMORA_TEST_DATA "/startup/cup.lmr")).isEmpty());
        ExitByShortcut(window);
    }

private:
    // Gives an empty string when the file can't be opened, so the checks that follow fail on
    // content instead of stopping on an error.
    static QString ReadText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs the program under the test display's environment, forcing the xcb platform so it draws
    // on Xvfb and pointing XDG_CONFIG_HOME at this test's folder; program defaults to the built
    // executable.
    void Start(const QStringList &arguments, const QString &program = QStringLiteral(LUMORA_EXECUTABLE))
    {
        QProcessEnvironment environment = x11.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config->path());
        lumora.SetEnvironment(environment);
        QVERIFY2(lumora.Start(program, arguments), qPrintable(lumora.Report()));
    }

    // Exit's key typed into the focused window; the process ends on its own.
    // A window just shown may not have taken its first key yet, so the key is
    // typed again while the program runs (typing fails once the window is gone).
    void ExitByShortcut(const QString &window)
    {
        // An empty id means the awaited title never appeared; the process report is printed
        // instead of typing into no window.
        QVERIFY2(!window.isEmpty(), qPrintable(lumora.Report()));
        QElapsedTimer sinceFirstKey;
        sinceFirstKey.start();
        while (lumora.IsRunning() && sinceFirstKey.elapsed() < SystemWaitMilliseconds) {
            x11.Type(window, QStringLiteral("ctrl+x"));
            // Each key press gets up to 5000 ms for the process to end before it is typed again.
            lumora.WaitForExit(5000);
        }
        ExpectCleanExit();
    }

    // Waits up to SystemWaitMilliseconds for the process to end, then requires a clean exit,
    // printing the process report on either failure.
    void ExpectCleanExit()
    {
        QVERIFY2(lumora.WaitForExit(SystemWaitMilliseconds), qPrintable(lumora.Report()));
        QVERIFY2(lumora.ExitedCleanly(), qPrintable(lumora.Report()));
    }

    X11Server x11;
    ChildProcess lumora{QStringLiteral("Lumora")};
    // The processes handed to WaitUntil while a test waits for a window change.
    const QList<ChildProcess *> watched{&x11.server, &lumora};
    // Replaced in init before every test; Start reads its path, so Start must not run before init.
    std::unique_ptr<QTemporaryDir> config;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
