// The engine's messages as message boxes of the main window. They are
// wxMessageDialogs, so tests answer them with wxExpectModal<wxMessageDialog>.
#pragma once

#include "core/Messages.h"

class wxWindow;

namespace trawlex {

class WxMessages : public Messages {
public:
    void tell(const std::string& text) override;
    Answer ask(const std::string& text, Buttons buttons) override;
};

// A message box with an OK button and the given icon style (wxICON_...).
void showMessage(const std::string& text, long iconStyle);

}  // namespace trawlex
