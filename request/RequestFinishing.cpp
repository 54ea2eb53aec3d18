#include "request/RequestFinishing.h"

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "common/TextHelpers.h"
#include "common/TextSplit.h"
#include "request/RequestFields.h"

namespace quarnet {

void ConvertDecimalSeparatorInWord(RequestList& requests, int position, const std::string& separator,
                                   DecimalDirection direction, bool firstOnly, const NumberService& numbers) {
    if (!requests || numbers.WritesDecimalPoint()) return;
    const char from = direction == DecimalDirection::CommaToPoint ? ',' : '.';
    const char to = direction == DecimalDirection::CommaToPoint ? '.' : ',';
    std::vector<std::string>& list = *requests;
    const std::size_t count = firstOnly ? std::min<std::size_t>(1, list.size()) : list.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> words = SplitAt(list[i], separator);
        if (position >= 1 && static_cast<std::size_t>(position) <= words.size()) {
            std::string& word = words[static_cast<std::size_t>(position - 1)];
            if (const std::size_t at = word.find(from); at != std::string::npos) word[at] = to;
        }
        std::string joined;
        for (std::size_t w = 0; w < words.size(); ++w) joined += (w == 0 ? "" : separator) + words[w];
        list[i] = TrimLeadingBlanks(joined);
    }
}

void CutCoverageRequests(RequestList& requests) {
    if (!requests) return;
    for (auto& request : *requests) {
        if (GetWord(request, 1, " ") != kCoverType) continue;
        std::string cut;
        for (int w = Number(RequestColumn::Type); w <= Number(RequestColumn::PrjFile); ++w) cut += " " + GetWord(request, w, " ");
        request = cut;
    }
}

void FinishRequests(RequestList& requests, const NumberService& numbers) {
    // A request's words are its columns.
    for (RequestColumn column : {RequestColumn::CellSize, RequestColumn::XRegister, RequestColumn::YRegister}) {
        ConvertDecimalSeparatorInWord(requests, Number(column), " ", DecimalDirection::CommaToPoint, false, numbers);
    }
    CutCoverageRequests(requests);
}

}  // namespace quarnet
