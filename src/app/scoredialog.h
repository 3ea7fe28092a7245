#ifndef SCOREDIALOG_H
#define SCOREDIALOG_H

#include <QDialog>
#include <QString>

#include <optional>

#include "model/node.h"
#include "ui_scoredialog.h"

// Enters the points of both entries of a match. Both boxes empty means no
// score; OK stays disabled while only one of them is filled in.
class ScoreDialog : public QDialog, public Ui_ScoreDialog
{
    Q_OBJECT
public:
    ScoreDialog(QWidget *parent, const QString &first, const QString &second, std::optional<MatchScore> score);

    // Asks for the points of the entries named `first` and `second`,
    // starting from `score`. False when cancelled; otherwise `score` holds
    // the entered points, or none when both boxes were left empty.
    static bool Ask(QWidget *parent, const QString &first, const QString &second, std::optional<MatchScore> &score);
    // An entry as the user knows it: the player's name as drawn, without
    // its markup (or its preview when it is too costly to draw), or for an
    // empty slot the number of the match it waits for.
    static QString EntryName(const PlayerNode *entry, int waitingFor);

    // Whether the boxes hold something OK can take.
    bool IsComplete() const;
    // The entered score; none when both boxes are empty.
    std::optional<MatchScore> Score() const;

public slots:
    void OnPointsChanged();
};

#endif // SCOREDIALOG_H
