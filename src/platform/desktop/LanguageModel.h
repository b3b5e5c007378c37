#pragma once
// The on-device language model, behind the few calls the answer engine makes:
// is a model ready, a fresh session bound by fixed instructions, and one reply
// to one prompt with the model's default generation options.
//
// No such model ships with this platform: systemLanguageModel() reports itself
// unavailable, so every answer comes from the built-in matcher. Tests put a
// scripted model in its place to prove the model road.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::platform {

// One conversation with the model. A session sees only its instructions and
// what it is asked through it.
class LanguageModelSession {
public:
    virtual ~LanguageModelSession() = default;
    // The model's text for `prompt`, as it wrote it; nothing when the model
    // fails for any reason. Blocks while the model writes, so never call it on
    // the main thread.
    virtual std::optional<std::string> respond(const std::string& prompt) = 0;
};

class LanguageModel {
public:
    virtual ~LanguageModel() = default;
    // Whether the model can answer now (present, enabled, ready). Any thread.
    virtual bool available() const = 0;
    // A new session with these instructions; null when none can be made.
    virtual std::unique_ptr<LanguageModelSession> session(std::string_view instructions) = 0;
};

// The system's model: always unavailable here. Shared, thread-safe, and alive
// as long as any holder keeps it.
std::shared_ptr<LanguageModel> systemLanguageModel();

} // namespace kelvo::platform
