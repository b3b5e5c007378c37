#pragma once
// Which items have their file names tested, the installer rule's extensions,
// and the fixed notes the item rules write.
#include "core/model/FindingKind.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::Rater {

// The eleven kinds whose items' names are tested for important paperwork.
extern const std::array<FindingKind, 11> nameCheckKinds;
bool isNameCheckKind(FindingKind kind);

// Old downloads with one of these extensions (any case) can be fetched again.
extern const std::array<std::string_view, 3> installerExtensions;
bool isInstallerPath(std::string_view path);

inline constexpr std::string_view sensitiveNameNote = "Name suggests an important document (invoice, tax, contract\u2026)";
inline constexpr std::string_view installerNote = "Installer \u2014 you can download it again";
inline constexpr std::string_view noteSeparator = " \u00b7 ";

// `existing`, the separator and `note`; `note` alone when there is no existing note.
std::string joinNotes(const std::optional<std::string>& existing, std::string_view note);

} // namespace kelvo::Rater
