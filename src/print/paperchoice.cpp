#include "paperchoice.h"

#include "cupslibrary.h"

#include <QPageSize>
#include <QSizeF>

namespace {

// pwg_media_t sizes are in hundredths of a millimetre.
constexpr double PwgUnitsPerMillimetre = 100.0;
// Smaller than A7 (74 x 105 mm) either way is a mistaken setting, not paper:
// the page would shrink to nothing.
constexpr double SmallestPaperMm = 74;

bool plausible(const pwg_media_t *media)
{
    constexpr double smallest = SmallestPaperMm * PwgUnitsPerMillimetre;
    return media && media->width >= smallest && media->length >= smallest;
}

const pwg_media_t *named(const QByteArray &name, const CupsLibrary &cups)
{
    if (name.isEmpty())
        return nullptr;
    // A user's lpoptions may hold a PPD or legacy name instead of a PWG one.
    if (const pwg_media_t *media = cups.pwgMediaForPWG(name.constData()))
        return media;
    if (const pwg_media_t *media = cups.pwgMediaForPPD(name.constData()))
        return media;
    return cups.pwgMediaForLegacy(name.constData());
}

} // namespace

QPageSize Paper::pageSize() const
{
    if (size.isEmpty())
        return QPageSize(QPageSize::A4);
    return QPageSize(QSizeF(size) / PwgUnitsPerMillimetre, QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

Paper choosePaper(const QByteArray &userMedia, const QList<QueuePaper> &queues,
                  const CupsLibrary &cups)
{
    if (const pwg_media_t *media = named(userMedia, cups); plausible(media))
        return {QSize(media->width, media->length), media->pwg};
    for (const QueuePaper &queue : queues) {
        // The collection holds the dimensions themselves; the scheduler leaves
        // media-default empty where several PPD sizes share one PWG name.
        if (const pwg_media_t *media
            = cups.pwgMediaForSize(queue.collected.width(), queue.collected.height());
            !queue.collected.isEmpty() && plausible(media))
            return {queue.collected, media->pwg};
        if (const pwg_media_t *media = named(queue.media, cups); plausible(media))
            return {QSize(media->width, media->length), media->pwg};
    }
    return {};
}
