#pragma once
// Comparing names as the user's language orders them, without regard to
// letter case (accents still count): the order of application lists. One
// collator per object, used by one thread at a time.
#include <memory>
#include <string_view>

struct UCollator;

namespace kelvo::platform::text {

class CaseInsensitiveCollator {
public:
    // The collator of the process's default locale (LC_ALL, LC_COLLATE, LANG).
    CaseInsensitiveCollator();
    ~CaseInsensitiveCollator();
    CaseInsensitiveCollator(const CaseInsensitiveCollator&) = delete;
    CaseInsensitiveCollator& operator=(const CaseInsensitiveCollator&) = delete;

    // Negative, zero or positive as `a` sorts before, with or after `b`;
    // ill-formed UTF-8 compares as replacement characters.
    int compare(std::string_view a, std::string_view b) const;

private:
    UCollator* collator_ = nullptr;
};

} // namespace kelvo::platform::text
