#include "errorboxes.h"
#include "proftestapplication.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Fails in its own event handling, as a handler of the program might.
class FailingObject : public QObject
{
public:
    explicit FailingObject(const char *message)
        : m_message(message)
    {
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error(m_message);
        return QObject::event(event);
    }

private:
    const char *m_message;
};

// The picture of the given size in the Windows icon file, which holds the
// hand-drawn small ones; null if it has none of that size.
QImage icoPicture(int size)
{
    QImageReader reader(u":/proftest.ico"_s);
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        if (reader.size() == QSize(size, size))
            return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

// The pixels of two pictures of one size that differ clearly in colour or
// in how opaque they are.
int clearlyDifferentPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference
                = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            count += difference > 64;
        }
    }
    return count;
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void title();
    void qtTextsAreRussian();
    void iconAtEverySize_data();
    void iconAtEverySize();
    void errorsAreShownAndTheProgramGoesOn_data();
    void errorsAreShownAndTheProgramGoesOn();
};

void TestApplication::title()
{
    // The title comes from the executable's name, tst_application.
    QCOMPARE(QApplication::applicationName(), u"tst_application"_s);
    QVERIFY(QGuiApplication::applicationDisplayName() == QApplication::applicationName());
}

void TestApplication::qtTextsAreRussian()
{
    // The user's locale is English here (see the test's registration): Qt's texts are Russian
    // all the same.
    const QRegularExpression cyrillic(u"[А-Яа-яЁё]"_s);
    QPlainTextEdit memo(u"текст"_s);
    memo.selectAll();
    std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    int actions = 0;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++actions;
        QVERIFY2(action->text().contains(cyrillic), qPrintable(action->text()));
    }
    QCOMPARE(actions, 7); // Undo, Redo, Cut, Copy, Paste, Delete, Select All

    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    for (QAbstractButton *button : box.buttons())
        QVERIFY2(button->text().contains(cyrillic), qPrintable(button->text()));
}

void TestApplication::iconAtEverySize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("drawnForItsSize");

    QTest::newRow("16 px, the title bar's") << 16 << true;
    QTest::newRow("32 px, the task bar's") << 32 << true;
    QTest::newRow("48 px") << 48 << false;
    QTest::newRow("64 px") << 64 << false;
    QTest::newRow("128 px") << 128 << false;
}

void TestApplication::iconAtEverySize()
{
    QFETCH(int, size);
    QFETCH(bool, drawnForItsSize);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage shown = icon.pixmap(QSize(size, size), 1)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), QSize(size, size));

    // The picture of that size that Windows shows for the program's file.
    const QImage ico = icoPicture(size);
    if (!ico.isNull())
        QCOMPARE(shown, ico);

    // The small ones are not the large picture shrunk.
    const QImage shrunk = icon.pixmap(QSize(128, 128), 1)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int different = clearlyDifferentPixels(shown, shrunk);
    if (drawnForItsSize)
        QVERIFY2(different >= size * size / 4, qPrintable(QString::number(different)));
}

void TestApplication::errorsAreShownAndTheProgramGoesOn_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets a full stop")
        << QByteArray("Printer selected is not valid") << u"Printer selected is not valid."_s;
    QTest::newRow("full stop kept") << QByteArray("Done.") << u"Done."_s;
    QTest::newRow("parenthesis kept") << QByteArray("Failed (2)") << u"Failed (2)"_s;
    QTest::newRow("UTF-8 text") << QByteArray("Ошибка") << u"Ошибка."_s;
}

void TestApplication::errorsAreShownAndTheProgramGoesOn()
{
    QFETCH(QByteArray, message);
    FailingObject failing(message.constData());

    BoxWatcher watcher;
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&failing, &event));

    QCOMPARE(watcher.boxes().size(), 1);
    const BoxReading &box = watcher.boxes().constFirst();
    QCOMPARE(box.title, u"tst_application"_s);
    QTEST(box.text, "shown");
    QCOMPARE(box.icon, QMessageBox::Critical);

    // The event loop goes on.
    bool delivered = false;
    QTimer::singleShot(0, this, [&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
}

PROFTEST_TEST_MAIN(TestApplication)

#include "tst_application.moc"
