#pragma once

#include "resources/IStringRes.h"

namespace quarnet::res {

class StringRes final : public IStringRes {
public:
    std::string GetString(std::int32_t resourceId) const override;
};

}  // namespace quarnet::res
