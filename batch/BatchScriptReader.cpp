/*
 * Scans a batch script once from top to bottom and gathers the lines between each Begin and End
 * line of the given title; text outside those blocks is passed over. ReadLine delivers every line
 * decoded and without its line end, so ReadBatchScript can compare whole lines exactly.
 */
#include "batch/BatchScriptReader.h"

#include <fstream>

#include "common/AsciiText.h"
#include "common/ResourceLibrary.h"
#include "common/TextEncoding.h"
#include "datasets/DatasetFiles.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
namespace {

constexpr int kDoesNotExist = 23704;
constexpr int kOpenBatchScript = 23705;
constexpr int kNotInFormat = 23706;

void Warn(MessageBoxService& boxes, const std::string& text) {
    MessageBox box;
    box.title = ResText(kOpenBatchScript);
    box.text = text;
    boxes.Show(box);
}

bool ReadLine(std::ifstream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // Binary mode leaves the CR of a CR LF in the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = DecodeTextFile(line);
    return true;
}

}  // namespace

std::vector<std::string> ReadBatchScript(const std::string& path, const std::string& title, MessageBoxService& boxes) {
    std::vector<std::string> lines;
    if (!IsExistingFile(path)) {
        Warn(boxes, path + ResText(kDoesNotExist));
        return lines;
    }
    const std::string begin = "/* Begin: " + title;
    const std::string end = "/* End: " + title;
    const std::string header2 = "/* " + ResText(23601) + " " + ResText(23602) + " " + title;
    const std::string header3 = "/* " + ResText(23603);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (ReadLine(in, line)) {
        if (line != begin) continue;
        std::string second, third;
        // A file that ends within the header counts as a broken one.
        if (!ReadLine(in, second) || !ReadLine(in, third) || second != header2 || third != header3) {
            Warn(boxes, ResText(kNotInFormat));
            return lines;
        }
        // A block without its End line runs to the end of the file, and its lines are kept.
        while (ReadLine(in, line) && line != end) {
            if (TrimBlanks(line).rfind("Precision", 0) == 0) continue;
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace quarnet
