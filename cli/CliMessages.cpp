/*
 * Prints messages to standard error as single lines, and routes the engine's own through
 * StderrMessages for as long as an InstalledMessages lives.
 */
#include "cli/CliMessages.h"

#include <cstdio>
#include <iostream>

#include "listing/TextEscaping.h"

namespace trawlex::cli {

const char* const ProgramName = "trawlex-cli";

void printError(const std::string& text) {
    // Results already written to std::cout go out first, so they come before this line when both
    // streams share a terminal.
    std::cout.flush();
    std::fprintf(stderr, "%s: %s\n", ProgramName, oneLine(text).c_str());
    std::fflush(stderr);
}

void printStatus(const std::string& text) {
    std::cout.flush();
    std::fprintf(stderr, "%s\n", oneLine(text).c_str());
    std::fflush(stderr);
}

void StderrMessages::tell(const std::string& text) { printError(text); }

Answer StderrMessages::ask(const std::string& text, Buttons buttons) {
    printError(text + " (answered No)");
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

InstalledMessages::InstalledMessages() { setMessages(&messages); }

InstalledMessages::~InstalledMessages() { setMessages(nullptr); }

}  // namespace trawlex::cli
