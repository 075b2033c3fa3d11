/*
 * Supplies the icon from a few square pictures through a custom icon engine. A request for a
 * pixmap picks a picture, scales it if its side differs, and lets the application's style alter it
 * for modes other than normal; painting takes the same path. Only the unscaled pictures are cached
 * here.
 */
#include "programicon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <array>

namespace {

// Must stay ascending for the binary search in pixmap(), and each side needs its picture in the
// resources.
constexpr std::array PictureSizes{16, 32, 48, 64, 128};

// QIcon::addFile would read and decode every picture at once, at start-up.
class ProgramIconEngine : public QIconEngine
{
public:
    QIconEngine *clone() const override { return new ProgramIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : PictureSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        // The smallest picture at least that big, else the largest.
        const auto found = std::lower_bound(PictureSizes.begin(), PictureSizes.end(), side);
        // A side of 24 takes the 32 picture and shrinks it; 200 is past the end, so the 128
        // picture is enlarged.
        QPixmap result = picture(found == PictureSizes.end() ? PictureSizes.back() : *found);
        if (result.width() != side)
            result = result.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            result = QApplication::style()->generatedIconPixmap(mode, result, &option);
        }
        return result;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // On a screen with ratio 2, a 16 by 16 rectangle asks for 32 pixels, which keeps the
        // drawing sharp.
        const qreal scale = painter->device()->devicePixelRatio();
        const QPixmap drawn = pixmap(rect.size() * scale, mode, state);
        painter->drawPixmap(rect, drawn);
    }

private:
    QPixmap picture(int side)
    {
        auto cached = m_pictures.find(side);
        if (cached == m_pictures.end())
            cached = m_pictures.insert(
                side, QPixmap(QStringLiteral(":/icons/%1x%1/proftest.png").arg(side)));
        return *cached;
    }

    QHash<int, QPixmap> m_pictures;
};

} // namespace

QIcon programIcon()
{
    // QIcon takes ownership of the engine.
    return QIcon(new ProgramIconEngine);
}
