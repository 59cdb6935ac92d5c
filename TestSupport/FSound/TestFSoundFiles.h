// Test-only sound files made in memory: a WAV written by hand from the RIFF
// layout, Ogg Vorbis, FLAC and MP3 through libsndfile's writer.
#pragma once

#include <cstdint>
#include <vector>

enum FsTestFormat { FS_TEST_WAV, FS_TEST_OGG, FS_TEST_FLAC, FS_TEST_MP3 };

// A sine of hz at amplitude (0..32767), interleaved over channels (all alike).
std::vector<int16_t> FsTestTone(int32_t rate, int32_t channels, int32_t frames, int32_t amplitude, double hz);
// The file bytes; empty when the writer refuses the format.
std::vector<uint8_t> FsTestMakeFile(FsTestFormat format, int32_t rate, int32_t channels,
                                    const std::vector<int16_t>& samples);
