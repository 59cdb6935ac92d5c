#include "SpellAimingWorld.h"

#include "Base/CDataStore.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "SpellCast.h"

namespace spelltest {

void AimingWorld::SetUp(float height) {
  GAMEUINETDOUBLE net = {};
  net.send = [](CDataStore*) { return int32_t(1); };
  GameUINetDoubleSet(&net);
  GAMEUIWORLDHOOKS ui = {};
  GameUIWorldSetHooks(&ui);
  World::SetUp();
  testupdate::Move move;
  move.z = height;
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kAimingPlayer, 4, move, {{UNIT_FIELD_HEALTH, 10}}, 0x1)});
  SpellCastReset();
}

void AimingWorld::TearDown() {
  SpellCastReset();
  World::TearDown();
  GameUINetDoubleSet(nullptr);
  GameUIWorldSetHooks(nullptr);
}

}  // namespace spelltest
