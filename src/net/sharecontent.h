#ifndef SHARECONTENT_H
#define SHARECONTENT_H

#include <QJsonObject>
#include <QString>

struct DocumentOutput;

// What the shared page and the JSON show of the document at one moment, in
// the language of the moment: read on the GUI thread from its output, plain
// data afterwards. Two contents are equal when no viewer could tell them
// apart, so a change that shows nothing new makes no new version.
struct ShareContent
{
    QString title;
    // The drawing painted as the SVG export paints it: an <svg> element.
    QString bracket;
    // The order and the result table, each a <table> element.
    QString orders;
    QString results;
    // The document for other programs, without its version.
    QJsonObject tournament;

    static ShareContent Of(const DocumentOutput &output);

    friend bool operator==(const ShareContent &a, const ShareContent &b)
    {
        return a.title == b.title && a.bracket == b.bracket && a.orders == b.orders && a.results == b.results
               && a.tournament == b.tournament;
    }
    friend bool operator!=(const ShareContent &a, const ShareContent &b) { return !(a == b); }
};

#endif // SHARECONTENT_H
