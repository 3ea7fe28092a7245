#include "app/scorespinbox.h"

namespace {

// The value below 0 stands for the empty box.
constexpr int NoPoints = -1;

} // namespace

ScoreSpinBox::ScoreSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setRange(NoPoints, MaxPoints);
    setValue(NoPoints);
}

std::optional<int> ScoreSpinBox::Points() const
{
    return value() == NoPoints ? std::nullopt : std::optional<int>(value());
}

void ScoreSpinBox::SetPoints(std::optional<int> points)
{
    setValue(points.value_or(NoPoints));
}

QValidator::State ScoreSpinBox::validate(QString &input, int &pos) const
{
    if (input.isEmpty())
        return QValidator::Acceptable;
    // Points are never negative, so a sign is never part of them.
    if (input.startsWith(QLatin1Char('-')) || input.startsWith(QLatin1Char('+')))
        return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
}

int ScoreSpinBox::valueFromText(const QString &text) const
{
    return text.isEmpty() ? NoPoints : QSpinBox::valueFromText(text);
}

QString ScoreSpinBox::textFromValue(int value) const
{
    return value == NoPoints ? QString() : QSpinBox::textFromValue(value);
}
