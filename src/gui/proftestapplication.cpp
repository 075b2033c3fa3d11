#include "proftestapplication.h"

#include "accessibleroles.h"
#include "applicationtitle.h"
#include "bundledfont.h"
#include "errormessage.h"
#include "layoutfonts.h"
#include "messagebox.h"
#include "outsidetext.h"
#include "programicon.h"

#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

using namespace Qt::StringLiterals;

// The resources live in a static library, whose unreferenced objects the
// linker would drop.
static void initResources()
{
    Q_INIT_RESOURCE(proftest);
}

ProftestApplication::ProftestApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    initResources();
    // The display name stays unset: Qt would append it to every window title.
    setApplicationName(applicationTitle(applicationFilePath()));
    setWindowIcon(programIcon());
    setDesktopFileName(u"ru.solmarta.proftest"_s);
    installAccessibleRoles();

    // Qt's own texts (the memo's context menu, the standard buttons of its
    // dialogs) in Russian like the rest of the program, whatever the locale.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(u"qtbase_ru"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);

#ifdef Q_OS_WIN
    // The controls as on Linux: the Windows styles draw the track bar's ticks
    // in their theme's grey, which the teal swallows, whatever the palette.
    setStyle(u"Fusion"_s);
    // The Windows package carries the memo's face; Linux has it from fonts-urw-base35.
    provideFace(MemoFamily, applicationDirPath() + u"/fonts/URWBookman-Demi.otf"_s);
    // The layouts are measured in text whose widths are not rounded to whole
    // pixels glyph by glyph, as on Linux; GDI's are, and the instructions'
    // lines would wrap. Every font of the program inherits this.
    QFont applicationFont = font();
    applicationFont.setHintingPreference(QFont::PreferVerticalHinting);
    setFont(applicationFont);
#endif
}

bool ProftestApplication::notify(QObject *receiver, QEvent *event)
{
    // The last net only: the handlers report their failures as values and
    // show them themselves, and nothing is meant to be thrown through Qt's
    // event delivery, which Qt does not support. Should something escape
    // all the same, the user gets the error box rather than a crash.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(outsideText(QString::fromUtf8(error.what())));
    }
    return false;
}

namespace {

void showBox(QMessageBox::Icon icon, const QString &message)
{
    // The message may carry a print server's or the system's words.
    MessageBox box(icon, QApplication::applicationName(), withFullStop(message), QMessageBox::Ok,
                   QApplication::activeWindow());
    box.exec();
}

} // namespace

void ProftestApplication::showError(const QString &message)
{
    showBox(QMessageBox::Critical, message);
}

void ProftestApplication::showWarning(const QString &message)
{
    showBox(QMessageBox::Warning, message);
}
