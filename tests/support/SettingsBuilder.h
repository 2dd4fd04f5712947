// Search settings written as a list of the tested fields.
#pragma once

#include <initializer_list>
#include <string>

#include "SearchSettings.h"
#include "TagFields.h"

namespace tunewright::test {

struct FieldSetting {
    TagField field;
    std::string comparison, patterns;
};

// The settings with these fields tested and every other field untested.
SearchSettings settings(std::initializer_list<FieldSetting> fields);

}  // namespace tunewright::test
