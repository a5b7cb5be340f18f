#pragma once

#include <string>

namespace sonoxa {

// A message box of the window: its text, caption, buttons and icon.
struct MessageBoxRequest {
    enum class Buttons { Ok, OkCancel, YesNo };
    enum class Icon { None, Information, Warning, Error };

    std::string text;
    std::string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

enum class BoxAnswer { Ok, Cancel, Yes, No };

// Every message box of the converter's window goes through one prompter owned by the window,
// so tests answer them. GUI thread.
class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual BoxAnswer ask(const MessageBoxRequest& request) = 0;
};

}  // namespace sonoxa
