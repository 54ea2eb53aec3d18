/*
 * Turns the already split words of one command line into a request, checking only their number.
 */
#include "platform/engine/cover/CoverRequest.h"

#include "platform/engine/base/EngineError.h"

namespace vel {

CoverRequest CoverRequest::FromWords(const std::vector<std::string>& words) {
    if (words.size() != 4) throw EngineError("Usage: PROJECT COVER <in_cover> <out_cover> <projection_file>");
    return {words[1], words[2], words[3]};
}

}  // namespace vel
