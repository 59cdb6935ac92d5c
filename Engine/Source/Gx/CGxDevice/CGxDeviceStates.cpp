// Render states of the device: setting with the stack's lazy saving, push and pop,
// and the flush that sends only what changed.
#include "Gx/CGxDevice/CGxDevice.h"

#include <cmath>

namespace {

// Floats compare as floats: equal values, and a NaN on either side, count as unchanged.
bool FloatUnchanged(float a, float b) { return a == b || std::isnan(a) || std::isnan(b); }

}  // namespace

// Stores the new value and queues the state for RsApplyDirty; nothing is sent here. An unchanged
// value returns early, without queueing or saving anything.
void CGxDevice::RsSetValue(EGxRenderState which, const CGxStateValue& value, bool asFloat) {
  BRASK_ASSERT(which < GxRenderStates_Last);
  CGxAppRenderState& state = m_appRenderStates[which];
  if (asFloat) {
    if (FloatUnchanged(value.Float(), state.m_value.Float())) return;
  } else if (value == state.m_value) {
    return;
  }
  // The flag keeps each state in the dirty list at most once.
  if (!state.m_dirty) {
    *m_dirtyStates.New() = which;
    state.m_dirty = 1;
  }
  uint32_t depth = m_stackOffsets.Count();
  // The old value is saved only on the first change at the current depth. At depth 2, a state last
  // set at depth 0 is saved with depth 0; a second change at depth 2 saves nothing.
  if (state.m_stackDepth != depth) {
    CGxPushedRenderState* pushed = m_pushedStates.New();
    pushed->m_which = which;
    pushed->m_value = state.m_value;
    pushed->m_stackDepth = state.m_stackDepth;
    state.m_stackDepth = depth;
  }
  state.m_value = value;
}

// Saves no values, only where this level's entries will begin, so a push costs the same however
// many states exist.
void CGxDevice::RsPush() {
  BRASK_ASSERT(m_stackOffsets.Count() < Gx_MaxRsStackDepth);
  *m_stackOffsets.New() = m_pushedStates.Count();
}

void CGxDevice::RsPop() {
  BRASK_ASSERT(m_stackOffsets.Count() > 0);
  uint32_t start = uint32_t(m_stackOffsets[m_stackOffsets.Count() - 1]);
  uint32_t topOfStk_ = m_pushedStates.Count();
  uint32_t ndx_ = topOfStk_;
  while (ndx_ > start) {
    --ndx_;
    const CGxPushedRenderState& pushed = m_pushedStates[ndx_];
    CGxAppRenderState& state = m_appRenderStates[pushed.m_which];
    if (!state.m_dirty) {
      *m_dirtyStates.New() = EGxRenderState(pushed.m_which);
      state.m_dirty = 1;
    }
    state.m_value = pushed.m_value;
    // Restoring the depth as well lets the next change at the outer level decide correctly whether
    // it must save.
    state.m_stackDepth = pushed.m_stackDepth;
  }
  BRASK_ASSERT(ndx_ == start);
  m_pushedStates.SetCount(start);
  m_stackOffsets.SetCount(m_stackOffsets.Count() - 1);
}

void CGxDevice::RsForceDirty(EGxRenderState which) {
  CGxAppRenderState& state = m_appRenderStates[which];
  if (!state.m_dirty) {
    *m_dirtyStates.New() = which;
    state.m_dirty = 1;
  }
  // The complement differs from the value in every bit, so the shadow cannot match when
  // RsApplyDirty compares them.
  for (uint32_t w = 0; w < 4; ++w) m_hwRenderStates[which].m_value.m_words[w] = ~state.m_value.m_words[w];
}

void CGxDevice::RsApplyDirty(int32_t force) {
  if (force) {
    for (uint32_t i = 0; i < GxRenderStates_Last; ++i) RsForceDirty(EGxRenderState(i));
  }
  for (uint32_t i = m_dirtyStates.Count(); i-- > 0;) {
    EGxRenderState which = m_dirtyStates[i];
    CGxAppRenderState& state = m_appRenderStates[which];
    CGxStateBom& shadow = m_hwRenderStates[which];
    // A state changed and then set back before the flush is still listed, but it equals the shadow
    // and is not sent.
    if (state.m_dirty && state.m_value != shadow.m_value) RsSync(which);
    shadow.m_value = state.m_value;
    state.m_dirty = 0;
  }
  m_dirtyStates.SetCount(0);
  CGxPixelShader* ps = static_cast<CGxPixelShader*>(m_appRenderStates[GxRs_PixelShader].m_value.Ptr());
  // Constants can change while the same shader stays bound, so they are checked apart from the
  // state list.
  if (ps && (force || ps->m_constantsChanged)) ShaderConstantsFlush(ps, force);
}
