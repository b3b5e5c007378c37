#include "platform/text/Collation.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <cstring>

namespace kelvo::platform::text {

CaseInsensitiveCollator::CaseInsensitiveCollator() {
    UErrorCode status = U_ZERO_ERROR;
    // The C and POSIX locales collate in code-point order, capitals first:
    // there the root order stands in, which knows letters regardless of case.
    const char* locale = uloc_getDefault();
    if (!locale || std::strstr(locale, "POSIX")) locale = "";
    collator_ = ucol_open(locale, &status);
    if (U_FAILURE(status)) {
        if (collator_) ucol_close(collator_);
        collator_ = nullptr;
        return;
    }
    ucol_setStrength(collator_, UCOL_SECONDARY);
}

CaseInsensitiveCollator::~CaseInsensitiveCollator() {
    if (collator_) ucol_close(collator_);
}

int CaseInsensitiveCollator::compare(std::string_view a, std::string_view b) const {
    if (!collator_) return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status)) return a.compare(b);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace kelvo::platform::text
