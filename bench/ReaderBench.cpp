// The tag reader on tags held in memory: one Reader per iteration, as the filter step makes one
// per file, then the lookup the artist test makes. The ValuesOnly cases read as the filter step
// does, passing over the data of frames that give no value.
#include <benchmark/benchmark.h>

#include <sstream>

#include "Reader.h"
#include "TagSamples.h"
#include "TempDir.h"

namespace {

void readFromMemory(benchmark::State& state, const std::string& data,
                    id3::FrameData frames = id3::FrameData::All) {
    std::istringstream stream(data);
    for (auto _ : state) {
        stream.clear();
        stream.seekg(0);
        const id3::Reader reader(stream, frames);
        benchmark::DoNotOptimize(reader.getValue("performer"));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadTypicalV23(benchmark::State& state) {
    readFromMemory(state, bench::typicalV23Tag());
}
void BM_ReadV23WithPicture(benchmark::State& state) {
    readFromMemory(state, bench::v23TagWithPicture());
}
void BM_ReadV23WithPictureValuesOnly(benchmark::State& state) {
    readFromMemory(state, bench::v23TagWithPicture(), id3::FrameData::ValuesOnly);
}
void BM_ReadUnsynchronisedV24(benchmark::State& state) {
    readFromMemory(state, bench::unsynchronisedV24Tag());
}
void BM_ReadId3v1(benchmark::State& state) {
    readFromMemory(state, bench::id3v1File());
}

// The same tags through a file opened by path, as the run reads them: the system calls of
// opening, reading and closing come on top of the parsing. The file's pages stay cached.

void readFromFile(benchmark::State& state, const std::string& data,
                  id3::FrameData frames = id3::FrameData::All) {
    const tunewright::test::TempFile file(data);
    for (auto _ : state) {
        const id3::Reader reader(file.path(), frames);
        benchmark::DoNotOptimize(reader.getValue("performer"));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ReadTypicalV23File(benchmark::State& state) {
    readFromFile(state, bench::typicalV23Tag());
}
void BM_ReadV23WithPictureFile(benchmark::State& state) {
    readFromFile(state, bench::v23TagWithPicture());
}
void BM_ReadV23WithPictureFileValuesOnly(benchmark::State& state) {
    readFromFile(state, bench::v23TagWithPicture(), id3::FrameData::ValuesOnly);
}
void BM_ReadId3v1File(benchmark::State& state) {
    readFromFile(state, bench::id3v1File());
}

}  // namespace

BENCHMARK(BM_ReadTypicalV23);
BENCHMARK(BM_ReadV23WithPicture);
BENCHMARK(BM_ReadV23WithPictureValuesOnly);
BENCHMARK(BM_ReadUnsynchronisedV24);
BENCHMARK(BM_ReadId3v1);
BENCHMARK(BM_ReadTypicalV23File);
BENCHMARK(BM_ReadV23WithPictureFile);
BENCHMARK(BM_ReadV23WithPictureFileValuesOnly);
BENCHMARK(BM_ReadId3v1File);
