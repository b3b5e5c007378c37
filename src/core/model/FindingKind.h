#pragma once
// The 24 kinds of scan finding with their fixed texts. Declaration order is the
// order of `allFindingKinds`; raw values are the case names.
#include "core/model/KelvoCategory.h"

#include <array>
#include <optional>
#include <string_view>

namespace kelvo {

enum class FindingKind {
    caches, logs, iosBackups, softwareUpdates, xcodeDerived, xcodeArchives, simulators, deviceSupport,
    homebrew, npm, pip, gradle, trash, mailDownloads, languagePacks, largeFiles, oldFiles, oldDownloads,
    duplicates, photoDuplicates, screenshots, receipts, memes, blurry,
};

inline constexpr std::size_t findingKindCount = 24;
extern const std::array<FindingKind, findingKindCount> allFindingKinds;

struct KindMeta {
    std::string_view title;
    std::string_view explanation;
    std::string_view symbol;
    KelvoCategory category;
};

const KindMeta& meta(FindingKind k);
std::string_view rawValue(FindingKind k);
std::optional<FindingKind> findingKindFromRaw(std::string_view raw);
// The last five kinds come from the photo analyser.
bool isPhotoKind(FindingKind k);

} // namespace kelvo
