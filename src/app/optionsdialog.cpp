/*
 * Shows the display options in a modal dialog and writes them back on OK. Exec fills the widgets
 * from an Options with Show, runs the dialog, then copies the widgets back with Apply and saves.
 * The font-size and line-width lists end in -1, and the combo boxes are filled in list order, so a
 * combo index is also a list index. Colours are held in members while the dialog is open, and each
 * colour button is painted with its colour.
 */
#include "app/optionsdialog.h"

#include <QPainter>
#include <QRegularExpressionValidator>

#include "files/prompt.h"
#include "model/options.h"

// Each list ends in -1, which the loops use as their stop mark.
const int OptionsDialog::fontSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, -1};
const int OptionsDialog::lineWidths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, -1};

namespace {

const QSize LineIconSize(50, 16);

// Index of the first entry equal to value, or 0 when the list lacks it.
int IndexOf(const int *list, int value)
{
    // A value missing from the list selects the first entry, so the stored option falls back to 6
    // or 1 on the next Apply.
    for (int i = 0; list[i] != -1; ++i) {
        if (list[i] == value)
            return i;
    }
    return 0;
}

// The list entry for a combo box index; one past the last entry gives -1.
int ValueAt(const int *list, int index)
{
    // The memo combo has one entry more than the 18 sizes, at index 18; the loop stops on the -1
    // there, so that entry yields -1, which Show reads back as hidden.
    int i = 0;
    while (i < index && list[i] != -1)
        ++i;
    return list[i];
}

void ShowColor(QPushButton *button, const QColor &color)
{
    // Without the auto-filled background the palette colour would not show on the button.
    button->setPalette(QPalette(color));
    button->setAutoFillBackground(true);
}

void FillLineWidths(QComboBox *combo)
{
    combo->setIconSize(LineIconSize);
    // Each icon is drawn on the combo's own background, so only the line stands out.
    const QColor background = combo->palette().color(combo->backgroundRole());
    for (int i = 0; OptionsDialog::lineWidths[i] != -1; ++i) {
        const int width = OptionsDialog::lineWidths[i];
        QPixmap picture(LineIconSize);
        picture.fill(background);
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, width));
        // A horizontal line across the middle of the 50 by 16 icon, as thick as the entry it
        // stands for.
        painter.drawLine(5, 8, 45, 8);
        painter.end();
        combo->addItem(QIcon(picture), QString::number(width));
    }
}

} // namespace

OptionsDialog::OptionsDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);

    const QRegularExpression digits(QStringLiteral("[0-9]+"));
    for (QLineEdit *edit : {editLogoSizeX, editLogoSizeY, editXSpace, editYSpace}) {
        // The validators take this dialog as parent, so they live exactly as long as it. An empty
        // field passes through toInt as 0.
        edit->setValidator(new QRegularExpressionValidator(digits, this));
        edit->setAlignment(Qt::AlignRight);
    }

    for (int i = 0; fontSizes[i] != -1; ++i) {
        comboPlayerFontSize->addItem(QString::number(fontSizes[i]));
        comboMemoFontSize->addItem(QString::number(fontSizes[i]));
    }
    // Appended after the sizes, so it is the last entry and has no list value of its own.
    comboMemoFontSize->addItem(tr("0 (Not Show)"));

    FillLineWidths(comboLineThickness);
    FillLineWidths(comboWinnerLineThickness);

    connect(btnPlayerFontColor, &QPushButton::clicked, this, &OptionsDialog::OnModifyPlayerFontColor);
    connect(btnMemoFontColor, &QPushButton::clicked, this, &OptionsDialog::OnModifyMemoFontColor);
    connect(btnLineColor, &QPushButton::clicked, this, &OptionsDialog::OnModifyLineColor);
    connect(btnWinnerLineColor, &QPushButton::clicked, this, &OptionsDialog::OnModifyWinnerLineColor);
}

bool OptionsDialog::Exec(Options &options, QWidget *parent)
{
    OptionsDialog dialog(parent);
    dialog.Show(options);
    // On cancel the options are left as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply(options);
    // The result is whether saving succeeded.
    return options.Save();
}

void OptionsDialog::Show(const Options &options)
{
    editLogoSizeX->setText(QString::number(options.iconSize.width()));
    editLogoSizeY->setText(QString::number(options.iconSize.height()));
    editXSpace->setText(QString::number(options.xSpace));
    editYSpace->setText(QString::number(options.ySpace));

    // Combo indexes match list positions, as both were filled in the same order.
    comboPlayerFontSize->setCurrentIndex(IndexOf(fontSizes, options.playerFontSize));
    playerFontColor = options.playerFontColor;
    ShowColor(btnPlayerFontColor, playerFontColor);

    // The memo is hidden by any size up to 0; the last entry stands for that.
    comboMemoFontSize->setCurrentIndex(options.memoFontSize > 0 ? IndexOf(fontSizes, options.memoFontSize)
                                                                : comboMemoFontSize->count() - 1);
    memoFontColor = options.memoFontColor;
    ShowColor(btnMemoFontColor, memoFontColor);

    comboLineThickness->setCurrentIndex(IndexOf(lineWidths, options.lineThickness));
    lineColor = options.lineColor;
    ShowColor(btnLineColor, lineColor);

    comboWinnerLineThickness->setCurrentIndex(IndexOf(lineWidths, options.winnerLineThickness));
    winnerLineColor = options.winnerLineColor;
    ShowColor(btnWinnerLineColor, winnerLineColor);
}

void OptionsDialog::Apply(Options &options) const
{
    // The validator allows digits only, so toInt reads each field as a whole number.
    options.iconSize = QSize(editLogoSizeX->text().toInt(), editLogoSizeY->text().toInt());
    options.xSpace = editXSpace->text().toInt();
    options.ySpace = editYSpace->text().toInt();
    options.playerFontSize = ValueAt(fontSizes, comboPlayerFontSize->currentIndex());
    options.playerFontColor = playerFontColor;
    options.memoFontSize = ValueAt(fontSizes, comboMemoFontSize->currentIndex());
    options.memoFontColor = memoFontColor;
    options.lineThickness = ValueAt(lineWidths, comboLineThickness->currentIndex());
    options.lineColor = lineColor;
    options.winnerLineThickness = ValueAt(lineWidths, comboWinnerLineThickness->currentIndex());
    options.winnerLineColor = winnerLineColor;
}

void OptionsDialog::PickColor(QPushButton *button, QColor &color)
{
    const QColor picked = Prompt::Color(this, color);
    // An invalid colour means nothing was picked, so the stored colour and the button stay
    // unchanged.
    if (!picked.isValid())
        return;
    color = picked;
    ShowColor(button, color);
}

void OptionsDialog::OnModifyPlayerFontColor()
{
    PickColor(btnPlayerFontColor, playerFontColor);
}

void OptionsDialog::OnModifyMemoFontColor()
{
    PickColor(btnMemoFontColor, memoFontColor);
}

void OptionsDialog::OnModifyLineColor()
{
    PickColor(btnLineColor, lineColor);
}

void OptionsDialog::OnModifyWinnerLineColor()
{
    PickColor(btnWinnerLineColor, winnerLineColor);
}

bool Options::ExecDialog(QWidget *parent)
{
    // The same path as calling OptionsDialog::Exec with this object.
    return OptionsDialog::Exec(*this, parent);
}
