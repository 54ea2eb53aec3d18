#pragma once
// What the progress window tells its model: the user asked to cancel the run.

namespace quarnet {

class ProgressEvents {
public:
    virtual ~ProgressEvents() = default;
    virtual void PressCancel() = 0;
};

}  // namespace quarnet
