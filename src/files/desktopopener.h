#ifndef DESKTOPOPENER_H
#define DESKTOPOPENER_H

#include <QObject>
#include <QString>

class QProcess;

// Shows one local file in the application that the desktop has for its
// type. The desktop's opener says whether that worked only when it ends,
// which for some desktops is when the user closes the viewer; so the answer
// comes by signal and the program never waits for it. The object goes by
// itself once the answer is known.
class DesktopOpener : public QObject
{
    Q_OBJECT
public:
    DesktopOpener(const QString &path, QObject *parent);
    ~DesktopOpener() override;

    void Start();

signals:
    // Nothing could show the file.
    void failed(const QString &path);

private:
    void Fail();

    const QString path;
    QProcess *opener = nullptr;
};

#endif // DESKTOPOPENER_H
