#ifndef SCORESPINBOX_H
#define SCORESPINBOX_H

#include <QSpinBox>

#include <optional>

// A spin box for the points of one side of a match, 0 to MaxPoints, that may
// also be left empty: no points entered. Stepping down from 0 empties it,
// stepping up from empty gives 0.
class ScoreSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    static constexpr int MaxPoints = 9999;

    explicit ScoreSpinBox(QWidget *parent = nullptr);

    std::optional<int> Points() const;
    void SetPoints(std::optional<int> points);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
};

#endif // SCORESPINBOX_H
