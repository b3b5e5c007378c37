#pragma once
// The reply to one question: its text, the findings it speaks of (the Ask
// screen makes each a button) and whether a language model wrote the text.
#include <string>
#include <vector>

namespace kelvo {

struct Answer {
    std::string text;
    std::vector<std::string> findingIDs;  // finding identities (kind raw values), in the reply's order
    bool usedModel = false;               // true only when the on-device language model wrote `text`

    bool operator==(const Answer&) const = default;
};

} // namespace kelvo
