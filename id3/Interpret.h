// Turning a frame's data into its value, as soon as the frame is read.
#pragma once

#include "id3/Frame.h"
#include "id3/Inflate.h"

namespace id3 {

// Sets frame.value from frame.rawData, or leaves it without one; inflates compressed data
// (and the data of a "CDM" frame) in place. Throws InflateError or DecodeError for data that
// fails to inflate or decode, and Id3Error "Unknown CDM compression: %02x".
void _interpret(Frame& frame, InflateBudget& budget);

}  // namespace id3
