#pragma once
// The settings' writes held for the life of a scope (ToolSettings::HoldWrites).

#include "datasets/ToolSettings.h"

namespace quarnet {

// Holds the settings' writes for the life of the scope.
class HeldSettingWrites {
public:
    explicit HeldSettingWrites(const ToolSettings& settings) : settings_(settings) { settings_.HoldWrites(); }
    ~HeldSettingWrites() { settings_.WriteHeldValues(); }
    HeldSettingWrites(const HeldSettingWrites&) = delete;
    HeldSettingWrites& operator=(const HeldSettingWrites&) = delete;

private:
    const ToolSettings& settings_;
};

}  // namespace quarnet
