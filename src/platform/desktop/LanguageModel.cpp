#include "platform/desktop/LanguageModel.h"

namespace kelvo::platform {
namespace {

// There is no on-device model on this platform to talk to.
class AbsentModel final : public LanguageModel {
public:
    bool available() const override { return false; }
    std::unique_ptr<LanguageModelSession> session(std::string_view) override { return nullptr; }
};

} // namespace

std::shared_ptr<LanguageModel> systemLanguageModel() {
    static const std::shared_ptr<LanguageModel> model = std::make_shared<AbsentModel>();
    return model;
}

} // namespace kelvo::platform
