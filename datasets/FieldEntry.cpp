/*
 * Works on one text box: reads come back trimmed, and a refusal moves the focus only to an enabled
 * box.
 */
#include "datasets/FieldEntry.h"

#include "common/AsciiText.h"

namespace quarnet {

std::string FieldEntry::TrimmedText() { return TrimBlanks(box_.Text()); }

void FieldEntry::Refuse(const std::string& previous) {
    box_.SetText(previous);
    if (box_.Enabled()) box_.SetFocus();
}

std::string FieldEntry::Complete(const std::string& path) {
    box_.SetText(path);
    return TrimBlanks(box_.Text());
}

}  // namespace quarnet
