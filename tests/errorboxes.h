#pragma once

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

// What an error box said, and how it looked.
struct BoxReading
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    QImage picture;
    QRect frame; // on the screen
    QRect screen; // the screen's available part
    bool textFits = false; // all of the text shows, none of it cut off
};

// Whether the box's text shows whole in the room its label has.
inline bool textFits(const QMessageBox &box)
{
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    return label && label->minimumSizeHint().width() <= label->width()
        && label->heightForWidth(label->width()) <= label->height();
}

// While it lives, reads every message box that comes up and answers it with
// Enter, as a user would. It looks from a timer, which runs in the box's own
// event loop.
class BoxWatcher
{
public:
    BoxWatcher()
    {
        m_timer.setInterval(PollMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_boxes.append({box->text(), box->icon(), box->windowTitle(), box->textFormat(),
                            box->grab().toImage(), box->frameGeometry(),
                            box->screen()->availableGeometry(), textFits(*box)});
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_timer.start();
    }
    Q_DISABLE_COPY_MOVE(BoxWatcher)

    const QList<BoxReading> &boxes() const { return m_boxes; }
    QString texts() const
    {
        QStringList texts;
        for (const BoxReading &box : m_boxes)
            texts.append(box.text);
        return texts.join(QStringLiteral(" | "));
    }

private:
    static constexpr int PollMs = 1;

    QTimer m_timer;
    QList<BoxReading> m_boxes;
};

// Does what opens a modal message box (a press of Printout, say), answers
// the box and returns its text; empty if no box came up within a few
// seconds. A print job's box comes after the press, once the job has ended.
template<typename Open> QString answerMessageBox(Open &&open)
{
    constexpr int BoxTimeoutMs = 5000;
    BoxWatcher watcher;
    open();
    if (!QTest::qWaitFor([&watcher] { return !watcher.boxes().isEmpty(); }, BoxTimeoutMs))
        return {};
    return watcher.boxes().constFirst().text;
}
