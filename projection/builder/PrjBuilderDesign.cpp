/*
 * A constant table holds each control's name, container and rectangle, and the lookups index it
 * directly with the enum value. That works only while row order equals enum order, which a
 * compile-time check enforces. The lookups do no range check, so an id must be a real enumerator.
 */
#include "projection/builder/PrjBuilderDesign.h"

#include <array>

namespace quarnet {
namespace {

using C = PrjBuilderControl;

// The help file has one topic for the whole builder.
constexpr std::int32_t kBuilderTopic = 7200014;

struct DesignedControl {
    PrjBuilderControl id;
    const char* name;
    PrjBuilderControl container;
    PrjBuilderRect rect;
};

// The form is its own container, so a walk up the containers has to stop there. Rectangles are
// relative to the container: cmdSave at left 5840 in Picture1, itself at 100, lies 5940 from the
// form's edge.
constexpr std::array<DesignedControl, kPrjBuilderControlCount> kDesign{{
    {C::frmPrjBuilder, "frmPrjBuilder", C::frmPrjBuilder, {0, 0, 6555, 6885}},
    {C::Picture1, "Picture1", C::frmPrjBuilder, {100, 100, 6350, 6255}},
    {C::lblDescription, "lblDescription", C::Picture1, {120, 120, 6000, 975}},
    {C::lblCommands, "lblCommands", C::Picture1, {120, 1080, 2415, 255}},
    {C::lstCommands, "lstCommands", C::Picture1, {100, 1320, 2415, 1620}},
    {C::lblDescribe, "lblDescribe", C::Picture1, {2760, 1080, 3015, 255}},
    {C::txtDescribe, "txtDescribe", C::Picture1, {2760, 1320, 3375, 1620}},
    {C::lblArguments, "lblArguments", C::Picture1, {100, 3000, 2535, 255}},
    {C::rtbFile, "rtbFile", C::Picture1, {100, 3255, 5655, 2865}},
    {C::cmdSave, "cmdSave", C::Picture1, {5840, 3240, 330, 330}},
    {C::cmdHelp, "cmdHelp", C::frmPrjBuilder, {100, 6480, 1000, 330}},
    {C::cmdCancel, "cmdCancel", C::frmPrjBuilder, {4320, 6480, 1000, 330}},
    {C::cmdOK, "cmdOK", C::frmPrjBuilder, {5400, 6480, 1000, 330}},
}};

// An enumerator added before cmdOK without a row also fails here: the array's last row is then
// zero-filled, and its id 0 differs from its index.
constexpr bool DesignFollowsControlOrder() {
    for (std::size_t i = 0; i < kDesign.size(); ++i) {
        if (static_cast<std::size_t>(kDesign[i].id) != i) return false;
    }
    return true;
}
static_assert(DesignFollowsControlOrder(), "kDesign must list the controls in the order of PrjBuilderControl");

const DesignedControl& Of(PrjBuilderControl id) { return kDesign[static_cast<std::size_t>(id)]; }

}  // namespace

const char* ControlName(PrjBuilderControl id) { return Of(id).name; }

PrjBuilderControl ContainerOf(PrjBuilderControl id) { return Of(id).container; }

const PrjBuilderRect& DesignRect(PrjBuilderControl id) { return Of(id).rect; }

std::int32_t HelpContextOf(PrjBuilderControl /*id*/) { return kBuilderTopic; }

}  // namespace quarnet
