/*
 * Shows a small Qt window that lists the paths of the input datasets and marks the tool as running
 * while it is loaded. Load has to come first, since it creates the window and label that
 * PrePopulate and Show use without a check. Closing the window, or destroying this object, ends in
 * Unload, which drops the engine and clears the running flag.
 */
#include "plugin/qt/PlaceholderDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ResourceLibrary.h"
#include "datasets/CatalogNames.h"
#include "datasets/ToolSettings.h"
#include "platform/host/qt/QtPictureLibrary.h"

namespace quarnet {
namespace {

constexpr std::int32_t kCaptionId = 20;
constexpr std::int32_t kCloseCaptionId = 25003;

QString Text(std::int32_t id) { return QString::fromStdString(ResText(id)); }

}  // namespace

PlaceholderDialog::PlaceholderDialog(const ToolSettings& settings, zandrel::QtPictureLibrary& pictures)
    : settings_(settings), pictures_(pictures) {}

PlaceholderDialog::~PlaceholderDialog() { Unload(); }

void PlaceholderDialog::Load() {
    window_ = std::make_unique<QDialog>();
    window_->setObjectName("frmQuarnet");
    window_->setWindowTitle(Text(kCaptionId));
    window_->setWindowIcon(zandrel::QtPictureLibrary::IconById(zandrel::kDialogIcon));
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, settings_.AlwaysOnTop());
    auto* layout = new QVBoxLayout(window_.get());
    inputs_ = new QLabel(window_.get());
    inputs_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(inputs_);
    auto* buttons = new QDialogButtonBox(window_.get());
    buttons->addButton(Text(kCloseCaptionId), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window_.get(), &QDialog::reject);
    // The Close button arrives here through reject, which emits finished. The window object itself
    // stays until this object goes or Load replaces it.
    QObject::connect(window_.get(), &QDialog::finished, window_.get(), [this] { Unload(); });
    window_->resize(480, 160);
    settings_.SetToolRunning(true);
    loaded_ = true;
}

void PlaceholderDialog::VelInit(std::shared_ptr<vel::VelAutomationServer> engine) { engine_ = std::move(engine); }

void PlaceholderDialog::PrePopulate(const zandrel::ToolInput& inputData) {
    ostrel::NameList names;
    CollectInputNames(inputData, names);
    QStringList paths;
    for (const auto& name : names) paths << QString::fromStdString(GetDatasetPath(name.get()));
    inputs_->setText(paths.join('\n'));
}

void PlaceholderDialog::Show(std::int32_t modality) {
    if (modality == 1) {
        // exec returns after the window has closed, so Unload has already run by then; the other
        // branch returns with the window still open.
        window_->exec();
    } else {
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
}

void PlaceholderDialog::Unload() {
    // After a normal close the destructor calls this again, and the flag makes the second call do
    // nothing.
    if (!loaded_) return;
    loaded_ = false;
    engine_.reset();
    settings_.SetToolRunning(false);
}

}  // namespace quarnet
