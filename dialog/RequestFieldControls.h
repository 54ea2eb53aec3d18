#pragma once
// The dialog's side of each request field: the text box that writes its
// column of the request row, the change mark its edits set, and the controls
// that are enabled as one when only that field is to be worked on.

#include <array>
#include <optional>

#include "dialog/ChangeMarks.h"
#include "dialog/DialogLayout.h"
#include "request/RequestFields.h"

namespace quarnet {

struct FieldControls {
    RequestColumn column;
    // The text box of the field; none for the Type, which no field shows,
    // and for the method, which the option buttons choose.
    std::optional<ControlId> textBox;
    bool ChangeMarks::*mark;  // nullptr for a field without a change mark
    std::array<ControlId, 4> controls;
    int controlCount;
};

inline constexpr std::array<FieldControls, kRequestColumnCount> kFieldControls{{
    {RequestColumn::Type, std::nullopt, nullptr, {}, 0},
    {RequestColumn::Input, ControlId::txtInDataset, &ChangeMarks::input,
     {ControlId::lblInDataset, ControlId::txtInDataset, ControlId::cmdGetInDataset}, 3},
    {RequestColumn::Output, ControlId::txtOutDataset, &ChangeMarks::output,
     {ControlId::lblOutDataset, ControlId::txtOutDataset, ControlId::cmdGetOutDataset}, 3},
    {RequestColumn::PrjFile, ControlId::txtPrjFile, &ChangeMarks::prjFile,
     {ControlId::lblPrjFile, ControlId::txtPrjFile, ControlId::cmdGetPrjFile}, 3},
    {RequestColumn::Method, std::nullopt, nullptr,
     {ControlId::lblResampling, ControlId::optResamplingMethod0, ControlId::optResamplingMethod1,
      ControlId::optResamplingMethod2},
     4},
    {RequestColumn::CellSize, ControlId::txtCellSize, &ChangeMarks::cellSize,
     {ControlId::lblCellsize, ControlId::txtCellSize, ControlId::lblUnits0}, 3},
    {RequestColumn::XRegister, ControlId::txtXReg, &ChangeMarks::xReg,
     {ControlId::lblXReg, ControlId::txtXReg, ControlId::lblUnits1}, 3},
    {RequestColumn::YRegister, ControlId::txtYReg, &ChangeMarks::yReg,
     {ControlId::lblYReg, ControlId::txtYReg, ControlId::lblUnits2}, 3},
}};

constexpr bool ControlsFollowColumnOrder() {
    for (std::size_t i = 0; i < kFieldControls.size(); ++i) {
        if (static_cast<std::size_t>(kFieldControls[i].column) != i + 1) return false;
    }
    return true;
}
static_assert(ControlsFollowColumnOrder(), "kFieldControls must list the columns in the order of RequestColumn");

constexpr const FieldControls& ControlsOf(RequestColumn column) {
    return kFieldControls[static_cast<std::size_t>(Number(column) - 1)];
}

// The text box that shows the column; none for the Type and the method.
constexpr std::optional<ControlId> TextBoxOf(RequestColumn column) { return ControlsOf(column).textBox; }

// The grid option fields, whose boxes hold "<optional>" for a grid without a value.
inline constexpr std::array<RequestColumn, 3> kOptionValueColumns = {RequestColumn::CellSize, RequestColumn::XRegister,
                                                                      RequestColumn::YRegister};

}  // namespace quarnet
