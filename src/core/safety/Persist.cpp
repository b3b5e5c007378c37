// Kelvo's two stored files, in the profile's storage folder.
//
// Both are one compact JSON array (no whitespace, UTF-8), written whole and
// atomically after every change. Dates are "YYYY-MM-DDTHH:MM:SSZ" (UTC, whole
// seconds; a fraction is dropped on writing). UUIDs are 36 characters,
// upper-case hexadecimal 8-4-4-4-12. Counts and byte counts are JSON integers
// within signed 64 bits. Every key listed is required; members not listed are
// ignored; a missing key, a null, a wrong type, a number with a fraction or
// exponent, or a date or UUID that does not parse makes the whole file
// unreadable.
//
// history.json — CleanRecords, newest first:
//   [{"id":"<UUID>","date":"<date>","title":"<text>",
//     "items":[{"original":"<path>","trashed":"<path or empty>","size":<int>,"restored":<bool>},...],
//     "failed":<int, 0 .. 2^63-1>},...]
//   A record of a clean-up still moving also holds
//   "pending":[{"original":"<path>","size":<int>},...], the chosen entries it
//   has not yet moved; a finished record never does.
//
// scans.json — Snapshots, oldest first (at most 400 are kept by the writer;
// any number is read):
//   [{"date":"<date>","free":<int>,"total":<int>,"cats":{"apps":<int>,...}},...]
//   "cats" holds one member per category present, in category order (apps,
//   photos, media, documents, developer, system, caches); any other names
//   follow in byte order.
//
// Text: valid UTF-8 is written as is; control characters as \b \f \n \r \t or
// \u00xx; each byte of a path that is not valid UTF-8 as \udcXX, which reads
// back to the same byte. Keys appear in the order shown.
//
// A UTF-8 byte-order mark at the start is skipped. A file that exists but is
// not a regular file, is larger than maxStoredBytes, cannot be read, or cannot
// be decoded (running out of memory included) is renamed aside on loading
// ("history.json.unreadable-20261218T120000Z", a "-N" suffix when that name
// is taken) and reads as an empty list; the next save starts afresh.
#include "core/safety/Persist.h"

#include "core/model/KelvoCategory.h"
#include "platform/stored/AtomicFile.h"
#include "platform/stored/IsoDate.h"
#include "platform/stored/Json.h"
#include "platform/places/Profile.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvo::Persist {
namespace {

using platform::JsonValue;

JsonValue encodeRecord(const CleanRecord& r) {
    JsonValue::Array items;
    items.reserve(r.items.size());
    for (const TrashedItem& t : r.items)
        items.emplace_back(JsonValue::Object{
            {"original", t.original}, {"trashed", t.trashed}, {"size", t.size}, {"restored", t.restored}});
    JsonValue::Object record{{"id", r.id.text()},
                             {"date", platform::formatIsoDate(r.date)},
                             {"title", r.title},
                             {"items", std::move(items)},
                             {"failed", r.failed}};
    if (!r.pending.empty()) {
        JsonValue::Array pending;
        pending.reserve(r.pending.size());
        for (const TrashedItem& t : r.pending)
            pending.emplace_back(JsonValue::Object{{"original", t.original}, {"size", t.size}});
        record.emplace_back("pending", std::move(pending));
    }
    return record;
}

JsonValue encodeSnapshot(const Snapshot& s) {
    JsonValue::Object cats;
    for (KelvoCategory c : allCategories)
        if (auto it = s.cats.find(std::string(rawValue(c))); it != s.cats.end()) cats.emplace_back(it->first, it->second);
    for (const auto& [name, bytes] : s.cats)
        if (!categoryFromRaw(name)) cats.emplace_back(name, bytes);
    return JsonValue::Object{{"date", platform::formatIsoDate(s.date)},
                             {"free", s.free},
                             {"total", s.total},
                             {"cats", std::move(cats)}};
}

// Typed access to required members: nothing when absent or of another type.
const std::string* stringAt(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.find(key);
    return v ? v->asString() : nullptr;
}
const std::int64_t* intAt(const JsonValue& o, std::string_view key) {
    const JsonValue* v = o.find(key);
    return v ? v->asInt() : nullptr;
}
std::optional<Date> dateAt(const JsonValue& o, std::string_view key) {
    const std::string* s = stringAt(o, key);
    if (!s) return std::nullopt;
    return platform::parseIsoDate(*s);
}

std::optional<TrashedItem> decodeItem(const JsonValue& v) {
    if (!v.asObject()) return std::nullopt;
    const std::string* original = stringAt(v, "original");
    const std::string* trashed = stringAt(v, "trashed");
    const std::int64_t* size = intAt(v, "size");
    const JsonValue* restored = v.find("restored");
    if (!original || !trashed || !size || !restored || !restored->asBool()) return std::nullopt;
    return TrashedItem{*original, *trashed, *size, *restored->asBool()};
}

std::optional<CleanRecord> decodeRecord(const JsonValue& v) {
    if (!v.asObject()) return std::nullopt;
    const std::string* id = stringAt(v, "id");
    std::optional<Date> date = dateAt(v, "date");
    const std::string* title = stringAt(v, "title");
    const JsonValue* items = v.find("items");
    const std::int64_t* failed = intAt(v, "failed");
    if (!id || !date || !title || !items || !items->asArray() || !failed) return std::nullopt;
    std::optional<Uuid> uuid = Uuid::parse(*id);
    if (!uuid || *failed < 0) return std::nullopt;
    CleanRecord r;
    r.id = *uuid;
    r.date = *date;
    r.title = *title;
    r.failed = *failed;
    if (const JsonValue* pending = v.find("pending")) {
        if (!pending->asArray()) return std::nullopt;
        for (const JsonValue& entry : *pending->asArray()) {
            const std::string* original = entry.asObject() ? stringAt(entry, "original") : nullptr;
            const std::int64_t* size = entry.asObject() ? intAt(entry, "size") : nullptr;
            if (!original || !size) return std::nullopt;
            r.pending.push_back(TrashedItem{*original, "", *size, false});
        }
    }
    r.items.reserve(items->asArray()->size());
    for (const JsonValue& item : *items->asArray()) {
        std::optional<TrashedItem> t = decodeItem(item);
        if (!t) return std::nullopt;
        r.items.push_back(std::move(*t));
    }
    return r;
}

std::optional<Snapshot> decodeSnapshot(const JsonValue& v) {
    if (!v.asObject()) return std::nullopt;
    std::optional<Date> date = dateAt(v, "date");
    const std::int64_t* free = intAt(v, "free");
    const std::int64_t* total = intAt(v, "total");
    const JsonValue* cats = v.find("cats");
    if (!date || !free || !total || !cats || !cats->asObject()) return std::nullopt;
    Snapshot s;
    s.date = *date;
    s.free = *free;
    s.total = *total;
    for (const auto& [name, bytes] : *cats->asObject()) {
        if (!bytes.asInt()) return std::nullopt;
        s.cats[name] = *bytes.asInt();
    }
    return s;
}

template <typename T, typename Decode>
std::optional<std::vector<T>> decodeList(std::string_view json, Decode decode) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (json.substr(0, byteOrderMark.size()) == byteOrderMark) json.remove_prefix(byteOrderMark.size());
    std::optional<JsonValue> doc = platform::parseJson(json);
    if (!doc || !doc->asArray()) return std::nullopt;
    std::vector<T> out;
    out.reserve(doc->asArray()->size());
    for (const JsonValue& v : *doc->asArray()) {
        std::optional<T> t = decode(v);
        if (!t) return std::nullopt;
        out.push_back(std::move(*t));
    }
    return out;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Moves an unreadable stored file out of the way without replacing anything:
// "<name>.unreadable-<UTC time>", then "-1", "-2", ... when taken.
void setAside(const std::string& path) {
    const std::string base = path + ".unreadable-" + platform::formatIsoDateCompact(Clock::now());
    for (int n = 0; n < 1000; ++n) {
        const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return;
        // A file system without no-replace renames: test first, then rename.
        if (exists(target)) continue;
        ::rename(path.c_str(), target.c_str());
        return;
    }
}

template <typename T, typename Decode>
std::vector<T> load(const std::string& name, Decode decode) {
    const std::string folder = dir();
    if (folder.empty()) return {};
    const std::string path = folder + "/" + name;
    // Loading comes first, before any save: no write of ours is running.
    platform::removeLeftoverTemporaries(path);
    try {
        platform::FileRead file = platform::readWholeFileStatus(path, maxStoredBytes);
        if (file.status == platform::ReadStatus::missing) return {};
        if (file.status == platform::ReadStatus::ok) {
            if (auto list = decodeList<T>(file.bytes, decode)) return std::move(*list);
        }
    } catch (const std::bad_alloc&) {
        // Too large for the memory there is: undecodable, like any other.
    } catch (const std::length_error&) {
    }
    setAside(path);
    return {};
}

bool saveText(const std::string& text, const std::string& name) {
    const std::string folder = dir();
    if (folder.empty()) return false;  // no usable home: nowhere to write
    return platform::writeFileAtomically(folder + "/" + name, text);
}

} // namespace

std::string dir() {
    std::string folder = platform::currentProfile().storageDir();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);  // a failure is ignored; the save will fail quietly
    }
    return folder;
}

std::string encode(const std::vector<CleanRecord>& records) {
    JsonValue::Array list;
    list.reserve(records.size());
    for (const CleanRecord& r : records) list.push_back(encodeRecord(r));
    return platform::writeJson(JsonValue(std::move(list)));
}

std::string encode(const std::vector<Snapshot>& snapshots) {
    JsonValue::Array list;
    list.reserve(snapshots.size());
    for (const Snapshot& s : snapshots) list.push_back(encodeSnapshot(s));
    return platform::writeJson(JsonValue(std::move(list)));
}

std::optional<std::vector<CleanRecord>> decodeHistory(std::string_view json) {
    return decodeList<CleanRecord>(json, decodeRecord);
}

std::optional<std::vector<Snapshot>> decodeSnapshots(std::string_view json) {
    return decodeList<Snapshot>(json, decodeSnapshot);
}

bool save(const std::vector<CleanRecord>& records, const std::string& name) { return saveText(encode(records), name); }
bool save(const std::vector<Snapshot>& snapshots, const std::string& name) { return saveText(encode(snapshots), name); }

std::vector<CleanRecord> loadHistory(const std::string& name) { return load<CleanRecord>(name, decodeRecord); }
std::vector<Snapshot> loadSnapshots(const std::string& name) { return load<Snapshot>(name, decodeSnapshot); }

} // namespace kelvo::Persist
