/*
 * Chooses the Qt converter for the locale's code set. CodeSet asks nl_langinfo, and ConverterName
 * maps that name to one Qt can use. Encoder and Decoder ask both again on each call and build a
 * fresh converter.
 */
#include "files/localencoding.h"

#include <langinfo.h>

namespace {

bool Known(const QByteArray &name)
{
    return QStringEncoder(name.constData()).isValid();
}

bool IsAscii(const QByteArray &codeSet)
{
    // The C library names plain ASCII "ANSI_X3.4-1968"; the other spellings are compared without
    // case.
    return codeSet == "ANSI_X3.4-1968" || codeSet.compare("US-ASCII", Qt::CaseInsensitive) == 0
           || codeSet.compare("ASCII", Qt::CaseInsensitive) == 0;
}

bool IsGb(const QByteArray &codeSet)
{
    return codeSet.compare("GBK", Qt::CaseInsensitive) == 0 || codeSet.compare("GB2312", Qt::CaseInsensitive) == 0
           || codeSet.compare("CP936", Qt::CaseInsensitive) == 0
           || codeSet.compare("GB18030", Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray LocalEncoding::CodeSet()
{
    return QByteArray(nl_langinfo(CODESET));
}

QByteArray LocalEncoding::ConverterName(const QByteArray &codeSet)
{
    const QByteArray utf8("UTF-8");
    if (codeSet.isEmpty() || IsAscii(codeSet))
        return utf8;
    // For example "GBK" is kept when Qt knows it; otherwise it falls to GB18030 below, and to
    // UTF-8 if that is missing too.
    if (Known(codeSet))
        return codeSet;
    const QByteArray gb("GB18030");
    if (IsGb(codeSet) && Known(gb))
        return gb;
    return utf8;
}

QStringEncoder LocalEncoding::Encoder()
{
    return QStringEncoder(ConverterName(CodeSet()).constData());
}

QStringDecoder LocalEncoding::Decoder()
{
    return QStringDecoder(ConverterName(CodeSet()).constData());
}
