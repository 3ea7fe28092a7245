#ifndef OPTIONS_H
#define OPTIONS_H

#include <QColor>
#include <QObject>
#include <QSize>

class QWidget;

// The display options of the bracket drawing, persisted in the settings store.
class Options : public QObject
{
    Q_OBJECT
public:
    Options();
    ~Options() override;

    bool Load();
    bool Save();
    // Defined beside the dialog (app/optionsdialog.cpp): the options
    // themselves know nothing of widgets.
    bool ExecDialog(QWidget *parent);

    QSize iconSize;
    int xSpace;
    int ySpace;
    int playerFontSize;
    QColor playerFontColor;
    int memoFontSize;
    QColor memoFontColor;
    int lineThickness;
    QColor lineColor;
    int winnerLineThickness;
    QColor winnerLineColor;
    // How often unsaved changes are copied aside for recovery after a
    // crash; 0 never.
    int autosaveSeconds;
};

extern Options *theOptions;

#endif // OPTIONS_H
