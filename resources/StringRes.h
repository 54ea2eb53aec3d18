#pragma once

#include "platform/components/Component.h"
#include "resources/IStringRes.h"

namespace quarnet::res {

class StringRes final : public zandrel::components::Component, public IStringRes {
public:
    void* QueryInterface(const char* interfaceId) override;
    std::string GetString(std::int32_t resourceId) const override;
};

}  // namespace quarnet::res
