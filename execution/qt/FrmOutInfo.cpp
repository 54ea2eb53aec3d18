/*
 * Builds and runs the modal window that shows the collected output as read-only text. The
 * constructor creates the widgets, applies font and language and then places them by hand; no Qt
 * layout manager is involved, so the resize handler has to keep text box and button in step with
 * the window. ShowModal fills in the text and blocks until the window is closed.
 */
#include "execution/qt/FrmOutInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>

#include "datasets/ToolSettings.h"
#include "platform/host/qt/QtPictureLibrary.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/Twips.h"

namespace quarnet {

FrmOutInfo::FrmOutInfo(const ToolSettings& settings, const RegistryAccess& registry, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmOutInfo");
    setProperty("tag", 23500);
    setWindowTitle("Error messages");
    setWindowIcon(zandrel::QtPictureLibrary::IconById(zandrel::kWindowIcon));
    label1_ = new QLabel("The following messages were generated:", this);
    label1_->setObjectName("Label1");
    label1_->setProperty("tag", 23502);
    rtbErrors_ = new QTextEdit(this);
    rtbErrors_->setObjectName("rtbErrors");
    rtbErrors_->setReadOnly(true);
    // Each output line stays on one row and long ones scroll sideways.
    rtbErrors_->setLineWrapMode(QTextEdit::NoWrap);
    // This policy replaces the text box's built-in menu with the signal that opens the form's own
    // menu below.
    rtbErrors_->setContextMenuPolicy(Qt::CustomContextMenu);
    cmdOK_ = new QPushButton("OK", this);
    cmdOK_->setObjectName("cmdOK");
    cmdOK_->setProperty("tag", 23501);
    cmdOK_->setDefault(true);
    mnuEdit_ = new QMenu("23503", this);
    mnuEdit_->setObjectName("mnuEdit");
    QAction* copy = mnuEdit_->addAction("23504");
    copy->setObjectName("mnuCopy");
    connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
    connect(rtbErrors_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuEdit_->popup(rtbErrors_->mapToGlobal(at)); });
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    ApplyLocaleFont(*this, registry, LocaleFonts::UserDefaultLocaleId());
    // The form is the sole argument, so all widgets and menu entries must exist by now.
    LocalizeForm(*this);
    auto layout = [this](int id) { return LayoutValueToPixels(id, this); };
    label1_->setGeometry(layout(96), TwipsToPixels(60, this), layout(97), TwipsToPixels(255, this));
    rtbErrors_->setGeometry(layout(94), TwipsToPixels(360, this), layout(95), TwipsToPixels(2400, this));
    cmdOK_->setGeometry(layout(92), 0, layout(93), TwipsToPixels(375, this));
    // The window is still hidden here, so Qt delivers the resize event when it is first shown, and
    // resizeEvent then adjusts the positions set above.
    resize(layout(91), TwipsToPixels(kWindowHeight, this));
    setWindowFlag(Qt::WindowStaysOnTopHint, settings.AlwaysOnTop());
}

void FrmOutInfo::SetOutputText(const std::string& outputText) {
    // Plain text keeps angle brackets in the output from being read as markup. Line ends become a
    // single LF, so OutputText does not return the CR LF of the input.
    rtbErrors_->setPlainText(QString::fromStdString(outputText).replace("\r\n", "\n"));
}

QString FrmOutInfo::OutputText() const { return rtbErrors_->toPlainText(); }

void FrmOutInfo::ShowModal(const std::string& outputText) {
    SetOutputText(outputText);
    exec();
}

void FrmOutInfo::CopySelection() {
    QClipboard* clipboard = QApplication::clipboard();
    // With nothing selected the clipboard ends up empty and its former content is lost.
    clipboard->clear();
    // Qt separates the paragraphs of a selection by the character U+2029, which other programs may
    // not show as a line break.
    clipboard->setText(rtbErrors_->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

// The text box follows the window by multiples of its own left edge; each of
// the three adjustments is skipped on its own when it would not fit.
void FrmOutInfo::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int left = rtbErrors_->x();
    // With a left edge of 4, a window of 400 by 300 gives a text box of 384 by 160.
    const int width = this->width() - 4 * left;
    const int height = this->height() - 35 * left;
    if (width > 0) rtbErrors_->resize(width, rtbErrors_->height());
    if (height > 0) rtbErrors_->resize(rtbErrors_->width(), height);
    // This uses the box's actual height, also when the new one was skipped. In the example, with
    // the box at 24 from the top, the button moves to 24 + 160 + 16 = 200.
    const int okTop = rtbErrors_->y() + rtbErrors_->height() + 4 * left;
    if (okTop >= 0) cmdOK_->move(cmdOK_->x(), okTop);
}

}  // namespace quarnet
