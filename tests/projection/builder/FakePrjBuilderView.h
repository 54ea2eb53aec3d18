#pragma once
// The builder's window for tests: controls as records of text, tool tip and
// picture, the list as its items and index, the content window's caret, and
// the focus. Like the real window it raises no event for what the program
// sets; the user's actions below raise the events the real one raises.

#include <map>
#include <string>
#include <vector>

#include "datasets/WindowPlacement.h"
#include "projection/builder/PrjBuilderEvents.h"
#include "projection/builder/PrjBuilderView.h"

namespace quarnet::testing {

class FakePrjBuilderView final : public PrjBuilderView {
public:
    PrjBuilderEvents* events = nullptr;

    std::string Text(PrjBuilderControl control) const override { return Find(texts_, control); }
    void SetText(PrjBuilderControl control, const std::string& text) override {
        texts_[control] = text;
        if (control == PrjBuilderControl::rtbFile) caret = 0;
    }
    void SetToolTip(PrjBuilderControl control, const std::string& text) override { toolTips_[control] = text; }
    std::string ToolTip(PrjBuilderControl control) const { return Find(toolTips_, control); }
    void SetPicture(PrjBuilderControl control, std::int32_t pictureId) override { pictures[control] = pictureId; }
    void SetFocus(PrjBuilderControl control) override { focus = control; }

    void AddListItem(const std::string& text) override { items.push_back(text); }
    int ListCount() const override { return static_cast<int>(items.size()); }
    std::string ListItem(int at) const override { return items.at(static_cast<std::size_t>(at)); }
    int ListIndex() const override { return index; }
    void SetListIndex(int i) override { index = i; }

    std::size_t CaretPosition() const override { return caret; }
    void SetCaretPosition(std::size_t position) override { caret = position; }

    std::string Caption() const override { return "Projection file builder"; }
    WindowPlacement& Placement() override { return placement; }
    void Localize() override { ++localized; }
    void ApplyLocaleFont() override {}
    void ShowWindow(std::int32_t modality) override {
        shown = true;
        shownWith = modality;
        events->OnActivate();
    }
    void CloseWindow() override {
        shown = false;
        ++closed;
    }

    // What the user does.
    void Select(int i) {
        index = i;
        events->OnListClick();
    }
    void DoubleClick(int i) {
        Select(i);
        events->OnListDoubleClick();
    }
    // The content as the user leaves it, the caret where the user put it.
    void Edit(const std::string& content, std::size_t at) {
        texts_[PrjBuilderControl::rtbFile] = content;
        caret = at;
    }
    void Edit(const std::string& content) { Edit(content, content.size()); }
    // Typed at the caret.
    void Type(const std::string& text) {
        std::string& content = texts_[PrjBuilderControl::rtbFile];
        content.insert(caret, text);
        caret += text.size();
    }
    void Click(PrjBuilderControl control) { events->OnClick(control); }
    std::string Content() const { return Text(PrjBuilderControl::rtbFile); }

    class FakePlacement final : public WindowPlacement {
    public:
        int Left() const override { return left; }
        int Top() const override { return top; }
        void Move(int l, int t) override { left = l, top = t; }
        int left = 0, top = 0;
    };

    std::vector<std::string> items;
    int index = -1;
    std::size_t caret = 0;
    std::map<PrjBuilderControl, std::int32_t> pictures;
    PrjBuilderControl focus = PrjBuilderControl::frmPrjBuilder;
    FakePlacement placement;
    bool shown = false;
    int shownWith = -1;
    int closed = 0;
    int localized = 0;

private:
    static std::string Find(const std::map<PrjBuilderControl, std::string>& map, PrjBuilderControl control) {
        const auto found = map.find(control);
        return found == map.end() ? std::string() : found->second;
    }

    std::map<PrjBuilderControl, std::string> texts_;
    std::map<PrjBuilderControl, std::string> toolTips_;
};

}  // namespace quarnet::testing
