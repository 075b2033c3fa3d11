// The toolkit's floor for start-up: the least a Qt Widgets program does to
// show a window.
#include "firstpaintprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    new FirstPaintProbe(&window);
    window.show();
    return app.exec();
}
