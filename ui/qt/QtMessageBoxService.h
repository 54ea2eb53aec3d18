#pragma once
// Message boxes as Qt windows: the icon, title, text and buttons the core
// asked for, in front of every other window when asked, with a Help button
// that opens the help topic.

#include <functional>

#include "ui/MessageBoxService.h"

class QWidget;

namespace quarnet {

class QtMessageBoxService final : public MessageBoxService {
public:
    using HelpOpener = std::function<void(const std::string& helpFile, std::int32_t context)>;

    explicit QtMessageBoxService(QWidget* parent = nullptr, HelpOpener openHelp = {})
        : parent_(parent), openHelp_(std::move(openHelp)) {}
    MessageAnswer Show(const MessageBox& box) override;

private:
    QWidget* parent_;
    HelpOpener openHelp_;
};

}  // namespace quarnet
