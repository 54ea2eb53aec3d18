/*
 * Shows the core's message boxes as modal Qt dialogs and maps the button pressed back to the
 * core's answer. Show builds the dialog once, then runs it in a loop, so that reading the help
 * does not count as an answer.
 */
#include "ui/qt/QtMessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>


namespace quarnet {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Error: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The core joins lines with CR LF; Qt wants line feeds.
QString TextOf(const std::string& text) { return QString::fromStdString(text).replace("\r\n", "\n"); }

// The arrow while a message waits for the user, whatever the handler that
// shows it set; the handler's pointer comes back when the box closes.
class ArrowWhileWaiting {
public:
    // Qt keeps override cursors on a stack, so this push hides a wait cursor set earlier and the
    // pop uncovers it. Copying is deleted because a second destructor would pop a cursor that
    // belongs to someone else.
    ArrowWhileWaiting() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileWaiting() { QApplication::restoreOverrideCursor(); }
    ArrowWhileWaiting(const ArrowWhileWaiting&) = delete;
    ArrowWhileWaiting& operator=(const ArrowWhileWaiting&) = delete;
};

}  // namespace

MessageAnswer QtMessageBoxService::Show(const MessageBox& box) {
    QMessageBox dialog(IconOf(box.icon), QString::fromStdString(box.title), TextOf(box.text), QMessageBox::NoButton,
                       parent_);
    switch (box.buttons) {
        case MessageButtons::Ok: dialog.setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::YesNo: dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MessageButtons::RetryCancel: dialog.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    QPushButton* help = nullptr;
    // The Help button exists only when the box names a help file; the pointer stays null
    // otherwise.
    if (!box.helpFile.empty()) help = dialog.addButton(QMessageBox::Help);
    if (box.foreground) {
        // Set before exec, because changing the flags of a visible window hides it.
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        dialog.raise();
        dialog.activateWindow();
    }
    const ArrowWhileWaiting arrow;
    while (true) {
        const int pressed = dialog.exec();
        // The null test matters: clickedButton() can be null when the box is closed without a
        // button, and that would match an absent Help button and show the box again.
        if (help != nullptr && dialog.clickedButton() == help) {
            if (openHelp_) openHelp_(box.helpFile, box.helpContext);
            continue;  // the question still waits for its answer
        }
        switch (pressed) {
            case QMessageBox::Yes: return MessageAnswer::Yes;
            case QMessageBox::No: return MessageAnswer::No;
            case QMessageBox::Retry: return MessageAnswer::Retry;
            case QMessageBox::Cancel: return MessageAnswer::Cancel;
            // Ok has no case of its own and ends here. Any other result takes the declining answer
            // of the button set, so a Yes/No box gives No and a Retry/Cancel box gives Cancel.
            default: return box.buttons == MessageButtons::RetryCancel ? MessageAnswer::Cancel
                            : box.buttons == MessageButtons::YesNo     ? MessageAnswer::No
                                                                       : MessageAnswer::Ok;
        }
    }
}

}  // namespace quarnet
