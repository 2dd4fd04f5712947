#include "SettingsBuilder.h"

#include <tuple>

namespace tunewright::test {

SearchSettings settings(std::initializer_list<FieldSetting> fields) {
    SearchSettings s;
    for (const auto& [field, comparison, patterns] : fields) {
        switch (field) {
            case TagField::Album:
                std::tie(s.compAlbum, s.schAlbum) = std::tie(comparison, patterns);
                break;
            case TagField::Artist:
                std::tie(s.compArtist, s.schArtist) = std::tie(comparison, patterns);
                break;
            case TagField::Title:
                std::tie(s.compTitle, s.schTitle) = std::tie(comparison, patterns);
                break;
            case TagField::Year:
                std::tie(s.compYear, s.schYear) = std::tie(comparison, patterns);
                break;
            case TagField::Genre:
                std::tie(s.compGenre, s.schGenre) = std::tie(comparison, patterns);
                break;
        }
    }
    return s;
}

}  // namespace tunewright::test
