#pragma once
// One value of a request as the validators see a text box: what they put
// back into it (a completed name, an emptied refusal) goes into the value.

#include "datasets/TextField.h"
#include "request/RequestFields.h"

namespace quarnet {

class RequestValueField final : public TextField {
public:
    RequestValueField(RequestValues& values, RequestColumn column) : values_(values), column_(column) {}
    std::string Text() const override { return ValueOf(values_, column_); }
    void SetText(const std::string& text) override { values_[static_cast<std::size_t>(Number(column_) - 1)] = text; }
    bool Enabled() const override { return true; }
    void SetFocus() override {}

private:
    RequestValues& values_;
    RequestColumn column_;
};

}  // namespace quarnet
