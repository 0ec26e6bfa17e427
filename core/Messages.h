// How the engine tells the user something or asks a question: message boxes
// on the desktop, standard error in the batch program, a script in tests.
#pragma once

#include <string>

namespace trawlex {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

class Messages {
public:
    virtual ~Messages() = default;
    virtual void tell(const std::string& text) = 0;
    virtual Answer ask(const std::string& text, Buttons buttons) = 0;
};

// The implementation in force. Until a front end installs one, texts are kept
// silently and questions answer No (or Cancel where that is offered).
Messages& messages();
// Installs `m` (not owned); null restores the silent default.
void setMessages(Messages* m);

}  // namespace trawlex
