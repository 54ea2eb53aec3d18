#pragma once
// The controls of frmPrjBuilder, the projection file builder, as designed:
// their names, containers, places in twips and help topics. The form has a
// fixed size; its rectangle is the size of its inside area. Each control's
// rectangle is in the coordinates of its container: the form's inside for
// Picture1 and the buttons, Picture1's inside for everything down to the
// content window and the Save button.

#include <cstddef>
#include <cstdint>

namespace quarnet {

enum class PrjBuilderControl {
    frmPrjBuilder,
    Picture1,
    lblDescription,
    lblCommands,
    lstCommands,
    lblDescribe,
    txtDescribe,
    lblArguments,
    rtbFile,
    cmdSave,
    cmdHelp,
    cmdCancel,
    cmdOK,
};

inline constexpr std::size_t kPrjBuilderControlCount = static_cast<std::size_t>(PrjBuilderControl::cmdOK) + 1;

struct PrjBuilderRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

const char* ControlName(PrjBuilderControl id);
PrjBuilderControl ContainerOf(PrjBuilderControl id);
const PrjBuilderRect& DesignRect(PrjBuilderControl id);
// The control's topic in the help file.
std::int32_t HelpContextOf(PrjBuilderControl id);

}  // namespace quarnet
