#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

// While it lives, answers the questions that the program asks before it
// throws work away, as a user would, and keeps what they said.
class QuestionAnswers
{
public:
    enum class Answer {
        Keep, // the button that keeps the work
        Discard, // the button that lets it go
        Enter,
        Space,
        Escape,
    };

    explicit QuestionAnswers(Answer answer = Answer::Keep)
        : m_answer(answer)
    {
        m_timer.setInterval(1);
        // Runs in the question's own event loop.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answerOpenQuestion(); });
        m_timer.start();
    }
    Q_DISABLE_COPY_MOVE(QuestionAnswers)

    void setAnswer(Answer answer) { m_answer = answer; }

    // The texts of the questions asked so far.
    const QStringList &asked() const { return m_asked; }
    // What the last question's buttons said, the work-keeping one first.
    const QStringList &lastButtons() const { return m_lastButtons; }

private:
    void answerOpenQuestion()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->icon() != QMessageBox::Question || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_asked.append(box->text());
        QPushButton *keep = nullptr;
        QPushButton *discard = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::RejectRole)
                keep = qobject_cast<QPushButton *>(button);
            else if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                discard = qobject_cast<QPushButton *>(button);
        }
        m_lastButtons = {keep ? keep->text() : QString(), discard ? discard->text() : QString()};
        switch (m_answer) {
        case Answer::Keep:
            keep->click();
            break;
        case Answer::Discard:
            discard->click();
            break;
        case Answer::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Answer::Space:
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Space);
            break;
        case Answer::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        }
    }

    Answer m_answer;
    QTimer m_timer;
    QStringList m_asked;
    QStringList m_lastButtons;
};
