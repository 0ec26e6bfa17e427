// A Messages double for tests: a script of the texts the code under test is
// expected to show, in order, with the answer to give to each question. Every
// text told or asked is recorded, expected or not. A text that differs from
// the next expected one, or comes when none is expected, fails the test; so
// does an expectation still waiting when the script is destroyed.
//
//   ScriptedMessages script;             // declared first, so it outlives
//   InstalledMessages installed(script);  // its installation
//   script.expectAsk("Save changes?", Answer::No);
//   ... run the code ...
//   EXPECT_EQ(script.told(), std::vector<std::string>{...});
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/Messages.h"

class ScriptedMessages : public trawlex::Messages {
public:
    enum class Kind { Tell, Ask };

    struct Event {
        Kind kind;
        std::string text;
        trawlex::Buttons buttons;  // Ok for a text told
    };

    ScriptedMessages() = default;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    ~ScriptedMessages() override {
        for (const Expected& e : script) ADD_FAILURE() << "expected message never shown: \"" << e.text << '"';
    }

    ScriptedMessages& expectTell(std::string text) {
        script.push_back({Kind::Tell, std::move(text), trawlex::Answer::Ok});
        return *this;
    }

    // A question that is not the one expected next is answered No, or Cancel
    // where offered: the answer that changes nothing.
    ScriptedMessages& expectAsk(std::string text, trawlex::Answer answer) {
        script.push_back({Kind::Ask, std::move(text), answer});
        return *this;
    }

    void tell(const std::string& text) override {
        history.push_back({Kind::Tell, text, trawlex::Buttons::Ok});
        consume(Kind::Tell, text);
    }

    trawlex::Answer ask(const std::string& text, trawlex::Buttons buttons) override {
        history.push_back({Kind::Ask, text, buttons});
        if (const Expected* e = consume(Kind::Ask, text)) return e->answer;
        return buttons == trawlex::Buttons::YesNoCancel ? trawlex::Answer::Cancel : trawlex::Answer::No;
    }

    // Everything shown, in order.
    const std::vector<Event>& events() const { return history; }
    std::vector<std::string> told() const { return textsOf(Kind::Tell); }
    std::vector<std::string> asked() const { return textsOf(Kind::Ask); }
    // Expectations not yet met.
    std::size_t pending() const { return script.size(); }

private:
    struct Expected {
        Kind kind;
        std::string text;
        trawlex::Answer answer;
    };

    // Returns the met expectation, or null (after reporting) when the text
    // was not the one expected next.
    const Expected* consume(Kind kind, const std::string& text) {
        if (script.empty()) {
            ADD_FAILURE() << "unexpected message: \"" << text << '"';
            return nullptr;
        }
        if (script.front().kind != kind || script.front().text != text) {
            ADD_FAILURE() << "expected " << describe(script.front().kind) << " \"" << script.front().text
                          << "\" but got " << describe(kind) << " \"" << text << '"';
            return nullptr;
        }
        lastMet = script.front();
        script.pop_front();
        return &lastMet;
    }

    static const char* describe(Kind kind) { return kind == Kind::Tell ? "message" : "question"; }

    std::vector<std::string> textsOf(Kind kind) const {
        std::vector<std::string> texts;
        for (const Event& e : history) {
            if (e.kind == kind) texts.push_back(e.text);
        }
        return texts;
    }

    std::deque<Expected> script;
    Expected lastMet{Kind::Tell, {}, trawlex::Answer::Ok};
    std::vector<Event> history;
};

// Installs a Messages implementation for the life of the object, then puts
// back the one that was in force before.
class InstalledMessages {
public:
    explicit InstalledMessages(trawlex::Messages& m) : previous(&trawlex::messages()) { trawlex::setMessages(&m); }
    ~InstalledMessages() { trawlex::setMessages(previous); }
    InstalledMessages(const InstalledMessages&) = delete;
    InstalledMessages& operator=(const InstalledMessages&) = delete;

private:
    trawlex::Messages* previous;
};
