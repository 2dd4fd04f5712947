// Turning a frame's data into its value, as soon as the frame is read.
#pragma once

#include "Frame.h"
#include "TagLimits.h"

namespace id3 {

// Whether _interpret makes the frame's value, or only checks the frame as making it would (a
// frame no lookup will ask for): the same errors and the same charges to the limits, without
// building its text or list.
enum class Value { Made, CheckedOnly };

// Sets frame.value from frame.rawData, or leaves it without one; inflates compressed data
// (and the data of a "CDM" frame) in place. Throws InflateError or DecodeError for data that
// fails to inflate or decode, and Id3Error "Unknown CDM compression: %02x" and for a tag past
// `limits`. With Value::CheckedOnly, frame.value is left unset.
void _interpret(Frame& frame, TagLimits& limits, Value value = Value::Made);

// Whether _interpret does anything with the frame's data: compressed frames, text ("T..."), URL
// ("W..."), comment and "CDM" frames. The data of any other frame is only ever kept as rawData.
bool _isInterpreted(const Frame& frame);

}  // namespace id3
