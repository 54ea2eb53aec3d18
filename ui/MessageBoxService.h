#pragma once
// How the core shows a message box: it describes the box, the service shows it
// and gives the button the user pressed. Core code never opens a window.

#include <cstdint>
#include <string>

namespace quarnet {

enum class MessageIcon { None, Warning, Question, Information, Error };
enum class MessageButtons { Ok, YesNo, RetryCancel };
enum class MessageAnswer { Ok, Yes, No, Retry, Cancel };

struct MessageBox {
    std::string title;
    std::string text;  // lines joined by CR LF
    MessageIcon icon = MessageIcon::Warning;
    MessageButtons buttons = MessageButtons::Ok;
    bool foreground = true;  // brought in front of every other window
    // A Help button opens this topic; none when helpFile is empty.
    std::string helpFile;
    std::int32_t helpContext = 0;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageAnswer Show(const MessageBox& box) = 0;
};

// Line break between two texts of one message.
inline constexpr const char* kMessageLineBreak = "\r\n";

}  // namespace quarnet
