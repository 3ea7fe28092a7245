#include "net/qrcode.h"

#include <qrencode.h>

#include <memory>

namespace {

// Medium error correction: a code on a screen is seldom damaged, and the
// symbol stays small enough to scan from across a table.
constexpr QRecLevel Level = QR_ECLEVEL_M;

// Pixels a module at most: beyond it the picture only gets bigger, not
// easier to read, and a careless caller cannot ask for a huge image.
constexpr int MostScale = 64;

struct CodeDeleter
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QImage QrCode::Image(const QString &text, int scale)
{
    Q_ASSERT(scale > 0 && scale <= MostScale);
    const QByteArray bytes = text.toUtf8();
    // Raw bytes rather than libqrencode's mode guessing, which would read
    // a NUL as the end of the text.
    const std::unique_ptr<QRcode, CodeDeleter> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()),
                          0, Level));
    if (!code)
        return QImage();

    const int modules = code->width;
    const int side = (modules + 2 * QuietZone) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each module's byte tells dark from light.
            if (!(code->data[y * modules + x] & 1))
                continue;
            for (int row = 0; row < scale; ++row) {
                uchar *line = image.scanLine((y + QuietZone) * scale + row);
                std::fill_n(line + (x + QuietZone) * scale, scale, uchar(0));
            }
        }
    }
    return image;
}
