#ifndef SHARECONTENT_H
#define SHARECONTENT_H

#include <QByteArray>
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
    // The drawing painted as the SVG export paints it, as that writes it,
    // and its width in pixels. Made safe for the page later, away from the
    // window's thread (see ShareSnapshot).
    QByteArray drawing;
    int drawingWidth = 0;
    // The order and the result table, each a <table> element.
    QString orders;
    QString results;
    // The document for other programs, without its version.
    QJsonObject tournament;
    // The page's own words, in the language of the moment.
    struct Words
    {
        QString brackets;
        QString orders;
        QString results;
        QString offline;
        friend bool operator==(const Words &a, const Words &b)
        {
            return a.brackets == b.brackets && a.orders == b.orders && a.results == b.results && a.offline == b.offline;
        }
    };
    Words words;

    static ShareContent Of(const DocumentOutput &output);

    friend bool operator==(const ShareContent &a, const ShareContent &b)
    {
        return a.title == b.title && a.drawingWidth == b.drawingWidth && a.drawing == b.drawing
               && a.orders == b.orders && a.results == b.results && a.tournament == b.tournament
               && a.words == b.words;
    }
    friend bool operator!=(const ShareContent &a, const ShareContent &b) { return !(a == b); }
};

#endif // SHARECONTENT_H
