// What every fuzz target provides, and the small helpers they share. Each
// target is one source file; built with libFuzzer it is a fuzzer, built
// normally it is a replay that runs its seed corpus (replay_main.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzzing {

// Makes a new empty folder, removed with what is in it when the process
// ends normally, and makes it the current directory: the readers under test
// take their files from there, and nothing the process writes lands anywhere else.
void EnterPrivateFolder(const std::string& tag);

// Writes the bytes to `name` in the current directory, replacing it.
void WriteInputFile(const std::string& name, std::string_view bytes);

// Stops the process with a message when a reader broke its promise, so that
// the fuzzer keeps the input and the replay fails.
void Require(bool holds, const char* promise);

}  // namespace fuzzing
