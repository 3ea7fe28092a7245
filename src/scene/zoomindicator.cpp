#include "scene/zoomindicator.h"

#include <QEvent>
#include <QLocale>

ZoomIndicator::ZoomIndicator(QWidget *parent)
    : QLabel(parent)
{
    ShowZoom();
}

void ZoomIndicator::SetZoom(double value)
{
    Q_ASSERT(value > 0);
    zoom = value;
    ShowZoom();
}

void ZoomIndicator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ShowZoom();
    QLabel::changeEvent(event);
}

void ZoomIndicator::ShowZoom()
{
    // Whole percents down to 10 %; below, where a big bracket is fitted to
    // the window, two digits still tell one zoom from the next.
    const double percent = zoom * 100;
    const QString number =
        percent >= 10 ? QLocale().toString(qRound(percent)) : QLocale().toString(percent, 'g', 2);
    setText(tr("Zoom: %1 %").arg(number));
}
