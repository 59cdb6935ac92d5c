// Shakes felt from a point in the world, and the orientation kept relative to a
// transport the target rides.
#include <cmath>
#include <cstring>

#include "CGGameObject_C.h"
#include "CGObject_C.h"
#include "Camera/Camera.h"
#include "Camera/CameraInternal.h"
#include "Camera/CameraWorld.h"
#include "DBClient.h"
#include "ObjectFields.h"
#include "Quorrel/C33Matrix.h"
#include "Services/SysMsg/SysMsg.h"

using NQuorrel::C3Vector;
using namespace camera;

namespace {

// Shakes at once; rows that last long could otherwise pile up without end.
constexpr uint32_t kMaxShakes = 32;

// Reads an integer column's bits as a float, without converting the number: 0x3F800000 gives 1.0.
// The memcpy avoids the undefined behaviour of a pointer cast.
float Word(int32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

// Looked up by GUID on each call and no pointer is kept, since the object may go away between
// calls.
CGGameObject_C* FindTransport(uint64_t guid) {
  CGObject_C* object = FindObject(guid);
  if (!object || !object->IsA(TYPEMASK_GAMEOBJECT)) return nullptr;
  CGGameObject_C* transport = static_cast<CGGameObject_C*>(object);
  return transport->IsTransport() ? transport : nullptr;
}

// Counterclockwise seen from above: (1, 0, 0) turned by pi/2 becomes (0, 1, 0). The height is
// unchanged.
C3Vector TurnAboutZ(const C3Vector& v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return C3Vector(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

}  // namespace

// ---- transports ----

float CGCamera::TransportFacing() const {
  // Without a transport, or with one that is gone, the angle is 0 and the direction getters below
  // return the base camera's vectors unturned.
  const CGGameObject_C* transport = m_relativeTo ? FindTransport(m_relativeTo) : nullptr;
  return transport ? transport->GetFacing() : 0.0f;
}

C3Vector CGCamera::GetForward() const { return TurnAboutZ(CSimpleCamera::GetForward(), TransportFacing()); }

C3Vector CGCamera::GetLeft() const { return TurnAboutZ(CSimpleCamera::GetLeft(), TransportFacing()); }

C3Vector CGCamera::GetUp() const { return TurnAboutZ(CSimpleCamera::GetUp(), TransportFacing()); }

// m_yaw is a world angle off a transport and relative to its facing on one, so it is converted at
// each change and the view does not jump. A world yaw of 1.0 on a transport facing 0.25 is stored
// as 0.75; leaving when it faces 0.5 gives 1.25. If the old transport is gone, the relative yaw is
// kept as it stands.
void CGCamera::SetTransport(uint64_t transport) {
  if (transport == m_relativeTo) return;
  if (m_relativeTo) {
    if (CGGameObject_C* old = FindTransport(m_relativeTo))
      m_yaw = WrapTwoPi(m_yaw + old->GetFacing());
    else
      SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_OBJECTS, "Camera left a transport that is gone: 0x%016llX",
                   static_cast<unsigned long long>(m_relativeTo));
    // Cleared before the new transport is looked up, so a refused one leaves the camera riding
    // none.
    m_relativeTo = 0;
  }
  if (transport) {
    // The GUID comes from the server: anything but a transport is ignored.
    if (CGGameObject_C* next = FindTransport(transport)) {
      m_yaw = WrapTwoPi(m_yaw - next->GetFacing());
      m_relativeTo = transport;
    } else {
      SysMsgPrintf(SYSMSG_WARNING, SYSMSG_CAT_OBJECTS, "Camera cannot ride 0x%016llX: not a transport",
                   static_cast<unsigned long long>(transport));
    }
  }
  // The base camera's orientation must be rebuilt from the converted yaw, because the getters add
  // the transport's facing on top of it.
  SetFacing(m_yaw, m_pitch, m_roll);
}

// ---- shakes ----

void CGCamera::AddShake(uint32_t shakeId, const C3Vector& point) {
  const CameraShakesRec* row = g_cameraShakesDB.GetRecord(int32_t(shakeId));
  if (!row) return;
  float amplitude = Word(row->m_col3), frequency = Word(row->m_col4), duration = Word(row->m_col5);
  float offset = Word(row->m_col6), decay = Word(row->m_col7);
  // A row of no numbers would carry the camera off to nowhere.
  if (!std::isfinite(amplitude) || !std::isfinite(frequency) || !std::isfinite(duration) || !std::isfinite(offset) ||
      !std::isfinite(decay))
    return;
  float s = (point - m_position).SquaredMag();
  // Squared distance from the camera: points more than 80 away are not felt. The negated test also
  // refuses a distance that is not a number.
  if (!(s <= 6400.0f)) return;
  uint32_t count = 0;
  for (CameraShake* n = m_shakes.Head(); n; n = m_shakes.Next(n)) ++count;
  // At the limit the new shake is dropped and the running ones go on.
  if (count >= kMaxShakes) return;
  amplitude *= 0.027777778f;
  // Full strength up to a distance of 9, then a factor of 0.7 for every further 9: at 27 it is 0.7
  // squared, 0.49. The strength is fixed here and does not change as the camera moves.
  if (s > 81.0f) amplitude *= std::pow(0.7f, (std::sqrt(s) - 9.0f) * 0.11111111f);
  CameraShake* shake = new CameraShake;
  shake->kind = uint32_t(row->m_col1);
  shake->direction = uint32_t(row->m_col2);
  shake->amplitude = amplitude;
  shake->frequency = frequency;
  shake->duration = duration;
  shake->timeOffset = offset;
  shake->decay = decay;
  shake->start = CameraWorldNow();
  m_shakes.LinkNode(shake, BTPL_LINK_BEFORE, nullptr);
}

// Adds up the running shakes and moves the camera by the sum. The offset goes straight into
// m_position, so the position must be set afresh before each call or offsets would pile up. For a
// target that is not a unit, nothing moves and no shake expires.
void CGCamera::UpdateShakes(CGObject_C* target, uint32_t now) {
  if (!m_shakes.Head() || !target->IsA(TYPEMASK_UNIT)) return;
  float f = target->GetFacing();
  C3Vector along(std::cos(f), std::sin(f), 0.0f);
  C3Vector across(std::cos(f + kPi * 0.5f), std::sin(f + kPi * 0.5f), 0.0f);
  C3Vector sum;
  CameraShake* next = nullptr;
  for (CameraShake* shake = m_shakes.Head(); shake; shake = next) {
    // Read before the shake may be deleted below.
    next = m_shakes.Next(shake);
    // Seconds since the start plus the row's offset: 500 ms and 0.25 give 0.75. Unsigned
    // subtraction keeps this right when the clock wraps, provided now comes from the same clock as
    // CameraWorldNow.
    float t = float(int32_t(now - shake->start)) * 0.001f + shake->timeOffset;
    if (t >= shake->duration) {
      delete shake;
      continue;
    }
    // Frequency is in cycles per second: at 2, a time of 0.125 is a quarter cycle and gives the
    // full amplitude.
    float d = std::sin(t * shake->frequency * kTwoPi) * shake->amplitude;
    if (shake->kind == CameraShake::KIND_DECAYING) d *= std::exp(-t * shake->decay);
    if (shake->direction == CameraShake::ALONG_FACING) sum += along * d;
    if (shake->direction == CameraShake::ACROSS_FACING) sum += across * d;
    if (shake->direction == CameraShake::VERTICAL) sum.z += d;
  }
  m_position += sum;
}

// The loop relies on a deleted shake taking itself off the list; otherwise Head would return it
// again.
void CGCamera::ClearShakes() {
  while (CameraShake* shake = m_shakes.Head()) delete shake;
}
