#pragma once
// The answer engine: a free-text question about the last scan answered on the
// device. The built-in matcher always works the answer out first; where a
// language model is ready it writes the text instead, from fixed instructions
// and a plain-text digest of the scan, and any failure of the model gives the
// matcher's answer. Nothing leaves the device.
//
// Pure functions of their arguments (plus the home folder and the profile);
// any thread.
#include "core/intelligence/Answer.h"
#include "core/intelligence/AskContext.h"
#include "platform/desktop/LanguageModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::AskEngine {

// The built-in matcher: keywords looked up in the lowercased question, in a
// fixed order (downloads, growth, biggest, safe, the topic rows, keep, help),
// filling a canned answer from the context. `usedModel` is always false.
Answer fallback(std::string_view question, const AskContext& ctx);

// The items of all findings (findings in order, items in order) that lie
// below the user's download folder (the folder itself does not count), each
// path once (its first appearance), largest first (stable).
std::vector<FileEntry> downloadsItems(const std::vector<Finding>& findings);

// The digest of the scan handed to the model: the disk line, the categories
// line, up to 14 findings by size, up to 10 Downloads items, the forecast.
std::string contextText(const AskContext& ctx);

// The instructions every model session starts with, in the profile's words.
std::string instructions();

// "Scan data:\n" + contextText + "\n\nQuestion: " + question.
std::string prompt(std::string_view question, const AskContext& ctx);

// The answer to `question` (used as given; the Ask screen trims it). Works out
// the matcher's answer, then, when `model` is available, asks a new session of
// it (no earlier question is seen) and returns its text unchanged with the
// matcher's finding identities. Never fails: every failure of the model gives
// the matcher's answer. Blocks while the model writes, so the caller runs it
// off the main thread (the Ask screen does, on a pool).
Answer answer(std::string_view question, const AskContext& ctx, platform::LanguageModel& model);

} // namespace kelvo::AskEngine
