#ifndef TABLEPAGE_H
#define TABLEPAGE_H

#include <QScrollArea>

// The scrolling page of a table on white. The table paints no focus of its
// own, so the page draws a frame in the highlight colour while it has the
// keyboard (the arrows and Page keys scroll it). The frame is painted here
// rather than set by a style sheet, which would restyle the table inside
// and change how it draws.
class TablePage : public QScrollArea
{
public:
    TablePage(QWidget *table, QWidget *parent);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    static constexpr int FrameWidth = 2;
};

#endif // TABLEPAGE_H
