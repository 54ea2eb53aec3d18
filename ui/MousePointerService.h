#pragma once
// The mouse pointer: the hourglass while a handler works, the arrow whenever
// a message or a window waits for the user.

namespace quarnet {

class MousePointerService {
public:
    virtual ~MousePointerService() = default;
    virtual void SetHourglass() = 0;
    virtual void SetArrow() = 0;
};

}  // namespace quarnet
