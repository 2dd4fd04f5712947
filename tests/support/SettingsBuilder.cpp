/*
 * Starts from default settings and sets the listed fields through the member pointers tagField()
 * gives; a field listed twice keeps its last entry.
 */
#include "SettingsBuilder.h"

namespace tunewright::test {

SearchSettings settings(std::initializer_list<FieldSetting> fields) {
    SearchSettings s;
    for (const auto& [field, comparison, patterns] : fields) {
        s.*tagField(field).comparison = comparison;
        s.*tagField(field).pattern = patterns;
    }
    return s;
}

}  // namespace tunewright::test
