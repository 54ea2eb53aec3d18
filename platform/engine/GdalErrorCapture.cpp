/*
 * Installs a GDAL error handler for the life of the object and sorts what it receives into
 * failures and warnings. Handlers form a stack, so nested captures must end in reverse order of
 * their creation.
 */
#include "platform/engine/GdalErrorCapture.h"

#include <cpl_error.h>

namespace vel {

GdalErrorCapture::GdalErrorCapture() {
    // GDAL takes a plain function, so the object travels as user data and Collect gets it back
    // from there.
    CPLPushErrorHandlerEx(
        [](CPLErr errorClass, CPLErrorNum number, const char* message) {
            Collect(static_cast<int>(errorClass), number, message);
        },
        this);
}

GdalErrorCapture::~GdalErrorCapture() { CPLPopErrorHandler(); }

void GdalErrorCapture::Collect(int errorClass, int /*number*/, const char* message) {
    auto* self = static_cast<GdalErrorCapture*>(CPLGetErrorHandlerUserData());
    if (self == nullptr || message == nullptr) return;
    // Fatal errors count as failures too; debug messages match neither branch and are dropped.
    if (errorClass >= CE_Failure) {
        self->failures_.emplace_back(message);
    } else if (errorClass == CE_Warning) {
        self->warnings_.emplace_back(message);
    }
}

std::string GdalErrorCapture::Failures() const {
    std::string joined;
    for (const auto& failure : failures_) joined += (joined.empty() ? "" : "; ") + failure;
    return joined;
}

}  // namespace vel
