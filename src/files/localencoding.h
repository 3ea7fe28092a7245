#ifndef LOCALENCODING_H
#define LOCALENCODING_H

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

// The character encoding of the user's locale, for plain-text files shared
// with other local programs. Qt 6 takes UTF-8 for every locale on Linux, so
// the code set is asked of the C library (the application object has set
// the locale from the environment by then).
class LocalEncoding
{
public:
    // The locale's code set as the C library names it: "UTF-8", "GBK",
    // "ANSI_X3.4-1968" for the plain C locale.
    static QByteArray CodeSet();

    // The name Qt converts the given code set under. A GB code set that this
    // Qt build lacks is taken as GB18030, which agrees with GBK and GB2312
    // wherever they are defined; plain ASCII and code sets unknown to Qt are
    // taken as UTF-8, which leaves every ASCII text unchanged.
    static QByteArray ConverterName(const QByteArray &codeSet);

    static QStringEncoder Encoder();
    static QStringDecoder Decoder();
};

#endif // LOCALENCODING_H
