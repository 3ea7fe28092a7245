#ifndef SCOREDIALOG_H
#define SCOREDIALOG_H

#include <QDialog>
#include <QString>

#include <optional>

#include "model/node.h"
#include "ui_scoredialog.h"

class Controller;
class MainWindow;

// Enters the points of both entries of a match. Both boxes empty means no
// score; OK stays disabled while only one of them is filled in.
class ScoreDialog : public QDialog, public Ui_ScoreDialog
{
    Q_OBJECT
public:
    ScoreDialog(QWidget *parent, const QString &first, const QString &second, std::optional<MatchScore> score);

    // The Set Score flow: on OK the match gets the entered score, or loses
    // its score when both boxes were left empty.
    static void RunSetScore(MainWindow *parent, Controller &controller, MatchNode *match);

    // Whether the boxes hold something OK can take.
    bool IsComplete() const;
    // The entered score; none when both boxes are empty.
    std::optional<MatchScore> Score() const;

public slots:
    void OnPointsChanged();
};

#endif // SCOREDIALOG_H
