/*
 * Builds a MainWindow with settings kept apart from the user's own, and checks that a fresh
 * window's title ends in Untitled.
 */
#include <QtTest>

#include "controller.h"
#include "mainwindow.h"
#include "testsupport.h"

class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }
    void constructsMainWindow()
    {
        MainWindow window;
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("Untitled")));
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
