#include "proftestapplication.h"
#include "testmain.h"

#include <QAbstractButton>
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

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void title();
    void qtTextsAreRussian();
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

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    QEvent event(QEvent::User);
    QVERIFY(!QCoreApplication::sendEvent(&failing, &event));

    QCOMPARE(title, u"tst_application"_s);
    QTEST(text, "shown");
    QCOMPARE(icon, QMessageBox::Critical);

    // The event loop goes on.
    bool delivered = false;
    QTimer::singleShot(0, this, [&delivered] { delivered = true; });
    QTRY_VERIFY(delivered);
}

PROFTEST_TEST_MAIN(TestApplication)

#include "tst_application.moc"
