/*
 * Checks a fixed table of font families and builds one Russian message for each package that would
 * supply missing ones, in the table's order.
 */
#include "missingfaces.h"

#include "layoutfonts.h"

#include <QList>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace {

// Debian's packages of the stand-ins that pixelFont() asks for.
struct FacePackage
{
    QStringView family;
    QStringView standIn;
    QStringView package;
};
constexpr FacePackage FacePackages[] = {
    {SansSerifFamily, u"Liberation Sans", u"fonts-liberation"},
    {ArialFamily, u"Liberation Sans", u"fonts-liberation"},
    {MemoFamily, u"URW Bookman", u"fonts-urw-base35"},
};

} // namespace

QStringList missingFaceLines()
{
    // The three lists run in parallel: one index stands for one package, so they must grow
    // together.
    QList<QStringView> packages;
    QList<QStringList> families;
    QList<QStringView> standIns;
    for (const FacePackage &face : FacePackages) {
        if (hasFaceFor(face.family))
            continue;
        qsizetype index = packages.indexOf(face.package);
        if (index < 0) {
            index = packages.size();
            packages.append(face.package);
            families.append(QStringList());
            standIns.append(face.standIn);
        }
        families[index].append(u"«"_s + face.family.toString() + u"»"_s);
    }
    QStringList lines;
    for (qsizetype i = 0; i < packages.size(); ++i) {
        // Two families missing from one package give «Нет шрифтов» and «их»; a single one gives
        // «Нет шрифта» and «его».
        const bool one = families[i].size() == 1;
        lines.append(
            u"%1 %2 и %3 замены %4: надписи будут видны квадратами. Установите пакет %5."_s.arg(
                one ? u"Нет шрифта"_s : u"Нет шрифтов"_s, families[i].join(u" и "_s),
                one ? u"его"_s : u"их"_s, standIns[i].toString(), packages[i].toString()));
    }
    return lines;
}
