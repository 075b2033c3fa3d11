#include "tform1.h"

#include "discardquestion.h"
#include "discardtexts.h"
#include "focusframestyle.h"
#include "formcontrols.h"
#include "layoutfonts.h"
#include "questionnaire.h"
#include "questiontexts.h"
#include "spokenquestionnaire.h"
#include "spokenstatus.h"
#include "windowstyle.h"
#include "windowtexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The window's fixed layout, in pixels at 96 dpi.
constexpr QPoint FramePosition{326, 139};
constexpr QSize ClientSize{581, 329};
constexpr int DefaultFontSize = 17;

constexpr QRect Memo1Rect{0, 0, 577, 225};
constexpr QRect Image1Rect{0, 232, 97, 97};
constexpr QRect TrackBar2Rect{176, 232, 241, 25};
constexpr QRect Label4Rect{184, 264, 11, 20};
constexpr QRect Label1Rect{296, 264, 11, 20};
constexpr QRect Label5Rect{400, 264, 21, 20};
constexpr QRect Button2Rect{136, 288, 145, 33};
constexpr QRect Button3Rect{288, 288, 145, 33};
constexpr QRect Button1Rect{440, 288, 137, 33};

constexpr int MemoFontSize = 15;
// The face's own line spacing is about a fifth taller than the one the
// layout was designed with, which would push the last instruction lines out
// of sight.
constexpr int MemoLineHeight = 18;
constexpr int ScaleFontSize = 17;
constexpr int BigButtonFontSize = 24;

constexpr int RatingMin = 0;
constexpr int RatingMax = 10;
constexpr int RatingStart = 5;
constexpr int RatingPageStep = 2;

// The emblem comes ready at the size the window shows it at scales 1 and 2,
// made from the full picture as the label would scale it, so that start-up
// neither decodes the large picture nor scales it; other scales take the
// full picture.
QPixmap emblem(qreal devicePixelRatio)
{
    QString ready;
    if (devicePixelRatio == 1)
        ready = u":/emblem-97.png"_s;
    else if (devicePixelRatio == 2)
        ready = u":/emblem-194.png"_s;
    else
        return QPixmap(u":/emblem.png"_s);
    QPixmap picture(ready);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

QLabel *scaleLabel(QWidget *parent, const char *name, const QRect &rect, const QString &text)
{
    auto *label = place(new QLabel(text, parent), name, rect);
    label->setFont(pixelFont(SansSerifFamily, ScaleFontSize, true));
    label->setAutoFillBackground(true); // opaque: the digits stand on the window colour
    setColor(label, QPalette::WindowText, clWindow);
    return label;
}

} // namespace

TForm1::TForm1(Questionnaire &state, QWidget *parent)
    : FixedLayoutWindow(FramePosition, ClientSize, parent)
    , m_state(state)
    , m_discardQuestion(new DiscardQuestion(this))
    , m_status(new SpokenStatus(this))
{
    setObjectName(u"Form1"_s);
    setWindowTitle(QuestionnaireCaption.toString());
    setFont(pixelFont(SansSerifFamily, DefaultFontSize));
    QPalette palette = this->palette();
    setDesignColor(palette, QPalette::Window, clBackground);
    setDesignColor(palette, QPalette::WindowText, clMenuText);
    setDesignColor(palette, QPalette::ButtonText, clMenuText);
    setPalette(palette);
    setAutoFillBackground(true);

    Memo1 = place(new QTextEdit(canvas()), "Memo1", Memo1Rect);
    Memo1->setAcceptRichText(false);
    Memo1->setFont(pixelFont(MemoFamily, MemoFontSize, true));
    setColor(Memo1, QPalette::Base, clInfoBk);
    setColor(Memo1, QPalette::Text, clWindowText);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    showInMemo(Instructions.toString());

    Image1 = place(new QLabel(canvas()), "Image1", Image1Rect);
    Image1->setPixmap(emblem(devicePixelRatioF()));
    // Only the full picture needs scaling; the others come at the label's size.
    Image1->setScaledContents(Image1->pixmap().deviceIndependentSize() != Image1Rect.size());

    TrackBar2 = place(new QSlider(Qt::Horizontal, canvas()), "TrackBar2", TrackBar2Rect);
    TrackBar2->setRange(RatingMin, RatingMax);
    TrackBar2->setValue(RatingStart);
    TrackBar2->setSingleStep(1);
    TrackBar2->setPageStep(RatingPageStep);
    TrackBar2->setTickPosition(QSlider::TicksBelow);
    TrackBar2->setTickInterval(1);
    // The style draws ticks a shade darker than the window colour, which is
    // lost on the teal; from black they come out black.
    setColor(TrackBar2, QPalette::Window, clWindowText);
    TrackBar2->setStyle(FocusFrameStyle::instance());
    TrackBar2->installEventFilter(this);

    Label4 = scaleLabel(canvas(), "Label4", Label4Rect, u"0"_s);
    Label1 = scaleLabel(canvas(), "Label1", Label1Rect, u"5"_s);
    Label5 = scaleLabel(canvas(), "Label5", Label5Rect, u"10"_s);

    Button2 = button(canvas(), "Button2", Button2Rect, u"Далее >>>"_s, clFuchsia);
    Button2->setFont(pixelFont(SansSerifFamily, BigButtonFontSize, true));

    Button3 = button(canvas(), "Button3", Button3Rect, u"Начать заново"_s, clMenuText);
    Button3->setEnabled(false);

    Button1 = button(canvas(), "Button1", Button1Rect, u"Выход"_s, clBlue);
    Button1->setFont(pixelFont(SansSerifFamily, BigButtonFontSize));

    Memo1->setAccessibleName(u"Текст вопроса"_s);
    Memo1->setAccessibleDescription(u"Инструкция, а затем утверждения для оценки, по одному"_s);
    Image1->setAccessibleName(u"Эмблема ГЭР «Солмарта»"_s);
    TrackBar2->setAccessibleDescription(ratingDescription(0));
    Label4->setAccessibleName(u"Шкала: 0 баллов"_s);
    Label1->setAccessibleName(u"Шкала: 5 баллов"_s);
    Label5->setAccessibleName(u"Шкала: 10 баллов"_s);
    TrackBar2->setAccessibleName(u"Оценка"_s);
    Button2->setAccessibleName(u"Далее"_s);
    Button2->setAccessibleDescription(u"Сохранить оценку и перейти к следующему вопросу"_s);
    Button3->setAccessibleName(u"Начать заново"_s);
    Button3->setAccessibleDescription(u"Начать тест с первого вопроса"_s);
    Button1->setAccessibleName(u"Выход"_s);
    Button1->setAccessibleDescription(u"Закрыть программу"_s);
    // Exit has the focus at start: a screen reader says it first, and with
    // it the instructions and how to begin, which the memo shows the eye.
    m_status->describeUntilFocusMovesOn(Button1, spokenStart());

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Memo1);
    setTabOrder(Memo1, TrackBar2);
    setTabOrder(TrackBar2, Button3);
    Button1->setFocus();

    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

void TForm1::Button2Click()
{
    const Questionnaire::Step step = m_state.Next(TrackBar2->value());
    showInMemo(step.text.toString() + u'\n');
    TrackBar2->setAccessibleName(step.text.isEmpty() ? u"Оценка"_s : step.text.toString());
    TrackBar2->setAccessibleDescription(ratingDescription(m_state.QuestionNo()));
    if (!step.complete) {
        focusRating();
        return;
    }

    // Qt would pass the focus on to the memo; it stays with the window so
    // that a further Enter or Space does nothing.
    if (Button2->hasFocus() || TrackBar2->hasFocus())
        setFocus();
    Button2->setEnabled(false);
    Button3->setEnabled(true);
    emit questionnaireCompleted(m_state.Answers());
}

void TForm1::showInMemo(const QString &text)
{
    Memo1->setPlainText(text);
    QTextBlockFormat format;
    format.setLineHeight(MemoLineHeight, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(Memo1->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    // The spacing is part of the memo, not an edit the user could undo.
    Memo1->document()->clearUndoRedoStacks();
}

void TForm1::focusRating()
{
    // A screen reader says the control that takes the focus: the track bar,
    // named by the statement it rates, then its rating and its place. It
    // says nothing of the memo's new text, and Qt 6.4 sends a change of name
    // without the new name.
    SpokenStatus::focusAnew(TrackBar2);
}

void TForm1::Button3Click()
{
    if (m_state.passUnderWay()
        && !m_discardQuestion->mayDiscard({DiscardTexts::RestartTest.toString(),
                                           DiscardTexts::Restart.toString(),
                                           DiscardTexts::KeepAnswers.toString()}))
        return;
    m_state.Restart();
    TrackBar2->setAccessibleName(u"Оценка"_s);
    TrackBar2->setAccessibleDescription(ratingDescription(0));
    showInMemo(QString());
    Button2->setEnabled(true);
    // The memo empties without a word: a screen reader's user hears what
    // happened where the next key is.
    m_status->say(Button2, NewTestBegun.toString());
}

void TForm1::resultsClosed()
{
    // At completion the focus went to the window itself, where a screen
    // reader finds nothing to say when the results window goes.
    if (!SpokenStatus::listening() || Button2->isEnabled())
        return;
    if (focusWidget() && focusWidget() != this)
        return;
    m_status->say(Button3, TestOver.toString());
}

void TForm1::Button1Click()
{
    close();
}

// Enter on the track bar presses Next, as a form's default button would: a
// keyboard user rates and presses Enter. Once per press, however long held.
// So does Space, which pressed Next before Next gave the focus to the track
// bar.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != TrackBar2
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return FixedLayoutWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        m_trackBarKeys.released(key);
        return true;
    }
    if (!m_trackBarKeys.isRepeat(key) && Button2->isEnabled())
        Button2->click();
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The questionnaire is the main window: closing it ends the program,
    // whatever other window is open.
    if (m_state.passUnderWay()) {
        if (!m_discardQuestion->mayDiscard({DiscardTexts::LeaveTest.toString(),
                                            DiscardTexts::Leave.toString(),
                                            DiscardTexts::KeepAnswers.toString()})) {
            event->ignore();
            return;
        }
    } else if (m_resultsUnprinted) {
        if (!m_discardQuestion->mayDiscard({DiscardTexts::LeaveUnprinted.toString(),
                                            DiscardTexts::Leave.toString(),
                                            DiscardTexts::KeepResults.toString()})) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit programEnding();
    QCoreApplication::quit();
}
