#ifndef GBKLOCALE_H
#define GBKLOCALE_H

#include <QByteArray>

// Switches the C library's locale to Simplified Chinese in GBK while the
// guard lives, as a user's LC_ALL=zh_CN.GBK would. Where the system has no
// such locale it is compiled once per process into a temporary folder with
// localedef and found there through LOCPATH. The previous locale and LOCPATH
// come back when the guard goes.
class GbkLocale
{
public:
    GbkLocale();
    ~GbkLocale();
    GbkLocale(const GbkLocale &) = delete;
    GbkLocale &operator=(const GbkLocale &) = delete;

    bool Active() const { return active; }

private:
    QByteArray previousLocale;
    QByteArray previousLocPath;
    bool hadLocPath = false;
    bool active = false;
};

#endif // GBKLOCALE_H
