#ifndef FINDBAR_H
#define FINDBAR_H

#include <QString>
#include <QVector>
#include <QWidget>

class Controller;
class Player;
class PlayerNode;
class QLabel;
class QLineEdit;
class QToolButton;
struct PlayerInfo;

// Finds players by name over the bracket drawing without blocking it: each
// keystroke selects the first player, top row first, whose name as drawn
// (rich text taken as its plain text) contains the text in any case, and
// scrolls the view to it. A player who plays in a derived match's slot is
// found there too, on the slot's row below the players'. Enter and F3 go to the next match, with Shift to
// the previous one, both wrapping; Escape closes the bar.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    FindBar(Controller *controller, QWidget *parent);

    // Shows the bar with its text selected, ready for typing.
    void Open();
    void FindNext();
    void FindPrevious();

protected:
    // Also keeps the bar across the top of the widget it lies over.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Sets the words of the bar in the language of the moment.
    void Retranslate();
    void Place();
    void Reserve(int height);
    // A player as the search sees it: the name's plain text, case-folded,
    // as of the name it was worked out from.
    struct Candidate
    {
        const PlayerInfo *info;
        int serial;
        QString name;
        QString folded;
    };
    // A place where a match was found: a candidate's own row, or the row of
    // a derived slot the candidate plays in.
    struct Hit
    {
        int candidate;
        int slotRow;  // -1 for the candidate's own row
    };
    // Who plays in each derived slot with a player, and on which row.
    struct Occupant
    {
        int row;
        const PlayerInfo *info;

        friend bool operator==(const Occupant &a, const Occupant &b) { return a.row == b.row && a.info == b.info; }
    };
    // The derived slots that hold a player, in the controller's order.
    QVector<Occupant> Occupants() const;

    // The band kept free above the drawing while the bar is open.
    int reserved = 0;
    void Close();
    // Searches afresh for the text as typed and shows the first match.
    void Find();
    // Whether the players, their rows or the derived slots' players changed
    // since the last search.
    bool Stale() const;
    // Searches the document as it is now for the text in the bar. The
    // results of a search hold rows of the candidates it was made on, so
    // nothing else brings the candidates up to date.
    void Search();
    // Searches again after a change of the document, keeping the player
    // shown last as the current match if it still is one; returns whether
    // it was kept.
    bool SearchAgain();
    // The candidates of the document as it is now, after any change. A
    // name's plain text takes a rich-text parse, too slow to repeat for every
    // player after every change: a player whose name is still the one its
    // candidate was made from keeps its text, wherever its row went.
    void UpdateCandidates();
    // Moves `step` matches on from the current one, round the ends.
    void Step(int step);
    void ShowCurrent();
    void ShowStatus();
    Player *ItemOf(const PlayerInfo *info) const;
    Player *ItemOf(const Hit &hit) const;

    Controller *controller;
    QLabel *label;
    QLineEdit *edit;
    QToolButton *previous;
    QToolButton *next;
    QToolButton *close;
    QLabel *status;
    // In display order, as of these versions of the controller's players and
    // rows; `hits` were found in them.
    QVector<Candidate> candidates;
    quint64 playersVersion = ~quint64(0);
    quint64 rowsVersion = ~quint64(0);
    // The derived slots' players as of the last search: setting a winner
    // moves players into them while the versions stand.
    QVector<Occupant> occupants;
    // The places where players match, top row first, and the one shown.
    QVector<Hit> hits;
    int current = -1;
};

#endif // FINDBAR_H
