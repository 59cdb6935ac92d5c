/*
 * Checks the camera through the matrices it leaves on a test device and through its managed
 * fields. View tests set position and target, let the camera load the device, then compare the
 * view read back with a look-at matrix built directly from the expected direction and up vector.
 * The remaining tests cover points under the screen, the 2-D projection and duplication.
 */
#include "Services/Camera/Camera.h"

#include <gtest/gtest.h>

#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "Services/DataMgr/DataMgr.h"
#include "TestGxDevice.h"

using namespace NQuorrel;

namespace {

class CameraTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    m_camera = CameraCreate();
    m_mgr = CameraGetDataMgr(m_camera);
  }
  void TearDown() override {
    HandleRelease(m_camera);
    GxDeviceFixture::TearDown();
  }
  // Also leaves the matching projection on the device, which the frustum test relies on.
  C44Matrix ViewFor(const C3Vector& position, const C3Vector& target) {
    DataMgrSetVectorMasked(m_mgr, CAMERA_FIELD_POSITION, &position, 0);
    DataMgrSetVectorMasked(m_mgr, CAMERA_FIELD_TARGET, &target, 0);
    // 600 is the height and 800 the width here, as the screen projection test shows with x running
    // from 0 to 800.
    CameraSetupWorldProjection(m_camera, CRect{0, 0, 600, 800});
    C44Matrix view;
    GxXformView(&view);
    return view;
  }
  static void ExpectNear(const C3Vector& a, const C3Vector& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }
  static void ExpectSame(const C44Matrix& a, const C44Matrix& b) {
    // Walks the sixteen elements as consecutive floats starting at a0.
    const float* pa = &a.a0;
    const float* pb = &b.a0;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(pa[i], pb[i], 1e-5f) << i;
  }
  HCAMERA m_camera = nullptr;
  CDataMgr* m_mgr = nullptr;
};

TEST_F(CameraTest, NewCameraDefaults) {
  C3Vector p, t;
  DataMgrGetVector(m_mgr, CAMERA_FIELD_POSITION, &p);
  DataMgrGetVector(m_mgr, CAMERA_FIELD_TARGET, &t);
  ExpectNear(p, C3Vector(100, 0, 0));
  ExpectNear(t, C3Vector(0, 0, 0));
  EXPECT_FLOAT_EQ(DataMgrGetFloat(m_mgr, CAMERA_FIELD_FOV), 1.5707964f);
  EXPECT_EQ(DataMgrGetFloat(m_mgr, CAMERA_FIELD_NEARCLIP), 8.0f);
  EXPECT_EQ(DataMgrGetFloat(m_mgr, CAMERA_FIELD_FARCLIP), 5000.0f);
  C44Matrix view = ViewFor(C3Vector(100, 0, 0), C3Vector(0, 0, 0));
  C44Matrix expect;
  // The direction is target minus position: (0, 0, 0) - (100, 0, 0) = (-100, 0, 0).
  GxuXformCreateLookAt(C3Vector(0, 0, 0), C3Vector(-100, 0, 0), C3Vector(0, 0, 1), &expect);
  ExpectSame(view, expect);
}

TEST_F(CameraTest, ViewIgnoresThePosition) {
  // Both pairs differ by (1, 0, 0), so the views must match.
  ExpectSame(ViewFor(C3Vector(10, 20, 30), C3Vector(11, 20, 30)), ViewFor(C3Vector(0, 0, 0), C3Vector(1, 0, 0)));
}

TEST_F(CameraTest, RollTurnsTheUpVector) {
  DataMgrSetFloat(m_mgr, CAMERA_FIELD_ROLL, 1.5707964f);
  C44Matrix view = ViewFor(C3Vector(0, 0, 0), C3Vector(1, 0, 0));
  C44Matrix expect;
  // With yaw 0 and roll pi/2 the up vector is (0, -cos 0 * sin(pi/2), cos(pi/2)), which is (0, -1,
  // 0).
  GxuXformCreateLookAt(C3Vector(0, 0, 0), C3Vector(1, 0, 0), C3Vector(0, -1, 0), &expect);
  ExpectSame(view, expect);
}

TEST_F(CameraTest, ScreenPointsToFrustumSegments) {
  ViewFor(C3Vector(0, 0, 0), C3Vector(1, 0, 0));
  C44Matrix view, projection;
  GxXformView(&view);
  GxXformProjection(&projection);
  C3Vector c[8];
  GxuXformFrustumCorners(view, projection, c);
  C3Vector a, b;
  CameraScreenPointToSegment(0, 0, &a, &b);
  ExpectNear(a, c[0]);
  ExpectNear(b, c[4]);
  CameraScreenPointToSegment(1, 1, &a, &b);
  ExpectNear(a, c[2]);
  ExpectNear(b, c[6]);
  CameraScreenPointToSegment(0.5f, 0.5f, &a, &b);
  // At (0.5, 0.5) the blend is the average of the four near corners, which is also the midpoint of
  // the diagonal from corner 0 to corner 2.
  ExpectNear(a, C3Vector((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2));
  // One assertion checks both bounds of x, so a value that is too large also prints the text "x >=
  // 0".
  EXPECT_DEATH(CameraScreenPointToSegment(1.5f, 0, &a, &b), "x >= 0");
  EXPECT_DEATH(CameraScreenPointToSegment(0, -0.1f, &a, &b), "y >= 0");
}

TEST_F(CameraTest, ScreenProjectionSpansTheRectangle) {
  CameraSetupScreenProjection(CRect{0, 0, 600, 800}, C2Vector(0, 0));
  C44Matrix view, projection;
  GxXformView(&view);
  GxXformProjection(&projection);
  // Vectors multiply from the left, so the view comes first and the projection second.
  C44Matrix m = view * projection;
  C3Vector left = C3Vector(0, 300, 0) * m;
  C3Vector right = C3Vector(800, 300, 0) * m;
  EXPECT_NEAR(left.x, -1.0f, 1e-5f);
  EXPECT_NEAR(right.x, 1.0f, 1e-5f);
}

TEST_F(CameraTest, DuplicateCopiesValuesNotCallbacks) {
  DataMgrSetFloat(m_mgr, CAMERA_FIELD_YAW, 7.0f);
  DataMgrSetFloat(m_mgr, CAMERA_FIELD_DISTANCE, 33.0f);
  // Gives the source's pitch a callback that the copy must not inherit. Pitch is left out of the
  // value comparison below.
  DataMgrSetCallback(
      m_mgr, CAMERA_FIELD_PITCH, [](uint32_t, uint32_t, float* v) { *v = 0.5f; }, 0, 1.0f);
  HCAMERA copy = CameraDuplicate(m_camera);
  CDataMgr* c = CameraGetDataMgr(copy);
  for (uint32_t id : {CAMERA_FIELD_DISTANCE, CAMERA_FIELD_FARCLIP, CAMERA_FIELD_NEARCLIP, CAMERA_FIELD_FOV,
                      CAMERA_FIELD_ROLL, CAMERA_FIELD_YAW})
    EXPECT_EQ(DataMgrGetFloat(c, id), DataMgrGetFloat(m_mgr, id)) << id;
  DATAMGRCALLBACKINFO info;
  DataMgrGetCallbackInfo(c, CAMERA_FIELD_PITCH, &info);
  EXPECT_EQ(info.callback, nullptr);
  C3Vector target;
  CameraComputeTarget(copy, &target);
  // A yaw of 7 is 7 - 2 pi = 0.7168145, and the copied pitch is 0, so x is 100 + 33 * 0.754, about
  // 124.9. This also shows that the copy's cosine was refreshed.
  EXPECT_NEAR(target.x, 100.0f + 33.0f * std::cos(0.7168145f), 1e-3f);
  HandleRelease(copy);
}

}  // namespace
