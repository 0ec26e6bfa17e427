#include "core/Messages.h"

namespace trawlex {

namespace {

// Until a front end installs its own, nothing is shown and every question gets
// the answer that changes nothing.
class SilentMessages : public Messages {
public:
    void tell(const std::string&) override {}
    Answer ask(const std::string&, Buttons buttons) override {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            break;
        }
        return Answer::No;
    }
};

SilentMessages& silentMessages() {
    static SilentMessages silent;
    return silent;
}

Messages* current = nullptr;

}  // namespace

Messages& messages() { return current ? *current : silentMessages(); }

void setMessages(Messages* m) { current = m; }

}  // namespace trawlex
