#pragma once
// The little a validator needs of a text box.

#include <string>

namespace quarnet {

class TextField {
public:
    virtual ~TextField() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetFocus() = 0;
};

}  // namespace quarnet
