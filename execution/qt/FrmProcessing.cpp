#include "execution/qt/FrmProcessing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include "platform/host/qt/QtPictureLibrary.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/Twips.h"
#include "ui/qt/WindowTopmost.h"

namespace quarnet {
namespace {

constexpr int kCancelCaption = 25003;
constexpr double kCancelTop = 810, kCancelWidth = 1215, kCancelHeight = 345;
// The X11 window type Qt's xcb platform reads from this property when it
// makes the native window: a toolbar, which window managers give no
// minimise or maximise.
constexpr const char* kX11WindowType = "_q_xcb_wm_window_type";
constexpr int kX11ToolbarWindow = 0x8;

}  // namespace

FrmProcessing::FrmProcessing(const RegistryAccess& registry, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::Tool) {
    setObjectName("frmProcessing");
    setProperty("tag", 23200);
    setWindowTitle("Processing...");
    setWindowIcon(zandrel::QtPictureLibrary::IconById(zandrel::kWindowIcon));
    lblProcessing_ = new QLabel("Processing request...", this);
    lblProcessing_->setObjectName("lblProcessing");
    lblProcessing_->setProperty("tag", 23201);
    pgbProgress_ = new QProgressBar(this);
    pgbProgress_->setObjectName("pgbProgress");
    pgbProgress_->setRange(0, 100);
    pgbProgress_->setValue(0);
    pgbProgress_->hide();
    cmdCancel_ = new QPushButton("Cancel", this);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setProperty("tag", kCancelCaption);
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        if (events_ != nullptr) events_->PressCancel();
    });
    ApplyLocaleFont(*this, registry, LocaleFonts::UserDefaultLocaleId());
    LocalizeForm(*this);
    auto layout = [this](int id) { return LayoutValueToPixels(id, this); };
    auto twips = [this](double value) { return TwipsToPixels(value, this); };
    lblProcessing_->setGeometry(layout(140), twips(90), layout(141), twips(255));
    pgbProgress_->setGeometry(layout(138), twips(420), layout(139), twips(300));
    const int cancelWidth = twips(kCancelWidth);
    cmdCancel_->setGeometry((layout(137) - cancelWidth) / 2, twips(kCancelTop), cancelWidth, twips(kCancelHeight));
    setFixedSize(layout(137), twips(kWindowHeight));
    // The run lets window events through while the engine works: the other
    // windows take no input meanwhile, so that a click on the dialog's OK
    // does not start a second run inside the first.
    setWindowModality(Qt::ApplicationModal);
    UseToolbarFrame();
}

// The type is read when the native window is made: it is made once here with
// the type set, and made again with it when the window is shown.
void FrmProcessing::UseToolbarFrame() {
    winId();
    QWindow* window = windowHandle();
    if (window == nullptr) return;
    window->setProperty(kX11WindowType, kX11ToolbarWindow);
    window->destroy();
}

void FrmProcessing::ShowLabel(const std::string& text) { lblProcessing_->setText(QString::fromStdString(text)); }

// The bar ignores a value outside 0 to 100 and keeps its old position.
void FrmProcessing::SetBarPosition(int percent) { pgbProgress_->setValue(percent); }

void FrmProcessing::SetBarVisible(bool visible) { pgbProgress_->setVisible(visible); }

void FrmProcessing::SetCancelEnabled(bool enabled) { cmdCancel_->setEnabled(enabled); }

void FrmProcessing::ShowWithoutBlocking() {
    show();
    raise();
}

// Told to the native window as it is, not by making it again, which would
// lose its frame's type.
void FrmProcessing::SetTopmost(bool topmost) {
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost);
    QWindow* window = windowHandle();
    if (window == nullptr || !testAttribute(Qt::WA_WState_Created)) {
        SetWindowTopmost(*this, topmost);
        return;
    }
    overrideWindowFlags(flags);
    window->setFlags(flags);
}

void FrmProcessing::Close() { QDialog::reject(); }

// The window manager's close (its button, Alt+F4) leaves the run and its
// window alone; the application's own closing (its quit) goes as before.
void FrmProcessing::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::reject();
    event->accept();
}

// Handles pending events of the whole application, so handlers of other windows can run inside
// this call.
void FrmProcessing::ProcessEvents() { QApplication::processEvents(); }

QString FrmProcessing::Label() const { return lblProcessing_->text(); }

int FrmProcessing::BarPosition() const { return pgbProgress_->value(); }

// Asked relative to the dialog, so a bar that is switched on counts even before the dialog is
// shown.
bool FrmProcessing::BarVisible() const { return pgbProgress_->isVisibleTo(this); }

}  // namespace quarnet
