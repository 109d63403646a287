// Saving and loading a worst-case picture through the file layer: every pixel
// of the 640 x 342 page its own run, 218,881 records of 8 bytes with the
// header. Record by record against the bulk paths, each save committed by
// CloseFile as a real one is (its fsync included).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "surface/surface.h"

namespace {

constexpr int kRecordBytes = 8;
constexpr int64_t kRecords = 640 * 342 + 1;

// A folder of its own in the temporary directory, removed with everything in it.
struct BenchFolder {
  std::string path;
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "surface-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

std::vector<uint8_t> WorstCasePicture() {
  std::vector<uint8_t> bytes(static_cast<size_t>(kRecords * kRecordBytes));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 8);
  return bytes;
}

// A surface that counts reported errors, and the place the picture goes.
struct FileBench {
  BenchFolder folder;
  surface::Surface s;
  int errors = 0;
  std::string name;
  std::vector<uint8_t> picture = WorstCasePicture();

  FileBench() {
    surface::InitSurface(s);
    s.on_error = [this](int) { ++errors; };
    name = folder.path + "/WORST.EGA";
  }
  // True when something failed; the benchmark then stops with a message.
  bool Failed(benchmark::State& state) {
    if (folder.path.empty()) state.SkipWithError("no temporary folder");
    if (errors > 0) state.SkipWithError("the file layer reported an error");
    return folder.path.empty() || errors > 0;
  }
};

void SetBytes(benchmark::State& state, const FileBench& b) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b.picture.size()));
}

void BM_SavePictureRecordByRecord(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    surface::DosFile f;
    surface::OpenFile(b.s, f, b.name, surface::FileMode::RandomNew, kRecordBytes);
    const std::span<const uint8_t> all(b.picture);
    for (int64_t r = 0; r < kRecords; ++r)
      surface::PutRecord(b.s, f, r + 1, all.subspan(static_cast<size_t>(r * kRecordBytes), kRecordBytes));
    surface::CloseFile(b.s, f);
    if (b.Failed(state)) break;
  }
  SetBytes(state, b);
}
BENCHMARK(BM_SavePictureRecordByRecord)->Unit(benchmark::kMillisecond);

// As a picture writer streaming its records: one run of records in one call.
void BM_SavePictureAsOneRecordRun(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    surface::DosFile f;
    surface::OpenFile(b.s, f, b.name, surface::FileMode::RandomNew, kRecordBytes);
    surface::PutRecords(b.s, f, 1, b.picture);
    surface::CloseFile(b.s, f);
    if (b.Failed(state)) break;
  }
  SetBytes(state, b);
}
BENCHMARK(BM_SavePictureAsOneRecordRun)->Unit(benchmark::kMillisecond);

void BM_SavePictureAsWholeFile(benchmark::State& state) {
  FileBench b;
  for (auto _ : state) {
    surface::WriteFileBytes(b.s, b.name, b.picture);
    if (b.Failed(state)) break;
  }
  SetBytes(state, b);
}
BENCHMARK(BM_SavePictureAsWholeFile)->Unit(benchmark::kMillisecond);

void BM_LoadPictureRecordByRecord(benchmark::State& state) {
  FileBench b;
  surface::WriteFileBytes(b.s, b.name, b.picture);
  std::vector<uint8_t> got(b.picture.size());
  for (auto _ : state) {
    surface::DosFile f;
    surface::OpenFile(b.s, f, b.name, surface::FileMode::Random, kRecordBytes);
    const std::span<uint8_t> all(got);
    for (int64_t r = 0; r < kRecords; ++r)
      surface::GetRecord(b.s, f, r + 1, all.subspan(static_cast<size_t>(r * kRecordBytes), kRecordBytes));
    surface::CloseFile(b.s, f);
    if (b.Failed(state)) break;
  }
  if (got != b.picture) state.SkipWithError("the picture read back differs");
  SetBytes(state, b);
}
BENCHMARK(BM_LoadPictureRecordByRecord)->Unit(benchmark::kMillisecond);

void BM_LoadPictureAsWholeFile(benchmark::State& state) {
  FileBench b;
  surface::WriteFileBytes(b.s, b.name, b.picture);
  std::vector<uint8_t> got;
  for (auto _ : state) {
    surface::ReadFileBytes(b.s, b.name, got);
    if (b.Failed(state)) break;
  }
  if (got != b.picture) state.SkipWithError("the picture read back differs");
  SetBytes(state, b);
}
BENCHMARK(BM_LoadPictureAsWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
