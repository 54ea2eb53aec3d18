#pragma once
// A user at a desktop, for tests on real windows: answers every modal window
// the program opens.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quarnet::testing {

// Answers each modal window as a user does, once it is the active window: a
// step the test queued handles the next window it is meant for (a browse
// dialog, a file dialog, a question) and says so; a message box no step
// takes is read and answered with Enter. Every message box's text and the
// pointer over it are noted.
class ModalAnswerer {
public:
    // True when the step took the window; false leaves it for what follows.
    using Step = std::function<bool(QWidget&)>;

    ModalAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerActiveWindow(); });
        timer_.start();
    }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    bool StepsDone() const { return steps_.empty(); }

    std::vector<std::string> texts;
    std::vector<Qt::CursorShape> pointers;

private:
    void AnswerActiveWindow() {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isActiveWindow() || window == last_) return;
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!steps_.empty() && steps_.front()(*window)) {
            Handled(window, box);
            steps_.pop_front();
        } else if (box != nullptr) {
            Handled(window, box);
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused != nullptr ? focused : box, Qt::Key_Return);
        }
    }
    void Handled(QWidget* window, QMessageBox* box) {
        last_ = window;
        if (box != nullptr) {
            texts.push_back(box->text().toStdString());
            pointers.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
        }
        // The same window is handled once; a new one may take its address.
        // Tied to the timer, so that a reset still queued when the answerer
        // goes does not write into freed memory.
        QTimer::singleShot(0, &timer_, [this] { last_ = nullptr; });
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QWidget* last_ = nullptr;
};

// The steps for the windows a user meets.
inline ModalAnswerer::Step Press(QMessageBox::StandardButton button) {
    return [button](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        if (box == nullptr || box->button(button) == nullptr) return false;
        box->button(button)->click();
        return true;
    };
}

inline ModalAnswerer::Step ChooseFile(const std::string& path) {
    return [path](QWidget& window) {
        auto* name = window.findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) return false;
        name->setText(QString::fromStdString(path));
        QTest::keyClick(name, Qt::Key_Return);
        return true;
    };
}

}  // namespace quarnet::testing
