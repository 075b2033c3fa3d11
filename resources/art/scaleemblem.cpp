// Writes the emblem at the size the questionnaire window shows it, scaled as
// Qt scales a picture into a label (smooth, to the label's exact size), so
// that the program need not decode the large picture and scale it at start.
// Usage: scaleemblem SOURCE.png WIDTH HEIGHT OUT.png
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SOURCE.png WIDTH HEIGHT OUT.png\n", argv[0]);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    if (source.isNull() || size.isEmpty())
        return 1;
    const QImage scaled = source.convertToFormat(QImage::Format_RGB32)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[4])) ? 0
                                                                                               : 1;
}
