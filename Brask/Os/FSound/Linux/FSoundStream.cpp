// Streams and channels: decoding through libsndfile's virtual I/O over the file
// hooks, queued OpenAL buffers per channel, loops, end detection.
#include <cstdio>
#include <cstring>
#include <new>

#include "Os/FSound/Linux/FSoundState.h"

namespace {

// libsndfile's virtual I/O, routed to the file hooks. The user data is the stream.
sf_count_t VioLength(void* user) {
  // The size comes from the value the seek hook returns, so that hook must give back the new
  // position. The old position is saved first and restored last, because libsndfile does not
  // expect a length query to move its read position. A negative result becomes length 0.
  auto* s = static_cast<FSOUND_STREAM*>(user);
  int32_t here = g_fs.files.tell(s->handle);
  int32_t size = g_fs.files.seek(s->handle, 0, 2);
  g_fs.files.seek(s->handle, here, 0);
  return size < 0 ? 0 : size;
}

// The hooks take 32-bit offsets: one outside that range is refused, since cutting it down would
// seek to a wrong place.
sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
  auto* s = static_cast<FSOUND_STREAM*>(user);
  if (offset < INT32_MIN || offset > INT32_MAX) return -1;
  return g_fs.files.seek(s->handle, static_cast<int32_t>(offset), whence);
}

// A count too large for the hook turns into a short read, and a hook error into 0 bytes, which
// libsndfile takes as the end of the data.
sf_count_t VioRead(void* ptr, sf_count_t count, void* user) {
  auto* s = static_cast<FSOUND_STREAM*>(user);
  if (count <= 0) return 0;
  if (count > INT32_MAX) count = INT32_MAX;
  int32_t n = g_fs.files.read(ptr, static_cast<int32_t>(count), s->handle);
  return n < 0 ? 0 : n;
}

// Files are opened with SFM_READ, so nothing is written; the slot in the table is filled all the
// same.
sf_count_t VioWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t VioTell(void* user) { return g_fs.files.tell(static_cast<FSOUND_STREAM*>(user)->handle); }

// SF_VIRTUAL_IO fixes this order: length, seek, read, write, tell.
SF_VIRTUAL_IO s_vio = {VioLength, VioSeek, VioRead, VioWrite, VioTell};

// Compares addresses without looking into the stream, so a null or closed pointer can be tested.
// The lock must be held while the list is walked.
bool IsOpen(FSOUND_STREAM* stream) {
  for (FSOUND_STREAM* s = g_fs.streams; s; s = s->next)
    if (s == stream) return true;
  return false;
}

// Fills up to bufferFrames frames, going round the loops; 0 at the end.
uint32_t Decode(FSOUND_STREAM* s) {
  // A buffer may span a loop point, which keeps loops free of gaps. With bufferFrames 2205, a file
  // of 1500 frames and loopCount 1, the first read gives 1500, the next gives 0 and rewinds, and a
  // third adds 705 from the start. Reads count frames, hence the factor of channels in the pcm
  // offset.
  uint32_t got = 0;
  while (got < s->bufferFrames && !s->eof) {
    sf_count_t n = sf_readf_short(s->file, s->pcm + got * s->info.channels, s->bufferFrames - got);
    if (n > 0) {
      got += static_cast<uint32_t>(n);
      s->passFrames += static_cast<uint64_t>(n);
      continue;
    }
    // End of the data (or a damaged stretch the decoder gives up on).
    // A pass that gave nothing would loop for ever.
    if (s->loopCount == 0 || s->passFrames == 0 || sf_seek(s->file, 0, SEEK_SET) < 0) {
      // This ends the decoding, not the sound: the queued buffers still play out, and FsServiceAll
      // waits for them before it marks the stream as ended.
      s->eof = true;
      break;
    }
    // A count of -1 is left alone and so repeats for ever.
    if (s->loopCount > 0) --s->loopCount;
    s->passFrames = 0;
  }
  return got;
}

// Serves both a running source, whose used buffers are taken back first, and an emptied one, where
// all four are already free. The channel must have a stream.
void Refill(FsChannel* ch) {
  FSOUND_STREAM* s = ch->stream;
  ALint processed = 0;
  alGetSourcei(ch->source, AL_BUFFERS_PROCESSED, &processed);
  // The bound on numFree keeps the write below inside freeBuffers.
  while (processed-- > 0 && ch->numFree < FS_NUM_BUFFERS) {
    ALuint b = 0;
    alSourceUnqueueBuffers(ch->source, 1, &b);
    ch->freeBuffers[ch->numFree++] = b;
  }
  // Two formats are enough, because FSOUND_Stream_Open refuses more than two channels.
  ALenum format = s->info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  while (ch->numFree > 0 && !s->eof) {
    uint32_t frames = Decode(s);
    // The buffer leaves the free list only once there is data for it, so at the end it simply
    // stays free.
    if (frames == 0) break;
    ALuint b = ch->freeBuffers[--ch->numFree];
    // The size is in bytes: 2205 stereo frames make 8820. OpenAL copies the data, so one decode
    // buffer can serve all four queue buffers.
    alBufferData(b, format, s->pcm, static_cast<ALsizei>(frames * s->info.channels * sizeof(int16_t)),
                 s->info.samplerate);
    alSourceQueueBuffers(ch->source, 1, &b);
  }
}

// OpenAL places only mono sounds, so a stereo stream is treated as 2D even when opened with
// FSOUND_HW3D. A 2D source sits at the listener's own position with rolloff 0, and therefore
// neither pans nor fades as the listener moves. Both cases write the full set of properties, since
// a source is reused by streams of either kind.
void ApplyPlacement(FsChannel* ch) {
  FSOUND_STREAM* s = ch->stream;
  bool positioned = (s->mode & FSOUND_HW3D) && s->info.channels == 1;
  float p[3] = {0, 0, 0}, v[3] = {0, 0, 0};
  if (positioned) {
    FsToAl(ch->pos, p);
    FsToAl(ch->vel, v);
  }
  alSourcei(ch->source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
  alSourcefv(ch->source, AL_POSITION, p);
  alSourcefv(ch->source, AL_VELOCITY, v);
  alSourcef(ch->source, AL_REFERENCE_DISTANCE, s->sample.minDistance);
  alSourcef(ch->source, AL_MAX_DISTANCE, s->sample.maxDistance);
  alSourcef(ch->source, AL_ROLLOFF_FACTOR, positioned ? g_fs.rolloff : 0.0f);
}

// Only the position and velocity: the per-frame path of moving sounds.
void ApplyPosition(FsChannel* ch) {
  // Without this test a 2D source, whose position is relative to the listener, would be moved away
  // from it.
  FSOUND_STREAM* s = ch->stream;
  if (!((s->mode & FSOUND_HW3D) && s->info.channels == 1)) return;
  float p[3], v[3];
  FsToAl(ch->pos, p);
  FsToAl(ch->vel, v);
  alSourcefv(ch->source, AL_POSITION, p);
  alSourcefv(ch->source, AL_VELOCITY, v);
}

// OpenAL takes a ratio, not a rate: 44100 Hz asked of a 22050 Hz file gives pitch 2.0. A frequency
// of 0 stands for the file's own rate and gives 1.0.
void ApplyPitch(FsChannel* ch) {
  int32_t rate = ch->stream->info.samplerate;
  int32_t f = ch->frequency > 0 ? ch->frequency : rate;
  alSourcef(ch->source, AL_PITCH, static_cast<float>(f) / static_cast<float>(rate));
}

}  // namespace

// Null covers a bad index and an idle channel alike. A stream that has ended still holds its
// channel, so that channel is found.
FsChannel* FsChannelGet(int32_t channel) {
  if (!g_fs.initialized || channel < 0 || channel >= g_fs.numChannels) return nullptr;
  FsChannel* ch = &g_fs.channels[channel];
  return ch->stream ? ch : nullptr;
}

// Muting leaves the stored volume alone, so unmuting brings it back. Volume 64 under a master of
// 255 gives a gain of about 0.25.
void FsChannelApplyGain(FsChannel* ch) {
  float gain = ch->muted ? 0.0f : (ch->volume / 255.0f) * (g_fs.sfxMaster / 255.0f);
  alSourcef(ch->source, AL_GAIN, gain);
}

// The channel must have a stream. The stop comes first because OpenAL refuses to change AL_BUFFER
// on a playing source. The free list is then rebuilt whole from buffers, as none is queued any
// more. The end callback is not called, and the decoder stays where it was.
void FsChannelRelease(FsChannel* ch) {
  alSourceStop(ch->source);
  alSourcei(ch->source, AL_BUFFER, 0);  // unqueues every buffer
  for (int32_t b = 0; b < FS_NUM_BUFFERS; ++b) ch->freeBuffers[b] = ch->buffers[b];
  ch->numFree = FS_NUM_BUFFERS;
  ch->stream->channel = -1;
  ch->stream = nullptr;
  ch->reserved = false;
}

// Refilling comes before the state check, so that a source which ran dry has data again when it is
// restarted.
void FsServiceAll() {
  for (int32_t i = 0; i < g_fs.numChannels; ++i) {
    FsChannel* ch = &g_fs.channels[i];
    FSOUND_STREAM* s = ch->stream;
    if (!s || s->ended) continue;
    Refill(ch);
    ALint state = 0, queued = 0;
    alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
    alGetSourcei(ch->source, AL_BUFFERS_QUEUED, &queued);
    // A paused channel is kept filled, but is neither started nor ended.
    if (ch->paused) continue;
    if (state != AL_PLAYING && queued > 0) {
      alSourcePlay(ch->source);  // first start, or an underrun
    } else if (state != AL_PLAYING && s->eof) {
      // Nothing is queued and nothing is left to decode. Set before the callback and tested at the
      // top of the loop, the flag gives one callback per play. The stream keeps its channel until
      // it is released.
      s->ended = true;
      if (s->endCallback) s->endCallback(s, nullptr, 0, s->userData);
    }
  }
}

// The decoder is closed before the file handle it reads through. The destructor is called by hand
// because the object was built in memory from FsAlloc. The pointer is dead afterwards.
void FsStreamDestroy(FSOUND_STREAM* stream) {
  if (stream->channel >= 0) FsChannelRelease(&g_fs.channels[stream->channel]);
  // Walking the links rather than the nodes lets the head of the list be removed like any other
  // entry.
  for (FSOUND_STREAM** p = &g_fs.streams; *p; p = &(*p)->next)
    if (*p == stream) {
      *p = stream->next;
      break;
    }
  sf_close(stream->file);
  g_fs.files.close(stream->handle);
  FsFree(stream->pcm);
  stream->~FSOUND_STREAM();
  FsFree(stream);
}

// Only whole files are accepted: offset and length must be 0. The new stream joins the list as the
// last step, so no other call can find it half built.
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, uint32_t mode, int32_t offset, int32_t length) {
  FsFileHooks files;
  {
    std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
    if (!g_fs.initialized) return FsFail(FSOUND_ERR_UNINITIALIZED), nullptr;
    files = g_fs.files;
  }
  if (!name || offset != 0 || length != 0) return FsFail(FSOUND_ERR_INVALID_PARAM), nullptr;
  if (!files.open) return FsFail(FSOUND_ERR_FILE_NOTFOUND), nullptr;
  void* mem = FsAlloc(sizeof(FSOUND_STREAM));
  if (!mem) return FsFail(FSOUND_ERR_MEMORY), nullptr;
  auto* s = new (mem) FSOUND_STREAM;
  s->mode = mode;
  // The flag alone means repeating for ever; FSOUND_Stream_SetLoopCount can set a finite count
  // afterwards.
  s->loopCount = (mode & FSOUND_LOOP_NORMAL) ? -1 : 0;
  // The header is read without the library's lock: the stream thread goes on
  // serving the playing streams meanwhile.
  s->handle = files.open(name);
  // The handle must be set by now, because libsndfile calls the hooks during this call.
  if (s->handle) s->file = sf_open_virtual(&s_vio, SFM_READ, &s->info, s);
  bool usable = s->file && s->info.channels >= 1 && s->info.channels <= 2 && s->info.samplerate >= 1000 &&
                s->info.samplerate <= 192000;
  if (usable) {
    // Each buffer holds a quarter of bufferMs: at 44100 Hz and 400 ms that is 4410 frames, or 100
    // ms. At 1000 Hz the result of 100 is raised to 256.
    uint64_t frames = static_cast<uint64_t>(s->info.samplerate) * g_fs.bufferMs / (1000 * FS_NUM_BUFFERS);
    s->bufferFrames = frames < 256 ? 256 : static_cast<uint32_t>(frames);
    s->pcm = static_cast<int16_t*>(FsAlloc(s->bufferFrames * s->info.channels * sizeof(int16_t)));
  }
  if (!usable || !s->pcm) {
    // The code names the first step that failed, and is worked out before the stream it reads from
    // is freed.
    int32_t code = !s->handle ? FSOUND_ERR_FILE_NOTFOUND : !usable ? FSOUND_ERR_FILE_FORMAT : FSOUND_ERR_MEMORY;
    if (s->file) sf_close(s->file);
    if (s->handle) files.close(s->handle);
    FsFree(s->pcm);
    s->~FSOUND_STREAM();
    FsFree(s);
    return FsFail(code), nullptr;
  }
  s->sample.rate = s->info.samplerate;
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  s->next = g_fs.streams;
  g_fs.streams = s;
  if (g_fs.trace) {
    std::snprintf(s->traceName, sizeof(s->traceName), "%s", name);
    FsTrace("open %s", s->traceName);
  }
  return s;
}

// A stream holds one channel at a time, so even an ended one must be stopped before it is played
// again. Nothing is rewound here: decoding goes on from the file's present position, which lets
// FSOUND_Stream_SetTime choose the start beforehand.
int32_t FSOUND_Stream_PlayEx(int32_t channel, FSOUND_STREAM* stream, void* dsp, bool paused) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream) || stream->channel >= 0) return FsFail(FSOUND_ERR_INVALID_PARAM), -1;
  FsChannel* ch = nullptr;
  // The lowest idle channel wins. Reserved ones are passed over here, but can still be asked for
  // by number.
  if (channel == FSOUND_FREE) {
    for (int32_t i = 0; i < g_fs.numChannels && !ch; ++i)
      if (!g_fs.channels[i].stream && !g_fs.channels[i].reserved) ch = &g_fs.channels[i];
  } else if (channel >= 0 && channel < g_fs.numChannels && !g_fs.channels[channel].stream) {
    ch = &g_fs.channels[channel];
  }
  if (!ch) return FsFail(FSOUND_ERR_PLAY), -1;
  int32_t index = static_cast<int32_t>(ch - g_fs.channels);
  ch->stream = stream;
  stream->channel = index;
  stream->ended = false;
  // Clears what the channel's last sound left behind; the Apply calls below send these values to
  // the source.
  ch->volume = 255;
  ch->frequency = 0;
  ch->muted = false;
  ch->paused = paused;
  ch->pos = {};
  ch->vel = {};
  ch->reverb = {};
  ApplyPlacement(ch);
  ApplyPitch(ch);
  FsChannelApplyGain(ch);
  // Properties and data are in place before the source starts, so its first mixed frame is already
  // right.
  Refill(ch);
  if (!paused) alSourcePlay(ch->source);
  FsTrace("play %s channel %d%s", stream->traceName, index, paused ? " paused" : "");
  g_fs.error = FSOUND_ERR_NONE;
  return index;
}

// Unlike FSOUND_StopSound, this also rewinds the file, so the next play starts at the beginning.
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream)) return FsFail(FSOUND_ERR_INVALID_PARAM);
  if (stream->channel >= 0) FsChannelRelease(&g_fs.channels[stream->channel]);
  sf_seek(stream->file, 0, SEEK_SET);
  stream->passFrames = 0;
  stream->eof = false;
  stream->ended = false;
  return true;
}

bool FSOUND_Stream_Close(FSOUND_STREAM* stream) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream)) return FsFail(FSOUND_ERR_INVALID_PARAM);
  FsStreamDestroy(stream);
  return true;
}

bool FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback, void* userData) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream)) return FsFail(FSOUND_ERR_INVALID_PARAM);
  stream->endCallback = callback;
  stream->userData = userData;
  return true;
}

// Counts repeats, not plays: 2 gives three passes in all, and 0 lets the current pass be the last.
bool FSOUND_Stream_SetLoopCount(FSOUND_STREAM* stream, int32_t count) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream) || count < -1) return FsFail(FSOUND_ERR_INVALID_PARAM);
  stream->loopCount = count;
  return true;
}

// The length of one pass, without loops. Capped at INT32_MAX; 0 is also the failure value.
int32_t FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream)) return FsFail(FSOUND_ERR_INVALID_PARAM), 0;
  uint64_t ms = static_cast<uint64_t>(stream->info.frames) * 1000 / stream->info.samplerate;
  return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

bool FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int32_t ms) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !IsOpen(stream) || ms < 0) return FsFail(FSOUND_ERR_INVALID_PARAM);
  // Widened before multiplying: 1500 ms at 22050 Hz is frame 33075. If the seek fails, the flags
  // and the queue stay untouched.
  sf_count_t frame = static_cast<sf_count_t>(ms) * stream->info.samplerate / 1000;
  if (sf_seek(stream->file, frame, SEEK_SET) < 0) return FsFail(FSOUND_ERR_INVALID_PARAM);
  // With eof still set Refill would decode nothing, and with ended still set the service pass
  // would skip the stream.
  stream->eof = false;
  stream->ended = false;
  if (stream->channel >= 0) {
    // Drop what is queued so that playback continues from the new place at once.
    FsChannel* ch = &g_fs.channels[stream->channel];
    alSourceStop(ch->source);
    alSourcei(ch->source, AL_BUFFER, 0);
    for (int32_t b = 0; b < FS_NUM_BUFFERS; ++b) ch->freeBuffers[b] = ch->buffers[b];
    ch->numFree = FS_NUM_BUFFERS;
    Refill(ch);
    if (!ch->paused) alSourcePlay(ch->source);
  }
  return true;
}

// The sample lives inside the stream, so the pointer is valid only until the stream is closed.
FSOUND_SAMPLE* FSOUND_Stream_GetSample(FSOUND_STREAM* stream) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  return g_fs.initialized && IsOpen(stream) ? &stream->sample : nullptr;
}

bool FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max) {
  // Written as negated comparisons so that NaN is refused too.
  if (!sample || !(min > 0.0f) || !(max >= min)) return FsFail(FSOUND_ERR_INVALID_PARAM);
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  sample->minDistance = min;
  sample->maxDistance = max;
  // A stream without a channel needs nothing here: it picks up the new distances when it is next
  // played.
  for (int32_t i = 0; i < g_fs.numChannels; ++i)
    if (g_fs.channels[i].stream && &g_fs.channels[i].stream->sample == sample) ApplyPlacement(&g_fs.channels[i]);
  return true;
}

// Needs no lock, as the rate is set before the stream is handed out and does not change after.
int32_t FSOUND_Sample_GetDefaultFrequency(FSOUND_SAMPLE* sample) { return sample ? sample->rate : 0; }

// Not wrapped in a block, so that the lock and ch last to the end of the calling function. It
// contains a return, and so fits only functions returning bool.
#define FS_CHANNEL_OR_FAIL(ch, channel)                  \
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock); \
  FsChannel* ch = FsChannelGet(channel);                 \
  if (!ch) return FsFail(FSOUND_ERR_INVALID_PARAM)

bool FSOUND_SetVolume(int32_t channel, int32_t volume) {
  FS_CHANNEL_OR_FAIL(ch, channel);
  volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
  if (volume == ch->volume) return true;  // volumes reach the mixer only when they change
  ch->volume = volume;
  FsChannelApplyGain(ch);
  return true;
}

bool FSOUND_SetFrequency(int32_t channel, int32_t hertz) {
  FS_CHANNEL_OR_FAIL(ch, channel);
  // Refused rather than clamped as volumes are. Since 0 cannot get in, it keeps its meaning of the
  // file's own rate.
  if (hertz < 100 || hertz > 705600) return FsFail(FSOUND_ERR_INVALID_PARAM);
  ch->frequency = hertz;
  ApplyPitch(ch);
  return true;
}

bool FSOUND_SetPaused(int32_t channel, bool paused) {
  FS_CHANNEL_OR_FAIL(ch, channel);
  // Needed, not just a shortcut: alSourcePlay on a source that is already playing would start its
  // queue again.
  if (ch->paused == paused) return true;
  ch->paused = paused;
  if (paused)
    alSourcePause(ch->source);
  else if (!ch->stream->ended)
    alSourcePlay(ch->source);
  return true;
}

bool FSOUND_SetMute(int32_t channel, bool mute) {
  FS_CHANNEL_OR_FAIL(ch, channel);
  ch->muted = mute;
  FsChannelApplyGain(ch);
  return true;
}

bool FSOUND_SetReserved(int32_t channel, bool reserved) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  // FsChannelGet would not do here, as it refuses idle channels, and those are the ones a
  // reservation keeps from FSOUND_FREE.
  if (!g_fs.initialized || channel < 0 || channel >= g_fs.numChannels) return FsFail(FSOUND_ERR_INVALID_PARAM);
  g_fs.channels[channel].reserved = reserved;
  return true;
}

bool FSOUND_StopSound(int32_t channel) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized) return FsFail(FSOUND_ERR_UNINITIALIZED);
  if (channel == FSOUND_ALL) {
    for (int32_t i = 0; i < g_fs.numChannels; ++i)
      if (g_fs.channels[i].stream) FsChannelRelease(&g_fs.channels[i]);
    return true;
  }
  FsChannel* ch = FsChannelGet(channel);
  if (!ch) return FsFail(FSOUND_ERR_INVALID_PARAM);
  FsChannelRelease(ch);
  return true;
}

bool FSOUND_IsPlaying(int32_t channel) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  FsChannel* ch = FsChannelGet(channel);
  // A paused sound counts as playing.
  return ch && !ch->stream->ended;
}

bool FSOUND_3D_SetAttributes(int32_t channel, const FSOUND_VECTOR3* pos, const FSOUND_VECTOR3* vel) {
  FS_CHANNEL_OR_FAIL(ch, channel);
  // A null pointer keeps the earlier value.
  if (pos) ch->pos = *pos;
  if (vel) ch->vel = *vel;
  ApplyPosition(ch);
  return true;
}
