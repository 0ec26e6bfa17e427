// What the engine tells the user goes to standard error, one line each,
// prefixed with the program's name. Nobody is there to answer a question in a
// batch run, so every question is answered No.
#pragma once

#include <string>

#include "core/Messages.h"

namespace trawlex::cli {

extern const char* const ProgramName;  // "trawlex-cli"

// Prints "trawlex-cli: <text>" on standard error as one line.
void printError(const std::string& text);
// Prints a report of work done (not an error) on standard error as one line.
void printStatus(const std::string& text);

class StderrMessages : public Messages {
public:
    void tell(const std::string& text) override;
    Answer ask(const std::string& text, Buttons buttons) override;
};

// Installs StderrMessages for the life of the object.
class InstalledMessages {
public:
    InstalledMessages();
    ~InstalledMessages();
    InstalledMessages(const InstalledMessages&) = delete;
    InstalledMessages& operator=(const InstalledMessages&) = delete;

private:
    StderrMessages messages;
};

}  // namespace trawlex::cli
