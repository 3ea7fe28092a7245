#ifndef ZOOMINDICATOR_H
#define ZOOMINDICATOR_H

#include <QLabel>

// Shows the zoom of the bracket drawing, in the status bar, in the language
// of the moment.
class ZoomIndicator : public QLabel
{
    Q_OBJECT
public:
    explicit ZoomIndicator(QWidget *parent);

    // Scene units to screen pixels: 1 at actual size.
    void SetZoom(double zoom);

protected:
    void changeEvent(QEvent *event) override;

private:
    void ShowZoom();

    double zoom = 1;
};

#endif // ZOOMINDICATOR_H
