/*
 * Takes GDAL's messages through a handler pushed on the constructing thread and through
 * GdalWorkerErrors for threads without one. Both paths end in Record, which sorts a message into
 * failures or warnings, puts it on one line and lets Keep merge it with those already there. The
 * mutex guards both lists, since Record may run on several threads while the readers build their
 * results.
 */
#include "platform/engine/base/GdalErrorCapture.h"

#include <cpl_error.h>

#include <algorithm>

#include "platform/engine/base/GdalWorkerErrors.h"

namespace vel {
namespace {

// GDAL breaks long messages into lines; a message line holds one.
std::string OnOneLine(const char* message) {
    std::string line;
    for (const char* c = message; *c != '\0'; ++c) {
        const bool lineBreak = *c == '\n' || *c == '\r';
        if (!lineBreak) {
            line += *c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string WithoutFullStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

GdalErrorCapture::GdalErrorCapture() {
    // GDAL's handler stack belongs to the thread, so a capture must be destroyed on the thread
    // that made it, the latest made first.
    CPLPushErrorHandlerEx(
        [](CPLErr errorClass, CPLErrorNum number, const char* message) {
            auto* self = static_cast<GdalErrorCapture*>(CPLGetErrorHandlerUserData());
            if (self != nullptr) self->Record(static_cast<int>(errorClass), number, message);
        },
        this);
    GdalWorkerErrors::Join(*this);
}

GdalErrorCapture::~GdalErrorCapture() {
    // Leave waits for a worker message being delivered, so no worker can record into this object
    // once it returns.
    GdalWorkerErrors::Leave(*this);
    CPLPopErrorHandler();
}

void GdalErrorCapture::Record(int errorClass, int number, const char* message) {
    if (message == nullptr) return;
    const bool failure = errorClass >= CE_Failure || (errorClass == CE_Warning && number == CPLE_OpenFailed);
    // Debug messages end here.
    if (!failure && errorClass != CE_Warning) return;
    std::lock_guard lock(mutex_);
    Keep(failure ? failures_ : warnings_, OnOneLine(message));
}

// GDAL often reports a fault twice: the driver's text, then the same text in
// a message that names the dataset and the block. The fuller one is kept.
void GdalErrorCapture::Keep(Kept& kept, std::string text) {
    for (std::string& earlier : kept.texts) {
        // With "read failed" kept, a later "a.tif: read failed" takes its place in the list, and
        // another "read failed" is then discarded without being counted as dropped.
        if (earlier.find(text) != std::string::npos) return;
        if (text.find(earlier) != std::string::npos) {
            earlier = std::move(text);
            return;
        }
    }
    if (kept.texts.size() < kKeptMessages) {
        kept.texts.push_back(std::move(text));
    } else {
        ++kept.dropped;
    }
}

bool GdalErrorCapture::HasFailures() const {
    std::lock_guard lock(mutex_);
    return !failures_.texts.empty();
}

std::string GdalErrorCapture::Failures() const {
    std::lock_guard lock(mutex_);
    std::string joined;
    // Full stops go before joining: "a." and "b." give "a; b" here, and the closing stop is added
    // last.
    for (const auto& failure : failures_.texts) joined += (joined.empty() ? "" : "; ") + WithoutFullStop(failure);
    if (failures_.dropped > 0) joined += "; and " + std::to_string(failures_.dropped) + " other failures";
    return joined.empty() ? joined : joined + ".";
}

std::vector<std::string> GdalErrorCapture::Warnings() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> warnings = warnings_.texts;
    if (warnings_.dropped > 0) warnings.push_back(std::to_string(warnings_.dropped) + " other warnings of GDAL");
    return warnings;
}

}  // namespace vel
