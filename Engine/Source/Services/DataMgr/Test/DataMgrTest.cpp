/*
 * Checks the field accessors through TestMgr, a manager with five registered fields that each test
 * builds afresh. Callbacks record their user values in the shared s_calls, which a test clears
 * before attaching any, so the number and order of the entries show when each callback ran.
 */
#include "Services/DataMgr/DataMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using NQuorrel::C3Vector;

namespace {

class TestMgr : public CDataMgr {
public:
  TestMgr() : CDataMgr(5), m_float(1.0f), m_angle(0.0f), m_vector(C3Vector(1, 2, 3)), m_readOnly(4.0f), m_other(0) {
    // The base is built before the fields, so they are registered here in the body, once they
    // exist.
    Manage(&m_float, 0, 0, DATATYPE_FLOAT);
    Manage(&m_angle, 1, 0, DATATYPE_FLOAT);
    Manage(&m_vector, 2, 0, DATATYPE_VECTOR);
    Manage(&m_readOnly, 3, CBaseManaged::READONLY, DATATYPE_FLOAT);
    Manage(&m_other, 4, 0, DATATYPE_FLOAT);
  }
  TManaged<float> m_float;
  CAngle m_angle;
  TManaged<C3Vector> m_vector;
  TManaged<float> m_readOnly;
  TManaged<float> m_other;
};

std::vector<uint32_t> s_calls;
void Pull(uint32_t arg, uint32_t user, float* value) {
  s_calls.push_back(user);
  *value = 42.0f;
}
// Leaves the value alone, which the read-only field needs: NotifyCallback asserts that its copy is
// unchanged.
void Watch(uint32_t arg, uint32_t user, float* value) { s_calls.push_back(user); }

TEST(DataMgr, ChangedOnlyForDifferentValues) {
  TestMgr mgr;
  DataMgrSetFloat(&mgr, 0, 1.0f);
  // MANAGED_CHANGED is never cleared, so this check must come before the first different value is
  // written.
  EXPECT_FALSE(mgr.m_float.m_flags & MANAGED_CHANGED);
  DataMgrSetFloat(&mgr, 0, NAN);  // a NaN never replaces a float
  EXPECT_EQ(DataMgrGetFloat(&mgr, 0), 1.0f);
  DataMgrSetFloat(&mgr, 0, 2.0f);
  EXPECT_TRUE(mgr.m_float.m_flags & MANAGED_CHANGED);
  EXPECT_EQ(DataMgrGetFloat(&mgr, 0), 2.0f);
}

TEST(DataMgr, AnglesAreNormalised) {
  struct Case {
    float in, out;
  } cases[] = {{7.0f, 0.7168145f},
               {-1.0f, 5.2831855f},
               {20.0f, 1.1504436f},
               {0.0f, 0.0f},
               {6.2831855f, 6.2831855f},
               // From file data: no turn for a non-finite angle, a huge one reduced first.
               {NAN, 0.0f},
               {INFINITY, 0.0f},
               {1.0e20f, std::fmod(1.0e20f, 6.2831855f)}};
  TestMgr mgr;
  for (const Case& c : cases) {
    // Field 1 is a CAngle registered as a float, so this write reaches CAngle::SetData through the
    // virtual call.
    DataMgrSetFloat(&mgr, 1, c.in);
    EXPECT_NEAR(DataMgrGetFloat(&mgr, 1), c.out, 1e-6f) << c.in;
    EXPECT_NEAR(mgr.m_angle.m_cos, std::cos(c.out), 1e-6f);
    EXPECT_NEAR(mgr.m_angle.m_sin, std::sin(c.out), 1e-6f);
  }
}

TEST(DataMgr, MaskedVectorWrites) {
  TestMgr mgr;
  C3Vector v(7, 8, 9);
  DataMgrSetVectorMasked(&mgr, 2, &v, 5);
  C3Vector out;
  DataMgrGetVector(&mgr, 2, &out);
  EXPECT_EQ(out.x, 1.0f);
  EXPECT_EQ(out.y, 8.0f);
  EXPECT_EQ(out.z, 3.0f);
  DataMgrSetVectorMasked(&mgr, 2, &v, 0);
  DataMgrGetVector(&mgr, 2, &out);
  EXPECT_EQ(out.z, 9.0f);
}

TEST(DataMgr, MisuseIsFatal) {
  TestMgr mgr;
  C3Vector out;
  // EXPECT_DEATH runs the call in a child process and matches the pattern against its error
  // output, here text from the failed assertion's condition.
  EXPECT_DEATH(DataMgrGetVector(&mgr, 0, &out), "typeId");
  EXPECT_DEATH(DataMgrSetFloat(&mgr, 3, 1.0f), "READONLY");
  EXPECT_DEATH(DataMgrGetFloat(&mgr, 9), "fieldId");
}

TEST(DataMgr, CallbacksRunOnceOnReadAndOnEveryUpdate) {
  TestMgr mgr;
  s_calls.clear();
  DataMgrSetCallback(&mgr, 0, Pull, 7, 1.0f);
  EXPECT_EQ(DataMgrGetFloat(&mgr, 0), 42.0f);
  DataMgrGetFloat(&mgr, 0);
  EXPECT_EQ(s_calls.size(), 1u);
  DataMgrUpdate(&mgr, 0);
  DataMgrUpdate(&mgr, 0);
  // One call came from the first read and two from the updates; the second read found the field no
  // longer pending.
  EXPECT_EQ(s_calls.size(), 3u);
  // A direct write removes the callback and its priority.
  DataMgrSetFloat(&mgr, 0, 5.0f);
  DATAMGRCALLBACKINFO info;
  DataMgrGetCallbackInfo(&mgr, 0, &info);
  EXPECT_EQ(info.callback, nullptr);
  EXPECT_EQ(info.priority, 0.0f);
  DataMgrUpdate(&mgr, 0);
  EXPECT_EQ(s_calls.size(), 3u);
  EXPECT_EQ(DataMgrGetFloat(&mgr, 0), 5.0f);
  // Read-only fields are told their value.
  DataMgrSetCallback(&mgr, 3, Watch, 9, 0.0f);
  EXPECT_EQ(DataMgrGetFloat(&mgr, 3), 4.0f);
  EXPECT_EQ(s_calls.back(), 9u);
}

TEST(DataMgr, EqualPrioritiesRunNewestFirst) {
  TestMgr mgr;
  s_calls.clear();
  DataMgrSetCallback(&mgr, 0, Watch, 1, 2.0f);
  DataMgrSetCallback(&mgr, 4, Watch, 2, 2.0f);
  DataMgrSetCallback(&mgr, 1, Watch, 3, 5.0f);
  DataMgrUpdate(&mgr, 0);
  // The list grows from field 0 to 4, 0 and then to 1, 4, 0, which gives user values 3, 2, 1.
  EXPECT_EQ(s_calls, (std::vector<uint32_t>{3, 2, 1}));
}

}  // namespace
