/*
 * Builds a fixed-size dialog whose label and bar are driven from outside while work goes on. The
 * constructor creates the children before it applies font and localization to the form, then
 * places them. ShowWithoutBlocking starts no event loop, so a caller that keeps the thread busy
 * must call ProcessEvents to have new label text drawn.
 */
#include "execution/qt/FrmProcessing.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "platform/host/qt/QtPictureLibrary.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/Twips.h"
#include "ui/qt/WindowTopmost.h"

namespace quarnet {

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
    ApplyLocaleFont(*this, registry, LocaleFonts::UserDefaultLocaleId());
    LocalizeForm(*this);
    auto layout = [this](int id) { return LayoutValueToPixels(id, this); };
    lblProcessing_->setGeometry(layout(140), TwipsToPixels(90, this), layout(141), TwipsToPixels(255, this));
    pgbProgress_->setGeometry(layout(138), TwipsToPixels(420, this), layout(139), TwipsToPixels(300, this));
    // The children sit at fixed coordinates with no layout manager, so the window must not change
    // size.
    setFixedSize(layout(137), TwipsToPixels(kWindowHeight, this));
}

void FrmProcessing::ShowLabel(const std::string& text) { lblProcessing_->setText(QString::fromStdString(text)); }

// The bar ignores a value outside 0 to 100 and keeps its old position.
void FrmProcessing::SetBarPosition(int percent) { pgbProgress_->setValue(percent); }

void FrmProcessing::SetBarVisible(bool visible) { pgbProgress_->setVisible(visible); }

void FrmProcessing::ShowWithoutBlocking() {
    show();
    raise();
}

void FrmProcessing::SetTopmost(bool topmost) { SetWindowTopmost(*this, topmost); }

// Handles pending events of the whole application, so handlers of other windows can run inside
// this call.
void FrmProcessing::ProcessEvents() { QApplication::processEvents(); }

QString FrmProcessing::Label() const { return lblProcessing_->text(); }

int FrmProcessing::BarPosition() const { return pgbProgress_->value(); }

// Asked relative to the dialog, so a bar that is switched on counts even before the dialog is
// shown.
bool FrmProcessing::BarVisible() const { return pgbProgress_->isVisibleTo(this); }

}  // namespace quarnet
