#include "app/scoredialog.h"

#include <QPushButton>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "scene/saferichtext.h"

namespace {

// An entry as the user knows it: the player's name as drawn, without its
// markup (or its preview when it is too costly to draw), or the match it
// waits for.
QString EntryName(const Controller &controller, const PlayerNode *entry)
{
    if (!entry->info)
        return ScoreDialog::tr("#%1 Winner").arg(controller.MatchNumber(entry->match));
    const std::optional<QString> laidOut = SafeRichText::Bounded(entry->info->name);
    if (!laidOut)
        return SafeRichText::Preview(entry->info->name);
    SafeRichText text;
    text.setHtml(*laidOut);
    return text.toPlainText();
}

} // namespace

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
    OnPointsChanged();
    firstScore->setFocus();
    firstScore->selectAll();
}

void ScoreDialog::RunSetScore(MainWindow *parent, Controller &controller, MatchNode *match)
{
    ScoreDialog dialog(parent, EntryName(controller, match->player1), EntryName(controller, match->player2),
                       match->score);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<MatchScore> score = dialog.Score())
        controller.SetScore(match, score->first, score->second);
    else
        controller.ClearScore(match);
}

bool ScoreDialog::IsComplete() const
{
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
