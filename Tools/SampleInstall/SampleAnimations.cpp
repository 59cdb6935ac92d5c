#include <initializer_list>
#include <string>

#include "ObjectAnimationNames.h"
#include "ObjectFields.h"
#include "SampleUnitTables.h"
#include "SampleUnits.h"

namespace {

// The rows are the client's own animation ids and names (a unit's list).
constexpr int kAnimationCount = 170;

// Animation flags (column 3).
constexpr int kOnMount = 0x1;        // the mount plays it while the unit rides
constexpr int kRightArm = 0x2;       // upper body: the right shoulder
constexpr int kLeftArm = 0x4;        // upper body: the left shoulder; dropped when it loses
constexpr int kUpperBody = 0x8;      // upper body: the spine; cuts a hurried animation
constexpr int kHurries = 0x20;       // hurries to its end while a request waits
constexpr int kFollowsSpeed = 0x40;  // played at the unit's movement speed
constexpr int kHoldsStill = 0x80;    // the unit cannot move while it plays
constexpr int kNoHeadLook = 0x100;   // the head does not turn to the target
// Weapon flags (column 2) of an upper-body animation.
constexpr int kHideHands = 0x4;
constexpr int kSheathe = 0x10;
constexpr int kUnsheathe = 0x20;
// Priorities (column 4): loops the base animation chooses, transitions and gestures,
// fighting and casting, what the body suffers, and death, which nothing interrupts.
constexpr int kBase = 0;
constexpr int kGesture = 100;
constexpr int kFight = 200;
constexpr int kSuffer = 300;
constexpr int kDeath = 500;

struct AnimationKind {
  std::initializer_list<int> ids;
  int weaponFlags, flags, priority;
};

// Animations not listed are base loops without flags.
const AnimationKind kKinds[] = {
    // Standing and moving, on the mount while riding.
    {{0, 3, 41, 144}, 0, kOnMount, kBase},
    {{4, 5, 11, 12, 13, 42, 43, 44, 45, 92, 93, 135, 143}, 0, kOnMount | kFollowsSpeed, kBase},
    {{119}, 0, kFollowsSpeed, kBase},
    {{37, 38, 39}, 0, kOnMount, kGesture},
    {{40}, 0, kOnMount, kBase},
    {{94}, 0, kOnMount, kFight},
    // Dying and lying dead.
    {{1, 6, 131, 132}, 0, kHoldsStill | kNoHeadLook, kDeath},
    {{7, 127}, 0, kHoldsStill, kSuffer},
    {{14, 137}, 0, kHoldsStill, kSuffer},
    {{121}, 0, kHoldsStill | kNoHeadLook, kSuffer},
    {{8, 9, 10}, 0, kHurries, kFight},
    // Fighting.
    {{16, 18, 19, 55, 57, 58, 59, 86, 87, 88, 95, 117, 118, 126, 130}, kUnsheathe, kHurries, kFight},
    {{17, 85}, kUnsheathe, kRightArm | kHurries, kFight},
    {{20, 21, 22, 23, 30, 36}, kUnsheathe, kHurries, kFight},
    {{24}, kUnsheathe, kLeftArm | kHurries, kFight},
    {{25, 26, 27, 28, 56}, kUnsheathe, 0, kBase},
    {{29, 48, 108}, kHideHands, 0, kBase},
    {{46, 47, 49, 107}, kHideHands, kHurries, kFight},
    {{105, 106, 112}, kHideHands, kUpperBody, kFight},
    {{109, 110, 111}, kHideHands, kUpperBody, kGesture},
    // Casting.
    {{2, 32, 33, 53, 54}, 0, kUpperBody | kHurries, kFight},
    {{31, 51, 52, 124, 125}, 0, kUpperBody, kGesture},
    {{139, 140, 141, 142}, 0, kHoldsStill, kSuffer},
    // Gestures and emotes.
    {{34, 35, 60, 64, 65, 66, 67, 68, 69, 70, 73, 74, 76, 77, 78, 79, 80, 81, 82, 83, 84, 113}, 0, kHurries, kGesture},
    {{61, 62, 63, 122, 123, 128, 129}, kSheathe, 0, kGesture},
    {{136, 138}, 0, 0, kGesture},
    {{50}, kSheathe, kHoldsStill, kGesture},
    {{71, 75}, 0, kHoldsStill | kNoHeadLook, kGesture},
    {{72}, 0, kHoldsStill, kGesture},
    {{89, 90}, 0, 0, kGesture},
    {{133, 134}, kHideHands | kSheathe, kHoldsStill, kGesture},
    // Sitting, sleeping and kneeling: the transitions outrank the loops they lead to.
    {{96, 98, 114, 116}, 0, kHoldsStill, kGesture},
    {{99, 101}, 0, kHoldsStill | kNoHeadLook, kGesture},
    {{97, 102, 103, 104, 115}, 0, kHoldsStill, kBase},
    {{100}, 0, kHoldsStill | kNoHeadLook, kBase},
};

}  // namespace

// Rows 0-169 in id order: id, name, weapon flags, flags, priority.
std::vector<SampleRow> SampleAnimationData() {
  int weaponFlags[kAnimationCount] = {}, flags[kAnimationCount] = {}, priority[kAnimationCount] = {};
  for (const AnimationKind& kind : kKinds)
    for (int id : kind.ids) {
      weaponFlags[id] = kind.weaponFlags;
      flags[id] = kind.flags;
      priority[id] = kind.priority;
    }
  const OBJECTNAMELIST names = ObjectAnimationNames(TYPEMASK_UNIT);
  std::vector<SampleRow> rows;
  for (int id = 0; id < kAnimationCount && id < int(names.count); ++id)
    rows.push_back({{0, std::to_string(id)},
                    {1, names.names[id]},
                    {2, std::to_string(weaponFlags[id])},
                    {3, std::to_string(flags[id])},
                    {4, std::to_string(priority[id])}});
  return rows;
}

// The talk emotes (flags 0x8 an ordinary line, 0x10 a question, 0x20 an exclamation,
// 0x40 a shout, 0x100 a laugh; state 0) and the working villager's emote state:
// id, animation, flags, state.
std::vector<SampleRow> SampleEmotes() {
  struct Emote {
    int id, animation, flags, state;
  };
  const Emote kEmotes[] = {{1, 60, 0x8, 0},  {2, 65, 0x10, 0},  {3, 64, 0x20, 0},
                           {4, 81, 0x40, 0}, {5, 70, 0x100, 0}, {int(SAMPLE_EMOTE_WORK), 62, 0, 1}};
  std::vector<SampleRow> rows;
  for (const Emote& e : kEmotes)
    rows.push_back({{0, std::to_string(e.id)},
                    {1, std::to_string(e.animation)},
                    {2, std::to_string(e.flags)},
                    {3, std::to_string(e.state)}});
  return rows;
}
