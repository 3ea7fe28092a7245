#ifndef QRCODE_H
#define QRCODE_H

#include <QImage>
#include <QString>

// A QR code of a text (an address to open), for a phone's camera: black
// modules on white with the standard quiet zone around them, each module a
// square of whole pixels so no reader has to guess at blurred edges.
class QrCode
{
public:
    // The light border around the symbol, in modules; readers need four.
    static constexpr int QuietZone = 4;

    // The code of the text's UTF-8 bytes at `scale` pixels a module; a null
    // image when the text does not fit in the largest symbol.
    static QImage Image(const QString &text, int scale);
};

#endif // QRCODE_H
