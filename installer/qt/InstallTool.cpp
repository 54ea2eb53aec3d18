/*
 * Builds a small fixed-size window with two buttons and runs the installer from their clicks. The
 * constructor wires the message box, pointer and report services into the installer, then lays out
 * the controls and centres the window. A click goes through one shared handler, which resolves the
 * source folder, runs the chosen action, shows what went wrong and closes the window.
 */
#include "installer/qt/InstallTool.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "installer/InstallTexts.h"
#include "installer/QuarnetInstaller.h"
#include "ui/qt/QtMessageBoxService.h"
#include "ui/qt/QtMousePointer.h"
#include "ui/qt/Twips.h"

namespace quarnet::installer {
namespace {

// The design, in twips: the inside of the window and its controls.
constexpr int kFormWidth = 4680, kFormHeight = 1200;
// A button ends at 720 + 375 = 1095 twips, which leaves 105 below it in a form 1200 high.
constexpr int kButtonTop = 720, kButtonWidth = 975, kButtonHeight = 375;

QRect Twips(const QWidget& on, int left, int top, int width, int height) {
    return {TwipsToPixels(left, &on), TwipsToPixels(top, &on), TwipsToPixels(width, &on), TwipsToPixels(height, &on)};
}

}  // namespace

InstallTool::InstallTool(zandrel::registry::RegistryStore& store, ProgramLauncher& launcher,
                         const std::filesystem::path& registrationProgram,
                         std::function<std::filesystem::path()> sourceFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      sourceFolder_(std::move(sourceFolder)),
      boxes_(std::make_unique<QtMessageBoxService>(this)),
      pointer_(std::make_unique<QtMousePointer>()) {
    // Built in the body because it takes the services made in the initialiser list; being the last
    // member, it is also destroyed before them.
    installer_ = std::make_unique<QuarnetInstaller>(
        InstallerServices{store, launcher, *boxes_, *pointer_, report_}, registrationProgram);
    setObjectName("InstallTool");
    setWindowTitle(texts::kWindowCaption);
    CreateControls();
    setFixedSize(TwipsToPixels(kFormWidth, this), TwipsToPixels(kFormHeight, this));
    // Centring reads size(), so it has to follow setFixedSize.
    CentreOnScreen();
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
InstallTool::~InstallTool() = default;

void InstallTool::CreateControls() {
    auto* instructions = new QLabel(texts::kInstructions, this);
    instructions->setObjectName("lblInstructions");
    instructions->setWordWrap(true);
    instructions->setGeometry(Twips(*this, 120, 120, 4335, 375));

    struct Button {
        const char* name;
        const char* caption;
        int left;
        bool install;
    };
    for (const Button& design : {Button{"cmdRun", texts::kInstallCaption, 120, true},
                                 Button{"cmdUninstall", texts::kUninstallCaption, 3360, false}}) {
        auto* button = new QPushButton(design.caption, this);
        button->setObjectName(design.name);
        button->setAutoDefault(false);
        button->setGeometry(Twips(*this, design.left, kButtonTop, kButtonWidth, kButtonHeight));
        // The flag is copied because design refers to an array that is gone by the time of a
        // click.
        const bool install = design.install;
        connect(button, &QPushButton::clicked, this, [this, install] { RunAndClose(install); });
    }
}

void InstallTool::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // A 312 by 80 window on an available area of 1920 by 1040 at the origin lands at 804, 480.
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// The source folder is resolved inside the try, so a failure there is shown in a box like one from
// the installer, and no standard exception escapes into Qt's event loop. The window closes on
// success and failure alike.
void InstallTool::RunAndClose(bool install) {
    try {
        const std::filesystem::path source = sourceFolder_();
        if (install ? installer_->Install(source) : installer_->Uninstall(source)) report_.ShowFailures(*boxes_);
    } catch (const std::exception& e) {
        MessageBox box;
        box.title = texts::kWarningTitle;
        box.text = e.what();
        boxes_->Show(box);
    }
    close();
}

}  // namespace quarnet::installer
