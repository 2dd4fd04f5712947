/*
 * Converts the tag tests between the windows' flat array and the core's settings, in both
 * directions. Each function walks kTagFields, whose member pointers say which setting belongs to
 * which field.
 */
#include "SearchValues.h"

#include "WxUtf8.h"

using tunewright::kTagFields;
using tunewright::TagFieldInfo;

tunewright::SearchSettings toSearchSettings(const SearchValues& values) {
    tunewright::SearchSettings settings;
    for (const TagFieldInfo& info : kTagFields) {
        settings.*info.pattern = toUtf8(patternOf(values, info.field));
        // Comparisons follow all the patterns: with five fields, the one at index 4 has its
        // pattern at 4 and its comparison at 9.
        settings.*info.comparison = toUtf8(comparisonOf(values, info.field));
    }
    return settings;
}

SearchValues toSearchValues(const tunewright::SearchSettings& settings) {
    SearchValues values;
    for (const TagFieldInfo& info : kTagFields) {
        patternOf(values, info.field) = fromUtf8(settings.*info.pattern);
        comparisonOf(values, info.field) = fromUtf8(settings.*info.comparison);
    }
    return values;
}
