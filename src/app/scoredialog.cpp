/*
 * Backs ScoreDialog. Ask builds the dialog from two names and an optional score, runs it modally,
 * and on OK copies Score() back. Each change in either box calls OnPointsChanged, which enables OK
 * only while IsComplete holds. EntryName gives an open slot its waiting text, and gives a player
 * the name laid out as rich text, then stripped to plain text, or the preview when Bounded yields
 * nothing.
 */
#include "app/scoredialog.h"

#include <QPushButton>

#include "scene/openentry.h"
#include "scene/saferichtext.h"

QString ScoreDialog::EntryName(const PlayerNode *entry, int waitingFor)
{
    if (!entry->info)
        return OpenEntry::Text(entry, waitingFor);
    const std::optional<QString> laidOut = SafeRichText::Bounded(entry->info->name);
    if (!laidOut)
        return SafeRichText::Preview(entry->info->name);
    SafeRichText text;
    text.setHtml(*laidOut);
    return text.toPlainText();
}

ScoreDialog::ScoreDialog(QWidget *parent, const QString &first, const QString &second,
                         std::optional<MatchScore> score)
    : QDialog(parent)
{
    setupUi(this);
    // A label that names its field takes '&' for the mark of an access key:
    // names show theirs.
    firstName->setText(QString(first).replace(QLatin1Char('&'), QLatin1String("&&")));
    secondName->setText(QString(second).replace(QLatin1Char('&'), QLatin1String("&&")));
    if (score) {
        firstScore->SetPoints(score->first);
        secondScore->SetPoints(score->second);
    }
    connect(firstScore, &QSpinBox::valueChanged, this, &ScoreDialog::OnPointsChanged);
    connect(secondScore, &QSpinBox::valueChanged, this, &ScoreDialog::OnPointsChanged);
    // Run once by hand so OK already matches the starting score before any box changes.
    OnPointsChanged();
    firstScore->setFocus();
    firstScore->selectAll();
}

bool ScoreDialog::Ask(QWidget *parent, const QString &first, const QString &second, std::optional<MatchScore> &score)
{
    ScoreDialog dialog(parent, first, second, score);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    score = dialog.Score();
    return true;
}

bool ScoreDialog::IsComplete() const
{
    // Both filled (say 3 and 1) or both empty passes. One filled and one empty does not.
    return firstScore->Points().has_value() == secondScore->Points().has_value();
}

std::optional<MatchScore> ScoreDialog::Score() const
{
    const std::optional<int> first = firstScore->Points();
    const std::optional<int> second = secondScore->Points();
    if (!first || !second)
        return std::nullopt;
    return MatchScore{*first, *second};
}

void ScoreDialog::OnPointsChanged()
{
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(IsComplete());
}
