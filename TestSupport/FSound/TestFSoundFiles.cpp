/*
 * Makes test sounds entirely in memory. A generator produces interleaved 16-bit sine samples, and
 * a file maker wraps them either in a hand-built WAV header or, for the compressed formats,
 * through libsndfile. The libsndfile callbacks share one byte vector and one position, so each
 * read, write or seek decides where the next one starts.
 */
#include "TestFSoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace {

// Appends the lowest byte first: 0x1234 with bytes 2 adds 0x34, then 0x12. bytes must not exceed
// 4, because a shift of 32 or more on this type is undefined.
void Put(std::vector<uint8_t>& out, uint32_t value, int32_t bytes) {
  for (int32_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct MemFile {
  std::vector<uint8_t> bytes;
  sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<MemFile*>(user)->bytes.size(); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemFile*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : static_cast<sf_count_t>(m->bytes.size());
  m->pos = base + offset;
  return m->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemFile*>(user);
  sf_count_t left = static_cast<sf_count_t>(m->bytes.size()) - m->pos;
  // A request past the end is cut to what is left, and to zero when a seek has gone beyond the
  // data.
  if (count > left) count = left < 0 ? 0 : left;
  std::memcpy(ptr, m->bytes.data() + m->pos, count);
  m->pos += count;
  return count;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemFile*>(user);
  // Grows the vector only when the write passes its end. Going back to offset 4 of a 100-byte file
  // and writing 4 bytes leaves the other 96 untouched, which header updates depend on.
  if (m->pos + count > static_cast<sf_count_t>(m->bytes.size())) m->bytes.resize(m->pos + count);
  std::memcpy(m->bytes.data() + m->pos, ptr, count);
  m->pos += count;
  return count;
}
sf_count_t MemTell(void* user) { return static_cast<MemFile*>(user)->pos; }

}  // namespace

std::vector<int16_t> FsTestTone(int32_t rate, int32_t channels, int32_t frames, int32_t amplitude, double hz) {
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(frames) * channels);
  for (int32_t f = 0; f < frames; ++f) {
    auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * f / rate)));
    for (int32_t c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

std::vector<uint8_t> FsTestMakeFile(FsTestFormat format, int32_t rate, int32_t channels,
                                    const std::vector<int16_t>& samples) {
  if (format == FS_TEST_WAV) {
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size of all that follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data
    // chunk's header, then the samples.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (int16_t s : samples) Put(out, static_cast<uint16_t>(s), 2);
    return out;
  }
  SF_INFO info = {};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format == FS_TEST_OGG    ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                : format == FS_TEST_FLAC ? (SF_FORMAT_FLAC | SF_FORMAT_PCM_16)
                                         : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  SF_VIRTUAL_IO vio = {MemLength, MemSeek, MemRead, MemWrite, MemTell};
  MemFile mem;
  SNDFILE* file = sf_open_virtual(&vio, SFM_WRITE, &info, &mem);
  if (!file) return {};
  // The count is in frames, so 2000 stereo samples make 1000; channels must not be zero.
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  // Closing makes the encoder write out what it still holds, so mem.bytes is complete only after
  // this.
  sf_close(file);
  return mem.bytes;
}
