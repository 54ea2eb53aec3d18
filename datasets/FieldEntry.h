#pragma once

#include "datasets/TextField.h"
#include "datasets/ValidationEntry.h"

namespace quarnet {

// A text box: a refusal puts previous back and gives the box the focus.
class FieldEntry final : public ValidationEntry {
public:
    explicit FieldEntry(TextField& box) : box_(box) {}
    std::string TrimmedText() override;
    void RestoreEmpty(const std::string& previous) override { box_.SetText(previous); }
    void Refuse(const std::string& previous) override;
    std::string Complete(const std::string& path) override;
    bool IsCells() const override { return false; }

private:
    TextField& box_;
};

}  // namespace quarnet
