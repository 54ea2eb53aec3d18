/*
 * Builds the file-exists dialog in code and keeps its answer in choice_. The constructor creates
 * the controls, then sizes, fonts, localizes and places the window; SetOptionCaptions afterwards
 * puts the caller's texts on the two options. Clicks on the options, Cancel and Escape change
 * choice_, while OK and the close box only end the dialog, so the caller reads SaveOperation once
 * it has closed.
 */
#include "batch/qt/FrmFileExists.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "datasets/ToolSettings.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/QtWindowPlacement.h"
#include "ui/qt/Twips.h"

namespace quarnet {
namespace {

// The design, in twips: the inside of the window and its controls.
constexpr int kFormWidth = 5190, kFormHeight = 2100;
constexpr int kButtonTop = 1590, kButtonWidth = 1000, kButtonHeight = 345;

// The widget passed in gives the scale. At 96 dpi, where 15 twips make a pixel, the form's 5190 by
// 2100 come to 346 by 140.
QRect Twips(const QWidget& on, int left, int top, int width, int height) {
    return {TwipsToPixels(left, &on), TwipsToPixels(top, &on), TwipsToPixels(width, &on), TwipsToPixels(height, &on)};
}

}  // namespace

FrmFileExists::FrmFileExists(const RegistryAccess& registry, const ToolSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmFileExists");
    setProperty("tag", 25107);
    setWindowTitle("Save TEQ");
    setModal(true);
    // Comes before the font and localizing steps, which work on the form with its controls and
    // their tag properties in place.
    CreateControls();
    setFixedSize(TwipsToPixels(kFormWidth, this), TwipsToPixels(kFormHeight, this));
    ApplyLocaleFont(*this, registry, LocaleFonts::UserDefaultLocaleId());
    LocalizeForm(*this);
    QtWindowPlacement placement(*this);
    settings.RestoreWindowPosition(placement);
}

void FrmFileExists::CreateControls() {
    auto* exists = new QLabel("File aready exists. How do you want to save the TEQ?", this);
    exists->setObjectName("lblExists");
    exists->setProperty("tag", 25108);
    QFont bold = exists->font();
    bold.setBold(true);
    exists->setFont(bold);
    // Two lines when the locale's font needs them.
    exists->setWordWrap(true);
    exists->setGeometry(Twips(*this, 120, 120, 4950, 480));

    // Radio buttons with the same parent exclude each other, so this widget makes the two a group.
    // Their positions count from its corner: top 390 lies at 1110 in the window.
    auto* options = new QWidget(this);  // fraOptions, a frame without a border
    options->setObjectName("fraOptions");
    options->setGeometry(Twips(*this, 240, 720, 4830, 720));
    append_ = new QRadioButton("Append to existing file", options);
    append_->setObjectName("OptAppend");
    append_->setGeometry(Twips(*options, 0, 0, 4830, 300));
    // Sends toggled but not clicked, so choice_ is not told; it starts at append by itself.
    append_->setChecked(true);
    overwrite_ = new QRadioButton("Overwrite existing file", options);
    overwrite_->setObjectName("optOverWrite");
    overwrite_->setGeometry(Twips(*options, 0, 390, 4830, 300));
    // Both handlers read the state of append_, which is already up to date when clicked arrives: a
    // click on the other option finds it unchecked and gives overwrite.
    connect(append_, &QRadioButton::clicked, this, [this] { choice_.OptionClicked(append_->isChecked()); });
    connect(overwrite_, &QRadioButton::clicked, this, [this] { choice_.OptionClicked(append_->isChecked()); });

    struct Button {
        const char* name;
        const char* caption;
        int textId;
        int left;
    };
    for (const Button& design : {Button{"cmdOk", "OK", 25001, 1335}, Button{"cmdCancel", "Cancel", 25003, 2445},
                                 Button{"cmdHelp", "Help", 25002, 3555}}) {
        auto* button = new QPushButton(design.caption, this);
        button->setObjectName(design.name);
        button->setProperty("tag", design.textId);
        // Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter
        // presses OK even while Cancel or Help has the focus.
        button->setAutoDefault(false);
        button->setGeometry(Twips(*this, design.left, kButtonTop, kButtonWidth, kButtonHeight));
        // Copied into a std::string so that the comparisons below look at the text and not at
        // pointers.
        const std::string name = design.name;
        if (name == "cmdOk") {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { accept(); });
        } else if (name == "cmdCancel") {
            connect(button, &QPushButton::clicked, this, [this] {
                choice_.Cancelled();
                reject();
            });
        }
    }
}

void FrmFileExists::keyPressEvent(QKeyEvent* event) {
    // Recorded here and not in reject(), because the close box ends in reject() too and must keep
    // the chosen option. The base class then closes the dialog on Escape.
    if (event->key() == Qt::Key_Escape) choice_.Cancelled();
    QDialog::keyPressEvent(event);
}

void FrmFileExists::SetOptionCaptions(const std::string& appendCaption, const std::string& overwriteCaption) {
    append_->setText(QString::fromStdString(appendCaption));
    overwrite_->setText(QString::fromStdString(overwriteCaption));
}

}  // namespace quarnet
