#ifndef OPTIONSDIALOG_H
#define OPTIONSDIALOG_H

#include <QColor>
#include <QDialog>

#include "ui_optionsdialog.h"

class Options;

// Edits the display options of the bracket drawing.
class OptionsDialog : public QDialog, public Ui_OptionsDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget *parent);

    // Runs the dialog on the given options; on OK copies the choices back
    // and saves them. Returns whether the options changed.
    static bool Exec(Options &options, QWidget *parent);

    // The sizes and widths offered, each list closed by -1.
    static const int fontSizes[];
    static const int lineWidths[];

    QColor playerFontColor;
    QColor memoFontColor;
    QColor lineColor;
    QColor winnerLineColor;

public slots:
    void OnModifyPlayerFontColor();
    void OnModifyMemoFontColor();
    void OnModifyLineColor();
    void OnModifyWinnerLineColor();

private:
    void Show(const Options &options);
    void Apply(Options &options) const;
    void PickColor(QPushButton *button, QColor &color);
};

#endif // OPTIONSDIALOG_H
