#include "FilterStep.h"

#include "id3/Errors.h"
#include "id3/Reader.h"

namespace tunewright {

FilterStep::FilterStep(const SearchSettings& settings) : filter_(settings) {}

bool FilterStep::accepts(const std::string& path) {
    readValues(path);
    if (filter_.CompID3(values_)) return true;
    if (!filter_.undecidedPattern().empty()) {
        ++filesUndecided_;
        if (undecidedPattern_.empty()) undecidedPattern_ = filter_.undecidedPattern();
    }
    return false;
}

void FilterStep::readValues(const std::string& path) {
    for (auto& value : values_) value.reset();
    try {
        const id3::Reader reader(path.c_str(), id3::FrameData::ValuesOnly);
        for (const TagFieldInfo& field : kTagFields)
            if (filter_.isTested(field.field))
                values_[index(field.field)] = reader.getValue(field.readerLabel);
    } catch (const id3::FileAccessError&) {
        for (auto& value : values_) value.reset();
        ++filesUnopenable_;
    } catch (const id3::Error&) {
        for (auto& value : values_) value.reset();
        ++tagsUnreadable_;
    }
}

}  // namespace tunewright
