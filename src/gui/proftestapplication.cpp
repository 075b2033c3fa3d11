#include "proftestapplication.h"

#include "applicationtitle.h"
#include "errormessage.h"

#include <QIcon>
#include <QMessageBox>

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
    setWindowIcon(QIcon(u":/proftest.png"_s));
    setDesktopFileName(u"ru.solmarta.proftest"_s);
}

bool ProftestApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    }
    return false;
}

void ProftestApplication::showError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationName(), withFullStop(message),
                    QMessageBox::Ok, activeWindow());
    box.exec();
}
