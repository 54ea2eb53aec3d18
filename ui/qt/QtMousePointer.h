#pragma once
// The mouse pointer of the application: an hourglass while a handler works.

#include "ui/MousePointerService.h"

namespace quarnet {

class QtMousePointer final : public MousePointerService {
public:
    ~QtMousePointer() override;
    void SetHourglass() override;
    void SetArrow() override;

private:
    int overrides_ = 0;
};

}  // namespace quarnet
