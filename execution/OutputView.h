#pragma once
// The output-messages window: shows the output text of a run and waits until
// the user closes it.

#include <string>

namespace quarnet {

class OutputView {
public:
    virtual ~OutputView() = default;
    virtual void ShowModal(const std::string& outputText) = 0;
};

}  // namespace quarnet
