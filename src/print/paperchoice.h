#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

class QPageSize;
struct CupsLibrary;

// The paper a page is laid out for.
struct Paper
{
    QSize size; // in hundredths of a millimetre; empty where unknown
    QByteArray name; // PWG

    // A4 where the size is unknown.
    QPageSize pageSize() const;
};

// What a queue says of its default paper.
struct QueuePaper
{
    // media-col-default's media-size, in hundredths of a millimetre.
    QSize collected;
    // media-default's name.
    QByteArray media;
};

// The user's own choice first (lpoptions' media, by its PWG, PPD or legacy
// name), as lp would take it; then the queues in order, each by its
// collection and then by its name: the queue itself, then, for a class, its
// members, since a class has no paper of its own. Smaller than A7 either way
// is a mistaken setting and is passed over. Nothing found gives the empty
// paper: A4. libcups names the papers.
Paper choosePaper(const QByteArray &userMedia, const QList<QueuePaper> &queues,
                  const CupsLibrary &cups);
